/*
 * Allocates builtin iterators and exposes the unread tail of list and tuple walks without
 * advancing them.
 */
#include "objects/iterator_object.hpp"

#include "objects/list_body.hpp"
#include "objects/tuple.hpp"
#include "runtime/memory.hpp"

namespace quorvane::value {

Result<IteratorObject*> new_iterator(BuiltinIterName name, std::size_t parts) {
    IteratorObject* o =
        QV_TRY(new_object<IteratorObject>(ITERATOR_BASE + ITERATOR_PART * parts, name));
    o->parts.reserve(parts);
    return o;
}

std::span<const Value> sequence_items_left(const Value& iterator) {
    if (!iterator.is(Kind::BuiltinIter)) return {};
    const IteratorObject& it = *iterator.as<IteratorObject>();
    // Checked before the source is read, since a finished walk has dropped it.
    if (it.exhausted) return {};
    std::span<const Value> items;
    switch (it.name) {
    case BuiltinIterName::ListIterator: items = list_body(it.source)->items; break;
    case BuiltinIterName::TupleIterator: items = tuple_items(it.source); break;
    default: return {};
    }
    // A negative position would wrap to a huge index and give the empty span, as does position 5
    // in a list shrunk to 3.
    const auto at = static_cast<std::uint64_t>(it.position);
    return at < items.size() ? items.subspan(at) : std::span<const Value>();
}

} // namespace quorvane::value

#include "objects/iterator_object.hpp"

#include "runtime/memory.hpp"

namespace quorvane::value {

Result<IteratorObject*> new_iterator(BuiltinIterName name, std::size_t parts) {
    IteratorObject* o =
        QV_TRY(new_object<IteratorObject>(ITERATOR_BASE + ITERATOR_PART * parts, name));
    o->parts.reserve(parts);
    return o;
}

} // namespace quorvane::value

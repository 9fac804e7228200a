/*
 * Wraps items computed beforehand in an iterator value, charged 24 plus their inline sizes.
 */
#include "objects/lazy_iterator.hpp"

#include "runtime/memory.hpp"

namespace quorvane::value {

Result<Value> make_lazy(LazyKind kind, std::vector<Value> items) {
    std::uint64_t cost = 24;
    // Summed while `items` still holds the values moved below.
    for (const Value& v : items) cost += inline_size(v);
    LazyObject* l = QV_TRY(new_object<LazyObject>(cost));
    l->items = std::move(items);
    l->lazy_kind = kind;
    return Value::adopt(Kind::Lazy, l);
}

} // namespace quorvane::value

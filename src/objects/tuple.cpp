#include "objects/tuple.hpp"

#include <new>

#include "objects/list_body.hpp"
#include "runtime/memory.hpp"

namespace quorvane::value {

namespace {

template <typename Fill>
Result<Value> build(std::uint64_t n, std::uint64_t cost, Fill&& fill) {
    QV_TRY(charge_new(cost));
    void* raw = ::operator new(sizeof(TupleObject) + n * sizeof(Value));
    auto* t = new (raw) TupleObject(n);
    fill(t->items());
    record_new(t, cost);
    return Value::adopt(Kind::Tuple, t);
}

} // namespace

Result<Value> make_tuple(std::span<const Value> items) {
    return build(items.size(), sequence_cost(items), [&](Value* out) {
        for (std::size_t i = 0; i < items.size(); ++i) new (out + i) Value(items[i]);
    });
}

Result<Value> make_tuple(std::vector<Value>&& items) {
    return build(items.size(), sequence_cost(items), [&](Value* out) {
        for (std::size_t i = 0; i < items.size(); ++i) new (out + i) Value(std::move(items[i]));
    });
}

Result<Value> make_tuple(std::initializer_list<Value> items) {
    return make_tuple(std::span<const Value>(items.begin(), items.size()));
}

} // namespace quorvane::value

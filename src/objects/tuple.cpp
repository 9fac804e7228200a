#include "objects/tuple.hpp"

#include <new>

#include "objects/list_body.hpp"
#include "runtime/block_cache.hpp"
#include "runtime/memory.hpp"

namespace quorvane::value {

namespace {

template <typename Fill>
Result<Value> build(std::uint64_t n, std::uint64_t cost, Fill&& fill) {
    Heap* h = current_heap();
    QV_TRY(charge_new_in(h, cost));
    void* raw = take_block(sizeof(TupleObject) + n * sizeof(Value));
    auto* t = new (raw) TupleObject(n);
    fill(t->items());
    record_new_in(h, t, cost);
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

Result<Value> make_tuple_moving(std::span<Value> items) {
    return build(items.size(), sequence_cost(items), [&](Value* out) {
        for (std::size_t i = 0; i < items.size(); ++i) new (out + i) Value(std::move(items[i]));
    });
}

Result<Value> reuse_tuple(Value& kept, std::span<Value> items) {
    if (kept.is(Kind::Tuple) && kept.object()->refs == 1 &&
        kept.as<TupleObject>()->size == items.size()) {
        TupleObject* t = kept.as<TupleObject>();
        std::int64_t delta = 0;
        for (std::size_t i = 0; i < items.size(); ++i)
            delta += static_cast<std::int64_t>(inline_size(items[i])) -
                     static_cast<std::int64_t>(inline_size(t->items()[i]));
        QV_TRY(recharge_object(t, delta));
        for (std::size_t i = 0; i < items.size(); ++i) t->items()[i].swap(items[i]);
        return kept;
    }
    kept = QV_TRY(build(items.size(), sequence_cost(items), [&](Value* out) {
        for (std::size_t i = 0; i < items.size(); ++i) new (out + i) Value(std::move(items[i]));
    }));
    return kept;
}

Result<Value> make_tuple(std::initializer_list<Value> items) {
    return make_tuple(std::span<const Value>(items.begin(), items.size()));
}

} // namespace quorvane::value

#include "objects/tuple.hpp"

#include <memory>
#include <new>

#include "objects/bulk_copy.hpp"
#include "objects/list_body.hpp"
#include "runtime/block_cache.hpp"
#include "runtime/memory.hpp"

namespace quorvane::value {

namespace {

// A tuple of `n` items charged `cost`, `fill(out, from, to)` constructing its items [from, to)
// in blocks with a check point between two: a failed check drops the tuple as the tuple of the
// items filled, never touching the rest. Only a tuple of more than one block meets a check,
// and so large a block goes back to the allocator whatever its recorded size.
template <typename Fill>
Result<Value> build(std::uint64_t n, std::uint64_t cost, Fill&& fill) {
    Heap* h = current_heap();
    QV_TRY(charge_new_in(h, cost));
    void* raw = take_block(sizeof(TupleObject) + n * sizeof(Value));
    auto* t = new (raw) TupleObject(n);
    Value* items = t->items();
    std::size_t done = 0;
    auto filled = in_blocks(n, [&](std::size_t from, std::size_t to) {
        fill(items, from, to);
        done = to;
    });
    static_assert(KEPT_BYTES < COPY_BLOCK * sizeof(Value));
    if (!filled) [[unlikely]]
        t->size = done;
    record_new_in(h, t, cost);
    Value out = Value::adopt(Kind::Tuple, t);
    if (!filled) [[unlikely]]
        return std::unexpected(std::move(filled).error());
    return out;
}

// Fills the places [from, to) with the items moved out of `items`.
auto moving_from(std::span<Value> items) {
    return [items](Value* out, std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) new (out + i) Value(std::move(items[i]));
    };
}

} // namespace

Result<Value> make_tuple(std::span<const Value> items) {
    return build(items.size(), sequence_cost(items),
                 [&](Value* out, std::size_t from, std::size_t to) {
                     for (std::size_t i = from; i < to; ++i) new (out + i) Value(items[i]);
                 });
}

Result<Value> make_tuple_repeated(std::span<const Value> unit, std::uint64_t count) {
    const std::uint64_t cost = LIST_BASE + count * (sequence_cost(unit) - LIST_BASE);
    if (unit.size() == 1)
        return build(count, cost, [&](Value* out, std::size_t from, std::size_t to) {
            std::uninitialized_fill_n(out + from, to - from, unit[0]);
        });
    std::size_t j = 0;
    return build(unit.size() * count, cost, [&](Value* out, std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            new (out + i) Value(unit[j]);
            if (++j == unit.size()) j = 0;
        }
    });
}

Result<Value> make_tuple_joined(std::span<const Value> a, std::span<const Value> b) {
    const std::uint64_t cost = sequence_cost(a) + sequence_cost(b) - LIST_BASE;
    return build(a.size() + b.size(), cost, [&](Value* out, std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i)
            new (out + i) Value(i < a.size() ? a[i] : b[i - a.size()]);
    });
}

Result<Value> make_tuple_slice(std::span<const Value> items, std::int64_t start,
                               std::int64_t length, std::int64_t step) {
    const std::uint64_t cost = QV_TRY(slice_cost(items, start, length, step));
    return build(
        static_cast<std::uint64_t>(length), cost,
        [&](Value* out, std::size_t from, std::size_t to) {
            for (std::size_t i = from; i < to; ++i)
                new (out + i) Value(
                    items[static_cast<std::size_t>(start + static_cast<std::int64_t>(i) * step)]);
        });
}

Result<Value> make_tuple(std::vector<Value>&& items) {
    return build(items.size(), sequence_cost(items), moving_from(items));
}

Result<Value> make_tuple_moving(std::span<Value> items) {
    return build(items.size(), sequence_cost(items), moving_from(items));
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
    kept = QV_TRY(build(items.size(), sequence_cost(items), moving_from(items)));
    return kept;
}

Result<Value> make_tuple(std::initializer_list<Value> items) {
    return make_tuple(std::span<const Value>(items.begin(), items.size()));
}

} // namespace quorvane::value

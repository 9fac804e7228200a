#include "objects/tuple.hpp"

#include <algorithm>
#include <memory>
#include <new>

#include "objects/bulk_copy.hpp"
#include "objects/list_body.hpp"
#include "runtime/block_cache.hpp"
#include "runtime/memory.hpp"

namespace quorvane::value {

namespace {

// A tuple of `n` items, `fill(out, from, to)` constructing its items [from, to) in blocks with a
// check point between two and answering the sum of their inline sizes. The tuple is charged its
// slots and `known` (inline sizes known beforehand) before it is made, and the sizes the fill
// sums after. A failed check or charge drops the tuple as the tuple of the items filled, never
// touching the rest. Only a tuple of more than one block meets a check, and so large a block
// goes back to the allocator whatever its recorded size.
template <typename Fill>
Result<Value> build(std::uint64_t n, std::uint64_t known, Fill&& fill) {
    Heap* h = current_heap();
    const std::uint64_t cost = LIST_BASE + LIST_SLOT * n + known;
    QV_TRY(charge_new_in(h, cost));
    void* raw = take_block(sizeof(TupleObject) + n * sizeof(Value));
    auto* t = new (raw) TupleObject(n);
    Value* items = t->items();
    std::size_t done = 0;
    std::uint64_t scalars = 0;
    auto filled = in_blocks(n, [&](std::size_t from, std::size_t to) {
        scalars += fill(items, from, to);
        done = to;
    });
    static_assert(KEPT_BYTES < COPY_BLOCK * sizeof(Value));
    if (!filled) [[unlikely]]
        t->size = done;
    record_new_in(h, t, cost);
    Value out = Value::adopt(Kind::Tuple, t);
    if (filled && scalars != 0) filled = charge_object(t, scalars);
    if (!filled) [[unlikely]]
        return std::unexpected(std::move(filled).error());
    return out;
}

// Fills the places [from, to) with the items moved out of `items`.
auto moving_from(std::span<Value> items) {
    return [items](Value* out, std::size_t from, std::size_t to) {
        std::uint64_t scalars = 0;
        for (std::size_t i = from; i < to; ++i) {
            scalars += inline_size(items[i]);
            new (out + i) Value(std::move(items[i]));
        }
        return scalars;
    };
}

// Fills the places [from, to) with copies of `first[i * step]`.
auto copying_from(const Value* first, std::ptrdiff_t step = 1) {
    return [first, step](Value* out, std::size_t from, std::size_t to) {
        return copy_sized(out + from, first + static_cast<std::ptrdiff_t>(from) * step, to - from,
                          step);
    };
}

} // namespace

Result<Value> make_tuple(std::span<const Value> items) {
    return build(items.size(), 0, copying_from(items.data()));
}

Result<Value> make_tuple_repeated(std::span<const Value> unit, std::uint64_t count) {
    const std::uint64_t scalars =
        count * (sequence_cost(unit) - LIST_BASE - LIST_SLOT * unit.size());
    if (unit.size() == 1)
        return build(count, scalars, [&](Value* out, std::size_t from, std::size_t to) {
            std::uninitialized_fill_n(out + from, to - from, unit[0]);
            return std::uint64_t{0};
        });
    return build(unit.size() * count, scalars, [&](Value* out, std::size_t from, std::size_t to) {
        std::size_t j = from % unit.size();
        for (std::size_t i = from; i < to; ++i) {
            new (out + i) Value(unit[j]);
            if (++j == unit.size()) j = 0;
        }
        return std::uint64_t{0};
    });
}

Result<Value> make_tuple_joined(std::span<const Value> a, std::span<const Value> b) {
    return build(a.size() + b.size(), 0, [&](Value* out, std::size_t from, std::size_t to) {
        std::uint64_t scalars = 0;
        if (from < a.size()) {
            const std::size_t end = std::min(to, a.size());
            scalars += copy_sized(out + from, a.data() + from, end - from);
            from = end;
        }
        if (from < to) scalars += copy_sized(out + from, b.data() + (from - a.size()), to - from);
        return scalars;
    });
}

Result<Value> make_tuple_slice(std::span<const Value> items, std::int64_t start,
                               std::int64_t length, std::int64_t step) {
    // An empty slice reads no item, and its start may lie outside the items (`()[::-1]`).
    const Value* first = length > 0 ? items.data() + start : items.data();
    return build(static_cast<std::uint64_t>(length), 0, copying_from(first, step));
}

Result<Value> make_tuple(std::vector<Value>&& items) {
    return build(items.size(), 0, moving_from(items));
}

Result<Value> make_tuple_moving(std::span<Value> items) {
    return build(items.size(), 0, moving_from(items));
}

Result<Value> make_tuple_gathered(std::span<const Value* const> items) {
    return build(items.size(), 0, [&](Value* out, std::size_t from, std::size_t to) {
        std::uint64_t scalars = 0;
        for (std::size_t i = from; i < to; ++i) scalars += copy_sized(out + i, items[i], 1);
        return scalars;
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
    kept = QV_TRY(build(items.size(), 0, moving_from(items)));
    return kept;
}

Result<Value> make_tuple(std::initializer_list<Value> items) {
    return make_tuple(std::span<const Value>(items.begin(), items.size()));
}

} // namespace quorvane::value

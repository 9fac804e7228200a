// Copies of long runs of values made in blocks with a check point after each, so a copy of
// millions of items (a repetition, a concatenation, a container made from another) meets the
// time limit and cancellation within milliseconds. The checks charge nothing: the copy was
// charged before it began, and a short copy is one block, checked as before.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "objects/value.hpp"
#include "runtime/check_point.hpp"
#include "runtime/memory.hpp"

namespace quorvane::value {

// Items copied between two check points: a few milliseconds of copying.
inline constexpr std::size_t COPY_BLOCK = std::size_t{1} << 16;

// Runs `step(from, to)` over [0, n) in blocks, with a check point between two blocks.
template <typename Step>
Result<void> in_blocks(std::size_t n, Step&& step) {
    for (std::size_t from = 0; from < n;) {
        const std::size_t to = n - from > COPY_BLOCK ? from + COPY_BLOCK : n;
        step(from, to);
        from = to;
        if (from < n) QV_TRY(check_work());
    }
    return {};
}

// Runs `swap(i, n - 1 - i)` for each i below n / 2, in blocks with a check point between two:
// a reversal in place of millions of items, charged as the items it moves.
template <typename Swap>
Result<void> reverse_in_blocks(std::size_t n, Swap&& swap) {
    return in_blocks(n / 2, [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) swap(i, n - 1 - i);
        note_moved_items(2 * (to - from));
    });
}

// Copies `n` values, `from[0]`, `from[step]`, ..., into the places at `out`, which hold
// nothing that needs releasing (raw memory, or None): the sum of their inline sizes. One walk
// both copies and sizes, so a container charges its copy's scalars after the copy as it charged
// its slots before it.
inline std::uint64_t copy_sized(Value* out, const Value* from, std::size_t n,
                                std::ptrdiff_t step = 1) {
    // The size is read from the copy, whose words are still in registers: a heap object adds
    // its count and nothing else.
    std::uint64_t scalars = 0;
    const auto copy = [&](std::size_t i, const Value& v) __attribute__((always_inline)) {
        const Value* copied = new (out + i) Value(v);
        if (!copied->is_object())
            scalars += SCALAR_SIZES[static_cast<std::uint8_t>(copied->kind())];
    };
    if (step == 1) {
        for (std::size_t i = 0; i < n; ++i) copy(i, from[i]);
        return scalars;
    }
    // Each index is i * step, inside the items: a running pointer would step past them after
    // the last item, overflowing for steps near the int64 range.
    for (std::size_t i = 0; i < n; ++i) copy(i, from[static_cast<std::ptrdiff_t>(i) * step]);
    return scalars;
}

// Room in `out` for `extra` more items. A buffer that must grow at least doubles, as one
// growing item by item does, so that a run of small appends (list.extend in a loop) moves each
// item a bounded number of times.
template <typename Buffer>
void reserve_more(Buffer& out, std::size_t extra) {
    const std::size_t needed = out.size() + extra;
    if (needed > out.capacity())
        out.reserve(needed > 2 * out.capacity() ? needed : 2 * out.capacity());
}

// Appends copies of `items` to `out`.
inline Result<void> append_checked(std::vector<Value>& out, std::span<const Value> items) {
    reserve_more(out, items.size());
    return in_blocks(items.size(), [&](std::size_t from, std::size_t to) {
        out.insert(out.end(), items.begin() + static_cast<std::ptrdiff_t>(from),
                   items.begin() + static_cast<std::ptrdiff_t>(to));
    });
}

// Appends `n` items to `out`, item `i` a copy of `unit[i % unit.size()]`: whole runs of the
// unit, and the start or end of one at the ends of a block, the room of each block opened as it
// is reached. A failed check leaves `out` with the items copied before it.
inline Result<void> append_repeated(std::vector<Value>& out, std::span<const Value> unit,
                                    std::size_t n) {
    reserve_more(out, n);
    const std::size_t old = out.size();
    if (unit.size() == 1) {
        auto filled = in_blocks(n, [&](std::size_t from, std::size_t to) {
            out.insert(out.end(), to - from, unit[0]);
        });
        return filled;
    }
    return in_blocks(n, [&](std::size_t from, std::size_t to) {
        out.resize(old + to);
        while (from < to) {
            const std::size_t j = from % unit.size();
            const std::size_t run = std::min(unit.size() - j, to - from);
            copy_sized(out.data() + old + from, unit.data() + j, run);
            from += run;
        }
    });
}

} // namespace quorvane::value

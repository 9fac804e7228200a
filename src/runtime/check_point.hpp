// A check point that charges nothing: for a native loop charged before it began whose steps
// are dear (a user check, a key function call), so it meets the time limit and cancellation
// within a few steps instead of at its end.
#pragma once

#include <algorithm>
#include <cstddef>

#include "runtime/memory.hpp"

namespace quorvane::value {

// Runs the time, memory and cancellation checks of the current run now.
inline Result<void> check_work() {
    const Heap* h = current_heap();
    if (!h || !h->operations) return {};
    *h->operations_check_at = std::min(*h->operations_check_at, *h->operations);
    return h->charge_operations(0);
}

// Steps between check points of such a loop.
inline constexpr std::size_t CHECKED_STEPS = 1024;

// The check point of step `i` of such a loop: every CHECKED_STEPS steps.
[[gnu::always_inline]] inline Result<void> check_step(std::size_t i) {
    if (i % CHECKED_STEPS != CHECKED_STEPS - 1) [[likely]]
        return {};
    return check_work();
}

} // namespace quorvane::value

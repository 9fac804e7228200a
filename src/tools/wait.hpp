// Blocking waits of a run: each is bounded by a deadline (what is left of the run's time) and
// woken by the run's cancellation flag, which is polled while the wait lasts.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>

#include "runtime/limits.hpp"

namespace quorvane::tools {

using Clock = std::chrono::steady_clock;

// How long a wait may last: until `deadline` (none: no time limit) and while `cancelled` (may be
// null) is not set.
struct WaitLimit {
    std::optional<Clock::time_point> deadline;
    const std::atomic<bool>* cancelled = nullptr;

    bool is_cancelled() const { return cancelled && cancelled->load(std::memory_order_relaxed); }
};

enum class WaitEnd : std::uint8_t { Done, TimedOut, Cancelled };

// How often a waiting thread looks at the cancellation flag.
inline constexpr std::chrono::milliseconds CANCEL_POLL{10};

// The instant `budget` after `from`; none when the clock cannot represent it (the wait then
// never times out).
std::optional<Clock::time_point> deadline_after(Clock::time_point from, const Duration& budget);

// Waits on `cv` (with `lock` held) until `ready()` holds, the deadline passes or the run is
// cancelled. Readiness wins over both.
template <typename Ready>
WaitEnd wait_until(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                   const WaitLimit& limit, Ready ready) {
    while (!ready()) {
        if (limit.is_cancelled()) return WaitEnd::Cancelled;
        Clock::time_point until = Clock::now() + CANCEL_POLL;
        if (limit.deadline) {
            if (Clock::now() >= *limit.deadline) return WaitEnd::TimedOut;
            if (*limit.deadline < until) until = *limit.deadline;
        }
        cv.wait_until(lock, until);
    }
    return WaitEnd::Done;
}

} // namespace quorvane::tools

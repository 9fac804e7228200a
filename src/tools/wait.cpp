#include "tools/wait.hpp"

namespace quorvane::tools {

std::optional<Clock::time_point> deadline_after(Clock::time_point from, const Duration& budget) {
    using std::chrono::nanoseconds;
    // Beyond about a century the deadline is as good as none, and adding it could overflow.
    constexpr std::uint64_t NEVER_SECONDS = 100ull * 365 * 86400;
    if (budget.seconds >= NEVER_SECONDS) return std::nullopt;
    const nanoseconds span{static_cast<std::int64_t>(budget.seconds) * 1'000'000'000 +
                           budget.nanoseconds};
    if (from.time_since_epoch() > Clock::duration::max() - span) return std::nullopt;
    return from + std::chrono::duration_cast<Clock::duration>(span);
}

} // namespace quorvane::tools

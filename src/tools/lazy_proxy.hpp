// Pending results of parallel tool calls. A call returns at once with a `LazyProxy` value;
// every copy of it shares one cell, and the first use resolves it: it waits for the call, turns
// the answer into values once, and every later use of any copy gets that same outcome.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "objects/error.hpp"
#include "runtime/limits.hpp"
#include "tools/dispatch.hpp"
#include "tools/registry.hpp"

namespace quorvane::tools {

// What a parallel call shares with the pool: the prepared call and how it ended. It holds no
// sandbox value, so the pool thread may be the last to let go of it.
struct ParallelTask {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;                // under `mutex`; afterwards the pool leaves it alone
    CallEnd end = CallEnd::Done;      // how the call ended, once done
    std::optional<ToolError> failure; // it failed before it could run (its arguments)
    std::unique_ptr<ToolCall> call;
    std::optional<Duration> budget; // fixed when the call was made
    // The end of the time of the run that made the call (none: no time limit): the result is
    // waited for no longer, in that run or after it.
    std::optional<Clock::time_point> deadline;
    // The answer's size while it waits to be taken, counted in the run's `held_total` until
    // the task is let go (resolved, or its pending result dropped).
    std::uint64_t held = 0;
    std::shared_ptr<std::atomic<std::uint64_t>> held_total;
    // The run's memory limit, which the answers waiting together must fit beside the state; an
    // answer that did not (CallEnd::TooLarge) is let go uncounted, `held` its size for the
    // error its place holds.
    std::uint64_t memory_limit = UINT64_MAX;
    ~ParallelTask() {
        if (held_total) *held_total -= held;
    }
    // The refusal of an answer too large to wait.
    EvalError too_large() const;
};

// The charge of a pending result: what a call holds until it is resolved, the proxy and its
// cell, the shared task, the prepared call with its host arguments and its place in the pool's
// queue (about 800 bytes resident each, measured over 100,000 pending calls).
inline constexpr std::uint64_t LAZY_PROXY_COST = 1024;

Result<Value> make_lazy_proxy(std::string tool_name, std::shared_ptr<ParallelTask> task);

// The outcome of a value of kind LazyProxy, waiting for the call within `run`'s time (none: no
// limit) and the time of the run that made it. A wait that `run`'s time or its cancellation
// ends leaves the result pending; once the time of the run that made the call is over, the
// result is the call's time-out error.
Result<Value> resolve_pending(const ToolRun* run, const Value& proxy);

// Whether the call behind a LazyProxy has ended, so that resolving it waits no more.
bool pending_ended(const Value& proxy);

// While one lives on a thread, resolving a result whose call has not ended fails at once with
// the tool's error instead of waiting: that thread runs the host's event loop, which the call
// may need to end.
class NoWaitScope {
public:
    NoWaitScope();
    ~NoWaitScope();
    NoWaitScope(const NoWaitScope&) = delete;
    NoWaitScope& operator=(const NoWaitScope&) = delete;

private:
    bool saved_;
};

} // namespace quorvane::tools

namespace quorvane::value {

// The cell of a LazyProxy, shared by its copies; only the run's thread touches it.
struct PendingResult {
    std::shared_ptr<tools::ParallelTask> task; // let go once resolved
    std::optional<Result<Value>> outcome;
};

} // namespace quorvane::value

/*
 * Turns parallel calls into values that are settled on first use. A proxy points to a cell, which
 * holds the task until an outcome takes its place. Resolving looks at the cell, waits on the
 * task's condition until the earlier of two deadlines, then converts the answer on the calling
 * thread. A wait ended by the asking run's own limit or cancellation leaves the cell pending.
 */
#include "tools/lazy_proxy.hpp"

#include <utility>

#include "objects/lazy_proxy_object.hpp"
#include "runtime/memory.hpp"

namespace quorvane::tools {

EvalError ParallelTask::too_large() const {
    return value::memory_limit_error(held, memory_limit);
}

Result<Value> make_lazy_proxy(std::string tool_name, std::shared_ptr<ParallelTask> task) {
    value::LazyProxyObject* proxy =
        QV_TRY(value::new_object<value::LazyProxyObject>(LAZY_PROXY_COST));
    proxy->tool_name = std::move(tool_name);
    proxy->pending = std::make_shared<value::PendingResult>();
    proxy->pending->task = std::move(task);
    return Value::adopt(Kind::LazyProxy, proxy);
}

namespace {

thread_local bool no_wait = false;

Result<Value> outcome_of(const std::string& name, ParallelTask& task) {
    if (task.failure) return std::unexpected(tool_failure(name, task.failure->message));
    if (task.end == CallEnd::TooLarge) return std::unexpected(task.too_large());
    if (task.end != CallEnd::Done)
        return std::unexpected(call_end_error(name, task.end, task.budget));
    // From here the answer is charged as the values it becomes.
    if (task.held_total) *task.held_total -= std::exchange(task.held, 0);
    ToolAnswer answer = QV_TRY(task.call->finish());
    if (!answer) return std::unexpected(tool_failure(name, std::move(answer.error().message)));
    return std::move(*answer);
}

} // namespace

NoWaitScope::NoWaitScope() : saved_(no_wait) {
    no_wait = true;
}

NoWaitScope::~NoWaitScope() {
    no_wait = saved_;
}

// The outcome is looked at first because a resolved cell has let its task go, and there would be
// no mutex to lock.
bool pending_ended(const Value& proxy) {
    const value::PendingResult& cell = *proxy.as<value::LazyProxyObject>()->pending;
    if (cell.outcome) return true;
    std::lock_guard lock(cell.task->mutex);
    return cell.task->done;
}

Result<Value> resolve_pending(const ToolRun* run, const Value& proxy) {
    const auto* object = proxy.as<value::LazyProxyObject>();
    value::PendingResult& cell = *object->pending;
    if (cell.outcome) return *cell.outcome;
    if (no_wait && !pending_ended(proxy))
        return std::unexpected(tool_failure(
            object->tool_name,
            "its call has not ended, and it is not waited for on the thread that runs the "
            "event loop it may need"));
    ParallelTask& task = *cell.task;
    WaitLimit limit = run ? run_wait_limit(*run) : WaitLimit{};
    // On a tie the task's deadline counts, so the time-out is stored in the cell for good. When
    // the asking run's limit comes first, nothing is stored and a later run can still get the
    // answer.
    const bool own_deadline =
        task.deadline && (!limit.deadline || *task.deadline <= *limit.deadline);
    if (own_deadline) limit.deadline = task.deadline;
    // Taken before the wait, so that a time-out error names the time this wait had, not the zero
    // left after it.
    const std::optional<Duration> left = run ? remaining_tool_timeout(*run) : std::nullopt;
    WaitEnd waited;
    {
        std::unique_lock lock(task.mutex);
        waited = wait_until(task.finished, lock, limit, [&] { return task.done; });
    }
    if (waited == WaitEnd::Cancelled) return std::unexpected(cancelled_error());
    if (waited == WaitEnd::TimedOut && own_deadline) {
        // The call outlived the run that made it: its place holds its time-out, and its late
        // answer goes with the task.
        cell.outcome =
            std::unexpected(call_end_error(object->tool_name, CallEnd::TimedOut, task.budget));
        cell.task.reset();
        return *cell.outcome;
    }
    if (waited == WaitEnd::TimedOut) {
        return std::unexpected(call_end_error(object->tool_name, CallEnd::TimedOut, left));
    }
    // A call given up because the run was cancelled is not an outcome: a later run may ask again
    // and gets the same answer.
    if (task.end == CallEnd::Cancelled && !task.failure) return std::unexpected(cancelled_error());
    cell.outcome = outcome_of(object->tool_name, task);
    cell.task.reset();
    return *cell.outcome;
}

} // namespace quorvane::tools

#include "tools/dispatch.hpp"

#include <algorithm>

#include "runtime/memory.hpp"
#include "runtime/symbol.hpp"
#include "text/fill.hpp"
#include "tools/duration_text.hpp"
#include "tools/lazy_proxy.hpp"
#include "tools/pool.hpp"
#include "tools/resolver.hpp"
#include "tools/semaphore.hpp"

namespace quorvane::tools {

namespace {

thread_local const ToolRun* current_run = nullptr;

bool is_zero(const Duration& d) {
    return d.seconds == 0 && d.nanoseconds == 0;
}

// A parallel call: prepared here, run on the pool once it has a permit, its outcome kept in
// the task that the pending result waits for.
Result<Value> start_parallel(ToolRun& run, std::string_view name, const ToolDefinition& definition,
                             ToolArguments arguments, const std::optional<Duration>& budget) {
    auto task = std::make_shared<ParallelTask>();
    task->budget = budget;
    auto prepared = definition.handler->prepare(std::move(arguments));
    if (!prepared && prepared.error().run_failure)
        return std::unexpected(std::move(*prepared.error().run_failure));
    if (!prepared) {
        task->failure = std::move(prepared.error());
        task->done = true;
        return make_lazy_proxy(std::string(name), std::move(task));
    }
    task->call = std::move(*prepared);
    task->memory_limit = run.memory_limit;
    task->deadline = run_wait_limit(run).deadline;
    // The call's own budget starts when it gets its permit; the wait for the permit is bounded
    // by the run itself.
    auto job = [task, cancelled = run.cancelled, limit = run_wait_limit(run),
                held_total = run.held_bytes, accounted = run.accounted] {
        CallEnd end;
        if (cancelled && cancelled->load()) {
            end = CallEnd::Cancelled;
        } else if (limit.deadline && Clock::now() >= *limit.deadline) {
            end = CallEnd::NoBudget;
        } else {
            end = run_within(*task->call, task->budget, cancelled.get());
        }
        // An answer is charged as it arrives: one that would pass the memory limit beside what
        // the state holds and the answers already waiting is let go here, outside the task's
        // lock (its host objects are freed under the GIL), and its place holds the memory
        // error; the state stays inside its limit, whether the run is still going or not.
        std::unique_ptr<ToolCall> dropped;
        std::uint64_t held = 0;
        if (end == CallEnd::Done) {
            held = task->call->held_bytes();
            const std::uint64_t waiting = held_total->load(std::memory_order_relaxed) +
                                          accounted->load(std::memory_order_relaxed);
            if (held > task->memory_limit || waiting > task->memory_limit - held) {
                end = CallEnd::TooLarge;
                dropped = std::move(task->call);
            }
        }
        std::lock_guard lock(task->mutex);
        task->held = held;
        if (end == CallEnd::Done) {
            task->held_total = held_total;
            *held_total += held;
        }
        task->end = end;
        task->done = true;
        task->finished.notify_all();
    };
    Value proxy = QV_TRY(make_lazy_proxy(std::string(name), task));
    if (run.semaphore) {
        run.semaphore->submit(std::move(job));
    } else {
        pool_submit(std::move(job));
    }
    return proxy;
}

// A host callable cannot be interrupted, so under a time budget or in a run that can be
// cancelled a sequential call runs on the pool while the run waits for it no longer than the
// budget or until it is cancelled; a call that overruns is left to finish there and its late
// answer is dropped with the task. Such calls hold their workers, so once the pool is at its
// cap a call that finds no free worker fails at once rather than wait for one.
Result<Value> call_within_budget(ToolRun& run, std::string_view name,
                                 std::unique_ptr<ToolCall> call,
                                 const std::optional<Duration>& budget) {
    auto task = std::make_shared<ParallelTask>();
    task->budget = budget;
    task->call = std::move(call);
    const bool started = pool_try_submit([task, cancelled = run.cancelled] {
        const CallEnd end = run_within(*task->call, task->budget, cancelled.get());
        std::lock_guard lock(task->mutex);
        task->end = end;
        task->done = true;
        task->finished.notify_all();
    });
    if (!started) {
        return std::unexpected(
            tool_failure(name, fill("too many tool calls in progress: all {} tool threads are busy",
                                    MAX_POOL_THREADS)));
    }
    WaitLimit limit;
    limit.cancelled = run.cancelled.get();
    if (budget) limit.deadline = deadline_after(Clock::now(), *budget);
    WaitEnd waited;
    {
        std::unique_lock lock(task->mutex);
        waited = wait_until(task->finished, lock, limit, [&] { return task->done; });
    }
    if (waited == WaitEnd::Cancelled) return std::unexpected(cancelled_error());
    const CallEnd end = waited == WaitEnd::TimedOut ? CallEnd::TimedOut : task->end;
    if (end != CallEnd::Done) return std::unexpected(call_end_error(name, end, budget));
    ToolAnswer answer = QV_TRY(task->call->finish());
    if (!answer) return std::unexpected(tool_failure(name, std::move(answer.error().message)));
    return std::move(*answer);
}

} // namespace

ToolRunScope::ToolRunScope(const ToolRun& run) : saved_(current_run) {
    current_run = &run;
}
ToolRunScope::~ToolRunScope() {
    current_run = saved_;
}
const ToolRun* current_tool_run() {
    return current_run;
}

const std::array<std::string_view, 42> STATIC_TOOL_NAMES = {
    "print",  "len",       "range",      "str",        "int",    "float",      "complex",
    "bool",   "type",      "isinstance", "issubclass", "super",  "hasattr",    "callable",
    "abs",    "round",     "min",        "max",        "sum",    "all",        "any",
    "sorted", "enumerate", "zip",        "reversed",   "chr",    "ord",        "list",
    "tuple",  "dict",      "set",        "iter",       "next",   "filter",     "map",
    "repr",   "hash",      "id",         "input",      "object", "__import__", "dir",
};

bool is_static_tool_name(std::string_view name) {
    return std::find(STATIC_TOOL_NAMES.begin(), STATIC_TOOL_NAMES.end(), name) !=
           STATIC_TOOL_NAMES.end();
}

std::optional<Duration> remaining_tool_timeout(const ToolRun& run) {
    if (!run.max_execution_time) return std::nullopt;
    const __int128 limit = static_cast<__int128>(run.max_execution_time->seconds) * 1'000'000'000 +
                           run.max_execution_time->nanoseconds;
    const __int128 elapsed =
        std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - run.start).count();
    const __int128 left = std::max<__int128>(limit - std::max<__int128>(elapsed, 0), 0);
    return Duration{static_cast<std::uint64_t>(left / 1'000'000'000),
                    static_cast<std::uint32_t>(left % 1'000'000'000)};
}

WaitLimit run_wait_limit(const ToolRun& run) {
    WaitLimit limit;
    limit.cancelled = run.cancelled.get();
    if (run.max_execution_time) limit.deadline = deadline_after(run.start, *run.max_execution_time);
    return limit;
}

Result<ToolArguments> tool_arguments(const Args& args) {
    ToolArguments out;
    out.reserve(args.positional.size() + args.keywords.size());
    for (std::size_t i = 0; i < args.positional.size(); ++i) {
        out.emplace_back(fill("arg{}", i), QV_TRY(resolve(args.positional[i])));
    }
    if (args.keywords.empty()) return out;
    const value::Heap* heap = value::current_heap();
    if (!heap || !heap->symbols) {
        return error::fail(error::ErrorKind::RuntimeError, "tool call without a symbol table");
    }
    for (const Kwarg& keyword : args.keywords) {
        Value v = QV_TRY(resolve(keyword.value));
        const std::string_view name = heap->symbols->text(keyword.name);
        auto same =
            std::find_if(out.begin(), out.end(), [&](const auto& e) { return e.first == name; });
        if (same != out.end()) {
            same->second = std::move(v);
        } else {
            out.emplace_back(std::string(name), std::move(v));
        }
    }
    return out;
}

CallEnd run_within(ToolCall& call, const std::optional<Duration>& budget,
                   const std::atomic<bool>* cancelled) {
    WaitLimit limit;
    limit.cancelled = cancelled;
    if (budget) {
        if (is_zero(*budget)) return CallEnd::NoBudget;
        limit.deadline = deadline_after(Clock::now(), *budget);
    }
    switch (call.run(limit)) {
    case WaitEnd::Done: break;
    case WaitEnd::TimedOut: return CallEnd::TimedOut;
    case WaitEnd::Cancelled: return CallEnd::Cancelled;
    }
    // The answer wins a tie with the deadline.
    if (limit.deadline && Clock::now() > *limit.deadline) return CallEnd::TimedOut;
    return CallEnd::Done;
}

EvalError tool_failure(std::string_view name, std::string message) {
    return EvalError::error(error::InterpreterError::tool(std::string(name), std::move(message)));
}

EvalError cancelled_error() {
    return EvalError::error(error::ErrorKind::RuntimeError, "the run was cancelled");
}

EvalError call_end_error(std::string_view name, CallEnd end,
                         const std::optional<Duration>& budget) {
    switch (end) {
    case CallEnd::Cancelled: return cancelled_error();
    case CallEnd::TimedOut:
        if (budget && !is_zero(*budget)) {
            return tool_failure(name, fill("tool timed out after {} (max_execution_time budget)",
                                           duration_text(*budget)));
        }
        break;
    case CallEnd::Done:
    case CallEnd::NoBudget:
    case CallEnd::TooLarge: break;
    }
    return tool_failure(name, "tool timed out (no remaining execution budget)");
}

Result<Value> call_tool(ToolRun& run, std::string_view name, const ToolDefinition& definition,
                        const Args& args) {
    ToolArguments arguments = QV_TRY(tool_arguments(args));
    const std::optional<Duration> budget = remaining_tool_timeout(run);
    if (definition.parallelizable) {
        return start_parallel(run, name, definition, std::move(arguments), budget);
    }
    if (budget && is_zero(*budget))
        return std::unexpected(call_end_error(name, CallEnd::NoBudget, budget));
    auto prepared = definition.handler->prepare(std::move(arguments));
    if (!prepared && prepared.error().run_failure)
        return std::unexpected(std::move(*prepared.error().run_failure));
    if (!prepared) return std::unexpected(tool_failure(name, std::move(prepared.error().message)));
    if (budget || (run.cancelled && !run.blocking_caller))
        return call_within_budget(run, name, std::move(*prepared), budget);
    const CallEnd end = run_within(**prepared, budget, run.cancelled.get());
    if (end != CallEnd::Done) return std::unexpected(call_end_error(name, end, budget));
    ToolAnswer answer = QV_TRY((*prepared)->finish());
    if (!answer) return std::unexpected(tool_failure(name, std::move(answer.error().message)));
    return std::move(*answer);
}

std::optional<Result<Value>> resolve_and_dispatch(ToolRun& run, std::string_view name,
                                                  const Args& args) {
    if (is_static_tool_name(name)) return std::nullopt;
    const ToolDefinition* definition = run.registry.get(name);
    if (!definition) return std::nullopt;
    // A copy: the call may outlive a registry replaced meanwhile.
    const ToolDefinition held = *definition;
    return call_tool(run, name, held, args);
}

} // namespace quorvane::tools

// tools/: host tool calls: the registry, dispatch of sequential and parallel calls, the worker
// pool, pending results and their resolution. It may include objects/, runtime/ and text/
// headers, never eval/.
//
// Calls of host tools by sandboxed code: which names are tool calls, the naming of the
// arguments, the time budget of a call, sequential calls in place and parallel calls on the
// worker pool under the interpreter's tool semaphore.
#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <string_view>

#include "objects/args.hpp"
#include "objects/error.hpp"
#include "runtime/limits.hpp"
#include "tools/registry.hpp"
#include "tools/wait.hpp"

namespace quorvane::tools {

class ToolSemaphore;

// What tool calls need of the run: the state holds one and the run fills it when it starts.
// The run empties `registry` when it ends: its handlers hold host callables, which often refer
// back to the host's Interpreter object and would keep it alive.
struct ToolRun {
    Tools registry;                               // the interpreter's tools, then the call's
    Clock::time_point start = Clock::now();       // when the run started
    std::optional<Duration> max_execution_time;   // none: no wall-clock limit
    std::shared_ptr<ToolSemaphore> semaphore;     // the interpreter's: max_concurrent_tools
    std::shared_ptr<std::atomic<bool>> cancelled; // set when the run is cancelled; may be null
    // The run is a blocking `execute`: it is cancelled only from the host's own side (Ctrl-C,
    // a tool that raised KeyboardInterrupt or SystemExit). Sequential calls without a time
    // budget still run on the run's thread, where Ctrl-C reaches them, and work that cannot see
    // the cancellation while it lasts is not refused for it.
    bool blocking_caller = false;
    // The bytes the answers of finished parallel calls hold until they are taken: charged
    // against the memory limit at the run's check points.
    std::shared_ptr<std::atomic<std::uint64_t>> held_bytes =
        std::make_shared<std::atomic<std::uint64_t>>(0);
    std::uint64_t memory_limit = UINT64_MAX; // the run's max_memory_bytes
    // The state's accounted bytes as its run last saw them (at its check points and its end):
    // an answer that arrives must fit the limit beside them and the answers waiting.
    std::shared_ptr<std::atomic<std::uint64_t>> accounted =
        std::make_shared<std::atomic<std::uint64_t>>(0);
};

// Makes `run` the thread's current run for a scope, for `resolve` of a pending result.
class ToolRunScope {
public:
    explicit ToolRunScope(const ToolRun& run);
    ~ToolRunScope();
    ToolRunScope(const ToolRunScope&) = delete;
    ToolRunScope& operator=(const ToolRunScope&) = delete;

private:
    const ToolRun* saved_;
};
// The thread's current run, or null.
const ToolRun* current_tool_run();

// The builtin names never dispatched to a tool, even when a tool of that name is registered.
extern const std::array<std::string_view, 42> STATIC_TOOL_NAMES;
bool is_static_tool_name(std::string_view name);

// What is left of max_execution_time since the run's start (zero once it is spent); none
// without a time limit.
std::optional<Duration> remaining_tool_timeout(const ToolRun& run);
// A wait of the run: until its time limit, woken by its cancellation.
WaitLimit run_wait_limit(const ToolRun& run);

// A call of `name`: nothing when it is not a tool call (a builtin name, or no such tool), so
// the caller goes on with its own lookups; otherwise the tool's value, a pending result
// (kind LazyProxy) for a parallel tool, or the failure.
std::optional<Result<Value>> resolve_and_dispatch(ToolRun& run, std::string_view name,
                                                  const Args& args);
// A call of a tool known to be registered as `definition`.
Result<Value> call_tool(ToolRun& run, std::string_view name, const ToolDefinition& definition,
                        const Args& args);

// The arguments by name, pending results among them resolved: positional ones as "arg0",
// "arg1", ..., then the keywords, a keyword replacing a positional one of its name.
Result<ToolArguments> tool_arguments(const Args& args);

// How a call within its budget ended.
// TooLarge: a parallel call's answer that the memory limit had no room for while it waits to
// be taken, let go as it came.
enum class CallEnd : std::uint8_t { Done, NoBudget, TimedOut, Cancelled, TooLarge };
// Runs a prepared call within `budget` (none: no limit). A zero budget never starts it; a
// call that returns past its budget (a plain callable cannot be interrupted) is timed out.
CallEnd run_within(ToolCall& call, const std::optional<Duration>& budget,
                   const std::atomic<bool>* cancelled);
// The failure of a call that did not end with Done: the ToolError kind naming the tool, or the
// cancellation of the run.
EvalError call_end_error(std::string_view name, CallEnd end, const std::optional<Duration>& budget);

// A ToolError of the tool `name`.
EvalError tool_failure(std::string_view name, std::string message);
// What a wait of a cancelled run ends with. The run unwinds: sandbox handlers must not catch
// it once the run's cancellation flag is set.
EvalError cancelled_error();

} // namespace quorvane::tools

// Host callables as tools. A call converts its arguments on the run's thread, calls the
// callable with keyword arguments only (taking the GIL for the call only), and awaits an
// awaitable result on an event loop: the interpreter's own loop thread "quorvane-tools" under
// `execute`, the caller's loop under `execute_async`. Every host exception on the way becomes
// the tool's failure "{type}: {message}".
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "tools/registry.hpp"

typedef struct _object PyObject;

namespace quorvane::binding {

// The interpreter's own event loop for coroutine tools under `execute`, run by a daemon thread
// "quorvane-tools" started on first use. When the last holder lets go (the Interpreter is
// freed) the loop is stopped and, unless that happens on the loop's own thread, the thread is
// joined; the thread closes its loop itself, so many Interpreters leave no thread behind.
class ToolLoop {
public:
    ToolLoop() = default;
    ToolLoop(const ToolLoop&) = delete;
    ToolLoop& operator=(const ToolLoop&) = delete;
    ~ToolLoop(); // takes the GIL itself

    // The running loop (borrowed), started on first use; null with a host exception set when it
    // cannot start. Needs the GIL.
    PyObject* loop();

private:
    std::mutex starting_;
    PyObject* loop_ = nullptr;
    PyObject* thread_ = nullptr;
};

// Where the coroutine tools of one run are awaited: the caller's loop with a copy of the
// caller's context variables (`execute_async`), or else the interpreter's own loop. It also
// carries the host's KeyboardInterrupt or SystemExit out of the run: a tool that raises one
// ends the run (through `stop`, the run's cancellation flag) and the host gets it as it is.
struct LoopSource {
    std::shared_ptr<ToolLoop> dedicated;
    PyObject* loop = nullptr;    // strong; the caller's running loop
    PyObject* context = nullptr; // strong; its context variables, copied when the run began
    std::shared_ptr<std::atomic<bool>> stop;
    PyObject* host_exit = nullptr; // strong, under the GIL; the first one a tool raised
    LoopSource() = default;
    LoopSource(const LoopSource&) = delete;
    LoopSource& operator=(const LoopSource&) = delete;
    ~LoopSource(); // takes the GIL itself
};

// Keeps `exception` (a new reference, stolen) as the run's host exit unless one is kept
// already, and stops the run. Needs the GIL.
void keep_host_exit(LoopSource& source, PyObject* exception);
// Sets the kept host exit as the current exception and answers true; false when none was kept.
// Needs the GIL.
bool raise_host_exit(LoopSource& source);

// A tool that calls `func` (a new reference is taken). Needs the GIL.
std::shared_ptr<tools::ToolHandler> make_tool_handler(PyObject* func,
                                                      std::shared_ptr<LoopSource> source);

// "{type}: {message}" of the current host exception, which is cleared. Needs the GIL.
std::string tool_error_text();

// Helpers of the test module `quorvane._testing` (`call_tool`, `call_tool_async`); `module`
// is `quorvane._native`.
PyObject* call_tool_for_tests(PyObject* module, PyObject* args, PyObject* kwargs);
PyObject* call_tool_async_for_tests(PyObject* module, PyObject* args, PyObject* kwargs);

} // namespace quorvane::binding

/*
 * Runs Python callables as tools of a sandboxed run. PyToolHandler converts the arguments and
 * makes a PyToolCall; its run calls the function, and its finish turns the answer into a sandbox
 * value. An awaitable takes a longer way: schedule wraps it in a task on the loop's thread, and
 * task_done sends the outcome back through a shared Channel while the calling thread waits without
 * the GIL. LoopSource tells which loop to use and keeps a KeyboardInterrupt or SystemExit until
 * raise_host_exit. The test helpers at the end drive the same path through the dispatcher.
 */
#include "tool_handler.hpp"

#include <Python.h>

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <optional>
#include <thread>
#include <vector>

#include "convert.hpp"
#include "errors.hpp"
#include "future_link.hpp"
#include "host_exit.hpp"
#include "host_text.hpp"
#include "interpreter_object.hpp"
#include "module_state.hpp"
#include "runtime/limits.hpp"
#include "runtime/memory.hpp"
#include "runtime/symbol.hpp"
#include "tools/dispatch.hpp"
#include "tools/resolver.hpp"
#include "tools/semaphore.hpp"

namespace quorvane::binding {

namespace {

// What a call gives when the host is exiting and Python may no longer be entered.
constexpr std::string_view HOST_EXITING = "RuntimeError: the host is exiting";

// A worker that finalisation unwinds holds no GIL: what it held then is leaked, not released.
struct Owned {
    PyObject* p;
    // Takes the reference over without an increment, so a borrowed pointer needs Py_NewRef before
    // it comes here.
    explicit Owned(PyObject* o = nullptr) : p(o) {}
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    ~Owned() {
        if (p && holds_gil()) Py_DECREF(p);
    }
    explicit operator bool() const { return p != nullptr; }
    // Hands the reference to the caller, who must release it or pass it on; the destructor then
    // has nothing to do.
    PyObject* release() { return std::exchange(p, nullptr); }
    void reset() { Py_CLEAR(p); }
};

// A host callable that carries a shared C++ object (`self` is a capsule holding it).
template <typename T>
const char* capsule_name();

// The capsule's destructor. It and capsule_name have no general definition, so a type held in a
// capsule must specialise both.
template <typename T>
void drop_capsule(PyObject* capsule);

template <typename T>
PyObject* new_capsule(std::shared_ptr<T> held) {
    // The boxed shared_ptr makes the capsule one owner of the C++ object, however many Python
    // references the capsule has. When no capsule is made its destructor will not run, so the box
    // is deleted here.
    auto* box = new std::shared_ptr<T>(std::move(held));
    PyObject* capsule = PyCapsule_New(box, capsule_name<T>(), drop_capsule<T>);
    if (!capsule) delete box;
    return capsule;
}

// The capsule must come from new_capsule with the same T, as the pointer is used without a test.
template <typename T>
std::shared_ptr<T>& capsule_value(PyObject* capsule) {
    return *static_cast<std::shared_ptr<T>*>(PyCapsule_GetPointer(capsule, capsule_name<T>()));
}

PyObject* bound_function(PyMethodDef* def, PyObject* self) {
    // The new function holds a reference to self and passes it as the first argument, so a capsule
    // lives at least as long as the callback bound to it.
    return PyCFunction_NewEx(def, self, nullptr);
}

std::string utf8_of(PyObject* str) {
    // Lone surrogates are carried through and then replaced by U+FFFD.
    Owned encoded(PyUnicode_AsEncodedString(str, "utf-8", "surrogatepass"));
    // The exception is left set on this path; tool_error_text clears it after the call.
    if (!encoded) return {};
    Owned decoded(
        PyUnicode_DecodeUTF8(PyBytes_AsString(encoded.p), PyBytes_Size(encoded.p), "replace"));
    std::string out;
    if (!decoded || !str_text(decoded.p, out)) PyErr_Clear();
    return out;
}

// --- The outcome of an awaited coroutine, sent back from its loop. ---

struct Channel {
    // The waiter reads done without holding the GIL, so that field needs the mutex. The fields
    // below it are set and read by threads that hold the GIL.
    std::mutex mutex;
    std::condition_variable ready;
    bool done = false;      // under `mutex`
    bool abandoned = false; // the waiter gave up: a callback still to run closes the coroutine
    bool failed = false;
    std::string error;
    PyObject* result = nullptr;    // strong, under the GIL
    PyObject* host_exit = nullptr; // strong: the KeyboardInterrupt or SystemExit it raised
    PyObject* awaitable = nullptr; // strong until scheduled
    PyObject* task = nullptr;      // strong once scheduled

    // Dropped under the GIL: by a capsule or by a call holding the GIL (none once the host
    // exits).
    ~Channel() {
        if (!holds_gil()) return;
        Py_XDECREF(result);
        Py_XDECREF(host_exit);
        Py_XDECREF(awaitable);
        Py_XDECREF(task);
    }
    // The outcome fields must be filled in before this call, because the waiter may go on to read
    // them once done is true.
    void finish() {
        std::lock_guard lock(mutex);
        done = true;
        ready.notify_all();
    }
};

template <>
const char* capsule_name<Channel>() {
    return "quorvane.tool_channel";
}

// The loop let go of both callbacks: when no outcome was sent, the task was dropped.
template <>
void drop_capsule<Channel>(PyObject* capsule) {
    auto* box = static_cast<std::shared_ptr<Channel>*>(
        PyCapsule_GetPointer(capsule, capsule_name<Channel>()));
    if (!box) return;
    Channel& channel = **box;
    bool sent;
    {
        // The lock ends with this block because finish takes the same mutex, which is not
        // recursive.
        std::lock_guard lock(channel.mutex);
        sent = channel.done;
    }
    if (!sent) {
        channel.failed = true;
        channel.error = "CancelledError: ";
        channel.finish();
    }
    // Gives up the capsule's share; the PyToolCall may still own the channel.
    delete box;
}

// Whether the current host exception is one a tool may not keep to itself.
bool host_exit_pending() {
    // Needs a pending exception; the test leaves it in place for fetch_exception or
    // tool_error_text.
    return PyErr_ExceptionMatches(PyExc_KeyboardInterrupt) ||
           PyErr_ExceptionMatches(PyExc_SystemExit);
}

// The current host exception, normalised and with its traceback, as a new reference.
PyObject* fetch_exception() {
    PyObject *type, *value, *traceback;
    // Clears the error indicator and gives three owned references. After normalising, value
    // carries the type and the traceback, so the other two can go.
    PyErr_Fetch(&type, &value, &traceback);
    PyErr_NormalizeException(&type, &value, &traceback);
    if (value && traceback) PyException_SetTraceback(value, traceback);
    Py_XDECREF(type);
    Py_XDECREF(traceback);
    return value;
}

// The coroutine the loop runs in place of a tool's awaitable: a task that raises
// KeyboardInterrupt or SystemExit stops the loop that runs it (the loop's thread would end and
// the call would never hear back), so the guard hands them back as a value, paired with `mark`.
constexpr const char* GUARD_SOURCE = "async def guard(awaitable, mark):\n"
                                     "    try:\n"
                                     "        return await awaitable\n"
                                     "    except (KeyboardInterrupt, SystemExit) as e:\n"
                                     "        return (mark, e)\n";

// The guard function, made once and kept for the life of the process. Needs the GIL.
PyObject* guard_function() {
    static PyObject* guard = nullptr;
    if (guard) return guard;
    Owned code(Py_CompileString(GUARD_SOURCE, "<quorvane tool guard>", Py_file_input));
    Owned globals(code ? PyDict_New() : nullptr);
    // The guard's except clause looks up KeyboardInterrupt and SystemExit by name, and it finds
    // them through this entry.
    if (!globals || PyDict_SetItemString(globals.p, "__builtins__", PyEval_GetBuiltins()) < 0)
        return nullptr;
    Owned ran(PyEval_EvalCode(code.p, globals.p, globals.p));
    PyObject* made = ran ? PyDict_GetItemString(globals.p, "guard") : nullptr;
    // The dictionary lends its reference, so the static takes one of its own.
    if (made) guard = Py_NewRef(made);
    return guard;
}

PyObject* task_done(PyObject* capsule, PyObject* task) {
    Channel& channel = *capsule_value<Channel>(capsule);
    // The task has ended, so this returns its value or raises what it raised.
    PyObject* result = PyObject_CallMethod(task, "result", nullptr);
    // The guard's pair is known by the identity of its first item with this capsule, the mark that
    // schedule passed in. A tool's own answer such as (1, 2) fails that test and is kept as a
    // plain result.
    if (result && PyTuple_Check(result) && PyTuple_Size(result) == 2 &&
        PyTuple_GetItem(result, 0) == capsule) {
        channel.host_exit = Py_NewRef(PyTuple_GetItem(result, 1));
        Py_DECREF(result);
    } else if (result) {
        // The reference moves into the channel.
        channel.result = result;
    } else {
        channel.failed = true;
        // Reading the text also clears the exception, which must not be pending when the callback
        // returns None.
        channel.error = tool_error_text();
    }
    channel.finish();
    return Py_NewRef(Py_None);
}

// Static because a function object keeps a pointer to its definition.
PyMethodDef TASK_DONE_DEF = {"task_done", task_done, METH_O, nullptr};

// On the loop's thread: the awaitable becomes a task whose end is sent back.
PyObject* schedule(PyObject* capsule, PyObject*) {
    Channel& channel = *capsule_value<Channel>(capsule);
    // Taken out of the channel, so the reference is dropped at the end of this function on
    // whichever path it leaves.
    Owned awaitable(std::exchange(channel.awaitable, nullptr));
    if (channel.abandoned) {
        // Given up before it began: a coroutine is closed so it never runs nor warns.
        if (PyObject_HasAttrString(awaitable.p, "close")) {
            Owned closed(PyObject_CallMethod(awaitable.p, "close", nullptr));
            PyErr_Clear();
        }
        return Py_NewRef(Py_None);
    }
    PyObject* guard = guard_function();
    // From here a failed step makes the following ones null, and the first exception is still
    // pending for tool_error_text below. The capsule is passed as the guard's mark.
    Owned guarded(guard ? PyObject_CallFunctionObjArgs(guard, awaitable.p, capsule, nullptr)
                        : nullptr);
    Owned asyncio(guarded ? PyImport_ImportModule("asyncio") : nullptr);
    // A coroutine given to ensure_future becomes a task of the running loop, which is why this
    // step is done in a callback on the loop's thread.
    Owned task(asyncio ? PyObject_CallMethod(asyncio.p, "ensure_future", "(O)", guarded.p)
                       : nullptr);
    // The callback holds the capsule, and with it the channel, for as long as the task holds the
    // callback.
    Owned on_done(task ? bound_function(&TASK_DONE_DEF, capsule) : nullptr);
    Owned added(on_done ? PyObject_CallMethod(task.p, "add_done_callback", "(O)", on_done.p)
                        : nullptr);
    if (!added) {
        channel.failed = true;
        channel.error = tool_error_text();
        channel.finish();
        return Py_NewRef(Py_None);
    }
    // Kept so that await can cancel it. asyncio itself holds tasks weakly, so a strong reference
    // is also what keeps a waiting task from being collected.
    channel.task = task.release();
    return Py_NewRef(Py_None);
}

PyMethodDef SCHEDULE_DEF = {"schedule", schedule, METH_NOARGS, nullptr};

// --- One call of a host callable. ---

class PyToolCall final : public tools::ToolCall {
public:
    // Makes its own reference to func but takes over the one to kwargs. Needs the GIL.
    PyToolCall(PyObject* func, PyObject* kwargs, std::shared_ptr<LoopSource> source)
        : func_(Py_NewRef(func)), kwargs_(kwargs), source_(std::move(source)) {}
    ~PyToolCall() override {
        // The destructor takes the GIL itself, so it can run on a thread that does not hold it.
        Gil gil;
        if (!gil.held()) return;
        Py_XDECREF(func_);
        Py_XDECREF(kwargs_);
        Py_XDECREF(result_);
        // Reset here because the members are destroyed after this body, when gil has already let
        // go, and both destructors may drop Python references.
        channel_.reset();
        source_.reset();
    }

    tools::WaitEnd run(const tools::WaitLimit& limit) override {
        // Done also covers a call that failed: the return value tells how the wait ended, while
        // failed_, error_ and host_exited_ keep what went wrong for finish.
        Gil gil;
        if (!gil.held()) {
            failed_ = true;
            error_ = HOST_EXITING;
            return tools::WaitEnd::Done;
        }
        Owned returned(call());
        if (!returned) return fail();
        const int awaitable = is_awaitable(returned.p);
        // Negative means that the check itself raised, which counts as a failure of the tool.
        if (awaitable < 0) return fail();
        if (!awaitable) {
            result_ = returned.release();
            // A size for held_bytes to report while the answer is still a host object, before
            // finish converts it. It stays 0 after a failure.
            held_ = host_size_estimate(result_);
            return tools::WaitEnd::Done;
        }
        // The reference goes to await, which puts it in the channel.
        const tools::WaitEnd end = await(returned.release(), limit);
        if (end == tools::WaitEnd::Done && channel_->host_exit) {
            host_exited_ = true;
            // Emptying the channel's field moves the reference to keep_host_exit, so the channel's
            // destructor does not drop it a second time.
            keep_host_exit(*source_, std::exchange(channel_->host_exit, nullptr));
        }
        if (end == tools::WaitEnd::Done && channel_->result)
            held_ = host_size_estimate(channel_->result);
        return end;
    }

    std::uint64_t held_bytes() const override { return held_; }

    // The result has two layers: an error in the outer one is a failure of the run, while a
    // ToolError in the inner one is an answer that reports a failed tool.
    Result<tools::ToolAnswer> finish() override {
        Gil gil;
        if (!gil.held())
            return tools::ToolAnswer(std::unexpected(tools::ToolError{std::string(HOST_EXITING)}));
        // The host's exception ends the run, past every handler of the sandbox.
        if (host_exited_) return std::unexpected(tools::cancelled_error());
        PyObject* answer = result_;
        if (channel_) {
            // The loop's side noted its failure in the channel; copying it lets one test below
            // serve both a call and an awaited task that failed.
            if (channel_->failed) {
                failed_ = true;
                error_ = channel_->error;
            }
            answer = channel_->result;
        }
        if (failed_) return tools::ToolAnswer(std::unexpected(tools::ToolError{error_}));
        Inbound v = py_to_value(answer, true);
        if (v) return tools::ToolAnswer(std::move(*v));
        // A conversion can fail with an error of the sandbox, which goes to the outer layer;
        // otherwise a host exception is pending and becomes the tool's error text.
        if (v.error().sandbox) return std::unexpected(std::move(*v.error().sandbox));
        return tools::ToolAnswer(std::unexpected(tools::ToolError{tool_error_text()}));
    }

private:
    // Keyword arguments only; under `execute_async` in a copy of the caller's context.
    PyObject* call() {
        Owned empty(PyTuple_New(0));
        if (!empty) return nullptr;
        if (!source_->context) return PyObject_Call(func_, empty.p, kwargs_);
        // A context cannot be entered while it is already entered, so calls that overlap need a
        // copy each. The copy's run then calls the function with the same keyword arguments.
        Owned context(PyObject_CallMethod(source_->context, "copy", nullptr));
        Owned run(context ? PyObject_GetAttrString(context.p, "run") : nullptr);
        Owned args(run ? PyTuple_Pack(1, func_) : nullptr);
        return args ? PyObject_Call(run.p, args.p, kwargs_) : nullptr;
    }

    static int is_awaitable(PyObject* object) {
        Owned inspect(PyImport_ImportModule("inspect"));
        Owned answer(inspect ? PyObject_CallMethod(inspect.p, "isawaitable", "(O)", object)
                             : nullptr);
        // Gives 1 for yes, 0 for no and -1 with an exception set.
        return answer ? PyObject_IsTrue(answer.p) : -1;
    }

    tools::WaitEnd fail() {
        failed_ = true;
        // Tested before the text is made, because tool_error_text would consume the exception that
        // has to be kept whole.
        if (host_exit_pending()) {
            host_exited_ = true;
            keep_host_exit(*source_, fetch_exception());
            return tools::WaitEnd::Done;
        }
        error_ = tool_error_text();
        return tools::WaitEnd::Done;
    }

    // Schedules the awaitable on its loop and waits, without the GIL, for the outcome. A wait
    // that ends early cancels the task: a timed-out coroutine does not go on running.
    tools::WaitEnd await(PyObject* awaitable, const tools::WaitLimit& limit) {
        // Made before the steps that can fail, because run looks into the channel on Done even
        // when the awaitable was not scheduled.
        channel_ = std::make_shared<Channel>();
        // Owned by the channel from here on, so an early return does not leak it.
        channel_->awaitable = awaitable;
        PyObject* loop = source_->loop;
        // The caller's loop goes first; a dedicated one is started by its first use here.
        if (!loop && source_->dedicated) loop = source_->dedicated->loop();
        if (!loop) {
            // A dedicated loop that failed to start has its own exception pending, which tells
            // more than this general one.
            if (!PyErr_Occurred()) {
                PyErr_SetString(PyExc_RuntimeError, "no event loop to await the tool's result on");
            }
            return fail();
        }
        Owned capsule(new_capsule(channel_));
        Owned callback(capsule ? bound_function(&SCHEDULE_DEF, capsule.p) : nullptr);
        capsule.reset();
        Owned method(callback ? PyObject_GetAttrString(loop, "call_soon_threadsafe") : nullptr);
        Owned args(method ? PyTuple_Pack(1, callback.p) : nullptr);
        // The callback runs in the caller's context, and the task made there copies it, so the
        // coroutine sees the caller's context variables. None leaves the choice to asyncio.
        Owned kwargs(
            args ? Py_BuildValue("{sO}", "context", source_->context ? source_->context : Py_None)
                 : nullptr);
        Owned handle(kwargs ? PyObject_Call(method.p, args.p, kwargs.p) : nullptr);
        callback.reset();
        if (!handle) return fail();
        tools::WaitEnd end;
        Channel& channel = *channel_;
        // The loop's thread needs the GIL to run schedule and task_done, so waiting with it held
        // would block the very outcome that is awaited.
        PyThreadState* saved = PyEval_SaveThread();
        {
            // The block ends the lock before the GIL is taken back. finish locks this mutex with
            // the GIL held, so waiting for the GIL with the mutex locked could deadlock.
            std::unique_lock lock(channel.mutex);
            end = tools::wait_until(channel.ready, lock, limit, [&] { return channel.done; });
        }
        PyEval_RestoreThread(saved);
        if (end != tools::WaitEnd::Done) {
            // A callback that has not started yet sees this flag and closes the coroutine; one
            // that has left its task behind gets it cancelled below.
            channel.abandoned = true;
            if (channel.task) {
                // Task methods are not thread-safe, so the cancel is queued for the loop's thread
                // instead of being called from here.
                Owned cancel(PyObject_GetAttrString(channel.task, "cancel"));
                Owned done(cancel
                               ? PyObject_CallMethod(loop, "call_soon_threadsafe", "(O)", cancel.p)
                               : nullptr);
                // A failed cancel, say on a closed loop, is dropped: the caller is told how the
                // wait ended.
                PyErr_Clear();
            }
        }
        return end;
    }

    // Strong, like kwargs_ and result_; released under the GIL by the destructor.
    PyObject* func_;
    PyObject* kwargs_;
    std::shared_ptr<LoopSource> source_;
    PyObject* result_ = nullptr; // a plain answer
    std::shared_ptr<Channel> channel_;
    bool failed_ = false;
    bool host_exited_ = false; // it raised KeyboardInterrupt or SystemExit
    std::string error_;
    std::uint64_t held_ = 0;
};

// Makes a new PyToolCall for a call, so overlapping calls of one tool share the function and the
// source but not their arguments or outcomes.
class PyToolHandler final : public tools::ToolHandler {
public:
    PyToolHandler(PyObject* func, std::shared_ptr<LoopSource> source)
        : func_(Py_NewRef(func)), source_(std::move(source)) {}
    ~PyToolHandler() override {
        Gil gil;
        if (!gil.held()) return;
        Py_DECREF(func_);
        // Under the GIL, for the same reason as in PyToolCall's destructor.
        source_.reset();
    }

    std::expected<std::unique_ptr<tools::ToolCall>, tools::ToolError>
    prepare(tools::ToolArguments args) override {
        Gil gil;
        if (!gil.held()) return std::unexpected(tools::ToolError{std::string(HOST_EXITING)});
        std::optional<EvalError> run_failure;
        Owned kwargs(arguments_to_py(args, &run_failure));
        // An error of the run comes before a host exception: it travels inside the ToolError with
        // an empty text, and a pending exception is cleared. Without it, a null kwargs means that
        // a host exception is pending.
        if (run_failure) {
            PyErr_Clear();
            return std::unexpected(tools::ToolError{"", std::move(run_failure)});
        }
        if (!kwargs) return std::unexpected(tools::ToolError{tool_error_text()});
        // The new reference passes to the call, which releases it.
        return std::make_unique<PyToolCall>(func_, kwargs.release(), source_);
    }

private:
    PyObject* func_;
    std::shared_ptr<LoopSource> source_;
};

// The dedicated loop's thread: runs the loop until it is stopped, then closes it.
PyObject* run_tool_loop(PyObject* loop, PyObject*) {
    // Returns once stop has been called on the loop. Closing follows on the same thread, since a
    // running loop refuses to be closed.
    Owned ran(PyObject_CallMethod(loop, "run_forever", nullptr));
    if (!ran) return nullptr;
    return PyObject_CallMethod(loop, "close", nullptr);
}

PyMethodDef RUN_TOOL_LOOP_DEF = {"run_tool_loop", run_tool_loop, METH_NOARGS, nullptr};

bool is_finalizing() {
    // Borrowed, as PySys_GetObject gives it. A failure on the way counts as not finalizing.
    PyObject* check = PySys_GetObject("is_finalizing");
    Owned answer(check ? PyObject_CallNoArgs(check) : nullptr);
    const bool finalizing = answer && PyObject_IsTrue(answer.p) == 1;
    PyErr_Clear();
    return finalizing;
}

} // namespace

std::string tool_error_text() {
    PyObject* type = nullptr;
    PyObject* value = nullptr;
    PyObject* traceback = nullptr;
    // Takes the exception away, so the error indicator is clear on return. Each later step may
    // raise in turn, in which case its default stays: a ValueError whose __str__ raises gives
    // "ValueError: <unprintable>", and no exception at all gives "Exception: <unprintable>".
    PyErr_Fetch(&type, &value, &traceback);
    PyErr_NormalizeException(&type, &value, &traceback);
    Owned held_type(type), held_value(value), held_traceback(traceback);
    std::string name = "Exception";
    Owned type_name(type ? PyObject_GetAttrString(type, "__name__") : nullptr);
    if (type_name && PyUnicode_Check(type_name.p)) name = utf8_of(type_name.p);
    PyErr_Clear();
    std::string message = "<unprintable>";
    Owned str(value ? PyObject_Str(value) : nullptr);
    if (str) message = utf8_of(str.p);
    PyErr_Clear();
    return name + ": " + message;
}

ToolLoop::~ToolLoop() {
    // A loop that was not started has nothing to stop or release.
    if (!loop_) return;
    Gil gil;
    if (!gil.held()) return;
    Owned stop(PyObject_GetAttrString(loop_, "stop"));
    // Queued through the loop because a call from another thread would not wake a loop that is
    // waiting for events.
    Owned stopped(stop ? PyObject_CallMethod(loop_, "call_soon_threadsafe", "(O)", stop.p)
                       : nullptr);
    PyErr_Clear();
    Owned ident(PyObject_GetAttrString(thread_, "ident"));
    const bool on_loop_thread =
        ident && PyLong_AsUnsignedLong(ident.p) == PyThread_get_thread_ident();
    PyErr_Clear();
    // A thread cannot join itself, and a loop that was not told to stop would not end. During
    // finalisation a daemon thread may be unable to take the GIL again, so a join could wait for
    // ever.
    if (stopped && !on_loop_thread && !is_finalizing()) {
        Owned joined(PyObject_CallMethod(thread_, "join", nullptr)); // releases the GIL
        PyErr_Clear();
    }
    Py_DECREF(loop_);
    Py_DECREF(thread_);
}

// Gives a borrowed reference, or null with an exception set. loop_ is set last, after the thread
// has started, so a non-null value means the loop is ready for callbacks.
PyObject* ToolLoop::loop() {
    if (loop_) return loop_;
    // The start releases the GIL (the thread's start waits for it), so a second caller waits
    // for the first one here, without the GIL.
    PyThreadState* saved = PyEval_SaveThread();
    // Locked without the GIL, since the thread that holds this mutex needs the GIL to complete the
    // start.
    starting_.lock();
    PyEval_RestoreThread(saved);
    std::lock_guard guard(starting_, std::adopt_lock);
    // Tested again, as another caller may have made the loop during the wait for the mutex.
    if (loop_) return loop_;
    Owned asyncio(PyImport_ImportModule("asyncio"));
    Owned loop(asyncio ? PyObject_CallMethod(asyncio.p, "new_event_loop", nullptr) : nullptr);
    // The loop is the function's self, so the thread needs no further arguments.
    Owned target(loop ? bound_function(&RUN_TOOL_LOOP_DEF, loop.p) : nullptr);
    // A daemon thread does not hold up the exit of the host when it was not joined.
    Owned kwargs(target ? Py_BuildValue("{sOsOss}", "target", target.p, "daemon", Py_True, "name",
                                        "quorvane-tools")
                        : nullptr);
    Owned threading(kwargs ? PyImport_ImportModule("threading") : nullptr);
    Owned thread_class(threading ? PyObject_GetAttrString(threading.p, "Thread") : nullptr);
    Owned empty(thread_class ? PyTuple_New(0) : nullptr);
    Owned thread(empty ? PyObject_Call(thread_class.p, empty.p, kwargs.p) : nullptr);
    Owned started(thread ? PyObject_CallMethod(thread.p, "start", nullptr) : nullptr);
    if (!started) {
        // No thread will close this loop, so it is closed here. The start's exception is set aside
        // during the close and put back for the caller.
        if (loop) {
            PyObject *type, *value, *traceback;
            PyErr_Fetch(&type, &value, &traceback);
            Owned closed(PyObject_CallMethod(loop.p, "close", nullptr));
            PyErr_Clear();
            PyErr_Restore(type, value, traceback);
        }
        return nullptr;
    }
    thread_ = thread.release();
    loop_ = loop.release();
    return loop_;
}

LoopSource::~LoopSource() {
    // An empty source goes away without asking for the GIL.
    if (!loop && !context && !dedicated && !host_exit) return;
    Gil gil;
    if (!gil.held()) return;
    Py_XDECREF(loop);
    Py_XDECREF(context);
    Py_XDECREF(host_exit);
    // Dropped while the GIL is held, not with the members after this body; when this is the last
    // owner, the loop's thread is stopped and, where possible, joined.
    dedicated.reset();
}

void keep_host_exit(LoopSource& source, PyObject* exception) {
    // Takes over the reference to exception. The first one is kept and later ones are released,
    // but the stop flag is raised in either case. Needs the GIL.
    if (source.host_exit || !exception) {
        Py_XDECREF(exception);
    } else {
        source.host_exit = exception;
    }
    if (source.stop) source.stop->store(true);
}

bool raise_host_exit(LoopSource& source) {
    if (!source.host_exit) return false;
    // Emptied first, so a second call returns false and the exception is raised once.
    PyObject* exception = std::exchange(source.host_exit, nullptr);
    // PyErr_Restore takes over all three references: the type's is made here, the exception's
    // comes from the source, and the traceback's is new already.
    PyErr_Restore(Py_NewRef(reinterpret_cast<PyObject*>(Py_TYPE(exception))), exception,
                  PyException_GetTraceback(exception));
    return true;
}

std::shared_ptr<tools::ToolHandler> make_tool_handler(PyObject* func,
                                                      std::shared_ptr<LoopSource> source) {
    return std::make_shared<PyToolHandler>(func, std::move(source));
}

// --- Test helpers: a tool run through the dispatcher as a run would run it. ---

namespace {

// The arguments of a helper call, read with the GIL held.
struct HelperCall {
    // Borrowed from the caller, like interpreter; args and kwargs are owned and released by
    // HelperArgs.
    PyObject* func = nullptr;
    PyObject* args = nullptr;
    PyObject* kwargs = nullptr;
    bool parallel = false;
    std::optional<Duration> timeout;
    PyObject* interpreter = nullptr;
};

bool parse_helper(PyObject* args, PyObject* kwargs, HelperCall& out, bool with_interpreter) {
    static const char* KEYWORDS[] = {"func",    "args",        "kwargs", "parallel",
                                     "timeout", "interpreter", nullptr};
    PyObject* positional = nullptr;
    PyObject* keywords = Py_None;
    int parallel = 0;
    PyObject* timeout = Py_None;
    PyObject* interpreter = Py_None;
    const char* format = with_interpreter ? "O|OO$pOO:call_tool" : "O|OO$pO:call_tool_async";
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, format, const_cast<char**>(KEYWORDS), &out.func,
                                     &positional, &keywords, &parallel, &timeout, &interpreter)) {
        return false;
    }
    // Makes a tuple of whatever sequence was given. On a later failure it stays in out, where
    // HelperArgs releases it.
    out.args = positional ? PySequence_Tuple(positional) : PyTuple_New(0);
    if (!out.args) return false;
    out.kwargs = keywords == Py_None ? PyDict_New() : PyDict_Copy(keywords);
    if (!out.kwargs) return false;
    out.parallel = parallel != 0;
    if (timeout != Py_None) {
        const double seconds = PyFloat_AsDouble(timeout);
        if (PyErr_Occurred()) return false;
        const double whole = std::floor(seconds);
        // Splits the seconds into a whole part and billionths: 1.5 gives 1 and 500000000.
        out.timeout = Duration{static_cast<std::uint64_t>(whole),
                               static_cast<std::uint32_t>((seconds - whole) * 1e9)};
    }
    if (interpreter != Py_None) out.interpreter = interpreter;
    return true;
}

// Converts the call's arguments into `heap`'s values and runs it, the GIL released for the
// whole dispatch as `execute` releases it. Needs the GIL on entry; keeps it on exit.
Result<Value> run_helper(const HelperCall& call, std::shared_ptr<LoopSource> source,
                         std::shared_ptr<std::atomic<bool>> cancelled, SymbolTable& symbols) {
    std::vector<Value> positional;
    for (Py_ssize_t i = 0; i < PyTuple_Size(call.args); ++i) {
        Inbound v = py_to_value(PyTuple_GetItem(call.args, i));
        // A failed conversion is reported as a TypeError carrying the host exception's text, and
        // reading the text clears that exception.
        if (!v) return error::fail(error::ErrorKind::TypeError, tool_error_text());
        positional.push_back(std::move(*v));
    }
    std::vector<Kwarg> keywords;
    Py_ssize_t position = 0;
    PyObject *key, *item;
    // Keys and items are borrowed from the dictionary, which the call keeps alive.
    while (PyDict_Next(call.kwargs, &position, &key, &item)) {
        std::string name;
        if (!str_text(key, name))
            return error::fail(error::ErrorKind::TypeError, tool_error_text());
        Inbound v = py_to_value(item);
        if (!v) return error::fail(error::ErrorKind::TypeError, tool_error_text());
        // Interned in the table that the current heap points to, so names and values belong
        // together.
        keywords.push_back({symbols.intern(name), std::move(*v)});
    }
    tools::ToolRun run;
    run.registry.try_insert("tool",
                            {make_tool_handler(call.func, std::move(source)), call.parallel});
    run.max_execution_time = call.timeout;
    run.semaphore = std::make_shared<tools::ToolSemaphore>(4);
    run.cancelled = std::move(cancelled);
    PyThreadState* saved = PyEval_SaveThread();
    // The lambda ends the run's scope on every return, before the values and the registry are
    // cleared below.
    Result<Value> result = [&]() -> Result<Value> {
        tools::ToolRunScope scope(run);
        std::optional<Result<Value>> dispatched =
            tools::resolve_and_dispatch(run, "tool", {positional, keywords});
        // An empty optional means that the name was not dispatched as a tool.
        if (!dispatched) return error::fail(error::ErrorKind::RuntimeError, "not a tool call");
        Result<Value> answer = std::move(*dispatched);
        if (!answer) return answer;
        return tools::resolve(*answer);
    }();
    positional.clear();
    keywords.clear();
    // Lets go of the handler, whose destructor takes the GIL for itself and so can run while it is
    // released here.
    run.registry = tools::Tools();
    PyEval_RestoreThread(saved);
    return result;
}

// The host object of a helper's outcome, or null with the mapped exception set.
PyObject* helper_outcome(ModuleState& state, const Result<Value>& result) {
    if (result) return value_to_py(*result);
    // An interpreter error is mapped to its host exception class; another kind of failure becomes
    // a plain RuntimeError.
    if (result.error().is_error()) {
        raise_pyerr(state, result.error().interpreter_error());
    } else {
        PyErr_SetString(PyExc_RuntimeError, "the tool call raised");
    }
    return nullptr;
}

struct HelperArgs {
    HelperCall call;
    // Needs the GIL, so the last owner has to hold it.
    ~HelperArgs() {
        Py_XDECREF(call.args);
        Py_XDECREF(call.kwargs);
    }
};

struct AsyncHelper {
    std::atomic<bool> cancelled{false};
};

} // namespace

PyObject* call_tool_for_tests(PyObject* module, PyObject* args, PyObject* kwargs) {
    HelperArgs helper;
    if (!parse_helper(args, kwargs, helper.call, true)) return nullptr;
    auto source = std::make_shared<LoopSource>();
    if (helper.call.interpreter) {
        // Shares the loop of the given interpreter; without one, the call gets a loop of its own,
        // which goes when its last owner does.
        source->dedicated = interpreter_tool_loop(
            *static_cast<ModuleState*>(PyModule_GetState(module)), helper.call.interpreter);
        if (!source->dedicated) return nullptr;
    } else {
        source->dedicated = std::make_shared<ToolLoop>();
    }
    // Heap, symbols and scope are set up before the first conversion and declared before result,
    // so they outlive the values made in them.
    value::Heap heap;
    SymbolTable symbols;
    heap.symbols = &symbols;
    value::HeapScope scope(heap);
    Result<Value> result = run_helper(helper.call, std::move(source), nullptr, symbols);
    return helper_outcome(*static_cast<ModuleState*>(PyModule_GetState(module)), result);
}

PyObject* call_tool_async_for_tests(PyObject* module, PyObject* args, PyObject* kwargs) {
    auto helper = std::make_shared<HelperArgs>();
    if (!parse_helper(args, kwargs, helper->call, false)) return nullptr;
    Owned asyncio(PyImport_ImportModule("asyncio"));
    // Raises RuntimeError when called outside a running loop; the steps after it are then skipped
    // and the test of future returns null.
    Owned loop(asyncio ? PyObject_CallMethod(asyncio.p, "get_running_loop", nullptr) : nullptr);
    Owned contextvars(loop ? PyImport_ImportModule("contextvars") : nullptr);
    Owned context(contextvars ? PyObject_CallMethod(contextvars.p, "copy_context", nullptr)
                              : nullptr);
    Owned future(context ? PyObject_CallMethod(loop.p, "create_future", nullptr) : nullptr);
    if (!future) return nullptr;
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    if (!link_cancel_flag(future.p, cancelled)) return nullptr;
    auto source = std::make_shared<LoopSource>();
    source->loop = Py_NewRef(loop.p);
    source->context = Py_NewRef(context.p);
    // The thread may outlive this call, so it gets references of its own to what the caller merely
    // lent. The helper's tuple and dictionary are kept by the shared HelperArgs.
    Py_INCREF(helper->call.func);
    Py_INCREF(module);
    Py_INCREF(future.p);
    std::thread([helper, source, cancelled, module, future = future.p]() mutable {
        // The thread has a heap and symbol table of its own. They are declared before gil, so they
        // are destroyed after it has let go.
        value::Heap heap;
        SymbolTable symbols;
        heap.symbols = &symbols;
        value::HeapScope scope(heap);
        Gil gil;
        if (!gil.held()) return;
        Result<Value> result = run_helper(helper->call, source, cancelled, symbols);
        Owned value(result ? value_to_py(*result) : nullptr);
        Owned exception;
        // The run's own error is tried first. If it gives no exception, as when value_to_py
        // failed, the pending host exception is used, and failing that the RuntimeError class, so
        // the future does get an outcome.
        if (!value) {
            if (!result && result.error().is_error()) {
                exception.p = to_pyerr(*static_cast<ModuleState*>(PyModule_GetState(module)),
                                       result.error().interpreter_error());
            }
            if (!exception.p) {
                PyObject *type, *raised, *traceback;
                PyErr_Fetch(&type, &raised, &traceback);
                PyErr_NormalizeException(&type, &raised, &traceback);
                Py_XDECREF(type);
                Py_XDECREF(traceback);
                exception.p = raised ? raised : Py_NewRef(PyExc_RuntimeError);
            }
        }
        schedule_delivery(source->loop, future, value.p, exception.p);
        PyErr_Clear();
        result = Value();
        // Released by hand while gil is held: the lambda's captures are destroyed after its body,
        // when the GIL may no longer be held.
        Py_DECREF(future);
        Py_DECREF(module);
        Py_DECREF(helper->call.func);
        helper.reset();
        source.reset();
    }).detach();
    // The caller gets this reference; the thread has its own.
    return future.release();
}

} // namespace quorvane::binding

#include "interpreter_object.hpp"

#include <Python.h>

#include <atomic>
#include <new>
#include <optional>
#include <thread>
#include <utility>

#include "config.hpp"
#include "convert.hpp"
#include "errors.hpp"
#include "future_link.hpp"
#include "host_exit.hpp"
#include "host_text.hpp"
#include "host_tools.hpp"
#include "interrupt.hpp"
#include "module_state.hpp"
#include "result.hpp"
#include "runtime/interpreter.hpp"
#include "runtime/limits.hpp"
#include "runtime/state.hpp"
#include "security/validator.hpp"
#include "text/fill.hpp"
#include "tool_handler.hpp"
#include "tools/lazy_proxy.hpp"
#include "tools/registry.hpp"
#include "tools/resolver.hpp"

namespace quorvane::binding {

namespace {

namespace core = quorvane::interpreter;

// Every field is fixed at construction.
struct PyInterpreter {
    PyObject ob_base;
    Limits limits;
    ToolSpecs tools; // interpreter-level tools, joined into every run's registry
    // Its own loop for coroutine tools under `execute`, started on first use; stopped when the
    // last holder (this object, or a run still holding its tools) lets go.
    std::shared_ptr<ToolLoop> tool_loop;
    // The core interpreter; a run in progress holds a share of it.
    std::shared_ptr<core::Interpreter> engine;
    // True while a run or an accessor uses `core`; shared with a run on a thread of its own.
    std::shared_ptr<std::atomic<bool>> running;
};

PyInterpreter* as_interpreter(PyObject* self) {
    return reinterpret_cast<PyInterpreter*>(self);
}

PyObject* interpreter_new(PyTypeObject* type, PyObject* args, PyObject* kwds) {
    static const char* KEYWORDS[] = {"tools", "config", nullptr};
    PyObject* tools = Py_None;
    PyObject* config = Py_None;
    if (!PyArg_ParseTupleAndKeywords(args, kwds, "|$OO:Interpreter", const_cast<char**>(KEYWORDS),
                                     &tools, &config)) {
        return nullptr;
    }
    ModuleState& state = module_state(type);
    if (tools != Py_None && !PyDict_Check(tools)) {
        raise_text(
            PyExc_TypeError,
            fill("Interpreter() argument 'tools' must be dict or None, not {}", type_name(tools)));
        return nullptr;
    }
    if (config != Py_None && !PyObject_TypeCheck(config, state.config_type)) {
        raise_text(PyExc_TypeError,
                   fill("Interpreter() argument 'config' must be Config or None, not {}",
                        type_name(config)));
        return nullptr;
    }
    ToolSpecs specs;
    if (!read_tool_specs(state, tools, specs)) return nullptr;
    auto alloc = reinterpret_cast<allocfunc>(PyType_GetSlot(type, Py_tp_alloc));
    PyObject* self = alloc(type, 0);
    if (self == nullptr) return nullptr;
    PyInterpreter* interpreter = as_interpreter(self);
    new (&interpreter->limits) Limits(config == Py_None ? Limits{} : config_limits(config));
    new (&interpreter->tools) ToolSpecs(std::move(specs));
    new (&interpreter->tool_loop) std::shared_ptr<ToolLoop>(std::make_shared<ToolLoop>());
    new (&interpreter->engine) std::shared_ptr<core::Interpreter>(
        std::make_shared<core::Interpreter>(interpreter->limits));
    new (&interpreter->running)
        std::shared_ptr<std::atomic<bool>>(std::make_shared<std::atomic<bool>>(false));
    return self;
}

const char ALREADY_RUNNING[] =
    "this Interpreter is already running. Calling execute() from inside a tool callback would "
    "deadlock (the interpreter holds its state lock across the whole run), and two threads "
    "sharing one Interpreter would interleave its variables. Use a separate Interpreter for each "
    "concurrent run.";

// The running flag, taken by compare-and-set and given back when the guard goes, on every way
// out. It moves with a run that goes on on a thread of its own.
class RunningGuard {
public:
    explicit RunningGuard(const std::shared_ptr<std::atomic<bool>>& flag) {
        bool expected = false;
        if (flag->compare_exchange_strong(expected, true)) {
            flag_ = flag;
        } else {
            PyErr_SetString(PyExc_RuntimeError, ALREADY_RUNNING);
        }
    }
    RunningGuard(RunningGuard&& other) noexcept = default;
    RunningGuard& operator=(RunningGuard&&) = delete;
    ~RunningGuard() {
        if (flag_) flag_->store(false);
    }
    // False with the RuntimeError set when a run was in progress.
    bool taken() const { return flag_ != nullptr; }

private:
    std::shared_ptr<std::atomic<bool>> flag_;
};

// How reading the input variables failed: a host exception is set, or else the sandbox itself
// failed (the memory limit) and the run reports that as its outcome.
enum class ReadEnd : std::uint8_t { Done, Raised, Sandbox };

// Reads a variables mapping (None or a dict) into sandbox values of the current state. The
// dict's items are read from a snapshot, so host code run by a conversion cannot change what
// is read. The snapshot is as large as the dict, and every variable read holds its name and
// binding until the run binds it: room for a binding of each is checked before the snapshot
// is made, and the bindings read are held against the memory limit as they are read, so a
// dict of millions stops at the limit.
ReadEnd read_variables(PyObject* variables, core::InputVariables& out,
                       std::optional<error::InterpreterError>& sandbox_error) {
    if (variables == Py_None) return ReadEnd::Done;
    const auto refused = [&](Result<void> room) {
        if (room || !room.error().is_error()) return false;
        sandbox_error = std::move(room.error().interpreter_error());
        return true;
    };
    const Py_ssize_t size = PyDict_Size(variables);
    if (size < 0) return ReadEnd::Raised;
    if (refused(value::check_room(static_cast<std::uint64_t>(size) * value::LIST_SLOT)))
        return ReadEnd::Sandbox;
    PyObject* items = PyDict_Items(variables);
    if (items == nullptr) return ReadEnd::Raised;
    ReadEnd end = ReadEnd::Done;
    std::uint64_t held = 0; // bytes of the bindings read so far
    for (Py_ssize_t i = 0; i < PyList_Size(items) && end == ReadEnd::Done; ++i) {
        PyObject* item = PyList_GetItem(items, i);
        PyObject* key = PyTuple_GetItem(item, 0);
        std::string name;
        if (!PyUnicode_Check(key)) {
            PyErr_SetString(PyExc_ValueError, "variable names must be strings");
            end = ReadEnd::Raised;
        } else if (!str_text(key, name)) {
            end = ReadEnd::Raised;
        } else if (!security::is_name_allowed(name)) {
            // Refused before the run so that no blocked builtin is ever bound by the host.
            raise_text(PyExc_ValueError,
                       fill("variable name '{}' is a dangerous builtin and cannot be bound", name));
            end = ReadEnd::Raised;
        } else if (held += value::LIST_SLOT + name.size(); refused(value::check_room(held))) {
            end = ReadEnd::Sandbox;
        } else if (Inbound v = py_to_value(PyTuple_GetItem(item, 1)); v) {
            out.emplace_back(std::move(name), std::move(*v));
        } else if (v.error().sandbox && v.error().sandbox->is_error()) {
            sandbox_error = std::move(v.error().sandbox->interpreter_error());
            end = ReadEnd::Sandbox;
        } else {
            end = ReadEnd::Raised;
        }
    }
    Py_DECREF(items);
    return end;
}

// The run's registry: the interpreter's tools, then the call's, a later name replacing an
// earlier one. Every handler shares the run's one loop source.
tools::Tools build_tools(const ToolSpecs& own, const ToolSpecs& per_call,
                         const std::shared_ptr<LoopSource>& source) {
    tools::Tools registry;
    for (const ToolSpecs* specs : {&own, &per_call}) {
        for (const ToolSpec& spec : specs->entries()) {
            registry.try_insert(spec.name,
                                {make_tool_handler(spec.func, source), spec.parallelizable});
        }
    }
    return registry;
}

// The arguments of `execute` and `execute_async`, checked.
struct RunArgs {
    std::string code;
    PyObject* variables = Py_None; // borrowed
    PyObject* tools = Py_None;     // borrowed
};

bool parse_run_args(const char* method, PyObject* args, PyObject* kwds, RunArgs& out) {
    static const char* KEYWORDS[] = {"", "variables", "tools", nullptr};
    PyObject* code;
    const std::string format = fill("U|O$O:{}", method);
    if (!PyArg_ParseTupleAndKeywords(args, kwds, format.c_str(), const_cast<char**>(KEYWORDS),
                                     &code, &out.variables, &out.tools)) {
        return false;
    }
    for (auto [object, name] : {std::pair{out.variables, "variables"}, {out.tools, "tools"}}) {
        if (object != Py_None && !PyDict_Check(object)) {
            raise_text(PyExc_TypeError, fill("{}() argument '{}' must be dict or None, not {}",
                                             method, name, type_name(object)));
            return false;
        }
    }
    return str_text(code, out.code);
}

PyObject* interpreter_execute(PyObject* self, PyObject* args, PyObject* kwds) {
    PyInterpreter* interpreter = as_interpreter(self);
    ModuleState& state = module_state(Py_TYPE(self));
    RunArgs run;
    if (!parse_run_args("execute", args, kwds, run)) return nullptr;
    RunningGuard guard(interpreter->running);
    if (!guard.taken()) return nullptr;
    std::shared_ptr<core::Interpreter> engine = interpreter->engine;
    state::StateScope scope(engine->state());
    core::InputVariables inputs;
    std::optional<error::InterpreterError> sandbox_error;
    switch (read_variables(run.variables, inputs, sandbox_error)) {
    case ReadEnd::Done: break;
    case ReadEnd::Raised: return nullptr;
    case ReadEnd::Sandbox: return make_execution_result(state, "", std::move(sandbox_error));
    }
    ToolSpecs per_call;
    if (!read_tool_specs(state, run.tools, per_call)) return nullptr;
    auto source = std::make_shared<LoopSource>();
    source->dedicated = interpreter->tool_loop;
    source->stop = std::make_shared<std::atomic<bool>>(false);
    tools::Tools registry = build_tools(interpreter->tools, per_call, source);
    bool interrupted;
    core::InterpreterResponse response;
    {
        InterruptWatch watch(source->stop);
        PyThreadState* saved = PyEval_SaveThread();
        response = engine->execute(run.code, std::move(inputs), &registry, source->stop, true);
        PyEval_RestoreThread(saved);
        interrupted = watch.fired();
    }
    registry = tools::Tools();
    // KeyboardInterrupt or SystemExit from a tool, or Ctrl-C: the host's, raised as they are.
    if (raise_host_exit(*source)) return nullptr;
    if (interrupted && PyErr_CheckSignals() < 0) return nullptr;
    return make_execution_result(state, std::move(response.stdout_text), std::move(response.error));
}

// A new reference held for a scope.
struct Owned {
    PyObject* p;
    explicit Owned(PyObject* o = nullptr) : p(o) {}
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    ~Owned() { Py_XDECREF(p); }
    explicit operator bool() const { return p != nullptr; }
};

// Each `execute_async` runs on a thread of its own: at most this many at once in the process,
// so runs started faster than they end cannot pile up threads without bound.
constexpr int MAX_ASYNC_RUNS = 256;
std::atomic<int> async_runs{0};

// One of the MAX_ASYNC_RUNS places, taken when a run is started and given back when it has
// handed its result over.
class AsyncRunPlace {
public:
    AsyncRunPlace() : taken_(async_runs.fetch_add(1) < MAX_ASYNC_RUNS) {
        if (!taken_) {
            async_runs.fetch_sub(1);
            raise_text(PyExc_RuntimeError,
                       fill("too many runs in progress: {} execute_async runs are running "
                            "already; await some of them before starting more",
                            MAX_ASYNC_RUNS));
        }
    }
    AsyncRunPlace(AsyncRunPlace&& other) noexcept : taken_(std::exchange(other.taken_, false)) {}
    AsyncRunPlace& operator=(AsyncRunPlace&&) = delete;
    ~AsyncRunPlace() {
        if (taken_) async_runs.fetch_sub(1);
    }
    // False with the RuntimeError set when every place was taken.
    bool taken() const { return taken_; }

private:
    bool taken_;
};

// Everything a run on a thread of its own holds until it has handed its result over.
struct AsyncRun {
    AsyncRunPlace place;
    RunningGuard guard;
    std::shared_ptr<core::Interpreter> engine;
    std::string code;
    core::InputVariables inputs;
    tools::Tools registry;
    std::shared_ptr<LoopSource> source;
    std::shared_ptr<std::atomic<bool>> cancelled;
    PyObject* owner;  // strong: the Interpreter, whose module state builds the result
    PyObject* future; // strong
};

// The run's thread: runs, then under the GIL builds the result and hands it to the caller's
// loop. A loop that has closed meanwhile cannot take it, and it is dropped.
void run_async(AsyncRun run) {
    core::InterpreterResponse response =
        run.engine->execute(run.code, std::move(run.inputs), &run.registry, run.cancelled);
    // An exiting host may no longer be entered: what the run holds is leaked.
    Gil gil;
    if (!gil.held()) return;
    run.registry = tools::Tools();
    { RunningGuard released(std::move(run.guard)); }
    // KeyboardInterrupt or SystemExit from a tool is the host's: the awaitable raises it.
    PyObject* result =
        raise_host_exit(*run.source)
            ? nullptr
            : make_execution_result(module_state(Py_TYPE(run.owner)),
                                    std::move(response.stdout_text), std::move(response.error));
    PyObject* exception = nullptr;
    if (result == nullptr) {
        PyObject *type, *traceback;
        PyErr_Fetch(&type, &exception, &traceback);
        PyErr_NormalizeException(&type, &exception, &traceback);
        Py_XDECREF(type);
        Py_XDECREF(traceback);
        if (exception == nullptr) exception = Py_NewRef(PyExc_RuntimeError);
    }
    // Given back before the result is handed over, so a caller that starts its next run when it
    // has this one's result finds the place free.
    { AsyncRunPlace released(std::move(run.place)); }
    schedule_delivery(run.source->loop, run.future, result, exception);
    PyErr_Clear();
    Py_XDECREF(result);
    Py_XDECREF(exception);
    Py_DECREF(run.future);
    Py_DECREF(run.owner);
    run.source.reset();
}

PyObject* interpreter_execute_async(PyObject* self, PyObject* args, PyObject* kwds) {
    PyInterpreter* interpreter = as_interpreter(self);
    ModuleState& state = module_state(Py_TYPE(self));
    RunArgs parsed;
    if (!parse_run_args("execute_async", args, kwds, parsed)) return nullptr;
    RunningGuard guard(interpreter->running);
    if (!guard.taken()) return nullptr;
    std::shared_ptr<core::Interpreter> engine = interpreter->engine;
    state::StateScope scope(engine->state());
    core::InputVariables inputs;
    std::optional<error::InterpreterError> sandbox_error;
    ReadEnd read = read_variables(parsed.variables, inputs, sandbox_error);
    if (read == ReadEnd::Raised) return nullptr;
    ToolSpecs per_call;
    if (!read_tool_specs(state, parsed.tools, per_call)) return nullptr;
    Owned asyncio(PyImport_ImportModule("asyncio"));
    Owned loop(asyncio ? PyObject_CallMethod(asyncio.p, "get_running_loop", nullptr) : nullptr);
    Owned contextvars(loop ? PyImport_ImportModule("contextvars") : nullptr);
    Owned context(contextvars ? PyObject_CallMethod(contextvars.p, "copy_context", nullptr)
                              : nullptr);
    Owned future(context ? PyObject_CallMethod(loop.p, "create_future", nullptr) : nullptr);
    if (!future) return nullptr;
    if (read == ReadEnd::Sandbox) {
        Owned result(make_execution_result(state, "", std::move(sandbox_error)));
        Owned set(result ? PyObject_CallMethod(future.p, "set_result", "(O)", result.p) : nullptr);
        if (!set) return nullptr;
        return Py_NewRef(future.p);
    }
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    if (!link_cancel_flag(future.p, cancelled)) return nullptr;
    auto source = std::make_shared<LoopSource>();
    source->loop = Py_NewRef(loop.p);
    source->context = Py_NewRef(context.p);
    source->stop = cancelled;
    tools::Tools registry = build_tools(interpreter->tools, per_call, source);
    AsyncRunPlace place;
    if (!place.taken()) return nullptr;
    AsyncRun run{std::move(place),  std::move(guard),    std::move(engine), std::move(parsed.code),
                 std::move(inputs), std::move(registry), std::move(source), std::move(cancelled),
                 Py_NewRef(self),   Py_NewRef(future.p)};
    std::thread(run_async, std::move(run)).detach();
    return Py_NewRef(future.p);
}

// Whether this thread runs an asyncio event loop: a pending tool result is then not waited
// for, as its call may need that loop. No loop runs where asyncio was never imported.
bool runs_event_loop() {
    PyObject* name = PyUnicode_FromString("asyncio.events");
    PyObject* events = name ? PyImport_GetModule(name) : nullptr;
    Py_XDECREF(name);
    bool running = false;
    if (events) {
        PyObject* loop = PyObject_CallMethod(events, "_get_running_loop", nullptr);
        running = loop && loop != Py_None;
        Py_XDECREF(loop);
        Py_DECREF(events);
    }
    PyErr_Clear();
    return running;
}

PyObject* interpreter_get_variable(PyObject* self, PyObject* args, PyObject* kwds) {
    static const char* KEYWORDS[] = {"name", nullptr};
    PyObject* name_object;
    if (!PyArg_ParseTupleAndKeywords(args, kwds, "U:get_variable", const_cast<char**>(KEYWORDS),
                                     &name_object)) {
        return nullptr;
    }
    std::string name;
    if (!str_text(name_object, name)) return nullptr;
    PyInterpreter* interpreter = as_interpreter(self);
    RunningGuard guard(interpreter->running);
    if (!guard.taken()) return nullptr;
    state::StateScope scope(interpreter->engine->state());
    state::CallBounds bounds(interpreter->engine->state());
    std::optional<tools::NoWaitScope> no_wait;
    if (runs_event_loop()) no_wait.emplace();
    std::optional<Value> value = interpreter->engine->get_variable(name);
    if (!value) return Py_NewRef(Py_None);
    if (value->is(Kind::LazyProxy)) {
        // A parallel tool's pending result is waited for; its tool needs the GIL to finish.
        PyThreadState* saved = PyEval_SaveThread();
        Result<Value> resolved = tools::resolve(*value);
        PyEval_RestoreThread(saved);
        if (!resolved) {
            if (resolved.error().is_error()) {
                raise_pyerr(module_state(Py_TYPE(self)), resolved.error().interpreter_error());
            } else {
                PyErr_SetString(PyExc_RuntimeError, "the pending tool result raised");
            }
            return nullptr;
        }
        value = std::move(*resolved);
    }
    return value_to_py(*value);
}

PyObject* interpreter_state_keys(PyObject* self, PyObject*) {
    PyInterpreter* interpreter = as_interpreter(self);
    RunningGuard guard(interpreter->running);
    if (!guard.taken()) return nullptr;
    std::vector<std::string> keys = interpreter->engine->state_keys();
    PyObject* list = PyList_New(0);
    for (const std::string& key : keys) {
        PyObject* text = list ? new_str(key) : nullptr;
        if (text == nullptr || PyList_Append(list, text) < 0) {
            Py_XDECREF(text);
            Py_XDECREF(list);
            return nullptr;
        }
        Py_DECREF(text);
    }
    return list;
}

PyObject* interpreter_accounted_bytes(PyObject* self, PyObject*) {
    PyInterpreter* interpreter = as_interpreter(self);
    RunningGuard guard(interpreter->running);
    if (!guard.taken()) return nullptr;
    return PyLong_FromUnsignedLongLong(interpreter->engine->accounted_bytes());
}

PyObject* interpreter_export_state(PyObject* self, PyObject*) {
    PyInterpreter* interpreter = as_interpreter(self);
    RunningGuard guard(interpreter->running);
    if (!guard.taken()) return nullptr;
    // Pending tool results the state holds are waited for; their tools need the GIL to finish.
    std::optional<tools::NoWaitScope> no_wait;
    if (runs_event_loop()) no_wait.emplace();
    PyThreadState* saved = PyEval_SaveThread();
    auto blob = interpreter->engine->export_state();
    PyEval_RestoreThread(saved);
    if (!blob) {
        raise_pyerr(module_state(Py_TYPE(self)), blob.error());
        return nullptr;
    }
    return PyBytes_FromStringAndSize(blob->data(), static_cast<Py_ssize_t>(blob->size()));
}

PyObject* interpreter_import_state(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* KEYWORDS[] = {"data", nullptr};
    PyObject* data = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O:import_state", const_cast<char**>(KEYWORDS),
                                     &data)) {
        return nullptr;
    }
    // Named as CPython names a parameter that can be passed by keyword.
    if (!PyBytes_Check(data)) {
        PyObject* type_name = PyType_GetName(Py_TYPE(data));
        if (!type_name) return nullptr;
        PyErr_Format(PyExc_TypeError, "import_state() argument 'data' must be bytes, not %U",
                     type_name);
        Py_DECREF(type_name);
        return nullptr;
    }
    PyInterpreter* interpreter = as_interpreter(self);
    RunningGuard guard(interpreter->running);
    if (!guard.taken()) return nullptr;
    char* bytes = nullptr;
    Py_ssize_t size = 0;
    if (PyBytes_AsStringAndSize(data, &bytes, &size) < 0) return nullptr;
    auto done =
        interpreter->engine->import_state(std::string_view(bytes, static_cast<std::size_t>(size)));
    if (!done) {
        raise_pyerr(module_state(Py_TYPE(self)), done.error());
        return nullptr;
    }
    return Py_NewRef(Py_None);
}

const char EXECUTE_DOC[] =
    "execute($self, code, /, variables=None, *, tools=None)\n--\n\n"
    "Run `code`, returning an `ExecutionResult`.\n\n"
    "Blocks. Tool callbacks may be sync or `async def`; coroutine tools are\n"
    "driven on a dedicated background event loop this interpreter starts on\n"
    "first use. Use `execute_async` from async code.";
const char EXECUTE_ASYNC_DOC[] =
    "execute_async($self, code, /, variables=None, *, tools=None)\n--\n\n"
    "Run `code` on the caller's event loop, returning an awaitable.\n\n"
    "Coroutine tools are scheduled on **the caller's** loop, so a tool may\n"
    "safely await objects bound to it (an `aiohttp` session, an\n"
    "`asyncio.Lock`).";
const char GET_VARIABLE_DOC[] =
    "get_variable($self, name)\n--\n\n"
    "Read a variable out of the interpreter's state.\n\n"
    "Returns `None` both when the name is unset and when it holds Python's\n"
    "`None`; use `state_keys()` to tell them apart.";
const char STATE_KEYS_DOC[] = "state_keys($self)\n--\n\n"
                              "Names currently bound in the interpreter's state.";
const char ACCOUNTED_BYTES_DOC[] =
    "accounted_bytes($self)\n--\n\n"
    "Bytes the interpreter has accounted for. Not RSS \u2014 this is the counter\n"
    "that gates `max_memory_bytes`.";

const char EXPORT_STATE_DOC[] =
    "export_state($self)\n--\n\n"
    "Serialise variables and classes to a versioned blob for later resume.\n\n"
    "Signing and encryption are the host's business. A pending tool result that\n"
    "a variable holds directly is omitted; one held inside a list, dict or\n"
    "attribute is waited for and kept as its value.";
const char IMPORT_STATE_DOC[] =
    "import_state($self, data)\n--\n\n"
    "Restore state from `export_state` bytes.\n\n"
    "Raises `StateFormatError` if the blob was written by an interpreter with\n"
    "a different state format; the host should restart from a clean state\n"
    "rather than attempt a migration.";

template <class F>
PyCFunction as_cfunction(F f) {
    return reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(f));
}

PyMethodDef INTERPRETER_METHODS[] = {
    {"execute", as_cfunction(interpreter_execute), METH_VARARGS | METH_KEYWORDS, EXECUTE_DOC},
    {"execute_async", as_cfunction(interpreter_execute_async), METH_VARARGS | METH_KEYWORDS,
     EXECUTE_ASYNC_DOC},
    {"get_variable", as_cfunction(interpreter_get_variable), METH_VARARGS | METH_KEYWORDS,
     GET_VARIABLE_DOC},
    {"state_keys", interpreter_state_keys, METH_NOARGS, STATE_KEYS_DOC},
    {"export_state", interpreter_export_state, METH_NOARGS, EXPORT_STATE_DOC},
    {"import_state", as_cfunction(interpreter_import_state), METH_VARARGS | METH_KEYWORDS,
     IMPORT_STATE_DOC},
    {"accounted_bytes", interpreter_accounted_bytes, METH_NOARGS, ACCOUNTED_BYTES_DOC},
    {nullptr, nullptr, 0, nullptr},
};

// Tool closures commonly refer back to their Interpreter, so the cyclic GC must see them.
int interpreter_traverse(PyObject* self, visitproc visit, void* arg) {
    Py_VISIT(Py_TYPE(self));
    for (const ToolSpec& spec : as_interpreter(self)->tools.entries()) Py_VISIT(spec.func);
    return 0;
}

int interpreter_clear(PyObject* self) {
    as_interpreter(self)->tools.clear();
    return 0;
}

void interpreter_dealloc(PyObject* self) {
    PyTypeObject* type = Py_TYPE(self);
    PyObject_GC_UnTrack(self);
    PyInterpreter* interpreter = as_interpreter(self);
    interpreter->running.~shared_ptr<std::atomic<bool>>();
    interpreter->engine.~shared_ptr<core::Interpreter>();
    interpreter->tool_loop.~shared_ptr<ToolLoop>();
    interpreter->tools.~ToolSpecs();
    interpreter->limits.~Limits();
    reinterpret_cast<freefunc>(PyType_GetSlot(type, Py_tp_free))(self);
    Py_DECREF(type);
}

const char INTERPRETER_DOC[] = "Interpreter(*, tools=None, config=None)\n--\n\n"
                               "A sandboxed Python interpreter with host tool injection.";

PyType_Slot INTERPRETER_SLOTS[] = {
    {Py_tp_new, reinterpret_cast<void*>(interpreter_new)},
    {Py_tp_dealloc, reinterpret_cast<void*>(interpreter_dealloc)},
    {Py_tp_traverse, reinterpret_cast<void*>(interpreter_traverse)},
    {Py_tp_clear, reinterpret_cast<void*>(interpreter_clear)},
    {Py_tp_doc, const_cast<char*>(INTERPRETER_DOC)},
    {Py_tp_methods, INTERPRETER_METHODS},
    {0, nullptr},
};

PyType_Spec INTERPRETER_SPEC = {
    "quorvane._native.Interpreter",
    sizeof(PyInterpreter),
    0,
    Py_TPFLAGS_DEFAULT | Py_TPFLAGS_IMMUTABLETYPE | Py_TPFLAGS_HAVE_GC,
    INTERPRETER_SLOTS,
};

} // namespace

std::shared_ptr<ToolLoop> interpreter_tool_loop(ModuleState& state, PyObject* interpreter) {
    if (!PyObject_TypeCheck(interpreter, state.interpreter_type)) {
        raise_text(PyExc_TypeError,
                   fill("expected an Interpreter, not {}", type_name(interpreter)));
        return nullptr;
    }
    return as_interpreter(interpreter)->tool_loop;
}

PyObject* walk_paths_for_tests(PyObject* module, PyObject* args) {
    PyObject* interpreter = nullptr;
    if (!PyArg_ParseTuple(args, "O:walk_paths", &interpreter)) return nullptr;
    ModuleState& state = *static_cast<ModuleState*>(PyModule_GetState(module));
    if (!PyObject_TypeCheck(interpreter, state.interpreter_type)) {
        raise_text(PyExc_TypeError,
                   fill("expected an Interpreter, not {}", type_name(interpreter)));
        return nullptr;
    }
    as_interpreter(interpreter)->engine->state().general_paths = true;
    Py_RETURN_NONE;
}

PyTypeObject* make_interpreter_type(PyObject* module) {
    return reinterpret_cast<PyTypeObject*>(
        PyType_FromModuleAndSpec(module, &INTERPRETER_SPEC, nullptr));
}

} // namespace quorvane::binding

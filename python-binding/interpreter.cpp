/*
 * Defines the Python class `Interpreter` as a heap type whose instances carry C++ members.
 * Construction validates the arguments, allocates the object and builds the members in place;
 * deallocation destroys them by hand, because Python knows nothing of C++ constructors and
 * destructors. The garbage collector reaches the tool functions through the traverse and clear
 * slots. Other code obtains a share of an instance's tool loop through `interpreter_tool_loop`.
 */
#include "interpreter.hpp"

#include <Python.h>

#include <new>

#include "config.hpp"
#include "fill.hpp"
#include "host_text.hpp"
#include "limits.hpp"
#include "module_state.hpp"
#include "tool_handler.hpp"
#include "tool_specs.hpp"

namespace quorvane::binding {

namespace {

// Every field is fixed at construction.
struct PyInterpreter {
    // Must stay the first member: `as_interpreter` casts between a pointer to the object and one
    // to this struct.
    PyObject ob_base;
    Limits limits;
    ToolSpecs tools; // interpreter-level tools, joined into every run's registry
    // Its own loop for coroutine tools under `execute`, started on first use; stopped when the
    // last holder (this object, or a run still holding its tools) lets go.
    std::shared_ptr<ToolLoop> tool_loop;
};

PyInterpreter* as_interpreter(PyObject* self) {
    return reinterpret_cast<PyInterpreter*>(self);
}

PyObject* interpreter_new(PyTypeObject* type, PyObject* args, PyObject* kwds) {
    static const char* KEYWORDS[] = {"tools", "config", nullptr};
    PyObject* tools = Py_None;
    PyObject* config = Py_None;
    // The `|$` makes both arguments optional and keyword-only. The parsed objects are borrowed
    // references.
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
    // Tools are read before the allocation, so a bad entry returns without a partly built object
    // for `interpreter_dealloc` to destroy.
    if (!read_tool_specs(state, tools, specs)) return nullptr;
    auto alloc = reinterpret_cast<allocfunc>(PyType_GetSlot(type, Py_tp_alloc));
    PyObject* self = alloc(type, 0);
    if (self == nullptr) return nullptr;
    PyInterpreter* interpreter = as_interpreter(self);
    // The allocator returns memory in which no C++ constructor has run, so each member needs
    // placement new. A member added to the struct must be constructed here and destroyed in
    // `interpreter_dealloc`.
    new (&interpreter->limits) Limits(config == Py_None ? Limits{} : config_limits(config));
    new (&interpreter->tools) ToolSpecs(std::move(specs));
    new (&interpreter->tool_loop) std::shared_ptr<ToolLoop>(std::make_shared<ToolLoop>());
    return self;
}

// Tool closures commonly refer back to their Interpreter, so the cyclic GC must see them.
int interpreter_traverse(PyObject* self, visitproc visit, void* arg) {
    // An instance of a heap type owns a reference to its type, so the collector has to see that
    // one too.
    Py_VISIT(Py_TYPE(self));
    for (const ToolSpec& spec : as_interpreter(self)->tools.entries()) Py_VISIT(spec.func);
    return 0;
}

int interpreter_clear(PyObject* self) {
    // Dropping the tool functions breaks such a cycle; the emptied list remains a valid object for
    // the destructor to run on later.
    as_interpreter(self)->tools.clear();
    return 0;
}

void interpreter_dealloc(PyObject* self) {
    PyTypeObject* type = Py_TYPE(self);
    // Untracked first, so that a collection started by a release below does not traverse members
    // already destroyed.
    PyObject_GC_UnTrack(self);
    PyInterpreter* interpreter = as_interpreter(self);
    interpreter->tool_loop.~shared_ptr<ToolLoop>();
    interpreter->tools.~ToolSpecs();
    interpreter->limits.~Limits();
    reinterpret_cast<freefunc>(PyType_GetSlot(type, Py_tp_free))(self);
    // The type is released only after the memory is freed, through the pointer saved above, as
    // `self` no longer exists by then.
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
    {0, nullptr},
};

// The GC flag requires the traverse slot. Without the base-type flag, Python code cannot subclass
// the class.
PyType_Spec INTERPRETER_SPEC = {
    "quorvane._native.Interpreter",
    sizeof(PyInterpreter),
    0,
    Py_TPFLAGS_DEFAULT | Py_TPFLAGS_IMMUTABLETYPE | Py_TPFLAGS_HAVE_GC,
    INTERPRETER_SLOTS,
};

} // namespace

std::shared_ptr<ToolLoop> interpreter_tool_loop(ModuleState& state, PyObject* interpreter) {
    // The cast below is valid only for this type, so other objects get a TypeError and a null
    // pointer.
    if (!PyObject_TypeCheck(interpreter, state.interpreter_type)) {
        raise_text(PyExc_TypeError,
                   fill("expected an Interpreter, not {}", type_name(interpreter)));
        return nullptr;
    }
    // The caller receives its own share, which keeps the loop alive even if the interpreter object
    // goes first.
    return as_interpreter(interpreter)->tool_loop;
}

PyTypeObject* make_interpreter_type(PyObject* module) {
    return reinterpret_cast<PyTypeObject*>(
        PyType_FromModuleAndSpec(module, &INTERPRETER_SPEC, nullptr));
}

} // namespace quorvane::binding

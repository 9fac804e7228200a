/*
 * Pairs a Python callable with a flag in a garbage-collected heap type. tool_new checks the flag
 * and takes a reference to the callable; Python getters and two C++ accessors read them
 * afterwards. Traverse, clear and dealloc let the GC break a cycle through the callable, after
 * which func is null.
 */
#include "tool.hpp"

#include <Python.h>

#include "host_text.hpp"
#include "text/fill.hpp"

namespace quorvane::binding {

namespace {

struct PyTool {
    PyObject ob_base;
    // Strong; null after tool_clear.
    PyObject* func;
    bool parallelizable;
};

PyTool* as_tool(PyObject* self) {
    return reinterpret_cast<PyTool*>(self);
}

PyObject* tool_new(PyTypeObject* type, PyObject* args, PyObject* kwds) {
    static const char* KEYWORDS[] = {"func", "parallelizable", nullptr};
    PyObject* func = nullptr;
    PyObject* parallelizable = Py_False;
    // Arguments after $ are keyword-only, and the parsed references are borrowed. The flag is
    // taken as an object so that 1 or "yes" can be refused below instead of counting as true.
    if (!PyArg_ParseTupleAndKeywords(args, kwds, "O|$O:Tool", const_cast<char**>(KEYWORDS), &func,
                                     &parallelizable)) {
        return nullptr;
    }
    // A non-callable func is kept: calling it fails later as a tool error of the run.
    if (!PyBool_Check(parallelizable)) {
        raise_text(PyExc_TypeError, fill("Tool() argument 'parallelizable' must be bool, not {}",
                                         type_name(parallelizable)));
        return nullptr;
    }
    // The allocator zeroes the object, so func reads as null until it is set.
    auto alloc = reinterpret_cast<allocfunc>(PyType_GetSlot(type, Py_tp_alloc));
    PyObject* self = alloc(type, 0);
    if (self == nullptr) return nullptr;
    as_tool(self)->func = Py_NewRef(func);
    as_tool(self)->parallelizable = parallelizable == Py_True;
    return self;
}

// A tool's func may refer back to the Interpreter holding the tool, so the cyclic GC must see
// the reference.
int tool_traverse(PyObject* self, visitproc visit, void* arg) {
    // The instance owns a reference to its heap type, which the GC has to count as well.
    Py_VISIT(Py_TYPE(self));
    Py_VISIT(as_tool(self)->func);
    return 0;
}

int tool_clear(PyObject* self) {
    // Sets the field to null before the reference is dropped, so code run by that drop finds no
    // dangling pointer.
    Py_CLEAR(as_tool(self)->func);
    return 0;
}

void tool_dealloc(PyObject* self) {
    PyTypeObject* type = Py_TYPE(self);
    // Comes first, so that a collection started during the teardown does not visit a half-cleared
    // object.
    PyObject_GC_UnTrack(self);
    tool_clear(self);
    reinterpret_cast<freefunc>(PyType_GetSlot(type, Py_tp_free))(self);
    Py_DECREF(type);
}

PyObject* get_func(PyObject* self, void*) {
    PyObject* func = as_tool(self)->func;
    // A tool cleared by the GC answers None.
    if (func == nullptr) return Py_NewRef(Py_None);
    return Py_NewRef(func);
}

PyObject* get_parallelizable(PyObject* self, void*) {
    return PyBool_FromLong(as_tool(self)->parallelizable);
}

PyGetSetDef TOOL_GETSET[] = {
    {"func", get_func, nullptr, nullptr, nullptr},
    {"parallelizable", get_parallelizable, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

const char TOOL_DOC[] =
    "Tool(func, *, parallelizable=False)\n--\n\n"
    "A tool with non-default settings.\n\n"
    "A bare callable in the `tools` mapping is a sequential tool. Wrap it in\n"
    "`Tool(fn, parallelizable=True)` to let the interpreter run it concurrently\n"
    "with other parallelizable tools \xe2\x80\x94 only safe if the tool has no\n"
    "order-dependent side effects.";

PyType_Slot TOOL_SLOTS[] = {
    {Py_tp_new, reinterpret_cast<void*>(tool_new)},
    {Py_tp_dealloc, reinterpret_cast<void*>(tool_dealloc)},
    {Py_tp_traverse, reinterpret_cast<void*>(tool_traverse)},
    {Py_tp_clear, reinterpret_cast<void*>(tool_clear)},
    {Py_tp_getset, TOOL_GETSET},
    {Py_tp_doc, const_cast<char*>(TOOL_DOC)},
    {0, nullptr},
};

// The GC flag requires the traverse slot above.
PyType_Spec TOOL_SPEC = {
    "quorvane._native.Tool",
    sizeof(PyTool),
    0,
    Py_TPFLAGS_DEFAULT | Py_TPFLAGS_IMMUTABLETYPE | Py_TPFLAGS_HAVE_GC,
    TOOL_SLOTS,
};

} // namespace

PyTypeObject* make_tool_type(PyObject* module) {
    return reinterpret_cast<PyTypeObject*>(PyType_FromModuleAndSpec(module, &TOOL_SPEC, nullptr));
}

PyObject* tool_func(PyObject* tool) {
    // No check of the type here; the result is null once the GC has cleared the tool.
    return as_tool(tool)->func;
}

bool tool_parallelizable(PyObject* tool) {
    return as_tool(tool)->parallelizable;
}

} // namespace quorvane::binding

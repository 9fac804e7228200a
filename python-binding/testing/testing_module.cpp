// The test-only extension module `quorvane._testing`: helpers that reach inside the binding
// (build a result, convert a value both ways, call a tool as a run does). It is built with the
// tests only, so it never ships. Each helper works on the state of the `quorvane._native` that
// `sys.modules` holds, whose classes it builds and whose interpreters it accepts.
#include <Python.h>

#include "convert.hpp"
#include "interpreter_object.hpp"
#include "result.hpp"
#include "tool_handler.hpp"

namespace quorvane::binding {

namespace {

// Turns a helper into a plain C function: the testing module passed as self is ignored, and F gets
// the imported native module in its place, because the helpers read that module's state. The
// import gives a new reference, held until F is back. A failed import returns null with its
// exception set.
template <PyObject* (*F)(PyObject*, PyObject*)>
PyObject* on_native(PyObject*, PyObject* args) {
    PyObject* native = PyImport_ImportModule("quorvane._native");
    if (native == nullptr) return nullptr;
    PyObject* out = F(native, args);
    Py_DECREF(native);
    return out;
}

// The same for helpers that take keywords. The third parameter is passed only under METH_KEYWORDS.
template <PyObject* (*F)(PyObject*, PyObject*, PyObject*)>
PyObject* on_native_kw(PyObject*, PyObject* args, PyObject* kwargs) {
    PyObject* native = PyImport_ImportModule("quorvane._native");
    if (native == nullptr) return nullptr;
    PyObject* out = F(native, args, kwargs);
    Py_DECREF(native);
    return out;
}

// PyMethodDef has a single function pointer type with two parameters. Going through void (*)()
// marks the cast as deliberate to compilers that warn of mismatched function types; Python casts
// back by the entry's flags before it calls.
PyCFunction with_keywords(PyObject* (*f)(PyObject*, PyObject*, PyObject*)) {
    return reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(f));
}

// The flags must match the wrapper: on_native goes with METH_VARARGS alone, with_keywords with
// METH_KEYWORDS added. A mismatch would call the function with the wrong number of arguments.
PyMethodDef TESTING_METHODS[] = {
    {"make_result", on_native<make_result_from_fields>, METH_VARARGS,
     "make_result(stdout, kind=None, *fields)\n--\n\n"
     "Build an `ExecutionResult` without running code.\n\n"
     "`kind` names an error kind (\"SyntaxError\", ..., \"Exception\", \"StateFormat\") or is\n"
     "None for success; `fields` are the kind's payload: a message, a depth limit, a tool\n"
     "name and a message, an exception type name, a message and optionally the builtin\n"
     "class it derives from, or the found and expected format versions."},
    {"roundtrip", on_native<roundtrip_for_tests>, METH_VARARGS,
     "roundtrip(obj, max_memory=None)\n--\n\n"
     "Convert `obj` into a sandbox value and back.\n\n"
     "`max_memory` bounds the memory account of the conversion; passing it raises\n"
     "MemoryError with the limit's text."},
    {"sandbox_repr", on_native<sandbox_repr_for_tests>, METH_VARARGS,
     "sandbox_repr(obj, max_memory=None)\n--\n\n"
     "The sandbox's repr of `obj` converted into a sandbox value."},
    {"call_tool", with_keywords(on_native_kw<call_tool_for_tests>), METH_VARARGS | METH_KEYWORDS,
     "call_tool(func, args=(), kwargs=None, *, parallel=False, timeout=None, interpreter=None)\n"
     "--\n\n"
     "Call `func` as a sandboxed call of a tool would, with the arguments converted into\n"
     "sandbox values and the answer converted back.\n\n"
     "`timeout` plays the run's max_execution_time; coroutines are awaited on the loop of\n"
     "`interpreter`, or on a loop of the call's own. A tool failure raises ToolError."},
    {"call_tool_async", with_keywords(on_native_kw<call_tool_async_for_tests>),
     METH_VARARGS | METH_KEYWORDS,
     "call_tool_async(func, args=(), kwargs=None, *, parallel=False, timeout=None)\n--\n\n"
     "As `call_tool`, run on a thread of its own as `execute_async` runs; coroutines are\n"
     "awaited on the caller's loop. Returns a future of that loop; cancelling it cancels\n"
     "the call."},
    {"walk_paths", on_native<walk_paths_for_tests>, METH_VARARGS,
     "walk_paths(interpreter)\n--\n\n"
     "Keep the later runs of `interpreter` on the tree-walker: loops and comprehensions\n"
     "walked, calls through its call, stores by the general paths. The reference the\n"
     "compiled forms are compared with."},
    {nullptr, nullptr, 0, nullptr},
};

// Just the end marker: the module has no classes or state to set up, so it needs no exec step.
PyModuleDef_Slot TESTING_SLOTS[] = {
    {0, nullptr},
};

// The 0 is the size of the module state, and the three nulls at the end are its traverse, clear
// and free functions, not needed without state.
PyModuleDef TESTING_DEF = {
    PyModuleDef_HEAD_INIT,
    "quorvane._testing",
    "Helpers of the tests; not part of quorvane.",
    0,
    TESTING_METHODS,
    TESTING_SLOTS,
    nullptr,
    nullptr,
    nullptr,
};

} // namespace

} // namespace quorvane::binding

// Multi-phase initialisation: the definition is returned and the import machinery makes the module
// from it. The import finds this function by the last part of the module's name.
PyMODINIT_FUNC PyInit__testing() {
    return PyModuleDef_Init(&quorvane::binding::TESTING_DEF);
}

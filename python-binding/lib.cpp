// The extension module `quorvane._native`: limited API, multi-phase initialisation, heap types
// kept in per-module state.
#include <Python.h>

#include "config.hpp"
#include "host_exit.hpp"
#include "interpreter_object.hpp"
#include "module_state.hpp"
#include "result.hpp"
#include "tool.hpp"

namespace quorvane::binding {

namespace {

// Dereferences without a null check, so call it only once the state is allocated, as it is by the
// time `exec_module` runs; the collector hooks test for null themselves.
ModuleState& state_of(PyObject* module) {
    return *static_cast<ModuleState*>(PyModule_GetState(module));
}

// Creates one class, keeps it in the state and adds it to the module under its name.
bool add_type(PyObject* module, const char* name, PyTypeObject* (*make)(PyObject*),
              PyTypeObject*& slot) {
    // Python hands out the state zeroed, so a null slot means the class is not made yet. If
    // execution is repeated on the same module, the existing class is added again instead of a
    // second one replacing it and leaking the first.
    if (slot == nullptr) {
        slot = make(module);
        if (slot == nullptr) return false;
    }
    // Adds a reference of the module's own; the one from `make` stays with the slot until
    // `clear_module` drops it.
    return PyModule_AddObjectRef(module, name, reinterpret_cast<PyObject*>(slot)) == 0;
}

int exec_module(PyObject* module) {
    if (!PyModule_Check(module)) {
        PyErr_SetString(PyExc_TypeError, "quorvane._native must be executed in a module");
        return -1;
    }
    ModuleState& state = state_of(module);
    if (PyModule_AddStringConstant(module, "__version__", "0.4.1") < 0) return -1;
    if (PyModule_AddIntConstant(module, "STATE_FORMAT_VERSION", 16) < 0) return -1;
    if (!add_type(module, "Config", make_config_type, state.config_type)) return -1;
    if (!add_type(module, "Tool", make_tool_type, state.tool_type)) return -1;
    if (!add_type(module, "ExecutionResult", make_result_type, state.result_type)) return -1;
    if (!add_type(module, "Interpreter", make_interpreter_type, state.interpreter_type)) {
        return -1;
    }
    if (!register_exit_hook()) return -1;
    return 0;
}

int traverse_module(PyObject* module, visitproc visit, void* arg) {
    ModuleState* state = static_cast<ModuleState*>(PyModule_GetState(module));
    // A multi-phase module exists before its state does, and a collection may come in between.
    if (state == nullptr) return 0;
    Py_VISIT(state->config_type);
    Py_VISIT(state->tool_type);
    Py_VISIT(state->result_type);
    Py_VISIT(state->interpreter_type);
    // `Py_VISIT` returns from this function at once when `visit` gives nonzero. A reference held
    // in the state but not visited here would keep its cycle from being collected.
    for (PyObject* cls : state->error_classes) Py_VISIT(cls);
    return 0;
}

int clear_module(PyObject* module) {
    ModuleState* state = static_cast<ModuleState*>(PyModule_GetState(module));
    if (state == nullptr) return 0;
    Py_CLEAR(state->config_type);
    Py_CLEAR(state->tool_type);
    Py_CLEAR(state->result_type);
    Py_CLEAR(state->interpreter_type);
    // By reference, so that the array's own entry becomes null; `free_module` can then clear again
    // after the collector has, without a double release.
    for (PyObject*& cls : state->error_classes) Py_CLEAR(cls);
    return 0;
}

void free_module(void* module) {
    clear_module(static_cast<PyObject*>(module));
}

PyModuleDef_Slot MODULE_SLOTS[] = {
    {Py_mod_exec, reinterpret_cast<void*>(exec_module)},
    {0, nullptr},
};

PyModuleDef MODULE_DEF = {
    PyModuleDef_HEAD_INIT,
    "quorvane._native",
    "The native core of quorvane.",
    sizeof(ModuleState),
    nullptr,
    MODULE_SLOTS,
    traverse_module,
    clear_module,
    free_module,
};

} // namespace

} // namespace quorvane::binding

// Returns only the definition; the import machinery creates the module from it and then runs
// `exec_module`.
PyMODINIT_FUNC PyInit__native() {
    return PyModuleDef_Init(&quorvane::binding::MODULE_DEF);
}

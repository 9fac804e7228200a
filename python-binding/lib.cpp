// The extension module `quorvane._native`: limited API, multi-phase initialisation.
#include <Python.h>

namespace {

int exec_module(PyObject* module) {
    if (PyModule_AddStringConstant(module, "__version__", "0.4.1") < 0) return -1;
    if (PyModule_AddIntConstant(module, "STATE_FORMAT_VERSION", 16) < 0) return -1;
    return 0;
}

PyModuleDef_Slot MODULE_SLOTS[] = {
    {Py_mod_exec, reinterpret_cast<void*>(exec_module)},
    {0, nullptr},
};

PyModuleDef MODULE_DEF = {
    PyModuleDef_HEAD_INIT,
    "quorvane._native",
    "The native core of quorvane.",
    0,
    nullptr,
    MODULE_SLOTS,
    nullptr,
    nullptr,
    nullptr,
};

} // namespace

PyMODINIT_FUNC PyInit__native() { return PyModuleDef_Init(&MODULE_DEF); }

/*
 * Reaches the module's state through a class that the module defined.
 */
#include "module_state.hpp"

#include <Python.h>

namespace quorvane::binding {

ModuleState& module_state(PyTypeObject* type) {
    return *static_cast<ModuleState*>(PyType_GetModuleState(type));
}

} // namespace quorvane::binding

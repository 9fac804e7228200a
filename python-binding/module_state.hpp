// Per-module state of `quorvane._native`: the four classes it defines and the exception
// classes of the package `quorvane`, looked up on first use. No PyObject lives in a static.
#pragma once

#include <cstddef>

typedef struct _object PyObject;
typedef struct _typeobject PyTypeObject;

namespace quorvane::binding {

// One slot per host-facing error kind, in the order of `error::ErrorKind`.
inline constexpr std::size_t ERROR_CLASS_COUNT = 13;

struct ModuleState {
    PyTypeObject* config_type;
    PyTypeObject* tool_type;
    PyTypeObject* result_type;
    PyTypeObject* interpreter_type;
    PyObject* error_classes[ERROR_CLASS_COUNT];
};

// The state of the module that defined `type`, one of the four classes above.
ModuleState& module_state(PyTypeObject* type);

} // namespace quorvane::binding

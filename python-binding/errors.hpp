// Mapping of host-facing interpreter errors to the exception classes of the package `quorvane`.
#pragma once

#include "runtime/interpreter_error.hpp"

typedef struct _object PyObject;

namespace quorvane::binding {

struct ModuleState;

// A new exception instance for `error`, not raised; null with an exception set when its class
// cannot be found. Needs the GIL.
PyObject* to_pyerr(ModuleState& state, const error::InterpreterError& error);

// Raises the exception `to_pyerr` builds (or the failure to find its class). Needs the GIL.
void raise_pyerr(ModuleState& state, const error::InterpreterError& error);

} // namespace quorvane::binding

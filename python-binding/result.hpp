// The class `ExecutionResult`: what one run printed and how it failed, if it did.
#pragma once

#include <optional>
#include <string>

#include "runtime/interpreter_error.hpp"

typedef struct _object PyObject;
typedef struct _typeobject PyTypeObject;

namespace quorvane::binding {

struct ModuleState;

// Creates the class for `module`; a new reference, or null with an exception set.
PyTypeObject* make_result_type(PyObject* module);

// A new `ExecutionResult`, or null with an exception set. Needs the GIL.
PyObject* make_execution_result(ModuleState& state, std::string stdout_text,
                                std::optional<error::InterpreterError> error);

// `ExecutionResult._from_fields(stdout, kind=None, *fields)`, which unpickles results,
// and `make_result` of the test module `quorvane._testing`, which builds results of every error
// kind without running code: `kind` names an error kind ("SyntaxError", ..., "StateFormat") or
// is None for success, `fields` are its payload.
PyObject* make_result_from_fields(PyObject* module, PyObject* args);

} // namespace quorvane::binding

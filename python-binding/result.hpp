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

// `make_result(stdout, kind=None, *fields)` of the test module `quorvane._testing`, to build
// results of every error kind without running code.
PyObject* make_result_for_tests(PyObject* module, PyObject* args);

} // namespace quorvane::binding

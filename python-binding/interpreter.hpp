// The class `Interpreter`: the host's handle on one sandboxed interpreter.
#pragma once

typedef struct _object PyObject;
typedef struct _typeobject PyTypeObject;

namespace quorvane::binding {

// Creates the class for `module`; a new reference, or null with an exception set.
PyTypeObject* make_interpreter_type(PyObject* module);

} // namespace quorvane::binding

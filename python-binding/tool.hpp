// The class `Tool`: a host callable with its parallelizable flag.
#pragma once

typedef struct _object PyObject;
typedef struct _typeobject PyTypeObject;

namespace quorvane::binding {

// Creates the class for `module`; a new reference, or null with an exception set.
PyTypeObject* make_tool_type(PyObject* module);

// The fields of `tool`, which must be an instance of `Tool`; `tool_func` is borrowed.
PyObject* tool_func(PyObject* tool);
bool tool_parallelizable(PyObject* tool);

} // namespace quorvane::binding

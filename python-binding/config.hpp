// The class `Config`: the eight resource limits, checked and held as a `Limits`.
#pragma once

#include "runtime/limits.hpp"

typedef struct _object PyObject;
typedef struct _typeobject PyTypeObject;

namespace quorvane::binding {

// Creates the class for `module`; a new reference, or null with an exception set.
PyTypeObject* make_config_type(PyObject* module);

// The limits held by `config`, which must be an instance of `Config`.
const Limits& config_limits(PyObject* config);

} // namespace quorvane::binding

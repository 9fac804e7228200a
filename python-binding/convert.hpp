// Values crossing between host objects and sandbox values. Both directions copy: no host object
// is shared with the sandbox and no sandbox body with the host. Both need the GIL; conversion
// into the sandbox charges the thread's current heap like any other creation.
#pragma once

#include <expected>
#include <optional>

#include "objects/error.hpp"

typedef struct _object PyObject;

namespace quorvane::binding {

// Why a conversion into the sandbox failed: a host exception, left set, or (with `sandbox`)
// a failure of the sandbox itself, the memory limit, which the run reports as its own.
struct InboundError {
    std::optional<EvalError> sandbox;
};
using Inbound = std::expected<Value, InboundError>;

// Host object to a new value.
Inbound py_to_value(PyObject* object);
// Value to a new host object; null with a host exception set.
PyObject* value_to_py(const Value& v);

// Helpers of the test module `quorvane._testing` (`roundtrip`, `sandbox_repr`); `module` is
// `quorvane._native`.
PyObject* roundtrip_for_tests(PyObject* module, PyObject* args);
PyObject* sandbox_repr_for_tests(PyObject* module, PyObject* args);

} // namespace quorvane::binding

// Values crossing between host objects and sandbox values. Both directions copy: no host object
// is shared with the sandbox and no sandbox body with the host. Both need the GIL; conversion
// into the sandbox charges the thread's current heap like any other creation.
#pragma once

#include <expected>
#include <optional>

#include <string>
#include <utility>
#include <vector>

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
// Value to a new host object; null with a host exception set. Each sandbox object becomes one
// host object however often the value holds it. Within a run, `run_limit` is given: the
// conversion is charged to the run, and one stopped by the run's limits leaves their error
// there.
PyObject* value_to_py(const Value& v, std::optional<EvalError>* run_limit = nullptr);

// A tool call's keyword arguments as a new host dict, converted as one value (an object that
// two arguments share is made once), charged to the run as `value_to_py` is.
PyObject* arguments_to_py(const std::vector<std::pair<std::string, Value>>& args,
                          std::optional<EvalError>* run_limit);

// Test helpers of the module (`_roundtrip`, `_sandbox_repr`).
PyObject* roundtrip_for_tests(PyObject* module, PyObject* args);
PyObject* sandbox_repr_for_tests(PyObject* module, PyObject* args);

} // namespace quorvane::binding

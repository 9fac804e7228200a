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

// Host object to a new value, read through its class's own data and checked as the class's
// constructor checks it. Within a run (`in_run`, a tool's result), every item read is charged
// to the run.
Inbound py_to_value(PyObject* object, bool in_run = false);
// Value to a new host object; null with a host exception set. Each sandbox object becomes one
// host object however often the value holds it. Within a run, `run_limit` is given: the
// conversion is charged to the run, and one stopped by the run's limits leaves their error
// there.
PyObject* value_to_py(const Value& v, std::optional<EvalError>* run_limit = nullptr);

// A tool call's keyword arguments as a new host dict, converted as one value (an object that
// two arguments share is made once), charged to the run as `value_to_py` is.
PyObject* arguments_to_py(const std::vector<std::pair<std::string, Value>>& args,
                          std::optional<EvalError>* run_limit);

// About how many bytes the sandbox value of a host object would take, by the sandbox's own
// sizes, read without running any of the object's code: a tool's answer waiting to be taken
// is charged so. Large containers are estimated from a sample of their items.
std::uint64_t host_size_estimate(PyObject* object);

// Test helpers of the module (`_roundtrip`, `_sandbox_repr`).
PyObject* roundtrip_for_tests(PyObject* module, PyObject* args);
PyObject* sandbox_repr_for_tests(PyObject* module, PyObject* args);

} // namespace quorvane::binding

// The implementation a single-dispatch function chooses for a class, as functools chooses it.
#pragma once

#include "objects/error.hpp"
#include "objects/value.hpp"

namespace quorvane::value {
struct SingleDispatchObject;
}

namespace quorvane::eval::modules::functools {

// The type single dispatch sees for a value: its user class, or its builtin type.
Value dispatch_type_of(const Value& v);

// The function registered for `type` (a class, a builtin type or an abstract base class) or
// the default: the registered types are composed into the MRO of `type`, the abstract base
// classes it is a virtual subclass of placed where functools places them, and the first
// registered one along it wins. RuntimeError "Ambiguous dispatch: {} or {}" when two
// unrelated abstract base classes match equally.
// The choice is cached in the dispatcher until a registration.
Result<Value> dispatch_implementation(value::SingleDispatchObject& sd, const Value& type);

// Registers `impl` for `type` (a registry key: a class or a builtin type value), replacing the
// implementation a type of its kind and name has.
Result<void> registry_set(value::SingleDispatchObject& sd, const Value& type, const Value& impl);

} // namespace quorvane::eval::modules::functools

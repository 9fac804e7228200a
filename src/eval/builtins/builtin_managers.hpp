// The context managers the system's modules make as instances of marker classes (decimal's
// LocalContext) that keep their state in attributes; their protocol is answered here, not by
// methods.
#pragma once

#include <span>

#include "objects/error.hpp"
#include "runtime/symbol.hpp"

namespace quorvane::eval::builtins {

// True for an instance of one of the marker classes.
bool is_builtin_manager(const Value& v);

// Its __enter__ and __exit__; AttributeError "'{}' object has no attribute '{}'" for others.
Result<Value> builtin_manager_method(const Value& manager, Symbol name,
                                     std::span<const Value> args);

} // namespace quorvane::eval::builtins

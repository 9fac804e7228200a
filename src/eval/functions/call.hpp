// The one entry that calls any callable value: user functions and lambdas, builtins, bound
// methods, classes, partials, cache wrappers, host tools. Builtin code that calls user code
// (sort keys, map, callbacks) goes through it too.
#pragma once

#include "error.hpp"
#include "eval/args.hpp"

namespace quorvane::eval::functions {

Result<Value> call_value(const Value& callee, Args args);

} // namespace quorvane::eval::functions

// The items of any iterable argument, taken at once: builtin containers directly, anything
// else through the builtin iteration of the type layer.
#pragma once

#include <vector>

#include "error.hpp"

namespace quorvane::eval::functions::methods {

Result<std::vector<Value>> collect_items(const Value& iterable);
// The items of join's argument: as in CPython, one that cannot be iterated at all fails with
// TypeError "can only join an iterable", while a failure during the iteration passes through.
Result<std::vector<Value>> join_items(const Value& iterable);

} // namespace quorvane::eval::functions::methods

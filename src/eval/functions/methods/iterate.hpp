// The items of any iterable argument, taken at once: builtin containers directly, anything
// else through the builtin iteration of the type layer.
#pragma once

#include <string_view>
#include <vector>

#include "objects/error.hpp"

namespace quorvane::eval::functions::methods {

Result<std::vector<Value>> collect_items(const Value& iterable);
// The items of an argument that CPython refuses with a message of its own when it cannot be
// iterated at all (join's "can only join an iterable"): that failure becomes TypeError
// `refusal`, while a failure during the iteration passes through.
Result<std::vector<Value>> iterable_items(const Value& iterable, std::string_view refusal);

} // namespace quorvane::eval::functions::methods

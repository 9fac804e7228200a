// The items of an iterable argument for the methods that refuse one with a message of their own
// (the items of any other iterable come from eval::collect).
#pragma once

#include <string_view>
#include <vector>

#include "objects/error.hpp"

namespace quorvane::eval::functions::methods {

// The items of an argument that CPython refuses with a message of its own when it cannot be
// iterated at all (join's "can only join an iterable"): that failure becomes TypeError
// `refusal`, while a failure during the iteration passes through.
Result<std::vector<Value>> iterable_items(const Value& iterable, std::string_view refusal);

} // namespace quorvane::eval::functions::methods

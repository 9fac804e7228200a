// Python's `<` between values, for sorting: numbers, str, bytes, and tuples and lists item by
// item here; other kinds, user instances among them, through the operator layer.
#pragma once

#include "objects/error.hpp"

namespace quorvane::eval::functions::methods {

// a < b; TypeError "'<' not supported between instances of '{}' and '{}'".
Result<bool> less_than(const Value& a, const Value& b);

} // namespace quorvane::eval::functions::methods

// The items of array.array: every stored item is checked against its array's type code first,
// with CPython's texts, whichever way it is stored (a method, an index or a slice).
#pragma once

#include "objects/error.hpp"

namespace quorvane::types {

// The item as an array of type code `code` stores it (an int or bool as a float for 'f' and
// 'd'), or the TypeError or OverflowError CPython gives for it.
Result<Value> array_item(char code, const Value& v);

} // namespace quorvane::types

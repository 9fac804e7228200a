// The check of an item stored in an array.array.
#pragma once

#include "objects/error.hpp"

namespace quorvane::types {

// The item as an array of type code `code` stores it, or the error CPython gives for it.
Result<Value> array_item(char code, const Value& v);

} // namespace quorvane::types

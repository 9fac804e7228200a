// What a builtin iterator has left, as its __length_hint__ gives it in CPython.
#pragma once

#include <cstdint>
#include <optional>

#include "objects/error.hpp"
#include "objects/value.hpp"

namespace quorvane::eval::modules {

// Sequences count from the position against their current length, dict and set walks give
// nothing left once their container changed size, struct's unpack iterator counts its records.
// Iterators CPython gives no hint for (a BuiltinIter or Lazy value) have none.
bool iterator_has_hint(const Value& v);
Result<std::optional<std::int64_t>> iterator_remaining(const Value& v);

} // namespace quorvane::eval::modules

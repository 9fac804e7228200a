// What CPython's list(), tuple(), sorted() and list.extend() read of a user iterable to size
// their result, once its iterator is made.
#pragma once

#include "objects/error.hpp"

namespace quorvane::eval::builtins {

// Its __len__, then (when that is missing or raises TypeError) its __length_hint__. The figure
// only sizes room, so nothing is kept of it; what either raises otherwise, or a figure no size
// can be, is the error.
Result<void> read_size_hint(const Value& iterable);

// What a __length_hint__ returned, as a size: its errors when it is no int, is negative or
// needs more than 64 bits.
Result<std::int64_t> hinted_size(const Value& hinted);

} // namespace quorvane::eval::builtins

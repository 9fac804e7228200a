// The integer-size limit of int.from_bytes, checked on the bytes before they are read.
#pragma once

#include <string_view>

#include "objects/error.hpp"

namespace quorvane::types {

// Refuses bytes whose int would pass max_int_bits: the bytes after the leading sign bytes
// (0x00, or 0xff of a negative signed number) count.
Result<void> check_int_bytes(std::string_view bytes, bool little, bool is_signed);

} // namespace quorvane::types

// The hex() method of bytes, bytearray and memoryview: two lowercase digits per byte, with an
// optional one-character separator between groups of bytes_per_sep bytes.
#pragma once

#include <string_view>

#include "objects/args.hpp"
#include "objects/error.hpp"

namespace quorvane::eval::functions::methods {

// `qualname` names the method in argument errors ("bytes.hex").
Result<Value> hex_of_bytes(std::string_view data, const Args& args, std::string_view qualname);

} // namespace quorvane::eval::functions::methods

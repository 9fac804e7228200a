// Ascii85 and Base85, the base64 module's a85encode, a85decode, b85encode and b85decode.
#pragma once

#include <string_view>

#include "objects/args.hpp"
#include "objects/error.hpp"

namespace quorvane::eval::modules::base64 {

// The bytes of a decoder's argument: a bytes-like value or an ASCII str (base64_mod.cpp).
Result<std::string_view> base64_decoder_input(const Value& given);
// The bytes an encoder that CPython views through a memoryview reads (base64_85.cpp).
Result<std::string_view> base64_encoder_input(const Value& given);

Result<Value> a85encode(const Args& args);
Result<Value> a85decode(const Args& args);
Result<Value> b85encode(const Args& args);
Result<Value> b85decode(const Args& args);

} // namespace quorvane::eval::modules::base64

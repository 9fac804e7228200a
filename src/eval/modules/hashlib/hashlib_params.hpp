// hashlib.blake2b and hashlib.blake2s: their keyword parameters read and checked as CPython's
// _blake2 module does, into the BLAKE2 parameter block a digest value keeps.
#pragma once

#include <string>
#include <string_view>

#include "eval/modules/hashlib/hashlib_blake2.hpp"
#include "objects/args.hpp"
#include "objects/error.hpp"

namespace quorvane::eval::modules::hashlib {

// A new digest value of the variant; `name` is the function the argument errors name.
Result<Value> make_blake2(hashlib::Variant variant, const Args& args);

// The input of a digest: bytes-like data, with CPython's errors for str and other values.
Result<std::string_view> digest_input(const Value* data);
// A new digest value of the algorithm (and BLAKE2 parameters) fed `data`.
Result<Value> new_digest_of(std::string algorithm, std::string_view data, std::string params = {});

} // namespace quorvane::eval::modules::hashlib

// UnicodeEncodeError, UnicodeDecodeError and UnicodeTranslateError made by the program: their
// arguments checked as CPython checks them and kept as the attributes encoding, object,
// start, end and reason, from which str() forms CPython's text.
#pragma once

#include <span>

#include "objects/error.hpp"

namespace quorvane::eval::exceptions {

// True when `type` makes its exceptions as one of the three classes (a user class through
// its first builtin exception base).
bool is_unicode_error_class(const Value& type);

// An exception of `type` from `args`: five arguments (encoding, object, start, end, reason),
// four for UnicodeTranslateError (no encoding). TypeError as CPython's for another count or
// an argument of the wrong type.
Result<Value> construct_unicode_error(const Value& type, std::span<const Value> args);

} // namespace quorvane::eval::exceptions

// SyntaxError and its subclasses: the fields msg, filename, lineno, offset, text, end_lineno
// and end_offset taken from the arguments, as CPython's SyntaxError.__init__ takes them.
#pragma once

#include <optional>
#include <span>

#include "objects/error.hpp"
#include "runtime/symbol.hpp"

namespace quorvane::eval::exceptions {

// True for SyntaxError, its builtin subclasses and user classes deriving from them.
bool is_syntax_error_class(const Value& type);

// An exception of the SyntaxError class `type` made from `args`: the first is msg; a second,
// when there are exactly two, is a sequence of four to six details (filename, lineno, offset,
// text[, end_lineno[, end_offset]]).
Result<Value> construct_syntax_error(const Value& type, std::span<const Value> args);

// The value of a field the arguments did not set (None), or nothing when `name` is no field.
std::optional<Value> unset_syntax_error_field(const Value& exception, Symbol name);

} // namespace quorvane::eval::exceptions

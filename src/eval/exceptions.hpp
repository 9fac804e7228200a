// Exceptions as the try statement sees them: host-facing errors converted to exceptions,
// handler matching through the builtin hierarchy (and user classes), implicit context.
#pragma once

#include "error.hpp"

namespace quorvane::eval {

// The exception an except clause sees for a host-facing error: the kinds named after Python
// exceptions become those, the sandbox's own kinds become Exception with the error's whole
// text; a trailing line marker is dropped.
Result<Value> interpreter_error_to_exception(const error::InterpreterError& e);
// The text without its trailing " (at line {})".
std::string_view strip_line_marker(std::string_view text);

// True when the except clause value `handler` (a class, an exception type, or a tuple of
// them) catches `exception`. TypeError "catching classes that do not inherit from
// BaseException is not allowed" for other values.
Result<bool> matches_handler(const Value& exception, const Value& handler);

// Records `context` as the implicit __context__ of `exception` unless it has one or is it.
void set_implicit_context(const Value& exception, const Value& context);

} // namespace quorvane::eval

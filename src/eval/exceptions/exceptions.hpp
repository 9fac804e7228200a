// Exceptions as the try statement sees them: host-facing errors converted to exceptions,
// handler matching through the builtin hierarchy (and user classes), implicit context.
#pragma once

#include "eval/frame.hpp"
#include "objects/error.hpp"
#include "parser/ast.hpp"

namespace quorvane::eval::exceptions {

// The exception an except clause sees for a host-facing error: the kinds named after Python
// exceptions become those, the sandbox's own kinds become Exception with the error's whole
// text; a trailing line marker is dropped.
Result<Value> interpreter_error_to_exception(const error::InterpreterError& e);
// The exception an except clause sees for `failure`: the raised one, or the one a host-facing
// error becomes; None for a control-flow signal, which no handler sees.
Result<Value> caught_exception(const EvalError& failure);
// The text without its trailing " (at line {})".
std::string_view strip_line_marker(std::string_view text);

// True for a builtin exception class and a user class deriving from one.
bool is_exception_class(const Value& v);

// True when the except clause value `handler` (a class, an exception type, or a tuple of
// them) catches `exception`. TypeError "catching classes that do not inherit from
// BaseException is not allowed" for other values.
Result<bool> matches_handler(const Value& exception, const Value& handler);

// Records `context` as the implicit __context__ of `exception` unless it has one or is it.
void set_implicit_context(const Value& exception, const Value& context);

// `e` with `context` as the implicit context of the exception it raises, if it raises one.
EvalError with_context(EvalError e, const Value& context);

// What leaves a handler, a finally block or an exit method that ran for the failure `pending`
// and failed with `later`. Once an operation or time limit is exceeded every later charge
// fails again; that repeat gives way to `pending`, which carries the line of the statement
// that ran out.
EvalError after_pending(const EvalError& pending, EvalError later);

// Runs a finally block after the outcome `r` of the try statement: a failure of the block
// replaces `r` (an exception raised there gets the pending exception as its context). Nothing
// runs while a generator body unwinds.
Result<void> run_finally(Frame& f, ast::Span<ast::Stmt*> body, const Result<void>& r);

// Attribute reads and writes on exception values.
Result<Value> exception_get_attribute(const Value& exception, Symbol name);
Result<void> exception_set_attribute(const Value& exception, Symbol name, Value v);

} // namespace quorvane::eval::exceptions

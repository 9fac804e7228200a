// The with and async with statements and the context-manager protocol they call.
#pragma once

#include <span>

#include "eval/frame.hpp"
#include "objects/error.hpp"
#include "parser/ast.hpp"

namespace quorvane::eval {

// Enters the items left to right, runs the body, exits the entered managers right to left.
// A manager whose enter method succeeded is always exited, whatever fails after it.
Result<void> eval_with(Frame& f, const ast::With* w, bool async);
// The same with `body(f, context)` run inside the managers in place of the statement's block.
using WithBody = Result<void> (*)(Frame& f, const void* context);
Result<void> run_with(Frame& f, const ast::With* w, bool async, WithBody body, const void* context);

// `manager.name(*args)` for the protocol: the method of the manager's class for user
// objects, the builtin managers' own answers otherwise.
Result<Value> call_context_method(const Value& manager, Symbol name, std::span<const Value> args);

// The three arguments of an exit method for the failure that left the block: the exception
// class, the exception and None; None three times for control flow. Host-facing errors are
// passed as the exception an except clause would see.
Result<void> build_exit_args(const EvalError* failure, Value (&out)[3]);

} // namespace quorvane::eval

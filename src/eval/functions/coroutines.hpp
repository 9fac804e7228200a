// Coroutines: calling an async function makes a Coroutine value that holds the function and
// its arguments; `await` runs the body to completion there and then, since no event loop runs
// inside the sandbox. A coroutine runs once: its awaited flag refuses a second await.
#pragma once

#include "eval/frame.hpp"
#include "objects/args.hpp"
#include "objects/error.hpp"

namespace quorvane::ast {
struct Await;
}

namespace quorvane::eval::functions {

Result<Value> make_coroutine(value::FunctionObject& fn, Args args);

// The value of `await v`: a coroutine's result (RuntimeError "cannot reuse already awaited
// coroutine" the second time); any other value as it is.
Result<Value> await_value(const Value& v);
Result<Value> eval_await(Frame& f, const ast::Await* a);

} // namespace quorvane::eval::functions

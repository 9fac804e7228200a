// Coroutines: calling an async function binds its arguments and makes a Coroutine value that
// keeps the bound call. Awaiting it runs the call inside the body that awaits it, as a call, so
// a chain of awaits shares one stack and costs about as much as calls. Whoever drives it with
// send (an asyncio task) makes its body a generator and runs it on its own stack. Awaiting a future
// yields it up to the driver, which sends once the future is done. A coroutine runs once: a second
// await is refused.
#pragma once

#include "eval/frame.hpp"
#include "objects/args.hpp"
#include "objects/error.hpp"

namespace quorvane::ast {
struct Await;
}

namespace quorvane::eval::functions {

Result<Value> make_coroutine(value::FunctionObject& fn, const Args& args);
// Whether its body has run: a snapshot keeps it as one that cannot run again.
bool coroutine_started(const value::CoroutineObject& c);
// The positional arguments of its call, as the snapshot records them.
std::span<const Value> coroutine_arguments(const value::CoroutineObject& c);

// The value of `await v` in the body that `f` runs: a coroutine's result (RuntimeError "cannot
// reuse already awaited coroutine" the second time), what the iterator of an awaitable's
// __await__ returns, a tool's result once its call has ended.
Result<Value> await_value(Frame& f, const Value& v);
Result<Value> eval_await(Frame& f, const ast::Await* a);

// The protocol methods of a coroutine, as a generator's.
Result<Value> coroutine_send(const Value& coroutine, Value sent);
Result<Value> coroutine_throw(const Value& coroutine, Value exception);
Result<Value> coroutine_close(const Value& coroutine);

} // namespace quorvane::eval::functions

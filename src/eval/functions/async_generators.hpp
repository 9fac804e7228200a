// Async generators: calling an async function whose body yields makes an AsyncGenerator value
// around a generator that runs the body. Its methods (__anext__, asend, athrow, aclose) return
// AsyncGenStep awaitables; awaiting one resumes the body until it yields an item, which is the
// await's value. What the body's own awaits pass up on the way (a future, or None for a bare
// yield to the loop) is passed up in turn by whoever awaits the step, so the task driving it
// suspends as for any await. The body's end is StopAsyncIteration.
#pragma once

#include "eval/frame.hpp"
#include "objects/args.hpp"
#include "objects/error.hpp"

namespace quorvane::eval::functions {

// An async generator whose body runs in `body` (a generator made for it).
Result<Value> make_async_generator(Value body);
// A call of async generator function `fn`: its arguments are bound now.
Result<Value> call_async_generator(value::FunctionObject& fn, const Args& args);
// The body of an async generator freed while the running loop was to close it: it is handed,
// in a new async generator, to the loop, which closes it on a task of its own.
void finalize_async_body(Value body);

// The awaitable of the async generator's next item (its __anext__).
Result<Value> async_generator_next(const Value& generator);
// The value of `await step` in the body that `f` runs.
Result<Value> await_async_step(Frame& f, const Value& step);
// The awaitable of anext(iterator, default): the default once `awaitable` ends the iteration.
Result<Value> anext_with_default(Value awaitable, Value default_value);
// A coroutine's __await__ iterator, and the coroutine that a step is the iterator of (none
// for the steps of async generators).
Result<Value> coroutine_wrapper(Value coroutine);
const Value* wrapped_coroutine(const Value& step);

} // namespace quorvane::eval::functions

namespace quorvane::eval::functions::methods {
class MethodTable;
void add_async_generator_methods(MethodTable& t);
// The exception that throw(type[, value[, traceback]]) or throw(exception) raises in a body,
// as the methods named `qualname` read their arguments.
Result<Value> thrown_exception(std::string_view qualname, const Args& args);
} // namespace quorvane::eval::functions::methods

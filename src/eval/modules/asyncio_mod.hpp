// What the evaluator's await needs of asyncio.
#pragma once

#include "objects/error.hpp"

namespace quorvane::eval::modules {

// The future that a task awaiting the pending tool result `proxy` waits on, completed by the
// running loop once the call has ended; None when no loop is running.
Result<Value> asyncio_tool_future(const Value& proxy);
// An async generator's first step: whether a loop runs, which then closes the generator's body
// at its end, or once the generator is freed (through asyncio_finalize, which hands it to a task).
Result<bool> asyncio_first_step(const Value& generator);
Result<void> asyncio_finalize(const Value& generator);

} // namespace quorvane::eval::modules

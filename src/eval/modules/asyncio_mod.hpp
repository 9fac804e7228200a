// What the evaluator's await needs of asyncio.
#pragma once

#include "objects/error.hpp"

namespace quorvane::eval::modules {

// The future that a task awaiting the pending tool result `proxy` waits on, completed by the
// running loop once the call has ended; None when no loop is running.
Result<Value> asyncio_tool_future(const Value& proxy);

} // namespace quorvane::eval::modules

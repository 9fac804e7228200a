// The process-wide worker pool that runs parallel tool calls. A call may block for long (on the
// host's lock, a coroutine, the network), so the pool grows by a thread whenever a job arrives
// while every worker is busy: a run that waits for a pending result never starves the call it
// waits for. Workers that stay idle for a while leave.
#pragma once

#include <functional>

namespace quorvane::tools {

void pool_submit(std::move_only_function<void()> job);

} // namespace quorvane::tools

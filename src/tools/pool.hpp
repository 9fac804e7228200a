// The process-wide worker pool that runs parallel tool calls. A call may block for long (on the
// host's lock, a coroutine, the network), so the pool grows by a thread whenever a job arrives
// while every worker is busy: a run that waits for a pending result never starves the call it
// waits for. Workers that stay idle for a while leave. The pool holds at most
// MAX_POOL_THREADS workers: a sequential call cut off at its time budget goes on running on its
// worker until the host callable returns, so without a cap such calls could hold any number.
#pragma once

#include <cstddef>
#include <functional>

namespace quorvane::tools {

inline constexpr std::size_t MAX_POOL_THREADS = 512;

// Runs `job` on a worker; with every worker busy and the pool at its cap, the job waits for
// the first worker to come free.
void pool_submit(std::move_only_function<void()> job);
// Runs `job` on a worker at once and answers true; false (the job dropped unrun) when every
// worker is busy and the pool is at its cap.
bool pool_try_submit(std::move_only_function<void()> job);

} // namespace quorvane::tools

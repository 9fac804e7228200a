// An asyncio future of the caller's loop tied to work on another thread: cancelling the future
// raises the work's cancel flag, and the work's outcome reaches the future on the loop's
// thread unless the future is done by then.
#pragma once

#include <atomic>
#include <memory>

typedef struct _object PyObject;

namespace quorvane::binding {

// Adds the done callback that raises `cancelled` when `future` is cancelled. False with a
// Python error set when it could not be added.
bool link_cancel_flag(PyObject* future, std::shared_ptr<std::atomic<bool>> cancelled);

// Schedules on `loop` the handing of the outcome to `future`: `exception` when not null, else
// `result` (null for None). Needs the GIL; leaves a Python error set when scheduling fails.
bool schedule_delivery(PyObject* loop, PyObject* future, PyObject* result, PyObject* exception);

} // namespace quorvane::binding

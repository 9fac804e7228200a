// Worker threads and the host's exit. Once the host begins to exit (its atexit hook has run),
// no worker enters Python again; a worker that the host's finalisation stops inside Python is
// unwound without releasing a thread state it does not hold.
#pragma once

#include <atomic>

namespace quorvane::binding {

// True once the host's exit hook has run.
bool host_exiting();

// Registers the exit hook with the host's atexit module; false with a host exception set.
// Needs the GIL.
bool register_exit_hook();

// Holds the GIL for a scope, from any thread, unless the host is exiting: then `held()` is
// false and the scope must not touch Python (it leaks what it would have released).
class Gil {
public:
    Gil();
    ~Gil();
    Gil(const Gil&) = delete;
    Gil& operator=(const Gil&) = delete;
    bool held() const { return held_; }

private:
    bool held_;
    int state_ = 0; // the PyGILState_STATE to restore
};

// Whether this thread holds the GIL: false on a worker that finalisation is unwinding.
bool holds_gil();

} // namespace quorvane::binding

// The switch between a fiber's body and whoever resumes it, inline, for the loops that step
// fibers item by item (generators): a switch back returns through as few frames as possible.
// Only the files that step fibers include this; it brings Boost.Context with it.
//
// The inlined suspend keeps the rule of fiber.hpp: after the switch, the frame may be on another
// thread, so nothing below the switch reads a thread-local.
#pragma once

#include <boost/context/fiber.hpp>

#include <cassert>
#include <exception>
#include <new>

#include "objects/cycle.hpp"
#include "runtime/fiber.hpp"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#endif

namespace quorvane {

namespace fiber_detail {

using Context = boost::context::fiber;
static_assert(sizeof(Context) == sizeof(void*) && alignof(Context) <= alignof(void*));
static_assert(sizeof(std::exception_ptr) == sizeof(void*));

// The innermost fiber running on this thread.
inline thread_local Fiber* current_fiber = nullptr;

inline Context& context_at(unsigned char* storage) {
    return *std::launder(reinterpret_cast<Context*>(storage));
}

inline std::exception_ptr& failure_at(void** storage) {
    return *std::launder(reinterpret_cast<std::exception_ptr*>(storage));
}

} // namespace fiber_detail

inline Fiber::Step Fiber::switch_in(Wake wake) {
    using namespace fiber_detail;
    if (state_ == State::Finished) return Step::Finished;
    if (state_ == State::Fresh) [[unlikely]]
        if (!start()) return Step::Refused;
    wake_ = wake;
    // The resumer's bookkeeping: this frame stays on this thread, so the body's switch back
    // lands here on the same thread.
    const StackBounds owner_bounds =
        exchange_stack_bounds(StackBounds{resume_segment_, resume_red_zone_, true});
    Fiber* owner_fiber = current_fiber;
    std::uint32_t owner_depth = cycle::detail::walk_depth;
    current_fiber = this;
    cycle::detail::walk_depth = owner_depth + walk_depth_;
    state_ = State::Running;
#if defined(__SANITIZE_ADDRESS__)
    void* fake_stack = nullptr;
    __sanitizer_start_switch_fiber(&fake_stack, resume_segment_->base, resume_segment_->size);
#endif
    Context& body = context_at(body_context_);
    body = std::move(body).resume();
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_finish_switch_fiber(fake_stack, nullptr, nullptr);
#endif
    Step step = Step::Finished;
    if (state_ == State::Finished) {
        walk_depth_ = 0;
        resume_segment_ = nullptr;
    } else {
        state_ = State::Suspended;
        walk_depth_ = cycle::detail::walk_depth - owner_depth;
        step = Step::Suspended;
    }
    const StackBounds body_bounds = exchange_stack_bounds(owner_bounds);
    if (step == Step::Suspended) {
        resume_segment_ = body_bounds.active;
        resume_red_zone_ = body_bounds.red_zone_top;
    }
    current_fiber = owner_fiber;
    cycle::detail::walk_depth = owner_depth;
    if (step == Step::Finished) rethrow_failure();
    return step;
}

inline Fiber::Step Fiber::resume_inline() {
    if (state_ == State::Running) return Step::AlreadyRunning;
    return switch_in(Wake::Proceed);
}

inline Fiber::Wake Fiber::suspend_inline() {
    using namespace fiber_detail;
    if (current_fiber != this) {
        assert(!"suspend() called outside the innermost running fiber");
        return Wake::Unwind;
    }
#if defined(__SANITIZE_ADDRESS__)
    void* fake_stack = nullptr;
    __sanitizer_start_switch_fiber(&fake_stack, owner_bottom_, owner_size_);
#endif
    Context& owner = context_at(owner_context_);
    owner = std::move(owner).resume();
    // From here on this frame may be on another thread: no thread-local is read below.
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_finish_switch_fiber(fake_stack, &owner_bottom_, &owner_size_);
#endif
    return wake_;
}

} // namespace quorvane

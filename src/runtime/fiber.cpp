#include "runtime/fiber.hpp"

#include <boost/context/fiber.hpp>
#include <boost/context/stack_context.hpp>

#include <cassert>
#include <exception>
#include <mutex>
#include <new>

#include "objects/cycle.hpp"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#endif

namespace quorvane {

namespace {

using Context = boost::context::fiber;
static_assert(sizeof(Context) == sizeof(void*) && alignof(Context) <= alignof(void*));
static_assert(sizeof(std::exception_ptr) == sizeof(void*));

// Stacks of finished fibers, shared by all threads since a fiber may end on any of them.
struct StackPool {
    std::mutex mutex;
    StackSegment free[FIBER_STACK_POOL];
    std::size_t count = 0;
    std::size_t mapped = 0;
    std::size_t leaked = 0;
};

StackPool& pool() {
    // Never destroyed: threads may still end fibers while the process exits.
    static StackPool* p = new StackPool;
    return *p;
}

StackSegment take_stack() {
    StackPool& p = pool();
    {
        std::lock_guard lock(p.mutex);
        if (p.count) return p.free[--p.count];
    }
    StackSegment s = map_segment(FIBER_STACK_SIZE);
    std::lock_guard lock(p.mutex);
    ++p.mapped;
    return s;
}

void give_stack(const StackSegment& s) {
#if defined(__SANITIZE_ADDRESS__)
    // The body's last frames switched away instead of returning: their redzones stay poisoned.
    ASAN_UNPOISON_MEMORY_REGION(s.base, s.size);
#endif
    StackPool& p = pool();
    {
        std::lock_guard lock(p.mutex);
        if (p.count < FIBER_STACK_POOL) {
            p.free[p.count++] = s;
            return;
        }
        --p.mapped;
    }
    unmap_segment(s);
}

// Boost.Context calls deallocate when the body has returned, on the resumer's stack.
struct PoolAllocator {
    StackSegment stack;

    boost::context::stack_context allocate() {
        boost::context::stack_context sctx;
        sctx.size = stack.size;
        sctx.sp = stack.base + stack.size;
        return sctx;
    }
    void deallocate(boost::context::stack_context&) { give_stack(stack); }
};

thread_local Fiber* current_fiber = nullptr;

Context& context_at(unsigned char* storage) {
    return *std::launder(reinterpret_cast<Context*>(storage));
}

std::exception_ptr& failure_at(void** storage) {
    return *std::launder(reinterpret_cast<std::exception_ptr*>(storage));
}

} // namespace

struct Fiber::Entry {
    Fiber* fiber;

    Context operator()(Context&& owner) const {
        Fiber& f = *fiber;
        context_at(f.owner_context_) = std::move(owner);
#if defined(__SANITIZE_ADDRESS__)
        __sanitizer_finish_switch_fiber(nullptr, &f.owner_bottom_, &f.owner_size_);
#endif
        try {
            f.body_(f, f.data_);
        } catch (...) {
            failure_at(&f.failure_) = std::current_exception();
        }
        f.state_ = State::Finished;
#if defined(__SANITIZE_ADDRESS__)
        __sanitizer_start_switch_fiber(nullptr, f.owner_bottom_, f.owner_size_);
#endif
        return std::move(context_at(f.owner_context_));
    }
};

Fiber::~Fiber() {
    if (state_ == State::Suspended || state_ == State::Running) {
        // Frames on the stacks may still be referred to: keep the memory, never run the body.
        assert(!"a suspended fiber must be unwound before it is destroyed");
        std::lock_guard lock(pool().mutex);
        ++pool().leaked;
        return;
    }
    if (state_ == State::Fresh) return;
    context_at(body_context_).~Context();
    context_at(owner_context_).~Context();
    failure_at(&failure_).~exception_ptr();
}

Fiber::Step Fiber::resume(void* sent) {
    if (state_ == State::Running) return Step::AlreadyRunning;
    sent_ = sent;
    return switch_in(Wake::Proceed);
}

Fiber::Step Fiber::unwind() {
    if (state_ == State::Fresh) {
        state_ = State::Finished;
        return Step::Finished;
    }
    if (state_ == State::Running) return Step::AlreadyRunning;
    sent_ = nullptr;
    return switch_in(Wake::Unwind);
}

Fiber::Step Fiber::switch_in(Wake wake) {
    if (state_ == State::Finished) return Step::Finished;
    if (state_ == State::Fresh) {
        stack_ = take_stack();
        ::new (static_cast<void*>(owner_context_)) Context();
        ::new (static_cast<void*>(&failure_)) std::exception_ptr();
        ::new (static_cast<void*>(body_context_))
            Context(std::allocator_arg, PoolAllocator{stack_}, Entry{this});
        resume_segment_ = &stack_;
    }
    wake_ = wake;
    // The resumer's bookkeeping: this frame stays on this thread, so the body's switch back
    // lands here on the same thread.
    const StackSegment* owner_segment = exchange_active_segment(resume_segment_);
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
    const StackSegment* body_segment = exchange_active_segment(owner_segment);
    if (step == Step::Suspended) resume_segment_ = body_segment;
    current_fiber = owner_fiber;
    cycle::detail::walk_depth = owner_depth;
    if (step == Step::Finished) {
        if (std::exception_ptr failure = std::move(failure_at(&failure_))) {
            failure_at(&failure_) = nullptr;
            std::rethrow_exception(failure);
        }
    }
    return step;
}

Fiber::Wake Fiber::suspend(void* yielded) {
    if (current_fiber != this) {
        assert(!"suspend() called outside the innermost running fiber");
        return Wake::Unwind;
    }
    yielded_ = yielded;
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

Fiber* Fiber::current() {
    return current_fiber;
}

FiberStackStats fiber_stack_stats() {
    StackPool& p = pool();
    std::lock_guard lock(p.mutex);
    return FiberStackStats{p.mapped, p.count, p.leaked};
}

} // namespace quorvane

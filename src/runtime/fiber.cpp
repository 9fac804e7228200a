#include "runtime/fiber.hpp"

#include <boost/context/stack_context.hpp>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "runtime/fiber_switch.hpp"
#include "runtime/thread_spares.hpp"

namespace quorvane {

using fiber_detail::Context;
using fiber_detail::context_at;
using fiber_detail::current_fiber;
using fiber_detail::failure_at;

namespace {

struct ThreadFiberStacks;

// Stacks of finished fibers, shared by all threads since a fiber may end on any of them.
struct StackPool {
    std::mutex mutex;
    StackSegment free[FIBER_STACK_POOL];
    std::size_t count = 0;
    std::size_t mapped = 0;
    std::size_t leaked = 0;
    // The threads' own stacks, for the figures.
    std::vector<const ThreadFiberStacks*> threads;
};

StackPool& pool() {
    // Never destroyed: threads may still end fibers while the process exits.
    static StackPool* p = new StackPool;
    return *p;
}

// Puts a stack in the process-wide pool, or unmaps it when the pool is full.
void pool_stack(const StackSegment& s) {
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

// The stacks a thread keeps; what it keeps as it ends goes to the pool. Only its thread
// changes the count; the figures read it from any thread.
struct ThreadFiberStacks {
    StackSegment free[FIBER_STACKS_PER_THREAD];
    std::atomic<std::size_t> count = 0;

    ThreadFiberStacks() {
        std::lock_guard lock(pool().mutex);
        pool().threads.push_back(this);
    }
    ~ThreadFiberStacks() {
        {
            std::lock_guard lock(pool().mutex);
            std::erase(pool().threads, this);
        }
        for (std::size_t i = count.load(std::memory_order_relaxed); i-- > 0;) pool_stack(free[i]);
    }
};

ThreadFiberStacks* thread_stacks() {
    return value::ThreadSpares<ThreadFiberStacks>::get();
}

// A stack the thread keeps, else a pooled one, else a new one; a segment without a base when
// the system refuses.
StackSegment take_stack() {
    if (ThreadFiberStacks* t = thread_stacks()) {
        if (const std::size_t n = t->count.load(std::memory_order_relaxed)) {
            t->count.store(n - 1, std::memory_order_relaxed);
            return t->free[n - 1];
        }
    }
    StackPool& p = pool();
    {
        std::lock_guard lock(p.mutex);
        if (p.count) return p.free[--p.count];
    }
    StackSegment s = try_map_segment(FIBER_STACK_SIZE);
    if (!s.base) return s;
    std::lock_guard lock(p.mutex);
    ++p.mapped;
    return s;
}

void give_stack(const StackSegment& s) {
#if defined(__SANITIZE_ADDRESS__)
    // The body's last frames switched away instead of returning: their redzones stay poisoned.
    ASAN_UNPOISON_MEMORY_REGION(s.base, s.size);
#endif
    if (ThreadFiberStacks* t = thread_stacks()) {
        if (const std::size_t n = t->count.load(std::memory_order_relaxed);
            n < FIBER_STACKS_PER_THREAD) {
            t->free[n] = s;
            t->count.store(n + 1, std::memory_order_relaxed);
            return;
        }
    }
    pool_stack(s);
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

void Fiber::end_started() {
    if (state_ == State::Suspended || state_ == State::Running) {
        // Frames on the stacks may still be referred to: keep the memory, never run the body.
        assert(!"a suspended fiber must be unwound before it is destroyed");
        std::lock_guard lock(pool().mutex);
        ++pool().leaked;
        return;
    }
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

bool Fiber::start() {
    stack_ = take_stack();
    if (!stack_.base) return false;
    ::new (static_cast<void*>(owner_context_)) Context();
    ::new (static_cast<void*>(&failure_)) std::exception_ptr();
    ::new (static_cast<void*>(body_context_))
        Context(std::allocator_arg, PoolAllocator{stack_}, Entry{this});
    resume_segment_ = &stack_;
    resume_red_zone_ = red_zone_top(stack_);
    return true;
}

void Fiber::rethrow_failure() {
    if (std::exception_ptr failure = std::move(failure_at(&failure_))) {
        failure_at(&failure_) = nullptr;
        std::rethrow_exception(failure);
    }
}

Fiber::Wake Fiber::suspend(void* yielded) {
    yielded_ = yielded;
    return suspend_inline();
}

Fiber* Fiber::current() {
    return current_fiber;
}

FiberStackStats fiber_stack_stats() {
    StackPool& p = pool();
    std::lock_guard lock(p.mutex);
    std::size_t kept = 0;
    for (const ThreadFiberStacks* t : p.threads) kept += t->count.load(std::memory_order_relaxed);
    return FiberStackStats{p.mapped, p.count + kept, p.leaked};
}

} // namespace quorvane

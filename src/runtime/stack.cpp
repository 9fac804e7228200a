#include "runtime/stack.hpp"

#include "runtime/memory.hpp"

#include <boost/context/fiber.hpp>
#include <boost/context/stack_context.hpp>

#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <new>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#endif

namespace quorvane {

namespace {

std::size_t page_size() {
    static const std::size_t size = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return size;
}

// Freed segments kept per thread, so recursion that crosses a segment boundary again and
// again does not map and unmap memory each time. Segments in use are never here: one held by a
// suspended fiber comes back only when the recursion that opened it unwinds.
constexpr std::size_t CACHED_SEGMENTS = 4;

struct SegmentCache {
    StackSegment free[CACHED_SEGMENTS];
    std::size_t count = 0;

    ~SegmentCache() {
        for (std::size_t i = 0; i < count; ++i) unmap_segment(free[i]);
    }
};

struct ThreadStacks {
    StackSegment thread_stack;
    bool thread_stack_known = false;
    const StackSegment* active = nullptr;
    // Where the red zone of the active stack begins (0 when its bounds are unknown), found
    // again after every change of `active`, so the check is one compare.
    std::uintptr_t red_zone_top = 0;
    bool red_zone_known = false;
    SegmentCache cache;
};

// Every access goes through this call: a frame that suspended in a fiber may continue on
// another thread, and an address of a thread-local computed before would be the old thread's.
[[gnu::noipa]] ThreadStacks& this_thread() {
    thread_local ThreadStacks stacks;
    return stacks;
}

const StackSegment* current_segment() {
    ThreadStacks& t = this_thread();
    if (t.active) return t.active;
    if (!t.thread_stack_known) {
        t.thread_stack_known = true;
        pthread_attr_t attr;
        if (pthread_getattr_np(pthread_self(), &attr) == 0) {
            void* addr = nullptr;
            std::size_t size = 0;
            if (pthread_attr_getstack(&attr, &addr, &size) == 0) {
                t.thread_stack.base = static_cast<char*>(addr);
                t.thread_stack.size = size;
            }
            pthread_attr_destroy(&attr);
        }
    }
    return t.thread_stack.base ? &t.thread_stack : nullptr;
}

StackSegment take_segment(std::size_t size) {
    SegmentCache& cache = this_thread().cache;
    for (std::size_t i = 0; i < cache.count; ++i) {
        if (cache.free[i].size == size) {
            StackSegment s = cache.free[i];
            cache.free[i] = cache.free[--cache.count];
            return s;
        }
    }
    StackSegment s = try_map_segment(size);
    // Deep recursion fills a segment from its top down, page after page: backed by huge pages,
    // it faults in once every two megabytes rather than at every page.
    if (s.base) madvise(s.base, s.size, MADV_HUGEPAGE);
    return s;
}

void give_back(StackSegment s) {
#if defined(__SANITIZE_ADDRESS__)
    // Frames that switched away instead of returning left their redzones poisoned.
    ASAN_UNPOISON_MEMORY_REGION(s.base, s.size);
#endif
    SegmentCache& cache = this_thread().cache;
    if (cache.count < CACHED_SEGMENTS) {
        cache.free[cache.count++] = s;
        return;
    }
    // Evict the oldest entry so the cache follows the sizes in current use.
    unmap_segment(cache.free[0]);
    for (std::size_t i = 1; i < cache.count; ++i) cache.free[i - 1] = cache.free[i];
    cache.free[cache.count - 1] = s;
}

// Hands Boost.Context the segment that run_on_new_segment took, and nothing else.
struct SegmentAllocator {
    StackSegment segment;

    boost::context::stack_context allocate() {
        boost::context::stack_context sctx;
        sctx.size = segment.size;
        sctx.sp = segment.base + segment.size;
        return sctx;
    }
    void deallocate(boost::context::stack_context&) {}
};

} // namespace

std::size_t remaining_stack() {
    const StackSegment* segment = current_segment();
    if (!segment) return SIZE_MAX;
    char* here = static_cast<char*>(__builtin_frame_address(0));
    if (here < segment->base) return 0;
    return static_cast<std::size_t>(here - segment->base);
}

std::size_t stack_red_zone() {
    const StackSegment* segment = this_thread().active;
    if (segment && segment->size / 4 < STACK_RED_ZONE) return segment->size / 4;
    return STACK_RED_ZONE;
}

std::uintptr_t red_zone_top(const StackSegment& segment) {
    return reinterpret_cast<std::uintptr_t>(segment.base) +
           std::min(segment.size / 4, STACK_RED_ZONE);
}

StackBounds exchange_stack_bounds(const StackBounds& bounds) {
    ThreadStacks& t = this_thread();
    const StackBounds previous{t.active, t.red_zone_top, t.red_zone_known};
    t.active = bounds.active;
    t.red_zone_top = bounds.red_zone_top;
    t.red_zone_known = bounds.red_zone_known;
    return previous;
}

namespace {

// Finds where the red zone of the active stack begins, once the bounds are known.
void find_red_zone(ThreadStacks& t) {
    const StackSegment* segment = t.active;
    std::size_t red_zone = STACK_RED_ZONE;
    if (segment) {
        if (segment->size / 4 < red_zone) red_zone = segment->size / 4;
    } else if (!t.thread_stack_known) {
        segment = current_segment();
    } else if (t.thread_stack.base) {
        segment = &t.thread_stack;
    }
    t.red_zone_top = segment ? reinterpret_cast<std::uintptr_t>(segment->base) + red_zone : 0;
    t.red_zone_known = true;
}

} // namespace

bool stack_is_low() {
    ThreadStacks& t = this_thread();
    if (!t.red_zone_known) [[unlikely]]
        find_red_zone(t);
    return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) < t.red_zone_top;
}

const StackSegment* active_segment() {
    return this_thread().active;
}

void set_active_segment(const StackSegment* segment) {
    (void)exchange_active_segment(segment);
}

const StackSegment* exchange_active_segment(const StackSegment* segment) {
    ThreadStacks& t = this_thread();
    const StackSegment* previous = std::exchange(t.active, segment);
    // The thread's own stack is looked up on first need only.
    if (segment || t.thread_stack_known)
        find_red_zone(t);
    else
        t.red_zone_known = false;
    return previous;
}

namespace detail {
std::atomic<std::uint64_t> segment_mappings{0};
} // namespace detail

StackWindow find_stack_window() {
    ThreadStacks& t = this_thread();
    if (!t.red_zone_known) find_red_zone(t);
    const StackSegment* segment = t.active ? t.active : &t.thread_stack;
    const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    const auto top = reinterpret_cast<std::uintptr_t>(segment->base) + segment->size;
    if (!segment->base || here < t.red_zone_top || here >= top) return StackWindow{};
    return StackWindow{t.red_zone_top, top - t.red_zone_top,
                       detail::segment_mappings.load(std::memory_order_relaxed)};
}

bool detail::must_grow(StackWindow& window) {
    window = find_stack_window();
    return !window.size && stack_is_low();
}

StackSegment try_map_segment(std::size_t size) {
    std::size_t page = page_size();
    size = (size + page - 1) / page * page;
    void* p = mmap(nullptr, size + page, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) return StackSegment{};
    mprotect(p, page, PROT_NONE);
    detail::segment_mappings.fetch_add(1, std::memory_order_relaxed);
    return StackSegment{static_cast<char*>(p) + page, size};
}

void unmap_segment(const StackSegment& segment) {
    detail::segment_mappings.fetch_add(1, std::memory_order_relaxed);
    munmap(segment.base - page_size(), segment.size + page_size());
}

error::EvalError segment_refusal(std::uint64_t used) {
    const value::Heap* heap = value::current_heap();
    return heap ? heap->limit_error(used) : value::memory_limit_error(used, 0);
}

error::InterpreterError segment_refusal_error(std::uint64_t used) {
    return std::move(segment_refusal(used).interpreter_error());
}

std::uint64_t run_on_new_segment(void (*body)(void*), void* data, std::size_t size) {
    std::size_t page = page_size();
    size = (size + page - 1) / page * page;
    // Recursion opens a segment when the one it runs on is all but full, so from then on that
    // one counts against the run's memory limit, until the recursion returns to it: recursion
    // under a raised depth limit cannot take native memory past the limit. (The thread's and
    // fibers' own stacks are the host's or already charged.) A refusal fails the step with the
    // memory-limit error.
    const StackSegment* outer = active_segment();
    const std::size_t charge = outer && outer->grown ? outer->size : 0;
    value::Heap* heap = charge ? value::current_heap() : nullptr;
    if (heap && !heap->charge(charge)) {
        const std::uint64_t used = heap->accounted() + charge;
        return used < heap->accounted() ? UINT64_MAX : used;
    }
    // A segment the system refuses fails the step as the limit would.
    StackSegment segment = take_segment(size);
    if (!segment.base) {
        if (heap) heap->credit(charge);
        const value::Heap* run_heap = value::current_heap();
        const std::uint64_t used = run_heap ? run_heap->accounted() + size : size;
        return used < size ? UINT64_MAX : used;
    }
    segment.grown = true;
    std::exception_ptr failure;
    {
        boost::context::fiber fiber(
            std::allocator_arg, SegmentAllocator{segment}, [&](boost::context::fiber&& caller) {
#if defined(__SANITIZE_ADDRESS__)
                const void* caller_bottom = nullptr;
                std::size_t caller_size = 0;
                __sanitizer_finish_switch_fiber(nullptr, &caller_bottom, &caller_size);
#endif
                set_active_segment(&segment);
                try {
                    body(data);
                } catch (...) {
                    failure = std::current_exception();
                }
                set_active_segment(outer);
#if defined(__SANITIZE_ADDRESS__)
                __sanitizer_start_switch_fiber(nullptr, caller_bottom, caller_size);
#endif
                return std::move(caller);
            });
#if defined(__SANITIZE_ADDRESS__)
        void* fake_stack = nullptr;
        __sanitizer_start_switch_fiber(&fake_stack, segment.base, segment.size);
#endif
        fiber = std::move(fiber).resume();
#if defined(__SANITIZE_ADDRESS__)
        __sanitizer_finish_switch_fiber(fake_stack, nullptr, nullptr);
#endif
    }
    // The body may have suspended inside a fiber and come back on another thread: the cache
    // reached here is the current thread's.
    set_active_segment(outer);
    give_back(segment);
    if (heap) heap->credit(charge);
    if (failure) std::rethrow_exception(failure);
    return 0;
}

} // namespace quorvane

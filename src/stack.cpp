#include "stack.hpp"

#include <boost/context/fiber.hpp>
#include <boost/context/stack_context.hpp>

#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <exception>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#define QV_ANNOTATE_FIBERS 1
#endif

namespace quorvane {

namespace {

// The stack a frame runs on: the thread's own stack or a segment. `base` is the lowest usable
// address; the stack grows down towards it. A suspended generator will keep its segment's
// record and make it current again when it resumes, on whichever thread that is.
struct StackSegment {
    char* base = nullptr;
    std::size_t size = 0;
};

thread_local StackSegment thread_stack;
thread_local bool thread_stack_known = false;
thread_local const StackSegment* active_segment = nullptr;

const StackSegment* current_segment() {
    if (active_segment) return active_segment;
    if (!thread_stack_known) {
        thread_stack_known = true;
        pthread_attr_t attr;
        if (pthread_getattr_np(pthread_self(), &attr) == 0) {
            void* addr = nullptr;
            std::size_t size = 0;
            if (pthread_attr_getstack(&attr, &addr, &size) == 0) {
                thread_stack.base = static_cast<char*>(addr);
                thread_stack.size = size;
            }
            pthread_attr_destroy(&attr);
        }
    }
    return thread_stack.base ? &thread_stack : nullptr;
}

std::size_t page_size() {
    static const std::size_t size = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return size;
}

// A mapping: one guard page at the bottom, then `size` usable bytes.
struct Mapping {
    char* start = nullptr;
    std::size_t size = 0;
};

// Freed segments kept per thread, so recursion that crosses a segment boundary again and
// again does not map and unmap memory each time.
constexpr std::size_t CACHED_SEGMENTS = 4;

struct SegmentCache {
    Mapping free[CACHED_SEGMENTS];
    std::size_t count = 0;

    ~SegmentCache() {
        for (std::size_t i = 0; i < count; ++i) munmap(free[i].start, free[i].size + page_size());
    }
};

thread_local SegmentCache segment_cache;

Mapping take_mapping(std::size_t size) {
    SegmentCache& cache = segment_cache;
    for (std::size_t i = 0; i < cache.count; ++i) {
        if (cache.free[i].size == size) {
            Mapping m = cache.free[i];
            cache.free[i] = cache.free[--cache.count];
            return m;
        }
    }
    std::size_t total = size + page_size();
    void* p = mmap(nullptr, total, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    mprotect(p, page_size(), PROT_NONE);
    return Mapping{static_cast<char*>(p), size};
}

void give_back(Mapping m) {
    SegmentCache& cache = segment_cache;
    if (cache.count < CACHED_SEGMENTS) {
        cache.free[cache.count++] = m;
        return;
    }
    // Evict the oldest entry so the cache follows the sizes in current use.
    munmap(cache.free[0].start, cache.free[0].size + page_size());
    for (std::size_t i = 1; i < cache.count; ++i) cache.free[i - 1] = cache.free[i];
    cache.free[cache.count - 1] = m;
}

// Hands Boost.Context the mapping that run_on_new_segment took, and nothing else.
struct MappingAllocator {
    Mapping mapping;

    boost::context::stack_context allocate() {
        boost::context::stack_context sctx;
        sctx.size = mapping.size;
        sctx.sp = mapping.start + page_size() + mapping.size;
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

void run_on_new_segment(void (*body)(void*), void* data, std::size_t size) {
    std::size_t page = page_size();
    size = (size + page - 1) / page * page;
    Mapping mapping = take_mapping(size);
    StackSegment segment{mapping.start + page, mapping.size};
    const StackSegment* outer = active_segment;
    std::exception_ptr failure;
#if QV_ANNOTATE_FIBERS
    // AddressSanitizer is told about each switch so it tracks the right stack.
    void* fake_stack = nullptr;
    const void* caller_bottom = nullptr;
    std::size_t caller_size = 0;
#endif
    {
        boost::context::fiber fiber(
            std::allocator_arg, MappingAllocator{mapping}, [&](boost::context::fiber&& caller) {
#if QV_ANNOTATE_FIBERS
                __sanitizer_finish_switch_fiber(nullptr, &caller_bottom, &caller_size);
#endif
                active_segment = &segment;
                try {
                    body(data);
                } catch (...) {
                    failure = std::current_exception();
                }
                active_segment = outer;
#if QV_ANNOTATE_FIBERS
                __sanitizer_start_switch_fiber(nullptr, caller_bottom, caller_size);
#endif
                return std::move(caller);
            });
#if QV_ANNOTATE_FIBERS
        __sanitizer_start_switch_fiber(&fake_stack, segment.base, segment.size);
#endif
        fiber = std::move(fiber).resume();
#if QV_ANNOTATE_FIBERS
        __sanitizer_finish_switch_fiber(fake_stack, nullptr, nullptr);
#endif
    }
    active_segment = outer;
    give_back(mapping);
    if (failure) std::rethrow_exception(failure);
}

} // namespace quorvane

// Deep recursion on stack segments: `grow_stack(fn)` runs `fn` in place while enough native
// stack remains, otherwise on a fresh segment, and returns what `fn` returned.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <new>
#include <type_traits>
#include <utility>

namespace quorvane::error {
class EvalError;
struct InterpreterError;
} // namespace quorvane::error

namespace quorvane {

// Below this much remaining stack, grow_stack continues on a fresh segment; a segment smaller
// than four times this (a generator's stack) uses a quarter of its size instead.
inline constexpr std::size_t STACK_RED_ZONE = 1024 * 1024;
// Nested evaluation checks the stack at every this many levels of nesting, not at each one.
inline constexpr std::uint32_t STACK_CHECK_STRIDE = 4;
// The size of a fresh segment.
inline constexpr std::size_t STACK_SEGMENT_SIZE = 32 * 1024 * 1024;

// The bounds of a stack: `base` is the lowest usable address (a guard page lies below it), the
// stack grows down towards it.
struct StackSegment {
    char* base = nullptr;
    std::size_t size = 0;
    bool grown = false; // opened by grow_stack (not a thread's or a fiber's own stack)
};

// What a thread knows of its active stack: the segment (nullptr on the thread's own stack) and
// where its red zone begins (0 when its bounds are unknown), so the check is one compare.
struct StackBounds {
    const StackSegment* active = nullptr;
    std::uintptr_t red_zone_top = 0;
    bool red_zone_known = false;
};
// Installs `bounds` as the calling thread's and answers the ones it replaces: what a fiber
// switch saves and installs around a body, one call each way.
StackBounds exchange_stack_bounds(const StackBounds& bounds);
// Where the red zone of `segment`, made active, begins.
std::uintptr_t red_zone_top(const StackSegment& segment);

// Bytes of native stack left below the current frame on the current segment or thread stack;
// SIZE_MAX when the bounds are unknown.
std::size_t remaining_stack();

// The red zone of the active stack: STACK_RED_ZONE on the thread's own stack, a quarter of a
// segment's size when that is smaller.
std::size_t stack_red_zone();

// The segment the current frame runs on; nullptr on the thread's own stack. Fibers save it when
// they suspend and install it again when they resume, on whichever thread that is. Out of line
// (and opaque to the optimiser), so code that may have moved to another thread across a switch
// reads the variable of the thread it is on now.
const StackSegment* active_segment();
void set_active_segment(const StackSegment* segment);
// set_active_segment(segment) that answers the segment active before, in one call.
const StackSegment* exchange_active_segment(const StackSegment* segment);

// Maps a segment of `size` usable bytes (rounded up to pages) above a guard page; a segment
// without a base when the system refuses. unmap_segment releases it.
StackSegment try_map_segment(std::size_t size);
void unmap_segment(const StackSegment& segment);

// Runs `body(data)` on a fresh segment of `size` bytes and returns 0 when it finishes. When the
// segment would take the run past its memory limit it runs nothing and returns the accounted
// bytes the segment would have made.
std::uint64_t run_on_new_segment(void (*body)(void*), void* data, std::size_t size);

// The memory-limit error of a segment refused at `used` accounted bytes, and the same as the
// host sees it.
error::EvalError segment_refusal(std::uint64_t used);
error::InterpreterError segment_refusal_error(std::uint64_t used);

namespace detail {

// A result that a failure converts to: Result<T> and compiled code's outcomes (an EvalError),
// or the front end's results (an InterpreterError, as the host sees it).
template <typename R, typename E>
concept CarriesError = requires {
    typename R::error_type;
}
&&std::is_same_v<typename R::error_type, E>;
template <typename R>
concept CarriesEvalError = CarriesError<R, error::EvalError>;
template <typename R>
concept CarriesInterpreterError = CarriesError<R, error::InterpreterError>;

// What a step whose result carries an error answers for a refused segment.
template <typename R>
struct FailsWithRefusal {
    R operator()(std::uint64_t used) const {
        if constexpr (CarriesEvalError<R>)
            return R(std::unexpected<error::EvalError>(segment_refusal(used)));
        else
            return R(std::unexpected<error::InterpreterError>(segment_refusal_error(used)));
    }
};

// Runs `fn` on a fresh segment and returns its result, or `refused(used)` when the segment
// would take the run past its memory limit: a refusal is a value, never a C++ exception, so
// the recursion around the step unwinds in the ordinary way.
template <typename F, typename G>
decltype(auto) call_on_new_segment(F&& fn, G&& refused) {
    using R = std::invoke_result_t<F>;
    static_assert(std::is_void_v<R> ||
                      std::is_convertible_v<std::invoke_result_t<G, std::uint64_t>, R>,
                  "a refused segment must answer what the step answers");
    if constexpr (std::is_void_v<R>) {
        if (std::uint64_t used = run_on_new_segment(
                [](void* p) { (*static_cast<std::remove_reference_t<F>*>(p))(); }, &fn,
                STACK_SEGMENT_SIZE))
            refused(used);
    } else {
        struct Call {
            std::remove_reference_t<F>* fn;
            alignas(R) unsigned char result[sizeof(R)];
        } call{&fn, {}};
        if (std::uint64_t used = run_on_new_segment(
                [](void* p) {
                    auto* c = static_cast<Call*>(p);
                    ::new (static_cast<void*>(c->result)) R((*c->fn)());
                },
                &call, STACK_SEGMENT_SIZE))
            return R(refused(used));
        R* result = std::launder(reinterpret_cast<R*>(call.result));
        R out(std::move(*result));
        result->~R();
        return out;
    }
}

template <typename F>
decltype(auto) call_on_new_segment(F&& fn) {
    using R = std::invoke_result_t<F>;
    static_assert(CarriesEvalError<R> || CarriesInterpreterError<R>,
                  "a step whose result cannot carry an error grows its stack with "
                  "grow_stack_or, saying what a refused segment answers");
    return call_on_new_segment(std::forward<F>(fn), FailsWithRefusal<R>{});
}

} // namespace detail

// Where the calling frame's stack is, read from the stack pointer: __builtin_frame_address(0)
// would make every frame that inlines a stack check keep a frame pointer, a register less and
// more of its values on the stack.
[[gnu::always_inline]] inline std::uintptr_t stack_address() {
    std::uintptr_t sp;
#if defined(__x86_64__)
    asm volatile("mov %%rsp, %0" : "=r"(sp));
#elif defined(__aarch64__)
    asm volatile("mov %0, sp" : "=r"(sp));
#else
    sp = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
#endif
    return sp;
}

// True when less than the red zone of the active stack remains (one thread-local read).
bool stack_is_low();

template <typename F>
decltype(auto) grow_stack(F&& fn) {
    if (!stack_is_low()) return std::forward<F>(fn)();
    return detail::call_on_new_segment(std::forward<F>(fn));
}

// grow_stack(fn) for a step whose result cannot carry an error: a refused segment answers
// `refused(used)`, `used` being the accounted bytes the segment would have made.
template <typename F, typename G>
decltype(auto) grow_stack_or(F&& fn, G&& refused) {
    if (!stack_is_low()) return std::forward<F>(fn)();
    return detail::call_on_new_segment(std::forward<F>(fn), std::forward<G>(refused));
}

// The part of one stack above its red zone, found by find_stack_window and kept by the caller
// (the interpreter's state), so that the check of a frame inside it is one compare. A frame
// outside it (on another stack, or in the red zone) finds it again, and so does every check
// after a segment was mapped or unmapped: the memory of a freed stack may hold another by then.
struct StackWindow {
    std::uintptr_t low = 0;
    std::uintptr_t size = 0; // none: found at the next check
    std::uint64_t mappings = 0;
};

namespace detail {
// Counts the segments mapped and unmapped, in every thread.
extern std::atomic<std::uint64_t> segment_mappings;
} // namespace detail

// The window of the active stack around the calling frame; none when the frame is in the red
// zone or the stack's bounds are unknown.
StackWindow find_stack_window();

namespace detail {

// Finds `window` again for a frame outside it; true when the stack is low, so the call must
// continue on a new segment.
bool must_grow(StackWindow& window);

// Out of line, so a handler that inlines the stack check keeps none of the segment call's room
// in its own frame: the result is built in the handler's.
template <typename F>
[[gnu::noinline]] decltype(auto) call_on_fresh_segment(StackWindow& window, F&& fn) {
    // The segment's window is dropped when the call is back: the segment may be freed then.
    struct Forget {
        StackWindow& window;
        ~Forget() { window = StackWindow{}; }
    } forget{window};
    return call_on_new_segment(std::forward<F>(fn));
}

} // namespace detail

// grow_stack(fn) with the check made against `window`.
template <typename F>
[[gnu::always_inline]] inline decltype(auto) grow_stack(StackWindow& window, F&& fn) {
    const std::uintptr_t here = stack_address();
    if (here - window.low >= window.size ||
        window.mappings != detail::segment_mappings.load(std::memory_order_relaxed)) [[unlikely]] {
        if (detail::must_grow(window))
            return detail::call_on_fresh_segment(window, std::forward<F>(fn));
    }
    return std::forward<F>(fn)();
}

template <typename F>
decltype(auto) grow_stack(F&& fn, std::size_t red_zone) {
    if (remaining_stack() >= red_zone) return std::forward<F>(fn)();
    return detail::call_on_new_segment(std::forward<F>(fn));
}

// grow_stack_or(fn, refused) with the check made against `red_zone`.
template <typename F, typename G>
decltype(auto) grow_stack_or(F&& fn, G&& refused, std::size_t red_zone) {
    if (remaining_stack() >= red_zone) return std::forward<F>(fn)();
    return detail::call_on_new_segment(std::forward<F>(fn), std::forward<G>(refused));
}

} // namespace quorvane

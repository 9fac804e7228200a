// Deep recursion on stack segments: `grow_stack(fn)` runs `fn` in place while enough native
// stack remains, otherwise on a fresh segment, and returns what `fn` returned.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace quorvane {

// Below this much remaining stack, grow_stack continues on a fresh segment.
inline constexpr std::size_t STACK_RED_ZONE = 1024 * 1024;
// The size of a fresh segment.
inline constexpr std::size_t STACK_SEGMENT_SIZE = 32 * 1024 * 1024;

// Bytes of native stack left below the current frame on the current segment or thread stack;
// SIZE_MAX when the bounds are unknown.
std::size_t remaining_stack();

// Runs `body(data)` on a fresh segment of `size` bytes and returns when it finishes.
void run_on_new_segment(void (*body)(void*), void* data, std::size_t size);

template <typename F>
decltype(auto) grow_stack(F&& fn, std::size_t red_zone = STACK_RED_ZONE) {
    if (remaining_stack() >= red_zone) return std::forward<F>(fn)();
    using R = std::invoke_result_t<F>;
    if constexpr (std::is_void_v<R>) {
        run_on_new_segment([](void* p) { (*static_cast<std::remove_reference_t<F>*>(p))(); }, &fn,
                           STACK_SEGMENT_SIZE);
    } else {
        struct Call {
            std::remove_reference_t<F>* fn;
            alignas(R) unsigned char result[sizeof(R)];
        } call{&fn, {}};
        run_on_new_segment(
            [](void* p) {
                auto* c = static_cast<Call*>(p);
                ::new (static_cast<void*>(c->result)) R((*c->fn)());
            },
            &call, STACK_SEGMENT_SIZE);
        R* result = std::launder(reinterpret_cast<R*>(call.result));
        R out(std::move(*result));
        result->~R();
        return out;
    }
}

} // namespace quorvane

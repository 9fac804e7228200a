// The parser's stages (the parser, the compile-time rules and their symbol table, private-name
// rewriting) recurse on stack segments. A segment refused under the memory limit fails the
// step as a syntax error would, so the stage unwinds in the ordinary way, and is noted for the
// stage's entry point, which reports the memory-limit error instead of any syntax error.
#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>

#include "runtime/interpreter_error.hpp"
#include "runtime/stack.hpp"

namespace quorvane::parser {

// The first refused segment of a stage: the accounted bytes it would have made, 0 while none.
struct StackRefusal {
    std::uint64_t used = 0;

    explicit operator bool() const { return used != 0; }
    void note(std::uint64_t bytes) {
        if (!used) used = bytes ? bytes : 1;
    }
};

// grow_stack for a step that answers a null node, false or nothing on failure.
template <typename F>
decltype(auto) deeper(StackRefusal& refusal, F&& fn) {
    using R = std::invoke_result_t<F>;
    return grow_stack_or(std::forward<F>(fn), [&refusal](std::uint64_t used) -> R {
        refusal.note(used);
        if constexpr (!std::is_void_v<R>) return R{};
    });
}

// The memory-limit error of `refusal`.
error::InterpreterError refusal_error(const StackRefusal& refusal);

} // namespace quorvane::parser

// A builtin that calls or steps a value it wraps (a partial's function, a staticmethod's
// callable, the iterators a map or zip steps) is one call level, as CPython counts a call of a
// Python object made from C, and runs on growable stack: a chain of such wrappers, however
// long, ends in RecursionError at the recursion limit instead of overflowing the native stack.
#pragma once

#include <type_traits>
#include <utility>

#include "runtime/stack.hpp"
#include "runtime/state.hpp"

namespace quorvane::eval::functions {

// The RecursionError of a wrapper's call past the limit, worded as CPython's.
EvalError nested_recursion_error(const state::InterpreterState& s);

// Each such call is an operation too: a step through thousands of wrappers that gives one item
// meets the time limit and cancellation as a loop over them would.
template <typename F>
std::invoke_result_t<F> nested_call(F&& fn) {
    state::InterpreterState* s = state::current_or_null();
    if (!s) [[unlikely]]
        return std::forward<F>(fn)();
    QV_TRY(s->increment_ops());
    Result<std::uint32_t> saved = s->enter_call();
    if (!saved) [[unlikely]]
        return fail(nested_recursion_error(*s));
    const state::CallExit leave{*s, *saved};
    return grow_stack(s->stack_window, std::forward<F>(fn));
}

} // namespace quorvane::eval::functions

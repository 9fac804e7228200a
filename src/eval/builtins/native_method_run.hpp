// The run of a method in C++ standing for a library class's function, in line for the walks that
// run one at every step: one operation, a call level, the stack checked, as a call of the
// function it stands for.
#pragma once

#include <span>

#include "objects/function_object.hpp"
#include "runtime/stack.hpp"
#include "runtime/state.hpp"

namespace quorvane::eval::builtins {

[[gnu::always_inline]] inline Result<value::NativeOutcome>
run_method_inline(state::InterpreterState& s, value::NativeMethod method, const Value& self,
                  std::span<const Value> args, Value& out) {
    QV_TRY(s.increment_ops());
    const std::uint32_t saved = QV_TRY(s.enter_call());
    Result<value::NativeOutcome> r =
        grow_stack(s.stack_window, [&] { return method(self, args, out); });
    s.leave_call(saved);
    return r;
}

} // namespace quorvane::eval::builtins

// Calling a special method found in a class's DunderTable, inlined into the operator paths:
// a plain function takes `self` and the arguments straight into its frame, with no bound
// method and no argument vector.
#pragma once

#include "eval/classes/class_lookup.hpp"
#include "eval/functions/call_frame.hpp"
#include "eval/internal.hpp"
#include "objects/function_object.hpp"
#include "runtime/state.hpp"

namespace quorvane::eval::protocol {

// `method(self, *args)` for a method entry of self's class. The function is held for the
// call, which may rebind the class entry it was read from.
template <typename... A>
[[gnu::always_inline]] inline Result<Value> call_dunder_entry(const Value& method,
                                                              const Value& self, const A&... args) {
    if (method.is(Kind::Function) || method.is(Kind::Lambda)) [[likely]] {
        const Value held = method;
        auto& fn = *held.as<value::FunctionObject>();
        if (functions::binds_in_place(fn, 1 + sizeof...(A))) [[likely]] {
            state::InterpreterState& s = state::current();
            return grow_stack(s.stack_window, [&] {
                functions::InPlaceCall call(s, fn);
                call.push(self);
                (call.push(args), ...);
                return call.run();
            });
        }
        const Value list[] = {args..., Value()};
        return classes::call_with_first(held, self, Args{{list, sizeof...(A)}, {}});
    }
    const Value list[] = {args..., Value()};
    return classes::call_special(self, Value(method), Symbol{}, Args{{list, sizeof...(A)}, {}});
}

} // namespace quorvane::eval::protocol

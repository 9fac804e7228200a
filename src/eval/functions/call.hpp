// The one entry that calls any callable value: user functions and lambdas, builtins, bound
// methods, classes, partials, cache wrappers, host tools. Builtin code that calls user code
// (sort keys, map, callbacks) goes through it too.
#pragma once

#include "objects/args.hpp"
#include "objects/error.hpp"

namespace quorvane::value {
struct FunctionObject;
struct CellObject;
struct GeneratorFrame;
template <typename T>
class Ref;
} // namespace quorvane::value

namespace quorvane::state {
class InterpreterState;
} // namespace quorvane::state

namespace quorvane::eval::functions {

Result<Value> call_value(const Value& callee, const Args& args);
// call_value of a user function or lambda, in the run of state `s`. The arguments come by
// reference: a copy of their four words would be stored as words and reloaded in pairs,
// stalling store forwarding.
Result<Value> call_function(state::InterpreterState& s, value::FunctionObject& fn,
                            const Args& args);

// Binds a call's arguments into a fresh frame of `fn` (its slots unbound, its cells empty),
// with CPython's checks and messages, and makes the cells of the call.
Result<void> bind_frame(value::FunctionObject& fn, const Args& args, Value* locals,
                        value::Ref<value::CellObject>* cells);
// Runs the body of `fn` in slots and cells already bound; its yields suspend `generator` (an
// awaited coroutine runs this way, inside the body that awaits it).
Result<Value> run_bound_body(value::FunctionObject& fn, Value* locals,
                             value::Ref<value::CellObject>* cells,
                             value::GeneratorFrame* generator);

} // namespace quorvane::eval::functions

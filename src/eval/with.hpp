// The with and async with statements and the context-manager protocol they call.
#pragma once

#include <span>

#include "eval/entered_manager.hpp"
#include "eval/frame.hpp"
#include "objects/error.hpp"
#include "parser/ast.hpp"

namespace quorvane::eval {

// Enters the items left to right, runs the body, exits the entered managers right to left.
// A manager whose enter method succeeded is always exited, whatever fails after it.
Result<void> eval_with(Frame& f, const ast::With* w, bool async);
// The same with `body(f, context)` run inside the managers in place of the statement's block,
// and, when `items` is given, each item's manager evaluated and what its enter method gave
// bound by `items` in place of the tree-walker.
using WithBody = Result<void> (*)(Frame& f, const void* context);
struct WithItems {
    Result<Value> (*manager)(Frame& f, std::uint32_t index, const void* context);
    Result<void> (*bind)(Frame& f, std::uint32_t index, Value entered, const void* context);
};
Result<void> run_with(Frame& f, const ast::With* w, bool async, WithBody body, const void* context,
                      const WithItems* items = nullptr);

// One item of a with statement, for a body that runs the statement in steps: its manager
// evaluated, checked and entered (the manager comes back with its exit method), then what the
// enter method gave bound to the item's target, with the outcome of that in `bound`. Once
// entered, a manager is exited by exit_with_item with the outcome of what ran inside it (flows
// as the tree-walker signals them), whatever that was; what leaves is that outcome or what the
// exit makes of it.
Result<EnteredManager> enter_with_item(Frame& f, const ast::WithItem* item, Result<void>& bound);
Result<void> exit_with_item(Frame& f, const EnteredManager& entered, Result<void> r);

// `manager.name(*args)` for the protocol: the method of the manager's class for user
// objects, the builtin managers' own answers otherwise.
Result<Value> call_context_method(const Value& manager, Symbol name, std::span<const Value> args);

// The three arguments of an exit method for the failure that left the block: the exception
// class, the exception and None; None three times for control flow. Host-facing errors are
// passed as the exception an except clause would see.
Result<void> build_exit_args(const EvalError* failure, Value (&out)[3]);

} // namespace quorvane::eval

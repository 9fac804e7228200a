// Function and lambda bodies run in their compiled form (eval/compiled/nodes.hpp), compiled once,
// at the first call; so do the loops and comprehensions the tree-walker reaches (in module code,
// class bodies and the blocks it runs), at their first run.
#pragma once

#include "eval/frame.hpp"
#include "objects/error.hpp"

namespace quorvane::ast {
struct FunctionDef;
struct Lambda;
struct Stmt;
struct Expr;
struct While;
struct For;
} // namespace quorvane::ast

namespace quorvane::eval {

class Walk;

// Runs the statements of the body of `def` in `f`, a frame of one of its functions: the value
// a return gives, None when the body ends without one.
Result<Value> run_compiled_body(Frame& f, const ast::FunctionDef* def);
// Runs the body of `fn`, a plain function or lambda (no generator or coroutine), in a frame of
// the bound slots `locals` and no cells: the value it gives.
Result<Value> run_compiled_function(state::InterpreterState& s, value::FunctionObject& fn,
                                    Value* locals);
// The value of the body of `lambda` in `f`, a frame of one of its functions.
Result<Value> run_compiled_lambda(Frame& f, const ast::Lambda* lambda);
// Runs the for or while statement `loop` as eval_stmt runs it: return, break and continue
// leave it as failures.
Result<void> run_compiled_loop(Frame& f, const ast::Stmt* loop);
// The rest of a loop the tree-walker began, in its compiled form, as run_compiled_loop would
// run it from there: the while loop `loop` from its pass `count` on, or the for loop `loop` over
// what `walk` has left.
Result<void> run_compiled_while_from(Frame& f, const ast::While* loop, std::uint64_t count);
Result<void> run_compiled_for_from(Frame& f, const ast::For* loop, Walk& walk);
// The value of the list, set or dict comprehension `e` (without async clauses or awaits) as
// eval_expr_in_place gives it: its node's operation and level are already entered.
Result<Value> run_compiled_comprehension(Frame& f, const ast::Expr* e);

} // namespace quorvane::eval

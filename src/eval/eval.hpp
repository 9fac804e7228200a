// eval/: the evaluator: statements, expressions, names, classes, calls (functions/), builtin
// methods (functions/methods/, one file per type), modules (modules/, one per module) and
// formatting (format/). It may include every lower folder.
//
// The evaluator: plain functions over the syntax tree, each returning Result. One operation
// is charged per statement and per expression node. Statement failures leave stamped with the
// statement's line (" (at line {})" for host-facing errors, `stamped_line` for exceptions).
#pragma once

#include "eval/frame.hpp"
#include "objects/error.hpp"
#include "parser/ast.hpp"

namespace quorvane::eval {

Result<Value> eval_expr(Frame& f, const ast::Expr* e);
Result<void> eval_stmt(Frame& f, const ast::Stmt* s);
// Runs a block: the first failure (control flow included) ends it.
Result<void> eval_body(Frame& f, ast::Span<ast::Stmt*> body);

// Stamps a failure leaving the statement at `line`: control flow passes unchanged.
EvalError stamp_line(EvalError e, std::uint32_t line);

// The SyntaxError-kind failure of a construct the evaluator does not run yet.
EvalError not_supported(std::string_view what);

} // namespace quorvane::eval

// The except clauses of a try statement, shared by the tree-walker and the compiled form.
#pragma once

#include "eval/frame.hpp"
#include "objects/error.hpp"

namespace quorvane::ast {
struct Try;
}

namespace quorvane::eval {

// Runs the except clause of `t` that matches `failure`, what the try body raised; `failure`
// itself leaves when none matches.
Result<void> handle_try_failure(Frame& f, const ast::Try* t, EvalError failure);

} // namespace quorvane::eval

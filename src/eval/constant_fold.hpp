// Constant folding as CPython's compiler does it before code generation: constants, tuples of
// constants, and unary, binary and subscript operations on constants whose result is cheap.
#pragma once

#include <optional>

#include "eval/eval.hpp"

namespace quorvane::eval {

// The value CPython folds `e` to, or none when it leaves `e` to run time (a name, a call, an
// operation that fails or whose result would be large).
std::optional<Value> fold_constant(Frame& f, const ast::Expr* e);

} // namespace quorvane::eval

// Function and lambda bodies run in their compiled form (eval/compiled/nodes.hpp), compiled once,
// at the first call.
#pragma once

#include "eval/frame.hpp"
#include "objects/error.hpp"

namespace quorvane::ast {
struct FunctionDef;
struct Lambda;
} // namespace quorvane::ast

namespace quorvane::eval {

// Runs the statements of the body of `def` in `f`, a frame of one of its functions: the value
// a return gives, None when the body ends without one.
Result<Value> run_compiled_body(Frame& f, const ast::FunctionDef* def);
// The value of the body of `lambda` in `f`, a frame of one of its functions.
Result<Value> run_compiled_lambda(Frame& f, const ast::Lambda* lambda);

} // namespace quorvane::eval

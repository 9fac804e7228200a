// Function bodies run in their compiled form (eval/compiled/nodes.hpp), compiled once, at the
// first call.
#pragma once

#include "eval/frame.hpp"
#include "objects/error.hpp"

namespace quorvane::ast {
struct FunctionDef;
}

namespace quorvane::eval {

// Runs the statements of the body of `def` in `f`, a frame of one of its functions: the value
// a return gives, None when the body ends without one.
Result<Value> run_compiled_body(Frame& f, const ast::FunctionDef* def);

} // namespace quorvane::eval

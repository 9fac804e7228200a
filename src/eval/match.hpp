// The match statement with every pattern kind.
#pragma once

#include "eval/frame.hpp"
#include "objects/error.hpp"
#include "parser/ast.hpp"

namespace quorvane::eval {

Result<void> eval_match(Frame& f, const ast::Match* m);

} // namespace quorvane::eval

// try statements with except* clauses.
#pragma once

#include "eval/frame.hpp"
#include "objects/error.hpp"
#include "parser/ast.hpp"

namespace quorvane::eval::exceptions {

Result<void> eval_try_star(Frame& f, const ast::Try* t);

} // namespace quorvane::eval::exceptions

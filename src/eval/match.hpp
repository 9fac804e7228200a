// The match statement with every pattern kind.
#pragma once

#include <cstdint>

#include "eval/frame.hpp"
#include "objects/error.hpp"
#include "parser/ast.hpp"

namespace quorvane::eval {

Result<void> eval_match(Frame& f, const ast::Match* m);
// The subject evaluated and matched against the cases in order, the captures of the first that
// matches (and whose guard holds) bound: its index, -1 when none does.
Result<std::int32_t> matching_case(Frame& f, const ast::Match* m);

} // namespace quorvane::eval

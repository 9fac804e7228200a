// Augmented assignment on builtin containers that Python changes in place, so every alias
// sees the change: list and array `+=` and `*=`, set `|=` `&=` `-=` `^=`, dict `|=`, Counter
// `+=` `-=` `|=` `&=`, deque `+=` and `*=`, bytearray `+=` and `*=`.
#pragma once

#include <optional>

#include "objects/error.hpp"
#include "parser/ast.hpp"

namespace quorvane::eval::builtins {

// The changed container `a`, or nothing when `a op= b` is no in-place operation of a's kind
// (the binary operator then decides).
Result<std::optional<Value>> builtin_inplace_op(ast::Operator op, const Value& a, const Value& b);
// The kinds whose `+=` concatenates in place: list, deque, array and bytearray.
bool concatenates_in_place(Kind kind);

} // namespace quorvane::eval::builtins

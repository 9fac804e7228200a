// Constant folding as CPython's compiler does it before code generation: constants, tuples of
// constants, and unary, binary and subscript operations on constants whose result is cheap.
//
// Nodes CPython folds are computed once: the first evaluation runs in full, then `keep_fold`
// keeps the value in the node's FoldCache (owned by the tree) and later evaluations take it
// from there, charging the same operations.
#pragma once

#include <deque>
#include <optional>

#include "eval/eval.hpp"
#include "runtime/state.hpp"

namespace quorvane::eval {

// The value CPython folds `e` to, or none when it leaves `e` to run time (a name, a call, an
// operation that fails or whose result would be large).
std::optional<Value> fold_constant(Frame& f, const ast::Expr* e);

// Whether CPython folds `a op b` on constants: results that would be large are left to run
// time, as are `%` formatting of text and `@`.
bool binop_folds(ast::Operator op, const Value& a, const Value& b);

// Records `v`, what the Constant, BinOp, UnaryOp or Tuple node `e` just evaluated to, when the
// node folds: its operands are folded nodes or literals and, for a BinOp, whose two operand
// values are `operands`, `binop_folds` holds. A text or bytes equal to one the tree already
// keeps becomes that object in `v`.
void keep_fold(Frame& f, const ast::Expr* e, const ast::FoldCache& cache, Value& v,
               const Value* operands = nullptr);

// Folds every literal of `body` whose value holds no object (None, booleans, Ellipsis, ints
// that fit 64 bits, floats) as its first evaluation would, keeping the values in `kept`: the
// nodes of a tree shared read-only between interpreters are then never written by a run.
void fold_plain_literals(ast::Span<ast::Stmt*> body, std::deque<Value>& kept);

// The kept value of a folded node whose own operation is charged and whose nesting level is
// entered: the operations of its operands are charged at once. Null when the node must be
// evaluated in full, because a check point of the operation count or the nesting limit falls
// within it, so limits and their errors stay as the full evaluation gives them.
inline const Value* folded_value(state::InterpreterState& s, const ast::FoldCache& c) {
    if (c.state != ast::FoldCache::Folded) return nullptr;
    const std::uint64_t rest = c.ops - 1;
    if (s.ops + rest >= s.ops_check_at || s.nesting_depth + c.depth > s.limits.max_recursion_depth)
        return nullptr;
    s.ops += rest;
    return static_cast<const Value*>(c.value);
}

// The kept value of a folded node before its own operation is charged: all its operations at
// once, when they reach no check point and its levels fit under the nesting limit, as charging
// the node's operation, entering its level and `folded_value` would give. Null otherwise.
inline const Value* folded_at_once(state::InterpreterState& s, const ast::FoldCache& c) {
    if (c.state != ast::FoldCache::Folded || s.ops + c.ops >= s.ops_check_at ||
        s.nesting_depth + 1 + c.depth > s.limits.max_recursion_depth)
        return nullptr;
    s.ops += c.ops;
    return static_cast<const Value*>(c.value);
}

} // namespace quorvane::eval

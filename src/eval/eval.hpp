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

// The commonest leaves read in place, charged as eval_expr charges them: a bound local slot, a
// bound module variable or a literal already built (kept in its node). Null for other nodes, and
// when the operation charged would reach a check point, so eval_expr makes the checks.
inline const Value* leaf_value(Frame& f, const ast::Expr* e) {
    const Value* v;
    if (e->kind == ast::ExprKind::Name) {
        const auto* n = e->as<ast::Name>();
        const NameRef ref = NameRef::decode(n->slot);
        if (ref.kind == NameKind::Local) {
            v = &f.locals[ref.index];
            if (is_unbound(*v)) return nullptr;
        } else if (ref.kind == NameKind::Global) {
            v = globals_of(f).find(n->id);
            if (!v) return nullptr;
        } else {
            return nullptr;
        }
    } else if (e->kind == ast::ExprKind::Constant) {
        v = static_cast<const Value*>(e->as<ast::Constant>()->fold.value);
        if (!v) return nullptr;
    } else {
        return nullptr;
    }
    state::InterpreterState& s = *f.state;
    if (s.ops + 1 >= s.ops_check_at) [[unlikely]]
        return nullptr;
    ++s.ops;
    return v;
}

// eval_expr with the leaves of `leaf_value` read without a call.
inline Result<Value> eval_operand(Frame& f, const ast::Expr* e) {
    if (const Value* v = leaf_value(f, e)) return *v;
    return eval_expr(f, e);
}
// The truth the operand `e` of an `and`/`or` on `line` was found to have as it gave its
// value, when a test on that same line found it (see KnownTruth); -1 otherwise.
inline int known_truth(const state::InterpreterState& s, const ast::Expr* e, std::uint32_t line) {
    const auto& k = s.known_truth;
    return k.of == e && k.line == line ? k.truth : -1;
}
// `of`, an `and`/`or`, gave a value whose truth it found to be `truth`.
inline void note_truth(state::InterpreterState& s, const ast::Expr* of, bool truth) {
    s.known_truth = {of, of->pos.lineno, truth};
}
// `to` gave the value its operand `from` gave, with the truth known of it.
inline void pass_truth(state::InterpreterState& s, const ast::Expr* from, const ast::Expr* to) {
    s.known_truth.of = s.known_truth.of == from ? to : nullptr;
}
inline void forget_truth(state::InterpreterState& s) {
    s.known_truth.of = nullptr;
}
// The truth of `e` as `if`, `while`, `assert`, conditional expressions and comprehension
// conditions test it.
Result<bool> eval_test(Frame& f, const ast::Expr* e);
// Whether such a test is decided by the truth of its parts, as CPython's jumps decide it:
// `and`, `or`, if-expressions and comparison chains, and `not` over them. Each part's truth is
// then asked once (the value form asks the chosen part's truth again, running a `__bool__`
// twice).
bool tests_by_parts(const ast::Expr* e);
Result<void> eval_stmt(Frame& f, const ast::Stmt* s);
// Runs a block: the first failure (control flow included) ends it.
Result<void> eval_body(Frame& f, ast::Span<ast::Stmt*> body);

// Stamps a failure leaving the statement at `line`: control flow passes unchanged.
EvalError stamp_line(EvalError e, std::uint32_t line);

// The SyntaxError-kind failure of a construct the evaluator does not run yet.
EvalError not_supported(std::string_view what);

} // namespace quorvane::eval

/*
 * Tells from the tree alone whether an assignment has the append form, so that its caller can
 * choose how to evaluate the value.
 */
#include "eval/str_append.hpp"

#include "eval/code.hpp"
#include "eval/names.hpp"

namespace quorvane::eval {

using namespace ast;

bool appends_to_target(const Assign* a) {
    const Expr* t = a->targets[0];
    if (a->targets.size != 1 || a->value->kind != ExprKind::BinOp || t->kind != ExprKind::Name ||
        is_protected_name(t->as<Name>()->id))
        return false;
    const NameKind kind = NameRef::decode(t->as<Name>()->slot).kind;
    if (kind != NameKind::Local && kind != NameKind::Global) return false;
    const BinOp* b = a->value->as<BinOp>();
    const Expr* left = b->left;
    // `t = t + x + y` is refused: it parses as `(t + x) + y`, whose left side is no name.
    return b->op == Operator::Add && left->kind == ExprKind::Name &&
           left->as<Name>()->id == t->as<Name>()->id &&
           left->as<Name>()->slot == t->as<Name>()->slot;
}

} // namespace quorvane::eval

// Statements that bind or unbind names in general storage: `name op= value` on a name that is
// no local slot, del, def, class, and lambda expressions.
#include "eval/compiled/nodes.hpp"
#include "eval/compiled/walker_parts.hpp"
#include "eval/internal.hpp"
#include "eval/names.hpp"
#include "eval/str_append.hpp"

namespace quorvane::eval::compiled {

using namespace ast;

namespace {

// A simple statement's failure carries its line.
Step finish(const Frame& f, Result<void> r, const SNode& n) {
    if (!r) [[unlikely]]
        return fail(stamped(f, std::move(r).error(), n.stmt));
    return Flow::Next;
}

// `name op= value` on a module variable, a cell or a class namespace's name: the current value
// is read before the right side runs.
Step aug_assign_name(Frame& f, const SNode& n, Value&) {
    QV_TRY(enter_stmt(*f.state));
    const AugAssign* a = n.stmt->as<AugAssign>();
    const Name* name = a->target->as<Name>();
    const NameRef ref = NameRef::decode(name->slot);
    return finish(
        f,
        [&]() -> Result<void> {
            Value current = QV_TRY(load_name(f, name->id, ref));
            Value rhs = QV_TRY(run(f, n.e));
            if (a->op == Operator::Add &&
                QV_TRY(append_in_place(name_place(f, name->id, ref), current, rhs)))
                return {};
            Value result = QV_TRY(inplace_op(a->op, current, rhs));
            return store_name(f, name->id, ref, std::move(result));
        }(),
        n);
}

Step delete_stmt(Frame& f, const SNode& n, Value&) {
    QV_TRY(enter_stmt(*f.state));
    return finish(
        f,
        [&]() -> Result<void> {
            for (const Expr* t : n.stmt->as<Delete>()->targets) QV_TRY(delete_target(f, t));
            return {};
        }(),
        n);
}

// def: the decorators are compiled nodes, evaluated top to bottom before the function exists.
Step function_def(Frame& f, const SNode& n, Value&) {
    QV_TRY(enter_stmt(*f.state));
    const FunctionDef* d = n.stmt->as<FunctionDef>();
    return finish(
        f,
        [&]() -> Result<void> {
            const NameRef ref = QV_TRY(definition_ref(f, d));
            if (n.count == 0) return bind_function(f, d, ref, {});
            std::vector<Value> decorators;
            decorators.reserve(n.count);
            for (std::uint32_t i = 0; i < n.count; ++i) {
                auto v = run(f, n.kids[i]);
                if (!v)
                    return fail(stamp_line(std::move(v).error(), d->decorator_list[i]->pos.lineno));
                decorators.push_back(std::move(*v));
            }
            return bind_function(f, d, ref, decorators);
        }(),
        n);
}

Step class_def(Frame& f, const SNode& n, Value& ret) {
    return compound(f, n.stmt, [&]() -> Step {
        return from_walked(classes::eval_class_def(f, n.stmt->as<ClassDef>()), ret);
    });
}

Result<Value> lambda(Frame& f, const ENode& n) {
    return nested(
        f, QV_NODE_BODY {
            const Lambda* l = n.expr->as<Lambda>();
            return make_function(f, l->scope, l->args, Symbol{}, nullptr, l);
        });
}

// `name := value`: the value is bound, then is the expression's.
Result<Value> named(Frame& f, const ENode& n) {
    return nested(
        f, QV_NODE_BODY {
            Value v = QV_TRY(run(f, n.left));
            const Name* target = n.expr->as<NamedExpr>()->target->as<Name>();
            QV_TRY(store_name(f, target->id, NameRef::decode(target->slot), v));
            return v;
        });
}

} // namespace

const SNode* compile_aug_assign_name(Compiler& c, const AugAssign* a) {
    const ENode* value = c.expr(a->value);
    SNode& n = c.stmt_node(aug_assign_name, a);
    n.e = value;
    return &n;
}

const SNode* compile_delete(Compiler& c, const Delete* d) {
    return &c.stmt_node(delete_stmt, d);
}

const SNode* compile_function_def(Compiler& c, const FunctionDef* d) {
    const ENode* const* decorators = c.list(d->decorator_list);
    SNode& n = c.stmt_node(function_def, d);
    n.kids = decorators;
    n.count = d->decorator_list.size;
    return &n;
}

const SNode* compile_class_def(Compiler& c, const ClassDef* d) {
    return &c.stmt_node(class_def, d);
}

const ENode* compile_named(Compiler& c, const NamedExpr* e) {
    const ENode* value = c.expr(e->value);
    ENode& n = c.expr_node(named, e);
    n.left = value;
    return &n;
}

const ENode* compile_lambda(Compiler& c, const Lambda* l) {
    return &c.expr_node(lambda, l);
}

} // namespace quorvane::eval::compiled

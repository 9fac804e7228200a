// Attribute reads through the site's cache, and subscripts.
#include "eval/attribute_cache.hpp"
#include "eval/compiled/nodes.hpp"
#include "eval/internal.hpp"
#include "tools/resolver.hpp"

namespace quorvane::eval::compiled {

using namespace ast;

namespace {

Result<Value> attribute(Frame& f, const ENode& n) {
    return nested(f, [&]() -> Result<Value> {
        Value object = QV_TRY(tools::resolve(QV_TRY(run(f, n.left))));
        return site_get_attribute(object, n.expr->as<Attribute>());
    });
}

// `local.name`: the slot is read in place, charged as a leaf.
Result<Value> local_attribute(Frame& f, const ENode& n) {
    return nested(f, [&]() -> Result<Value> {
        state::InterpreterState& s = *f.state;
        const Value& v = f.locals[n.slot];
        // No code that runs for the read can rebind a slot of this frame.
        if (!is_unbound(v) && !v.is(Kind::LazyProxy) && s.ops + 1 < s.ops_check_at) [[likely]] {
            ++s.ops;
            return site_get_attribute(v, n.expr->as<Attribute>());
        }
        Value object = QV_TRY(tools::resolve(QV_TRY(run(f, n.left))));
        return site_get_attribute(object, n.expr->as<Attribute>());
    });
}

Result<Value> subscript(Frame& f, const ENode& n) {
    return nested(f, [&]() -> Result<Value> {
        Value container = QV_TRY(tools::resolve(QV_TRY(run(f, n.left))));
        Value key = QV_TRY(tools::resolve(QV_TRY(run(f, n.right))));
        return get_item(container, key);
    });
}

} // namespace

const ENode* compile_attribute(Compiler& c, const Attribute* a) {
    // A refused name before the dot may still name an imported module: the tree-walker
    // decides.
    if (a->ctx != ExprContext::Load ||
        (a->value->kind == ExprKind::Name &&
         NameRef::decode(a->value->as<Name>()->slot).kind == NameKind::Blocked))
        return walked_expr(c, a);
    const ENode* object = c.expr(a->value);
    const bool local = leaf_of(a->value) == Leaf::Local;
    ENode& n = c.expr_node(local ? local_attribute : attribute, a);
    n.left = object;
    if (local) n.slot = NameRef::decode(a->value->as<Name>()->slot).index;
    return &n;
}

const ENode* compile_subscript(Compiler& c, const Subscript* s) {
    if (s->ctx != ExprContext::Load) return walked_expr(c, s);
    const ENode* container = c.expr(s->value);
    const ENode* key = c.expr(s->slice);
    ENode& n = c.expr_node(subscript, s);
    n.left = container;
    n.right = key;
    return &n;
}

} // namespace quorvane::eval::compiled

// Attribute reads through the site's cache, and subscripts; local receivers and keys are read
// in place.
#include "eval/attribute_cache.hpp"
#include "eval/compiled/nodes.hpp"
#include "eval/internal.hpp"
#include "tools/resolver.hpp"

namespace quorvane::eval::compiled {

using namespace ast;

namespace {

// The value of a child for reading, a pending tool result resolved: a bound local slot in
// place (charged as its read; no code that runs for the read can rebind a slot of this frame),
// else the value evaluated into `holder`.
inline Result<const Value*> operand(Frame& f, const ENode* n, Value& holder, bool in_place = true) {
    if (in_place && n->leaf == Leaf::Local) {
        state::InterpreterState& s = *f.state;
        const Value& v = f.locals[n->slot];
        if (!is_unbound(v) && !v.is(Kind::LazyProxy) && s.ops + 1 < s.ops_check_at) [[likely]] {
            ++s.ops;
            return &v;
        }
    }
    holder = QV_TRY(run(f, n));
    if (holder.is(Kind::LazyProxy)) [[unlikely]]
        holder = QV_TRY(tools::resolve_lazy(holder));
    return &holder;
}

Result<Value> attribute(Frame& f, const ENode& n) {
    return nested(f, [&]() -> Result<Value> {
        Value holder;
        const Value* object = QV_TRY(operand(f, n.left, holder));
        return site_get_attribute(*object, n.expr->as<Attribute>());
    });
}

Result<Value> subscript(Frame& f, const ENode& n) {
    return nested(f, [&]() -> Result<Value> {
        Value held_container, held_key;
        // A key that is no leaf may rebind the container's name (:=): the container is held.
        const Value* container =
            QV_TRY(operand(f, n.left, held_container, n.right->leaf != Leaf::Other));
        const Value* key = QV_TRY(operand(f, n.right, held_key));
        return get_item(*container, *key);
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
    ENode& n = c.expr_node(attribute, a);
    n.left = object;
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

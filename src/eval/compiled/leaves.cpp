// Names, literals and the expressions the tree-walker runs.
#include <type_traits>

#include "eval/compiled/decide.hpp"
#include "eval/names.hpp"
#include "objects/function_object.hpp"
#include "parser/visit.hpp"

namespace quorvane::eval::compiled {

using namespace ast;

namespace {

// The fallback handler walked_expr installs: the node carries nothing but its expression, and
// eval_expr does the whole evaluation. No operation is charged here, unlike in the name handlers
// below.
Result<Value> walked(Frame& f, const ENode& n) {
    return eval_expr(f, n.expr);
}

Result<Value> local_name(Frame& f, const ENode& n) {
    QV_TRY(f.state->increment_ops());
    const Value& v = f.locals[n.slot];
    // An unbound slot is not an error at this point: the lookup is handed to load_name with the
    // same kind and index, so the fast path needs just this one test.
    if (!is_unbound(v)) [[likely]]
        return v;
    return load_name(f, n.expr->as<Name>()->id, {NameKind::Local, n.slot});
}

Result<Value> global_name(Frame& f, const ENode& n) {
    state::InterpreterState& s = *f.state;
    QV_TRY(s.increment_ops());
    // The name is taken from the syntax tree. The id compile_name also puts in the node's slot is
    // not read here.
    return load_global(s, globals_of(f), n.expr->as<Name>()->id);
}

// A variable shared with nested functions: a cell of this call, or of the function's closure.
Result<Value> cell_name(Frame& f, const ENode& n) {
    QV_TRY(f.state->increment_ops());
    const value::CellObject& c = *f.cells[n.slot];
    if (c.bound) [[likely]]
        return c.value;
    return load_name(f, n.expr->as<Name>()->id, {NameKind::Cell, n.slot});
}

Result<Value> free_name(Frame& f, const ENode& n) {
    QV_TRY(f.state->increment_ops());
    // Differs from cell_name in where the cell lives: the index counts into the running function's
    // closure, so the frame must have its function set.
    const value::CellObject& c = *f.function->closure[n.slot];
    if (c.bound) [[likely]]
        return c.value;
    return load_name(f, n.expr->as<Name>()->id, {NameKind::Free, n.slot});
}

Result<Value> inline_literal(Frame& f, const ENode& n) {
    QV_TRY(f.state->increment_ops());
    return n.k;
}

// A literal whose object the node keeps once built (text, bytes, big numbers); the first
// evaluation builds it.
Result<Value> kept_literal(Frame& f, const ENode& n) {
    const Constant* c = n.expr->as<Constant>();
    // Until the object has been built, eval_expr handles the whole evaluation and this handler
    // adds no charge. Once it is kept, the charge is made below before the object is returned.
    if (!c->fold.value) return eval_expr(f, c);
    QV_TRY(f.state->increment_ops());
    return *static_cast<const Value*>(c->fold.value);
}

} // namespace

// The result points at holder, not at a separate value, so it is good only while the caller keeps
// holder alive and unassigned. A lazy proxy is replaced by what it resolves to before the pointer
// is given out.
Result<const Value*> read_into(Frame& f, const ENode* n, Value& holder) {
    holder = QV_TRY(run(f, n));
    if (holder.is(Kind::LazyProxy)) [[unlikely]]
        holder = QV_TRY(tools::resolve_lazy(holder));
    return &holder;
}

// Writes out only when it returns true. leaf_of and compile_constant both ask this function, which
// keeps Leaf::Const in step with the nodes that carry their value in k.
bool inline_constant(const Constant* c, Value& out) {
    switch (c->value_kind) {
    case ConstantKind::None: out = Value(); return true;
    case ConstantKind::True: out = Value::from_bool(true); return true;
    case ConstantKind::False: out = Value::from_bool(false); return true;
    case ConstantKind::Int: out = Value::from_int(c->int_value); return true;
    case ConstantKind::Float: out = Value::from_float(c->float_value); return true;
    default: return false;
    }
}

namespace {

// How many nodes may_rebind_locals looks at before it assumes the worst: the question is asked
// at every operand of the tree being compiled, so a walk of the whole operand would make
// compiling a deeply nested expression quadratic, and would recurse as deep as it nests.
constexpr std::uint32_t REBIND_WALK_NODES = 256;

// The budget is shared by the whole walk, not given to each branch. Starting from 256, a tree of
// 256 harmless nodes is answered false, while a 257th visit finds 0 left and answers true.
bool may_rebind_within(const Expr* e, std::uint32_t& budget) {
    if (budget == 0) return true;
    --budget;
    switch (e->kind) {
    case ExprKind::NamedExpr:
    case ExprKind::Yield:
    case ExprKind::YieldFrom:
    case ExprKind::Await: return true;
    default: break;
    }
    bool found = false;
    // A child that is not a plain expression counts as rebinding without being looked into. Once
    // found is true, the remaining children are not walked and use no budget.
    for_each_child(const_cast<Expr*>(e), [&](const auto* child) {
        if constexpr (std::is_same_v<decltype(child), const Expr*>)
            found = found || may_rebind_within(child, budget);
        else
            found = true;
    });
    return found;
}

} // namespace

// Answers are kept by node address, including a true that came from running out of budget. Just
// the expression asked about is recorded, not the nodes beneath it.
bool Compiler::may_rebind_locals(const Expr* e) {
    if (const auto known = store_.rebinds.find(e); known != store_.rebinds.end())
        return known->second;
    std::uint32_t budget = REBIND_WALK_NODES;
    const bool found = may_rebind_within(e, budget);
    store_.rebinds.emplace(e, found);
    return found;
}

// A global name gives Other here; operand_leaf is the one that tells globals and attributes of
// locals apart.
Leaf leaf_of(const Expr* e) {
    if (e->kind == ExprKind::Name)
        return NameRef::decode(e->as<Name>()->slot).kind == NameKind::Local ? Leaf::Local
                                                                            : Leaf::Other;
    Value v;
    if (e->kind == ExprKind::Constant && inline_constant(e->as<Constant>(), v)) return Leaf::Const;
    return Leaf::Other;
}

Leaf operand_leaf(const Expr* e) {
    if (e->kind == ExprKind::Name && NameRef::decode(e->as<Name>()->slot).kind == NameKind::Global)
        return Leaf::Global;
    // As compile_attribute compiles it into local_attribute.
    if (e->kind == ExprKind::Attribute && e->as<Attribute>()->ctx == ExprContext::Load &&
        leaf_of(e->as<Attribute>()->value) == Leaf::Local)
        return Leaf::Attribute;
    return leaf_of(e);
}

// With a and b local and G global, `a < b`, `G < 3` and `a.x == 3` qualify, while `G < b`, `3 < a`
// and the chained `a < b < c` do not.
bool compares_fixed(const Compare* c) {
    if (c->ops.size != 1) return false;
    switch (c->ops[0]) {
    case CmpOp::Eq:
    case CmpOp::NotEq:
    case CmpOp::Lt:
    case CmpOp::LtE:
    case CmpOp::Gt:
    case CmpOp::GtE: break;
    default: return false;
    }
    const Leaf l = operand_leaf(c->left);
    const Expr* right = c->comparators[0];
    if (operand_leaf(right) == Leaf::Local) return l == Leaf::Local;
    return right->kind == ExprKind::Constant &&
           right->as<Constant>()->value_kind == ConstantKind::Int &&
           (l == Leaf::Local || l == Leaf::Global || l == Leaf::Attribute);
}

TestShape test_shape(const Expr* e) {
    switch (operand_leaf(e)) {
    case Leaf::Local: return TestShape::Local;
    case Leaf::Global: return TestShape::Global;
    case Leaf::Attribute: return TestShape::Attribute;
    case Leaf::Const: return TestShape::Const;
    default: break;
    }
    // Negation has shapes for a local and for an attribute of a local; `not G` with a global G
    // falls through to General.
    if (e->kind == ExprKind::UnaryOp && e->as<UnaryOp>()->op == UnaryOpKind::Not) {
        const Expr* operand = e->as<UnaryOp>()->operand;
        if (leaf_of(operand) == Leaf::Local) return TestShape::NotLocal;
        if (operand_leaf(operand) == Leaf::Attribute) return TestShape::NotAttribute;
    }
    return TestShape::General;
}

// The expression must be a name, an inline constant, or an attribute of a name. For an attribute,
// what gets stored is the slot of the object it is read from, not the attribute's name.
void set_leaf(ENode& n, const Expr* e, bool right) {
    if (e->kind == ExprKind::Attribute) e = e->as<Attribute>()->value;
    if (e->kind == ExprKind::Name) {
        const NameRef ref = NameRef::decode(e->as<Name>()->slot);
        (right ? n.slot2 : n.slot) =
            ref.kind == NameKind::Global ? e->as<Name>()->id.id : ref.index;
        return;
    }
    // Constants go to k whichever side they are on, so a node has room for one constant operand.
    inline_constant(e->as<Constant>(), n.k);
}

const ENode* walked_expr(Compiler& c, const Expr* e) {
    return &c.expr_node(walked, e);
}

const ENode* compile_name(Compiler& c, const Name* n) {
    const NameRef ref = NameRef::decode(n->slot);
    switch (ref.kind) {
    case NameKind::Local: {
        ENode& node = c.expr_node(local_name, n);
        node.slot = ref.index;
        node.leaf = Leaf::Local;
        return &node;
    }
    case NameKind::Global: {
        ENode& node = c.expr_node(global_name, n);
        node.slot = n->id.id;
        node.leaf = Leaf::Global;
        return &node;
    }
    case NameKind::Cell:
    case NameKind::Free: {
        // The leaf is left unset for cells and closure variables, matching leaf_of, which calls
        // them Other.
        ENode& node = c.expr_node(ref.kind == NameKind::Cell ? cell_name : free_name, n);
        node.slot = ref.index;
        return &node;
    }
    default: return walked_expr(c, n);
    }
}

const ENode* compile_constant(Compiler& c, const Constant* k) {
    Value v;
    if (!inline_constant(k, v)) return &c.expr_node(kept_literal, k);
    ENode& node = c.expr_node(inline_literal, k);
    node.k = v;
    node.leaf = Leaf::Const;
    return &node;
}

} // namespace quorvane::eval::compiled

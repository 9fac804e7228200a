// Comparisons and `and`/`or`. A single comparison of two leaves (local slots, inline constants),
// an identity or an order of ints, floats or strs, is decided in place when its three
// operations reach no check point; one of two arithmetic trees is tried unboxed
// (arith_tree.cpp).
#include "eval/compiled/decide.hpp"
#include "eval/operators.hpp"
#include "objects/cycle.hpp"
#include "objects/dict_body.hpp"
#include "objects/set_body.hpp"

namespace quorvane::eval::compiled {

using namespace ast;

int hashed_membership(const Value& needle, const Value& container) {
    switch (container.kind()) {
    case Kind::Dict:
    case Kind::OrderedDict:
    case Kind::Counter:
    case Kind::DefaultDict: return value::dict_holds_quick(*value::dict_body(container), needle);
    case Kind::Set:
    case Kind::Frozenset: return value::set_holds_quick(*value::set_body(container), needle);
    default: return -1;
    }
}

int flat_tuples_equal(const Value& x, const Value& y) {
    const std::span<const Value> a = value::tuple_items(x), b = value::tuple_items(y);
    if (cycle::detail::walk_depth != 0 || a.size() >= cycle::DepthGuard::SMALL_LEVEL) return -1;
    if (x.same_payload(y)) return 1;
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const Value &p = a[i], &q = b[i];
        if (p.same_payload(q)) continue;
        if (p.kind() != q.kind()) return -1;
        switch (p.kind()) {
        case Kind::Int:
            if (p.int_value() != q.int_value()) return 0;
            break;
        case Kind::Float:
            if (p.float_value() != q.float_value()) return 0;
            break;
        case Kind::String: {
            // Long texts take the full comparison, which checks the limits on them.
            const std::string_view u = value::str_view(p), v = value::str_view(q);
            if (u.size() > value::MAX_QUICK_TEXT || v.size() > value::MAX_QUICK_TEXT) return -1;
            if (u != v) return 0;
            break;
        }
        case Kind::None:
        case Kind::Bool: return 0;
        default: return -1;
        }
    }
    return a.size() == b.size();
}

namespace {

// As the tree-walker's chain: scalars decided in place, the rest by compare_op; a false link
// ends the chain with its result.
Result<Value> compare(Frame& f, const ENode& n) {
    return nested(
        f, QV_NODE_BODY {
            const Compare* c = n.expr->as<Compare>();
            Value left = QV_TRY(run(f, n.left));
            Value result;
            for (std::uint32_t i = 0; i < n.count; ++i) {
                Value right = QV_TRY(run(f, n.kids[i]));
                if (const int decided = decide_charged(*f.state, c->ops[i], left, right);
                    decided >= 0)
                    result = Value::from_bool(decided);
                else
                    result = QV_TRY(compare_op(c->ops[i], left, right));
                if (i + 1 == n.count) break;
                if (!QV_TRY(truthy(result))) return result;
                left = std::move(right);
            }
            return result;
        });
}

// compare() as a test: each comparison's truth asked once, as CPython's jumps ask it.
Truth test_compare(Frame& f, const ENode& n) {
    return nested(f, [&]() -> Truth {
        const Compare* c = n.expr->as<Compare>();
        Value left = QV_TRY(run(f, n.left));
        for (std::uint32_t i = 0;; ++i) {
            Value right = QV_TRY(run(f, n.kids[i]));
            bool t;
            if (const int decided = decide_charged(*f.state, c->ops[i], left, right); decided >= 0)
                t = decided != 0;
            else
                t = QV_TRY(truthy(QV_TRY(compare_op(c->ops[i], left, right))));
            if (!t || i + 1 == n.count) return t;
            left = std::move(right);
        }
    });
}

// A bound local's, a literal's or a bound module variable's value where it stands; null for
// other operands.
[[gnu::always_inline]] inline const Value* leaf_in_place(Frame& f, const ENode* n) {
    switch (n->leaf) {
    case Leaf::Local: {
        const Value& v = f.locals[n->slot];
        return is_unbound(v) ? nullptr : &v;
    }
    case Leaf::Const: return &n->k;
    case Leaf::Global: return globals_of(f).find(Symbol{n->slot});
    default: return nullptr;
    }
}

// The operators of a chain of two comparisons: read from its node, or fixed when it is
// compiled (`0 <= i < n`), so that ordering two ints needs no dispatch on the operator.
struct NodeOps {
    static CmpOp first(const Compare* c) { return c->ops[0]; }
    static CmpOp second(const Compare* c) { return c->ops[1]; }
};
template <CmpOp A, CmpOp B>
struct FixedOps {
    static constexpr CmpOp first(const Compare*) { return A; }
    static constexpr CmpOp second(const Compare*) { return B; }
};

// A link of operands other than two ints, out of line: each chain's handler keeps only its
// int case in place.
[[gnu::noinline]] int decide_other_link(CmpOp op, const Value& x, const Value& y,
                                        std::uint64_t& work) {
    return decide_values(op, x, y, work);
}

// One link of such a chain, as decide_values decides it.
[[gnu::always_inline]] inline int decide_link(CmpOp op, const Value& x, const Value& y,
                                              std::uint64_t& work) {
    if (x.is(Kind::Int) && y.is(Kind::Int)) return ordered(op, x.int_value(), y.int_value());
    return decide_other_link(op, x, y, work);
}

// A chain of two comparisons of local names, module variables and literals (`0 <= i < n`),
// decided in place as compare decides it, before the node's level is entered: reading them runs
// no code. Charged as the path through the level charges it: the node's operation, one for each
// operand read and the work of each link; a false first link leaves the last operand unread. -1
// when not decided so, with nothing charged.
template <typename Ops>
[[gnu::always_inline]] inline int decide_chain_in_place(Frame& f, const ENode& n) {
    state::InterpreterState& s = *f.state;
    if (!fits_in_one_step(s, 3)) return -1;
    const Value* a = leaf_in_place(f, n.left);
    const Value* b = leaf_in_place(f, n.kids[0]);
    if (!a || !b) return -1;
    const Compare* c = n.expr->as<Compare>();
    std::uint64_t work = 0;
    int decided = decide_link(Ops::first(c), *a, *b, work);
    if (decided < 0) return -1;
    std::uint64_t ops = 3;
    if (decided) {
        const Value* last = leaf_in_place(f, n.kids[1]);
        if (!last) return -1;
        decided = decide_link(Ops::second(c), *b, *last, work);
        if (decided < 0) return -1;
        ops = 4;
    }
    if (s.ops + ops + work >= s.ops_check_at) return -1;
    s.ops += ops + work;
    return decided;
}

template <typename Ops>
Result<Value> compare_chain2(Frame& f, const ENode& n) {
    if (const int decided = decide_chain_in_place<Ops>(f, n); decided >= 0)
        return Value::from_bool(decided);
    return compare(f, n);
}

template <typename Ops>
Truth test_chain2(Frame& f, const ENode& n) {
    if (const int decided = decide_chain_in_place<Ops>(f, n); decided >= 0) return decided != 0;
    return test_compare(f, n);
}

// The handlers of a chain of two comparisons of `first` then `second`: with both fixed for two
// orderings the same way (`lo <= i < hi`, `hi > i >= lo`), else reading them from the node.
std::pair<ExprFn, TestFn> chain2_handlers(CmpOp first, CmpOp second) {
    const auto fixed = []<CmpOp A, CmpOp B>() {
        return std::pair<ExprFn, TestFn>{compare_chain2<FixedOps<A, B>>,
                                         test_chain2<FixedOps<A, B>>};
    };
    const bool up = first == CmpOp::Lt || first == CmpOp::LtE;
    const bool down = first == CmpOp::Gt || first == CmpOp::GtE;
    if (up && second == CmpOp::Lt)
        return first == CmpOp::Lt ? fixed.operator()<CmpOp::Lt, CmpOp::Lt>()
                                  : fixed.operator()<CmpOp::LtE, CmpOp::Lt>();
    if (up && second == CmpOp::LtE)
        return first == CmpOp::Lt ? fixed.operator()<CmpOp::Lt, CmpOp::LtE>()
                                  : fixed.operator()<CmpOp::LtE, CmpOp::LtE>();
    if (down && second == CmpOp::Gt)
        return first == CmpOp::Gt ? fixed.operator()<CmpOp::Gt, CmpOp::Gt>()
                                  : fixed.operator()<CmpOp::GtE, CmpOp::Gt>();
    if (down && second == CmpOp::GtE)
        return first == CmpOp::Gt ? fixed.operator()<CmpOp::Gt, CmpOp::GtE>()
                                  : fixed.operator()<CmpOp::GtE, CmpOp::GtE>();
    return {compare_chain2<NodeOps>, test_chain2<NodeOps>};
}

// A single comparison: scalars decided in place, the rest by compare_op. The operands are read in
// place where nothing evaluated after them can rebind their slots.
[[gnu::always_inline]] inline Result<Value> compare_one_body(Frame& f, const ENode& n) {
    const CmpOp op = n.expr->as<Compare>()->ops[0];
    const ENode* r = n.kids[0];
    Value held_left, held_right;
    const Value* left = QV_TRY(operand_as_run(f, n.left, held_left, r->leaf != Leaf::Other));
    const Value* right = QV_TRY(operand_as_run(f, r, held_right, true));
    if (const int decided = decide_charged(*f.state, op, *left, *right); decided >= 0)
        return Value::from_bool(decided);
    return compare_op(op, *left, *right);
}

Result<Value> compare_one(Frame& f, const ENode& n) {
    return nested(
        f, QV_NODE_BODY { return compare_one_body(f, n); });
}

Truth test_one(Frame& f, const ENode& n) {
    auto v = compare_one(f, n);
    if (!v) [[unlikely]]
        return fail(std::move(v).error());
    return truthy(*v);
}

// The right operand of kind R (Other when it is none) read in place, as reading it runs no
// code: a bound local, a literal, a bound module variable, or a text, bytes or big-number
// literal whose object its node keeps once built (its read charged as kept_literal charges it).
// Null when it must be run.
template <Leaf R>
[[gnu::always_inline]] inline const Value* right_in_place(Frame& f, const ENode* r) {
    if constexpr (R == Leaf::Local) {
        const Value& v = f.locals[r->slot];
        return is_unbound(v) ? nullptr : &v;
    } else if constexpr (R == Leaf::Const) {
        return &r->k;
    } else if constexpr (R == Leaf::Global) {
        return globals_of(f).find(Symbol{r->slot});
    } else {
        if (r->expr->kind != ExprKind::Constant) return nullptr;
        return static_cast<const Value*>(r->expr->as<Constant>()->fold.value);
    }
}

// The operands of a single comparison whose right operand's node is a leaf of kind R (Other
// when it is none), read as compare_one_body reads them, except that a module variable is
// read in place: `right` is then the variable's own value, for the caller to copy before any
// code can run.
template <Leaf R>
[[gnu::always_inline]] inline Result<void> shaped_operands(Frame& f, const ENode& n,
                                                           const Value*& left, const Value*& right,
                                                           Value& held_left, Value& held_right) {
    const ENode* r = n.kids[0];
    // A literal on the right runs no code that could rebind the left operand's slot.
    left = QV_TRY(operand_as_run(f, n.left, held_left,
                                 R != Leaf::Other || r->expr->kind == ExprKind::Constant));
    state::InterpreterState& s = *f.state;
    right = s.ops + 1 < s.ops_check_at ? right_in_place<R>(f, r) : nullptr;
    if (right) {
        ++s.ops;
        return {};
    }
    held_right = QV_TRY(run(f, r));
    right = &held_right;
    return {};
}

// The right operand as compare_op may see it: a module variable read in place is copied, as
// the code compare_op runs may rebind it.
template <Leaf R>
[[gnu::always_inline]] inline const Value& kept_right(const Value* right, Value& held_right) {
    if constexpr (R == Leaf::Global) {
        if (right != &held_right) held_right = *right;
        return held_right;
    }
    return *right;
}

// A single comparison of a local name or a literal with a right operand read in place (as
// shaped_operands reads it), decided before the node's level is entered: reading them runs no
// code, so the level is not needed. Charged as the path through the level charges it: the
// node's operation, one for each operand and the work of a scan. -1 when not decided so.
constexpr std::uint64_t IN_PLACE_OPS = 3;
template <CmpOp Op, Leaf R>
[[gnu::always_inline]] inline int decide_in_place(Frame& f, const ENode& n) {
    state::InterpreterState& s = *f.state;
    if (!fits_in_one_step(s, IN_PLACE_OPS - 1)) return -1;
    const ENode* l = n.left;
    const Value* left;
    if (l->leaf == Leaf::Local) {
        left = &f.locals[l->slot];
        if (is_unbound(*left)) return -1;
    } else if (l->leaf == Leaf::Const) {
        left = &l->k;
    } else {
        return -1;
    }
    const ENode* r = n.kids[0];
    const Value* right = right_in_place<R>(f, r);
    if (!right) return -1;
    std::uint64_t work = 0;
    const int decided = decide_values(Op, *left, *right, work);
    if (decided < 0 || s.ops + IN_PLACE_OPS + work >= s.ops_check_at) return -1;
    s.ops += IN_PLACE_OPS + work;
    return decided;
}

// A single comparison whose operator and right operand's kind the compiler knew: decided in
// place as compare_one decides it, with no switch on the operator and the right operand read
// by its kind.
template <CmpOp Op, Leaf R>
Result<Value> compare_shaped(Frame& f, const ENode& n) {
    if (const int decided = decide_in_place<Op, R>(f, n); decided >= 0)
        return Value::from_bool(decided);
    return nested(
        f, QV_NODE_BODY {
            const Value *left, *right;
            Value held_left, held_right;
            QV_TRY(shaped_operands<R>(f, n, left, right, held_left, held_right));
            if (const int decided = decide_charged(*f.state, Op, *left, *right); decided >= 0)
                return Value::from_bool(decided);
            return compare_op(Op, *left, kept_right<R>(right, held_right));
        });
}

// compare_shaped as a test: a decided comparison answers its truth in a register; the value
// of compare_op has its truth asked after the node's level is left, as test_one asks it.
template <CmpOp Op, Leaf R>
Truth test_shaped(Frame& f, const ENode& n) {
    if (const int decided = decide_in_place<Op, R>(f, n); decided >= 0) return decided != 0;
    constexpr std::uint8_t GENERAL = 2;
    Value general;
    Marked<std::uint8_t> m = nested(
        f, [&]() __attribute__((always_inline))->Marked<std::uint8_t> {
            const Value *left, *right;
            Value held_left, held_right;
            QV_TRY(shaped_operands<R>(f, n, left, right, held_left, held_right));
            if (const int decided = decide_charged(*f.state, Op, *left, *right); decided >= 0)
                return static_cast<std::uint8_t>(decided);
            general = QV_TRY(compare_op(Op, *left, kept_right<R>(right, held_right)));
            return GENERAL;
        });
    if (!m) [[unlikely]]
        return fail(std::move(m).error());
    if (*m != GENERAL) return *m != 0;
    return truthy(general);
}

template <CmpOp Op>
std::pair<ExprFn, TestFn> shaped_of(Leaf r) {
    switch (r) {
    case Leaf::Local: return {compare_shaped<Op, Leaf::Local>, test_shaped<Op, Leaf::Local>};
    case Leaf::Const: return {compare_shaped<Op, Leaf::Const>, test_shaped<Op, Leaf::Const>};
    case Leaf::Global: return {compare_shaped<Op, Leaf::Global>, test_shaped<Op, Leaf::Global>};
    default: return {compare_shaped<Op, Leaf::Other>, test_shaped<Op, Leaf::Other>};
    }
}

// The handlers of a single comparison by its operator and the leaf kind of its right operand's
// node; none for identities, which compare_one decides.
std::pair<ExprFn, TestFn> shaped_handlers(CmpOp op, Leaf r) {
    switch (op) {
    case CmpOp::Eq: return shaped_of<CmpOp::Eq>(r);
    case CmpOp::NotEq: return shaped_of<CmpOp::NotEq>(r);
    case CmpOp::Lt: return shaped_of<CmpOp::Lt>(r);
    case CmpOp::LtE: return shaped_of<CmpOp::LtE>(r);
    case CmpOp::Gt: return shaped_of<CmpOp::Gt>(r);
    case CmpOp::GtE: return shaped_of<CmpOp::GtE>(r);
    case CmpOp::In: return shaped_of<CmpOp::In>(r);
    case CmpOp::NotIn: return shaped_of<CmpOp::NotIn>(r);
    default: return {};
    }
}

template <Leaf L, Leaf R>
Result<Value> compare_leaves(Frame& f, const ENode& n) {
    if (const int decided = decide_leaves<L, R>(f, n); decided >= 0)
        return Value::from_bool(decided);
    return compare_one(f, n);
}

template <Leaf L, Leaf R>
Truth test_leaves(Frame& f, const ENode& n) {
    if (const int decided = decide_leaves<L, R>(f, n); decided >= 0) return decided != 0;
    return test_one(f, n);
}

// compare_leaves and test_leaves for an operator known when the body is compiled.
template <Leaf L, Leaf R, CmpOp Op>
Result<Value> compare_fixed(Frame& f, const ENode& n) {
    if (const int decided = decide_fixed<L, R, Op>(f, n); decided >= 0)
        return Value::from_bool(decided);
    return compare_one(f, n);
}

template <Leaf L, Leaf R, CmpOp Op>
Truth test_fixed(Frame& f, const ENode& n) {
    if (const int decided = decide_fixed<L, R, Op>(f, n); decided >= 0) return decided != 0;
    return test_one(f, n);
}

struct FixedHandlers {
    template <Leaf L, Leaf R, CmpOp Op>
    static std::pair<ExprFn, TestFn> of() {
        return {compare_fixed<L, R, Op>, test_fixed<L, R, Op>};
    }
};

// `x is None`, `x is not True`, ...: the identity with an inline None or bool, told by the
// kind and the payload, the operands charged as the chain charges them.
Result<Value> identity_constant(Frame& f, const ENode& n) {
    return nested(
        f, QV_NODE_BODY {
            const CmpOp op = n.expr->as<Compare>()->ops[0];
            const Value left = QV_TRY(run(f, n.left));
            QV_TRY(run(f, n.kids[0]));
            if (left.is(Kind::LazyProxy)) [[unlikely]]
                return compare_op(op, left, n.k);
            const bool same = left.kind() == n.k.kind() &&
                              (n.k.is_none() || left.bool_value() == n.k.bool_value());
            return Value::from_bool(same == (op == CmpOp::Is));
        });
}

Truth test_identity_constant(Frame& f, const ENode& n) {
    auto v = identity_constant(f, n);
    if (!v) [[unlikely]]
        return fail(std::move(v).error());
    return v->bool_value();
}

// A comparison of two arithmetic trees (`x + 1 < y`), decided unboxed where they compute so.
Result<Value> compare_tree(Frame& f, const ENode& n) {
    if (Value v; arith_tree_value(f, *n.tree, v)) [[likely]] {
        QV_TRY(f.state->charge_ops(n.tree->ops));
        return v;
    }
    return compare_one(f, n);
}

Truth test_tree(Frame& f, const ENode& n) {
    if (Value v; arith_tree_value(f, *n.tree, v)) [[likely]] {
        if (auto charged = f.state->charge_ops(n.tree->ops); !charged) [[unlikely]]
            return fail(std::move(charged).error());
        return v.bool_value();
    }
    return test_one(f, n);
}

// compare_tree and test_tree for a Chain tree.
Result<Value> compare_chain(Frame& f, const ENode& n) {
    if (Value v; arith_chain(f, *n.tree, v)) [[likely]] {
        QV_TRY(f.state->charge_ops(n.tree->ops));
        return v;
    }
    return compare_one(f, n);
}

Truth test_chain(Frame& f, const ENode& n) {
    if (Value v; arith_chain(f, *n.tree, v)) [[likely]] {
        if (auto charged = f.state->charge_ops(n.tree->ops); !charged) [[unlikely]]
            return fail(std::move(charged).error());
        return v.bool_value();
    }
    return test_one(f, n);
}

template <Leaf L, Leaf R>
constexpr std::pair<ExprFn, TestFn> LEAVES{compare_leaves<L, R>, test_leaves<L, R>};

template <Leaf L>
std::pair<ExprFn, TestFn> leaves_handlers_of(Leaf r) {
    switch (r) {
    case Leaf::Local: return LEAVES<L, Leaf::Local>;
    case Leaf::Global: return LEAVES<L, Leaf::Global>;
    case Leaf::Attribute: return LEAVES<L, Leaf::Attribute>;
    case Leaf::Const:
        return L == Leaf::Const ? std::pair<ExprFn, TestFn>{} : LEAVES<L, Leaf::Const>;
    default: return {};
    }
}

// The handlers of a comparison of two leaves; none for other operands.
std::pair<ExprFn, TestFn> leaves_handlers(Leaf l, Leaf r) {
    switch (l) {
    case Leaf::Local: return leaves_handlers_of<Leaf::Local>(r);
    case Leaf::Global: return leaves_handlers_of<Leaf::Global>(r);
    case Leaf::Attribute: return leaves_handlers_of<Leaf::Attribute>(r);
    case Leaf::Const: return leaves_handlers_of<Leaf::Const>(r);
    default: return {};
    }
}

// The shapes of the first SHAPED_OPERANDS operands of an and/or node, kept in its `slot`.
constexpr std::uint32_t SHAPE_BITS = 3, SHAPED_OPERANDS = 10;

TestShape operand_shape(const ENode& n, std::uint32_t i) {
    if (i >= SHAPED_OPERANDS) return TestShape::General;
    return static_cast<TestShape>((n.slot >> (SHAPE_BITS * i)) & ((1u << SHAPE_BITS) - 1));
}

// `v`, given by an `and`/`or` whose truth it took of no value of a node that could pass it on.
[[gnu::always_inline]] inline Value forgotten(Frame& f, Value v) {
    forget_truth(*f.state);
    return v;
}

// A local or `local.name` operand is read in place and copied only when it is the value; a
// `not` of one is decided in place.
Result<Value> boolop(Frame& f, const ENode& n) {
    return nested(
        f, QV_NODE_BODY {
            const bool is_and = n.expr->as<BoolOp>()->op == BoolOpKind::And;
            for (std::uint32_t i = 0;; ++i) {
                const ENode& kid = *n.kids[i];
                const TestShape shape = operand_shape(n, i);
                const bool last = i + 1 == n.count;
                const Value* in_place = shape == TestShape::Local       ? local_in_place(f, kid)
                                        : shape == TestShape::Attribute ? attribute_in_place(f, kid)
                                                                        : nullptr;
                if (in_place) {
                    if (last) return forgotten(f, *in_place);
                    if (const int t = scalar_truth(*in_place); t >= 0) {
                        if (is_and ? !t : t) return forgotten(f, *in_place);
                        continue;
                    }
                }
                if (shape == TestShape::NotLocal || shape == TestShape::NotAttribute) {
                    if (const int t = decide_shaped(f, kid, shape); t >= 0) {
                        if (last || (is_and ? !t : t)) return forgotten(f, Value::from_bool(t));
                        continue;
                    }
                }
                if (in_place) {
                    // Held while its truth may run code.
                    Value v = *in_place;
                    const bool t = QV_TRY(truthy(v));
                    if (is_and ? !t : t) return forgotten(f, std::move(v));
                    continue;
                }
                forget_truth(*f.state);
                Value v = QV_TRY(run(f, &kid));
                if (last) {
                    pass_truth(*f.state, kid.expr, n.expr);
                    return v;
                }
                int t = known_truth(*f.state, kid.expr, n.expr->pos.lineno);
                if (t < 0) t = QV_TRY(truthy(v));
                if (is_and ? !t : t) {
                    note_truth(*f.state, n.expr, t);
                    return v;
                }
            }
        });
}

// The value of an operand of shape S read in place as boolop() reads it: a bound local, or
// `local.name` that the site's cache answers; null (nothing charged) for other shapes.
template <TestShape S>
[[gnu::always_inline]] inline const Value* in_place_operand(Frame& f, const ENode& kid) {
    if constexpr (S == TestShape::Local) return local_in_place(f, kid);
    if constexpr (S == TestShape::Attribute) return attribute_in_place(f, kid);
    return nullptr;
}

// `not` of a local or of `local.name` decided in place, as boolop() decides it; -1 (nothing
// charged) for other shapes.
template <TestShape S>
[[gnu::always_inline]] inline int decided_not(Frame& f, const ENode& kid) {
    if constexpr (S == TestShape::NotLocal || S == TestShape::NotAttribute)
        return decide_shaped(f, kid, S);
    return -1;
}

// boolop() of two operands whose shapes are known when the body is compiled.
template <bool And, TestShape A, TestShape B>
Result<Value> boolop_pair(Frame& f, const ENode& n) {
    return nested(
        f, QV_NODE_BODY {
            const ENode& a = *n.kids[0];
            const Value* in_place = in_place_operand<A>(f, a);
            const int t = in_place ? scalar_truth(*in_place) : decided_not<A>(f, a);
            if (t >= 0) {
                if (And ? !t : t) {
                    if (in_place) return forgotten(f, *in_place);
                    return forgotten(f, Value::from_bool(t));
                }
            } else if (in_place) {
                // Held while its truth may run code.
                Value v = *in_place;
                const bool truth = QV_TRY(truthy(v));
                if (And ? !truth : truth) return forgotten(f, std::move(v));
            } else {
                forget_truth(*f.state);
                Value v = QV_TRY(run(f, &a));
                int truth = known_truth(*f.state, a.expr, n.expr->pos.lineno);
                if (truth < 0) truth = QV_TRY(truthy(v));
                if (And ? !truth : truth) {
                    note_truth(*f.state, n.expr, truth);
                    return v;
                }
            }
            const ENode& b = *n.kids[1];
            if (const Value* last = in_place_operand<B>(f, b)) return forgotten(f, *last);
            if (const int last = decided_not<B>(f, b); last >= 0)
                return forgotten(f, Value::from_bool(last));
            forget_truth(*f.state);
            Value v = QV_TRY(run(f, &b));
            pass_truth(*f.state, b.expr, n.expr);
            return v;
        });
}

// The shapes boolop_pair reads in place; General for the others.
TestShape pair_shape(TestShape s) {
    switch (s) {
    case TestShape::Local:
    case TestShape::Attribute:
    case TestShape::NotLocal:
    case TestShape::NotAttribute: return s;
    default: return TestShape::General;
    }
}

template <bool And, TestShape A>
ExprFn boolop_pair_of(TestShape b) {
    switch (pair_shape(b)) {
    case TestShape::Local: return boolop_pair<And, A, TestShape::Local>;
    case TestShape::Attribute: return boolop_pair<And, A, TestShape::Attribute>;
    case TestShape::NotLocal: return boolop_pair<And, A, TestShape::NotLocal>;
    case TestShape::NotAttribute: return boolop_pair<And, A, TestShape::NotAttribute>;
    default: return boolop_pair<And, A, TestShape::General>;
    }
}

template <bool And>
ExprFn boolop_pair_of(TestShape a, TestShape b) {
    switch (pair_shape(a)) {
    case TestShape::Local: return boolop_pair_of<And, TestShape::Local>(b);
    case TestShape::Attribute: return boolop_pair_of<And, TestShape::Attribute>(b);
    case TestShape::NotLocal: return boolop_pair_of<And, TestShape::NotLocal>(b);
    case TestShape::NotAttribute: return boolop_pair_of<And, TestShape::NotAttribute>(b);
    default: return boolop_pair_of<And, TestShape::General>(b);
    }
}

// `and`/`or` as a test: each operand's truth asked once, as CPython's jumps ask it (the value
// form would ask the chosen operand's truth again); the node's operation and level charged as
// boolop() charges them.
Truth test_boolop(Frame& f, const ENode& n) {
    return nested(f, [&]() -> Truth {
        const bool is_and = n.expr->as<BoolOp>()->op == BoolOpKind::And;
        bool t = false;
        for (std::uint32_t i = 0; i < n.count; ++i) {
            const int decided = decide_shaped(f, *n.kids[i], operand_shape(n, i));
            t = decided >= 0 ? decided != 0 : QV_TRY(run_test(f, n.kids[i]));
            if (is_and ? !t : t) break;
        }
        return t;
    });
}

// None, True or False written as the right operand.
bool identity_constant_operand(const Expr* e) {
    const ConstantKind k = e->as<Constant>()->value_kind;
    return k == ConstantKind::None || k == ConstantKind::True || k == ConstantKind::False;
}

} // namespace

Truth test_compare_one(Frame& f, const ENode& n) {
    return test_one(f, n);
}

Result<Value> compare_one_general(Frame& f, const ENode& n) {
    return compare_one(f, n);
}

const ENode* compile_compare(Compiler& c, const Compare* cmp) {
    const ENode* left = c.expr(cmp->left);
    const ENode* const* rest = c.list(cmp->comparators);
    ExprFn fn = compare;
    TestFn test = nullptr;
    const ArithTree* tree = nullptr;
    bool on_leaves = false;
    if (cmp->ops.size == 1) {
        fn = compare_one;
        test = test_one;
        const Leaf l = operand_leaf(cmp->left), r = operand_leaf(cmp->comparators[0]);
        if (auto leaves = leaves_handlers(l, r); leaves.first) {
            if (const auto fixed = fixed_compare_handler<FixedHandlers>(cmp); fixed.first)
                leaves = fixed;
            fn = leaves.first;
            test = leaves.second;
            on_leaves = true;
        } else if ((cmp->ops[0] == CmpOp::Is || cmp->ops[0] == CmpOp::IsNot) && r == Leaf::Const &&
                   identity_constant_operand(cmp->comparators[0])) {
            fn = identity_constant;
            test = test_identity_constant;
        } else if ((tree = c.arith_tree(cmp))) {
            const TreeShape shape = tree_shape(*tree);
            const auto two = shape == TreeShape::Compare2 ? compare2_handlers(*tree)
                             : shape == TreeShape::ItemCompare || shape == TreeShape::ComparedItem
                                 ? item_compare_handlers(*tree)
                             : shape == TreeShape::Chain
                                 ? std::pair<ExprFn, TestFn>{compare_chain, test_chain}
                                 : std::pair<ExprFn, TestFn>{compare_tree, test_tree};
            fn = two.first;
            test = two.second;
        } else if (const auto shaped = shaped_handlers(cmp->ops[0], rest[0]->leaf); shaped.first) {
            fn = shaped.first;
            test = shaped.second;
        }
    } else if (const auto in_place =
                   [](const ENode* e) {
                       return e->leaf == Leaf::Local || e->leaf == Leaf::Const ||
                              e->leaf == Leaf::Global;
                   };
               cmp->ops.size == 2 && in_place(left) && in_place(rest[0]) && in_place(rest[1])) {
        std::tie(fn, test) = chain2_handlers(cmp->ops[0], cmp->ops[1]);
    }
    ENode& n = c.expr_node(fn, cmp);
    n.tree = tree;
    n.test = test || cmp->ops.size == 1 ? test : test_compare;
    n.left = left;
    n.kids = rest;
    n.count = cmp->ops.size;
    if (fn == identity_constant) {
        set_leaf(n, cmp->comparators[0], true);
    } else if (on_leaves) {
        set_leaf(n, cmp->left, false);
        set_leaf(n, cmp->comparators[0], true);
        n.right = rest[0];
    }
    return &n;
}

const ENode* compile_boolop(Compiler& c, const BoolOp* b) {
    const ENode* const* values = c.list(b->values);
    ENode& n = c.expr_node(boolop, b);
    n.test = test_boolop;
    n.kids = values;
    n.count = b->values.size;
    for (std::uint32_t i = 0; i < n.count && i < SHAPED_OPERANDS; ++i)
        n.slot |= static_cast<std::uint32_t>(test_shape(b->values[i])) << (SHAPE_BITS * i);
    if (n.count == 2) {
        const TestShape first = test_shape(b->values[0]), second = test_shape(b->values[1]);
        n.run = b->op == BoolOpKind::And ? boolop_pair_of<true>(first, second)
                                         : boolop_pair_of<false>(first, second);
    }
    return &n;
}

} // namespace quorvane::eval::compiled

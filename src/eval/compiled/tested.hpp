// How the test of an if or while statement or of an if-expression is decided, and the handler
// of such a node for its test's shape, chosen when the body is compiled. Each decider answers 1
// or 0 with the test's operations charged, or -1 with nothing charged, and then the test's
// general path runs: a test's truth is asked once.
#pragma once

#include <type_traits>

#include "eval/compiled/decide.hpp"

namespace quorvane::eval::compiled {

// A test of no shape of its own: its node's test, or its value's truth.
struct General {
    [[gnu::always_inline]] static int decide(Frame&, const ENode&) { return -1; }
    [[gnu::always_inline]] static Truth fallback(Frame& f, const ENode& n) {
        if (n.test) return n.test(f, n);
        auto v = run(f, &n);
        if (!v) [[unlikely]]
            return fail(std::move(v).error());
        return truthy(*v);
    }
};

// A test of a shape decided in place.
template <TestShape S>
struct Shaped {
    [[gnu::always_inline]] static int decide(Frame& f, const ENode& n) {
        return decide_shaped(f, n, S);
    }
    static Truth fallback(Frame& f, const ENode& n) { return run_test(f, &n); }
};

// A single comparison of two leaves.
template <Leaf L, Leaf R>
struct LeavesCompared {
    [[gnu::always_inline]] static int decide(Frame& f, const ENode& n) {
        return decide_leaves<L, R>(f, n);
    }
    static Truth fallback(Frame& f, const ENode& n) { return test_compare_one(f, n); }
};

// A single comparison of two leaves by the ordering or equality `Op` (decide_fixed).
template <Leaf L, Leaf R, ast::CmpOp Op>
struct FixedCompared {
    [[gnu::always_inline]] static int decide(Frame& f, const ENode& n) {
        return decide_fixed<L, R, Op>(f, n);
    }
    static Truth fallback(Frame& f, const ENode& n) { return test_compare_one(f, n); }
};

// `leaf is None`, `leaf is not True`, ... (`Is` false for `is not`): the identity with an inline
// None or bool told by the kind and the payload, the comparison's three operations charged at
// once.
template <Leaf L, bool Is>
struct IdentityWithConstant {
    [[gnu::always_inline]] static int decide(Frame& f, const ENode& n) {
        state::InterpreterState& s = *f.state;
        const Value* x = leaf_operand<L>(f, n, false);
        if (!leaf_operands_found<L, Leaf::Const>(x, &n.k) || !leaves_fit<L, Leaf::Const>(s))
            return -1;
        // An unbound slot fails as the read of its name; a pending tool result is resolved.
        if ((L == Leaf::Local && is_unbound(*x)) || x->is(Kind::LazyProxy)) return -1;
        s.ops += LEAVES_OPS<L, Leaf::Const>;
        const bool same =
            x->kind() == n.k.kind() && (n.k.is_none() || x->bool_value() == n.k.bool_value());
        return same == Is;
    }
    static Truth fallback(Frame& f, const ENode& n) { return test_compare_one(f, n); }
};

// The truth of the test `n` as the decider D decides it.
template <typename D>
[[gnu::always_inline]] inline Truth test_with(Frame& f, const ENode& n) {
    if (const int decided = D::decide(f, n); decided >= 0) return decided != 0;
    return D::fallback(f, n);
}

// The handler type of the nodes of kind `Node`, whose `run` is the handler for a decider.
template <template <typename> class Node>
using HandlerOf = std::remove_const_t<decltype(Node<General>::run)>;

template <template <typename> class Node, Leaf L>
HandlerOf<Node> leaves_handler_of(Leaf r) {
    switch (r) {
    case Leaf::Local: return Node<LeavesCompared<L, Leaf::Local>>::run;
    case Leaf::Global: return Node<LeavesCompared<L, Leaf::Global>>::run;
    case Leaf::Attribute: return Node<LeavesCompared<L, Leaf::Attribute>>::run;
    case Leaf::Const: return L == Leaf::Const ? nullptr : Node<LeavesCompared<L, Leaf::Const>>::run;
    default: return nullptr;
    }
}

// `leaf is constant` with None, True or False written as the constant; null for others.
template <template <typename> class Node>
HandlerOf<Node> identity_handler_of(const ast::Compare* c, Leaf r) {
    const ast::CmpOp op = c->ops[0];
    if ((op != ast::CmpOp::Is && op != ast::CmpOp::IsNot) || r != Leaf::Const) return nullptr;
    const ast::ConstantKind k = c->comparators[0]->as<ast::Constant>()->value_kind;
    if (k != ast::ConstantKind::None && k != ast::ConstantKind::True &&
        k != ast::ConstantKind::False)
        return nullptr;
    const bool is = op == ast::CmpOp::Is;
    switch (operand_leaf(c->left)) {
    case Leaf::Local:
        return is ? Node<IdentityWithConstant<Leaf::Local, true>>::run
                  : Node<IdentityWithConstant<Leaf::Local, false>>::run;
    case Leaf::Global:
        return is ? Node<IdentityWithConstant<Leaf::Global, true>>::run
                  : Node<IdentityWithConstant<Leaf::Global, false>>::run;
    case Leaf::Attribute:
        return is ? Node<IdentityWithConstant<Leaf::Attribute, true>>::run
                  : Node<IdentityWithConstant<Leaf::Attribute, false>>::run;
    default: return nullptr;
    }
}

// The handlers of nodes of kind `Node` testing a FixedCompared, for fixed_compare_handler.
template <template <typename> class Node>
struct FixedComparedNode {
    template <Leaf L, Leaf R, ast::CmpOp Op>
    static HandlerOf<Node> of() {
        return Node<FixedCompared<L, R, Op>>::run;
    }
};

// The handler of a node of kind `Node` (an if or while statement, an if-expression) for the
// shape of its test: what compile_compare
// and compile_attribute compile into nodes whose operands the deciders read.
template <template <typename> class Node>
HandlerOf<Node> tested_handler(const ast::Expr* test) {
    switch (test_shape(test)) {
    case TestShape::Local: return Node<Shaped<TestShape::Local>>::run;
    case TestShape::Global: return Node<Shaped<TestShape::Global>>::run;
    case TestShape::Attribute: return Node<Shaped<TestShape::Attribute>>::run;
    case TestShape::Const: return Node<Shaped<TestShape::Const>>::run;
    case TestShape::NotLocal: return Node<Shaped<TestShape::NotLocal>>::run;
    case TestShape::NotAttribute: return Node<Shaped<TestShape::NotAttribute>>::run;
    default: break;
    }
    if (test->kind == ast::ExprKind::Compare && test->as<ast::Compare>()->ops.size == 1) {
        const ast::Compare* c = test->as<ast::Compare>();
        if (const HandlerOf<Node> fn = fixed_compare_handler<FixedComparedNode<Node>>(c)) return fn;
        const Leaf r = operand_leaf(c->comparators[0]);
        if (const HandlerOf<Node> fn = identity_handler_of<Node>(c, r)) return fn;
        HandlerOf<Node> fn = nullptr;
        switch (operand_leaf(c->left)) {
        case Leaf::Local: fn = leaves_handler_of<Node, Leaf::Local>(r); break;
        case Leaf::Global: fn = leaves_handler_of<Node, Leaf::Global>(r); break;
        case Leaf::Attribute: fn = leaves_handler_of<Node, Leaf::Attribute>(r); break;
        case Leaf::Const: fn = leaves_handler_of<Node, Leaf::Const>(r); break;
        default: break;
        }
        if (fn) return fn;
    }
    return Node<General>::run;
}

} // namespace quorvane::eval::compiled

// Tests decided in place: the truth of a leaf, and a comparison of two leaves, answered without
// making a value and with their operations charged at once, where no check point falls and no
// code of the program can run. Each decider answers 1 or 0, or -1 (having charged nothing) when
// the test must run its general path.
#pragma once

#include <string_view>

#include "eval/compiled/nodes.hpp"
#include "objects/str_object.hpp"
#include "objects/value_equal.hpp"

namespace quorvane::eval::compiled {

// An ordering or equality of two scalars: 1 or 0, or -1 when `op` is another.
template <typename T>
[[gnu::always_inline]] inline int ordered(ast::CmpOp op, T a, T b) {
    switch (op) {
    case ast::CmpOp::Eq: return a == b;
    case ast::CmpOp::NotEq: return a != b;
    case ast::CmpOp::Lt: return a < b;
    case ast::CmpOp::LtE: return a <= b;
    case ast::CmpOp::Gt: return a > b;
    case ast::CmpOp::GtE: return a >= b;
    default: return -1;
    }
}

// `x op y` on two values whose comparison runs no code: identity of resolved values, ints,
// floats and strs (their UTF-8 bytes order as their code points do); -1 for the others.
[[gnu::always_inline]] inline int decide_values(ast::CmpOp op, const Value& x, const Value& y) {
    if (op == ast::CmpOp::Is || op == ast::CmpOp::IsNot) {
        if (x.is(Kind::LazyProxy) || y.is(Kind::LazyProxy)) return -1;
        return (x.same_payload(y) || value::is_same(x, y)) == (op == ast::CmpOp::Is);
    }
    if (x.kind() != y.kind()) return -1;
    switch (x.kind()) {
    case Kind::Int: return ordered(op, x.int_value(), y.int_value());
    case Kind::Float: return ordered(op, x.float_value(), y.float_value());
    case Kind::String: return ordered(op, value::str_view(x), value::str_view(y));
    default: return -1;
    }
}

// A comparison of two leaves with its three operations charged at once.
template <Leaf L, Leaf R>
[[gnu::always_inline]] inline int decide_leaves(Frame& f, const ENode& n) {
    state::InterpreterState& s = *f.state;
    const Value* px = leaf_operand<L>(f, n, false);
    const Value* py = leaf_operand<R>(f, n, true);
    if (!leaf_operands_found<L, R>(px, py) || !leaves_fit<L, R>(s)) return -1;
    // An unbound slot fails as the read of its name.
    if ((L == Leaf::Local && is_unbound(*px)) || (R == Leaf::Local && is_unbound(*py))) return -1;
    const int decided = decide_values(n.expr->as<ast::Compare>()->ops[0], *px, *py);
    if (decided >= 0) s.ops += LEAVES_OPS<L, R>;
    return decided;
}

// The truth of a bool, an int or None, told by its kind; -1 for other values.
[[gnu::always_inline]] inline int scalar_truth(const Value& v) {
    switch (v.kind()) {
    case Kind::Bool: return v.bool_value();
    case Kind::Int: return v.int_value() != 0;
    case Kind::None: return 0;
    default: return -1;
    }
}

// The truth of a bound local slot holding a scalar, its read charged.
[[gnu::always_inline]] inline int decide_local(Frame& f, const ENode& n) {
    state::InterpreterState& s = *f.state;
    const int t = scalar_truth(f.locals[n.slot]);
    if (t < 0 || s.ops + 1 >= s.ops_check_at) return -1;
    ++s.ops;
    return t;
}

// The truth of `local.name` holding a scalar that the site's cache answers, charged as
// local_attribute charges the read (its operation and its receiver's, no level entered).
[[gnu::always_inline]] inline int decide_attribute(Frame& f, const ENode& n) {
    state::InterpreterState& s = *f.state;
    const Value& object = f.locals[n.slot];
    if (!object.is(Kind::Instance) || !fits_in_one_step(s, 1)) return -1;
    const Value* v =
        site_own_attribute(*object.as<value::InstanceObject>(), n.expr->as<ast::Attribute>());
    if (!v) return -1;
    const int t = scalar_truth(*v);
    if (t >= 0) s.ops += 2;
    return t;
}

// The test of a single comparison on its general path, for a decider that could not answer.
Truth test_compare_one(Frame& f, const ENode& n);

} // namespace quorvane::eval::compiled

// Tests decided in place: the truth of a leaf, and a comparison of two leaves, answered without
// making a value and with their operations charged at once, where no check point falls and no
// code of the program can run. Each decider answers 1 or 0, or -1 (having charged nothing) when
// the test must run its general path.
#pragma once

#include <cstring>
#include <span>
#include <string_view>

#include "eval/compiled/nodes.hpp"
#include "eval/protocol/protocol_table.hpp"
#include "numeric/bigint.hpp"
#include "objects/list_body.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "objects/value_equal.hpp"
#include "text/search.hpp"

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

// Whether `item` is `needle` or equals it, as a membership scan compares them, where that runs
// no code: 1 or 0, or -1.
[[gnu::always_inline]] inline int scanned_equal(const Value& item, const Value& needle) {
    if (item.same_payload(needle)) return 1;
    if (item.kind() != needle.kind()) return -1;
    switch (item.kind()) {
    case Kind::Int: return item.int_value() == needle.int_value();
    case Kind::Float: return item.float_value() == needle.float_value();
    case Kind::String: {
        // Long texts take the full comparison, which charges their walk.
        const std::string_view u = value::str_view(item), v = value::str_view(needle);
        if (u.size() == v.size() && u.size() > value::MAX_QUICK_TEXT) return -1;
        return u == v;
    }
    case Kind::None:
    case Kind::Bool: return 0;
    case Kind::Tuple: return value::quick_tuples_equal(item, needle, 0);
    default: return -1;
    }
}

// `needle in container` for an int, float or str key in a dict or set whose probe meets no
// other key of its hash: 1 or 0, or -1 for the others.
int hashed_membership(const Value& needle, const Value& container);

// `x == y` of two tuples of ints, floats, strs, None and bools, fewer than a walk level charges,
// compared as the outermost level of a comparison walk compares them, which charges nothing: 1
// or 0, or -1 for other items and for a comparison inside another's walk (a user __eq__ called
// by one), whose level is charged.
int flat_tuples_equal(const Value& x, const Value& y);

// Texts up to this long are searched for one byte by a plain loop, cheaper than memchr's set-up.
inline constexpr std::size_t SHORT_BYTE_SCAN = 16;

// `needle in container` for a str in a str, in a list or tuple whose items compare with it
// without running code, or an int, float or str in a dict or set whose probe decides at once;
// `work` receives the items compared, which the scan charges.
[[gnu::always_inline]] inline int decide_membership(const Value& needle, const Value& container,
                                                    std::uint64_t& work) {
    std::span<const Value> items;
    switch (container.kind()) {
    case Kind::String: {
        if (!needle.is(Kind::String)) return -1;
        // One byte in a text shorter than a charged piece, where text::find charges nothing, is
        // a direct scan: byte by byte in a short text (`ch in "aeiou"`), memchr's in a longer.
        const std::string_view hay = value::str_view(container), what = value::str_view(needle);
        if (what.size() == 1 && hay.size() < value::WORK_CHUNK) {
            if (hay.size() > SHORT_BYTE_SCAN)
                return std::memchr(hay.data(), what[0], hay.size()) != nullptr;
            for (const char c : hay)
                if (c == what[0]) return 1;
            return 0;
        }
        // A search stopped at a limit leaves it to the full path, which reports the error.
        if (const auto at = text::find(hay, what)) return *at != std::string_view::npos;
        return -1;
    }
    case Kind::Tuple: items = value::tuple_items(container); break;
    case Kind::List: items = value::list_body(container)->items; break;
    default: return hashed_membership(needle, container);
    }
    const std::size_t size = items.size();
    std::size_t i = 0;
    // An int against ints: one compare of the payload per item.
    if (needle.is(Kind::Int)) {
        const std::int64_t x = needle.int_value();
        while (i < size && items[i].is(Kind::Int) && items[i].int_value() != x) ++i;
        if (i < size && items[i].is(Kind::Int)) {
            work = i + 1;
            return 1;
        }
    }
    for (; i < size; ++i) {
        const int equal = scanned_equal(items[i], needle);
        if (equal < 0) return -1;
        if (equal) {
            work = i + 1;
            return 1;
        }
    }
    work = size;
    return 0;
}

// An instance whose == and != are identity, as object's: it extends no builtin value and no class
// of its MRO defines __eq__ or __ne__.
[[gnu::always_inline]] inline bool compares_as_object(const Value& v) {
    const auto& inst = *v.as<value::InstanceObject>();
    if (!inst.body.is_none()) return false;
    value::ClassObject& c = *inst.cls.as<value::ClassObject>();
    return !protocol::class_dunder(c, value::DUNDER_COMPARE) &&
           !protocol::class_dunder(c, value::Dunder(value::DUNDER_COMPARE + 1));
}

// `x == y` for an instance and an instance or None, both comparing as object's: 1 or 0, or -1
// for others.
[[gnu::always_inline]] inline int equal_as_objects(const Value& x, const Value& y) {
    if (!(x.is(Kind::Instance) ? compares_as_object(x) : x.is(Kind::None)) ||
        !(y.is(Kind::Instance) ? compares_as_object(y) : y.is(Kind::None)))
        return -1;
    return x.same_payload(y);
}

// `x == y` or `x != y` (`op`) as equal_as_objects decides it; -1 for other operators.
[[gnu::always_inline]] inline int identity_equality(ast::CmpOp op, const Value& x, const Value& y) {
    if (op != ast::CmpOp::Eq && op != ast::CmpOp::NotEq) return -1;
    const int equal = equal_as_objects(x, y);
    return equal < 0 ? -1 : equal == (op == ast::CmpOp::Eq);
}

// Whether `v` is of a kind a builtin slot read from a class has.
[[gnu::always_inline]] inline bool is_class_method_read(const Value& v) {
    return v.is(Kind::BuiltinTypeMethod) || v.is(Kind::BoundMethod);
}

// `x op y` on two values whose comparison runs no code: identity of resolved values, ints (big
// ones too), floats and strs (their UTF-8 bytes order as their code points do), and membership in a
// str, list or tuple (`work` receiving the operations its scan charges); -1 for the others.
[[gnu::always_inline]] inline int decide_values(ast::CmpOp op, const Value& x, const Value& y,
                                                std::uint64_t& work) {
    switch (op) {
    case ast::CmpOp::Is:
    case ast::CmpOp::IsNot:
        if (x.is(Kind::LazyProxy) || y.is(Kind::LazyProxy)) return -1;
        // Values of two kinds are never one object, but for a builtin slot read from a class,
        // a BuiltinTypeMethod or a BoundMethod as the class reads it (`int.__str__` and
        // `object.__str__`).
        return (x.same_payload(y) ||
                ((x.kind() == y.kind() || (is_class_method_read(x) && is_class_method_read(y))) &&
                 value::is_same(x, y))) == (op == ast::CmpOp::Is);
    case ast::CmpOp::In:
    case ast::CmpOp::NotIn: {
        const int found = decide_membership(x, y, work);
        return found < 0 ? -1 : found == (op == ast::CmpOp::In);
    }
    default: break;
    }
    if (x.kind() != y.kind()) {
        // A big int and an int, compared exactly.
        if (x.is(Kind::BigInt) && y.is(Kind::Int))
            return ordered(op, value::bigint_compare_i64(x, y.int_value()), 0);
        if (x.is(Kind::Int) && y.is(Kind::BigInt))
            return ordered(op, 0, value::bigint_compare_i64(y, x.int_value()));
        if (!x.is(Kind::Instance) && !y.is(Kind::Instance)) return -1;
        return identity_equality(op, x, y);
    }
    // The commonest kinds are told apart by branches before the table of the rest.
    if (x.is(Kind::Int)) return ordered(op, x.int_value(), y.int_value());
    if (x.is(Kind::String)) {
        // A str is equal to itself without reading its text (a literal tested against the
        // same literal stored earlier).
        if (x.same_payload(y)) return ordered(op, 0, 0);
        const std::string_view u = value::str_view(x), v = value::str_view(y);
        // Long texts take the full comparison, which charges their walk.
        if (value::long_texts(u.size(), v.size())) return -1;
        return ordered(op, u, v);
    }
    switch (x.kind()) {
    case Kind::BigInt: return ordered(op, value::bigint_compare(x, y), 0);
    case Kind::Float: return ordered(op, x.float_value(), y.float_value());
    case Kind::Instance: return identity_equality(op, x, y);
    case Kind::Tuple: {
        if (op != ast::CmpOp::Eq && op != ast::CmpOp::NotEq) return -1;
        const int equal = flat_tuples_equal(x, y);
        return equal < 0 ? -1 : equal == (op == ast::CmpOp::Eq);
    }
    default: return -1;
    }
}

// decide_values for a comparison node whose own operations are charged: the work of a
// membership scan charged where it reaches no check point, else -1 (the general path charges
// it).
[[gnu::always_inline]] inline int decide_charged(state::InterpreterState& s, ast::CmpOp op,
                                                 const Value& x, const Value& y) {
    std::uint64_t work = 0;
    const int decided = decide_values(op, x, y, work);
    if (decided < 0 || s.ops + work >= s.ops_check_at) return -1;
    s.ops += work;
    return decided;
}

// A comparison of two leaves by `op` with its three operations charged at once.
template <Leaf L, Leaf R>
[[gnu::always_inline]] inline int decide_leaves_by(Frame& f, const ENode& n, ast::CmpOp op) {
    state::InterpreterState& s = *f.state;
    const Value* px = leaf_operand<L>(f, n, false);
    const Value* py = leaf_operand<R>(f, n, true);
    if (!leaf_operands_found<L, R>(px, py) || !leaves_fit<L, R>(s)) return -1;
    // An unbound slot fails as the read of its name.
    if ((L == Leaf::Local && is_unbound(*px)) || (R == Leaf::Local && is_unbound(*py))) return -1;
    std::uint64_t work = 0;
    const int decided = decide_values(op, *px, *py, work);
    if (decided < 0 || s.ops + LEAVES_OPS<L, R> + work >= s.ops_check_at) return -1;
    s.ops += LEAVES_OPS<L, R> + work;
    return decided;
}

template <Leaf L, Leaf R>
[[gnu::always_inline]] inline int decide_leaves(Frame& f, const ENode& n) {
    return decide_leaves_by<L, R>(f, n, n.expr->as<ast::Compare>()->ops[0]);
}

// decide_leaves for the ordering or equality `Op`, known when the body is compiled. Against an
// int literal only an int on the left is compared in place, and any other value is left to the
// general path, as decide_values leaves every pair of two kinds.
template <Leaf L, Leaf R, ast::CmpOp Op>
[[gnu::always_inline]] inline int decide_fixed(Frame& f, const ENode& n) {
    if constexpr (R != Leaf::Const) {
        return decide_leaves_by<L, R>(f, n, Op);
    } else {
        state::InterpreterState& s = *f.state;
        const Value* px = leaf_operand<L>(f, n, false);
        if (!leaf_operands_found<L, Leaf::Const>(px, &n.k) || !px->is(Kind::Int) ||
            !leaves_fit<L, Leaf::Const>(s))
            return -1;
        s.ops += LEAVES_OPS<L, Leaf::Const>;
        return ordered(Op, px->int_value(), n.k.int_value());
    }
}

// Whether the single comparison `c` orders or equates a leaf (not a literal) with an int
// literal, or two local names: the comparisons decide_fixed decides.
bool compares_fixed(const ast::Compare* c);

// The handler `Of::template of<L, R, Op>()` gives for such a comparison `c`, by the leaf kinds of
// its operands and its operator; null for other comparisons.
template <typename Of>
auto fixed_compare_handler(const ast::Compare* c)
    -> decltype(Of::template of<Leaf::Local, Leaf::Local, ast::CmpOp::Eq>()) {
    using Handler = decltype(Of::template of<Leaf::Local, Leaf::Local, ast::CmpOp::Eq>());
    if (!compares_fixed(c)) return Handler{};
    const auto by_op = [&]<Leaf L, Leaf R>() -> Handler {
        switch (c->ops[0]) {
        case ast::CmpOp::Eq: return Of::template of<L, R, ast::CmpOp::Eq>();
        case ast::CmpOp::NotEq: return Of::template of<L, R, ast::CmpOp::NotEq>();
        case ast::CmpOp::Lt: return Of::template of<L, R, ast::CmpOp::Lt>();
        case ast::CmpOp::LtE: return Of::template of<L, R, ast::CmpOp::LtE>();
        case ast::CmpOp::Gt: return Of::template of<L, R, ast::CmpOp::Gt>();
        case ast::CmpOp::GtE: return Of::template of<L, R, ast::CmpOp::GtE>();
        default: return Handler{};
        }
    };
    if (operand_leaf(c->comparators[0]) == Leaf::Local)
        return by_op.template operator()<Leaf::Local, Leaf::Local>();
    switch (operand_leaf(c->left)) {
    case Leaf::Local: return by_op.template operator()<Leaf::Local, Leaf::Const>();
    case Leaf::Global: return by_op.template operator()<Leaf::Global, Leaf::Const>();
    case Leaf::Attribute: return by_op.template operator()<Leaf::Attribute, Leaf::Const>();
    default: return Handler{};
    }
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

// The value of a bound local slot in place, its read charged; null (nothing charged) where a
// check point falls.
[[gnu::always_inline]] inline const Value* local_in_place(Frame& f, const ENode& n) {
    state::InterpreterState& s = *f.state;
    const Value& v = f.locals[n.slot];
    if (is_unbound(v) || s.ops + 1 >= s.ops_check_at) return nullptr;
    ++s.ops;
    return &v;
}

// The value of `local.name` in place where the site's cache answers it at once, charged as
// local_attribute charges the read (its operation and its receiver's, no level entered); null
// (nothing charged) otherwise.
[[gnu::always_inline]] inline const Value* attribute_in_place(Frame& f, const ENode& n) {
    state::InterpreterState& s = *f.state;
    const Value& object = f.locals[n.slot];
    if (!object.is(Kind::Instance) || !fits_in_one_step(s, 1)) return nullptr;
    const Value* v = classes::site_own_attribute(*object.as<value::InstanceObject>(),
                                                 n.expr->as<ast::Attribute>());
    if (v) s.ops += 2;
    return v;
}

// The truth of a bound local slot holding a scalar, its read charged.
[[gnu::always_inline]] inline int decide_local(Frame& f, const ENode& n) {
    state::InterpreterState& s = *f.state;
    const int t = scalar_truth(f.locals[n.slot]);
    if (t < 0 || s.ops + 1 >= s.ops_check_at) return -1;
    ++s.ops;
    return t;
}

// The truth of a module variable holding a scalar, its read charged.
[[gnu::always_inline]] inline int decide_global(Frame& f, const ENode& n) {
    state::InterpreterState& s = *f.state;
    const Value* v = globals_of(f).find(Symbol{n.slot});
    const int t = v ? scalar_truth(*v) : -1;
    if (t < 0 || s.ops + 1 >= s.ops_check_at) return -1;
    ++s.ops;
    return t;
}

// The truth of `local.name` holding a scalar that the site's cache answers.
[[gnu::always_inline]] inline int decide_attribute(Frame& f, const ENode& n) {
    state::InterpreterState& s = *f.state;
    const Value& object = f.locals[n.slot];
    if (!object.is(Kind::Instance) || !fits_in_one_step(s, 1)) return -1;
    const Value* v = classes::site_own_attribute(*object.as<value::InstanceObject>(),
                                                 n.expr->as<ast::Attribute>());
    const int t = v ? scalar_truth(*v) : -1;
    if (t >= 0) s.ops += 2;
    return t;
}

// `not operand` once its node is known not to fold, its operand's truth decided by `operand`:
// the node's operation charged and its level entered as test_not charges and enters them.
template <typename F>
[[gnu::always_inline]] inline int decide_not(Frame& f, const ENode& n, F&& operand) {
    if (n.expr->as<ast::UnaryOp>()->fold.state != ast::FoldCache::Never) return -1;
    state::InterpreterState& s = *f.state;
    if (s.ops + 1 >= s.ops_check_at || s.nesting_depth >= s.limits.max_recursion_depth) return -1;
    ++s.ops;
    ++s.nesting_depth;
    const int t = operand(f, *n.left);
    --s.nesting_depth;
    if (t < 0) {
        --s.ops;
        return -1;
    }
    return !t;
}

// The shapes of test whose truth is decided in place, as the compiler finds them in the tree:
// a local, a module variable, `local.name`, an inline constant, and `not` of a local or of
// `local.name`.
enum class TestShape : std::uint8_t {
    General,
    Local,
    Global,
    Attribute,
    Const,
    NotLocal,
    NotAttribute
};

TestShape test_shape(const ast::Expr* e);

// The truth of a node of shape `shape`, or -1 (nothing charged).
[[gnu::always_inline]] inline int decide_shaped(Frame& f, const ENode& n, TestShape shape) {
    switch (shape) {
    case TestShape::Local: return decide_local(f, n);
    case TestShape::Global: return decide_global(f, n);
    case TestShape::Attribute: return decide_attribute(f, n);
    case TestShape::Const: {
        state::InterpreterState& s = *f.state;
        const int t = scalar_truth(n.k);
        if (t < 0 || s.ops + 1 >= s.ops_check_at) return -1;
        ++s.ops;
        return t;
    }
    case TestShape::NotLocal: return decide_not(f, n, decide_local);
    case TestShape::NotAttribute: return decide_not(f, n, decide_attribute);
    default: return -1;
    }
}

// The test of a single comparison on its general path, for a decider that could not answer.
Truth test_compare_one(Frame& f, const ENode& n);

} // namespace quorvane::eval::compiled

/*
 * Evaluates arithmetic, unary, truth, membership and comparison operators on interpreter values.
 * Plain numbers, strings and sequences are settled by shortcuts where possible; instances and
 * other values with user methods go to the protocol layer, and the rest to the builtin semantics
 * in types. A NotImplemented result means a layer has not decided, so control moves on to the
 * next, and the last one turns it into a TypeError. Lazy proxies are resolved and the operator
 * started again on the real values. The order of the checks matters: a shortcut placed too early
 * would skip a user's method.
 */
#include "eval/operators.hpp"
#include "eval/arith_fast.hpp"
#include "eval/classes/builtin_bases.hpp"

#include <cmath>

#include "eval/builtins/inplace.hpp"
#include "eval/builtins/set_lookup.hpp"
#include "eval/classes/class_lookup.hpp"
#include "eval/internal.hpp"
#include "eval/iterate.hpp"
#include "eval/protocol/protocol.hpp"
#include "eval/protocol/protocol_call.hpp"
#include "eval/protocol/protocol_table.hpp"
#include "eval/typing/type_union.hpp"
#include "numeric/bigint.hpp"
#include "objects/bytes_object.hpp"
#include "objects/chainmap_body.hpp"
#include "objects/chainmap_view.hpp"
#include "objects/class_object.hpp"
#include "objects/cycle.hpp"
#include "objects/exception_value.hpp"
#include "objects/list_body.hpp"
#include "objects/sequence_view.hpp"
#include "objects/tuple.hpp"
#include "objects/value_convert.hpp"
#include "objects/value_equal.hpp"
#include "runtime/memory.hpp"
#include "runtime/state.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"
#include "tools/resolver.hpp"
#include "types/chainmap.hpp"
#include "types/compare.hpp"

namespace quorvane::eval {

using ast::CmpOp;
using ast::Operator;
using value::raise_error;
using value::type_name;

// Indexed by the enum value, so the table has to follow the declaration order of ast::Operator, in
// which FloorDiv comes last.
std::string_view operator_symbol(Operator op) {
    static constexpr std::string_view SYMBOLS[] = {"+",  "-",  "*", "@", "/", "%", "**",
                                                   "<<", ">>", "|", "^", "&", "//"};
    return SYMBOLS[static_cast<int>(op)];
}

types::ArithOp arith_op(Operator op) {
    switch (op) {
    case Operator::Add: return types::ArithOp::Add;
    case Operator::Sub: return types::ArithOp::Sub;
    case Operator::Mult: return types::ArithOp::Mul;
    case Operator::MatMult: return types::ArithOp::MatMul;
    case Operator::Div: return types::ArithOp::TrueDiv;
    case Operator::Mod: return types::ArithOp::Mod;
    case Operator::Pow: return types::ArithOp::Pow;
    case Operator::LShift: return types::ArithOp::LShift;
    case Operator::RShift: return types::ArithOp::RShift;
    case Operator::BitOr: return types::ArithOp::BitOr;
    case Operator::BitXor: return types::ArithOp::BitXor;
    case Operator::BitAnd: return types::ArithOp::BitAnd;
    case Operator::FloorDiv: return types::ArithOp::FloorDiv;
    }
    return types::ArithOp::Add;
}

// Returns false, meaning "not decided here", for operands or results that are not finite, for zero
// to a negative power, and for a negative base with a fractional exponent. The caller must then
// use the general power, and r may already have been written.
bool float_power_fast(double x, double y, double& r) {
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    if (x == 0) {
        // 0.0 ** y keeps the base's sign for an odd integral exponent; a negative exponent
        // raises.
        if (y < 0) return false;
        // fmod(y, 2.0) is 1.0 only for odd integral y here: -0.0 ** 3.0 gives back x, which is
        // -0.0, while -0.0 ** 2.0 gives 0.0 and any zero ** 0.0 gives 1.0.
        r = y == 0 ? 1.0 : std::fmod(y, 2.0) == 1.0 ? x : 0.0;
        return true;
    }
    if (x > 0) {
        r = std::pow(x, y);
    } else {
        // A fractional exponent of a negative base has no real result, so (-8.0) ** 0.5 is left to
        // the general power: floor(0.5) is 0, not 0.5.
        if (std::floor(y) != y) return false;
        r = std::pow(-x, y);
        // The power was taken of the positive base, so an odd exponent has to restore the sign:
        // (-2.0) ** 3.0 computes 8.0, fmod gives 1.0, and r becomes -8.0.
        if (std::fmod(y, 2.0) != 0) r = -r;
    }
    // An overflowing power, such as 10.0 ** 400.0, comes out infinite and is declined here.
    return std::isfinite(r);
}

namespace {

// `x ** e` for a small exponent while the result fits 64 bits and the int limit allows 64
// bits; nothing otherwise (the general power decides).
std::optional<Value> int_power_fast(std::int64_t x, std::int64_t e) {
    if (const value::Heap* h = value::current_heap(); h && h->max_int_bits < 64)
        return std::nullopt;
    if (std::int64_t r; int_power_fits(x, e, r)) return Value::from_int(r);
    return std::nullopt;
}

// The builtin layer, or the operator protocol when an operand is an instance. `inplace`
// names the augmented operator in the TypeError.
Result<Value> slow_arith(Operator op, const Value& a, const Value& b, bool inplace) {
    // Resolving comes first because every test below looks at the operand's kind, and a proxy
    // would hide it. The call starts again with both operands resolved and the same inplace flag.
    if (a.is(Kind::LazyProxy) || b.is(Kind::LazyProxy)) [[unlikely]]
        return slow_arith(op, QV_TRY(tools::resolve(a)), QV_TRY(tools::resolve(b)), inplace);
    if (a.is(Kind::Instance) || b.is(Kind::Instance))
        return protocol::user_binary_op(op, a, b, inplace);
    // For values that are no instances but may still carry user methods. Only when those decline
    // is the flag operator tried, and after it the builtin layers below.
    if (protocol::has_user_methods(a) || protocol::has_user_methods(b)) {
        Value r = QV_TRY(protocol::binary_dunders(op, a, b));
        if (!r.is(Kind::NotImplemented)) return r;
        if (std::optional<Value> flag = QV_TRY(protocol::flag_binary_op(op, a, b)))
            return std::move(*flag);
    }
    if (std::optional<Value> view = QV_TRY(builtins::view_set_op(op, a, b)))
        return std::move(*view);
    Value r = QV_TRY(types::binary_op(arith_op(op), a, b));
    if (!r.is(Kind::NotImplemented)) return r;
    // The builtin `%` on a string has declined, so the failure is reported as a formatting error
    // rather than as unsupported operand types.
    if (op == Operator::Mod && a.is(Kind::String)) {
        return raise_error(Exc::TypeError, "not all arguments converted during string formatting");
    }
    // Reached only after the builtin `|` has declined. A ChainMap union is tried before a type
    // union such as `int | str`; an empty optional from both leads to the TypeError.
    if (op == Operator::BitOr) {
        if (std::optional<Value> u = QV_TRY(chainmap_union(a, b))) return std::move(*u);
        if (std::optional<Value> u = QV_TRY(typing::type_union(a, b))) return std::move(*u);
    }
    return fail(types::binary_type_error(arith_op(op), a, b, inplace));
}

// Shortcuts for plain operands ahead of slow_arith. The branches test exact kinds, so a proxy or
// an instance matches none of them and drops to the last line. INPLACE affects only that last
// call, where it selects the wording of the TypeError.
template <bool INPLACE>
Result<Value> arith(Operator op, const Value& a, const Value& b) {
    if (a.is(Kind::Int) && b.is(Kind::Int)) {
        const std::int64_t x = a.int_value(), y = b.int_value();
        if (std::int64_t r; int_fast(op, x, y, r)) return Value::from_int(r);
        if (op == Operator::Pow)
            if (auto r = int_power_fast(x, y)) return *r;
        if (y == 0 && (op == Operator::Div || op == Operator::FloorDiv || op == Operator::Mod))
            return raise_error(Exc::ZeroDivisionError, op == Operator::Div ? "division by zero"
                                                       : op == Operator::Mod
                                                           ? "integer modulo by zero"
                                                           : "integer division or modulo by zero");
        if (double r; op == Operator::Div && int_divide_fast(x, y, r)) return Value::from_float(r);
        if (op == Operator::Add || op == Operator::Sub || op == Operator::Mult) {
            // The 64-bit attempt has failed, so the operation is repeated in 128 bits, where it
            // cannot overflow: the largest product, (-2**63) * (-2**63), is 2**126. int_from_i128
            // makes the value from it, so 2**63 - 1 plus 1 gives 2**63 instead of wrapping.
            const __int128 x = a.int_value(), y = b.int_value();
            return value::int_from_i128(op == Operator::Add   ? x + y
                                        : op == Operator::Sub ? x - y
                                                              : x * y);
        }
    } else if ((a.is(Kind::Float) || a.is(Kind::Int)) && (b.is(Kind::Float) || b.is(Kind::Int))) {
        // Two ints never get here, so at least one operand is a float and the other is converted
        // if need be. Operators that float_fast declines go on to slow_arith, apart from division
        // by zero, which raises here.
        const double x = a.is(Kind::Float) ? a.float_value() : double(a.int_value());
        const double y = b.is(Kind::Float) ? b.float_value() : double(b.int_value());
        if (double r; float_fast(op, x, y, r)) return Value::from_float(r);
        if (y == 0 && op == Operator::Div)
            return raise_error(Exc::ZeroDivisionError, "float division by zero");
    } else if (op == Operator::Add && a.is(Kind::String) && b.is(Kind::String)) {
        // Plain str values have no user methods to consult: joining them is the whole work.
        return types::str_concat(a, b);
    } else if (op == Operator::Add && a.kind() == b.kind() &&
               (a.is(Kind::List) || a.is(Kind::Tuple))) {
        // So have plain lists and tuples.
        return types::sequence_concat(a, b);
    }
    return slow_arith(op, a, b, INPLACE);
}

} // namespace

Result<Value> binary_op(Operator op, const Value& a, const Value& b) {
    return arith<false>(op, a, b);
}

// Tries the in-place forms first and falls back to the ordinary operator when none applies. A
// caller has to store the returned value, since it may be a new object rather than the changed
// left operand.
Result<Value> inplace_op(Operator op, const Value& a, const Value& b) {
    if (a.is(Kind::LazyProxy) || b.is(Kind::LazyProxy)) [[unlikely]]
        return inplace_op(op, QV_TRY(tools::resolve(a)), QV_TRY(tools::resolve(b)));
    if (a.is(Kind::Instance)) {
        if (std::optional<Value> r = QV_TRY(protocol::user_inplace_op(op, a, b)))
            return std::move(*r);
    } else if (a.is_object()) {
        // A list, deque, array or bytearray concatenates in place once the other operand's
        // __radd__ declines: CPython tries its sequence slot after both number slots.
        if (op == Operator::Add && b.is(Kind::Instance) &&
            builtins::concatenates_in_place(a.kind()))
            if (const Value* m = protocol::value_dunder(
                    b, value::Dunder(value::DUNDER_REFLECTED + static_cast<std::uint8_t>(op)))) {
                // Asks b.__radd__(a) before touching the list. Any answer but NotImplemented is
                // the result, and the left operand is not extended. The table index above relies
                // on the reflected dunders standing in the order of ast::Operator.
                Value r = QV_TRY(protocol::call_dunder_entry(*m, b, a));
                if (!r.is(Kind::NotImplemented)) return r;
            }
        if (std::optional<Value> r = QV_TRY(builtins::builtin_inplace_op(op, a, b)))
            return std::move(*r);
    }
    return arith<true>(op, a, b);
}

// `not` is answered from truth before the instance test, because truthy consults a class's own
// methods itself. After that come instances, flag members, plain numbers and at last the builtin
// layer.
Result<Value> unary_op(ast::UnaryOpKind op, const Value& v) {
    if (v.is(Kind::LazyProxy)) [[unlikely]]
        return unary_op(op, QV_TRY(tools::resolve(v)));
    if (op == ast::UnaryOpKind::Not) return Value::from_bool(!QV_TRY(truthy(v)));
    if (v.is(Kind::Instance)) return protocol::user_unary_op(op, v);
    if (v.is(Kind::EnumMember) && op == ast::UnaryOpKind::Invert) {
        if (std::optional<Value> r = QV_TRY(protocol::flag_invert(v))) return std::move(*r);
    }
    if (v.is(Kind::Int)) {
        const std::int64_t x = v.int_value();
        if (op == ast::UnaryOpKind::UAdd) return v;
        if (op == ast::UnaryOpKind::Invert) return Value::from_int(~x);
        // -(-2**63) is 2**63, which does not fit 64 bits, so INT64_MIN goes on to the builtin
        // operator below. `~x` needs no such test: it equals -x - 1 and always fits.
        if (x != INT64_MIN) return Value::from_int(-x);
    } else if (v.is(Kind::Float)) {
        if (op == ast::UnaryOpKind::UAdd) return v;
        if (op == ast::UnaryOpKind::USub) return Value::from_float(-v.float_value());
    }
    const types::UnaryOp u = op == ast::UnaryOpKind::Invert ? types::UnaryOp::Invert
                             : op == ast::UnaryOpKind::UAdd ? types::UnaryOp::Pos
                                                            : types::UnaryOp::Neg;
    Value r = QV_TRY(types::unary_op(u, v));
    if (!r.is(Kind::NotImplemented)) return r;
    // Indexed by the enum value, so the names must keep the order of UnaryOpKind.
    static constexpr std::string_view NAMES[] = {"unary ~", "", "unary +", "unary -"};
    return raise_error(Exc::TypeError, fill("bad operand type for {}: '{}'",
                                            NAMES[static_cast<int>(op)], type_name(v)));
}

namespace {

// bool(chain): any(chain.maps), each map asked its own truth, as ChainMap.__bool__ asks it.
Result<bool> chain_truthy(const Value& chain) {
    // A map in the chain can itself be a ChainMap, even this one, and truthy then comes back here.
    // The guard turns endless nesting into a RecursionError instead of exhausting the native
    // stack.
    cycle::DepthGuard depth;
    if (!depth.ok()) return raise_error(Exc::RecursionError, "maximum recursion depth exceeded");
    for (const Value& map : value::chain_maps(chain))
        if (QV_TRY(truthy(map))) return true;
    return false;
}

} // namespace

// Works from the kinds that need special treatment down to value::is_truthy for plain values. The
// result can be an error, since resolving a proxy or running a user's __bool__ or __len__ may
// fail.
Result<bool> object_truthy(const Value& v) {
    if (v.is(Kind::LazyProxy)) [[unlikely]]
        return truthy(QV_TRY(tools::resolve(v)));
    if (v.is(Kind::ChainMap)) [[unlikely]]
        return chain_truthy(v);
    if (v.is(Kind::Instance)) [[unlikely]] {
        // An instance whose class defines neither __bool__ nor __len__ and extends no builtin
        // value is true.
        const auto& inst = *v.as<value::InstanceObject>();
        value::ClassObject& c = *inst.cls.as<value::ClassObject>();
        if (inst.body.is_none() && !protocol::class_dunder(c, value::DUNDER_BOOL) &&
            !protocol::class_dunder(c, value::DUNDER_LEN))
            return true;
        // Also taken when the class defines neither method but extends a builtin value, because
        // then the truth depends on that value.
        return protocol::user_truthy(v);
    }
    if (protocol::has_user_methods(v) && (protocol::find_dunder(v, SYM___bool__) ||
                                          protocol::find_dunder(v, SYM___len__))) [[unlikely]]
        return protocol::user_truthy(v);
    // A flag member is as true as its value, so the empty combination, whose value is 0, is false.
    // Other enum members without user methods go to the last line.
    if (v.is(Kind::EnumMember) && protocol::is_flag(v)) [[unlikely]]
        return value::is_truthy(v.as<value::EnumMemberObject>()->value);
    if (v.is(Kind::ChainMap)) [[unlikely]]
        return types::chain_truthy(v);
    return value::is_truthy(v);
}

namespace {

// Whatever is not listed becomes Ge, so only the six value comparisons may be passed, never `is`
// or `in`.
types::CompareOp compare_kind(CmpOp op) {
    switch (op) {
    case CmpOp::Eq: return types::CompareOp::Eq;
    case CmpOp::NotEq: return types::CompareOp::Ne;
    case CmpOp::Lt: return types::CompareOp::Lt;
    case CmpOp::LtE: return types::CompareOp::Le;
    case CmpOp::Gt: return types::CompareOp::Gt;
    default: return types::CompareOp::Ge;
    }
}

} // namespace

// `needle in container`: instances by their protocol, iterators consumed up to the first
// match, everything else by the builtin semantics.
Result<bool> contains(const Value& container, const Value& needle) {
    // The plain containers go straight to the builtin semantics (a str reads a str subclass
    // needle's text itself).
    switch (container.kind()) {
    case Kind::String:
    case Kind::List:
    case Kind::Tuple:
    case Kind::Dict: return types::contains(container, needle);
    case Kind::Set:
    case Kind::Frozenset:
        // The lookup tests the key that set_lookup hands to the callback, which need not be the
        // needle itself.
        return builtins::set_lookup(
            needle, [&](const Value& key) { return types::contains(container, key); });
    default: break;
    }
    // The user's __contains__ must come before the enum and iteration rules below, or a class that
    // defines its own would be ignored.
    if (container.is(Kind::Instance) ||
        (container.is(Kind::Class) && protocol::find_dunder(container, SYM___contains__)))
        return protocol::user_contains(container, needle);
    // A substring test reads a bytes subclass value as its bytes (a str one the builtin layer
    // reads itself, naming the needle's class when it holds no text).
    if (const Value* body = classes::builtin_body(needle);
        body && (container.is(Kind::Bytes) || container.is(Kind::ByteArray)))
        return types::contains(container, *body);
    if (protocol::is_flag(container)) return protocol::flag_contains(container, needle);
    // An enum class holds its own members; CPython 3.11 refuses values that are no members.
    if (container.is(Kind::Class) && container.as<value::ClassObject>()->enum_kind &&
        !protocol::find_dunder(container, SYM___contains__)) {
        // A value that is no member raises even if a member has that value: with RED = 1, `1 in
        // Color` is a TypeError, not True.
        if (!needle.is(Kind::EnumMember))
            return raise_error(Exc::TypeError,
                               fill("unsupported operand type(s) for 'in': '{}' and 'EnumType'",
                                    value::type_name(needle)));
        // A member of the class is in its namespace under its name; a flag combination that
        // is no member is not.
        const auto* m = needle.as<value::EnumMemberObject>();
        Symbol name;
        // A name without a symbol cannot be a key of the class's dict, so the member test ends
        // there.
        if (!value::is_member_of(needle, container) ||
            !state::current().symbols.find(m->name, name))
            return false;
        const Value* entry = container.as<value::ClassObject>()->dict.find(name);
        return entry && entry->same_payload(needle);
    }
    // Classes with a __contains__ and enum classes have been dealt with above. What remains is
    // walked if it has an __iter__ and refused here if not; the message names the metaclass where
    // there is one.
    if (container.is(Kind::Class) && !container.as<value::ClassObject>()->enum_kind &&
        !protocol::find_dunder(container, SYM___iter__)) {
        const Value meta = classes::user_type_of(container);
        return raise_error(Exc::TypeError,
                           fill("argument of type '{}' is not iterable",
                                meta.is_none() ? "type" : meta.as<value::ClassObject>()->name));
    }
    // A range compares an instance with each of its numbers, unless it is an int subclass
    // value whose class leaves == to int.
    const bool range_walk = container.is(Kind::Range) && needle.is(Kind::Instance);
    if (const Value* body = classes::builtin_body(needle);
        range_walk && body && value::is_integer(*body) &&
        !protocol::find_dunder(needle, SYM___eq__))
        return types::contains(container, *body);
    if (container.is(Kind::Generator) || container.is(Kind::BuiltinIter) ||
        container.is(Kind::StringIO) || container.is(Kind::Class) || range_walk) {
        Walk w = QV_TRY(Walk::start(container));
        Value item;
        // Each step is charged, so a long walk counts against the interpreter's limits. Identity
        // is tried before equality, as Python's `in` does, so an item that is not equal to itself
        // is still found. A match leaves a generator positioned just after the matching item.
        while (QV_TRY(w.next_charged(item))) {
            if (value::is_same(item, needle) || QV_TRY(value::values_equal(item, needle)))
                return true;
        }
        return false;
    }
    // A ChainMap's items view takes any pair, as ItemsView's `key, value = item` unpacks it.
    if (container.is(Kind::DictView) && value::dict_view_chain(container) &&
        value::dict_view_kind(container) == value::DictViewKind::Items &&
        !(needle.is(Kind::Tuple) && value::tuple_items(needle).size() == 2)) {
        // The list ['a', 1] becomes the tuple ('a', 1) and is then looked up like any pair. A
        // needle that does not unpack into two values ends the test with the unpacking error.
        auto [key, v] = QV_TRY(unpack_pair(needle));
        return types::contains(container,
                               QV_TRY(value::make_tuple({std::move(key), std::move(v)})));
    }
    return types::contains(container, needle);
}

namespace {

// Two values of one of these kinds order by their type's own comparison: no user method, number
// or NaN takes part.
bool orders_by_its_type(const Value& a, const Value& b) {
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
    case Kind::String:
    case Kind::List:
    case Kind::Tuple:
    case Kind::Set:
    case Kind::Frozenset: return true;
    default: return false;
    }
}

// Handles `<`, `<=`, `>` and `>=` once compare_op's shortcuts have declined. The steps run from
// instances through the types' own order, user methods and numbers to the general comparison, and
// the first real answer wins.
Result<Value> order(CmpOp op, const Value& a, const Value& b) {
    if (a.is(Kind::Instance) || b.is(Kind::Instance))
        return protocol::user_compare(compare_kind(op), a, b);
    if (orders_by_its_type(a, b)) {
        Value r = QV_TRY(types::compare(compare_kind(op), a, b));
        if (!r.is(Kind::NotImplemented)) return r;
    }
    if (protocol::has_user_methods(a) || protocol::has_user_methods(b)) {
        Value r = QV_TRY(protocol::compare_dunders(compare_kind(op), a, b));
        if (!r.is(Kind::NotImplemented)) return r;
    }
    // Decimals take the builtin path, which raises their signals.
    const bool decimal = a.is(Kind::Decimal) || b.is(Kind::Decimal);
    // The sign of *c gives the order: comparing 2 with 5 yields a negative value, so `<` and `<=`
    // are true and `>` and `>=` false. An empty result leaves the question to the steps below.
    if (auto c = decimal ? std::nullopt : value::compare_numbers(a, b)) {
        switch (op) {
        case CmpOp::Lt: return Value::from_bool(*c < 0);
        case CmpOp::LtE: return Value::from_bool(*c <= 0);
        case CmpOp::Gt: return Value::from_bool(*c > 0);
        default: return Value::from_bool(*c >= 0);
        }
    }
    // A float NaN orders false, except against a Decimal, whose comparison signals.
    if (!decimal && ((a.is(Kind::Float) && std::isnan(a.float_value())) ||
                     (b.is(Kind::Float) && std::isnan(b.float_value())))) {
        // NaN against a string or a complex number is not false but unsupported, so both sides
        // must be real numbers; other pairs go on to the general comparison and its TypeError.
        if (value::is_number(a) && value::is_number(b) && !a.is(Kind::Complex) &&
            !b.is(Kind::Complex))
            return Value::from_bool(false);
    }
    Value r = QV_TRY(types::compare(compare_kind(op), a, b));
    if (!r.is(Kind::NotImplemented)) return r;
    // Indexed by the enum value, so the order of CmpOp has to match. The function's only caller
    // passes the four ordering operators.
    static constexpr std::string_view NAMES[] = {"==", "!=", "<", "<=", ">", ">="};
    return raise_error(Exc::TypeError,
                       fill("'{}' not supported between instances of '{}' and '{}'",
                            NAMES[static_cast<int>(op)], type_name(a), type_name(b)));
}

// An int read as a double, when that is exact.
bool exact_double(const Value& v, double& d) {
    if (v.is(Kind::Float)) {
        d = v.float_value();
        return true;
    }
    // Ints of magnitude below 2**53 convert to double without rounding. Beyond that they may not:
    // 2**53 + 1 would become 2**53 and compare equal to the float 2.0**53, so such ints are
    // declined and the general comparison decides.
    constexpr std::int64_t EXACT = std::int64_t(1) << 53;
    if (!v.is(Kind::Int) || v.int_value() <= -EXACT || v.int_value() >= EXACT) return false;
    d = static_cast<double>(v.int_value());
    return true;
}

// Ints and floats compared in place, with C's comparisons of doubles (which give NaN's
// answers); false when an operand needs the general comparison.
bool compare_reals(CmpOp op, const Value& a, const Value& b, bool& r) {
    double x, y;
    if (!exact_double(a, x) || !exact_double(b, y)) return false;
    switch (op) {
    case CmpOp::Eq: r = x == y; return true;
    case CmpOp::NotEq: r = x != y; return true;
    case CmpOp::Lt: r = x < y; return true;
    case CmpOp::LtE: r = x <= y; return true;
    case CmpOp::Gt: r = x > y; return true;
    case CmpOp::GtE: r = x >= y; return true;
    default: return false;
    }
}

// `x op y` for two ints or two sizes.
template <typename T>
bool int_order(CmpOp op, T x, T y) {
    // Any operator other than `<`, `<=` and `>` is taken as `>=`, so callers must pass ordering
    // operators only.
    return op == CmpOp::Lt ? x < y : op == CmpOp::LtE ? x <= y : op == CmpOp::Gt ? x > y : x >= y;
}

// The order of two distinct tuples or lists decided by ints alone (heap entries, sort keys):
// the first items that differ are ints, or one is a prefix of the other made of equal ints.
// None when other items must be compared, which may run code: the general order does it all.
std::optional<bool> int_sequence_order(CmpOp op, std::span<const Value> x,
                                       std::span<const Value> y) {
    // The same buffer on both sides, including two null spans, is left to the general order.
    if (x.data() == y.data()) return std::nullopt;
    const std::size_t n = std::min(x.size(), y.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (!x[i].is(Kind::Int) || !y[i].is(Kind::Int)) return std::nullopt;
        // The first difference decides, and later items are not looked at: for (3, 7, 'a') < (3,
        // 9, None) the 3s are equal, 7 < 9 gives true, and the last items never matter.
        if (x[i].int_value() != y[i].int_value())
            return int_order(op, x[i].int_value(), y[i].int_value());
    }
    // All shared positions are equal, so the lengths decide: (1, 2) < (1, 2, 5) compares 2 with 3
    // and is true.
    return int_order(op, x.size(), y.size());
}

} // namespace

// Evaluates one comparison, with the cheap cases first: a pair with a float in it, then ints, then
// int sequences. Equality and ordering return whatever a user's method returns, which need not be
// a bool, while identity and membership are made into bools here.
Result<Value> compare_op(CmpOp op, const Value& a, const Value& b) {
    // Runs ahead of proxy resolution without harm, because compare_reals declines a proxy. It also
    // declines `is` and `in`, which the switch handles.
    if (bool r; (a.is(Kind::Float) || b.is(Kind::Float)) && compare_reals(op, a, b, r))
        return Value::from_bool(r);
    if (a.is(Kind::LazyProxy) || b.is(Kind::LazyProxy)) [[unlikely]]
        return compare_op(op, QV_TRY(tools::resolve(a)), QV_TRY(tools::resolve(b)));
    switch (op) {
    case CmpOp::Eq:
        if (a.is(Kind::Int) && b.is(Kind::Int))
            return Value::from_bool(a.int_value() == b.int_value());
        if (a.is(Kind::Instance) || b.is(Kind::Instance))
            return protocol::user_compare(types::CompareOp::Eq, a, b);
        if (protocol::has_user_methods(a) || protocol::has_user_methods(b)) {
            Value r = QV_TRY(protocol::compare_dunders(types::CompareOp::Eq, a, b));
            if (!r.is(Kind::NotImplemented)) return r;
        }
        return Value::from_bool(QV_TRY(value::values_equal(a, b)));
    case CmpOp::NotEq:
        if (a.is(Kind::Int) && b.is(Kind::Int))
            return Value::from_bool(a.int_value() != b.int_value());
        // `!=` asks the protocol for Ne itself instead of negating `==`, since a class may define
        // the two independently.
        if (a.is(Kind::Instance) || b.is(Kind::Instance))
            return protocol::user_compare(types::CompareOp::Ne, a, b);
        if (protocol::has_user_methods(a) || protocol::has_user_methods(b)) {
            Value r = QV_TRY(protocol::compare_dunders(types::CompareOp::Ne, a, b));
            if (!r.is(Kind::NotImplemented)) return r;
        }
        return Value::from_bool(!QV_TRY(value::values_equal(a, b)));
    case CmpOp::Is: return Value::from_bool(value::is_same(a, b));
    case CmpOp::IsNot: return Value::from_bool(!value::is_same(a, b));
    // The operands swap: in `a in b` the right one is the container, and contains takes the
    // container first.
    case CmpOp::In: return Value::from_bool(QV_TRY(contains(b, a)));
    case CmpOp::NotIn: return Value::from_bool(!QV_TRY(contains(b, a)));
    case CmpOp::Lt:
    case CmpOp::LtE:
    case CmpOp::Gt:
    case CmpOp::GtE:
        if (a.is(Kind::Int) && b.is(Kind::Int))
            return Value::from_bool(int_order(op, a.int_value(), b.int_value()));
        // Set order is inclusion and only partial, so no operator can be had by negating another:
        // {1} < {2} and {1} >= {2} are both false. set_order therefore receives the operator
        // itself.
        if ((a.is(Kind::Set) || a.is(Kind::Frozenset)) &&
            (b.is(Kind::Set) || b.is(Kind::Frozenset)))
            return Value::from_bool(QV_TRY(types::set_order(compare_kind(op), a, b)));
        if (a.kind() == b.kind() && (a.is(Kind::Tuple) || a.is(Kind::List))) {
            const std::span<const Value> x = value::sequence_view(a), y = value::sequence_view(b);
            if (const std::optional<bool> r = int_sequence_order(op, x, y)) {
                // Charges the shorter length, the most items the shortcut can have compared, even
                // if an early difference decided it.
                QV_TRY(value::charge_work(std::min(x.size(), y.size())));
                return Value::from_bool(*r);
            }
        }
        return order(op, a, b);
    }
    return Value::from_bool(false);
}

// The sequence ordering of compare_op for callers that hold bare items instead of tuple values.
// The operator must be one of the four orderings, since int_order reads any other as `>=`. When
// ints alone do not decide, the whole comparison is done again by the general tuple order.
Result<Value> compare_items(CmpOp op, std::span<const Value> a, std::span<const Value> b) {
    if (const std::optional<bool> r = int_sequence_order(op, a, b)) {
        QV_TRY(value::charge_work(std::min(a.size(), b.size())));
        return Value::from_bool(*r);
    }
    return types::tuple_items_order(compare_kind(op), a, b);
}

} // namespace quorvane::eval

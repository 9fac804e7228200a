// Dispatch of the operators over the builtin kinds: each family of kinds answers or declines,
// and the TypeError texts CPython gives when every operand declines.
#include "types/types.hpp"

#include "numeric/decimal_arith.hpp"
#include "objects/datetime_value.hpp"
#include "objects/dict_body.hpp"
#include "objects/exception_value.hpp"
#include "objects/number_objects.hpp"
#include "objects/value_hooks.hpp"
#include "runtime/memory.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"
#include "types/fraction_arith.hpp"
#include "types/support.hpp"

namespace quorvane::types {

using namespace detail;
using value::raise_new;

namespace {

// An exception value counts as user-defined when its type is itself a class object. An exception
// of a builtin type does not count.
bool has_user_class(const Value& v) {
    return v.is(Kind::Instance) || v.is(Kind::Class) ||
           (v.is(Kind::Exception) && value::exception_object(v)->type.is(Kind::Class));
}

bool is_real(const Value& v) {
    return is_int_like(v) || v.is(Kind::Float);
}

// Deque is left out on purpose of routing: binary_op gives deques their own branch after this one,
// and repeats() adds them back where only repetition matters.
bool is_sequence(Kind k) {
    return k == Kind::String || k == Kind::Bytes || k == Kind::ByteArray || k == Kind::List ||
           k == Kind::Tuple || k == Kind::Array;
}

// Keys and items views take part in set operators, but a values view does not, as in Python.
bool is_setlike(const Value& v) {
    return v.is(Kind::Set) || v.is(Kind::Frozenset) ||
           (v.is(Kind::DictView) && value::dict_view_kind(v) != value::DictViewKind::Values);
}

// MatMul is not bitwise, but it belongs here because the list serves as the operators that float
// and complex operands decline.
bool is_bitwise(ArithOp op) {
    return op == ArithOp::LShift || op == ArithOp::RShift || op == ArithOp::BitAnd ||
           op == ArithOp::BitOr || op == ArithOp::BitXor || op == ArithOp::MatMul;
}

bool is_datetime(Kind k) {
    return k == Kind::Date || k == Kind::DateTime || k == Kind::Time || k == Kind::TimeDelta ||
           k == Kind::TimeZone;
}

} // namespace

// The order of the tests is part of the result, since each branch relies on the earlier ones
// having taken their pairs. A NotImplemented value means the operands decline, while an error in
// the Result is an exception already raised.
Result<Value> binary_op(ArithOp op, const Value& a0, const Value& b0) {
    const Value& a = unwrap_enum(a0);
    const Value& b = unwrap_enum(b0);
    // Tested after unwrapping, so an enum member is judged by the value it holds.
    if (has_user_class(a) || has_user_class(b)) return Value::not_implemented();
    const Kind ka = a.kind(), kb = b.kind();
    // Must come before the real-number branch, which goes through double: 2**53 + 1 has no exact
    // double, so integer pairs would lose digits there.
    if (is_int_like(a) && is_int_like(b)) return int_binary(op, a, b);
    // At least one operand is a float here, so the other is converted too. A failed conversion
    // returns its error at once.
    if (is_real(a) && is_real(b)) {
        if (is_bitwise(op)) return Value::not_implemented();
        const double x = QV_TRY(real_to_double(a)).value();
        const double y = QV_TRY(real_to_double(b)).value();
        return float_binary(op, x, y);
    }
    // Text formatting whatever the argument: '%s' % Decimal(1) formats, it does not divide. The
    // argument goes as given, so an enum member shows as itself, not as its value.
    if (op == ArithOp::Mod && (ka == Kind::String || ka == Kind::Bytes || ka == Kind::ByteArray))
        return value::current_heap()->hooks->percent_format(a, b0);
    // Comes before the Decimal and Fraction branches, so a complex operand decides the outcome for
    // mixed pairs. It comes after formatting, so a complex argument to a text's % is still
    // formatted.
    if (ka == Kind::Complex || kb == Kind::Complex) {
        if (is_bitwise(op)) return Value::not_implemented();
        // Fraction's // and % take a complex operand to a complex pair, which refuses them.
        if ((ka == Kind::Fraction || kb == Kind::Fraction) &&
            (op == ArithOp::FloorDiv || op == ArithOp::Mod))
            return fraction::fraction_binary(op, a, b, max_int_bits());
        return complex_binary(op, a, b);
    }
    // Both mixed powers have to be caught before the general Decimal branch below, which would
    // otherwise take them.
    if (op == ArithOp::Pow && ka == Kind::Decimal && kb == Kind::Fraction) {
        // Fraction's reflected power: an integral exponent as an int, any other as a float.
        const auto* f = b.as<value::FractionObject>();
        // The kind is checked before int_value() is read. With Fraction(3, 1) the numerator 3
        // becomes the exponent; with Fraction(1, 2) the power fails.
        if (f->denominator.is(Kind::Int) && f->denominator.int_value() == 1)
            return decimal::decimal_binary(op, a, f->numerator, decimal::current_context());
        // The 0.0 only lends its type to the message, which then names float as the right operand;
        // its value is never printed.
        return std::unexpected(binary_type_error(op, a, Value::from_float(0.0)));
    }
    // The mirrored case has no integral exception: a Fraction base fails with a Decimal exponent
    // even when that exponent is whole.
    if (op == ArithOp::Pow && ka == Kind::Fraction && kb == Kind::Decimal)
        return std::unexpected(binary_type_error(op, Value::from_float(0.0), b));
    if (ka == Kind::Decimal || kb == Kind::Decimal)
        return decimal::decimal_binary(op, a, b, decimal::current_context());
    if (ka == Kind::Fraction || kb == Kind::Fraction)
        return fraction::fraction_binary(op, a, b, max_int_bits());
    // One sequence is enough, because in 3 * [0] it stands on the right. A list with a deque also
    // lands here, before the deque branch.
    if (is_sequence(ka) || is_sequence(kb)) return sequence_binary(op, a, b);
    // Both sides must be set-like. A set paired with an int passes this test by and falls through
    // to the last branch.
    if (is_setlike(a) && is_setlike(b)) return set_binary(op, a, b);
    if (is_datetime(ka) || is_datetime(kb)) return datetime_binary(op, a, b);
    if (ka == Kind::Deque || kb == Kind::Deque) return deque_binary(op, a, b);
    // Receives whatever pair no earlier branch took, not just mappings.
    return mapping_binary(op, a, b);
}

Result<Value> unary_op(UnaryOp op, const Value& v0) {
    const Value& v = unwrap_enum(v0);
    switch (v.kind()) {
    case Kind::Bool:
    case Kind::Int:
    case Kind::BigInt:
        switch (op) {
        // +True is the int 1, so a bool cannot be returned unchanged as the other integers are.
        case UnaryOp::Pos: return v.is(Kind::Bool) ? Value::from_int(v.bool_value()) : v;
        // Going through int_binary leaves results outside the small int range to the one place
        // that does integer subtraction.
        case UnaryOp::Neg: return int_binary(ArithOp::Sub, Value::from_int(0), v);
        // Uses the identity ~v == -1 - v: for 5 it gives -6, and for True it gives -2.
        case UnaryOp::Invert: return int_binary(ArithOp::Sub, Value::from_int(-1), v);
        }
        break;
    case Kind::Float:
        if (op == UnaryOp::Pos) return v;
        // Negated directly, since 0.0 - v would turn 0.0 into 0.0 and lose the sign of -0.0.
        if (op == UnaryOp::Neg) return Value::from_float(-v.float_value());
        break;
    case Kind::Complex: {
        const auto* c = v.as<value::ComplexObject>();
        if (op == UnaryOp::Pos) return v;
        if (op == UnaryOp::Neg) return value::make_complex(-c->real, -c->imag);
        break;
    }
    case Kind::Decimal:
    case Kind::Fraction:
    case Kind::Counter:
    case Kind::TimeDelta:
        // Invert has to leave here, because number_unary below treats any operator other than Pos
        // as negation.
        if (op == UnaryOp::Invert) break;
        return numeric_unary(op, v);
    default: break;
    }
    // Reached by kinds with no case above and by operators that a case broke out of, such as ~1.5.
    return Value::not_implemented();
}

std::string_view arith_symbol(ArithOp op) {
    switch (op) {
    case ArithOp::Add: return "+";
    case ArithOp::Sub: return "-";
    case ArithOp::Mul: return "*";
    case ArithOp::MatMul: return "@";
    case ArithOp::TrueDiv: return "/";
    case ArithOp::FloorDiv: return "//";
    case ArithOp::Mod: return "%";
    case ArithOp::Pow: return "** or pow()";
    case ArithOp::LShift: return "<<";
    case ArithOp::RShift: return ">>";
    case ArithOp::BitAnd: return "&";
    case ArithOp::BitOr: return "|";
    case ArithOp::BitXor: return "^";
    }
    return "?";
}

std::string_view compare_symbol(CompareOp op) {
    switch (op) {
    case CompareOp::Eq: return "==";
    case CompareOp::Ne: return "!=";
    case CompareOp::Lt: return "<";
    case CompareOp::Le: return "<=";
    case CompareOp::Gt: return ">";
    case CompareOp::Ge: return ">=";
    }
    return "?";
}

EvalError binary_type_error(ArithOp op, const Value& a, const Value& b, bool inplace) {
    return binary_type_error(op, a, b, inplace, value::type_name(a), value::type_name(b));
}

// The operands choose the wording and ta and tb supply most of the names. Specific texts are tried
// first, and they ignore inplace, so a failed += on a list reads like a failed +.
EvalError binary_type_error(ArithOp op, const Value& a, const Value& b, bool inplace,
                            std::string_view ta, std::string_view tb) {
    const Kind ka = unwrap_enum(a).kind(), kb = unwrap_enum(b).kind();
    // str, list and tuple name their own type, not a subclass's.
    if (op == ArithOp::Add && (ka == Kind::String || ka == Kind::List || ka == Kind::Tuple)) {
        // For [1] + 2 the text is: can only concatenate list (not "int") to list.
        const std::string_view own = value::type_name(unwrap_enum(a));
        return raise_new(Exc::TypeError,
                         fill("can only concatenate {} (not \"{}\") to {}", own, tb, own));
    }
    if (op == ArithOp::Add && (ka == Kind::Bytes || ka == Kind::ByteArray))
        return raise_new(Exc::TypeError, fill("can't concat {} to {}", tb, ta));
    if (op == ArithOp::Add && ka == Kind::Array)
        return raise_new(Exc::TypeError, fill("can only append array (not \"{}\") to array", tb));
    if (op == ArithOp::Add && ka == Kind::Deque)
        return raise_new(Exc::TypeError,
                         fill("can only concatenate deque (not \"{}\") to deque", tb));
    // The left operand is tested first, so [1] * [2] blames the right one. In 1.5 * [1] the next
    // test blames the left, float.
    if (op == ArithOp::Mul && repeats(ka) && !is_int_like(b))
        return raise_new(Exc::TypeError,
                         fill("can't multiply sequence by non-int of type '{}'", tb));
    if (op == ArithOp::Mul && repeats(kb) && !is_int_like(a))
        return raise_new(Exc::TypeError,
                         fill("can't multiply sequence by non-int of type '{}'", ta));
    // `print >> stream`, Python 2's print statement, gets CPython's hint.
    if (op == ArithOp::RShift && !inplace && ka == Kind::BuiltinName &&
        value::name_text(a) == "print")
        return raise_new(Exc::TypeError,
                         fill("unsupported operand type(s) for >>: '{}' and '{}'. Did you mean "
                              "\"print(<message>, file=<output_stream>)\"?",
                              ta, tb));
    // CPython's augmented text names the plain operator: "**=", not "** or pow()=".
    const std::string_view symbol =
        inplace && op == ArithOp::Pow ? std::string_view("**") : arith_symbol(op);
    return raise_new(Exc::TypeError, fill("unsupported operand type(s) for {}{}: '{}' and '{}'",
                                          symbol, inplace ? "=" : "", ta, tb));
}

EvalError unary_type_error(UnaryOp op, const Value& v) {
    return unary_type_error(op, value::type_name(v));
}

EvalError unary_type_error(UnaryOp op, std::string_view type) {
    const std::string_view symbol = op == UnaryOp::Neg ? "-" : op == UnaryOp::Pos ? "+" : "~";
    return raise_new(Exc::TypeError, fill("bad operand type for unary {}: '{}'", symbol, type));
}

EvalError compare_type_error(CompareOp op, const Value& a, const Value& b) {
    return raise_new(Exc::TypeError,
                     fill("'{}' not supported between instances of '{}' and '{}'",
                          compare_symbol(op), value::type_name(a), value::type_name(b)));
}

namespace detail {

bool repeats(Kind k) {
    return is_sequence(k) || k == Kind::Deque;
}

Result<Value> number_unary(UnaryOp op, const Value& v) {
    if (v.is(Kind::Decimal)) {
        // Unary plus on a Decimal is not the identity: it rounds to the context's precision, so
        // with precision 3, +Decimal('1.2345') is 1.23.
        const decimal::DecimalContext context = decimal::current_context();
        return op == UnaryOp::Pos ? decimal::decimal_plus(v, context)
                                  : decimal::decimal_negate(v, context);
    }
    // Negation is a zero duration minus v, which leaves the arithmetic and its range checks to
    // datetime_binary.
    if (v.is(Kind::TimeDelta))
        return op == UnaryOp::Pos ? v : datetime_binary(ArithOp::Sub, value::make_timedelta(0), v);
    if (!v.is(Kind::Fraction)) return Value::not_implemented();
    if (op == UnaryOp::Pos) return v;
    return fraction::fraction_binary(ArithOp::Sub, Value::from_int(0), v, max_int_bits());
}

} // namespace detail

} // namespace quorvane::types

// The methods of Fraction values, as CPython's fractions module (Python code) answers them,
// with its wording for argument mistakes.
#include <cmath>

#include "eval/api/core.hpp"
#include "eval/api/python_method.hpp"
#include "eval/classes/builtin_bases.hpp"
#include "eval/format/format.hpp"
#include "eval/functions/builtins.hpp"
#include "eval/functions/call.hpp"
#include "eval/functions/methods/method_table.hpp"
#include "eval/modules/module.hpp"
#include "numeric/bigint_gmp.hpp"
#include "objects/exception_value.hpp"
#include "objects/number_objects.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "objects/value_equal.hpp"
#include "objects/value_key.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"
#include "types/fraction_arith.hpp"
#include "types/types.hpp"

namespace quorvane::eval::functions::methods {

using value::FractionObject;
using value::Mpz;
using value::raise_error;

namespace {

// Must agree with the default spelled out in the signature text of limit_denominator, which is
// what the argument binding reads.
constexpr std::int64_t DEFAULT_MAX_DENOMINATOR = 1000000;

// A method of no parameters but self: "Fraction.__abs__() takes 1 positional argument but 2
// were given".
Result<void> python_no_args(std::string_view qualname, const Value& self, const Args& args) {
    // The usual call passes nothing and returns without building a signature. Anything extra goes
    // through bind_method, whose error carries the qualname given by the caller.
    if (args.positional.empty() && args.keywords.empty()) [[likely]]
        return {};
    QV_TRY(bind_method<1>(Signature::at_run_time(qualname, "self", Wording::Python), self, args));
    return {};
}

// Reads the terms without testing the kind, so v must be a Fraction. That holds for self, as these
// methods are registered under Kind::Fraction. The name does not clash with the fraction::
// namespace, since lookup before :: ignores functions.
const FractionObject& fraction(const Value& v) {
    return *v.as<FractionObject>();
}

Result<Value> fr_as_integer_ratio(const Value& self, const Args& args) {
    QV_TRY(python_no_args("Fraction.as_integer_ratio", self, args));
    return value::make_tuple({fraction(self).numerator, fraction(self).denominator});
}

// Sorts the bound by kind before any arithmetic: floats and Decimals end in self or an error, a
// Fraction is reduced to its floor, and integers reach the real computation in
// fraction_limit_denominator.
Result<Value> fr_limit_denominator(const Value& self, const Args& args) {
    static constexpr Signature LIMIT{"Fraction.limit_denominator", "self, max_denominator=1000000",
                                     Wording::Python};
    // a[0] is self and a[1] the bound, null when the caller left it out.
    const auto a = QV_TRY(bind_method<2>(LIMIT, self, args));
    if (!a[1])
        return fraction::fraction_limit_denominator(self, Value::from_int(DEFAULT_MAX_DENOMINATOR));
    // An int or float of a subclass bounds as its value.
    const Value& bound = classes::without_body(*a[1]);
    if (bound.is(Kind::Float)) {
        // CPython compares first, then fails building a Fraction of float terms. Against a NaN
        // every comparison is false and its continued fraction runs until it divides by zero.
        if (std::isnan(bound.float_value()))
            return raise_error(Exc::ZeroDivisionError, "integer division or modulo by zero");
        // The denominator is compared as a big integer against the double, so a large one is not
        // rounded first. NaN has to be handled before this, since mpz_cmp_d is undefined for it.
        Mpz d;
        value::value_to_mpz(fraction(self).denominator, d.z);
        // A denominator is at least 1, so passing this test implies a bound of at least 1 and the
        // order of the two tests does not change the outcome. For 1/3, a bound of 5.0 returns
        // self, 2.5 raises TypeError and 0.5 raises ValueError.
        if (mpz_cmp_d(d.z, bound.float_value()) <= 0) return self;
        if (bound.float_value() < 1)
            return raise_error(Exc::ValueError, "max_denominator should be at least 1");
        return raise_error(Exc::TypeError, "both arguments should be Rational instances");
    }
    // A Decimal bound is compared as the float one is (a NaN's comparison signals), then its
    // terms fail the same way.
    if (bound.is(Kind::Decimal)) {
        const Value one = Value::from_int(1);
        // Both comparisons can fail, and QV_TRY hands that error back before the result is read as
        // a bool.
        if (QV_TRY(types::compare(types::CompareOp::Lt, bound, one)).bool_value())
            return raise_error(Exc::ValueError, "max_denominator should be at least 1");
        if (QV_TRY(types::compare(types::CompareOp::Le, fraction(self).denominator, bound))
                .bool_value())
            return self;
        return raise_error(Exc::TypeError, "both arguments should be Rational instances");
    }
    // Against a Fraction bound the continued fraction stops where it does for the bound's
    // floor: every denominator it compares is an integer.
    if (bound.is(Kind::Fraction)) {
        // Floor division by 1 gives the floor as an integer, 7/2 becoming 3, so the call below
        // takes the integer path and does not come back here. The argument span points at this
        // local, which outlives the call.
        const Value floor =
            QV_TRY(types::binary_op(types::ArithOp::FloorDiv, bound, Value::from_int(1)));
        return fr_limit_denominator(self, Args{{&floor, 1}, {}});
    }
    // A bool counts as an integer, True bounding as 1. Other kinds get the error that Python's
    // comparison of the bound with 1 would raise.
    if (!(bound.is(Kind::Bool) || bound.is(Kind::Int) || bound.is(Kind::BigInt)))
        return raise_error(
            Exc::TypeError,
            fill("'<' not supported between instances of '{}' and 'int'", value::type_name(bound)));
    return fraction::fraction_limit_denominator(self, bound);
}

// n // d rounded by `mode`: floor, ceiling or toward zero.
enum class Toward { Floor, Ceiling, Zero };

// The shared body of floor, ceil, trunc and int. MODE is fixed at compile time, while qualname is
// passed at run time to word argument errors. GMP needs a nonzero divisor, which a Fraction's
// denominator is.
template <Toward MODE>
Result<Value> integral(const Value& self, const Args& args, std::string_view qualname) {
    QV_TRY(python_no_args(qualname, self, args));
    Mpz n, d, q;
    value::value_to_mpz(fraction(self).numerator, n.z);
    value::value_to_mpz(fraction(self).denominator, d.z);
    // The modes differ when the division leaves a remainder: 7/2 gives 3, 4 and 3 for floor,
    // ceiling and zero, and -7/2 gives -4, -3 and -3.
    switch (MODE) {
    case Toward::Floor: mpz_fdiv_q(q.z, n.z, d.z); break;
    case Toward::Ceiling: mpz_cdiv_q(q.z, n.z, d.z); break;
    case Toward::Zero: mpz_tdiv_q(q.z, n.z, d.z); break;
    }
    return value::int_from_mpz(q.z);
}

// The three wrappers give integral the plain function type the method table takes, each with its
// own name for error messages.
Result<Value> fr_floor(const Value& self, const Args& args) {
    return integral<Toward::Floor>(self, args, "Fraction.__floor__");
}
Result<Value> fr_ceil(const Value& self, const Args& args) {
    return integral<Toward::Ceiling>(self, args, "Fraction.__ceil__");
}
Result<Value> fr_trunc(const Value& self, const Args& args) {
    return integral<Toward::Zero>(self, args, "Fraction.__trunc__");
}
// __int__(a, _index=operator.index): the truncated value passed through `_index`.
Result<Value> fr_int(const Value& self, const Args& args) {
    static constexpr Signature INT{"Fraction.__int__", "a, _index=None", Wording::Python};
    const auto a = QV_TRY(bind_method<2>(INT, self, args));
    // The arguments were bound above, so integral gets an empty set; passing them on would make it
    // refuse a valid _index.
    const Value n = QV_TRY(integral<Toward::Zero>(self, {}, "Fraction.__int__"));
    if (!a[1]) return n;
    // The result of `_index` is returned as it stands, with no test that it is an integer.
    return call_value(*a[1], Args{std::span<const Value>(&n, 1), {}});
}

// round(self, ndigits) for ndigits of another kind, by CPython's steps: shift = 10 **
// abs(ndigits), then Fraction(round(self * shift), shift) or Fraction(round(self / shift) *
// shift), whatever those operations make of it.
Result<Value> round_by_shift(const Value& self, const Value& ndigits) {
    // Calls a builtin by its name with one argument. The span points at v, which lives until the
    // call returns.
    const auto call = [](std::string_view name, const Value& v) {
        return call_value(builtin_value(name), Args{std::span<const Value>(&v, 1), {}});
    };
    // The steps run in Python's order, so an ndigits that several of them would refuse reports the
    // error of the first, abs.
    const Value shift =
        QV_TRY(binary_op(ast::Operator::Pow, Value::from_int(10), QV_TRY(call("abs", ndigits))));
    // The comparison may answer with something other than a bool, so its truth is taken
    // separately. Zero goes with the negative case below.
    if (QV_TRY(truthy(QV_TRY(compare_op(ast::CmpOp::Gt, ndigits, Value::from_int(0)))))) {
        // With shift 100, 2/3 becomes 200/3, rounds to 67 and gives 67/100.
        const Value n = QV_TRY(call("round", QV_TRY(binary_op(ast::Operator::Mult, self, shift))));
        return fraction::fraction_from_pair(n, shift);
    }
    // With shift 10, 47/2 becomes 47/20, rounds to 2 and gives 20.
    const Value n = QV_TRY(call("round", QV_TRY(binary_op(ast::Operator::Div, self, shift))));
    return fraction::fraction_from_value(QV_TRY(binary_op(ast::Operator::Mult, n, shift)));
}

Result<Value> fr_round(const Value& self, const Args& args) {
    static constexpr Signature ROUND{"Fraction.__round__", "self, ndigits=None", Wording::Python};
    const auto a = QV_TRY(bind_method<2>(ROUND, self, args));
    if (!given(a[1])) return types::round_number(self, std::nullopt);
    const Value& ndigits = *a[1];
    // Integer kinds, bool included, take the direct route; anything else is left to the
    // step-by-step version above, which yields whatever those operations yield.
    if (ndigits.is(Kind::Int) || ndigits.is(Kind::Bool) || ndigits.is(Kind::BigInt))
        return types::round_number(self, QV_TRY(index_arg(ndigits)));
    return round_by_shift(self, ndigits);
}

// Fraction inherits __float__ from numbers.Rational.
Result<Value> fr_float(const Value& self, const Args& args) {
    QV_TRY(python_no_args("Rational.__float__", self, args));
    // Divides the two integers as Python values instead of turning each into a double first, and
    // returns a failed division as it is.
    return types::binary_op(types::ArithOp::TrueDiv, fraction(self).numerator,
                            fraction(self).denominator);
}

Result<Value> fr_abs(const Value& self, const Args& args) {
    QV_TRY(python_no_args("Fraction.__abs__", self, args));
    Mpz n;
    value::value_to_mpz(fraction(self).numerator, n.z);
    // The sign is read from the numerator alone. A value that is zero or positive is returned
    // itself, with no new object.
    if (mpz_sgn(n.z) >= 0) return self;
    mpz_neg(n.z, n.z);
    // Changing the sign cannot introduce a common factor, so the old denominator is reused: -3/4
    // becomes 3/4.
    return value::make_fraction(QV_TRY(value::int_from_mpz(n.z)), fraction(self).denominator);
}

// The operators are Python functions in CPython, the arithmetic ones made by
// _operator_fallbacks: a mistake in their arguments is worded by their signatures. A Decimal
// operand is NotImplemented.
constexpr Signature FORWARD{"Fraction._operator_fallbacks.<locals>.forward", "a, b",
                            Wording::Python};
// The parameter names are swapped because self binds to the first one, and in a reflected call
// self is the right operand, b.
constexpr Signature REVERSE{"Fraction._operator_fallbacks.<locals>.reverse", "b, a",
                            Wording::Python};
// Power is a method of its own in Python, not one made by _operator_fallbacks, so its errors carry
// its own name.
constexpr Signature POW{"Fraction.__pow__", "a, b", Wording::Python};
constexpr Signature RPOW{"Fraction.__rpow__", "b, a", Wording::Python};

// The body of every binary operator but divmod. Both parameters are required by SIG, so a
// successful bind has a second argument to dereference. A reflected call puts the operands back in
// written order: for 1 - Fraction(1, 4), self is 1/4 and other is 1, and the result is 1 - 1/4 =
// 3/4.
template <types::ArithOp OP, bool REFLECTED, const Signature& SIG>
Result<Value> fr_arith(const Value& self, const Args& args) {
    const Value& other = *QV_TRY(bind_method<2>(SIG, self, args))[1];
    if (other.is(Kind::Decimal)) return Value::not_implemented();
    return REFLECTED ? types::binary_op(OP, other, self) : types::binary_op(OP, self, other);
}

// Computes the floor quotient and the remainder as two operations on the same ordered pair. For
// -7/2 and 2 they are -2 and 1/2, and -2 * 2 + 1/2 is -7/2 again.
template <bool REFLECTED>
Result<Value> fr_divmod(const Value& self, const Args& args) {
    const Value& other = *QV_TRY(bind_method<2>(REFLECTED ? REVERSE : FORWARD, self, args))[1];
    if (other.is(Kind::Decimal)) return Value::not_implemented();
    const Value& a = REFLECTED ? other : self;
    const Value& b = REFLECTED ? self : other;
    Value q = QV_TRY(types::binary_op(types::ArithOp::FloorDiv, a, b));
    // NotImplemented must be returned bare, not inside a tuple, or Python would take it for a
    // result and not try the other operand.
    if (q.is(Kind::NotImplemented)) return q;
    Value r = QV_TRY(types::binary_op(types::ArithOp::Mod, a, b));
    if (r.is(Kind::NotImplemented)) return r;
    return value::make_tuple({q, r});
}

// One signature per comparison, since each is a separate method in Python and its name appears in
// argument errors. They are passed to fr_compare as template arguments by reference, which needs
// objects of static storage such as these.
constexpr Signature EQ{"Fraction.__eq__", "a, b", Wording::Python};
constexpr Signature LT{"Fraction.__lt__", "a, b", Wording::Python};
constexpr Signature LE{"Fraction.__le__", "a, b", Wording::Python};
constexpr Signature GT{"Fraction.__gt__", "a, b", Wording::Python};
constexpr Signature GE{"Fraction.__ge__", "a, b", Wording::Python};

// What Fraction.__eq__ compares with: rationals, floats and complex numbers on the real axis;
// it punts on anything else, as CPython's does.
bool fraction_equates(const Value& other) {
    switch (other.kind()) {
    case Kind::Bool:
    case Kind::Int:
    case Kind::BigInt:
    case Kind::Float:
    case Kind::Fraction: return true;
    // An imaginary part of -0.0 also counts as zero, while a NaN one does not.
    case Kind::Complex: return other.as<value::ComplexObject>()->imag == 0;
    default: return false;
    }
}

// Equality filters the other operand first, so comparing with a string gives NotImplemented and
// Python can go on to its fallback. The orderings have no such filter: apart from a Decimal, their
// operand goes straight to types::compare.
template <types::CompareOp OP, const Signature& SIG>
Result<Value> fr_compare(const Value& self, const Args& args) {
    const Value& other = *QV_TRY(bind_method<2>(SIG, self, args))[1];
    if (other.is(Kind::Decimal)) return Value::not_implemented();
    if (OP == types::CompareOp::Eq && !fraction_equates(other)) return Value::not_implemented();
    return types::compare(OP, self, other);
}

Result<Value> fr_neg(const Value& self, const Args& args) {
    QV_TRY(python_no_args("Fraction.__neg__", self, args));
    return types::unary_op(types::UnaryOp::Neg, self);
}
Result<Value> fr_pos(const Value& self, const Args& args) {
    QV_TRY(python_no_args("Fraction.__pos__", self, args));
    return types::unary_op(types::UnaryOp::Pos, self);
}
Result<Value> fr_bool(const Value& self, const Args& args) {
    QV_TRY(python_no_args("Fraction.__bool__", self, args));
    return Value::from_bool(value::is_truthy(self));
}
Result<Value> fr_hash(const Value& self, const Args& args) {
    QV_TRY(python_no_args("Fraction.__hash__", self, args));
    // Python requires equal values to hash alike, and __eq__ lets a Fraction equal ints and
    // floats. The hash therefore comes from the common hash_value and not from a formula of its
    // own.
    return Value::from_int(QV_TRY(value::hash_value(self)));
}
Result<Value> fr_repr(const Value& self, const Args& args) {
    QV_TRY(python_no_args("Fraction.__repr__", self, args));
    return value::make_str(QV_TRY(value::repr(self)));
}
Result<Value> fr_str(const Value& self, const Args& args) {
    QV_TRY(python_no_args("Fraction.__str__", self, args));
    return value::make_str(QV_TRY(value::str(self)));
}

// Fraction has no __format__ of its own in 3.11: object's, which formats only with an empty
// spec.
Result<Value> fr_format(const Value& self, const Args& args) {
    const Value& spec = *QV_TRY(one({"object.__format__", 1, 1, Wording::Exact}, args));
    // The spec's type is tested before its text is read, since str_view needs a string.
    if (!spec.is(Kind::String))
        return raise_error(Exc::TypeError, fill("__format__() argument must be str, not {}",
                                                value::type_name(spec)));
    // An empty spec gives the same text as str(); any other is passed to format_value, whose text
    // or error is returned.
    if (value::str_view(spec).empty()) return value::make_str(QV_TRY(value::str(self)));
    return value::make_str(QV_TRY(format::format_value(self, value::str_view(spec))));
}

// Fractions are immutable: copies are the value itself.
Result<Value> fr_copy(const Value& self, const Args& args) {
    QV_TRY(python_no_args("Fraction.__copy__", self, args));
    return self;
}
// memo is bound just to enforce that it was given; an immutable value has nothing to record in it.
Result<Value> fr_deepcopy(const Value& self, const Args& args) {
    static constexpr Signature DEEPCOPY{"Fraction.__deepcopy__", "self, memo", Wording::Python};
    QV_TRY(bind_method<2>(DEEPCOPY, self, args));
    return self;
}

// (Fraction, (numerator, denominator)), what pickling rebuilds the value from.
Result<Value> fr_reduce(const Value& self, const Args& args) {
    QV_TRY(python_no_args("Fraction.__reduce__", self, args));
    // The terms form an inner tuple because pickling calls the class with them as its arguments:
    // 3/4 reduces to (Fraction, (3, 4)).
    const Value terms =
        QV_TRY(value::make_tuple({fraction(self).numerator, fraction(self).denominator}));
    return value::make_tuple({*modules::module_class_value("fractions.Fraction"), terms});
}

// Fraction inherits __complex__ from numbers.Real: complex(float(self)).
Result<Value> fr_complex(const Value& self, const Args& args) {
    QV_TRY(python_no_args("Real.__complex__", self, args));
    // Called with no arguments, as they were checked above under this method's own name. A failure
    // in the conversion to float is passed on.
    const Value real = QV_TRY(fr_float(self, {}));
    if (!real.is(Kind::Float)) return value::make_complex(0.0, 0.0);
    return value::make_complex(real.float_value(), 0.0);
}

// The class methods read through a value, `Fraction(1, 2).from_float(0.25)`: the module's.
Result<Value> class_method(std::string_view name, const Args& args) {
    // Looks the member up by its dotted name inside the module and calls it with the arguments
    // untouched, so checking them is left to the function found there.
    const Value fractions = modules::module_value(*modules::find_module("fractions"));
    return call_value(QV_TRY(modules::module_member(fractions, name)), args);
}
// The instance is ignored: a class method reached through a value gives the same result whatever
// that value is.
Result<Value> fr_from_float(const Value&, const Args& args) {
    return class_method("Fraction.from_float", args);
}
Result<Value> fr_from_decimal(const Value&, const Args& args) {
    return class_method("Fraction.from_decimal", args);
}

// A real number is its own conjugate. The name in errors is Real's because Fraction inherits the
// method.
Result<Value> fr_conjugate(const Value& self, const Args& args) {
    QV_TRY(python_no_args("Real.conjugate", self, args));
    return self;
}

} // namespace

// Fills the table from which methods of Fraction values are found. Each template instance repeats
// its operator in several places, so the symbol, the operation and the signature on a line must be
// changed together.
void add_fraction_methods(MethodTable& t) {
    t.add(Kind::Fraction, SYM_as_integer_ratio, fr_as_integer_ratio);
    t.add(Kind::Fraction, SYM_limit_denominator, fr_limit_denominator);
    t.add(Kind::Fraction, SYM___floor__, fr_floor);
    t.add(Kind::Fraction, SYM___ceil__, fr_ceil);
    t.add(Kind::Fraction, SYM___trunc__, fr_trunc);
    t.add(Kind::Fraction, SYM___int__, fr_int);
    t.add(Kind::Fraction, SYM___round__, fr_round);
    t.add(Kind::Fraction, SYM___float__, fr_float);
    t.add(Kind::Fraction, SYM___abs__, fr_abs);
    t.add(Kind::Fraction, SYM_conjugate, fr_conjugate);
    t.add(Kind::Fraction, SYM_from_float, fr_from_float);
    t.add(Kind::Fraction, SYM_from_decimal, fr_from_decimal);
    using types::ArithOp;
    // The flag and the signature go in pairs: false with the forward signature, true with the
    // reflected one. Mixing them would swap the operands or name the wrong function in errors.
    t.add(Kind::Fraction, SYM___add__, fr_arith<ArithOp::Add, false, FORWARD>);
    t.add(Kind::Fraction, SYM___radd__, fr_arith<ArithOp::Add, true, REVERSE>);
    t.add(Kind::Fraction, SYM___sub__, fr_arith<ArithOp::Sub, false, FORWARD>);
    t.add(Kind::Fraction, SYM___rsub__, fr_arith<ArithOp::Sub, true, REVERSE>);
    t.add(Kind::Fraction, SYM___mul__, fr_arith<ArithOp::Mul, false, FORWARD>);
    t.add(Kind::Fraction, SYM___rmul__, fr_arith<ArithOp::Mul, true, REVERSE>);
    t.add(Kind::Fraction, SYM___truediv__, fr_arith<ArithOp::TrueDiv, false, FORWARD>);
    t.add(Kind::Fraction, SYM___rtruediv__, fr_arith<ArithOp::TrueDiv, true, REVERSE>);
    t.add(Kind::Fraction, SYM___floordiv__, fr_arith<ArithOp::FloorDiv, false, FORWARD>);
    t.add(Kind::Fraction, SYM___rfloordiv__, fr_arith<ArithOp::FloorDiv, true, REVERSE>);
    t.add(Kind::Fraction, SYM___mod__, fr_arith<ArithOp::Mod, false, FORWARD>);
    t.add(Kind::Fraction, SYM___rmod__, fr_arith<ArithOp::Mod, true, REVERSE>);
    t.add(Kind::Fraction, SYM___pow__, fr_arith<ArithOp::Pow, false, POW>);
    t.add(Kind::Fraction, SYM___rpow__, fr_arith<ArithOp::Pow, true, RPOW>);
    // divmod picks its signature from the flag, so it takes no signature argument.
    t.add(Kind::Fraction, SYM___divmod__, fr_divmod<false>);
    t.add(Kind::Fraction, SYM___rdivmod__, fr_divmod<true>);
    // The operation chosen and the signature passed must name the same comparison, as nothing in
    // fr_compare checks one against the other.
    t.add(Kind::Fraction, SYM___eq__, fr_compare<types::CompareOp::Eq, EQ>);
    t.add(Kind::Fraction, SYM___lt__, fr_compare<types::CompareOp::Lt, LT>);
    t.add(Kind::Fraction, SYM___le__, fr_compare<types::CompareOp::Le, LE>);
    t.add(Kind::Fraction, SYM___gt__, fr_compare<types::CompareOp::Gt, GT>);
    t.add(Kind::Fraction, SYM___ge__, fr_compare<types::CompareOp::Ge, GE>);
    t.add(Kind::Fraction, SYM___neg__, fr_neg);
    t.add(Kind::Fraction, SYM___pos__, fr_pos);
    t.add(Kind::Fraction, SYM___bool__, fr_bool);
    t.add(Kind::Fraction, SYM___hash__, fr_hash);
    t.add(Kind::Fraction, SYM___repr__, fr_repr);
    t.add(Kind::Fraction, SYM___str__, fr_str);
    t.add(Kind::Fraction, SYM___format__, fr_format);
    t.add(Kind::Fraction, SYM___copy__, fr_copy);
    t.add(Kind::Fraction, SYM___deepcopy__, fr_deepcopy);
    t.add(Kind::Fraction, SYM___reduce__, fr_reduce);
    t.add(Kind::Fraction, SYM___complex__, fr_complex);
}

} // namespace quorvane::eval::functions::methods

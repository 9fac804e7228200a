// Fraction arithmetic as Python's fractions module computes it: exact with ints and
// Fractions, through floats with floats and complex numbers.
#include <gmp.h>

#include "bigint_gmp.hpp"
#include "datetime_value.hpp"
#include "exception_value.hpp"
#include "fill.hpp"
#include "records.hpp"
#include "types/support.hpp"
#include "value_text.hpp"

namespace quorvane::types::detail {

namespace {

using value::Mpz;
using value::raise_error;

// Working copy of a number as a pair of GMP integers. Each operation fills fresh pairs, so steps
// such as the cancelling in true division can overwrite x and y without touching the operands.
struct Rational {
    Mpz n;
    Mpz d;
};

// An int-like value becomes v/1. False leaves r as it was, and fraction_binary takes it as the
// signal to leave exact arithmetic.
bool to_rational(const Value& v, Rational& r) {
    if (v.is(Kind::Fraction)) {
        const auto* f = v.as<value::FractionObject>();
        value::value_to_mpz(f->numerator, r.n.z);
        value::value_to_mpz(f->denominator, r.d.z);
        return true;
    }
    if (!is_int_like(v)) return false;
    value::value_to_mpz(v, r.n.z);
    mpz_set_ui(r.d.z, 1);
    return true;
}

// Fraction(n, d) in lowest terms; ZeroDivisionError "Fraction(n, 0)" as its constructor.
Result<Value> make(mpz_t n, mpz_t d) {
    // Must come before the divisions below: for 0/0 the gcd is 0, and mpz_divexact by zero is
    // undefined. The message shows n exactly as the caller passed it, not yet reduced.
    if (mpz_sgn(d) == 0) {
        const Value shown = QV_TRY(value::int_from_mpz(n));
        return raise_error("ZeroDivisionError",
                           fill("Fraction({}, 0)", QV_TRY(value::repr(shown))));
    }
    Mpz g;
    mpz_gcd(g.z, n, d);
    // mpz_gcd never returns a negative, so giving g the sign of d makes the denominator positive.
    // For 6/-4, g goes from 2 to -2 and the pair becomes -3/2.
    if (mpz_sgn(d) < 0) mpz_neg(g.z, g.z);
    // Reduces in place, so the caller's n and d are overwritten.
    mpz_divexact(n, n, g.z);
    mpz_divexact(d, d, g.z);
    Value num = QV_TRY(value::int_from_mpz(n));
    Value den = QV_TRY(value::int_from_mpz(d));
    return value::make_fraction(num, den);
}

Result<double> fraction_to_double(const Value& v) {
    const auto* f = v.as<value::FractionObject>();
    const Value q = QV_TRY(int_true_divide(f->numerator, f->denominator));
    return q.float_value();
}

// An empty optional differs from an error: fraction_binary turns it into NotImplemented, while an
// error is passed on.
Result<std::optional<double>> as_double(const Value& v) {
    if (v.is(Kind::Fraction)) return std::optional<double>(QV_TRY(fraction_to_double(v)));
    return real_to_double(v);
}

// Ignores what to_rational returns, so both operands must already be known to convert, as
// fraction_binary has checked.
Result<Value> rational_power(const Value& a, const Value& b) {
    Rational x, y;
    to_rational(a, x);
    to_rational(b, y);
    // An exponent that is not whole goes through floats: Fraction(1, 4) ** Fraction(1, 2) is
    // computed as 0.25 ** 0.5.
    if (mpz_cmp_ui(y.d.z, 1) != 0) {
        const double base = QV_TRY(as_double(a)).value(), exponent = QV_TRY(as_double(b)).value();
        return float_binary(ArithOp::Pow, base, exponent);
    }
    const Value p = QV_TRY(value::int_from_mpz(y.n.z));
    // A negative exponent raises both parts to its magnitude and then swaps them: (2/3) ** -2
    // gives 4 and 9, passed on as 9/4. A zero base ends up as the denominator, so make raises
    // ZeroDivisionError; a negative one has its sign moved by make.
    const bool negative = mpz_sgn(y.n.z) < 0;
    const Value magnitude = negative ? QV_TRY(int_binary(ArithOp::Sub, Value::from_int(0), p)) : p;
    Value num = QV_TRY(value::int_from_mpz(x.n.z)), den = QV_TRY(value::int_from_mpz(x.d.z));
    num = QV_TRY(int_binary(ArithOp::Pow, num, magnitude));
    den = QV_TRY(int_binary(ArithOp::Pow, den, magnitude));
    Mpz n, d;
    value::value_to_mpz(negative ? den : num, n.z);
    value::value_to_mpz(negative ? num : den, d.z);
    return make(n.z, d.z);
}

} // namespace

Result<Value> fraction_binary(ArithOp op, const Value& a, const Value& b) {
    // The switch below sends its default case to rational_power, so this filter is what guarantees
    // that only Pow gets there.
    if (op != ArithOp::Add && op != ArithOp::Sub && op != ArithOp::Mul && op != ArithOp::TrueDiv &&
        op != ArithOp::FloorDiv && op != ArithOp::Mod && op != ArithOp::Pow)
        return Value::not_implemented();
    Rational x, y;
    if (!to_rational(a, x) || !to_rational(b, y)) {
        const bool complex = a.is(Kind::Complex) || b.is(Kind::Complex);
        // Floor division and modulo skip the complex branch and go on to the conversion to double.
        if (complex && op != ArithOp::FloorDiv && op != ArithOp::Mod) {
            const Value fa =
                a.is(Kind::Fraction) ? Value::from_float(QV_TRY(fraction_to_double(a))) : a;
            const Value fb =
                b.is(Kind::Fraction) ? Value::from_float(QV_TRY(fraction_to_double(b))) : b;
            return complex_binary(op, fa, fb);
        }
        const std::optional<double> da = QV_TRY(as_double(a));
        const std::optional<double> db = QV_TRY(as_double(b));
        if (!da || !db) return Value::not_implemented();
        return float_binary(op, *da, *db);
    }
    Mpz n, d, t;
    switch (op) {
    case ArithOp::Add:
    case ArithOp::Sub:
        // Cross-multiplies over a common denominator: 1/2 + 1/3 gives n = 3, t = 2 and then 5/6.
        mpz_mul(n.z, x.n.z, y.d.z);
        mpz_mul(t.z, y.n.z, x.d.z);
        if (op == ArithOp::Add)
            mpz_add(n.z, n.z, t.z);
        else
            mpz_sub(n.z, n.z, t.z);
        mpz_mul(d.z, x.d.z, y.d.z);
        return make(n.z, d.z);
    case ArithOp::Mul:
        mpz_mul(n.z, x.n.z, y.n.z);
        mpz_mul(d.z, x.d.z, y.d.z);
        return make(n.z, d.z);
    case ArithOp::TrueDiv:
        // Common factors are cancelled first, so a zero divisor reports the reduced numerator
        // as Python's fractions module does.
        mpz_gcd(t.z, x.n.z, y.n.z);
        // A gcd of 0 (both numerators zero) must not be divided by, and a gcd of 1 changes
        // nothing. For 6 / 0 the gcd is 6, so the error reads Fraction(1, 0).
        if (mpz_cmp_ui(t.z, 1) > 0) {
            mpz_divexact(x.n.z, x.n.z, t.z);
            mpz_divexact(y.n.z, y.n.z, t.z);
        }
        mpz_mul(n.z, x.n.z, y.d.z);
        mpz_mul(d.z, x.d.z, y.n.z);
        if (mpz_sgn(d.z) < 0) {
            mpz_neg(n.z, n.z);
            mpz_neg(d.z, d.z);
        }
        return make(n.z, d.z);
    case ArithOp::FloorDiv:
        mpz_mul(n.z, x.n.z, y.d.z);
        mpz_mul(d.z, x.d.z, y.n.z);
        if (mpz_sgn(d.z) == 0)
            return raise_error("ZeroDivisionError", "integer division or modulo by zero");
        // Rounds toward minus infinity whatever the signs: -7/2 // 1 divides -7 by 2 and gives the
        // int -4, not a Fraction.
        mpz_fdiv_q(t.z, n.z, d.z);
        return value::int_from_mpz(t.z);
    case ArithOp::Mod:
        mpz_mul(n.z, x.n.z, y.d.z);
        mpz_mul(t.z, y.n.z, x.d.z);
        if (mpz_sgn(t.z) == 0) return raise_error("ZeroDivisionError", "integer modulo by zero");
        // Both numerators are over x.d * y.d here, so their remainder is over it too: 7/2 % 2/3
        // takes 21 mod 4 = 1 and gives 1/6. The floored remainder has the sign of the divisor.
        mpz_fdiv_r(n.z, n.z, t.z);
        mpz_mul(d.z, x.d.z, y.d.z);
        return make(n.z, d.z);
    default: return rational_power(a, b);
    }
}

Result<Value> number_unary(UnaryOp op, const Value& v) {
    if (v.is(Kind::Decimal)) return decimal_unary(op, v);
    // For a timedelta, as for a Fraction below, any operator other than Pos is treated as
    // negation.
    if (v.is(Kind::TimeDelta))
        return op == UnaryOp::Pos ? v : datetime_binary(ArithOp::Sub, value::make_timedelta(0), v);
    if (!v.is(Kind::Fraction)) return Value::not_implemented();
    if (op == UnaryOp::Pos) return v;
    Rational x;
    to_rational(v, x);
    mpz_neg(x.n.z, x.n.z);
    return make(x.n.z, x.d.z);
}

} // namespace quorvane::types::detail

// Decimal arithmetic in the default context: 28 significant digits, rounding half to even,
// with the signals that context traps raised as decimal's exceptions.
#include <gmp.h>

#include "bigint_gmp.hpp"
#include "exception_value.hpp"
#include "fill.hpp"
#include "records.hpp"
#include "types/support.hpp"

namespace quorvane::types::detail {

namespace {

using value::DecimalKind;
using value::Mpz;
using value::raise_error;

constexpr std::int64_t PRECISION = 28;
// Below this the exponent of a finite value divided by an infinity (Etiny of the context).
constexpr std::int64_t ETINY = -1'000'026;
// Shifts of up to this many decimal places go ahead at once; check_shift tests the longer ones
// before the power of ten is built.
constexpr std::int64_t MAX_SHIFT = 1'000'000;

// An operand worth c * 10^exp. The arithmetic takes signs from neg wherever a coefficient may be
// zero, as it is for -0 and for the infinities make_special builds.
struct Dec {
    Mpz c;            // signed coefficient
    bool neg = false; // the sign, which a zero coefficient cannot carry
    std::int64_t exp = 0;
    DecimalKind kind = DecimalKind::Normal;
};

// Fills d from a Decimal or an int and returns false for other kinds. The caller passes a fresh
// Dec, because the int branch leaves exp at 0 and kind at Normal.
bool load(const Value& v, Dec& d) {
    if (v.is(Kind::Decimal)) {
        const auto* o = v.as<value::DecimalObject>();
        value::value_to_mpz(o->coefficient, d.c.z);
        // The stored scale counts places after the point, so 1.25 is coefficient 125 with scale 2
        // and loads with exp -2.
        d.exp = -o->scale;
        d.kind = o->decimal_kind;
        d.neg = mpz_sgn(d.c.z) < 0 || o->decimal_kind == DecimalKind::NegZero ||
                o->decimal_kind == DecimalKind::NegInf;
        return true;
    }
    if (!is_int_like(v)) return false;
    value::value_to_mpz(v, d.c.z);
    d.neg = mpz_sgn(d.c.z) < 0;
    return true;
}

// A negative zero is not special: it is finite and takes the ordinary paths with neg set.
bool special(const Dec& d) {
    return d.kind == DecimalKind::PosInf || d.kind == DecimalKind::NegInf ||
           d.kind == DecimalKind::Nan;
}

std::int64_t digits(const mpz_t z) {
    return mpz_sgn(z) == 0 ? 1 : static_cast<std::int64_t>(mpz_sizeinbase(z, 10));
}

// The exception type and the condition in its message can differ: 0 / 0 raises
// decimal.InvalidOperation but names DivisionUndefined.
Result<Value> signal(std::string_view type, std::string_view condition) {
    return raise_error(type, fill("[<class 'decimal.{}'>]", condition));
}

Result<Value> invalid() {
    return signal("decimal.InvalidOperation", "InvalidOperation");
}

Result<Value> make_special(DecimalKind kind) {
    return value::make_decimal(Value::from_int(0), 0, kind);
}

// Rounds to the precision (half to even) and builds the value.
Result<Value> finish(mpz_t c, std::int64_t exp, bool neg) {
    // The sign is put back from neg below, so c may arrive with either sign. It is overwritten, so
    // callers pass a number they no longer need.
    mpz_abs(c, c);
    const std::int64_t n = digits(c);
    if (n > PRECISION) {
        const std::int64_t drop = n - PRECISION;
        Mpz p, q, r, twice;
        mpz_ui_pow_ui(p.z, 10, static_cast<unsigned long>(drop));
        mpz_tdiv_qr(q.z, r.z, c, p.z);
        // Twice the remainder against the divisor decides the rounding without fractions. Dropping
        // one digit from 25 leaves remainder 5, and 10 equals 10, so the even 2 stays; from 35 the
        // odd 3 becomes 4.
        mpz_mul_2exp(twice.z, r.z, 1);
        const int cmp = mpz_cmp(twice.z, p.z);
        if (cmp > 0 || (cmp == 0 && mpz_odd_p(q.z))) mpz_add_ui(q.z, q.z, 1);
        exp += drop;
        if (digits(q.z) > PRECISION) {
            mpz_tdiv_q_ui(q.z, q.z, 10);
            ++exp;
        }
        mpz_set(c, q.z);
    }
    // GMP has no negative zero, so a zero result with neg set is marked through its kind instead.
    const bool zero = mpz_sgn(c) == 0;
    if (neg) mpz_neg(c, c);
    Value coefficient = QV_TRY(value::int_from_mpz(c));
    return value::make_decimal(coefficient, -exp,
                               zero && neg ? DecimalKind::NegZero : DecimalKind::Normal);
}

// Guards the scaling in add and divide_integer, where operands with distant exponents would need
// an enormous power of ten. It must run before mpz_ui_pow_ui.
Result<void> check_shift(std::int64_t shift) {
    if (shift > MAX_SHIFT) {
        // A decimal digit takes about 0.42 bytes, so half a byte for each place covers the power
        // of ten.
        QV_TRY(check_room(static_cast<std::uint64_t>(shift) / 2));
        if (shift > 100 * MAX_SHIFT) return std::unexpected(invalid().error());
    }
    return {};
}

// Changes b in place when subtracting: the coefficient and the flag are both flipped, so that a
// zero b also changes sign.
Result<Value> add(Dec& a, Dec& b, bool subtract) {
    if (subtract) {
        mpz_neg(b.c.z, b.c.z);
        b.neg = !b.neg;
    }
    // Both coefficients are brought to the smaller exponent, where the sum is exact. For 1.5 +
    // 2.25 that is -2, giving 150 + 225 = 375, or 3.75.
    const std::int64_t exp = std::min(a.exp, b.exp);
    QV_TRY(check_shift(std::max(a.exp, b.exp) - exp));
    Mpz x, y, p;
    mpz_ui_pow_ui(p.z, 10, static_cast<unsigned long>(a.exp - exp));
    mpz_mul(x.z, a.c.z, p.z);
    mpz_ui_pow_ui(p.z, 10, static_cast<unsigned long>(b.exp - exp));
    mpz_mul(y.z, b.c.z, p.z);
    mpz_add(x.z, x.z, y.z);
    // A zero sum is negative only when both terms are, so -0 + -0 stays -0 while 1 - 1 gives a
    // positive zero.
    const bool neg = mpz_sgn(x.z) == 0 ? (a.neg && b.neg) : mpz_sgn(x.z) < 0;
    return finish(x.z, exp, neg);
}

Result<Value> divide(const Dec& a, const Dec& b) {
    // The flags decide the sign, since the division below works on absolute values and a zero
    // dividend has no sign of its own.
    const bool neg = a.neg != b.neg;
    if (mpz_sgn(b.c.z) == 0) {
        if (mpz_sgn(a.c.z) == 0) return signal("decimal.InvalidOperation", "DivisionUndefined");
        return signal("decimal.DivisionByZero", "DivisionByZero");
    }
    Mpz coeff, rem, p, x, y;
    mpz_abs(x.z, a.c.z);
    mpz_abs(y.z, b.c.z);
    const std::int64_t ideal = a.exp - b.exp;
    if (mpz_sgn(x.z) == 0) return finish(coeff.z, ideal, neg);
    const std::int64_t shift = digits(y.z) - digits(x.z) + PRECISION + 1;
    std::int64_t exp = ideal - shift;
    mpz_ui_pow_ui(p.z, 10, static_cast<unsigned long>(shift >= 0 ? shift : -shift));
    if (shift >= 0)
        mpz_mul(x.z, x.z, p.z);
    else
        mpz_mul(y.z, y.z, p.z);
    mpz_tdiv_qr(coeff.z, rem.z, x.z, y.z);
    if (mpz_sgn(rem.z) != 0) {
        // An inexact quotient ending in 0 or 5 would look exact or like a tie when finish drops
        // that digit. Adding 1 records that something nonzero follows.
        if (mpz_divisible_ui_p(coeff.z, 5)) mpz_add_ui(coeff.z, coeff.z, 1);
    } else {
        // An exact quotient gives back the zeros the shift added, but not beyond the ideal
        // exponent. For 1 / 4 the quotient 25 * 10^27 at exponent -29 shrinks to 25 at -2, which
        // is 0.25.
        while (exp < ideal && mpz_divisible_ui_p(coeff.z, 10)) {
            mpz_divexact_ui(coeff.z, coeff.z, 10);
            ++exp;
        }
    }
    return finish(coeff.z, exp, neg);
}

// Truncating integer division and the remainder with the dividend's sign.
Result<Value> divide_integer(const Dec& a, const Dec& b, bool remainder) {
    if (mpz_sgn(b.c.z) == 0) {
        if (remainder || mpz_sgn(a.c.z) == 0)
            return remainder ? invalid() : signal("decimal.InvalidOperation", "DivisionUndefined");
        return signal("decimal.DivisionByZero", "DivisionByZero");
    }
    // At a common exponent the powers of ten cancel, so the integer quotient of the scaled
    // coefficients is the quotient of the values.
    const std::int64_t exp = std::min(a.exp, b.exp);
    QV_TRY(check_shift(std::max(a.exp, b.exp) - exp));
    Mpz x, y, p, q, r;
    mpz_ui_pow_ui(p.z, 10, static_cast<unsigned long>(a.exp - exp));
    mpz_mul(x.z, a.c.z, p.z);
    mpz_ui_pow_ui(p.z, 10, static_cast<unsigned long>(b.exp - exp));
    mpz_mul(y.z, b.c.z, p.z);
    mpz_tdiv_qr(q.z, r.z, x.z, y.z);
    if (digits(q.z) > PRECISION) return signal("decimal.InvalidOperation", "DivisionImpossible");
    // GMP's truncating division gives the remainder the dividend's sign, and passing a.neg keeps
    // it for a zero too: -7 % 3 is -1 and -6 % 3 is -0.
    if (remainder) return finish(r.z, exp, a.neg);
    return finish(q.z, 0, a.neg != b.neg);
}

Result<Value> power(Dec& a, const Dec& e) {
    // Integral exponents only: c * 10^exp with exp >= 0.
    if (e.exp < 0 || e.exp > 18 || special(a)) return Value::not_implemented();
    // The exponent is expanded to a plain integer, so 2E+1 becomes 20. One that does not fit a
    // long is left as not implemented.
    Mpz scaled;
    mpz_ui_pow_ui(scaled.z, 10, static_cast<unsigned long>(e.exp));
    mpz_mul(scaled.z, scaled.z, e.c.z);
    if (!mpz_fits_slong_p(scaled.z)) return Value::not_implemented();
    const long n = mpz_get_si(scaled.z);
    // Zero to a negative power gives an infinity here instead of reaching divide, which would
    // signal a division by zero. It is negative only for -0 with an odd exponent.
    if (mpz_sgn(a.c.z) == 0 && n < 0)
        return make_special(a.neg && (n & 1) ? DecimalKind::NegInf : DecimalKind::PosInf);
    const std::uint64_t magnitude =
        n < 0 ? static_cast<std::uint64_t>(-n) : static_cast<std::uint64_t>(n);
    const std::uint64_t bits = (mpz_sizeinbase(a.c.z, 2) + 1) * magnitude;
    if (bits > max_int_bits())
        return raise_error("OverflowError",
                           fill("int exceeds max_int_bits limit ({} bits)", max_int_bits()));
    Mpz c;
    mpz_pow_ui(c.z, a.c.z, magnitude);
    const bool neg = a.neg && (magnitude & 1);
    // The 128-bit product of the two 64-bit factors cannot overflow. The halved bounds leave room
    // for the small exponent changes made later in divide and finish.
    const __int128 exp = static_cast<__int128>(a.exp) * static_cast<__int128>(magnitude);
    if (exp > INT64_MAX / 2 || exp < INT64_MIN / 2) return invalid();
    if (n >= 0) return finish(c.z, static_cast<std::int64_t>(exp), neg);
    // A negative exponent divides 1 by the exact power, so only the final quotient is rounded: 2
    // ** -2 becomes 1 / 4 = 0.25.
    Dec one, denominator;
    mpz_set_ui(one.c.z, 1);
    mpz_set(denominator.c.z, c.z);
    denominator.exp = static_cast<std::int64_t>(exp);
    denominator.neg = neg;
    if (neg) mpz_neg(denominator.c.z, denominator.c.z);
    return divide(one, denominator);
}

Result<Value> special_binary(ArithOp op, const Dec& a, const Dec& b) {
    // NaN is tested first because it wins over the infinity rules below, which look only at signs
    // and zeros.
    if (a.kind == DecimalKind::Nan || b.kind == DecimalKind::Nan)
        return make_special(DecimalKind::Nan);
    auto inf = [](bool neg) {
        return make_special(neg ? DecimalKind::NegInf : DecimalKind::PosInf);
    };
    const bool ia = special(a), ib = special(b);
    switch (op) {
    case ArithOp::Add:
    case ArithOp::Sub: {
        const bool nb = op == ArithOp::Sub ? !b.neg : b.neg;
        // Subtraction has become addition of -b by now, so opposite signs cover both Inf + -Inf
        // and Inf - Inf, which have no value.
        if (ia && ib && a.neg != nb) return invalid();
        return inf(ia ? a.neg : nb);
    }
    case ArithOp::Mul:
        // An infinity's coefficient may be zero as well, so the zero test must also check that the
        // other operand is not special.
        if ((ia && mpz_sgn(b.c.z) == 0 && !ib) || (ib && mpz_sgn(a.c.z) == 0 && !ia))
            return invalid();
        return inf(a.neg != b.neg);
    case ArithOp::TrueDiv:
        if (ia && ib) return invalid();
        if (ia) return inf(a.neg != b.neg);
        // A finite value over an infinity is a zero that keeps the combined sign, at the lowest
        // exponent.
        return value::make_decimal(Value::from_int(0), -ETINY,
                                   a.neg != b.neg ? DecimalKind::NegZero : DecimalKind::Normal);
    default: return invalid();
    }
}

} // namespace

Result<Value> decimal_binary(ArithOp op, const Value& a, const Value& b) {
    Dec x, y;
    // An operand that is neither a Decimal nor an int gives not implemented, not an error.
    if (!load(a, x) || !load(b, y)) return Value::not_implemented();
    if (special(x) || special(y)) {
        if (op == ArithOp::Pow || op == ArithOp::MatMul || op > ArithOp::Pow)
            return op == ArithOp::Pow ? invalid() : Value::not_implemented();
        return special_binary(op, x, y);
    }
    switch (op) {
    case ArithOp::Add: return add(x, y, false);
    case ArithOp::Sub: return add(x, y, true);
    case ArithOp::Mul: {
        Mpz c;
        // The product is exact and finish alone rounds it. Exponents add: 1.2 * 0.5 is 12 * 5 at
        // exponent -2, which stays 0.60.
        mpz_mul(c.z, x.c.z, y.c.z);
        return finish(c.z, x.exp + y.exp, x.neg != y.neg);
    }
    case ArithOp::TrueDiv: return divide(x, y);
    case ArithOp::FloorDiv: return divide_integer(x, y, false);
    case ArithOp::Mod: return divide_integer(x, y, true);
    case ArithOp::Pow: return power(x, y);
    default: return Value::not_implemented();
    }
}

Result<Value> decimal_unary(UnaryOp op, const Value& v) {
    Dec d;
    load(v, d);
    if (d.kind == DecimalKind::Nan) return v;
    if (special(d)) {
        if (op == UnaryOp::Pos) return v;
        return make_special(d.neg ? DecimalKind::PosInf : DecimalKind::NegInf);
    }
    const bool zero = mpz_sgn(d.c.z) == 0;
    // Both are 0 + x and 0 - x: a zero result is positive.
    const bool neg = zero ? false : (op == UnaryOp::Neg ? !d.neg : d.neg);
    // Unary plus goes through finish too, so a coefficient longer than the context's precision
    // comes back rounded.
    return finish(d.c.z, d.exp, neg);
}

} // namespace quorvane::types::detail

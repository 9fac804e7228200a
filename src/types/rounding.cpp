// round() of every numeric kind with ties to even, and the exact conversion of floats to ints.
// Floats round through their exact value: x * 10^n rounded to an integer, divided back with
// one correct rounding, which is what CPython's correctly rounded decimal text gives.
#include <gmp.h>

#include <cmath>

#include "numeric/bigint_gmp.hpp"
#include "numeric/decimal_arith.hpp"
#include "objects/exception_value.hpp"
#include "objects/number_objects.hpp"
#include "types/support.hpp"

namespace quorvane::types {

using namespace detail;
using value::Mpz;
using value::raise_error;

namespace {

// The largest and smallest digit counts that can change a double.
constexpr std::int64_t FLOAT_DIGITS_MAX = 323;
constexpr std::int64_t FLOAT_DIGITS_MIN = -308;
// Beyond this many digits an integer's rounding only makes zeros of it.
constexpr std::int64_t POWER_MAX = 4'000'000;

// n / d rounded to an integer, ties to even (d > 0).
void round_half_even(mpz_t out, const mpz_t n, const mpz_t d) {
    Mpz r, twice;
    mpz_fdiv_qr(out, r.z, n, d);
    mpz_mul_2exp(twice.z, r.z, 1);
    const int c = mpz_cmp(twice.z, d);
    if (c > 0 || (c == 0 && mpz_odd_p(out))) mpz_add_ui(out, out, 1);
}

void power_of_ten(mpz_t out, std::int64_t k) {
    mpz_ui_pow_ui(out, 10, static_cast<unsigned long>(k));
}

// v rounded to a multiple of 10^k (k >= 1).
Result<Value> round_int_digits(const Value& v, std::int64_t k) {
    Mpz x, p, q;
    value::value_to_mpz(v, x.z);
    if (mpz_sgn(x.z) == 0 || k > static_cast<std::int64_t>(mpz_sizeinbase(x.z, 10)))
        return Value::from_int(0);
    power_of_ten(p.z, k);
    round_half_even(q.z, x.z, p.z);
    mpz_mul(q.z, q.z, p.z);
    return value::int_from_mpz(q.z);
}

Result<Value> round_float(double x, std::optional<std::int64_t> ndigits) {
    if (!ndigits) return float_to_int(std::nearbyint(x));
    const std::int64_t n = *ndigits;
    if (!std::isfinite(x) || n > FLOAT_DIGITS_MAX) return Value::from_float(x);
    if (n < FLOAT_DIGITS_MIN) return Value::from_float(std::copysign(0.0, x));
    mpq_t exact;
    mpq_init(exact);
    mpq_set_d(exact, x);
    Mpz p, num, den, q;
    power_of_ten(p.z, n < 0 ? -n : n);
    mpz_set(num.z, mpq_numref(exact));
    mpz_set(den.z, mpq_denref(exact));
    mpq_clear(exact);
    if (n >= 0)
        mpz_mul(num.z, num.z, p.z);
    else
        mpz_mul(den.z, den.z, p.z);
    round_half_even(q.z, num.z, den.z);
    Value result;
    if (n >= 0) {
        Value a = QV_TRY(value::int_from_mpz(q.z)), b = QV_TRY(value::int_from_mpz(p.z));
        result = QV_TRY(int_true_divide(a, b));
    } else {
        mpz_mul(q.z, q.z, p.z);
        Value a = QV_TRY(value::int_from_mpz(q.z));
        const Result<std::optional<double>> d = real_to_double(a);
        if (!d) return raise_error(Exc::OverflowError, "rounded value too large to represent");
        result = Value::from_float(**d);
    }
    if (result.float_value() == 0.0) return Value::from_float(std::copysign(0.0, x));
    return result;
}

Result<Value> round_fraction(const Value& v, std::optional<std::int64_t> ndigits) {
    const auto* f = v.as<value::FractionObject>();
    Mpz n, d, p, q;
    value::value_to_mpz(f->numerator, n.z);
    value::value_to_mpz(f->denominator, d.z);
    if (!ndigits) {
        round_half_even(q.z, n.z, d.z);
        return value::int_from_mpz(q.z);
    }
    const std::int64_t k = *ndigits;
    if (k > POWER_MAX || k < -POWER_MAX)
        return raise_error(Exc::OverflowError, "ndigits too large");
    power_of_ten(p.z, k < 0 ? -k : k);
    if (k >= 0)
        mpz_mul(n.z, n.z, p.z);
    else
        mpz_mul(d.z, d.z, p.z);
    round_half_even(q.z, n.z, d.z);
    // The Fraction q / 10^k (or q * 10^-k), in lowest terms.
    Mpz rn, rd, g;
    if (k >= 0) {
        mpz_gcd(g.z, q.z, p.z);
        mpz_divexact(rn.z, q.z, g.z);
        mpz_divexact(rd.z, p.z, g.z);
    } else {
        mpz_mul(rn.z, q.z, p.z);
        mpz_set_ui(rd.z, 1);
    }
    Value num = QV_TRY(value::int_from_mpz(rn.z)), den = QV_TRY(value::int_from_mpz(rd.z));
    return value::make_fraction(num, den);
}

} // namespace

Result<Value> float_to_int(double x) {
    if (std::isnan(x)) return raise_error(Exc::ValueError, "cannot convert float NaN to integer");
    if (std::isinf(x))
        return raise_error(Exc::OverflowError, "cannot convert float infinity to integer");
    const double t = std::trunc(x);
    if (t >= -9223372036854775808.0 && t < 9223372036854775808.0)
        return Value::from_int(static_cast<std::int64_t>(t));
    Mpz z;
    mpz_set_d(z.z, t);
    return value::int_from_mpz(z.z);
}

Result<Value> round_number(const Value& v0, std::optional<std::int64_t> ndigits) {
    const Value& v = unwrap_enum(v0);
    switch (v.kind()) {
    case Kind::Bool:
    case Kind::Int:
    case Kind::BigInt:
        if (!ndigits || *ndigits >= 0)
            return v.is(Kind::Bool) ? Value::from_int(v.bool_value()) : v;
        if (*ndigits < -POWER_MAX) return Value::from_int(0);
        return round_int_digits(v, -*ndigits);
    case Kind::Float: return round_float(v.float_value(), ndigits);
    case Kind::Fraction: return round_fraction(v, ndigits);
    case Kind::Decimal: return decimal::decimal_round(v, ndigits, decimal::current_context());
    default: return Value::not_implemented();
    }
}

} // namespace quorvane::types

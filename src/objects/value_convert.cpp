/*
 * Turns interpreter values into plain C++ numbers and numbers or JSON text back into values. The
 * three readers first strip integer enum members through one helper, then choose by kind, and give
 * an empty optional or false when the kind does not fit. Fractions are the one case needing
 * arithmetic of their own: both parts become GMP integers and are divided with extra bits before
 * rounding. The two makers try the 64-bit form first and fall back to arbitrary-size integers.
 */
#include "objects/value_convert.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "numeric/bigint_gmp.hpp"
#include "objects/bytes_object.hpp"
#include "objects/class_object.hpp"
#include "objects/number_objects.hpp"
#include "text/value_text.hpp"

namespace quorvane::value {

namespace {

// Loops because a member's value may itself be a member. Members of other enum kinds are returned
// still wrapped, so the callers' kind tests reject them. The result refers into `v` and must not
// outlive it.
const Value& unwrap_int_enum(const Value& v) {
    const Value* p = &v;
    while (p->is(Kind::EnumMember)) {
        const auto* m = p->as<EnumMemberObject>();
        if (m->enum_kind != EnumKind::Int && m->enum_kind != EnumKind::IntFlag) break;
        p = &m->value;
    }
    return *p;
}

// n / d correctly rounded: a quotient of at least 65 bits with the remainder folded into a
// sticky bit is rounded once to 53 bits.
double ratio_to_double(const __mpz_struct* n, const __mpz_struct* d) {
    const int sign = mpz_sgn(n) * mpz_sgn(d);
    if (sign == 0) return 0.0;
    Mpz a, b, q, r;
    mpz_abs(a.z, n);
    mpz_abs(b.z, d);
    // Scaling either side by this makes the quotient 66 or 67 bits long. For 1/3 the sizes are 1
    // and 2, so the shift is 67 and 2^67 / 3 has 66 bits, of which 2 are dropped below.
    const long shift =
        66 + static_cast<long>(mpz_sizeinbase(b.z, 2)) - static_cast<long>(mpz_sizeinbase(a.z, 2));
    if (shift > 0) mpz_mul_2exp(a.z, a.z, static_cast<unsigned long>(shift));
    if (shift < 0) mpz_mul_2exp(b.z, b.z, static_cast<unsigned long>(-shift));
    mpz_tdiv_qr(q.z, r.z, a.z, b.z);
    const long bits = static_cast<long>(mpz_sizeinbase(q.z, 2));
    const long drop = bits - 64;
    bool sticky = mpz_sgn(r.z) != 0;
    if (drop > 0) {
        // Must run before the shift discards these bits: a lowest set bit below `drop` means
        // something nonzero is lost.
        sticky = sticky || mpz_scan1(q.z, 0) < static_cast<mp_bitcnt_t>(drop);
        mpz_tdiv_q_2exp(q.z, q.z, static_cast<unsigned long>(drop));
    }
    const std::uint64_t top = mpz_get_ui(q.z) | (sticky ? 1 : 0);
    const long exponent = (drop > 0 ? drop : 0) - shift;
    // `top` has its 64th bit set, so these exponents lie far outside the double range; returning
    // here also keeps the cast to int in range.
    if (exponent > 1100) return sign * HUGE_VAL;
    if (exponent < -1200) return sign * 0.0;
    return sign * std::ldexp(static_cast<double>(top), static_cast<int>(exponent));
}

} // namespace

std::optional<std::int64_t> value_as_i64(const Value& v0) {
    const Value& v = unwrap_int_enum(v0);
    if (v.is(Kind::Int)) return v.int_value();
    if (v.is(Kind::Bool)) return v.bool_value() ? 1 : 0;
    return std::nullopt;
}

bool is_integer(const Value& v0) {
    const Value& v = unwrap_int_enum(v0);
    return v.is(Kind::Int) || v.is(Kind::Bool) || v.is(Kind::BigInt);
}

std::optional<double> as_float(const Value& v0) {
    const Value& v = unwrap_int_enum(v0);
    switch (v.kind()) {
    case Kind::Bool: return v.bool_value() ? 1.0 : 0.0;
    case Kind::Int: return static_cast<double>(v.int_value());
    case Kind::BigInt: return bigint_to_double(v);
    case Kind::Float: return v.float_value();
    case Kind::Decimal: {
        const auto* d = v.as<DecimalObject>();
        switch (d->decimal_kind) {
        case DecimalKind::PosInf: return HUGE_VAL;
        case DecimalKind::NegInf: return -HUGE_VAL;
        case DecimalKind::Nan:
        case DecimalKind::SNan: return std::nan("");
        case DecimalKind::NegNan:
        case DecimalKind::NegSNan: return -std::nan("");
        case DecimalKind::NegZero: return -0.0;
        case DecimalKind::Normal: break;
        }
        // The decimal text read back by strtod is correctly rounded.
        std::string text;
        write_decimal(text, d->coefficient, d->scale, DecimalKind::Normal);
        return std::strtod(text.c_str(), nullptr);
    }
    case Kind::Fraction: {
        const auto* f = v.as<FractionObject>();
        Mpz n, d;
        value_to_mpz(f->numerator, n.z);
        value_to_mpz(f->denominator, d.z);
        return ratio_to_double(n.z, d.z);
    }
    default: return std::nullopt;
    }
}

Result<Value> int_from_double(double d) {
    const double t = std::trunc(d);
    // The upper bound is exclusive because 2^63 is a double but not an int64, while -2^63 is both.
    // NaN and infinities fail this test too, so the caller must exclude them.
    if (t >= -9223372036854775808.0 && t < 9223372036854775808.0)
        return Value::from_int(static_cast<std::int64_t>(t));
    Mpz z;
    mpz_set_d(z.z, t);
    return int_from_mpz(z.z);
}

Result<Value> json_number(std::string_view text) {
    std::int64_t small;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, small);
    // The end check matters: "1.5" parses as 1 and stops at the dot. An integer too large for 64
    // bits sets `ec` and goes on to the next test.
    if (ec == std::errc() && p == end) return Value::from_int(small);
    if (text.find_first_of(".eE") == std::string_view::npos) return int_from_decimal_text(text);
    // strtod gives the correctly rounded value, and +-HUGE_VAL (inf) beyond the double range.
    return Value::from_float(std::strtod(std::string(text).c_str(), nullptr));
}

} // namespace quorvane::value

/*
 * Builds exact fractions from numbers and text and does arithmetic, comparison and denominator
 * limiting on them with GMP rationals. Operands pass through load into an owned mpq_t, and
 * rational results leave through store, directly or by way of reduced. Both ends rely on lowest
 * terms with a positive denominator, so a result built from raw products must be reduced before it
 * is stored. When one operand is a float, binary operations switch to float arithmetic, while
 * comparison converts the float exactly instead. Sizes of powers are checked before the powers are
 * computed, since the results can be huge.
 */
#include "types/fraction_arith.hpp"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>

#include "numeric/bigint_gmp.hpp"
#include "numeric/bigint_work.hpp"
#include "objects/bytes_object.hpp"
#include "objects/exception_value.hpp"
#include "objects/number_objects.hpp"
#include "runtime/memory.hpp"
#include "text/fill.hpp"
#include "text/number_ascii.hpp"
#include "text/str_repr.hpp"
#include "text/unicode.hpp"
#include "text/value_text.hpp"

namespace quorvane::fraction {

using types::ArithOp;
using value::DecimalKind;
using value::DecimalObject;
using value::FractionObject;
using value::Mpz;
using value::raise_error;

namespace {

// An owned mpq_t.
struct Mpq {
    // Initialised and cleared with the object, so early returns through QV_TRY release it. Copying
    // is deleted because two owners would clear the same memory twice.
    mpq_t q;
    Mpq() { mpq_init(q); }
    Mpq(const Mpq&) = delete;
    Mpq& operator=(const Mpq&) = delete;
    ~Mpq() { mpq_clear(q); }
};

bool is_integer_kind(const Value& v) {
    return v.is(Kind::Bool) || v.is(Kind::Int) || v.is(Kind::BigInt);
}

// Ints and Fractions as exact rationals; false for other kinds.
bool load(const Value& v, mpq_t out) {
    // The two parts are copied without reducing them, so a stored Fraction has to be in lowest
    // terms already for the GMP rational functions to work on it.
    if (v.is(Kind::Fraction)) {
        const auto* f = v.as<FractionObject>();
        value::value_to_mpz(f->numerator, mpq_numref(out));
        value::value_to_mpz(f->denominator, mpq_denref(out));
        return true;
    }
    if (!is_integer_kind(v)) return false;
    value::value_to_mpz(v, mpq_numref(out));
    mpz_set_ui(mpq_denref(out), 1);
    return true;
}

// Expects q in canonical form and does not reduce it. Results of mpq_add, mpq_sub, mpq_mul and
// mpq_set_d already have that form; other callers go through reduced or keep the parts coprime
// themselves.
Result<Value> store(mpq_t q) {
    Value n = QV_TRY(value::int_from_mpz(mpq_numref(q)));
    Value d = QV_TRY(value::int_from_mpz(mpq_denref(q)));
    return value::make_fraction(std::move(n), std::move(d));
}

std::unexpected<EvalError> zero_denominator(const mpz_t numerator) {
    // The two extra characters hold a minus sign and the terminating NUL. The size estimate can be
    // one too high, so the string is then cut to the length really written.
    std::string text(mpz_sizeinbase(numerator, 10) + 2, '\0');
    mpz_get_str(text.data(), 10, numerator);
    text.resize(std::strlen(text.c_str()));
    return raise_error(Exc::ZeroDivisionError, fill("Fraction({}, 0)", text));
}

// n / d reduced; d is not zero.
Result<Value> reduced(mpz_t n, mpz_t d) {
    Mpq q;
    // The swaps avoid copying large numbers but take the caller's n and d, which hold other values
    // afterwards. Canonicalizing also moves the sign to the numerator, so 6 / -4 becomes -3/2.
    mpz_swap(mpq_numref(q.q), n);
    mpz_swap(mpq_denref(q.q), d);
    mpq_canonicalize(q.q);
    return store(q.q);
}

double to_double(const mpq_t q) {
    // Correctly rounded: the quotient carried to 64 bits beyond the denominator's scale.
    const long shift = static_cast<long>(mpz_sizeinbase(mpq_denref(q), 2)) -
                       static_cast<long>(mpz_sizeinbase(mpq_numref(q), 2)) + 66;
    // When the shift is positive the scaled quotient has 66 or 67 bits, well beyond the 53 a
    // double holds. For 1/3 the shift is 2 - 1 + 66 = 67.
    Mpz n, r;
    mpz_set(n.z, mpq_numref(q));
    if (shift > 0)
        mpz_mul_2exp(n.z, n.z, static_cast<unsigned long>(shift));
    else
        mpz_tdiv_q_2exp(n.z, n.z, static_cast<unsigned long>(-shift));
    mpz_tdiv_qr(n.z, r.z, n.z, mpq_denref(q));
    // A sticky low bit keeps the one rounding to 53 bits correct.
    if (mpz_sgn(r.z) != 0) mpz_setbit(n.z, 0);
    Value big = value::int_from_mpz(n.z).value_or(Value());
    const double top =
        big.is(Kind::Int) ? static_cast<double>(big.int_value()) : value::bigint_to_double(big);
    return std::ldexp(top, static_cast<int>(-shift));
}

// The result of load is ignored, so callers must pass a float, an int or a Fraction;
// fraction_binary rules out other kinds before it calls this.
double value_to_double(const Value& v) {
    if (v.is(Kind::Float)) return v.float_value();
    Mpq q;
    load(v, q.q);
    return to_double(q.q);
}

// Python's float operators, for Fractions mixed with floats.
Result<Value> float_binary(ArithOp op, double x, double y) {
    switch (op) {
    case ArithOp::Add: return Value::from_float(x + y);
    case ArithOp::Sub: return Value::from_float(x - y);
    case ArithOp::Mul: return Value::from_float(x * y);
    case ArithOp::TrueDiv:
        if (y == 0) return raise_error(Exc::ZeroDivisionError, "float division by zero");
        return Value::from_float(x / y);
    case ArithOp::FloorDiv:
    case ArithOp::Mod: {
        if (y == 0)
            return raise_error(Exc::ZeroDivisionError, op == ArithOp::Mod
                                                           ? "float modulo"
                                                           : "float floor division by zero");
        // fmod gives the remainder the dividend's sign, but Python wants the divisor's. For 7.0
        // and -2.0, mod is 1 and div is -3; the signs differ, so they become -1 and -4.
        double mod = std::fmod(x, y);
        double div = (x - mod) / y;
        if (mod != 0) {
            if ((y < 0) != (mod < 0)) {
                mod += y;
                div -= 1.0;
            }
        } else {
            // A zero remainder takes the divisor's sign, so 6.0 % -2.0 is -0.0.
            mod = std::copysign(0.0, y);
        }
        if (op == ArithOp::Mod) return Value::from_float(mod);
        double floordiv;
        if (div != 0) {
            floordiv = std::floor(div);
            // The division may land slightly below the whole number it stands for, and floor would
            // then be one too low. A gap above one half shows this and is corrected.
            if (div - floordiv > 0.5) floordiv += 1.0;
        } else {
            floordiv = std::copysign(0.0, x / y);
        }
        return Value::from_float(floordiv);
    }
    case ArithOp::Pow: {
        if (x == 0 && y < 0)
            return raise_error(Exc::ZeroDivisionError, "0.0 cannot be raised to a negative power");
        // A negative base with a fractional exponent has a complex result, built from size and
        // angle. atan2(0.0, x) is pi here, so (-4.0) ** 0.5 has size 2 and angle pi / 2, which is
        // 2j up to rounding.
        if (x < 0 && std::isfinite(y) && y != std::trunc(y)) {
            const double m = std::pow(-x, y);
            const double angle = y * std::atan2(0.0, x);
            return value::make_complex(m * std::cos(angle), m * std::sin(angle));
        }
        const double r = std::pow(x, y);
        // An infinity from finite operands is overflow and raises, while one that comes from an
        // infinite operand is a proper result.
        if (std::isinf(r) && std::isfinite(x) && std::isfinite(y))
            return raise_error(Exc::OverflowError,
                               fill("(34, '{}')", std::string_view(std::strerror(ERANGE))));
        return Value::from_float(r);
    }
    default: return Value::not_implemented();
    }
}

// base ** n exactly for an integer n, refusing results beyond `max_bits` bits first.
Result<Value> power_exact(const mpq_t base, const mpz_t n, std::uint64_t max_bits) {
    // Exponent 0 is answered first, so a base of 0 gives 1 here and does not reach the zero
    // division below.
    if (mpz_sgn(n) == 0) {
        Mpq one;
        mpq_set_ui(one.q, 1, 1);
        return store(one.q);
    }
    const bool negative = mpz_sgn(n) < 0;
    if (negative && mpq_sgn(base) == 0) {
        Mpz one(1);
        return zero_denominator(one.z);
    }
    // For the bases 0, 1 and -1 only the exponent's parity matters, so an exponent of any size is
    // replaced by 1 or 2: (-1) ** 10^30 is computed as (-1) ** 2.
    const bool trivial =
        mpz_cmpabs_ui(mpq_numref(base), 1) <= 0 && mpz_cmp_ui(mpq_denref(base), 1) == 0;
    Mpz e;
    mpz_abs(e.z, n);
    if (!trivial && !mpz_fits_ulong_p(e.z))
        return raise_error(Exc::OverflowError, "integer power result too large to represent");
    const unsigned long k = trivial ? (mpz_odd_p(e.z) ? 1 : 2) : mpz_get_ui(e.z);
    const std::uint64_t bits =
        std::max(mpz_sizeinbase(mpq_numref(base), 2), mpz_sizeinbase(mpq_denref(base), 2));
    // A number of b bits is at least 2^(b-1), so its k-th power needs more than (b - 1) * k bits.
    // The test uses this lower bound and so refuses only results certain to be too large. The
    // 128-bit product cannot overflow.
    if (!trivial && (bits - 1) > 0 && (bits - 1) * static_cast<unsigned __int128>(k) >= max_bits)
        return raise_error(Exc::OverflowError, "integer power result too large to represent");
    Mpq out;
    mpz_pow_ui(mpq_numref(out.q), mpq_numref(base), k);
    mpz_pow_ui(mpq_denref(out.q), mpq_denref(base), k);
    if (negative) {
        // Powers of coprime numbers stay coprime, so no reduction is needed, and mpq_inv keeps the
        // denominator positive: (-2/3) ** -3 goes from -8/27 to -27/8.
        mpq_inv(out.q, out.q);
    }
    return store(out.q);
}

// Relies on q being in lowest terms; 4/2 left unreduced would not count as an integer.
bool integral(const mpq_t q) {
    return mpz_cmp_ui(mpq_denref(q), 1) == 0;
}

} // namespace

Result<Value> fraction_from_pair(const Value& numerator, const Value& denominator) {
    Mpq a, b;
    if (!load(numerator, a.q) || !load(denominator, b.q))
        return raise_error(Exc::TypeError, "both arguments should be Rational instances");
    // (an/ad) / (bn/bd) = (an bd) / (ad bn)
    Mpz n, d;
    // For 3/2 over 3/4 this gives 12 / 6, which reduced turns into 2.
    mpz_mul(n.z, mpq_numref(a.q), mpq_denref(b.q));
    mpz_mul(d.z, mpq_denref(a.q), mpq_numref(b.q));
    // Tested before reducing, since canonicalizing a zero denominator is a division by zero in
    // GMP. The message shows the product n as it stands.
    if (mpz_sgn(d.z) == 0) return zero_denominator(n.z);
    return reduced(n.z, d.z);
}

Result<Value> fraction_from_text(std::string_view original) {
    // Quotes the text as it was given, before digits are mapped or spaces stripped.
    auto refuse = [&]() -> Result<Value> {
        std::string quoted = text::repr_str(original);
        return raise_error(Exc::ValueError, fill("Invalid literal for Fraction: {}", quoted));
    };
    // The parse keeps the digits: room for them is checked before it runs.
    QV_TRY(value::check_room(original.size()));
    // Digits of any script read as ASCII ones, as the literal's pattern and int() take them.
    std::string mapped;
    // The view points at either the caller's text or mapped, which is declared first so that it
    // outlives the view.
    std::string_view text = original;
    if (!unicode::is_ascii(text)) {
        mapped = QV_TRY(text::ascii_number_text(text));
        text = mapped;
    }
    // The scans below share one running count of characters passed to work, and an error from it
    // ends the parse partway through a long text.
    value::ChunkWork work;
    std::size_t walked = 0;
    // Strip white space at both ends (the mapped text has only ASCII whitespace).
    std::size_t start = 0, end = text.size();
    while (start < end && unicode::is_space(static_cast<unsigned char>(text[start]))) {
        ++start;
        QV_TRY(work.at(++walked));
    }
    while (end > start && unicode::is_space(static_cast<unsigned char>(text[end - 1]))) {
        --end;
        QV_TRY(work.at(++walked));
    }
    const std::string_view s = text.substr(start, end - start);
    std::size_t i = 0;
    // Digits with single underscores between them; empty when none.
    auto digits = [&](std::string& out) -> Result<void> {
        // Moves the shared position i and stops at the first character that does not fit, without
        // an error; the caller then finds text left over. So 1_000 reads as 1000, while 1__0, 1_
        // and _1 stop at an underscore and are refused.
        out.clear();
        while (i < s.size()) {
            if (s[i] >= '0' && s[i] <= '9') {
                out.push_back(s[i++]);
            } else if (s[i] == '_' && !out.empty() && i + 1 < s.size() && s[i + 1] >= '0' &&
                       s[i + 1] <= '9') {
                ++i;
            } else {
                break;
            }
            QV_TRY(work.at(++walked));
        }
        return {};
    };
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    std::string whole, fraction_part, denominator, exponent;
    QV_TRY(digits(whole));
    Mpz n, d;
    if (i < s.size() && s[i] == '/') {
        ++i;
        QV_TRY(digits(denominator));
        // The quotient form takes bare digits on both sides up to the end of the text, so 3/-4,
        // 3/4.5 and 3 / 4 are all refused.
        if (whole.empty() || denominator.empty() || i != s.size()) return refuse();
        // Each part is read by int(), which counts its digits against CPython's limit.
        QV_TRY(value::check_text_digits(whole.size()));
        QV_TRY(value::check_text_digits(denominator.size()));
        mpz_set_str(n.z, whole.c_str(), 10);
        mpz_set_str(d.z, denominator.c_str(), 10);
        // The sign is applied before the zero test so that -3/0 reports Fraction(-3, 0).
        if (negative) mpz_neg(n.z, n.z);
        if (mpz_sgn(d.z) == 0) return zero_denominator(n.z);
        return reduced(n.z, d.z);
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        QV_TRY(digits(fraction_part));
    }
    // One side of the point may be empty, so .5 and 5. are read, but a lone point or sign is
    // refused.
    if (whole.empty() && fraction_part.empty()) return refuse();
    bool exp_negative = false;
    const bool has_exponent = i < s.size() && (s[i] == 'e' || s[i] == 'E');
    if (has_exponent) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) exp_negative = s[i++] == '-';
        QV_TRY(digits(exponent));
        if (exponent.empty()) return refuse();
    }
    if (i != s.size()) return refuse();
    // The three parts are counted separately and before mpz_set_str, whose cost grows with the
    // number of digits.
    QV_TRY(value::check_text_digits(whole.size()));
    QV_TRY(value::check_text_digits(fraction_part.size()));
    QV_TRY(value::check_text_digits(exponent.size()));
    std::int64_t exp = 0;
    if (has_exponent) {
        // Far beyond any size the memory limit allows.
        if (exponent.size() > 9) return std::unexpected(value::object_too_large());
        // At most nine digits get here, so the value is below 10^9 and fits.
        exp = std::stoll(exponent);
        if (exp_negative) exp = -exp;
    }
    const std::string all = "0" + whole + fraction_part;
    mpz_set_str(n.z, all.c_str(), 10);
    if (negative) mpz_neg(n.z, n.z);
    // Fraction digits were joined to the whole part, so the exponent drops by their count. For
    // 1.25e1 the digits give 125 and the exponent 1 - 2 = -1, so the value is 125 / 10 = 25/2.
    exp -= static_cast<std::int64_t>(fraction_part.size());
    mpz_set_ui(d.z, 1);
    Mpz p;
    const std::uint64_t magnitude = static_cast<std::uint64_t>(exp < 0 ? -exp : exp);
    // The power of ten is an int of the run: its bits, memory and time are held before it is
    // made (10**k has k * log2(10) bits, a little under 3.33 k).
    const std::uint64_t bits = magnitude * 3322 / 1000;
    // Without a current heap there is no bit limit to compare with, and this one check is skipped.
    if (const value::Heap* h = value::current_heap())
        QV_TRY(value::check_int_bits(bits, h->max_int_bits));
    QV_TRY(value::check_room(value::BIGINT_BASE + bits / 8));
    QV_TRY(value::charge_work_time(value::decimal_text_work_ns(bits)));
    mpz_ui_pow_ui(p.z, 10, magnitude);
    if (exp >= 0)
        mpz_mul(n.z, n.z, p.z);
    else
        mpz_swap(d.z, p.z);
    return reduced(n.z, d.z);
}

Result<Value> fraction_from_value(const Value& v) {
    switch (v.kind()) {
    case Kind::Fraction: return v;
    case Kind::String: return fraction_from_text(value::name_text(v));
    case Kind::Float: {
        const double x = v.float_value();
        if (std::isnan(x))
            return raise_error(Exc::ValueError, "cannot convert NaN to integer ratio");
        // Both tests must come before mpq_set_d, which accepts only finite numbers.
        if (std::isinf(x))
            return raise_error(Exc::OverflowError, "cannot convert Infinity to integer ratio");
        Mpq q;
        // The conversion is exact, not the shortest decimal: 0.75 gives 3/4, but 0.1 gives the
        // binary fraction nearest to 1/10. The result is already in lowest terms.
        mpq_set_d(q.q, x);
        return store(q.q);
    }
    case Kind::Decimal: {
        const auto* o = v.as<DecimalObject>();
        if (value::is_nan_kind(o->decimal_kind))
            return raise_error(Exc::ValueError, "cannot convert NaN to integer ratio");
        if (o->decimal_kind == DecimalKind::PosInf || o->decimal_kind == DecimalKind::NegInf)
            return raise_error(Exc::OverflowError, "cannot convert Infinity to integer ratio");
        Mpz n, d, p;
        value::value_to_mpz(o->coefficient, n.z);
        const std::uint64_t magnitude =
            static_cast<std::uint64_t>(o->scale < 0 ? -o->scale : o->scale);
        const std::uint64_t bytes = value::BIGINT_BASE + magnitude / 2;
        QV_TRY(value::check_room(bytes));
        mpz_set_ui(d.z, 1);
        // A zero needs no power of ten whatever its scale, so it stays 0/1. Otherwise the scale
        // picks the side: coefficient 125 with scale 2 is 125 / 100, or 5/4, while a negative
        // scale multiplies the numerator.
        if (mpz_sgn(n.z) != 0) {
            mpz_ui_pow_ui(p.z, 10, magnitude);
            if (o->scale < 0)
                mpz_mul(n.z, n.z, p.z);
            else
                mpz_swap(d.z, p.z);
        }
        return reduced(n.z, d.z);
    }
    default: break;
    }
    Mpq q;
    if (!load(v, q.q))
        return raise_error(Exc::TypeError, "argument should be a string or a Rational instance");
    return store(q.q);
}

Result<Value> fraction_binary(ArithOp op, const Value& a, const Value& b,
                              std::uint64_t max_int_bits) {
    if (!a.is(Kind::Fraction) && !b.is(Kind::Fraction)) return Value::not_implemented();
    Mpq x, y;
    // A failed load is not an error yet: the flags tell rational operands from the rest, and the
    // checks below depend on them.
    const bool xa = load(a, x.q), yb = load(b, y.q);
    // Fraction's fallbacks: // and % with a complex operand run on two complex numbers, and a
    // Fraction raised to anything else is its float raised to it.
    if ((op == ArithOp::FloorDiv || op == ArithOp::Mod) &&
        (a.is(Kind::Complex) || b.is(Kind::Complex)))
        return raise_error(Exc::TypeError,
                           fill("unsupported operand type(s) for {}: 'complex' and 'complex'",
                                op == ArithOp::Mod ? "%" : "//"));
    if (op == ArithOp::Pow && xa && a.is(Kind::Fraction) && !yb && !b.is(Kind::Float) &&
        !b.is(Kind::Complex) && !b.is(Kind::Instance) && !b.is(Kind::Decimal))
        return raise_error(Exc::TypeError,
                           fill("unsupported operand type(s) for ** or pow(): 'float' and '{}'",
                                value::type_name(b)));
    // Anything else raised to a Fraction is raised to its int, or to its float.
    if (op == ArithOp::Pow && yb && b.is(Kind::Fraction) && !xa && !a.is(Kind::Float) &&
        !a.is(Kind::Complex) && !a.is(Kind::Instance) && !a.is(Kind::Decimal))
        return raise_error(Exc::TypeError,
                           fill("unsupported operand type(s) for ** or pow(): '{}' and '{}'",
                                value::type_name(a), integral(y.q) ? "int" : "float"));
    // From here on each operand is a float or a rational, which value_to_double requires.
    if ((!xa && !a.is(Kind::Float)) || (!yb && !b.is(Kind::Float))) return Value::not_implemented();
    if (!xa || !yb) return float_binary(op, value_to_double(a), value_to_double(b));
    Mpq out;
    switch (op) {
    // GMP's rational functions return canonical results from canonical operands, so these three
    // are stored as they are.
    case ArithOp::Add: mpq_add(out.q, x.q, y.q); return store(out.q);
    case ArithOp::Sub: mpq_sub(out.q, x.q, y.q); return store(out.q);
    case ArithOp::Mul: mpq_mul(out.q, x.q, y.q); return store(out.q);
    case ArithOp::TrueDiv: {
        Mpz n, d;
        mpz_mul(n.z, mpq_numref(x.q), mpq_denref(y.q));
        mpz_mul(d.z, mpq_denref(x.q), mpq_numref(y.q));
        if (mpz_sgn(d.z) == 0) {
            // CPython reduces before it divides: the message shows the dividend's sign only.
            Mpz sign(mpz_sgn(n.z));
            return zero_denominator(sign.z);
        }
        return reduced(n.z, d.z);
    }
    case ArithOp::FloorDiv:
    case ArithOp::Mod: {
        Mpz n, d;
        // Both operations work on the cross products, whose quotient is that of the operands. For
        // 7/2 and 1/3 they are 21 and 2.
        mpz_mul(n.z, mpq_numref(x.q), mpq_denref(y.q));
        mpz_mul(d.z, mpq_denref(x.q), mpq_numref(y.q));
        if (mpz_sgn(d.z) == 0)
            return raise_error(Exc::ZeroDivisionError, op == ArithOp::Mod
                                                           ? "integer modulo by zero"
                                                           : "integer division or modulo by zero");
        if (op == ArithOp::FloorDiv) {
            // Floors towards minus infinity and returns an int, not a Fraction: 21 and 2 give 10.
            mpz_fdiv_q(n.z, n.z, d.z);
            return value::int_from_mpz(n.z);
        }
        // (xn yd mod yn xd) / (xd yd): the remainder takes the divisor's sign.
        mpz_fdiv_r(n.z, n.z, d.z);
        // The remainder is still scaled by both denominators. With 7/2 and 1/3 it is 1 over 6, and
        // 10 * 1/3 + 1/6 is 7/2 again.
        mpz_mul(d.z, mpq_denref(x.q), mpq_denref(y.q));
        return reduced(n.z, d.z);
    }
    case ArithOp::Pow: {
        // A fractional exponent generally has no rational result, so the power is taken in floats.
        if (!integral(y.q)) return float_binary(op, value_to_double(a), value_to_double(b));
        if (!a.is(Kind::Fraction) && mpz_sgn(mpq_numref(y.q)) >= 0) {
            // int ** Fraction(n) with n >= 0 is the int power.
            Mpz e;
            mpz_set(e.z, mpq_numref(y.q));
            Value power = QV_TRY(power_exact(x.q, e.z, max_int_bits));
            // An int to a whole power has denominator 1, so the numerator alone is the int result.
            // Negative exponents take the path below and give a Fraction.
            return Value(power.as<FractionObject>()->numerator);
        }
        return power_exact(x.q, mpq_numref(y.q), max_int_bits);
    }
    default: return Value::not_implemented();
    }
}

// Returns -1, 0 or 1, or nothing when the operands cannot be ordered: neither is a Fraction, one
// is NaN, or one is of a kind load does not take.
std::optional<int> fraction_compare(const Value& a, const Value& b) {
    if (!a.is(Kind::Fraction) && !b.is(Kind::Fraction)) return std::nullopt;
    Mpq x, y;
    int inf_a = 0, inf_b = 0;
    for (int side = 0; side < 2; ++side) {
        const Value& v = side == 0 ? a : b;
        mpq_t& q = side == 0 ? x.q : y.q;
        int& inf = side == 0 ? inf_a : inf_b;
        if (v.is(Kind::Float)) {
            const double d = v.float_value();
            if (std::isnan(d)) return std::nullopt;
            if (std::isinf(d))
                inf = d > 0 ? 1 : -1;
            else
                mpq_set_d(q, d);
        } else if (!load(v, q)) {
            return std::nullopt;
        }
    }
    // An infinite operand leaves its rational at zero, so the marks must decide before mpq_cmp. A
    // finite side counts as 0 between -1 and 1, and two equal infinities compare equal.
    if (inf_a || inf_b) return (inf_a > inf_b) - (inf_a < inf_b);
    // Two rationals are ordered by their cross products.
    const auto bits = [](mpz_srcptr z) { return static_cast<std::uint64_t>(mpz_sizeinbase(z, 2)); };
    value::note_work_time(value::mul_work_ns(bits(mpq_numref(x.q)), bits(mpq_denref(y.q))) +
                          value::mul_work_ns(bits(mpq_numref(y.q)), bits(mpq_denref(x.q))));
    const int c = mpq_cmp(x.q, y.q);
    return (c > 0) - (c < 0);
}

Result<Value> fraction_limit_denominator(const Value& f, const Value& max_denominator) {
    Mpq self;
    if (!f.is(Kind::Fraction) || !load(f, self.q)) return Value::not_implemented();
    Mpz max;
    if (!value::value_to_mpz(max_denominator, max.z))
        return raise_error(Exc::TypeError, "max_denominator should be an integer");
    if (mpz_cmp_ui(max.z, 1) < 0)
        return raise_error(Exc::ValueError, "max_denominator should be at least 1");
    // A fraction already within the bound is its own best answer. The loop needs this exit: past
    // it the last convergent's denominator exceeds max, so the loop breaks before d can reach
    // zero.
    if (mpz_cmp(mpq_denref(self.q), max.z) <= 0) return f;
    // Continued-fraction convergents p/q; the last semiconvergent within the bound competes
    // with the last convergent, the closer one winning (the convergent on a tie).
    Mpz p0(0), q0(1), p1(1), q1(0), n, d, a, q2, t;
    mpz_set(n.z, mpq_numref(self.q));
    mpz_set(d.z, mpq_denref(self.q));
    while (true) {
        // For 355/113 with bound 10, the quotients 3 and 7 give the convergents 3/1 and 22/7. The
        // next quotient, 16, would need denominator 16 * 7 + 1 = 113, so the loop stops there.
        mpz_fdiv_q(a.z, n.z, d.z);
        mpz_mul(q2.z, a.z, q1.z);
        mpz_add(q2.z, q2.z, q0.z);
        if (mpz_cmp(q2.z, max.z) > 0) break;
        // The new numerator is worked out in t before p1 moves to p0, as it needs both old values.
        mpz_mul(t.z, a.z, p1.z);
        mpz_add(t.z, t.z, p0.z);
        mpz_set(p0.z, p1.z);
        mpz_set(q0.z, q1.z);
        mpz_set(p1.z, t.z);
        mpz_set(q1.z, q2.z);
        // One step of Euclid's algorithm: the pair n, d becomes d, n - a * d, which feeds the next
        // quotient.
        mpz_mul(t.z, a.z, d.z);
        mpz_sub(t.z, n.z, t.z);
        mpz_set(n.z, d.z);
        mpz_set(d.z, t.z);
    }
    Mpz k;
    mpz_sub(k.z, max.z, q0.z);
    // k is the largest multiple of q1 that keeps k * q1 + q0 within the bound. q1 is at least 1,
    // because the first pass gives denominator 1 and max is at least 1. In the example k is (10 -
    // 1) / 7, or 1.
    mpz_fdiv_q(k.z, k.z, q1.z);
    Mpq bound1, bound2, e1, e2;
    // The semiconvergent is (k * p1 + p0) / (k * q1 + q0), here (22 + 3) / (7 + 1) = 25/8. It lies
    // about 0.017 from 355/113 and 22/7 only about 0.001, so 22/7 is returned.
    mpz_mul(mpq_numref(bound1.q), k.z, p1.z);
    mpz_add(mpq_numref(bound1.q), mpq_numref(bound1.q), p0.z);
    mpz_mul(mpq_denref(bound1.q), k.z, q1.z);
    mpz_add(mpq_denref(bound1.q), mpq_denref(bound1.q), q0.z);
    mpq_canonicalize(bound1.q);
    mpz_set(mpq_numref(bound2.q), p1.z);
    mpz_set(mpq_denref(bound2.q), q1.z);
    mpq_canonicalize(bound2.q);
    mpq_sub(e1.q, bound1.q, self.q);
    mpq_abs(e1.q, e1.q);
    mpq_sub(e2.q, bound2.q, self.q);
    mpq_abs(e2.q, e2.q);
    return store(mpq_cmp(e2.q, e1.q) <= 0 ? bound2.q : bound1.q);
}

} // namespace quorvane::fraction

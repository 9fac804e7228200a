/*
 * Does decimal arithmetic on coefficients of arbitrary size: a value is loaded into a Dec (sign,
 * magnitude and power of ten, or a special kind), computed on with GMP and stored back as a
 * Decimal. Binary operations, comparison, quantize and text first try the `small` path and come
 * here when it gives no answer. Core operations deal with NaNs, then infinities and zeros, so that
 * the finite helpers can assume ordinary operands, and finalize rounds the result to the context.
 * Conditions met on the way gather in a word per thread, which an entry point sets before the core
 * work and settled reads before it stores the result. Big scalings, products and quotients are
 * checked against memory and time before GMP starts, since it cannot be stopped inside a call.
 */
#include "numeric/decimal_arith.hpp"

#include <bit>
#include <cmath>
#include <cstdlib>
#include <string>

#include "numeric/bigint_gmp.hpp"
#include "numeric/bigint_work.hpp"
#include "numeric/decimal_core.hpp"
#include "numeric/decimal_small.hpp"
#include "objects/exception_value.hpp"
#include "objects/number_objects.hpp"
#include "runtime/memory.hpp"
#include "text/fill.hpp"
#include "text/number_ascii.hpp"
#include "text/unicode.hpp"
#include "text/value_text.hpp"

namespace quorvane::decimal {

using types::ArithOp;
using value::DecimalKind;
using value::DecimalObject;
using value::FractionObject;
using value::Mpz;
using value::raise_error;

namespace core {

// Parsed exponents beyond this are refused, as CPython's context limits refuse them; sums and
// differences of two such exponents stay far inside 64 bits.
constexpr std::int64_t MAX_EXPONENT = 999999999999999999;

// Copies the limbs, so both sides keep storage of their own. `d` and `s` may be one object, as
// when unary passes x to take_nan as operand and result.
void assign(Dec& d, const Dec& s) {
    d.special = s.special;
    d.neg = s.neg;
    mpz_set(d.coef.z, s.coef.z);
    d.exp = s.exp;
}

// Clears the coefficient too, so a NaN's payload has to be written after this call, as load and
// parse do.
void set_special(Dec& d, Special s, bool neg) {
    d.special = s;
    d.neg = neg;
    mpz_set_ui(d.coef.z, 0);
    d.exp = 0;
}

// Answers true when an operand is a NaN and `out` holds the result, which ends the caller's
// operation. A signalling NaN in any position goes before a quiet one, and among equals the first
// operand wins: NaN1 + sNaN2 gives NaN2. `b` and `third` may be null.
Result<bool> take_nan(const DecimalContext& c, Dec& out, const Dec& a, const Dec* b,
                      const Dec* third) {
    const Dec* operands[] = {&a, b, third};
    const Dec* pick = nullptr;
    for (const Dec* d : operands)
        if (!pick && d && d->special == Special::SNaN) pick = d;
    // Only a signalling NaN is an invalid operation; a quiet one passes through without a
    // condition. A trap leaves here before `out` is touched.
    if (pick) QV_TRY(signal_at(c, signals::INVALID_OPERATION));
    for (const Dec* d : operands)
        if (!pick && d && d->special == Special::NaN) pick = d;
    if (!pick) return false;
    assign(out, *pick);
    // The result is quiet even when the operand was signalling; its sign and payload are kept.
    out.special = Special::NaN;
    // A payload may have as many digits as the precision, one less in a clamping context. A longer
    // one keeps its lowest digits: with room for 3, the payload 12345 becomes 345.
    const std::int64_t room = c.prec - (c.clamp ? 1 : 0);
    if (mpz_sgn(out.coef.z) != 0 && digit_count(out.coef.z) > room) {
        Mpz p;
        mpz_ui_pow_ui(p.z, 10, static_cast<unsigned long>(room));
        mpz_tdiv_r(out.coef.z, out.coef.z, p.z);
    }
    return true;
}

// The message shows the condition as a list with one class, the form in which a trapped decimal
// condition prints.
std::unexpected<EvalError> signal(Exc type, std::string_view condition) {
    return raise_error(type, fill("[<class 'decimal.{}'>]", condition));
}
std::unexpected<EvalError> invalid(std::string_view condition) {
    return signal(Exc::DecimalInvalidOperation, condition);
}

// The conditions met so far by the operation running on this thread. Core functions only add bits,
// so an entry point that forgot to reset the word would report the conditions of an earlier
// operation.
std::uint32_t& status() {
    thread_local std::uint32_t word = 0;
    return word;
}

// Records the conditions before it looks at the traps, so the error is built from everything met
// so far and not just from the newest bits. A tentative context records without failing here.
Result<void> signal_at(const DecimalContext& c, std::uint32_t conditions) {
    status() |= conditions;
    if (!c.tentative && (conditions & c.traps)) return raise_signals(c, status());
    return {};
}

// With the condition untrapped the operation goes on with a positive quiet NaN without a payload.
Result<void> invalid(const DecimalContext& c, Dec& out, std::uint32_t condition) {
    QV_TRY(signal_at(c, condition));
    set_special(out, Special::NaN, false);
    return {};
}

// Takes the place of a result above the exponent range. Modes that round toward zero for this sign
// stop at the largest finite number, the others go to infinity. With Ceiling a negative overflow
// stays finite and a positive one becomes infinite; Floor is the mirror image.
Result<void> overflow(const DecimalContext& c, Dec& out, bool neg) {
    QV_TRY(signal_at(c, signals::OVERFLOW | signals::INEXACT | signals::ROUNDED));
    bool largest = false;
    switch (c.rounding) {
    case Rounding::Down:
    case Rounding::ZeroFiveUp: largest = true; break;
    case Rounding::Ceiling: largest = neg; break;
    case Rounding::Floor: largest = !neg; break;
    default: break;
    }
    if (!largest) {
        set_special(out, Special::Inf, neg);
        return {};
    }
    out.special = Special::Finite;
    out.neg = neg;
    // The largest finite number is `prec` nines. With prec 3 and emax 9 that is 999 at exponent 9
    // - 3 + 1 = 7, which is 9.99E+9.
    mpz_ui_pow_ui(out.coef.z, 10, static_cast<unsigned long>(c.prec));
    mpz_sub_ui(out.coef.z, out.coef.z, 1);
    out.exp = c.emax - c.prec + 1;
    return {};
}

// Run once the result is complete, so that conditions finalize only noted, such as INEXACT, reach
// the traps together.
Result<void> settle(const DecimalContext& c) {
    return raise_signals(c, status());
}

// Refuses a coefficient of `digits` decimal digits before it is built when it would pass the
// memory limit.
Result<void> room_for_digits(std::uint64_t digits) {
    // A decimal digit takes log2(10) / 8, about 0.42 bytes, so half a byte per digit is an upper
    // bound: 1000 digits are counted as 501 bytes and need about 416.
    const std::uint64_t bytes = value::BIGINT_BASE + digits / 2 + 1;
    if (bytes > value::Object::MAX_CHARGE) return std::unexpected(value::object_too_large());
    // Without a current heap there is no limit to compare with, and only the object size cap above
    // applies.
    if (value::Heap* h = value::current_heap()) {
        if (h->accounted() + bytes > h->limit())
            return std::unexpected(h->limit_error(h->accounted() + bytes));
    }
    return {};
}

// Charges for one big step on coefficients of `digits` digits before it runs; fewer than 1000
// digits are free. For 10000 digits the count is 10000 × 14 / 128 = 1093 operations, or 19 when
// the step is linear.
Result<void> digit_work(std::int64_t digits, bool linear) {
    if (digits < 1000) return {};
    const auto n = static_cast<std::uint64_t>(digits);
    // Products and quotients of GMP grow as n log n; about 128 digit-steps make one operation.
    const std::uint64_t ops = linear ? n / 512 : n * std::bit_width(n) / 128;
    // GMP cannot be stopped inside a step: a step of powers of ten, a product and a quotient
    // of this size takes at least two balanced products' time, charged before it begins and
    // refused when the time left cannot hold it.
    if (!linear) {
        // 3.33 is a little more than log2(10), so the bit count is not too low for the digits.
        const auto bits = static_cast<std::uint64_t>(static_cast<double>(n) * 3.33);
        if (const std::uint64_t ns = 2 * value::mul_work_ns(bits, bits); ns >= value::WORK_FLOOR_NS)
            return value::charge_work_time(ns);
    }
    // Reached by linear steps and by products whose estimated time lies below the floor. Above the
    // floor the time charge takes the place of this one, so a step is not paid for twice.
    if (const value::Heap* h = value::current_heap(); h && h->charge_operations)
        return h->charge_operations(ops);
    return {};
}

// Exact decimal digits of |z| (1 for zero).
std::int64_t digit_count(const mpz_t z) {
    // Zero has to count as one digit here, because the callers work out the leading digit's place
    // as exp + digits - 1.
    if (mpz_sgn(z) == 0) return 1;
    // For base 10 GMP's size is either exact or one too large. Comparing with 10^(n-1) settles it:
    // if 999 is reported as 4 digits, it is below 1000 and the answer is 3.
    const std::size_t n = mpz_sizeinbase(z, 10);
    if (n == 1) return 1;
    Mpz p;
    mpz_ui_pow_ui(p.z, 10, n - 1);
    return mpz_cmpabs(z, p.z) < 0 ? static_cast<std::int64_t>(n - 1) : static_cast<std::int64_t>(n);
}

// z × 10^k, refused on the memory limit first.
Result<void> scale_up(mpz_t z, std::int64_t k) {
    // A `k` of zero or less does nothing, so callers can pass an exponent difference without
    // testing it; this function does not divide. A zero stays zero however large `k` is, and the
    // caller sets the exponent itself.
    if (k <= 0 || mpz_sgn(z) == 0) return {};
    QV_TRY(room_for_digits(mpz_sizeinbase(z, 10) + static_cast<std::uint64_t>(k)));
    Mpz p;
    mpz_ui_pow_ui(p.z, 10, static_cast<unsigned long>(k));
    mpz_mul(z, z, p.z);
    return {};
}

// For coefficients that become an int of the run: besides memory, the size limit on ints applies.
// The bits are estimated from below, so no int within the limit is refused here. For 5 × 10^100
// the estimate is 99 × 3.32 = 328 bits, and the number has 335.
Result<void> scale_up_int(mpz_t z, std::int64_t k) {
    if (k <= 0 || mpz_sgn(z) == 0) return {};
    if (const value::Heap* h = value::current_heap()) {
        // z * 10**k has more than (digits of z - 1 + k) * log2(10) bits; a bit spared for the
        // rounding of the product.
        const double tens = static_cast<double>(mpz_sizeinbase(z, 10)) - 2 + static_cast<double>(k);
        const double bits = tens * 3.321928094887362;
        // Past the limit the exact size no longer matters: one bit more than allowed is enough to
        // get the refusal, and a huge estimate need not be converted to an integer.
        if (bits > static_cast<double>(h->max_int_bits))
            QV_TRY(value::check_int_bits(h->max_int_bits + 1, h->max_int_bits));
    }
    return scale_up(z, k);
}

// The power of ten of the leading digit: 1234E-2 is 12.34, and -2 + 4 - 1 = 1. For a zero it is
// the exponent itself.
std::int64_t adjusted(const Dec& d) {
    return d.exp + digit_count(d.coef.z) - 1;
}

// Removes the `drop` (> 0) lowest digits of the coefficient of `ndigits` digits, rounding by
// the mode; answers whether a nonzero digit was dropped.
bool drop_digits(Dec& d, std::int64_t drop, Rounding r, std::int64_t ndigits) {
    Mpz rem;
    int half = -1; // the dropped part against one half of the last kept unit
    // When more digits are dropped than there are, the value is below a tenth of the new unit.
    // That is less than one half, so `half` stays -1 and a possibly enormous power of ten is not
    // built. With drop equal to ndigits the division is still needed, as 7 is above half of 10.
    if (drop > ndigits) {
        mpz_swap(rem.z, d.coef.z);
        mpz_set_ui(d.coef.z, 0);
    } else {
        Mpz p;
        mpz_ui_pow_ui(p.z, 10, static_cast<unsigned long>(drop));
        mpz_tdiv_qr(d.coef.z, rem.z, d.coef.z, p.z);
        // The remainder is doubled instead of halving the power. Dropping 2 digits of 1250 leaves
        // 12 and 50, and 100 against 100 is a tie: HalfEven keeps 12, while 1350 goes from 13 to
        // 14.
        mpz_mul_2exp(rem.z, rem.z, 1);
        const int c = mpz_cmp(rem.z, p.z);
        half = (c > 0) - (c < 0);
    }
    // The exponent moves up even when only zeros are dropped, so the value stays the same in that
    // case.
    d.exp += drop;
    const bool nonzero = mpz_sgn(rem.z) != 0;
    if (!nonzero) return false;
    bool up = false;
    switch (r) {
    case Rounding::Up: up = true; break;
    case Rounding::Down: up = false; break;
    case Rounding::Ceiling: up = !d.neg; break;
    case Rounding::Floor: up = d.neg; break;
    case Rounding::HalfUp: up = half >= 0; break;
    case Rounding::HalfDown: up = half > 0; break;
    case Rounding::HalfEven: up = half > 0 || (half == 0 && mpz_odd_p(d.coef.z)); break;
    // Rounds away from zero only when the last kept digit is 0 or 5: 1201 becomes 121 when one
    // digit is dropped, and 1211 becomes 121 as well by plain cutting.
    case Rounding::ZeroFiveUp: {
        const unsigned long last = mpz_tdiv_ui(d.coef.z, 10);
        up = last == 0 || last == 5;
        break;
    }
    }
    // The carry can add a digit (999 becomes 1000). The digit count is not corrected here:
    // finalize and decimal_quantize count again afterwards.
    if (up) mpz_add_ui(d.coef.z, d.coef.z, 1);
    return true;
}

// Rounds to the context: precision, subnormal exponents down to Etiny, zero exponents clamped
// to [Etiny, Emax], and Overflow raised (it is trapped in the default context).
Result<void> finalize(Dec& d, const DecimalContext& c) {
    // Works on `d` in place and notes conditions in the status word without raising them, except
    // for overflow, which may fail at once. Infinities and NaNs pass unchanged.
    if (!d.finite()) return {};
    // The exponent of the least subnormal: with prec 3 and emin -9 it is -11, the lowest exponent
    // a result may have.
    const std::int64_t etiny = c.emin - c.prec + 1;
    // In a clamping context the exponent may go only as high as a coefficient of full precision
    // allows; otherwise emax itself is the bound.
    const std::int64_t top = c.clamp ? c.emax - c.prec + 1 : c.emax;
    if (mpz_sgn(d.coef.z) == 0) {
        if (d.exp < etiny || d.exp > top) {
            d.exp = d.exp < etiny ? etiny : top;
            status() |= signals::CLAMPED;
        }
        return {};
    }
    std::int64_t n = digit_count(d.coef.z);
    // Decided on the unrounded value. A number that rounding lifts up to emin still counts as
    // subnormal, and as underflow if it was inexact.
    const bool subnormal = d.exp + n - 1 < c.emin;
    std::int64_t drop = n > c.prec ? n - c.prec : 0;
    // Dropping down to the precision may not be enough near zero. With prec 3 and emin -9,
    // 1234E-13 first drops 1 digit, which leaves the exponent at -12, below -11; so 2 are dropped
    // and the result is 12E-11.
    if (d.exp + drop < etiny) drop = etiny - d.exp;
    if (drop > 0) {
        std::uint32_t met = signals::ROUNDED;
        if (drop_digits(d, drop, c.rounding, n)) {
            met |= signals::INEXACT;
            if (subnormal) met |= signals::UNDERFLOW;
        }
        n = digit_count(d.coef.z);
        // A carry has made a power of ten one digit too long, as 9999 at prec 3 gives 1000. Its
        // last digit is 0, so the division loses nothing: 100 with the exponent one higher.
        if (n > c.prec) {
            mpz_tdiv_q_ui(d.coef.z, d.coef.z, 10);
            d.exp += 1;
            n -= 1;
        }
        if (mpz_sgn(d.coef.z) == 0) met |= signals::CLAMPED;
        status() |= met;
    }
    if (subnormal) status() |= signals::SUBNORMAL;
    // Tested after rounding, because the carry can be what takes the number past emax.
    if (mpz_sgn(d.coef.z) != 0 && d.exp + n - 1 > c.emax) return overflow(c, d, d.neg);
    // Only a clamping context gets here, since otherwise the overflow test has bounded the
    // exponent by emax. With prec 3 and emax 9 the bound is 7, and 1E+9 is padded to 100E+7, the
    // same value.
    if (d.exp > top) {
        QV_TRY(scale_up(d.coef.z, d.exp - top));
        d.exp = top;
        status() |= signals::CLAMPED;
    }
    return {};
}

// Bool, int and Decimal operands; false for every other kind.
bool load(const Value& v, Dec& d) {
    // Splits the value into magnitude and sign. A kind that is refused leaves `d` untouched;
    // floats are among them, and load_number adds them for comparisons.
    if (v.is(Kind::Decimal)) {
        const auto* o = v.as<DecimalObject>();
        switch (o->decimal_kind) {
        case DecimalKind::PosInf: set_special(d, Special::Inf, false); return true;
        case DecimalKind::NegInf: set_special(d, Special::Inf, true); return true;
        case DecimalKind::Nan:
        case DecimalKind::NegNan:
        case DecimalKind::SNan:
        case DecimalKind::NegSNan: {
            // This comparison depends on the order of DecimalKind: both quiet kinds have to stand
            // before both signalling ones.
            const bool quiet = o->decimal_kind <= DecimalKind::NegNan;
            set_special(d, quiet ? Special::NaN : Special::SNaN,
                        o->decimal_kind == DecimalKind::NegNan ||
                            o->decimal_kind == DecimalKind::NegSNan);
            // The payload is written after set_special, which has just cleared the coefficient.
            value::value_to_mpz(o->coefficient, d.coef.z);
            return true;
        }
        case DecimalKind::Normal:
        case DecimalKind::NegZero: break;
        }
        d.special = Special::Finite;
        value::value_to_mpz(o->coefficient, d.coef.z);
        // The stored coefficient carries the sign, which an int cannot do for zero; a negative
        // zero is therefore known by its kind.
        d.neg = mpz_sgn(d.coef.z) < 0 || o->decimal_kind == DecimalKind::NegZero;
        mpz_abs(d.coef.z, d.coef.z);
        // The scale counts digits after the point and the exponent is its negation: 12.34 is 1234
        // with scale 2 and exponent -2.
        d.exp = -o->scale;
        return true;
    }
    if (!v.is(Kind::Bool) && !v.is(Kind::Int) && !v.is(Kind::BigInt)) return false;
    d.special = Special::Finite;
    value::value_to_mpz(v, d.coef.z);
    d.neg = mpz_sgn(d.coef.z) < 0;
    mpz_abs(d.coef.z, d.coef.z);
    d.exp = 0;
    return true;
}

// Uses `d` up: a finite coefficient is negated in place and its limbs may move into the new int,
// so `d` must not be read as a number afterwards. No rounding happens here; what the context
// requires has to be done before.
Result<Value> store(Dec& d) {
    switch (d.special) {
    case Special::Inf:
        return value::make_decimal(Value::from_int(0), 0,
                                   d.neg ? DecimalKind::NegInf : DecimalKind::PosInf);
    case Special::NaN:
    case Special::SNaN: {
        const DecimalKind kind = d.special == Special::NaN
                                     ? (d.neg ? DecimalKind::NegNan : DecimalKind::Nan)
                                     : (d.neg ? DecimalKind::NegSNan : DecimalKind::SNan);
        return value::make_decimal(QV_TRY(value::int_from_mpz(d.coef.z)), 0, kind);
    }
    case Special::Finite: break;
    }
    // Taken before the coefficient is handed over, since int_from_mpz leaves it 0.
    const bool zero = mpz_sgn(d.coef.z) == 0;
    if (d.neg) mpz_neg(d.coef.z, d.coef.z);
    Value coefficient = QV_TRY(value::int_from_mpz(d.coef.z));
    return value::make_decimal(std::move(coefficient), -d.exp,
                               zero && d.neg ? DecimalKind::NegZero : DecimalKind::Normal);
}

// The conversion is exact, with as many digits as the binary fraction needs. A NaN's sign and
// payload are not carried over.
void from_double(double x, Dec& d) {
    if (std::isnan(x)) return set_special(d, Special::NaN, false);
    if (std::isinf(x)) return set_special(d, Special::Inf, x < 0);
    d.special = Special::Finite;
    d.neg = std::signbit(x);
    mpz_set_ui(d.coef.z, 0);
    d.exp = 0;
    if (x == 0) return;
    int e2;
    // frexp gives a fraction in [0.5, 1), so scaling by 2^53 yields an integer that holds the
    // whole significand, subnormals included.
    const double m = std::frexp(std::fabs(x), &e2);
    auto mant = static_cast<std::uint64_t>(std::ldexp(m, 53));
    std::int64_t k = e2 - 53;
    // Removing factors of two keeps the decimal expansion as short as possible. For 2.5 the
    // mantissa shrinks to 5 with k = -1. The loop ends at k = 0, because whole numbers need no
    // fraction digits.
    while (mant != 0 && (mant & 1) == 0 && k < 0) {
        mant >>= 1;
        ++k;
    }
    mpz_set_ui(d.coef.z, mant);
    d.exp = 0;
    if (k >= 0) {
        mpz_mul_2exp(d.coef.z, d.coef.z, static_cast<unsigned long>(k));
    } else {
        // m / 2^j equals m × 5^j / 10^j, so a binary fraction becomes a decimal one without
        // division: 5 / 2 turns into 25 at exponent -1.
        Mpz five;
        mpz_ui_pow_ui(five.z, 5, static_cast<unsigned long>(-k));
        mpz_mul(d.coef.z, d.coef.z, five.z);
        d.exp = k;
    }
}

// Digits read into a coefficient or a NaN's payload, an int of the run: refused past its
// max_int_bits before GMP reads them (n significant digits make an int of more than
// (n - 1) * log2(10) bits), and their reading charged as big-number work.
Result<void> set_digits(mpz_t out, std::string_view digits) {
    // When the digits are all zeros or there are none, find_first_not_of finds nothing, and the
    // min turns that into the length, which leaves an empty rest.
    const std::size_t first = std::min(digits.find_first_not_of('0'), digits.size());
    const std::uint64_t significant = digits.size() - first;
    if (significant > 1) {
        // 3.321 is just below log2(10), so this does not overstate the size: 10000 has 5 digits,
        // is counted as 4 × 3321 / 1000 = 13 bits and needs 14.
        const std::uint64_t bits = (significant - 1) * 3321 / 1000;
        if (const value::Heap* h = value::current_heap())
            QV_TRY(value::check_int_bits(bits, h->max_int_bits));
        QV_TRY(value::charge_work_time(value::decimal_text_work_ns(bits)));
    }
    // GMP wants text with a terminating NUL, hence the copy, and refuses an empty string, hence
    // the "0".
    const std::string text(digits.substr(first));
    mpz_set_str(out, text.empty() ? "0" : text.c_str(), 10);
    return {};
}

// Decimal text by CPython's grammar, underscores dropped wherever they stand; false when it is
// not one. The walks charge the bytes they read.
Result<bool> parse(std::string_view text, Dec& d, bool& exponent_too_large) {
    // A false answer has two causes: text that is not a number, or a well-formed number whose
    // exponent passes the limit, which sets the flag. The caller signals a different condition for
    // each. `d` is not a usable value after false.
    exponent_too_large = false;
    std::string s;
    s.reserve(text.size());
    {
        value::ChunkWork work;
        // Copies the runs between underscores. The search ends at the current piece, so the work
        // is charged regularly even when a long text has no underscore.
        for (std::size_t k = 0; k < text.size();) {
            const std::size_t stop = std::min(text.size(), k + value::WORK_PIECE);
            const std::size_t run = std::min(text.substr(0, stop).find('_', k), stop);
            s.append(text.substr(k, run - k));
            k = run < stop ? run + 1 : stop;
            QV_TRY(work.at(k));
        }
    }
    std::size_t i = 0;
    d.neg = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) d.neg = s[i++] == '-';
    const auto lowered = [&](std::size_t from, std::size_t n) {
        std::string out;
        for (std::size_t j = from; j < std::min(s.size(), from + n); ++j)
            out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(s[j]))));
        return out;
    };
    // Eight characters are enough for "infinity", the longest word. The length test below makes
    // sure nothing follows it.
    const std::string word = lowered(i, 8);
    if (s.size() - i <= 8 && (word == "inf" || word == "infinity")) {
        set_special(d, Special::Inf, d.neg);
        return true;
    }
    value::ChunkWork work;
    const auto all_digits = [&](std::size_t from) -> Result<bool> {
        for (std::size_t j = from; j < s.size(); ++j) {
            if (s[j] < '0' || s[j] > '9') return false;
            QV_TRY(work.at(j));
        }
        return true;
    };
    // Digits after the word are the payload, so "nan123" is accepted and "nanx" is not. They are
    // checked in full before `d` is set.
    for (std::string_view nan : {"nan", "snan"}) {
        if (!std::string_view(word).starts_with(nan)) continue;
        if (!QV_TRY(all_digits(i + nan.size()))) return false;
        set_special(d, nan == "nan" ? Special::NaN : Special::SNaN, d.neg);
        QV_TRY(set_digits(d.coef.z, std::string_view(s).substr(i + nan.size())));
        return true;
    }
    // The significant digits: leading zeros are counted, not kept.
    std::string digits;
    bool any_digit = false;
    std::int64_t fraction_digits = 0;
    bool point = false;
    for (; i < s.size(); ++i) {
        const char ch = s[i];
        if (ch >= '0' && ch <= '9') {
            // Zeros before the first other digit are not stored but still count as fraction
            // digits. For 0.0012 the digits are "12" with 4 after the point, which gives 12E-4.
            if (ch != '0' || !digits.empty()) digits.push_back(ch);
            any_digit = true;
            if (point) ++fraction_digits;
        } else if (ch == '.' && !point) {
            point = true;
        } else {
            break;
        }
        QV_TRY(work.at(i));
    }
    // Refuses a lone point, a lone sign, the empty text and an exponent without a number before
    // it, such as "e5".
    if (!any_digit) return false;
    std::int64_t exponent = 0;
    if (i < s.size()) {
        if (s[i] != 'e' && s[i] != 'E') return false;
        ++i;
        bool negative_exponent = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative_exponent = s[i++] == '-';
        if (i == s.size()) return false;
        for (; i < s.size(); ++i) {
            if (s[i] < '0' || s[i] > '9') return false;
            // Past the limit the exponent only has to stay above it, without overflowing.
            const int digit = s[i] - '0';
            // Once past the limit, the exponent is set to one above it and stays there for the
            // remaining digits, so text of any length cannot overflow it.
            exponent =
                exponent > (MAX_EXPONENT - digit) / 10 ? MAX_EXPONENT + 1 : exponent * 10 + digit;
            QV_TRY(work.at(i));
        }
        if (negative_exponent) exponent = -exponent;
    }
    // Reached only when the whole text has the right form, so a syntax error further on is not
    // mistaken for a large exponent.
    if (exponent > MAX_EXPONENT || exponent < -MAX_EXPONENT) {
        exponent_too_large = true;
        return false;
    }
    d.special = Special::Finite;
    QV_TRY(set_digits(d.coef.z, digits));
    d.exp = exponent - fraction_digits;
    return true;
}

// The operand with the larger exponent first; a far smaller operand is replaced by a token
// below the result's last digit, which rounds the same and keeps the alignment short.
Result<void> add_finite(const Dec& a, const Dec& b, bool b_neg, const DecimalContext& c, Dec& out) {
    // `b_neg` is the sign of b after a subtraction has flipped it, so it is used in place of b.neg
    // throughout.
    const bool a_first = a.exp >= b.exp;
    const Dec& hi = a_first ? a : b;
    const Dec& lo = a_first ? b : a;
    const bool hi_neg = a_first ? a.neg : b_neg;
    const bool lo_neg = a_first ? b_neg : a.neg;
    Mpz lo_coef;
    mpz_set(lo_coef.z, lo.coef.z);
    std::int64_t lo_exp = lo.exp;
    // With a zero on the high side no alignment is needed: scaling zero costs nothing, and the sum
    // is the low operand at its own exponent.
    if (mpz_sgn(hi.coef.z) != 0) {
        const std::int64_t nhi = digit_count(hi.coef.z);
        if (mpz_sgn(lo_coef.z) == 0) {
            // Aligned to the zero's exponent the sum would pass the precision: it is rounded,
            // losing only zeros.
            const std::int64_t pad = nhi < c.prec ? c.prec - nhi : 0;
            // For 1E+5 + 0E-10 at prec 3 the pad is 2, so the zero's exponent is raised to 3 and
            // the sum is 100E+3, instead of a coefficient with 15 zeros.
            if (lo_exp < hi.exp - pad) {
                lo_exp = hi.exp - pad;
                status() |= signals::ROUNDED;
            }
        } else {
            // `t` lies at least one place below the high operand and two places past the
            // precision. For 1E+10 + 1 at prec 3 it is 10 - 4 = 6: the 1 becomes 1E+6 and the sum
            // 10001E+6 rounds to 1.00E+10, or to 1.01E+10 with Up, as the exact sum would.
            const std::int64_t t = hi.exp + std::min<std::int64_t>(-1, nhi - c.prec - 2);
            if (lo_exp + digit_count(lo_coef.z) - 1 < t) {
                mpz_set_ui(lo_coef.z, 1);
                lo_exp = t;
            }
        }
    }
    Mpz x;
    mpz_set(x.z, hi.coef.z);
    QV_TRY(scale_up(x.z, hi.exp - lo_exp));
    if (hi_neg) mpz_neg(x.z, x.z);
    if (lo_neg)
        mpz_sub(x.z, x.z, lo_coef.z);
    else
        mpz_add(x.z, x.z, lo_coef.z);
    out.special = Special::Finite;
    out.exp = std::min(lo_exp, hi.exp);
    // A zero sum is negative when both operands are, or under Floor when their signs differ: 1 - 1
    // is 0 in the other modes and -0 under Floor.
    if (mpz_sgn(x.z) == 0)
        out.neg = (a.neg && b_neg) || (c.rounding == Rounding::Floor && a.neg != b_neg);
    else
        out.neg = mpz_sgn(x.z) < 0;
    mpz_abs(out.coef.z, x.z);
    return finalize(out, c);
}

// Subtraction is addition with b's sign flipped. The flip stays in a local, so a NaN taken from
// `b` keeps its own sign. Infinities of opposite sign after the flip have no sum and are invalid.
Result<void> add(const Dec& a, const Dec& b, bool subtract, const DecimalContext& c, Dec& out) {
    const bool b_neg = b.neg != subtract;
    if (QV_TRY(take_nan(c, out, a, &b))) return {};
    if (a.special == Special::Inf) {
        if (b.special == Special::Inf && a.neg != b_neg) return invalid(c, out);
        set_special(out, Special::Inf, a.neg);
        return {};
    }
    if (b.special == Special::Inf) {
        set_special(out, Special::Inf, b_neg);
        return {};
    }
    return add_finite(a, b, b_neg, c, out);
}

Result<void> multiply(const Dec& a, const Dec& b, const DecimalContext& c, Dec& out) {
    const bool neg = a.neg != b.neg;
    if (QV_TRY(take_nan(c, out, a, &b))) return {};
    if (a.special == Special::Inf || b.special == Special::Inf) {
        if (a.is_zero() || b.is_zero()) return invalid(c, out);
        set_special(out, Special::Inf, neg);
        return {};
    }
    // A product has at most as many digits as both factors together, so the room is known before
    // multiplying.
    QV_TRY(room_for_digits(mpz_sizeinbase(a.coef.z, 10) + mpz_sizeinbase(b.coef.z, 10)));
    QV_TRY(digit_work(static_cast<std::int64_t>(
        std::max(mpz_sizeinbase(a.coef.z, 10), mpz_sizeinbase(b.coef.z, 10)))));
    out.special = Special::Finite;
    mpz_mul(out.coef.z, a.coef.z, b.coef.z);
    // The exponents add up and trailing zeros stay: 1.20 × 3 is 360E-2, shown as 3.60, unless
    // finalize has to round.
    out.exp = a.exp + b.exp;
    out.neg = neg;
    return finalize(out, c);
}

// |a| / |b| of finite nonzero-divisor operands to at least `digits` significant digits: the
// quotient's last digit is a sticky 1 when the division is inexact; an exact quotient keeps
// the exponent closest to `ideal`. Answers whether it was exact.
Result<bool> divide_digits(const Dec& a, const Dec& b, std::int64_t digits, std::int64_t ideal,
                           Dec& out) {
    out.special = Special::Finite;
    if (mpz_sgn(a.coef.z) == 0) {
        mpz_set_ui(out.coef.z, 0);
        out.exp = ideal;
        return true;
    }
    const std::int64_t na = digit_count(a.coef.z);
    const std::int64_t nb = digit_count(b.coef.z);
    // Chosen so that the quotient has at least `digits` + 1 digits. For 1 / 3 with 3 digits the
    // shift is 4, and 10000 / 3 gives 3333.
    std::int64_t shift = digits + 1 + nb - na;
    if (shift < 0) shift = 0;
    QV_TRY(digit_work(na + shift));
    Mpz num, rem;
    mpz_set(num.z, a.coef.z);
    QV_TRY(scale_up(num.z, shift));
    mpz_tdiv_qr(out.coef.z, rem.z, num.z, b.coef.z);
    out.exp = a.exp - b.exp - shift;
    // The extra 1 stands for the rest that was cut, 33331E-5 in the example. Without it a quotient
    // cut exactly at a half would be taken for a tie, and one ending in zeros for an exact result.
    if (mpz_sgn(rem.z) != 0) {
        mpz_mul_ui(out.coef.z, out.coef.z, 10);
        mpz_add_ui(out.coef.z, out.coef.z, 1);
        out.exp -= 1;
        return false;
    }
    // Takes back the zeros the shift added, but not beyond `ideal`: 6 / 2 with 3 digits is first
    // 30000E-4 and ends as 3.
    while (out.exp < ideal && mpz_divisible_ui_p(out.coef.z, 10)) {
        mpz_divexact_ui(out.coef.z, out.coef.z, 10);
        out.exp += 1;
    }
    return true;
}

// x / 0 and x // 0: DivisionUndefined for 0 / 0, else DivisionByZero with an infinity.
Result<void> divide_by_zero(const Dec& a, bool neg, const DecimalContext& c, Dec& out) {
    // `a` is finite here, since both callers deal with NaNs and infinities first.
    if (a.is_zero()) return invalid(c, out, signals::DIVISION_UNDEFINED);
    QV_TRY(signal_at(c, signals::DIVISION_BY_ZERO));
    set_special(out, Special::Inf, neg);
    return {};
}

Result<void> divide(const Dec& a, const Dec& b, const DecimalContext& c, Dec& out) {
    const bool neg = a.neg != b.neg;
    if (QV_TRY(take_nan(c, out, a, &b))) return {};
    if (a.special == Special::Inf) {
        if (b.special == Special::Inf) return invalid(c, out);
        set_special(out, Special::Inf, neg);
        return {};
    }
    if (b.special == Special::Inf) {
        out.special = Special::Finite;
        out.neg = neg;
        mpz_set_ui(out.coef.z, 0);
        // A finite number over infinity is a zero at the lowest exponent the context allows, which
        // counts as clamped. floor_divide gives its zero the exponent 0 instead.
        out.exp = c.emin - c.prec + 1;
        status() |= signals::CLAMPED;
        return {};
    }
    if (b.is_zero()) return divide_by_zero(a, neg, c, out);
    QV_TRY(divide_digits(a, b, c.prec, a.exp - b.exp, out));
    out.neg = neg;
    return finalize(out, c);
}

// DivisionImpossible: a quotient of more digits than the precision; NaN results.
Result<void> impossible(const DecimalContext& c, Dec* quotient, Dec* remainder) {
    // Either pointer may be null, for a part the caller did not ask for.
    QV_TRY(signal_at(c, signals::DIVISION_IMPOSSIBLE));
    if (quotient) set_special(*quotient, Special::NaN, false);
    if (remainder) set_special(*remainder, Special::NaN, false);
    return {};
}

// The integer part of |a| / |b| (exponent 0) and, when asked, the remainder a - b × q with the
// sign of a at the exponent min(a.exp, b.exp). Both operands finite, b nonzero.
Result<void> divide_integer(const Dec& a, const Dec& b, const DecimalContext& c, Dec* quotient,
                            Dec* remainder) {
    const bool a_zero = a.is_zero();
    const std::int64_t adj_a = a_zero ? 0 : adjusted(a);
    const std::int64_t adj_b = adjusted(b);
    const std::int64_t m = std::min(a.exp, b.exp);
    Mpz q, r;
    // A smaller leading place means |a| < |b|: the quotient is 0 and the remainder is a itself,
    // rewritten at the common exponent.
    if (a_zero || adj_a < adj_b) {
        mpz_set_ui(q.z, 0);
        mpz_set(r.z, a.coef.z);
        QV_TRY(scale_up(r.z, a.exp - m));
    } else {
        // A leading place more than `prec` higher means a quotient of more than `prec` digits.
        // Refusing it here avoids aligning operands that lie far apart. The border case still
        // needs the count after the division: at prec 3, 1000 // 1 passes this test and fails
        // there with 4 digits.
        if (adj_a - adj_b > c.prec) return impossible(c, quotient, remainder);
        Mpz x, y;
        mpz_set(x.z, a.coef.z);
        mpz_set(y.z, b.coef.z);
        QV_TRY(scale_up(x.z, a.exp - m));
        QV_TRY(scale_up(y.z, b.exp - m));
        mpz_tdiv_qr(q.z, r.z, x.z, y.z);
        if (digit_count(q.z) > c.prec) return impossible(c, quotient, remainder);
    }
    if (quotient) {
        quotient->special = Special::Finite;
        quotient->neg = a.neg != b.neg;
        mpz_swap(quotient->coef.z, q.z);
        quotient->exp = 0;
    }
    if (remainder) {
        remainder->special = Special::Finite;
        remainder->neg = a.neg;
        mpz_swap(remainder->coef.z, r.z);
        remainder->exp = m;
        // Only the remainder may need rounding; the quotient has just been shown to fit the
        // precision.
        QV_TRY(finalize(*remainder, c));
    }
    return {};
}

// Cuts toward zero, unlike the floor of ints: -7 // 2 is -3 here, and remainder gives -1 to match.
Result<void> floor_divide(const Dec& a, const Dec& b, const DecimalContext& c, Dec& out) {
    const bool neg = a.neg != b.neg;
    if (QV_TRY(take_nan(c, out, a, &b))) return {};
    if (a.special == Special::Inf) {
        if (b.special == Special::Inf) return invalid(c, out);
        set_special(out, Special::Inf, neg);
        return {};
    }
    if (b.special == Special::Inf) {
        out.special = Special::Finite;
        out.neg = neg;
        mpz_set_ui(out.coef.z, 0);
        out.exp = 0;
        return {};
    }
    if (b.is_zero()) return divide_by_zero(a, neg, c, out);
    return divide_integer(a, b, c, &out, nullptr);
}

Result<void> remainder(const Dec& a, const Dec& b, const DecimalContext& c, Dec& out) {
    if (QV_TRY(take_nan(c, out, a, &b))) return {};
    if (a.special == Special::Inf) return invalid(c, out);
    // Any finite number is its own remainder against infinity; it is only rounded to the context.
    if (b.special == Special::Inf) {
        assign(out, a);
        return finalize(out, c);
    }
    // Unlike in a division, a nonzero number modulo zero is an invalid operation, not a division
    // by zero.
    if (b.is_zero())
        return invalid(c, out,
                       a.is_zero() ? signals::DIVISION_UNDEFINED : signals::INVALID_OPERATION);
    return divide_integer(a, b, c, nullptr, &out);
}

// Multiplies `acc` by `f` keeping at most `w` digits (cut toward zero); `exact` turns false
// when a nonzero digit is cut.
void multiply_cut(Dec& acc, const Dec& f, std::int64_t w, bool& exact) {
    // `acc` and `f` may be the same object, which is how power_cut squares its base: the
    // coefficient is squared and the exponent doubled.
    mpz_mul(acc.coef.z, acc.coef.z, f.coef.z);
    acc.exp += f.exp;
    const std::int64_t n = digit_count(acc.coef.z);
    if (n > w && drop_digits(acc, n - w, Rounding::Down, n)) exact = false;
}

// The magnitude of |x|^n for a finite nonzero x and n > 0, by squaring, to `w` digits; refuses
// (answers false) once the value is certain to leave the exponent range: `over` tells which way.
bool power_cut(const Dec& x, const Mpz& n, std::int64_t w, std::int64_t hi_limit,
               std::int64_t lo_limit, Dec& acc, bool& exact, bool& over) {
    // Reads the bits of n from the lowest up, with `base` running through x, x², x⁴. For n = 5,
    // binary 101, `acc` takes x and then x⁴. Working on |x| leaves the sign to the caller.
    Dec base;
    assign(base, x);
    base.neg = false;
    acc.special = Special::Finite;
    acc.neg = false;
    mpz_set_ui(acc.coef.z, 1);
    acc.exp = 0;
    const std::size_t bits = mpz_sizeinbase(n.z, 2);
    for (std::size_t i = 0; i < bits; ++i) {
        if (mpz_tstbit(n.z, i)) {
            multiply_cut(acc, base, w, exact);
            const std::int64_t adj = adjusted(acc);
            if (adj > hi_limit || adj < lo_limit) {
                over = adj > hi_limit;
                return false;
            }
        }
        // The square after the top bit would not be used, and its size could fail the limits
        // although the result fits them.
        if (i + 1 < bits) {
            multiply_cut(base, base, w, exact);
            // The base may be tested too: the top bit is still to come, so this square or a higher
            // one goes into the result, and all factors lie on the same side of 1.
            const std::int64_t adj = adjusted(base);
            if (adj > hi_limit || adj < lo_limit) {
                over = adj > hi_limit;
                return false;
            }
        }
    }
    return true;
}

// x ** n for an integer n (`n_neg` its sign, `n` its magnitude).
Result<void> power_integer(const Dec& x, bool n_neg, const Mpz& n, const DecimalContext& c,
                           Dec& out) {
    const bool odd = mpz_odd_p(n.z);
    const bool neg = x.neg && odd;
    const bool n_zero = mpz_sgn(n.z) == 0;
    if (n_zero) {
        // 0 ** 0 is invalid, while anything else to the power 0 is exactly 1, infinity included.
        if (x.is_zero()) return invalid(c, out);
        out.special = Special::Finite;
        out.neg = false;
        mpz_set_ui(out.coef.z, 1);
        out.exp = 0;
        return {};
    }
    if (x.special == Special::Inf) {
        if (n_neg) {
            out.special = Special::Finite;
            out.neg = neg;
            mpz_set_ui(out.coef.z, 0);
            out.exp = 0;
        } else {
            set_special(out, Special::Inf, neg);
        }
        return {};
    }
    if (x.is_zero()) {
        // A zero to a negative power is an infinity, without the DIVISION_BY_ZERO condition a
        // division would signal. It is negative only for a negative zero and an odd exponent.
        if (n_neg) {
            set_special(out, Special::Inf, neg);
            return {};
        }
        out.special = Special::Finite;
        out.neg = neg;
        mpz_set_ui(out.coef.z, 0);
        out.exp = 0;
        return finalize(out, c);
    }
    // Working digits: the cut products lose less than a unit in the last of w digits each,
    // at most twice per bit of n.
    const std::int64_t w = c.prec + 10 + static_cast<std::int64_t>(mpz_sizeinbase(n.z, 10));
    QV_TRY(room_for_digits(2 * static_cast<std::uint64_t>(w) + 2 * mpz_sizeinbase(x.coef.z, 10)));
    const std::int64_t etiny = c.emin - c.prec + 1;
    bool exact = true;
    bool over = false;
    Dec p;
    // Beyond these the result (or its reciprocal) is certain to overflow or round to zero.
    const std::int64_t hi_limit = n_neg ? -etiny + 2 : c.emax + 1;
    const std::int64_t lo_limit = n_neg ? -c.emax - 2 : etiny - 2;
    if (!power_cut(x, n, w, hi_limit, lo_limit, p, exact, over)) {
        // The result overflows when the power itself is too large, or when it is too small and is
        // about to be inverted; the other two combinations vanish toward zero.
        if (over != n_neg) return overflow(c, out, neg);
        // A token far below the smallest subnormal: rounds to zero or to the least unit.
        out.special = Special::Finite;
        out.neg = neg;
        mpz_set_ui(out.coef.z, 1);
        out.exp = etiny - 2;
        return finalize(out, c);
    }
    if (!n_neg) {
        assign(out, p);
        // The cut digits are stood for by a final 1, so finalize reports an inexact result and
        // does not take it for a tie.
        if (!exact) {
            mpz_mul_ui(out.coef.z, out.coef.z, 10);
            mpz_add_ui(out.coef.z, out.coef.z, 1);
            out.exp -= 1;
        }
        out.neg = neg;
        return finalize(out, c);
    }
    Dec one;
    mpz_set_ui(one.coef.z, 1);
    if (!exact) {
        // The cut power lies just below the true one: its reciprocal just above the true one's.
        mpz_mul_ui(p.coef.z, p.coef.z, 10);
        mpz_add_ui(p.coef.z, p.coef.z, 1);
        p.exp -= 1;
    }
    QV_TRY(divide_digits(one, p, w, -p.exp, out));
    // Dividing by the cut power can come out even although the true result does not. A last digit
    // of 0 would then hide that, so the 1 is added here as well.
    if (!exact && mpz_tdiv_ui(out.coef.z, 10) == 0) {
        mpz_mul_ui(out.coef.z, out.coef.z, 10);
        mpz_add_ui(out.coef.z, out.coef.z, 1);
        out.exp -= 1;
    }
    out.neg = neg;
    return finalize(out, c);
}

// Whether a finite value is an integer; its magnitude then goes into `n` (false when it is
// too large to be a useful exponent, which `huge` reports).
bool integral_exponent(const Dec& y, Mpz& n, bool& huge) {
    // When `huge` is set the answer is true but `n` is not filled in; power puts a substitute
    // there.
    huge = false;
    if (mpz_sgn(y.coef.z) == 0) {
        mpz_set_ui(n.z, 0);
        return true;
    }
    if (y.exp >= 0) {
        if (y.exp > 40) {
            huge = true;
            return true;
        }
        mpz_ui_pow_ui(n.z, 10, static_cast<unsigned long>(y.exp));
        mpz_mul(n.z, n.z, y.coef.z);
        return true;
    }
    Mpz p, r;
    // With more places after the point than digits, the value is a nonzero fraction below 1, known
    // without building the power of ten.
    if (-y.exp > static_cast<std::int64_t>(mpz_sizeinbase(y.coef.z, 10))) return false;
    mpz_ui_pow_ui(p.z, 10, static_cast<unsigned long>(-y.exp));
    // The number is whole when nothing is left over: 200E-2 gives 2, while 250E-2 leaves 50 and is
    // not an integer.
    mpz_tdiv_qr(n.z, r.z, y.coef.z, p.z);
    return mpz_sgn(r.z) == 0;
}

Result<void> power(const Dec& x, const Dec& y, const DecimalContext& c, Dec& out) {
    if (QV_TRY(take_nan(c, out, x, &y))) return {};
    if (y.special == Special::Inf) {
        if (x.neg && !x.is_zero()) return invalid(c, out);
        // |x| against 1 decides: above grows without bound, below vanishes.
        int mag;
        if (x.special == Special::Inf) {
            mag = 1;
        } else if (x.is_zero()) {
            mag = -1;
        } else {
            Dec one;
            mpz_set_ui(one.coef.z, 1);
            Dec ax;
            assign(ax, x);
            ax.neg = false;
            const std::int64_t a1 = adjusted(ax);
            // A leading digit at another place than the units already tells which side of 1 the
            // number is on.
            if (a1 != 0) {
                mag = a1 > 0 ? 1 : -1;
            } else {
                Mpz scaled;
                mpz_set_ui(scaled.z, 1);
                // Here 1 <= |x| < 10, so the exponent is at most 0 and 1 can be written at the
                // same scale: for 1.5 the comparison is 15 against 10.
                QV_TRY(scale_up(scaled.z, -ax.exp));
                const int k = mpz_cmp(ax.coef.z, scaled.z);
                mag = (k > 0) - (k < 0);
            }
        }
        if (mag == 0) {
            out.special = Special::Finite;
            out.neg = false;
            mpz_set_ui(out.coef.z, 1);
            // The 1 is written with full precision: at prec 3 it is 100E-2, shown as 1.00.
            QV_TRY(scale_up(out.coef.z, c.prec - 1));
            out.exp = 1 - c.prec;
            return {};
        }
        // Grows to infinity when |x| > 1 meets +Infinity or |x| < 1 meets -Infinity; the other two
        // pairs give zero.
        if ((mag > 0) != y.neg) {
            set_special(out, Special::Inf, false);
        } else {
            out.special = Special::Finite;
            out.neg = false;
            mpz_set_ui(out.coef.z, 0);
            out.exp = 0;
        }
        return {};
    }
    Mpz n;
    bool huge;
    if (!integral_exponent(y, n, huge)) {
        return power_fractional(x, y, c, out);
    }
    // |x| ** 10^41 and more leaves the exponent range unless |x| is 1, which 10^41 keeps.
    if (huge) mpz_ui_pow_ui(n.z, 10, 41);
    // An exponent replaced for being huge was a multiple of ten, hence even, as 10^41 is, so the
    // sign of the result is still right.
    return power_integer(x, y.neg, n, c, out);
}

// A number operand of a comparison: Decimal, bool, int or float.
bool load_number(const Value& v, Dec& d) {
    if (v.is(Kind::Float)) {
        from_double(v.float_value(), d);
        return true;
    }
    return load(v, d);
}

// The order of |a| and |b|, both finite and nonzero.
int compare_magnitude(const Dec& a, const Dec& b) {
    const std::int64_t aa = adjusted(a);
    const std::int64_t ab = adjusted(b);
    // Different leading places decide without any scaling. When they are equal, the exponents
    // differ by exactly the difference in digit counts, so the alignment below makes neither
    // coefficient longer than the longer of the two.
    if (aa != ab) return aa < ab ? -1 : 1;
    Mpz x, y;
    mpz_set(x.z, a.coef.z);
    mpz_set(y.z, b.coef.z);
    const std::int64_t m = std::min(a.exp, b.exp);
    (void)scale_up(x.z, a.exp - m);
    (void)scale_up(y.z, b.exp - m);
    const int c = mpz_cmp(x.z, y.z);
    return (c > 0) - (c < 0);
}

int sign_of(const Dec& d) {
    // A negative zero also has the sign 0, which makes it equal to zero in comparisons.
    if (d.is_zero()) return 0;
    return d.neg ? -1 : 1;
}

std::optional<int> compare_dec(const Dec& a, const Dec& b) {
    // A NaN has no order, so there is no answer. Infinities are then ranked as -1 and 1 against 0
    // for any finite number, and two of the same sign are equal.
    if (a.nan() || b.nan()) return std::nullopt;
    const int ia = a.special == Special::Inf ? (a.neg ? -1 : 1) : 0;
    const int ib = b.special == Special::Inf ? (b.neg ? -1 : 1) : 0;
    if (ia || ib) return (ia > ib) - (ia < ib);
    const int sa = sign_of(a), sb = sign_of(b);
    if (sa != sb) return sa < sb ? -1 : 1;
    if (sa == 0) return 0;
    const int m = compare_magnitude(a, b);
    return sa < 0 ? -m : m;
}

// A Decimal against a Fraction n/d.
std::optional<int> compare_fraction(const Dec& a, const FractionObject& f) {
    if (a.nan()) return std::nullopt;
    if (a.special == Special::Inf) return a.neg ? -1 : 1;
    Mpz num, den;
    value::value_to_mpz(f.numerator, num.z);
    value::value_to_mpz(f.denominator, den.z);
    // The fraction's sign is read from the numerator alone, which requires a positive denominator.
    const int sa = sign_of(a), sb = mpz_sgn(num.z);
    if (sa != sb) return sa < sb ? -1 : 1;
    if (sa == 0) return 0;
    mpz_abs(num.z, num.z);
    // log10 |a| lies in [adj, adj + 1), log10 n/d in (dn - dd - 1, dn - dd + 1).
    const std::int64_t adj = adjusted(a);
    const std::int64_t dn = digit_count(num.z), dd = digit_count(den.z);
    int m;
    // Estimates from the digit counts settle clear cases without products: 1000 has the leading
    // place 3, and 1/3 gives 1 - 1 + 1 = 1, so the Decimal is larger.
    if (adj >= dn - dd + 1) {
        m = 1;
    } else if (adj + 1 <= dn - dd - 1) {
        m = -1;
    } else {
        Mpz lhs;
        // Both sides are multiplied by the denominator, and a negative power of ten moves to the
        // other side. For 0.5 against 1/3 this compares 5 × 3 = 15 with 1 × 10 = 10.
        mpz_mul(lhs.z, a.coef.z, den.z);
        if (a.exp >= 0)
            (void)scale_up(lhs.z, a.exp);
        else
            (void)scale_up(num.z, -a.exp);
        const int k = mpz_cmp(lhs.z, num.z);
        m = (k > 0) - (k < 0);
    }
    return sa < 0 ? -m : m;
}

// The text without the white space at both ends (ASCII, once the text is mapped), walked a
// piece at a time.
Result<std::string_view> strip_whitespace(std::string_view text) {
    // The result is a view into the caller's text, which has to outlive it.
    value::ChunkWork work;
    std::size_t walked = 0;
    const auto space = [](char c) { return unicode::is_space(static_cast<unsigned char>(c)); };
    while (!text.empty() && space(text.front())) {
        text.remove_prefix(1);
        QV_TRY(work.at(++walked));
    }
    while (!text.empty() && space(text.back())) {
        text.remove_suffix(1);
        QV_TRY(work.at(++walked));
    }
    return text;
}

} // namespace core

using namespace core;

// The names match exactly, in upper case; an unknown name gives no value and leaves the error to
// the caller.
std::optional<Rounding> rounding_from_name(std::string_view name) {
    static constexpr std::pair<std::string_view, Rounding> NAMES[] = {
        {"ROUND_UP", Rounding::Up},
        {"ROUND_DOWN", Rounding::Down},
        {"ROUND_CEILING", Rounding::Ceiling},
        {"ROUND_FLOOR", Rounding::Floor},
        {"ROUND_HALF_UP", Rounding::HalfUp},
        {"ROUND_HALF_DOWN", Rounding::HalfDown},
        {"ROUND_HALF_EVEN", Rounding::HalfEven},
        {"ROUND_05UP", Rounding::ZeroFiveUp},
    };
    for (const auto& [n, r] : NAMES)
        if (n == name) return r;
    return std::nullopt;
}

namespace {

// The result of an operation on `c` once its conditions are settled.
Result<Value> settled(Dec& out, const DecimalContext& c) {
    // Raising comes before storing, so a trapped condition produces no value.
    QV_TRY(settle(c));
    return store(out);
}

// The NaN of an invalid operation, raised when the context traps it.
Result<Value> invalid_result(const DecimalContext& c) {
    Dec d;
    QV_TRY(invalid(c, d));
    return settled(d, c);
}

} // namespace

Result<Value> decimal_from_text(std::string_view text, const DecimalContext& c) {
    // The parse copies the text: room for that is checked before it runs.
    QV_TRY(value::check_room(text.size()));
    // An empty answer from the small path means only that it does not handle this text; the full
    // parse then decides.
    if (auto r = small::from_text(text)) return std::move(*r);
    // Digits of any script read as ASCII ones, as CPython maps the text before it parses.
    std::string mapped;
    if (!unicode::is_ascii(text)) {
        // `mapped` is declared outside the block because `text` and the trimmed view point into it
        // until the parse is done.
        mapped = QV_TRY(text::ascii_number_text(text));
        text = mapped;
    }
    const std::string_view trimmed = QV_TRY(strip_whitespace(text));
    status() = 0;
    Dec d;
    bool too_large;
    if (!QV_TRY(parse(trimmed, d, too_large)))
        QV_TRY(invalid(c, d, too_large ? signals::INVALID_OPERATION : signals::CONVERSION_SYNTAX));
    // The value is not rounded to the precision: building a Decimal keeps the digits as written,
    // and the context serves only to signal.
    return settled(d, c);
}

Result<Value> decimal_from_double(double x, const DecimalContext& c) {
    // The word starts with FLOAT_OPERATION instead of 0, so settled reports the use of a float
    // even though the conversion is exact.
    status() = signals::FLOAT_OPERATION;
    Dec d;
    from_double(x, d);
    return settled(d, c);
}

Result<Value> decimal_from_value(const Value& v, const DecimalContext& c) {
    switch (v.kind()) {
    case Kind::Decimal: return v;
    case Kind::Float: return decimal_from_double(v.float_value(), c);
    case Kind::String: return decimal_from_text(value::name_text(v), c);
    default: break;
    }
    Dec d;
    // What is left for load are bools and ints, which convert exactly and meet no condition; other
    // kinds are answered with NotImplemented.
    if (!load(v, d)) return Value::not_implemented();
    return store(d);
}

// Takes no context, so a float is converted here without signalling FLOAT_OPERATION.
Result<Value> decimal_from_float(const Value& v) {
    Dec d;
    if (v.is(Kind::Float))
        from_double(v.float_value(), d);
    else if (!load(v, d))
        return Value::not_implemented();
    return store(d);
}

Result<Value> decimal_binary(ArithOp op, const Value& a, const Value& b,
                             const DecimalContext& ctx) {
    if (!a.is(Kind::Decimal) && !b.is(Kind::Decimal)) return Value::not_implemented();
    if (auto r = small::binary(op, a, b, ctx)) return std::move(*r);
    Dec x, y, out;
    // load refuses floats, so a Decimal combined with a float ends as NotImplemented.
    if (!load(a, x) || !load(b, y)) return Value::not_implemented();
    status() = 0;
    switch (op) {
    case ArithOp::Add: QV_TRY(add(x, y, false, ctx, out)); break;
    case ArithOp::Sub: QV_TRY(add(x, y, true, ctx, out)); break;
    case ArithOp::Mul: QV_TRY(multiply(x, y, ctx, out)); break;
    case ArithOp::TrueDiv: QV_TRY(divide(x, y, ctx, out)); break;
    case ArithOp::FloorDiv: QV_TRY(floor_divide(x, y, ctx, out)); break;
    case ArithOp::Mod: QV_TRY(remainder(x, y, ctx, out)); break;
    case ArithOp::Pow: QV_TRY(power(x, y, ctx, out)); break;
    default: return Value::not_implemented();
    }
    return settled(out, ctx);
}

Result<Value> decimal_pow_mod(const Value& a, const Value& b, const Value& m,
                              const DecimalContext& ctx) {
    Dec x, y, z, out;
    if (!load(a, x) || !load(b, y) || !load(m, z)) return Value::not_implemented();
    status() = 0;
    QV_TRY(power_modulo(x, y, z, ctx, out));
    return settled(out, ctx);
}

namespace {

// 0 - x (negate) or 0 + x (plus), as CPython applies the context to unary operators.
Result<Value> unary(const Value& v, bool negate, bool absolute, const DecimalContext& ctx) {
    Dec x;
    if (!v.is(Kind::Decimal) || !load(v, x)) return Value::not_implemented();
    status() = 0;
    if (QV_TRY(take_nan(ctx, x, x))) return settled(x, ctx);
    // An absolute value is a negation only when the number is negative. From here on one path
    // serves all three operators.
    if (absolute) negate = x.neg;
    if (x.special == Special::Inf) {
        x.neg = x.neg != negate;
        return store(x);
    }
    x.neg = x.neg != negate;
    // 0 - 0 and 0 + 0 are positive except under Floor, so negating a Decimal zero gives 0, and -0
    // only in that mode.
    if (x.is_zero()) x.neg = x.neg && ctx.rounding == Rounding::Floor;
    status() = 0;
    QV_TRY(finalize(x, ctx));
    return settled(x, ctx);
}

} // namespace

Result<Value> decimal_negate(const Value& v, const DecimalContext& ctx) {
    return unary(v, true, false, ctx);
}

Result<Value> decimal_plus(const Value& v, const DecimalContext& ctx) {
    return unary(v, false, false, ctx);
}

Result<Value> decimal_abs(const Value& v, const DecimalContext& ctx) {
    return unary(v, false, true, ctx);
}

std::optional<int> decimal_compare(const Value& a, const Value& b) {
    if (!a.is(Kind::Decimal) && !b.is(Kind::Decimal)) return std::nullopt;
    if (auto r = small::compare(a, b)) return r;
    if (a.is(Kind::Fraction) || b.is(Kind::Fraction)) {
        const bool a_dec = a.is(Kind::Decimal);
        Dec d;
        load(a_dec ? a : b, d);
        const auto r = compare_fraction(d, *(a_dec ? b : a).as<FractionObject>());
        if (!r) return r;
        // The comparison was made with the Decimal on the left; when it stood on the right the
        // order is turned round.
        return a_dec ? *r : -*r;
    }
    Dec x, y;
    if (!load_number(a, x) || !load_number(b, y)) return std::nullopt;
    return compare_dec(x, y);
}

// For the ordering operators, where even a quiet NaN is invalid. The conditions are kept in a
// local, so the status word of an operation is not involved.
Result<void> decimal_order_signals(const Value& a, const Value& b) {
    const auto nan = [](const Value& v) {
        if (v.is(Kind::Float)) return std::isnan(v.float_value());
        return v.is(Kind::Decimal) && value::is_nan_kind(v.as<DecimalObject>()->decimal_kind);
    };
    std::uint32_t met = 0;
    if (a.is(Kind::Float) || b.is(Kind::Float)) met |= signals::FLOAT_OPERATION;
    if (nan(a) || nan(b)) met |= signals::INVALID_OPERATION;
    if (met == 0) return {};
    return raise_signals(current_context(), met);
}

Result<void> decimal_divmod_signals(const Value& a, const Value& b) {
    // A float operand makes divmod() a TypeError before any division.
    if (a.is(Kind::Float) || b.is(Kind::Float)) return {};
    Dec x, y;
    if (!load_number(a, x) || !load_number(b, y)) return {};
    // Goes on only for a finite nonzero dividend and a zero divisor, the case where the quotient's
    // DIVISION_BY_ZERO and the remainder's INVALID_OPERATION come together.
    if (!y.is_zero() || y.special != Special::Finite || x.is_zero() || x.special != Special::Finite)
        return {};
    const DecimalContext ctx = current_context();
    const std::uint32_t met = signals::INVALID_OPERATION | signals::DIVISION_BY_ZERO;
    if ((ctx.traps & met) == 0) return {};
    return raise_signals(ctx, met);
}

// Equality is milder than ordering: only a signalling NaN is invalid.
Result<void> decimal_equality_signals(const Value& a, const Value& b) {
    const auto signalling = [](const Value& v) {
        if (!v.is(Kind::Decimal)) return false;
        const DecimalKind k = v.as<DecimalObject>()->decimal_kind;
        return k == DecimalKind::SNan || k == DecimalKind::NegSNan;
    };
    if (signalling(a) || signalling(b))
        return raise_signals(current_context(), signals::INVALID_OPERATION);
    if (!(a.is(Kind::Float) && b.is(Kind::Decimal)) && !(a.is(Kind::Decimal) && b.is(Kind::Float)))
        return {};
    // The traps are cleared in a copy, so comparing a float with a Decimal for equality hands over
    // FLOAT_OPERATION without failing on it.
    DecimalContext untrapped = current_context();
    untrapped.traps = 0;
    return raise_signals(untrapped, signals::FLOAT_OPERATION);
}

Result<Value> decimal_quantize(const Value& xv, const Value& ev, std::optional<Rounding> rounding,
                               const DecimalContext& ctx) {
    if (auto r = small::quantize(xv, ev, rounding.value_or(ctx.rounding), ctx))
        return std::move(*r);
    Dec x, e;
    if (!load(xv, x) || !load(ev, e)) return Value::not_implemented();
    status() = 0;
    if (QV_TRY(take_nan(ctx, x, x, &e))) return settled(x, ctx);
    if (x.special == Special::Inf || e.special == Special::Inf) {
        // Two infinities are accepted and give x unchanged; one infinity with a finite number is
        // invalid.
        if (x.special == Special::Inf && e.special == Special::Inf) return store(x);
        return invalid_result(ctx);
    }
    const std::int64_t target = e.exp;
    if (target > ctx.emax || target < ctx.emin - ctx.prec + 1) return invalid_result(ctx);
    std::uint32_t met = 0;
    if (x.is_zero()) {
        x.exp = target;
    } else {
        // This is the number of digits the result needs, known before any scaling. Bringing
        // 123.456 to exponent -2 takes 2 + 2 + 1 = 5. A carry can still add one: 99.99 at exponent
        // -1 passes with prec 3, becomes 1000 and is refused by the test after rounding.
        if (adjusted(x) - target + 1 > ctx.prec) return invalid_result(ctx);
        if (x.exp < target) {
            met |= signals::ROUNDED;
            if (drop_digits(x, target - x.exp, rounding.value_or(ctx.rounding),
                            digit_count(x.coef.z)))
                met |= signals::INEXACT;
        } else {
            QV_TRY(scale_up(x.coef.z, x.exp - target));
            x.exp = target;
        }
        // A result that does not fit is invalid, and the rounding it met is not recorded.
        if (digit_count(x.coef.z) > ctx.prec || adjusted(x) > ctx.emax) return invalid_result(ctx);
        if (mpz_sgn(x.coef.z) != 0 && adjusted(x) < ctx.emin) met |= signals::SUBNORMAL;
    }
    // A clamping context keeps exponents at most Etop: a zero's is lowered, a number's
    // coefficient padded with zeros.
    const std::int64_t top = ctx.emax - ctx.prec + 1;
    if (ctx.clamp && x.exp > top) {
        QV_TRY(scale_up(x.coef.z, x.exp - top));
        x.exp = top;
        met |= signals::CLAMPED;
    }
    // The conditions wait in `met` until the last invalid exit is behind.
    status() |= met;
    return settled(x, ctx);
}

Result<Value> decimal_to_integral_value(const Value& xv, std::optional<Rounding> rounding,
                                        const DecimalContext& ctx, bool exact) {
    Dec x;
    if (!load(xv, x)) return Value::not_implemented();
    status() = 0;
    if (QV_TRY(take_nan(ctx, x, x))) return settled(x, ctx);
    // A number with exponent 0 or more is already whole and keeps its form, so 1E+3 is not written
    // out. The precision is not applied in either case.
    if (x.finite() && x.exp < 0) {
        bool inexact = false;
        if (x.is_zero())
            x.exp = 0;
        else
            inexact =
                drop_digits(x, -x.exp, rounding.value_or(ctx.rounding), digit_count(x.coef.z));
        // Only the exact variant reports the rounding, and it counts as ROUNDED even when nothing
        // but zeros went.
        if (exact) status() |= signals::ROUNDED | (inexact ? signals::INEXACT : 0);
    }
    if (exact) return settled(x, ctx);
    return store(x);
}

Result<Value> decimal_sqrt(const Value& xv, const DecimalContext& context) {
    // The root is rounded half even whatever the context's rounding, as CPython's is.
    DecimalContext ctx = context;
    ctx.rounding = Rounding::HalfEven;
    Dec x;
    if (!load(xv, x)) return Value::not_implemented();
    status() = 0;
    if (QV_TRY(take_nan(ctx, x, x))) return settled(x, ctx);
    if (x.is_zero()) {
        // Half the exponent rounded down, also for negative ones: -3 gives -2.
        x.exp = x.exp >= 0 ? x.exp / 2 : -((-x.exp + 1) / 2);
        QV_TRY(finalize(x, ctx));
        return settled(x, ctx);
    }
    // Zeros are gone by now, so the root of -0 is not invalid. Testing the sign before infinity
    // makes -Infinity invalid.
    if (x.neg) return invalid_result(ctx);
    if (x.special == Special::Inf) return store(x);
    const std::int64_t ideal = x.exp >= 0 ? x.exp / 2 : -((-x.exp + 1) / 2);
    Mpz n;
    mpz_set(n.z, x.coef.z);
    std::int64_t e = x.exp;
    // Halving needs an even exponent, so an odd one gives a factor of ten to the coefficient.
    if (e % 2 != 0) {
        mpz_mul_ui(n.z, n.z, 10);
        e -= 1;
    }
    const std::int64_t nd = digit_count(n.z);
    // Pads so that the integer root has at least `prec` + 1 digits. For the root of 2 at prec 3, k
    // is 4, and 2 × 10^8 has the root 14142 at exponent -4.
    std::int64_t k = ctx.prec + 1 - nd / 2;
    if (k < 0) k = 0;
    QV_TRY(digit_work(nd + 2 * k));
    QV_TRY(scale_up(n.z, 2 * k));
    Dec out;
    Mpz rem;
    mpz_sqrtrem(out.coef.z, rem.z, n.z);
    out.exp = e / 2 - k;
    // A rest means the root goes on, so a final 1 marks it for rounding: 141421E-5 becomes 1.41.
    if (mpz_sgn(rem.z) != 0) {
        mpz_mul_ui(out.coef.z, out.coef.z, 10);
        mpz_add_ui(out.coef.z, out.coef.z, 1);
        out.exp -= 1;
    } else {
        // An exact root sheds the padding down to the ideal exponent: 4.00 gives 20000E-4 and ends
        // as 2.0.
        while (out.exp < ideal && mpz_divisible_ui_p(out.coef.z, 10)) {
            mpz_divexact_ui(out.coef.z, out.coef.z, 10);
            out.exp += 1;
        }
    }
    QV_TRY(finalize(out, ctx));
    return settled(out, ctx);
}

Result<Value> decimal_to_int(const Value& xv) {
    Dec x;
    if (!load(xv, x)) return Value::not_implemented();
    if (x.nan()) return raise_error(Exc::ValueError, "cannot convert NaN to integer");
    if (x.special == Special::Inf)
        return raise_error(Exc::OverflowError, "cannot convert Infinity to integer");
    // The fraction is cut toward zero, so -3.7 becomes -3. The other branch writes the zeros out
    // and is bound by the size limit on ints.
    if (x.exp < 0) {
        drop_digits(x, -x.exp, Rounding::Down, digit_count(x.coef.z));
    } else {
        QV_TRY(scale_up_int(x.coef.z, x.exp));
    }
    if (x.neg) mpz_neg(x.coef.z, x.coef.z);
    return value::int_from_mpz(x.coef.z);
}

// `xv` must be a Decimal, as its kind is not checked. A signalling NaN comes out as an ordinary
// one.
double decimal_to_double(const Value& xv) {
    const auto* o = xv.as<DecimalObject>();
    switch (o->decimal_kind) {
    case DecimalKind::PosInf: return HUGE_VAL;
    case DecimalKind::NegInf: return -HUGE_VAL;
    case DecimalKind::Nan: return std::nan("");
    case DecimalKind::NegNan: return -std::nan("");
    case DecimalKind::SNan:
    case DecimalKind::NegSNan: return std::nan("");
    case DecimalKind::NegZero: return -0.0;
    case DecimalKind::Normal: break;
    }
    // Going through the full decimal text leaves the rounding to strtod in a single step, where
    // converting coefficient and power apart would round more than once.
    std::string text;
    value::write_decimal(text, o->coefficient, o->scale, DecimalKind::Normal);
    return std::strtod(text.c_str(), nullptr);
}

Result<Value> decimal_round(const Value& xv, std::optional<std::int64_t> ndigits,
                            const DecimalContext& ctx) {
    if (!ndigits) {
        // A NaN goes straight to the conversion, which raises its ValueError; rounding a
        // signalling one first could raise the decimal condition instead. An infinity may pass
        // through and meets its OverflowError below.
        if (value::is_nan_kind(xv.as<DecimalObject>()->decimal_kind)) return decimal_to_int(xv);
        Value integral = QV_TRY(decimal_to_integral_value(xv, Rounding::HalfEven, ctx));
        return decimal_to_int(integral);
    }
    Dec e;
    mpz_set_ui(e.coef.z, 1);
    // Rounding to n places is quantizing to 1E-n, so 2 places give the exponent -2. The bound
    // keeps the negation from overflowing for the least 64-bit number.
    e.exp = *ndigits < -MAX_EXPONENT ? MAX_EXPONENT : -*ndigits;
    Value exponent = QV_TRY(store(e));
    // No mode is passed, so the context's rounding applies, whereas the form without digits is
    // fixed to half even.
    return decimal_quantize(xv, exponent, std::nullopt, ctx);
}

} // namespace quorvane::decimal

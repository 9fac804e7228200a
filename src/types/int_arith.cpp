// Integer arithmetic: int64 with overflow into GMP integers, Python's floor division and
// modulo, two's-complement shifts and bitwise operators, powers bounded by max_int_bits, and
// correctly rounded true division.
#include <gmp.h>

#include <bit>
#include <cmath>

#include "numeric/bigint_gmp.hpp"
#include "numeric/bigint_work.hpp"
#include "objects/exception_value.hpp"
#include "text/fill.hpp"
#include "types/support.hpp"

namespace quorvane::types::detail {

namespace {

using value::Mpz;
using value::raise_error;

constexpr std::string_view FLOORDIV_BY_ZERO = "integer division or modulo by zero";
constexpr std::string_view MOD_BY_ZERO = "integer modulo by zero";
constexpr std::string_view ZERO_TO_NEGATIVE = "0.0 cannot be raised to a negative power";

// GMP reports one digit for zero in mpz_sizeinbase, so zero is answered separately. The sign is
// ignored: both 5 and -5 give 3 bits.
std::uint64_t bits_of(const mpz_t z) {
    return mpz_sgn(z) == 0 ? 0 : mpz_sizeinbase(z, 2);
}

Result<Value> int_limit_error(std::uint64_t limit) {
    return raise_error(Exc::OverflowError, fill("int exceeds max_int_bits limit ({} bits)", limit));
}

// An operand as GMP reads it: a big int's own number in place, other ints set into `scratch`.
mpz_srcptr operand(const Value& v, Mpz& scratch) {
    if (v.is(Kind::BigInt)) return value::bigint_mpz(v);
    value::value_to_mpz(v, scratch.z);
    return scratch.z;
}

// The estimated time of a product or a division, charged where operands that large may reach
// the floor of a charged step.
Result<void> charge_mul_work(std::uint64_t x_bits, std::uint64_t y_bits) {
    // The larger operand alone decides whether an estimate is made, so small products skip its
    // cost. An error from the charge reaches the caller before the multiplication starts.
    if (std::max(x_bits, y_bits) <= value::QUICK_WORK_BITS) return {};
    return value::charge_work_time(value::mul_work_ns(x_bits, y_bits));
}

Result<void> charge_div_work(std::uint64_t x_bits, std::uint64_t y_bits) {
    if (std::max(x_bits, y_bits) <= value::QUICK_WORK_BITS) return {};
    return value::charge_work_time(value::div_work_ns(x_bits, y_bits));
}

// `x op y` of a big int x and an int y (`swapped`: `y op x`), with y as GMP's word operand: the
// checks and charges of the general path, no number made for y. Not implemented for the
// operators and orders it does not take.
Result<Value> big_word_binary(ArithOp op, mpz_srcptr x, std::int64_t y, bool swapped) {
    Mpz r;
    // Negating after the cast to unsigned keeps INT64_MIN defined: its magnitude 2^63 does not fit
    // int64 but does fit here.
    const std::uint64_t magnitude =
        y < 0 ? 0 - static_cast<std::uint64_t>(y) : static_cast<std::uint64_t>(y);
    // The bits of the operands' magnitudes, as GMP counts them.
    const std::uint64_t x_bits = bits_of(x), y_bits = std::bit_width(magnitude);
    switch (op) {
    case ArithOp::Add:
    case ArithOp::Sub:
        // One bit more than the larger operand covers a carry: 7 + 1 grows from 3 bits to 4. The
        // room is asked for before GMP allocates the result.
        QV_TRY(check_room(value::bigint_cost(std::max(x_bits, y_bits) + 1)));
        // x - y, or x + y; y - x is -(x - y).
        if ((y < 0) == (op == ArithOp::Add))
            mpz_sub_ui(r.z, x, magnitude);
        else
            mpz_add_ui(r.z, x, magnitude);
        // Both branches above compute with x on the left, so 5 - x is formed as x - 5 and then
        // negated. A swapped addition needs no such step.
        if (swapped && op == ArithOp::Sub) mpz_neg(r.z, r.z);
        break;
    case ArithOp::Mul: {
        const std::uint64_t limit = max_int_bits();
        // With y = 0 the product is 0 whatever the size of x, so the estimate must not refuse it.
        // Otherwise factors of 6 and 5 bits give at least 10 bits, and a limit of 9 refuses them.
        if (y != 0 && x_bits + y_bits - 1 > limit) return int_limit_error(limit);
        QV_TRY(check_room(value::bigint_cost(x_bits + y_bits)));
        QV_TRY(charge_mul_work(x_bits, y_bits));
        mpz_mul_si(r.z, x, y);
        break;
    }
    case ArithOp::FloorDiv:
    case ArithOp::Mod:
        // Here x would be the divisor and the word the dividend, which the word calls below cannot
        // do. big_binary takes this answer as the cue for its general path.
        if (swapped) return Value::not_implemented();
        if (y == 0)
            return raise_error(Exc::ZeroDivisionError,
                               std::string(op == ArithOp::Mod ? MOD_BY_ZERO : FLOORDIV_BY_ZERO));
        QV_TRY(charge_div_work(x_bits, y_bits));
        // Python's floor: by a negative y, the quotient by |y| rounded up and negated, and the
        // remainder of that rounding, which has y's sign.
        if (op == ArithOp::Mod)
            return Value::from_int(y > 0 ? static_cast<std::int64_t>(mpz_fdiv_ui(x, magnitude))
                                         : -static_cast<std::int64_t>(mpz_cdiv_ui(x, magnitude)));
        if (y > 0) {
            mpz_fdiv_q_ui(r.z, x, magnitude);
        } else {
            // For 7 // -2 the rounded-up quotient 4 becomes -4, and for -7 // -2 the quotient -3
            // becomes 3. Rounding down before the negation would give -3 and 4.
            mpz_cdiv_q_ui(r.z, x, magnitude);
            mpz_neg(r.z, r.z);
        }
        break;
    default: return Value::not_implemented();
    }
    return value::int_from_mpz(r.z);
}

// Exact arithmetic for operands that do not both fit int64. A pair of one big int and one plain
// int first tries big_word_binary. An error there is returned at once, while a not-implemented
// answer falls through to the general path with both operands as GMP numbers.
Result<Value> big_binary(ArithOp op, const Value& a, const Value& b) {
    if (a.is(Kind::BigInt) && b.is(Kind::Int)) {
        Value r = QV_TRY(big_word_binary(op, value::bigint_mpz(a), b.int_value(), false));
        if (!r.is(Kind::NotImplemented)) return r;
    } else if (a.is(Kind::Int) && b.is(Kind::BigInt)) {
        Value r = QV_TRY(big_word_binary(op, value::bigint_mpz(b), a.int_value(), true));
        if (!r.is(Kind::NotImplemented)) return r;
    }
    Mpz x_scratch, y_scratch, r;
    const mpz_srcptr x = operand(a, x_scratch), y = operand(b, y_scratch);
    switch (op) {
    case ArithOp::Add:
        QV_TRY(check_room(value::bigint_cost(std::max(bits_of(x), bits_of(y)) + 1)));
        mpz_add(r.z, x, y);
        break;
    case ArithOp::Sub:
        QV_TRY(check_room(value::bigint_cost(std::max(bits_of(x), bits_of(y)) + 1)));
        mpz_sub(r.z, x, y);
        break;
    case ArithOp::Mul: {
        // A product has at least one bit less than its factors together: one sure to pass the
        // limit is refused before it is computed.
        const std::uint64_t limit = max_int_bits();
        // A zero factor is let through, since its product is 0 however long the other factor is.
        if (mpz_sgn(x) && mpz_sgn(y) && bits_of(x) + bits_of(y) - 1 > limit)
            return int_limit_error(limit);
        QV_TRY(check_room(value::bigint_cost(bits_of(x) + bits_of(y))));
        QV_TRY(charge_mul_work(bits_of(x), bits_of(y)));
        mpz_mul(r.z, x, y);
        break;
    }
    case ArithOp::FloorDiv:
        if (mpz_sgn(y) == 0)
            return raise_error(Exc::ZeroDivisionError, std::string(FLOORDIV_BY_ZERO));
        QV_TRY(charge_div_work(bits_of(x), bits_of(y)));
        // GMP's fdiv calls round toward minus infinity, as Python does: -7 // 2 is -4. The
        // matching fdiv_r below leaves a remainder with the divisor's sign, so -7 % 2 is 1, and
        // quotient and remainder stay consistent.
        mpz_fdiv_q(r.z, x, y);
        break;
    case ArithOp::Mod:
        if (mpz_sgn(y) == 0) return raise_error(Exc::ZeroDivisionError, std::string(MOD_BY_ZERO));
        QV_TRY(charge_div_work(bits_of(x), bits_of(y)));
        mpz_fdiv_r(r.z, x, y);
        break;
    // GMP treats negative numbers in these three operators as two's complement with endless sign
    // bits, which is Python's rule: -1 & 255 is 255.
    case ArithOp::BitAnd: mpz_and(r.z, x, y); break;
    case ArithOp::BitOr: mpz_ior(r.z, x, y); break;
    case ArithOp::BitXor: mpz_xor(r.z, x, y); break;
    default: return Value::not_implemented();
    }
    return value::int_from_mpz(r.z);
}

// Shifts of any size, reading both operands into GMP numbers. The count is checked for a negative
// value before the direction matters, so both directions raise the same ValueError.
Result<Value> shift(bool left, const Value& a, const Value& b) {
    Mpz x, count;
    value::value_to_mpz(a, x.z);
    value::value_to_mpz(b, count.z);
    if (mpz_sgn(count.z) < 0) return raise_error(Exc::ValueError, "negative shift count");
    Mpz r;
    if (!left) {
        // Beyond the value's bits the result is 0 or -1.
        if (mpz_cmp_ui(count.z, bits_of(x.z)) >= 0)
            return Value::from_int(mpz_sgn(x.z) < 0 ? -1 : 0);
        // The test above leaves a count below the bit length of x, so it fits a word. The floor
        // variant rounds negatives down, as an arithmetic shift does: -5 >> 1 is -3, where
        // truncation would give -2.
        mpz_fdiv_q_2exp(r.z, x.z, mpz_get_ui(count.z));
        return value::int_from_mpz(r.z);
    }
    // Zero stays zero for any count, so it returns before the limit is applied and 0 << 10**30 is
    // not an error.
    if (mpz_sgn(x.z) == 0) return Value::from_int(0);
    const std::uint64_t limit = max_int_bits();
    // The order matters: the count is read as a word only once it is known to fit, and compared
    // with the limit alone before it is added to the bit length. The result has exactly bits +
    // count bits, so this test is exact, not an estimate.
    if (!mpz_fits_ulong_p(count.z) || mpz_get_ui(count.z) > limit ||
        bits_of(x.z) + mpz_get_ui(count.z) > limit)
        return int_limit_error(limit);
    QV_TRY(check_room(value::bigint_cost(bits_of(x.z) + mpz_get_ui(count.z))));
    mpz_mul_2exp(r.z, x.z, mpz_get_ui(count.z));
    return value::int_from_mpz(r.z);
}

// Powers for which int_binary's int64 loop is not enough: a big operand, an overflow or a negative
// exponent. A negative exponent leaves integer arithmetic and yields the float power, so 2 ** -1
// is 0.5.
Result<Value> int_power(const Value& a, const Value& b) {
    Mpz base, exponent;
    value::value_to_mpz(a, base.z);
    value::value_to_mpz(b, exponent.z);
    if (mpz_sgn(exponent.z) < 0) {
        if (mpz_sgn(base.z) == 0)
            return raise_error(Exc::ZeroDivisionError, std::string(ZERO_TO_NEGATIVE));
        const double x = QV_TRY(real_to_double(a)).value();
        const double y = QV_TRY(real_to_double(b)).value();
        return float_binary(ArithOp::Pow, x, y);
    }
    // Bases 0, 1 and -1 never grow.
    if (mpz_cmpabs_ui(base.z, 1) <= 0) {
        if (mpz_sgn(exponent.z) == 0) return Value::from_int(1);
        if (mpz_sgn(base.z) >= 0) return Value::from_int(mpz_get_si(base.z));
        return Value::from_int(mpz_odd_p(exponent.z) ? -1 : 1);
    }
    const std::uint64_t limit = max_int_bits();
    const std::uint64_t nbits = bits_of(base.z);
    // |base| >= 2^(nbits-1), so the result has more than (nbits-1)*e bits.
    if (!mpz_fits_ulong_p(exponent.z) || mpz_get_ui(exponent.z) > limit)
        return int_limit_error(limit);
    const std::uint64_t e = mpz_get_ui(exponent.z);
    // Both factors can be near 64 bits wide, so the product is formed in 128 bits. For 3 ** 5,
    // nbits is 2: the bounds are lower = 6 and upper = 10, and the result 243 has 8 bits.
    const unsigned __int128 lower = static_cast<unsigned __int128>(nbits - 1) * e + 1;
    if (lower > limit) return int_limit_error(limit);
    const unsigned __int128 upper = static_cast<unsigned __int128>(nbits) * e;
    // The upper bound may lie past the limit although the result does not, so the room and time
    // estimates are capped at the limit.
    const auto result_bits = static_cast<std::uint64_t>(std::min<unsigned __int128>(upper, limit));
    QV_TRY(check_room(value::bigint_cost(result_bits)));
    // The squarings double in size, so the last one is about half the work.
    QV_TRY(value::charge_work_time(2 * value::mul_work_ns(result_bits / 2, result_bits / 2)));
    Mpz r;
    mpz_pow_ui(r.z, base.z, e);
    // The lower bound can pass while the result is still too long: with a limit of 7, 3 ** 5
    // passes with lower = 6 but has 8 bits. The limit is therefore handed on with the finished
    // number.
    return value::int_from_mpz_limited(r.z, limit);
}

// A power or left shift that fits 64 bits still obeys a max_int_bits below 64.
Result<Value> within_limit(std::int64_t r) {
    const std::uint64_t limit = max_int_bits();
    // The magnitude is taken in unsigned arithmetic so that INT64_MIN counts as 64 bits without an
    // overflow.
    const std::uint64_t magnitude = r < 0 ? 0 - static_cast<std::uint64_t>(r) : r;
    if (limit < 64 && static_cast<std::uint64_t>(std::bit_width(magnitude)) > limit)
        return int_limit_error(limit);
    return Value::from_int(r);
}

// C++ division truncates toward zero, so an inexact quotient of operands with different signs is
// one too high: -7 / 2 gives -3 and becomes -4. The caller must exclude y = 0 and INT64_MIN / -1.
std::int64_t floor_div64(std::int64_t x, std::int64_t y) {
    std::int64_t q = x / y;
    if ((x % y != 0) && ((x < 0) != (y < 0))) --q;
    return q;
}

std::int64_t floor_mod64(std::int64_t x, std::int64_t y) {
    const std::int64_t r = x % y;
    // The remainder moves to the divisor's sign: -7 % 2 is -1 in C++ and becomes 1. The two have
    // opposite signs when added, so the sum cannot overflow.
    return (r != 0 && ((r < 0) != (y < 0))) ? r + y : r;
}

} // namespace

// a / b for two ints, correctly rounded as CPython's long_true_divide.
Result<Value> int_true_divide(const Value& a, const Value& b) {
    const auto sa = small_int(a), sb = small_int(b);
    if (sb && *sb == 0) return raise_error(Exc::ZeroDivisionError, "division by zero");
    constexpr std::int64_t EXACT = std::int64_t{1} << 53;
    // Below 2^53 in magnitude both operands are exact as doubles, so the single division rounds
    // once and is already correct. Larger ones could be rounded twice, in the conversion and in
    // the division, and take the integer path below.
    if (sa && sb && *sa > -EXACT && *sa<EXACT&& * sb> - EXACT && *sb < EXACT)
        return Value::from_float(static_cast<double>(*sa) / static_cast<double>(*sb));
    Mpz x, y;
    value::value_to_mpz(a, x.z);
    value::value_to_mpz(b, y.z);
    if (mpz_sgn(y.z) == 0) return raise_error(Exc::ZeroDivisionError, "division by zero");
    const bool negative = (mpz_sgn(x.z) < 0) != (mpz_sgn(y.z) < 0);
    mpz_abs(x.z, x.z);
    mpz_abs(y.z, y.z);
    if (mpz_sgn(x.z) == 0) return Value::from_float(negative ? -0.0 : 0.0);
    // 2^e <= x/y < 2^(e+1).
    std::int64_t e =
        static_cast<std::int64_t>(bits_of(x.z)) - static_cast<std::int64_t>(bits_of(y.z));
    {
        Mpz scaled;
        if (e >= 0) {
            mpz_mul_2exp(scaled.z, y.z, static_cast<mp_bitcnt_t>(e));
            // The bit lengths give the exponent or one too many. For 5 / 3 they give 3 - 2 = 1,
            // but 5 < 3 * 2, so e becomes 0. The other branch scales x instead, to keep the shift
            // count nonnegative.
            if (mpz_cmp(x.z, scaled.z) < 0) --e;
        } else {
            mpz_mul_2exp(scaled.z, x.z, static_cast<mp_bitcnt_t>(-e));
            if (mpz_cmp(scaled.z, y.z) < 0) --e;
        }
    }
    if (e >= 1024)
        return raise_error(Exc::OverflowError, "integer division result too large for a float");
    // Keep 53 significant bits, fewer for subnormal results.
    const std::int64_t precision = e >= -1022 ? 53 : std::max<std::int64_t>(0, 53 - (-1022 - e));
    // The shift makes the quotient's integer part exactly `precision` bits long. For 1 / 3, e is
    // -2 and s is 54, so q = floor(2^54 / 3), a 53-bit number.
    const std::int64_t s = precision - 1 - e; // q = floor(x * 2^s / y)
    Mpz num, den, q, r;
    mpz_set(num.z, x.z);
    mpz_set(den.z, y.z);
    if (s >= 0)
        mpz_mul_2exp(num.z, num.z, static_cast<mp_bitcnt_t>(s));
    else
        mpz_mul_2exp(den.z, den.z, static_cast<mp_bitcnt_t>(-s));
    mpz_tdiv_qr(q.z, r.z, num.z, den.z);
    mpz_mul_2exp(r.z, r.z, 1);
    const int half = mpz_cmp(r.z, den.z);
    // Twice the remainder against the divisor tells whether the dropped part is above, at or below
    // one half; a tie goes to the even quotient. A carry can lift q to 2^53, which a double still
    // holds exactly.
    if (half > 0 || (half == 0 && mpz_odd_p(q.z))) mpz_add_ui(q.z, q.z, 1);
    const double result = std::ldexp(mpz_get_d(q.z), static_cast<int>(-s));
    // With e = 1023 the rounding can carry the value up to 2^1024, which the earlier exponent test
    // cannot foresee.
    if (std::isinf(result))
        return raise_error(Exc::OverflowError, "integer division result too large for a float");
    return Value::from_float(negative ? -result : result);
}

// Entry point for two int operands. Pairs that fit int64 are worked out in machine arithmetic
// where possible; a `break` in that switch hands the operation to the GMP functions below, which
// start again from a and b.
Result<Value> int_binary(ArithOp op, const Value& a, const Value& b) {
    const auto sa = small_int(a), sb = small_int(b);
    const bool bools = unwrap_enum(a).is(Kind::Bool) && unwrap_enum(b).is(Kind::Bool);
    if (sa && sb) {
        const std::int64_t x = *sa, y = *sb;
        std::int64_t r;
        switch (op) {
        case ArithOp::Add:
            if (!__builtin_add_overflow(x, y, &r)) return Value::from_int(r);
            return value::int_from_i128(static_cast<__int128>(x) + y);
        case ArithOp::Sub:
            if (!__builtin_sub_overflow(x, y, &r)) return Value::from_int(r);
            return value::int_from_i128(static_cast<__int128>(x) - y);
        case ArithOp::Mul:
            if (!__builtin_mul_overflow(x, y, &r)) return Value::from_int(r);
            return value::int_from_i128(static_cast<__int128>(x) * y);
        case ArithOp::FloorDiv:
            if (y == 0) return raise_error(Exc::ZeroDivisionError, std::string(FLOORDIV_BY_ZERO));
            // The quotient 2^63 does not fit int64, and the machine division would overflow.
            if (x == INT64_MIN && y == -1) return value::int_from_i128(-static_cast<__int128>(x));
            return Value::from_int(floor_div64(x, y));
        case ArithOp::Mod:
            if (y == 0) return raise_error(Exc::ZeroDivisionError, std::string(MOD_BY_ZERO));
            // Every remainder by -1 is 0, and answering here avoids INT64_MIN % -1, which is
            // undefined in C++.
            if (y == -1) return Value::from_int(0);
            return Value::from_int(floor_mod64(x, y));
        case ArithOp::BitAnd: return bools ? Value::from_bool(x & y) : Value::from_int(x & y);
        case ArithOp::BitOr: return bools ? Value::from_bool(x | y) : Value::from_int(x | y);
        case ArithOp::BitXor: return bools ? Value::from_bool(x ^ y) : Value::from_int(x ^ y);
        case ArithOp::Pow: {
            if (y < 0) break;
            std::int64_t result = 1, base = x, e = y;
            bool overflow = false;
            while (e > 0 && !overflow) {
                if (e & 1) overflow = __builtin_mul_overflow(result, base, &result);
                e >>= 1;
                // No squaring follows the last exponent bit, because its overflow would be a false
                // alarm: 2 ** 32 ends with base 2^32, whose square no longer fits although the
                // result does.
                if (e > 0 && !overflow) overflow = __builtin_mul_overflow(base, base, &base);
            }
            if (overflow) break;
            return within_limit(result);
        }
        case ArithOp::RShift:
            if (y < 0) return raise_error(Exc::ValueError, "negative shift count");
            // C++ leaves shifts by 64 or more undefined, so they are answered by the sign alone.
            return Value::from_int(y >= 64 ? (x < 0 ? -1 : 0) : x >> y);
        case ArithOp::LShift:
            if (y < 0) return raise_error(Exc::ValueError, "negative shift count");
            if (y < 63) {
                const std::int64_t shifted =
                    static_cast<std::int64_t>(static_cast<std::uint64_t>(x) << y);
                // Shifting back reveals lost bits: 2^62 << 1 turns into INT64_MIN, which shifts
                // back to -2^62, so the general shift takes over.
                if ((shifted >> y) == x) return within_limit(shifted);
            }
            return shift(true, a, b);
        default: break;
        }
    }
    switch (op) {
    case ArithOp::TrueDiv: return int_true_divide(a, b);
    case ArithOp::Pow: return int_power(a, b);
    case ArithOp::LShift: return shift(true, a, b);
    case ArithOp::RShift: return shift(false, a, b);
    case ArithOp::MatMul: return Value::not_implemented();
    default: return big_binary(op, a, b);
    }
}

} // namespace quorvane::types::detail

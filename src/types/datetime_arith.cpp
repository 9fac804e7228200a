// Arithmetic of dates, datetimes and timedeltas, in microseconds, with the datetime module's
// range checks.
#include <algorithm>
#include <cmath>

#include "numeric/bigint.hpp"
#include "objects/datetime_value.hpp"
#include "objects/exception_value.hpp"
#include "text/fill.hpp"
#include "types/support.hpp"

namespace quorvane::types::detail {

namespace {

using value::raise_error;
using value::US_PER_DAY;

constexpr std::int64_t MAX_DAYS = 999'999'999;

Result<Value> timedelta(__int128 us) {
    __int128 days = us / US_PER_DAY;
    if (us % US_PER_DAY < 0) --days;
    if (days > INT32_MAX || days < INT32_MIN)
        return raise_error(Exc::OverflowError, "Python int too large to convert to C int");
    if (days > MAX_DAYS || days < -MAX_DAYS)
        return raise_error(Exc::OverflowError, fill("days={}; must have magnitude <= {}",
                                                    static_cast<std::int64_t>(days), MAX_DAYS));
    return value::make_timedelta(us);
}

Result<std::int64_t> checked_ordinal(__int128 ordinal) {
    // date(1, 1, 1) is ordinal 1 and date(9999, 12, 31) ordinal 3652059.
    if (ordinal < 1 || ordinal > 3'652'059)
        return raise_error(Exc::OverflowError, "date value out of range");
    return static_cast<std::int64_t>(ordinal);
}

// A day count past 32 bits, as CPython's conversion refuses it.
std::unexpected<EvalError> too_large() {
    return raise_error(Exc::OverflowError, "Python int too large to convert to C int");
}

int bits(__int128 n) {
    int b = 0;
    for (unsigned __int128 u = n < 0 ? -static_cast<unsigned __int128>(n) : n; u; u >>= 1) ++b;
    return b;
}

// An int of at most 100 bits; nothing for a larger one, whose magnitude passes twice that of
// any timedelta.
constexpr std::uint64_t WIDE_BITS = 100;
std::optional<__int128> wide_int(const Value& v) {
    if (auto n = small_int(v)) return *n;
    if (value::bigint_bit_length(v) > WIDE_BITS) return std::nullopt;
    const std::string digits = value::bigint_to_string(v);
    __int128 n = 0;
    for (char c : digits)
        if (c >= '0' && c <= '9') n = n * 10 + (c - '0');
    return digits.starts_with('-') ? -n : n;
}

bool is_int(const Value& v) {
    return v.is(Kind::BigInt) || small_int(v).has_value();
}

// Half to even division of microseconds, as timedelta / int rounds.
__int128 divide_even(__int128 n, __int128 d) {
    __int128 q = n / d, r = n % d;
    if (r != 0 && ((r < 0) != (d < 0))) {
        --q;
        r += d;
    }
    const __int128 twice = 2 * r;
    const __int128 ad = d < 0 ? -d : d;
    const __int128 ar = d < 0 ? -twice : twice;
    if (ar > ad || (ar == ad && (q & 1))) ++q;
    return q;
}

// The microseconds `us` times or divided by the float `f`, exactly as CPython computes them from
// f.as_integer_ratio(), rounded half to even.
Result<Value> scale_by_float(__int128 us, double f, bool divide) {
    if (std::isnan(f)) return raise_error(Exc::ValueError, "cannot convert NaN to integer ratio");
    if (std::isinf(f))
        return raise_error(Exc::OverflowError, "cannot convert Infinity to integer ratio");
    if (f == 0.0 && divide)
        return raise_error(Exc::ZeroDivisionError, "integer division or modulo by zero");
    if (f == 0.0 || us == 0) return timedelta(0);
    // f = m * 2^e with m an odd integer of at most 53 bits.
    int e = 0;
    const double frac = std::frexp(f, &e);
    auto m = static_cast<__int128>(std::ldexp(frac, 53));
    e -= 53;
    while ((m & 1) == 0) {
        m >>= 1;
        ++e;
    }
    // |us| < 2^68 and |m| < 2^53, so their product fits; a shift past 126 bits is out of range.
    if (!divide) {
        const __int128 product = us * m;
        if (e >= 0) {
            if (bits(product) + e > 126) return too_large();
            return timedelta(product << e);
        }
        if (-e > 125) return timedelta(0);
        return timedelta(divide_even(product, static_cast<__int128>(1) << -e));
    }
    if (e < 0) {
        // (us << k) / m in two steps when the shifted value passes 126 bits: a quotient of
        // 2^80 or more is out of range anyway, and below that the remainder's shift fits.
        const int k = -e;
        if (bits(us) + k - 53 > 80) return too_large();
        const int first = std::min(k, 126 - bits(us));
        const __int128 sign = us < 0 ? -1 : 1;
        const __int128 n = (us < 0 ? -us : us) << first;
        const __int128 q = n / m, r = n % m;
        const int rest = k - first;
        return timedelta(sign * ((q << rest) + divide_even(r << rest, m)));
    }
    if (e > 125 - 53) return timedelta(0);
    return timedelta(divide_even(us, m << e));
}

Result<Value> shift_date(const Value& date, __int128 us, bool subtract) {
    const __int128 delta = subtract ? -static_cast<__int128>(us) : us;
    if (date.is(Kind::Date)) {
        // A date moves by the whole days of the timedelta; the rest of a day is dropped.
        __int128 days = us / US_PER_DAY;
        if (us % US_PER_DAY < 0) --days;
        if (subtract) days = -days;
        const std::int64_t ordinal =
            QV_TRY(checked_ordinal(value::days_from_civil(value::date_of(date)) + days));
        return value::make_date(value::civil_from_days(ordinal).year,
                                value::civil_from_days(ordinal).month,
                                value::civil_from_days(ordinal).day);
    }
    const __int128 total =
        static_cast<__int128>(value::days_from_civil(value::datetime_date(date))) * US_PER_DAY +
        value::datetime_us(date) + delta;
    __int128 days = total / US_PER_DAY, rest = total % US_PER_DAY;
    if (rest < 0) {
        --days;
        rest += US_PER_DAY;
    }
    const std::int64_t ordinal = QV_TRY(checked_ordinal(days));
    return value::make_datetime(value::civil_from_days(ordinal), static_cast<std::int64_t>(rest),
                                value::held_zone(date));
}

__int128 datetime_total(const Value& dt) {
    return static_cast<__int128>(value::days_from_civil(value::datetime_date(dt))) * US_PER_DAY +
           value::datetime_us(dt);
}

} // namespace

Result<Value> datetime_binary(ArithOp op, const Value& a, const Value& b) {
    const Kind ka = a.kind(), kb = b.kind();
    if (ka == Kind::TimeDelta && kb == Kind::TimeDelta) {
        const __int128 x = value::timedelta_us(a), y = value::timedelta_us(b);
        switch (op) {
        case ArithOp::Add: return timedelta(x + y);
        case ArithOp::Sub: return timedelta(x - y);
        case ArithOp::TrueDiv:
            if (y == 0) return raise_error(Exc::ZeroDivisionError, "division by zero");
            return Value::from_float(static_cast<double>(x) / static_cast<double>(y));
        case ArithOp::FloorDiv:
        case ArithOp::Mod: {
            if (y == 0)
                return raise_error(Exc::ZeroDivisionError,
                                   op == ArithOp::Mod ? "integer modulo by zero"
                                                      : "integer division or modulo by zero");
            __int128 q = x / y, r = x % y;
            if (r != 0 && ((r < 0) != (y < 0))) {
                --q;
                r += y;
            }
            if (op == ArithOp::Mod) return timedelta(r);
            return value::int_from_i128(q);
        }
        default: return Value::not_implemented();
        }
    }
    const bool td_int = ka == Kind::TimeDelta && is_int(b);
    const bool int_td = kb == Kind::TimeDelta && is_int(a);
    if (td_int || int_td) {
        const __int128 us = value::timedelta_us(td_int ? a : b);
        const Value& factor = td_int ? b : a;
        const std::optional<__int128> wide = wide_int(factor);
        if (op == ArithOp::Mul) {
            if (us == 0) return timedelta(0);
            // A product past 126 bits is far beyond 32 bits of days.
            if (!wide || bits(us) + bits(*wide) > 126) return too_large();
            return timedelta(us * *wide);
        }
        if (!td_int) return Value::not_implemented();
        if (op == ArithOp::FloorDiv || op == ArithOp::TrueDiv) {
            if (!wide) {
                // |us| is below half the divisor: the quotient rounds to 0, or floors to -1 when
                // the signs differ.
                const bool negative = us != 0 && (us < 0) != (value::bigint_sign(factor) < 0);
                return timedelta(op == ArithOp::FloorDiv && negative ? -1 : 0);
            }
            const __int128 n = *wide;
            if (n == 0)
                return raise_error(Exc::ZeroDivisionError, "integer division or modulo by zero");
            if (op == ArithOp::TrueDiv) return timedelta(divide_even(us, n));
            __int128 q = us / n;
            if (us % n != 0 && ((us % n < 0) != (n < 0))) --q;
            return timedelta(q);
        }
        return Value::not_implemented();
    }
    if (ka == Kind::TimeDelta && kb == Kind::Float &&
        (op == ArithOp::Mul || op == ArithOp::TrueDiv)) {
        return scale_by_float(value::timedelta_us(a), b.float_value(), op == ArithOp::TrueDiv);
    }
    if (ka == Kind::Float && kb == Kind::TimeDelta && op == ArithOp::Mul)
        return datetime_binary(op, b, a);
    const bool dated = ka == Kind::Date || ka == Kind::DateTime;
    if (dated && kb == Kind::TimeDelta && (op == ArithOp::Add || op == ArithOp::Sub))
        return shift_date(a, value::timedelta_us(b), op == ArithOp::Sub);
    if (ka == Kind::TimeDelta && (kb == Kind::Date || kb == Kind::DateTime) && op == ArithOp::Add)
        return shift_date(b, value::timedelta_us(a), false);
    if (op == ArithOp::Sub && ka == kb && ka == Kind::Date)
        return timedelta(static_cast<__int128>(value::days_from_civil(value::date_of(a)) -
                                               value::days_from_civil(value::date_of(b))) *
                         US_PER_DAY);
    if (op == ArithOp::Sub && ka == kb && ka == Kind::DateTime) {
        // Values holding one tzinfo subtract as naive ones, without asking it for offsets.
        const __int128 naive = datetime_total(a) - datetime_total(b);
        if (value::same_tzinfo(a, b)) return timedelta(naive);
        const auto x = QV_TRY(value::utc_offset(a));
        const auto y = QV_TRY(value::utc_offset(b));
        if (x.has_value() != y.has_value())
            return raise_error(Exc::TypeError,
                               "can't subtract offset-naive and offset-aware datetimes");
        return timedelta(naive - x.value_or(0) + y.value_or(0));
    }
    return Value::not_implemented();
}

} // namespace quorvane::types::detail

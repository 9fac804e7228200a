// fromtimestamp and utcfromtimestamp of date and datetime. A timestamp is a number given by the
// program, so no clock is read; the sandbox has no local zone, so local time is UTC. Rounding,
// range checks and messages follow CPython's on a 64-bit Linux host.
#include <cmath>

#include "eval/api/signature.hpp"
#include "eval/classes/builtin_bases.hpp"
#include "eval/modules/datetime/datetime_fields.hpp"
#include "eval/modules/datetime/datetime_timestamp.hpp"
#include "objects/datetime_value.hpp"
#include "objects/exception_value.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"

namespace quorvane::eval::modules::datetime {

namespace {

using value::raise_error;
using value::US_PER_SECOND;

constexpr std::int64_t SECONDS_PER_DAY = 86400;
// The ordinal of 1970-01-01.
constexpr std::int64_t EPOCH_ORDINAL = 719163;

std::unexpected<EvalError> out_of_time_t() {
    return raise_error(Exc::OverflowError, "timestamp out of range for platform time_t");
}

struct Instant {
    std::int64_t seconds;      // since the epoch
    std::int64_t microseconds; // 0 to 999999
};

// The timestamp as whole seconds and microseconds: a float rounded half to even to the
// microsecond, or rounded down to the second when `whole_seconds`.
Result<Instant> instant_of(const Value& given, bool whole_seconds) {
    const Value& v = classes::without_body(given);
    if (v.is(Kind::Int) || v.is(Kind::Bool)) return Instant{v.int_value(), 0};
    if (v.is(Kind::BigInt)) return out_of_time_t();
    if (!v.is(Kind::Float))
        return raise_error(Exc::TypeError, fill("'{}' object cannot be interpreted as an integer",
                                                value::type_name(given)));
    const double d = v.float_value();
    if (std::isnan(d)) return raise_error(Exc::ValueError, "Invalid value NaN (not a number)");
    double whole = 0;
    double fraction = std::modf(d, &whole);
    if (whole_seconds) {
        if (fraction < 0) whole -= 1;
        fraction = 0;
    }
    double micro = std::nearbyint(fraction * 1e6);
    if (micro >= 1e6) {
        micro -= 1e6;
        whole += 1;
    } else if (micro < 0) {
        micro += 1e6;
        whole -= 1;
    }
    if (!(whole >= -9.223372036854775808e18 && whole < 9.223372036854775808e18))
        return out_of_time_t();
    return Instant{static_cast<std::int64_t>(whole), static_cast<std::int64_t>(micro)};
}

// The calendar day and second of the day of `seconds` since the epoch, in UTC: OSError where
// glibc's gmtime cannot hold the year, ValueError "year {} is out of range" outside 1 to 9999.
Result<std::pair<value::CivilDate, std::int64_t>> utc_fields(std::int64_t seconds) {
    std::int64_t days = seconds / SECONDS_PER_DAY;
    std::int64_t rest = seconds % SECONDS_PER_DAY;
    if (rest < 0) {
        rest += SECONDS_PER_DAY;
        --days;
    }
    const double years = static_cast<double>(days) / 365.2425;
    if (years > 2147483647.0 || years < -2147483648.0 + 1900)
        return raise_error(Exc::OSError, "[Errno 75] Value too large for defined data type");
    const std::int64_t ordinal = days + EPOCH_ORDINAL;
    const value::CivilDate d = value::civil_from_days(ordinal);
    if (d.year < 1 || d.year > 9999)
        return raise_error(Exc::ValueError, fill("year {} is out of range", d.year));
    return std::pair{d, rest};
}

// datetime.fromtimestamp(timestamp, tz=None) and datetime.utcfromtimestamp(timestamp).
Result<Value> datetime_at(const Value& timestamp, const Value* tz, bool local) {
    // The zone is checked before the timestamp is read, as CPython does.
    if (tz) QV_TRY(value::check_tzinfo(*tz));
    const Instant t = QV_TRY(instant_of(timestamp, false));
    const auto [d, second] = QV_TRY(utc_fields(t.seconds));
    const std::int64_t us = second * US_PER_SECOND + t.microseconds;
    if (!tz || tz->is_none()) {
        // CPython looks a day back for a fold of local time, which fails on the first day.
        if (local) QV_TRY(utc_fields(t.seconds - SECONDS_PER_DAY));
        return value::make_datetime(d, us);
    }
    // A script's zone converts the UTC time itself, as CPython asks it.
    if (tz->is(Kind::Instance))
        return value::zone_fromutc(
            *tz, value::make_datetime(d, us, QV_TRY(value::hold_zone_object(*tz))));
    // The UTC time moved to the zone by its offset, as timezone.fromutc does.
    const std::int64_t offset = value::timezone_us(*tz);
    std::int64_t total = value::days_from_civil(d) * value::US_PER_DAY + us + offset;
    const std::int64_t ordinal = total / value::US_PER_DAY;
    total %= value::US_PER_DAY;
    if (ordinal < 1 || ordinal > value::days_from_civil({9999, 12, 31}))
        return raise_error(Exc::OverflowError, "date value out of range");
    return value::make_datetime(value::civil_from_days(ordinal), total,
                                QV_TRY(value::hold_zone(*tz)));
}

} // namespace

Result<Value> datetime_fromtimestamp(const Args& args) {
    static constexpr Signature FROMTIMESTAMP{"fromtimestamp", "timestamp, tz=None",
                                             Wording::Keywords};
    const auto [timestamp, tz] = QV_TRY(bind<2>(FROMTIMESTAMP, args));
    return datetime_at(*timestamp, tz, true);
}

Result<Value> datetime_utcfromtimestamp(const Args& args) {
    QV_TRY(check({"utcfromtimestamp", 1, 1, Wording::Takes}, args));
    return datetime_at(args.positional[0], nullptr, false);
}

Result<Value> date_fromtimestamp(const Args& args) {
    const Value& timestamp = *QV_TRY(one({"date.fromtimestamp", 1, 1, Wording::Exact}, args));
    const Instant t = QV_TRY(instant_of(timestamp, true));
    const value::CivilDate d = QV_TRY(utc_fields(t.seconds)).first;
    return value::make_date(d.year, d.month, d.day);
}

} // namespace quorvane::eval::modules::datetime

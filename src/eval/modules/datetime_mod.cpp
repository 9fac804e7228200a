// datetime: the date, datetime, time, timedelta and timezone classes and their class
// attributes. The values are held inline (datetime_value.hpp); their arithmetic is in the
// builtin type semantics. There is no clock: nothing here reads the current time.
#include <cmath>

#include "datetime_value.hpp"
#include "eval/builtin_bases.hpp"
#include "eval/functions/builtins_support.hpp"
#include "eval/modules/modules.hpp"
#include "exception_value.hpp"
#include "fill.hpp"
#include "value_text.hpp"

namespace quorvane::eval::modules {

namespace {

using value::CivilDate;

// The limit in whole days on a timedelta, tested in timedelta_new. The 64-bit microsecond count
// that holds the value is tighter: 2^63 microseconds are about 106,751,991 days, so that function
// has a second test for spans between the two.
constexpr std::int64_t MAX_DAYS = 999999999;
constexpr std::int64_t US_PER_MINUTE = 60 * value::US_PER_SECOND;
constexpr std::int64_t US_PER_HOUR = 60 * US_PER_MINUTE;

// An int field: TypeError "'{}' object cannot be interpreted as an integer" otherwise.
Result<std::int64_t> int_field(const Value& given) {
    // The value is read through without_body, but the TypeError below names the type of `given`,
    // the object that was passed in.
    const Value& v = without_body(given);
    if (v.is(Kind::Int) || v.is(Kind::Bool)) return v.int_value();
    // A BigInt is an integer too, so it gets an overflow error before the type error for values
    // that are no integer.
    if (v.is(Kind::BigInt))
        return value::raise_error("OverflowError", "Python int too large to convert to C int");
    return value::raise_error("TypeError", fill("'{}' object cannot be interpreted as an integer",
                                                value::type_name(given)));
}

bool is_leap(std::int64_t y) {
    // 1900 divides by 100 but not by 400 and is no leap year; 2000 divides by 400 and is one.
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// `m` must already be 1 to 12, since it indexes the table as m - 1; checked_date tests the month
// before it calls this. February 2024 gives 29, while February 2023 falls through to the table's
// 28.
int days_in_month(std::int64_t y, std::int64_t m) {
    static constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && is_leap(y) ? 29 : DAYS[m - 1];
}

Result<CivilDate> checked_date(const Value& year, const Value& month, const Value& day) {
    // All three fields are converted before a range is tested, so date(0, 1, "x") reports the
    // TypeError of the day and not the year out of range.
    const std::int64_t y = QV_TRY(int_field(year)), m = QV_TRY(int_field(month)),
                       d = QV_TRY(int_field(day));
    if (y < 1 || y > 9999)
        return value::raise_error("ValueError", fill("year {} is out of range", y));
    if (m < 1 || m > 12) return value::raise_error("ValueError", "month must be in 1..12");
    if (d < 1 || d > days_in_month(y, m))
        return value::raise_error("ValueError", "day is out of range for month");
    return CivilDate{static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
}

// hour, minute, second, microsecond (each optional, 0 by default) as microseconds of the day.
Result<std::int64_t> checked_time(std::span<const std::optional<Value>> fields) {
    // The three tables run parallel to the four slots of `fields`, which the caller must pass in
    // this order.
    static constexpr std::string_view NAMES[] = {"hour", "minute", "second", "microsecond"};
    static constexpr std::int64_t LIMITS[] = {23, 59, 59, 999999};
    static constexpr std::int64_t UNITS[] = {US_PER_HOUR, US_PER_MINUTE, value::US_PER_SECOND, 1};
    std::int64_t us = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        if (!fields[i]) continue;
        // Conversion and range test go field by field, so the first bad field in this order is the
        // one reported.
        const std::int64_t n = QV_TRY(int_field(*fields[i]));
        if (n < 0 || n > LIMITS[i])
            return value::raise_error("ValueError",
                                      fill("{} must be in 0..{}", NAMES[i], LIMITS[i]));
        // 01:02:03.000004 becomes 3,600,000,000 + 120,000,000 + 3,000,000 + 4 = 3,723,000,004. The
        // largest sum, for 23:59:59.999999, is 86,399,999,999, one less than a day.
        us += n * UNITS[i];
    }
    return us;
}

// None, or a timezone's offset in seconds.
Result<std::optional<std::int32_t>> checked_tzinfo(const std::optional<Value>& tz) {
    // An empty result means no zone, which callers must keep apart from an offset of 0, the zone
    // UTC.
    if (!tz || tz->is_none()) return std::nullopt;
    if (!tz->is(Kind::TimeZone))
        return value::raise_error("TypeError",
                                  fill("tzinfo argument must be None or of a tzinfo subclass, not "
                                       "type '{}'",
                                       value::type_name(*tz)));
    // timezone_new admits only offsets under 24 hours, so the seconds stay below 86,400 in
    // magnitude and fit in 32 bits.
    return static_cast<std::int32_t>(value::timezone_us(*tz) / value::US_PER_SECOND);
}

Result<Value> date_new(Args args) {
    static constexpr std::string_view NAMES[] = {"year", "month", "day"};
    std::optional<Value> out[3];
    QV_TRY(functions::bind_args("function", args, NAMES, 3, out));
    // bind_args is told that the first 3 names are required, which is why these slots are read
    // without a test.
    const CivilDate d = QV_TRY(checked_date(*out[0], *out[1], *out[2]));
    return value::make_date(d.year, d.month, d.day);
}

Result<Value> datetime_new(Args args) {
    static constexpr std::string_view NAMES[] = {"year",   "month",  "day",         "hour",
                                                 "minute", "second", "microsecond", "tzinfo"};
    std::optional<Value> out[8];
    QV_TRY(functions::bind_args("function", args, NAMES, 3, out));
    const CivilDate d = QV_TRY(checked_date(*out[0], *out[1], *out[2]));
    // Slots 3 to 6 are hour to microsecond, in the order checked_time expects, and slot 7 is the
    // zone.
    const std::int64_t us = QV_TRY(checked_time(std::span(out + 3, 4)));
    const auto offset = QV_TRY(checked_tzinfo(out[7]));
    // Whether there is a zone is passed apart from the offset, because value_or(0) alone would
    // make a naive datetime look like one in UTC.
    return value::make_datetime(d, us, offset.has_value(), offset.value_or(0));
}

Result<Value> time_new(Args args) {
    static constexpr std::string_view NAMES[] = {"hour", "minute", "second", "microsecond",
                                                 "tzinfo"};
    std::optional<Value> out[5];
    QV_TRY(functions::bind_args("function", args, NAMES, 0, out));
    const std::int64_t us = QV_TRY(checked_time(std::span(out, 4)));
    // The condition tests whether a zone is present, not its offset, so timezone.utc with offset 0
    // is refused as well.
    if (QV_TRY(checked_tzinfo(out[4]))) return value::aware_time_refused();
    return value::make_time(us);
}

// timedelta(days, seconds, microseconds, milliseconds, minutes, hours, weeks): int parts are
// summed exactly, float parts in microseconds and rounded half to even, as CPython does.
Result<Value> timedelta_new(Args args) {
    static constexpr std::string_view NAMES[] = {
        "days", "seconds", "microseconds", "milliseconds", "minutes", "hours", "weeks"};
    static constexpr std::int64_t UNITS[] = {
        value::US_PER_DAY, value::US_PER_SECOND, 1, 1000, US_PER_MINUTE,
        US_PER_HOUR,       7 * value::US_PER_DAY};
    std::optional<Value> out[7];
    QV_TRY(functions::bind_args("timedelta", args, NAMES, 0, out));
    // 128 bits hold the sum of all seven parts: the largest unit, a week of 604,800,000,000
    // microseconds, times a 64-bit count is about 5.6e30. Parts may cancel each other, so the
    // range is tested on the total only.
    __int128 exact = 0;
    double fractional = 0;
    for (std::size_t i = 0; i < 7; ++i) {
        if (!out[i]) continue;
        const Value& v = without_body(*out[i]);
        if (v.is(Kind::Int) || v.is(Kind::Bool)) {
            exact += static_cast<__int128>(v.int_value()) * UNITS[i];
        } else if (v.is(Kind::Float)) {
            const double whole = std::trunc(v.float_value());
            // This test must come before the cast below, as converting an infinity or a NaN to an
            // integer is undefined in C++.
            if (!std::isfinite(whole) || std::fabs(whole) > 1e15)
                return value::raise_error("OverflowError",
                                          "cannot convert float infinity to integer");
            // Only the fraction goes through floating point: days=1.5 adds 86,400,000,000 here and
            // 43,200,000,000 to `fractional`.
            exact += static_cast<__int128>(whole) * UNITS[i];
            fractional += (v.float_value() - whole) * static_cast<double>(UNITS[i]);
        } else {
            return value::raise_error("TypeError",
                                      fill("unsupported type for timedelta {} component: {}",
                                           NAMES[i], value::type_name(*out[i])));
        }
    }
    const double whole_us = std::trunc(fractional);
    exact += static_cast<__int128>(whole_us) +
             static_cast<__int128>(std::nearbyint(fractional - whole_us));
    const __int128 day = value::US_PER_DAY;
    __int128 days = exact / day;
    // Division truncates toward zero, so a negative remainder moves the day down: -1 microsecond
    // gives quotient 0 and remainder -1, hence day -1, as Python normalizes it.
    if (exact % day < 0) --days;
    if (days > MAX_DAYS || days < -MAX_DAYS)
        return value::raise_error("OverflowError", fill("days={}; must have magnitude <= {}",
                                                        static_cast<long long>(days), MAX_DAYS));
    // 200,000,000 days pass the day limit but need 1.728e19 microseconds, more than 64 bits hold,
    // so this test has to stand before the narrowing cast.
    if (exact > INT64_MAX || exact < INT64_MIN)
        return value::raise_error("OverflowError", "timedelta result out of range");
    return value::make_timedelta(static_cast<std::int64_t>(exact));
}

// timezone(offset, name=None): strictly between -24 and 24 hours.
Result<Value> timezone_new(Args args) {
    static constexpr std::string_view NAMES[] = {"offset", "name"};
    std::optional<Value> out[2];
    QV_TRY(functions::bind_args("timezone", args, NAMES, 1, out));
    if (!out[0]->is(Kind::TimeDelta))
        return value::raise_error("TypeError",
                                  fill("timezone() argument 1 must be datetime.timedelta, not {}",
                                       value::type_name(*out[0])));
    const std::int64_t us = value::timedelta_us(*out[0]);
    if (us <= -value::US_PER_DAY || us >= value::US_PER_DAY)
        return value::raise_error("ValueError",
                                  fill("offset must be a timedelta strictly between "
                                       "-timedelta(hours=24) and timedelta(hours=24), not {}.",
                                       QV_TRY(value::repr(*out[0]))));
    return value::make_timezone(us);
}

// Class attributes are asked for as `class.attribute`. An unknown name gives an empty optional,
// not an error.
Result<std::optional<Value>> datetime_constant(std::string_view name) {
    constexpr std::int64_t DAY = value::US_PER_DAY;
    if (name == "MINYEAR") return Value::from_int(1);
    if (name == "MAXYEAR") return Value::from_int(9999);
    if (name == "timezone.utc") return value::make_timezone(0);
    if (name == "date.min") return value::make_date(1, 1, 1);
    if (name == "date.max") return value::make_date(9999, 12, 31);
    if (name == "datetime.min") return value::make_datetime({1, 1, 1}, 0);
    if (name == "datetime.max") return value::make_datetime({9999, 12, 31}, DAY - 1);
    if (name == "time.min") return value::make_time(0);
    if (name == "time.max") return value::make_time(DAY - 1);
    if (name == "timedelta.resolution") return value::make_timedelta(1);
    return std::nullopt;
}

constexpr Function DATETIME_FUNCTIONS[] = {
    {{"datetime", "date"}, date_new, "date"},
    {{"datetime", "datetime"}, datetime_new, "datetime"},
    {{"datetime", "time"}, time_new, "time"},
    {{"datetime", "timedelta"}, timedelta_new, "timedelta"},
    {{"datetime", "timezone"}, timezone_new, "timezone"},
};

} // namespace

const Module DATETIME_MODULE{"datetime", DATETIME_FUNCTIONS, datetime_constant};

} // namespace quorvane::eval::modules

// datetime: the date, datetime, time, timedelta and timezone classes and their class
// attributes. The values are held inline (datetime_value.hpp); their arithmetic is in the
// builtin type semantics. There is no clock: nothing here reads the current time (timestamps
// are numbers the program gives).
#include <bit>
#include <cmath>

#include "eval/api/arguments.hpp"
#include "eval/classes/builtin_bases.hpp"
#include "eval/modules/datetime/datetime_fields.hpp"
#include "eval/modules/datetime/datetime_parsing.hpp"
#include "eval/modules/datetime/datetime_timestamp.hpp"
#include "eval/modules/library/library_source.hpp"
#include "eval/modules/modules.hpp"
#include "numeric/bigint.hpp"
#include "objects/datetime_value.hpp"
#include "objects/exception_value.hpp"
#include "objects/str_object.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"
#include "types/types.hpp"

namespace quorvane::eval::modules::datetime {

namespace {

using value::CivilDate;

// The largest day count a timedelta may have, in either direction. timedelta_new tests against it
// and datetime_constant builds timedelta.min and timedelta.max from it, so the limit and the two
// constants move together.
constexpr std::int64_t MAX_DAYS = 999999999;

// CPython's argument parser converts each given field before it finds a required one missing:
// with fewer than `required` positional fields, the given ones are converted first.
Result<void> given_fields_first(const Args& args, std::size_t required,
                                Result<std::int64_t> (*convert)(const Value&)) {
    // With enough positional fields nothing is converted here; the constructor converts them
    // itself once bind has placed them.
    if (args.positional.size() >= required) return {};
    // The converted values are dropped, since only a failure matters: date("x") raises the
    // TypeError for "x" before bind can complain of the missing month.
    for (const Value& v : args.positional) QV_TRY(convert(v));
    return {};
}

// All three fields are converted before any range is tested, so date(0, "x", 1) raises the
// TypeError for "x" and not the range error for year 0.
Result<CivilDate> checked_date(const Value& year, const Value& month, const Value& day) {
    const std::int64_t y = QV_TRY(int_field(year)), m = QV_TRY(int_field(month)),
                       d = QV_TRY(int_field(day));
    return checked_civil(y, m, d);
}

// hour, minute, second, microsecond (each optional, 0 by default) as microseconds of the day.
Result<std::int64_t> checked_time(std::span<const Value* const> fields) {
    // A null slot leaves its part at 0, which is how the defaults written in the signatures take
    // effect. For hour=1, minute=2 the parts are {1, 2, 0, 0}, and checked_clock returns 3720
    // seconds as 3720000000 microseconds.
    std::int64_t parts[4] = {};
    for (std::size_t i = 0; i < 4; ++i)
        if (fields[i]) parts[i] = QV_TRY(int_field(*fields[i]));
    return checked_clock(parts[0], parts[1], parts[2], parts[3]);
}

// None (or absent), a timezone or a tzinfo object: the zone a time or datetime holds for it.
Result<std::optional<value::HeldZone>> checked_tzinfo(const Value* tz) {
    // A null pointer means the argument was not given and yields no zone; an explicit None is a
    // value like others and goes through tzinfo_zone.
    if (!tz) return std::nullopt;
    return value::tzinfo_zone(*tz);
}

// fold=0 or 1.
Result<bool> fold_arg(const Value* fold) {
    if (!fold) return false;
    // The conversion is that of the other int fields, so True passes as 1, and a number past a C
    // int raises OverflowError before the 0 or 1 test is reached.
    const std::int64_t f = QV_TRY(int_field(*fold));
    if (f != 0 && f != 1) return value::raise_error(Exc::ValueError, "fold must be either 0 or 1");
    return f == 1;
}

// The order of the steps decides which error a bad call gets: first the given positional fields,
// then bind's check of the argument list, then conversion and ranges. The slots may be
// dereferenced because the signature gives no defaults, so bind must have filled all three.
Result<Value> date_new(const Args& args) {
    static constexpr Signature DATE{"", "year, month, day", Wording::Keywords};
    QV_TRY(given_fields_first(args, 3, int_field));
    const Bound<3> out = QV_TRY(bind<3>(DATE, args));
    const CivilDate d = QV_TRY(checked_date(*out[0], *out[1], *out[2]));
    return value::make_date(d.year, d.month, d.day);
}

// Slots 0 to 2 are the date, 3 to 6 the clock, 7 the tzinfo and 8 the fold, in the order of the
// signature text. They are checked in that order too, so a bad day is reported ahead of a bad
// hour, and a bad fold comes last.
Result<Value> datetime_new(const Args& args) {
    static constexpr Signature DATETIME{"",
                                        "year, month, day, hour=0, minute=0, second=0, "
                                        "microsecond=0, tzinfo=None, *, fold=0",
                                        Wording::Keywords};
    QV_TRY(given_fields_first(args, 3, int_field));
    const Bound<9> out = QV_TRY(bind<9>(DATETIME, args));
    const CivilDate d = QV_TRY(checked_date(*out[0], *out[1], *out[2]));
    // Four slots from index 3: hour, minute, second, microsecond. checked_time reads them by
    // position, so a parameter inserted before them in the signature must shift this span.
    const std::int64_t us = QV_TRY(checked_time(std::span(out).subspan(3, 4)));
    const auto zone = QV_TRY(checked_tzinfo(out[7]));
    return value::make_datetime(d, us, zone, QV_TRY(fold_arg(out[8])));
}

// No field is required, so there is no missing argument for a conversion error to precede, and
// given_fields_first is not needed. time() binds six null slots and gives midnight without a zone.
Result<Value> time_new(const Args& args) {
    static constexpr Signature TIME{
        "", "hour=0, minute=0, second=0, microsecond=0, tzinfo=None, *, fold=0", Wording::Keywords};
    const Bound<6> out = QV_TRY(bind<6>(TIME, args));
    const std::int64_t us = QV_TRY(checked_time(std::span(out).first(4)));
    const auto zone = QV_TRY(checked_tzinfo(out[4]));
    return value::make_time(us, QV_TRY(fold_arg(out[5])), zone);
}

// date.fromordinal(n) and datetime.fromordinal(n): one positional int of C int range.
Result<CivilDate> ordinal_arg(const Args& args) {
    // Exactly one positional argument is established here, before positional[0] is read.
    QV_TRY(check({"fromordinal", 1, 1, Wording::Takes}, args));
    const Value& n = args.positional[0];
    if (n.is(Kind::BigInt))
        return value::raise_error(Exc::OverflowError, "Python int too large to convert to C long");
    const std::int64_t ordinal = QV_TRY(int_field(n));
    if (ordinal > INT32_MAX)
        return value::raise_error(Exc::OverflowError, "signed integer is greater than maximum");
    // Zero and negative ordinals pass the int conversion and are refused here. The largest
    // accepted is 3652059, which is 9999-12-31; 3652060 lands in year 10000 and gets the year's
    // range error.
    return checked_ordinal(ordinal);
}

Result<Value> date_fromordinal(const Args& args) {
    const CivilDate d = QV_TRY(ordinal_arg(args));
    return value::make_date(d.year, d.month, d.day);
}

Result<Value> datetime_fromordinal(const Args& args) {
    // The second argument is the microseconds of the day: 0 makes the result midnight, with no
    // zone.
    return value::make_datetime(QV_TRY(ordinal_arg(args)), 0);
}

// Converts one component of fromisocalendar. The range test has to come before int_field, which
// would raise OverflowError for the same number where a ValueError is wanted here. An object that
// stands for an int through __index__ is not caught by the test and keeps int_field's own errors.
Result<std::int64_t> iso_field(const Value& v) {
    if (v.is(Kind::BigInt) ||
        (v.is(Kind::Int) && (v.int_value() > INT32_MAX || v.int_value() < INT32_MIN)))
        return value::raise_error(Exc::ValueError, "ISO calendar component out of range");
    return int_field(v);
}

// fromisocalendar(year, week, day): ValueError "Invalid week: {}", "Invalid day: {} (range is
// [1, 7])", "Year is out of range: {}".
Result<CivilDate> isocalendar_args(const Args& args) {
    static constexpr Signature FROMISOCALENDAR{"fromisocalendar", "year, week, day",
                                               Wording::Keywords};
    // iso_field is passed in place of int_field so that an oversized component raises the same
    // ValueError whether or not a later argument is missing.
    QV_TRY(given_fields_first(args, 3, iso_field));
    const Bound<3> out = QV_TRY(bind<3>(FROMISOCALENDAR, args));
    std::int64_t parts[3];
    // All three components are converted before the year is looked at, so a wrong type in the day
    // is reported ahead of a year out of range.
    for (std::size_t i = 0; i < 3; ++i) parts[i] = QV_TRY(iso_field(*out[i]));
    const auto [year, week, day] = parts;
    // This comes before the calendar arithmetic: the narrowing of the year to int and the day
    // count below rely on a year in 1..9999.
    if (year < 1 || year > 9999)
        return value::raise_error(Exc::ValueError, fill("Year is out of range: {}", year));
    const std::int64_t jan1 = value::days_from_civil({static_cast<int>(year), 1, 1});
    // Monday is 0 and Sunday 6. Day 1 of the count, 0001-01-01, was a Monday, and (1 + 6) % 7
    // gives 0.
    const std::int64_t jan1_weekday = (jan1 + 6) % 7;
    // Weeks 1 to 52 exist in every year and skip the test. 2020 was a leap year starting on a
    // Wednesday (2), so its week 53 is accepted; 2025 also starts on a Wednesday but is no leap
    // year, so week 53 is refused.
    if (week <= 0 || week >= 53) {
        // Week 53 exists in years starting on a Thursday, or on a Wednesday in leap years.
        if (week != 53 || !(jan1_weekday == 3 || (jan1_weekday == 2 && is_leap(year))))
            return value::raise_error(Exc::ValueError, fill("Invalid week: {}", week));
    }
    // Tested after the week, so a call with both wrong reports the week.
    if (day <= 0 || day >= 8)
        return value::raise_error(Exc::ValueError, fill("Invalid day: {} (range is [1, 7])", day));
    // The Monday of week 1: the week holding the year's first Thursday.
    const std::int64_t week1_monday = jan1 - jan1_weekday + (jan1_weekday > 3 ? 7 : 0);
    // For 2021, January 1 was a Friday (4), so week 1 begins at jan1 - 4 + 7, January 4. The
    // result may lie in a neighbouring year: week 1, day 1 of 2020 is 2019-12-30. Year 9999 can
    // run past the calendar, as day 6 of its week 52 would be 10000-01-01, and checked_ordinal
    // turns that into the year's range error.
    return checked_ordinal(week1_monday + (week - 1) * 7 + day - 1);
}

Result<Value> date_fromisocalendar(const Args& args) {
    const CivilDate d = QV_TRY(isocalendar_args(args));
    return value::make_date(d.year, d.month, d.day);
}

Result<Value> datetime_fromisocalendar(const Args& args) {
    return value::make_datetime(QV_TRY(isocalendar_args(args)), 0);
}

// datetime.combine(date, time, tzinfo=None): a datetime's own time and zone are dropped; the
// time's zone is kept unless a tzinfo is given.
Result<Value> datetime_combine(const Args& args) {
    static constexpr Signature COMBINE{"combine", "date, time, tzinfo=None", Wording::Keywords};
    // The date is checked before a missing time is noticed, as CPython's parser converts the
    // arguments in order.
    if (args.positional.size() == 1 && !args.positional[0].is(Kind::Date) &&
        !args.positional[0].is(Kind::DateTime))
        return value::raise_error(Exc::TypeError,
                                  fill("combine() argument 1 must be datetime.date, not {}",
                                       argument_type_name(args.positional[0])));
    // The early test above sees only a lone positional argument. A date given by keyword, or along
    // with a time, is first tested after binding, which is why the same message appears again
    // below.
    const Bound<3> out = QV_TRY(bind<3>(COMBINE, args));
    const Value& day = *out[0];
    const Value& clock = *out[1];
    if (!day.is(Kind::Date) && !day.is(Kind::DateTime))
        return value::raise_error(
            Exc::TypeError,
            fill("combine() argument 1 must be datetime.date, not {}", argument_type_name(day)));
    if (!clock.is(Kind::Time))
        return value::raise_error(
            Exc::TypeError,
            fill("combine() argument 2 must be datetime.time, not {}", argument_type_name(clock)));
    const CivilDate d = day.is(Kind::Date) ? value::date_of(day) : value::datetime_date(day);
    // The slot is null only when tzinfo was left out, and then the time's own zone carries over.
    // An explicit tzinfo=None fills the slot, so it replaces the time's zone and the result is
    // naive.
    const auto zone = out[2] ? QV_TRY(checked_tzinfo(out[2])) : value::held_zone(clock);
    // The fold comes from the time in either case, even when its zone has been replaced.
    return value::make_datetime(d, value::time_us(clock), zone, value::value_fold(clock));
}

// A big int of at most 70 bits.
__int128 big_value(const Value& v) {
    // The value passes through its decimal text: the loop skips the sign, which is applied at the
    // end. The bound of 70 bits keeps n far inside 128 bits, and timedelta_new tests the bit
    // length before it calls this.
    const std::string digits = value::bigint_to_string(v);
    __int128 n = 0;
    for (char c : digits)
        if (c >= '0' && c <= '9') n = n * 10 + (c - '0');
    return digits.starts_with('-') ? -n : n;
}

// A day count beyond 32 bits, as CPython's conversion refuses it.
std::unexpected<EvalError> too_many_days() {
    return value::raise_error(Exc::OverflowError, "Python int too large to convert to C int");
}

// timedelta(days, seconds, microseconds, milliseconds, minutes, hours, weeks): int parts are
// summed exactly, float parts in microseconds and rounded half to even, as CPython does.
Result<Value> timedelta_new(const Args& args) {
    // NAMES, UNITS and the signature share one index, the slot of the bound argument, and ORDER
    // holds such indexes. A change to one of them must be made in all four.
    static constexpr std::string_view NAMES[] = {
        "days", "seconds", "microseconds", "milliseconds", "minutes", "hours", "weeks"};
    // Microseconds in one of each unit, all of them whole numbers, which is what lets int
    // arguments be summed without rounding.
    static constexpr std::int64_t UNITS[] = {
        value::US_PER_DAY, value::US_PER_SECOND, 1, 1000, US_PER_MINUTE,
        US_PER_HOUR,       7 * value::US_PER_DAY};
    static constexpr Signature TIMEDELTA{"__new__",
                                         "days=0, seconds=0, microseconds=0, milliseconds=0, "
                                         "minutes=0, hours=0, weeks=0",
                                         Wording::Keywords};
    const Bound<7> out = QV_TRY(bind<7>(TIMEDELTA, args));
    // CPython takes the parts from the smallest unit up: that order checks their types and
    // sums their fractions.
    static constexpr std::size_t ORDER[] = {2, 3, 1, 4, 5, 0, 6};
    // Holds the whole microseconds. 128 bits are needed for the sums on the way: a billion weeks
    // is about 6 * 10^20 microseconds, past 64 bits, and must be refused by the day check below
    // rather than wrap around.
    __int128 exact = 0;
    // Holds what float arguments leave below one whole unit, in microseconds. It is rounded once,
    // after the loop, so that several small fractions can add up before rounding.
    double fractional = 0;
    for (const std::size_t i : ORDER) {
        if (!out[i]) continue;
        // Ints of any subclass (IntEnum members among them) and floats count; nothing else.
        std::optional<Value> member_int;
        // An IntEnum member is replaced by its int. A member that stands for no int leaves
        // member_int empty and ends in the TypeError below. member_int is declared outside this
        // statement because v may refer to it for the rest of the pass.
        if (out[i]->is(Kind::EnumMember)) member_int = QV_TRY(types::index_int(*out[i]));
        const Value& v = classes::without_body(member_int ? *member_int : *out[i]);
        if (v.is(Kind::Int) || v.is(Kind::Bool)) {
            // The widening comes before the multiplication, since a 64-bit product could overflow.
            exact += static_cast<__int128>(v.int_value()) * UNITS[i];
        } else if (v.is(Kind::BigInt)) {
            // Past 2^70 microseconds the day count leaves 32 bits, as it does in CPython.
            const auto unit_bits =
                static_cast<std::uint64_t>(std::bit_width(static_cast<std::uint64_t>(UNITS[i])));
            // The two bit lengths added bound the size of the product, so it is refused before
            // big_value is called. 2**64 microseconds has 65 + 1 bits and goes on, being about 213
            // million days; 2**64 days has 65 + 37 bits and is refused.
            if (value::bigint_bit_length(v) + unit_bits > 70) return too_many_days();
            exact += big_value(v) * UNITS[i];
        } else if (v.is(Kind::Float)) {
            // Splits a float into a whole number of units, added exactly, and a remainder of the
            // same sign. For days=1.5 the whole 1 adds 86400000000 to exact and the 0.5 adds
            // 43200000000 to fractional.
            const double whole = std::trunc(v.float_value());
            // NaN and infinity must be out of the way before the cast to an integer, which is
            // undefined for them.
            if (std::isnan(whole))
                return value::raise_error(Exc::ValueError, "cannot convert float NaN to integer");
            if (std::isinf(whole))
                return value::raise_error(Exc::OverflowError,
                                          "cannot convert float infinity to integer");
            // Keeps the cast and the multiplication within 128 bits: 10^20 weeks is about 6 *
            // 10^31 microseconds, while the type holds about 1.7 * 10^38. Smaller values that are
            // still too large meet the day check after the sum.
            if (std::fabs(whole) > 1e20) return too_many_days();
            exact += static_cast<__int128>(whole) * UNITS[i];
            fractional += (v.float_value() - whole) * static_cast<double>(UNITS[i]);
        } else {
            // Names the type of the argument as it was given, not that of the value unwrapped from
            // it.
            return value::raise_error(Exc::TypeError,
                                      fill("unsupported type for timedelta {} component: {}",
                                           NAMES[i], value::type_name(*out[i])));
        }
    }
    // The total is rounded half to even, so the whole part decides a tie.
    const double whole_us = std::trunc(fractional);
    // What is left lies strictly between -1 and 1 and has the sign of fractional, so the step
    // below goes away from zero for either sign.
    const double left = fractional - whole_us;
    exact += static_cast<__int128>(whole_us);
    // A tie looks at the parity of the whole total, so whole_us must already be added. 0.5
    // microseconds has the even total 0 and stays 0; 1.5 has the odd total 1 and becomes 2. The
    // comparison is with 0 because an odd negative total leaves -1: -1.5 becomes -2.
    if (std::fabs(left) > 0.5 || (std::fabs(left) == 0.5 && exact % 2 != 0))
        exact += left < 0 ? -1 : 1;
    const __int128 day = value::US_PER_DAY;
    __int128 days = exact / day;
    // Division truncates toward zero, while a timedelta's days are rounded down: -1 microsecond
    // divides to 0 with a negative remainder, which makes it day -1.
    if (exact % day < 0) --days;
    // The wider limit is tested first because it has its own message. It also means the count fits
    // the long long printed below.
    if (days > INT32_MAX || days < INT32_MIN) return too_many_days();
    // A billion days gives "days=1000000000; must have magnitude <= 999999999". The count is
    // already rounded down, so one microsecond below -999999999 days counts as day -1000000000 and
    // is refused.
    if (days > MAX_DAYS || days < -MAX_DAYS)
        return value::raise_error(Exc::OverflowError, fill("days={}; must have magnitude <= {}",
                                                           static_cast<long long>(days), MAX_DAYS));
    return value::make_timedelta(exact);
}

// timezone(offset, name=None): strictly between -24 and 24 hours.
Result<Value> timezone_new(const Args& args) {
    static constexpr Signature TIMEZONE{"timezone", "offset, name=None", Wording::Keywords};
    const Bound<2> out = QV_TRY(bind<2>(TIMEZONE, args));
    if (!out[0]->is(Kind::TimeDelta))
        return value::raise_error(Exc::TypeError,
                                  fill("timezone() argument 1 must be datetime.timedelta, not {}",
                                       argument_type_name(*out[0])));
    // The offset's range is checked before the name's type, so a call wrong in both reports the
    // offset. Only the offset of this value is used, in building the result below.
    const Value tz = QV_TRY(checked_timezone(value::timedelta_us(*out[0])));
    // An explicit None is refused here as well: the default in the signature only stands for an
    // argument that was left out, whose slot is null.
    if (out[1] && !out[1]->is(Kind::String))
        return value::raise_error(Exc::TypeError, fill("timezone() argument 2 must be str, not {}",
                                                       argument_type_name(*out[1])));
    // Without a name, 0 is passed on in place of an interned one.
    const std::uint32_t name =
        out[1] ? QV_TRY(value::intern_zone_name(value::str_view(*out[1]))) : 0;
    return value::new_timezone(value::timezone_us(tz), name);
}

// The abstract base of time zones, for scripts to derive their zones from; timezone counts as
// one of its subclasses.
const library::LibrarySource TZINFO_SOURCE = R"py(
from datetime import datetime, timezone

# The methods take one argument each, as CPython's own, and say so as it does.
def _one_argument(method, args, kwargs):
    if kwargs:
        raise TypeError(f'tzinfo.{method}() takes no keyword arguments')
    if len(args) != 1:
        raise TypeError(f'tzinfo.{method}() takes exactly one argument ({len(args)} given)')
    return args[0]

class tzinfo:
    # tzinfo() takes any arguments, and leaves them to the __init__ of its subclasses.
    def __new__(cls, *args, **kwargs):
        return object.__new__(cls)

    def tzname(self, *args, **kwargs):
        _one_argument('tzname', args, kwargs)
        raise NotImplementedError("a tzinfo subclass must implement tzname()")

    def utcoffset(self, *args, **kwargs):
        _one_argument('utcoffset', args, kwargs)
        raise NotImplementedError("a tzinfo subclass must implement utcoffset()")

    def dst(self, *args, **kwargs):
        _one_argument('dst', args, kwargs)
        raise NotImplementedError("a tzinfo subclass must implement dst()")

    def fromutc(self, *args, **kwargs):
        dt = _one_argument('fromutc', args, kwargs)
        if not isinstance(dt, datetime):
            raise TypeError("fromutc: argument must be a datetime")
        if dt.tzinfo is not self:
            raise ValueError("fromutc: dt.tzinfo is not self")
        offset = dt.utcoffset()
        if offset is None:
            raise ValueError("fromutc: non-None utcoffset() result required")
        dst = dt.dst()
        if dst is None:
            raise ValueError("fromutc: non-None dst() result required")
        dt += offset - dst
        dst = dt.dst()
        if dst is None:
            raise ValueError("fromutc: tz.dst() gave inconsistent results; cannot convert")
        if dst:
            dt += dst
        return dt

    def __reduce__(self):
        getinitargs = getattr(self, "__getinitargs__", None)
        args = getinitargs() if getinitargs else ()
        state = vars(self)
        return (type(self), args, state) if state else (type(self), args)

tzinfo._abc_registry = [timezone]
)py";

// Looks up an attribute by its dotted name within the module; a name that matches nothing gives
// nullopt and not an error. tzinfo is the one entry defined by Python source, the others are built
// as values on request.
Result<std::optional<Value>> datetime_constant(std::string_view name) {
    if (name == "tzinfo")
        return library::library_definition("datetime.tzinfo", "tzinfo", TZINFO_SOURCE);
    constexpr std::int64_t DAY = value::US_PER_DAY;
    if (name == "MINYEAR") return Value::from_int(1);
    if (name == "MAXYEAR") return Value::from_int(9999);
    if (name == "timezone.utc" || name == "UTC") return value::make_timezone(0);
    if (name == "date.min") return value::make_date(1, 1, 1);
    if (name == "date.max") return value::make_date(9999, 12, 31);
    if (name == "datetime.min") return value::make_datetime({1, 1, 1}, 0);
    // One microsecond short of a full day is 23:59:59.999999, the last moment a clock value can
    // hold; time.max uses the same number.
    if (name == "datetime.max") return value::make_datetime({9999, 12, 31}, DAY - 1);
    if (name == "time.min") return value::make_time(0);
    if (name == "time.max") return value::make_time(DAY - 1);
    if (name == "timedelta.resolution" || name == "time.resolution" ||
        name == "datetime.resolution")
        return value::make_timedelta(1);
    if (name == "date.resolution") return value::make_timedelta(DAY);
    // The cast must come before the multiplication: 999999999 days is about 8.6 * 10^19
    // microseconds, more than 64 bits can hold.
    if (name == "timedelta.max")
        return value::make_timedelta(static_cast<value::Micros>(MAX_DAYS) * DAY + DAY - 1);
    // The two ends are not mirror images. The maximum has almost a whole day on top of its
    // 999999999 days, while the minimum is exactly -999999999 days, because the part below a day
    // is counted upward from the day.
    if (name == "timedelta.min")
        return value::make_timedelta(-static_cast<value::Micros>(MAX_DAYS) * DAY);
    // These are -23:59 and +23:59, whole minutes. checked_timezone accepts offsets closer to 24
    // hours than that, so they are not the bounds it enforces.
    if (name == "timezone.min") return value::make_timezone(-(DAY - 60 * value::US_PER_SECOND));
    if (name == "timezone.max") return value::make_timezone(DAY - 60 * value::US_PER_SECOND);
    return std::nullopt;
}

// Maps each callable name to its handler. Class methods have dotted names, and the five
// constructors also carry their class name as a third item. Methods that date and datetime share
// by name have a handler for each, since the results differ in kind.
constexpr Function DATETIME_FUNCTIONS[] = {
    {{"datetime", "date"}, date_new, "date"},
    {{"datetime", "date.fromisoformat"}, date_fromisoformat},
    {{"datetime", "date.fromordinal"}, date_fromordinal},
    {{"datetime", "date.fromisocalendar"}, date_fromisocalendar},
    {{"datetime", "date.fromtimestamp"}, date_fromtimestamp},
    {{"datetime", "datetime"}, datetime_new, "datetime"},
    {{"datetime", "datetime.fromisoformat"}, datetime_fromisoformat},
    {{"datetime", "datetime.fromordinal"}, datetime_fromordinal},
    {{"datetime", "datetime.fromisocalendar"}, datetime_fromisocalendar},
    {{"datetime", "datetime.fromtimestamp"}, datetime_fromtimestamp},
    {{"datetime", "datetime.utcfromtimestamp"}, datetime_utcfromtimestamp},
    {{"datetime", "datetime.combine"}, datetime_combine},
    {{"datetime", "datetime.strptime"}, datetime_strptime},
    {{"datetime", "time"}, time_new, "time"},
    {{"datetime", "time.fromisoformat"}, time_fromisoformat},
    {{"datetime", "timedelta"}, timedelta_new, "timedelta"},
    {{"datetime", "timezone"}, timezone_new, "timezone"},
};

} // namespace

// A century is a leap year only when 400 divides it: 2000 is one, 1900 is not.
bool is_leap(std::int64_t y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The month must already be in 1..12, because it indexes the table unchecked.
int days_in_month(std::int64_t y, std::int64_t m) {
    static constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && is_leap(y) ? 29 : DAYS[m - 1];
}

// The year is tested first, then the month, then the day, and the first failure is the one
// reported. The month has to precede the day, since days_in_month relies on it: 2023-02-29 is
// refused because that month has 28 days, while 2024-02-29 passes.
Result<CivilDate> checked_civil(std::int64_t y, std::int64_t m, std::int64_t d) {
    if (y < 1 || y > 9999)
        return value::raise_error(Exc::ValueError, fill("year {} is out of range", y));
    if (m < 1 || m > 12) return value::raise_error(Exc::ValueError, "month must be in 1..12");
    if (d < 1 || d > days_in_month(y, m))
        return value::raise_error(Exc::ValueError, "day is out of range for month");
    return CivilDate{static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
}

// The first field out of range, from hour down to microsecond, is the one named in the error.
// Seconds stop at 59, so a leap second is refused. The largest result is 86399999999, one less
// than the microseconds of a day.
Result<std::int64_t> checked_clock(std::int64_t hour, std::int64_t minute, std::int64_t second,
                                   std::int64_t microsecond) {
    static constexpr std::string_view NAMES[] = {"hour", "minute", "second", "microsecond"};
    static constexpr std::int64_t LIMITS[] = {23, 59, 59, 999999};
    static constexpr std::int64_t UNITS[] = {US_PER_HOUR, US_PER_MINUTE, value::US_PER_SECOND, 1};
    const std::int64_t parts[] = {hour, minute, second, microsecond};
    std::int64_t us = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        if (parts[i] < 0 || parts[i] > LIMITS[i])
            return value::raise_error(Exc::ValueError,
                                      fill("{} must be in 0..{}", NAMES[i], LIMITS[i]));
        us += parts[i] * UNITS[i];
    }
    return us;
}

// Both ends are excluded: an offset of exactly 24 hours either way is refused, one microsecond
// less is accepted.
Result<Value> checked_timezone(std::int64_t us) {
    if (us <= -value::US_PER_DAY || us >= value::US_PER_DAY)
        return value::raise_error(Exc::ValueError,
                                  fill("offset must be a timedelta strictly between "
                                       "-timedelta(hours=24) and timedelta(hours=24), not {}.",
                                       value::timedelta_repr(us)));
    return value::make_timezone(us);
}

Result<std::int64_t> int_field(const Value& given) {
    // The kind and range tests use the unwrapped value, so instances of int subclasses count as
    // ints, while the __index__ lookup and the error text below use the value as it was given.
    const Value& v = classes::without_body(given);
    // A bool is taken as its int, so True is 1.
    if (v.is(Kind::Int) || v.is(Kind::Bool)) {
        // Fields are C ints, as CPython's argument parsing reads them.
        if (v.int_value() > INT32_MAX)
            return value::raise_error(Exc::OverflowError, "signed integer is greater than maximum");
        if (v.int_value() < INT32_MIN)
            return value::raise_error(Exc::OverflowError, "signed integer is less than minimum");
        return v.int_value();
    }
    if (v.is(Kind::BigInt))
        return value::raise_error(Exc::OverflowError, "Python int too large to convert to C long");
    // An IntEnum member or an object with __index__ stands for its int.
    if (auto i = QV_TRY(types::index_int(given))) return int_field(*i);
    // Reached when the value is neither an int nor convertible to one, floats included: 1.0 is
    // refused. An int obtained through __index__ goes through this function again and so meets the
    // same C int limits.
    return value::raise_error(
        Exc::TypeError,
        fill("'{}' object cannot be interpreted as an integer", value::type_name(given)));
}

// Ordinal 1 is 0001-01-01, so once smaller numbers are refused only the upper end of the year
// range is left to test.
Result<CivilDate> checked_ordinal(std::int64_t ordinal) {
    if (ordinal < 1) return value::raise_error(Exc::ValueError, "ordinal must be >= 1");
    const CivilDate d = value::civil_from_days(ordinal);
    if (d.year > 9999)
        return value::raise_error(Exc::ValueError, fill("year {} is out of range", d.year));
    return d;
}

// Joins the table of callables with the lookup of constants under the module's name.
const Module DATETIME_MODULE{"datetime", DATETIME_FUNCTIONS, datetime_constant};

} // namespace quorvane::eval::modules::datetime

// The methods of date, time, datetime, timedelta and timezone values, as CPython's datetime
// module answers them. There is no clock and no local time zone: a naive value reads as UTC.
#include "eval/api/core.hpp"
#include "eval/classes/builtin_bases.hpp"
#include "eval/functions/call.hpp"
#include "eval/functions/methods/method_table.hpp"
#include "eval/functions/methods/predefined_record.hpp"
#include "eval/modules/datetime/datetime_fields.hpp"
#include "eval/modules/library/library_source.hpp"
#include "numeric/bigint.hpp"
#include "objects/class_object.hpp"
#include "objects/exception_value.hpp"
#include "objects/str_object.hpp"
#include "runtime/symbol_names.hpp"
#include "text/datetime_format.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"
#include "types/types.hpp"

namespace quorvane::eval::functions::methods {

using value::CivilDate;
using value::DateTimeFields;
using value::raise_error;
using value::US_PER_DAY;
using value::US_PER_SECOND;

namespace {

// The calendar date and time of day of a value, without its zone.
DateTimeFields fields(const Value& v) {
    // Only the kinds Date, Time and DateTime belong here; add_date_methods registers the callers
    // for no others. A date sets no time of day, so us_of_day keeps the value DateTimeFields
    // starts with.
    DateTimeFields f;
    switch (v.kind()) {
    case Kind::Date: f.date = value::date_of(v); break;
    case Kind::Time:
        // A time has no date, but strftime may still be asked for %Y or %j. 1 January 1900 is the
        // date CPython's time.strftime fills in.
        f.date = {1900, 1, 1};
        f.us_of_day = value::time_us(v);
        break;
    // Everything that is neither a date nor a time is read as a datetime, with no check of the
    // kind.
    default:
        f.date = value::datetime_date(v);
        f.us_of_day = value::datetime_us(v);
        break;
    }
    return f;
}

// CPython's search of local time (for naive values) looks a day back, which fails on the first
// day of year 1.
std::unexpected<EvalError> year_zero() {
    // Shared by dt_astimezone and datetime_timestamp, which both refuse a value without an offset
    // whose day number is below 2. Day 1 is 1 January of year 1.
    return raise_error(Exc::ValueError, "year 0 is out of range");
}

// Which of %z and %Z a strftime pattern uses, read as CPython reads it ("%%z" is no %z).
std::pair<bool, bool> zone_directives(std::string_view pattern) {
    bool offset = false, name = false;
    // The bound leaves out a lone "%" at the end, which has no letter after it.
    for (std::size_t i = 0; i + 1 < pattern.size(); ++i) {
        if (pattern[i] != '%') continue;
        // Steps onto the letter after the "%" so that the pair is consumed together. In "%%z" the
        // second "%" is used up here and the "z" is then plain text; without the step it would
        // start a directive of its own.
        ++i;
        offset = offset || pattern[i] == 'z';
        name = name || pattern[i] == 'Z';
    }
    return {offset, name};
}

// `total` microseconds since day 1 as a datetime holding `zone`: OverflowError "date value out
// of range" outside years 1 to 9999.
Result<Value> datetime_at(__int128 total, const std::optional<value::HeldZone>& zone) {
    __int128 days = total / US_PER_DAY;
    __int128 us = total % US_PER_DAY;
    // C++ division rounds towards zero, so a negative total leaves a negative remainder, and one
    // day is borrowed to bring the time of day back into 0 to US_PER_DAY - 1. A total of -1 gives
    // days 0 and us -1, then days -1 and the last microsecond of that day.
    if (us < 0) us += US_PER_DAY, --days;
    // Tested while the count still has 128 bits, before the casts below narrow it. Half past
    // midnight on day 1 moved back an hour has day number 0 and is refused here.
    if (days < 1 || days > value::days_from_civil({9999, 12, 31}))
        return raise_error(Exc::OverflowError, "date value out of range");
    return value::make_datetime(value::civil_from_days(static_cast<std::int64_t>(days)),
                                static_cast<std::int64_t>(us), zone);
}

// The wall-clock reading of a datetime as one count, with no offset applied; callers that need UTC
// subtract the offset themselves. The cast comes before the multiplication so that the product is
// formed in 128 bits. datetime_at is the reverse.
__int128 total_us(const Value& dt) {
    return static_cast<__int128>(value::days_from_civil(value::datetime_date(dt))) * US_PER_DAY +
           value::datetime_us(dt);
}

Result<Value> text(const std::string& s) {
    return value::make_str(s);
}

// Checks that a method date defines and datetime inherits is called without arguments; its
// message names date: "date.weekday() takes no arguments (1 given)".
Result<void> date_no_arguments(std::string_view qualname, const Args& args) {
    // The usual call passes nothing and returns before a Signature is built. check runs only when
    // there is something to refuse, and words the error.
    if (args.positional.empty() && args.keywords.empty()) [[likely]]
        return {};
    return check(Signature(qualname, 0, 0, Wording::Exact), args);
}

// Checks that a method each type defines for itself is called without arguments; its message
// names the receiver's type: "datetime.ctime() takes no arguments (1 given)".
Result<void> no_arguments(const Value& self, std::string_view method, const Args& args) {
    if (args.positional.empty() && args.keywords.empty()) [[likely]]
        return {};
    std::string_view type = value::type_name(self);
    // Cuts a dotted name down to its last part. Without a dot rfind gives npos, and npos + 1 wraps
    // to 0, so the name stays whole.
    type.remove_prefix(type.rfind('.') + 1);
    // Held in a local so that the text outlives the call of check that reads it.
    const std::string name = fill("{}.{}", type, method);
    return check(Signature(name, 0, 0, Wording::Exact), args);
}

Result<Value> dt_strftime(const Value& self, const Args& args) {
    static constexpr Signature STRFTIME{"strftime", "format", Wording::Keywords};
    const Value& given = *QV_TRY(one(STRFTIME, args));
    // The kind is tested on what without_body returns, while the error names the type of the
    // argument as it was passed.
    const Value& format = classes::without_body(given);
    if (!format.is(Kind::String))
        return raise_error(Exc::TypeError, fill("strftime() argument 1 must be str, not {}",
                                                argument_type_name(given)));
    // CPython hands the pattern to the C library, which ends it at a null character.
    std::string_view pattern = value::name_text(format);
    // Without a null character find gives npos, and substr then keeps the whole pattern.
    pattern = pattern.substr(0, pattern.find('\0'));
    // The zone parts are filled in separately below, because fields leaves them out and asking a
    // zone can fail. A plain date has no zone to ask.
    DateTimeFields f = fields(self);
    if (!self.is(Kind::Date)) {
        // The zone is asked only for what the pattern shows, as CPython asks it.
        const auto [offset, name] = zone_directives(pattern);
        if (offset) f.offset_us = QV_TRY(value::utc_offset(self));
        // A zone that gives no name makes %Z print nothing rather than fail.
        if (name) f.tzname = QV_TRY(value::zone_tzname(self)).value_or("");
    }
    return text(QV_TRY(value::strftime(pattern, f)));
}

Result<Value> dt_ctime(const Value& self, const Args& args) {
    QV_TRY(no_arguments(self, "ctime", args));
    return text(value::ctime_text(fields(self)));
}

Result<Value> dt_weekday(const Value& self, const Args& args) {
    QV_TRY(date_no_arguments("date.weekday", args));
    return Value::from_int(value::weekday(fields(self).date));
}

Result<Value> dt_isoweekday(const Value& self, const Args& args) {
    QV_TRY(date_no_arguments("date.isoweekday", args));
    // value::weekday counts from 0 for Monday, as date.weekday() does; the ISO number runs from 1
    // for Monday to 7 for Sunday.
    return Value::from_int(value::weekday(fields(self).date) + 1);
}

Result<Value> dt_toordinal(const Value& self, const Args& args) {
    QV_TRY(date_no_arguments("date.toordinal", args));
    // The proleptic Gregorian ordinal, in which 1 January of year 1 is day 1. A datetime's time of
    // day is ignored.
    return Value::from_int(value::days_from_civil(fields(self).date));
}

// datetime.IsoCalendarDate: a tuple with its items named, no named tuple (no _fields or
// _asdict); pickled as the plain tuple it holds.
const modules::library::LibrarySource ISO_CALENDAR_DATE = R"py(
class IsoCalendarDate(tuple):
    __module__ = 'datetime'
    __slots__ = ()

    def __new__(cls, year, week, weekday):
        return super().__new__(cls, (year, week, weekday))

    @property
    def year(self):
        return self[0]

    @property
    def week(self):
        return self[1]

    @property
    def weekday(self):
        return self[2]

    def __reduce__(self):
        return (tuple, (tuple(self),))

    def __repr__(self):
        return f'datetime.IsoCalendarDate(year={self[0]}, week={self[1]}, weekday={self[2]})'
)py";

Result<Value> dt_isocalendar(const Value& self, const Args& args) {
    QV_TRY(date_no_arguments("date.isocalendar", args));
    // The ISO year can differ from the calendar year near New Year: 3 January 2021 is a Sunday and
    // gives year 2020, week 53, weekday 7.
    const value::IsoWeekDate iso = value::iso_calendar(fields(self).date);
    static constexpr std::string_view DOTTED = "datetime.IsoCalendarDate";
    const Value cls =
        QV_TRY(modules::library::library_definition(DOTTED, "IsoCalendarDate", ISO_CALENDAR_DATE));
    // Messages name the class as CPython's type names it, by module and class.
    cls.as<value::ClassObject>()->name = DOTTED;
    // The order must match the parameters of __new__ in the source above, since the items are
    // passed by position.
    const Value items[] = {Value::from_int(iso.year), Value::from_int(iso.week),
                           Value::from_int(iso.weekday)};
    return call_value(cls, Args{items, {}});
}

// The time.struct_time of these fields.
Result<Value> struct_time_of(const DateTimeFields& f, std::int64_t isdst) {
    // struct_time has no place for a fraction, so microseconds are dropped, not rounded. For s =
    // 86399 the divisions below give 23, 59 and 59.
    const std::int64_t s = f.us_of_day / US_PER_SECOND;
    return make_predefined("time.struct_time",
                           {{"tm_year", Value::from_int(f.date.year)},
                            {"tm_mon", Value::from_int(f.date.month)},
                            {"tm_mday", Value::from_int(f.date.day)},
                            {"tm_hour", Value::from_int(s / 3600)},
                            {"tm_min", Value::from_int(s / 60 % 60)},
                            {"tm_sec", Value::from_int(s % 60)},
                            {"tm_wday", Value::from_int(value::weekday(f.date))},
                            {"tm_yday", Value::from_int(value::day_of_year(f.date))},
                            {"tm_isdst", Value::from_int(isdst)}});
}

// tm_isdst: -1 without a dst(), else whether it is not zero.
Result<Value> dt_timetuple(const Value& self, const Args& args) {
    QV_TRY(no_arguments(self, "timetuple", args));
    std::int64_t isdst = -1;
    // The optional is tested for presence, so a dst() of zero gives 0 and a missing one keeps -1.
    // A plain date has no zone and keeps -1 too.
    if (self.is(Kind::DateTime))
        if (const auto dst = QV_TRY(value::dst_offset(self))) isdst = *dst != 0;
    return struct_time_of(fields(self), isdst);
}

// astimezone(tz): the same instant in the zone tz, as CPython converts it: to UTC by self's
// offset, then tz.fromutc(). A naive datetime, one whose zone gives no offset and a missing tz
// are local time, which is UTC in the sandbox, named "UTC" as CPython names a local zone.
Result<Value> dt_astimezone(const Value& self, const Args& args) {
    static constexpr Signature ASTIMEZONE{"datetime.astimezone", "tz=None", Wording::Keywords};
    const Bound<1> bound = QV_TRY(bind<1>(ASTIMEZONE, args));
    // bind leaves a null pointer for an argument that was not passed, so the null test must come
    // before is_none().
    const bool local = !bound[0] || bound[0]->is_none();
    // Refuses a tz of the wrong type before anything is read from it or from self.
    if (!local) QV_TRY(value::check_tzinfo(*bound[0]));
    const Value target =
        local ? QV_TRY(value::new_timezone(0, QV_TRY(value::intern_zone_name("UTC")))) : *bound[0];
    const auto zone = QV_TRY(value::tzinfo_zone(target));
    // Conversion to self's own zone changes nothing.
    const auto own = value::held_zone(self);
    // All three parts of the held zone must agree, and the zone value itself is compared by
    // payload. Two different zone objects with equal offsets therefore still go through the
    // conversion. A naive self holds no zone and does not stop here.
    if (own && own->field == zone->field && own->seconds == zone->seconds &&
        own->tz.same_payload(zone->tz))
        return self;
    const auto offset = QV_TRY(value::utc_offset(self));
    if (!offset && value::days_from_civil(value::datetime_date(self)) < 2) return year_zero();
    // Local time minus offset is UTC: 12:00 at +02:00 becomes 10:00, and a target of -05:00 then
    // gives 05:00. Without an offset the reading already counts as UTC.
    const __int128 utc = total_us(self) - offset.value_or(0);
    // A tzinfo written as a class decides the local time in its own fromutc(), which is handed the
    // UTC reading already labelled with the target zone.
    if (target.is(Kind::Instance))
        return value::zone_fromutc(target, QV_TRY(datetime_at(utc, zone)));
    // The result is dropped; the call is made for its range check. The UTC time must itself lie in
    // years 1 to 9999: 23:30 on 31 December 9999 at -01:00 fails here, even if the target offset
    // would bring it back into range.
    QV_TRY(datetime_at(utc, zone));
    return datetime_at(utc + value::timezone_us(target), zone);
}

// utctimetuple(): the timetuple of the UTC time, with tm_isdst 0.
Result<Value> dt_utctimetuple(const Value& self, const Args& args) {
    QV_TRY(check({"datetime.utctimetuple", 0, 0, Wording::Exact}, args));
    const auto offset = QV_TRY(value::utc_offset(self));
    // Without an offset the fields count as UTC already, and only tm_isdst differs from what
    // timetuple() may give.
    if (!offset) return struct_time_of(fields(self), 0);
    // The shifted value is built only to split it into fields again, so it needs no zone. A shift
    // that leaves years 1 to 9999 raises OverflowError.
    return struct_time_of(fields(QV_TRY(datetime_at(total_us(self) - *offset, std::nullopt))), 0);
}

// The time of day in an isoformat's precision ("auto": microseconds when there are any).
Result<void> write_time(std::string& out, std::int64_t us_of_day, const Value* timespec,
                        int position) {
    // A null timespec means the argument was not passed. `position` is the argument's number in
    // the calling method, 1 for time and 2 for datetime, and serves only the error message.
    std::string_view spec = "auto";
    if (timespec) {
        if (!timespec->is(Kind::String))
            return raise_error(Exc::TypeError, fill("isoformat() argument {} must be str, not {}",
                                                    position, argument_type_name(*timespec)));
        spec = value::name_text(*timespec);
        // Read as a C string ("s" of CPython's parser).
        if (spec.find('\0') != std::string_view::npos)
            return raise_error(Exc::ValueError, "embedded null character");
    }
    std::string full;
    // The fraction is taken off first so that `full` is plain HH:MM:SS, which the cuts to 2 and 5
    // characters below rely on. Each precision appends its own fraction.
    value::write_time_of_day(full, us_of_day - us_of_day % US_PER_SECOND);
    const std::int64_t micro = us_of_day % US_PER_SECOND;
    // "auto" is turned into a concrete name here so that the chain below needs no case of its own
    // for it.
    if (spec == "auto") spec = micro ? "microseconds" : "seconds";
    if (spec == "hours") {
        // Shorter precisions cut the text and do not round: 12:59:59 gives "12" for hours and
        // "12:59" for minutes.
        out += full.substr(0, 2);
    } else if (spec == "minutes") {
        out += full.substr(0, 5);
    } else if (spec == "seconds") {
        out += full;
    } else if (spec == "milliseconds") {
        // Adding 1000 and dropping the leading 1 pads with zeros: 5000 microseconds give 1005 and
        // then "005". The division truncates, so 999999 gives "999" and does not carry into the
        // seconds.
        out += fill("{}.{}", full, std::to_string(1000 + micro / 1000).substr(1));
    } else if (spec == "microseconds") {
        // The same padding to six digits: 42 gives 1000042 and then "000042".
        out += fill("{}.{}", full, std::to_string(1000000 + micro).substr(1));
    } else {
        return raise_error(Exc::ValueError, "Unknown timespec value");
    }
    return {};
}

Result<Value> date_isoformat(const Value& self, const Args& args) {
    QV_TRY(check({"date.isoformat", 0, 0, Wording::Exact}, args));
    std::string out;
    value::write_date(out, value::date_of(self));
    return text(out);
}

Result<Value> time_isoformat(const Value& self, const Args& args) {
    static constexpr Signature ISOFORMAT{"isoformat", "timespec='auto'", Wording::Keywords};
    const Bound<1> a = QV_TRY(bind<1>(ISOFORMAT, args));
    std::string out;
    // Written before the zone is asked, so a bad timespec is reported without calling the zone's
    // utcoffset().
    QV_TRY(write_time(out, value::time_us(self), a[0], 1));
    // Tests that an offset exists, not that it is nonzero, so UTC still gets its suffix while a
    // naive time gets none.
    if (auto offset = QV_TRY(value::utc_offset(self))) value::write_tz_offset(out, *offset, true);
    return text(out);
}

Result<Value> datetime_isoformat(const Value& self, const Args& args) {
    static constexpr Signature ISOFORMAT{"isoformat", "sep='T', timespec='auto'",
                                         Wording::Keywords};
    const Bound<2> a = QV_TRY(bind<2>(ISOFORMAT, args));
    std::string sep = "T";
    if (a[0]) {
        // The length is that of the string in characters. `sep` is a std::string because one
        // character can take several bytes.
        if (!a[0]->is(Kind::String) || value::str_length(*a[0]) != 1)
            return raise_error(Exc::TypeError,
                               fill("isoformat() argument 1 must be a unicode character, not {}",
                                    argument_type_name(*a[0])));
        sep = std::string(value::name_text(*a[0]));
    }
    std::string out;
    value::write_date(out, value::datetime_date(self));
    out += sep;
    QV_TRY(write_time(out, value::datetime_us(self), a[1], 2));
    if (auto offset = QV_TRY(value::utc_offset(self))) value::write_tz_offset(out, *offset, true);
    return text(out);
}

// A replace() field: absent keeps `current`; otherwise an integer.
Result<std::int64_t> field(const Value* v, std::int64_t current) {
    // Only a null pointer counts as absent. The "=None" in the signatures is display text: an
    // explicit None goes on to int_field like any other value.
    if (!v) return current;
    return modules::datetime::int_field(*v);
}

// `a` points at four consecutive bound arguments: hour, minute, second and microsecond.
// time_replace passes the start of its array, datetime_replace the place after year, month and
// day. Missing ones are taken from current_us.
Result<std::int64_t> time_of_day(const Value* const* a, std::int64_t current_us) {
    const std::int64_t s = current_us / US_PER_SECOND;
    const std::int64_t hour = QV_TRY(field(a[0], s / 3600));
    const std::int64_t minute = QV_TRY(field(a[1], s / 60 % 60));
    const std::int64_t second = QV_TRY(field(a[2], s % 60));
    const std::int64_t micro = QV_TRY(field(a[3], current_us % US_PER_SECOND));
    // The ranges are tested only after all four have been read, so a microsecond of the wrong type
    // is reported before an hour out of range.
    if (hour < 0 || hour > 23) return raise_error(Exc::ValueError, "hour must be in 0..23");
    if (minute < 0 || minute > 59) return raise_error(Exc::ValueError, "minute must be in 0..59");
    if (second < 0 || second > 59) return raise_error(Exc::ValueError, "second must be in 0..59");
    if (micro < 0 || micro > 999999)
        return raise_error(Exc::ValueError, "microsecond must be in 0..999999");
    // Lies within one day, 0 to US_PER_DAY - 1. For 10:20:30.000005 with minute=45 the sum is
    // 38730 seconds, giving 38730000005.
    return (hour * 3600 + minute * 60 + second) * US_PER_SECOND + micro;
}

// The fold given, or `current`.
Result<bool> fold_arg(const Value* fold, bool current) {
    // An absent fold keeps the receiver's, although the signatures show "fold=0".
    if (!fold) return current;
    const std::int64_t f = QV_TRY(modules::datetime::int_field(*fold));
    if (f != 0 && f != 1) return raise_error(Exc::ValueError, "fold must be either 0 or 1");
    return f == 1;
}

// The zone of a replace() result: `self`'s, or the tzinfo given.
Result<std::optional<value::HeldZone>> zone_of(const Value& self, const Value* tzinfo) {
    // A tzinfo that was passed, None included, goes to tzinfo_zone; only leaving it out keeps the
    // zone of self.
    if (!tzinfo) return value::held_zone(self);
    return value::tzinfo_zone(*tzinfo);
}

Result<Value> date_replace(const Value& self, const Args& args) {
    static constexpr Signature REPLACE{"replace", "year=None, month=None, day=None",
                                       Wording::Keywords};
    const Bound<3> a = QV_TRY(bind<3>(REPLACE, args));
    const CivilDate d = value::date_of(self);
    const std::int64_t year = QV_TRY(field(a[0], d.year));
    const std::int64_t month = QV_TRY(field(a[1], d.month));
    const std::int64_t day = QV_TRY(field(a[2], d.day));
    // The merged date is checked as a whole, since a change of one field can spoil another:
    // month=2 on 31 January makes 31 February. It runs on the 64-bit values, before the casts to
    // int.
    QV_TRY(modules::datetime::checked_civil(year, month, day));
    return value::make_date(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day));
}

Result<Value> time_replace(const Value& self, const Args& args) {
    static constexpr Signature REPLACE{
        "replace", "hour=None, minute=None, second=None, microsecond=None, tzinfo=None, *, fold=0",
        Wording::Keywords};
    const Bound<6> a = QV_TRY(bind<6>(REPLACE, args));
    const std::int64_t us = QV_TRY(time_of_day(a.data(), value::time_us(self)));
    const auto zone = QV_TRY(zone_of(self, a[4]));
    const bool fold = QV_TRY(fold_arg(a[5], value::value_fold(self)));
    return value::make_time(us, fold, zone);
}

Result<Value> datetime_replace(const Value& self, const Args& args) {
    static constexpr Signature REPLACE{"replace",
                                       "year=None, month=None, day=None, hour=None, minute=None, "
                                       "second=None, microsecond=None, tzinfo=None, *, fold=0",
                                       Wording::Keywords};
    // The slots follow the signature: 0 to 2 the date, 3 to 6 the time of day, 7 the tzinfo and 8
    // the fold. Moving a parameter means changing the indexes below as well.
    const Bound<9> a = QV_TRY(bind<9>(REPLACE, args));
    const CivilDate d = value::datetime_date(self);
    const std::int64_t year = QV_TRY(field(a[0], d.year));
    const std::int64_t month = QV_TRY(field(a[1], d.month));
    const std::int64_t day = QV_TRY(field(a[2], d.day));
    // The date is checked before the time arguments are read, so when both are wrong the date's
    // error is the one raised.
    QV_TRY(modules::datetime::checked_civil(year, month, day));
    const std::int64_t us = QV_TRY(time_of_day(a.data() + 3, value::datetime_us(self)));
    const auto zone = QV_TRY(zone_of(self, a[7]));
    const bool fold = QV_TRY(fold_arg(a[8], value::value_fold(self)));
    return value::make_datetime(
        {static_cast<int>(year), static_cast<int>(month), static_cast<int>(day)}, us, zone, fold);
}

Result<Value> datetime_date(const Value& self, const Args& args) {
    QV_TRY(check({"datetime.date", 0, 0, Wording::Exact}, args));
    const CivilDate d = value::datetime_date(self);
    return value::make_date(d.year, d.month, d.day);
}

Result<Value> datetime_time(const Value& self, const Args& args) {
    QV_TRY(check({"datetime.time", 0, 0, Wording::Exact}, args));
    // The zone is left out but the fold is kept; datetime_timetz keeps both.
    return value::make_time(value::datetime_us(self), value::value_fold(self));
}

Result<Value> datetime_timetz(const Value& self, const Args& args) {
    QV_TRY(check({"datetime.timetz", 0, 0, Wording::Exact}, args));
    return value::make_time(value::datetime_us(self), value::value_fold(self),
                            value::held_zone(self));
}

// A zone object's answers are given as its methods returned them.
Result<Value> dt_utcoffset(const Value& self, const Args& args) {
    QV_TRY(no_arguments(self, "utcoffset", args));
    // Such a zone must be asked directly, because going through utc_offset would rebuild the
    // answer as a new timedelta instead of handing back the object its method returned.
    if (value::holds_zone_object(self)) return value::zone_answer(self, SYM_utcoffset);
    // An offset of zero is an answer and gives timedelta(0); only a missing offset gives None.
    if (auto offset = QV_TRY(value::utc_offset(self))) return value::make_timedelta(*offset);
    return Value::none();
}

Result<Value> dt_tzname(const Value& self, const Args& args) {
    QV_TRY(no_arguments(self, "tzname", args));
    if (value::holds_zone_object(self)) return value::zone_answer(self, SYM_tzname);
    if (auto name = QV_TRY(value::zone_tzname(self))) return text(*name);
    return Value::none();
}

Result<Value> dt_dst(const Value& self, const Args& args) {
    QV_TRY(no_arguments(self, "dst", args));
    if (value::holds_zone_object(self)) return value::zone_answer(self, SYM_dst);
    if (auto dst = QV_TRY(value::dst_offset(self))) return value::make_timedelta(*dst);
    return Value::none();
}

// The float of n / 10^6, correctly rounded as int / int is.
Result<Value> seconds_of(value::Micros us) {
    // Both operands stay integers until the division, so there is a single rounding. Turning the
    // count into a float first would add another, and a timedelta can hold about 8.64e19
    // microseconds, beyond both a double's exact integers and 64 bits.
    return types::binary_op(types::ArithOp::TrueDiv, QV_TRY(value::int_from_i128(us)),
                            Value::from_int(US_PER_SECOND));
}

Result<Value> datetime_timestamp(const Value& self, const Args& args) {
    QV_TRY(check({"datetime.timestamp", 0, 0, Wording::Exact}, args));
    const DateTimeFields f = fields(self);
    // Negative before 1970. The time of day still counts forward from midnight, so half a second
    // before the epoch is day -1 with 86399.5 seconds: seconds is -1, the fraction 0.5, and the
    // result -0.5.
    const std::int64_t days = value::days_from_civil(f.date) - value::days_from_civil({1970, 1, 1});
    const std::int64_t seconds = days * 86400 + f.us_of_day / US_PER_SECOND;
    if (value::datetime_aware(self)) {
        // CPython subtracts the aware epoch, which a zone giving no offset cannot meet.
        const auto offset = QV_TRY(value::utc_offset(self));
        // A value whose zone gives no offset fails here, whereas dt_astimezone treats the same
        // value as UTC.
        if (!offset)
            return raise_error(Exc::TypeError,
                               "can't subtract offset-naive and offset-aware datetimes");
        // Summed in whole microseconds and divided once, unlike the naive case below.
        return seconds_of(seconds * US_PER_SECOND + f.us_of_day % US_PER_SECOND - *offset);
    }
    // A naive value goes through the local-time search of CPython.
    if (value::days_from_civil(f.date) < 2) return year_zero();
    // Seconds and fraction are turned into floats separately and then added, as CPython does for a
    // naive value. This path rounds more than once, so its last digit can differ from what
    // seconds_of would give.
    return Value::from_float(static_cast<double>(seconds) +
                             static_cast<double>(f.us_of_day % US_PER_SECOND) / 1e6);
}

Result<Value> td_abs(const Value& self, const Args& args) {
    QV_TRY(check({"__abs__", 0, 0, Wording::Slot}, args));
    const value::Micros us = value::timedelta_us(self);
    // The whole duration is one signed count, so one negation is enough. Minus one second, which
    // Python shows as days=-1, seconds=86399, becomes plain one second.
    return value::make_timedelta(us < 0 ? -us : us);
}

Result<Value> td_total_seconds(const Value& self, const Args& args) {
    QV_TRY(check({"timedelta.total_seconds", 0, 0, Wording::Exact}, args));
    return seconds_of(value::timedelta_us(self));
}

// timezone.utcoffset(dt), tzname(dt) and dst(dt): dt is a datetime or None.
Result<void> tz_argument(std::string_view method, const Args& args) {
    const std::string name = fill("timezone.{}", method);
    // Exactly one argument is required; leaving it out is an error even though None is accepted.
    const Value& dt = *QV_TRY(one(Signature(name, 1, 1, Wording::Exact), args));
    if (dt.is_none() || dt.is(Kind::DateTime)) return {};
    return raise_error(Exc::TypeError,
                       fill("{}(dt) argument must be a datetime instance or None, not {}", method,
                            value::type_name(dt)));
}

Result<Value> tz_utcoffset(const Value& self, const Args& args) {
    QV_TRY(tz_argument("utcoffset", args));
    // The argument is only checked: a timezone has one fixed offset, whatever the datetime.
    return value::make_timedelta(value::timezone_us(self));
}

Result<Value> tz_tzname(const Value& self, const Args& args) {
    QV_TRY(tz_argument("tzname", args));
    return text(value::utc_offset_name(value::timezone_us(self), value::zone_name(self)));
}

Result<Value> tz_dst(const Value&, const Args& args) {
    QV_TRY(tz_argument("dst", args));
    // A fixed offset has no notion of daylight saving time, so the answer is None and not a zero
    // timedelta.
    return Value::none();
}

// timezone.fromutc(dt): the time dt, a UTC time that carries this zone, in the zone's local time.
Result<Value> tz_fromutc(const Value& self, const Args& args) {
    const Value& dt = *QV_TRY(one({"timezone.fromutc", 1, 1, Wording::Exact}, args));
    if (!dt.is(Kind::DateTime))
        return raise_error(Exc::TypeError, "fromutc: argument must be a datetime");
    const auto zone = value::held_zone(dt);
    // Brings self into the same held form as the zone of dt, so that the parts can be compared as
    // in dt_astimezone. A naive dt holds no zone and gets the same error as one with a different
    // zone.
    const auto own = QV_TRY(value::hold_zone(self));
    if (!zone || zone->field != own.field || zone->seconds != own.seconds ||
        !zone->tz.same_payload(own.tz))
        return raise_error(Exc::ValueError, "fromutc: dt.tzinfo is not self");
    // The reading of dt is taken as UTC despite the zone it carries, so the offset is added: 23:30
    // at +01:00 becomes 00:30 on the next day. A result outside years 1 to 9999 raises
    // OverflowError.
    return datetime_at(total_us(dt) + value::timezone_us(self), zone);
}

} // namespace

// The kinds given here are what the functions above rely on when they read self without testing
// it. Registering a function for another kind means checking first that fields, or the accessor it
// uses, can read that kind.
void add_date_methods(MethodTable& t) {
    const std::initializer_list<Kind> DATES = {Kind::Date, Kind::DateTime};
    const std::initializer_list<Kind> ALL = {Kind::Date, Kind::DateTime, Kind::Time};
    t.add(ALL, SYM_strftime, dt_strftime);
    t.add(DATES, SYM_ctime, dt_ctime);
    t.add(DATES, SYM_weekday, dt_weekday);
    t.add(DATES, SYM_isoweekday, dt_isoweekday);
    t.add(DATES, SYM_toordinal, dt_toordinal);
    t.add(DATES, SYM_isocalendar, dt_isocalendar);
    t.add(DATES, SYM_timetuple, dt_timetuple);
    t.add(Kind::DateTime, SYM_astimezone, dt_astimezone);
    t.add(Kind::DateTime, SYM_utctimetuple, dt_utctimetuple);
    // isoformat and replace need one function per kind because their parameters differ; the shared
    // functions above tell the kinds apart through fields.
    t.add(Kind::Date, SYM_isoformat, date_isoformat);
    t.add(Kind::Time, SYM_isoformat, time_isoformat);
    t.add(Kind::DateTime, SYM_isoformat, datetime_isoformat);
    t.add(Kind::Date, SYM_replace, date_replace);
    t.add(Kind::Time, SYM_replace, time_replace);
    t.add(Kind::DateTime, SYM_replace, datetime_replace);
    t.add(Kind::DateTime, SYM_date, datetime_date);
    t.add(Kind::DateTime, SYM_time, datetime_time);
    t.add(Kind::DateTime, SYM_timetz, datetime_timetz);
    t.add(Kind::DateTime, SYM_timestamp, datetime_timestamp);
    t.add({Kind::DateTime, Kind::Time}, SYM_utcoffset, dt_utcoffset);
    t.add({Kind::DateTime, Kind::Time}, SYM_tzname, dt_tzname);
    t.add({Kind::DateTime, Kind::Time}, SYM_dst, dt_dst);
    t.add(Kind::TimeDelta, SYM_total_seconds, td_total_seconds);
    t.add(Kind::TimeDelta, SYM___abs__, td_abs);
    // The same names as for datetime and time but other functions: a timezone's methods take the
    // datetime as an argument, while those of datetime and time take none.
    t.add(Kind::TimeZone, SYM_utcoffset, tz_utcoffset);
    t.add(Kind::TimeZone, SYM_tzname, tz_tzname);
    t.add(Kind::TimeZone, SYM_dst, tz_dst);
    t.add(Kind::TimeZone, SYM_fromutc, tz_fromutc);
}

} // namespace quorvane::eval::functions::methods

// Dates, times, durations and fixed time zones held inline in the value.
//   Date:      year << 9 | month << 5 | day
//   Time:      microseconds since midnight; aux16 bit 0 marks an aware value, bit 1 is the
//              fold; the zone is in aux32 and the rest of aux16 (see below)
//   DateTime:  date bits << 37 | microseconds since midnight; aux16 as for Time
//   TimeDelta: microseconds (signed, 96 bits: the low 64 in the payload, the high 32 in aux32)
//   TimeZone:  the UTC offset in microseconds (signed) in the low 40 bits, aux32 the zone's
//              name, aux16 and the payload's high 24 bits its serial: timezones made apart are
//              separate objects (0 for timezone.utc and the zones no constructor made)
// A zone's name is an interned text of the interpreter's symbol table, held as its id plus one
// (0: no name). An aware time or datetime keeps the whole seconds of its UTC offset (rounded
// down) in the low 18 bits of aux32 (signed) and a 28-bit zone field in the high 14 bits of
// aux32 and aux16 bits 2..15: the name, or ZONE_HELD_BIT when the value holds its tzinfo itself
// (a zone object of a script's tzinfo class, or a timezone with a serial or a fraction of a
// second): the value is then a ClockZoneObject (zone_objects.hpp) holding the clock's bits.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "objects/error.hpp"
#include "objects/value.hpp"
#include "objects/zone_objects.hpp"
#include "runtime/symbol.hpp"

namespace quorvane::value {

struct CivilDate {
    int year;
    int month;
    int day;
};

inline constexpr std::int64_t US_PER_SECOND = 1000000;
inline constexpr std::int64_t US_PER_DAY = 86400 * US_PER_SECOND;

inline Value make_date(int year, int month, int day) {
    return Value::inline_value(Kind::Date, static_cast<std::uint64_t>(year) << 9 |
                                               static_cast<std::uint64_t>(month) << 5 |
                                               static_cast<std::uint64_t>(day));
}
inline CivilDate date_of(std::uint64_t bits) {
    return {static_cast<int>(bits >> 9), static_cast<int>(bits >> 5 & 15),
            static_cast<int>(bits & 31)};
}
inline CivilDate date_of(const Value& v) {
    return date_of(v.bits());
}

inline constexpr std::uint16_t AWARE_BIT = 1;
inline constexpr std::uint16_t FOLD_BIT = 2;
inline constexpr int OFFSET_BITS = 18;
inline constexpr int NAME_LOW_BITS = 14;
inline constexpr std::uint32_t ZONE_HELD_BIT = std::uint32_t{1} << 27;
// Names past this many interned texts are not kept.
inline constexpr std::uint32_t ZONE_NAME_LIMIT = ZONE_HELD_BIT;

// The zone of an aware time or datetime as its value holds it: the whole seconds of the UTC
// offset, rounded down as a timedelta's are, and the zone field; with ZONE_HELD_BIT, `tz` is
// the tzinfo the value holds (its seconds are then 0 for a zone object).
struct HeldZone {
    std::int32_t seconds = 0;
    std::uint32_t field = 0;
    Value tz{};
};

inline std::uint32_t clock_aux32_of(const std::optional<HeldZone>& zone) {
    if (!zone) return 0;
    return (static_cast<std::uint32_t>(zone->seconds) & ((1u << OFFSET_BITS) - 1)) |
           (zone->field >> NAME_LOW_BITS) << OFFSET_BITS;
}

// The bits of a time or datetime's clock, held inline or in its ClockZoneObject.
inline std::uint64_t clock_bits(const Value& v) {
    return v.is_object() ? v.as<ClockZoneObject>()->bits : v.bits();
}
// A time or datetime of `kind` holding its tzinfo `tz` (ZONE_HELD_BIT is in its zone field).
Value held_clock(Kind kind, std::uint64_t bits, std::uint16_t aux16, std::uint32_t aux32,
                 const Value& tz);
inline Value clock_value(Kind kind, std::uint64_t bits, std::uint16_t aux16,
                         const std::optional<HeldZone>& zone) {
    if (zone && (zone->field & ZONE_HELD_BIT))
        return held_clock(kind, bits, aux16, clock_aux32_of(zone), zone->tz);
    return Value::inline_value(kind, bits, aux16, clock_aux32_of(zone));
}

inline std::uint16_t clock_aux16(bool fold, const std::optional<HeldZone>& zone) {
    const std::uint32_t field = zone ? zone->field : 0;
    return static_cast<std::uint16_t>((zone ? AWARE_BIT : 0) | (fold ? FOLD_BIT : 0) |
                                      (field & ((1u << NAME_LOW_BITS) - 1)) << 2);
}

// A time, aware when it has a zone.
inline Value make_time(std::int64_t us_of_day, bool fold = false,
                       const std::optional<HeldZone>& zone = std::nullopt) {
    return clock_value(Kind::Time, static_cast<std::uint64_t>(us_of_day), clock_aux16(fold, zone),
                       zone);
}
// The fold of a time or datetime: which of two equal wall times it is (0 or 1). It takes no
// part in comparisons, as with the fixed offsets here it never changes an instant.
inline bool value_fold(const Value& v) {
    return (v.aux16() & FOLD_BIT) != 0;
}
inline std::int64_t time_us(const Value& v) {
    return static_cast<std::int64_t>(clock_bits(v));
}
// A time and a datetime keep their zone alike: `datetime_aware`, `held_zone` and
// `datetime_offset_us` read both.

// A datetime, aware when it has a zone.
inline Value make_datetime(CivilDate d, std::int64_t us_of_day,
                           const std::optional<HeldZone>& zone = std::nullopt, bool fold = false) {
    const std::uint64_t date_bits = static_cast<std::uint64_t>(d.year) << 9 |
                                    static_cast<std::uint64_t>(d.month) << 5 |
                                    static_cast<std::uint64_t>(d.day);
    return clock_value(Kind::DateTime, date_bits << 37 | static_cast<std::uint64_t>(us_of_day),
                       clock_aux16(fold, zone), zone);
}
inline CivilDate datetime_date(const Value& v) {
    return date_of(clock_bits(v) >> 37);
}
inline std::int64_t datetime_us(const Value& v) {
    return static_cast<std::int64_t>(clock_bits(v) & ((std::uint64_t{1} << 37) - 1));
}
inline bool datetime_aware(const Value& v) {
    return (v.aux16() & AWARE_BIT) != 0;
}
// The zone of an aware time or datetime as it is held (nothing for a naive one).
inline std::optional<HeldZone> held_zone(const Value& v) {
    if (!datetime_aware(v)) return std::nullopt;
    const auto low = static_cast<std::int32_t>(v.aux32() << (32 - OFFSET_BITS));
    HeldZone zone{low >> (32 - OFFSET_BITS),
                  static_cast<std::uint32_t>(v.aux16() >> 2) | (v.aux32() >> OFFSET_BITS)
                                                                   << NAME_LOW_BITS,
                  Value()};
    if (v.is_object()) zone.tz = v.as<ClockZoneObject>()->tz;
    return zone;
}
// Whether a time or datetime holds a zone object of a script's tzinfo class.
inline bool holds_zone_object(const Value& v) {
    return (v.is(Kind::Time) || v.is(Kind::DateTime)) && v.is_object() &&
           v.as<ClockZoneObject>()->tz.is(Kind::Instance);
}

// Microseconds of a timedelta: up to 999999999 days pass 64 bits.
using Micros = __int128;

inline Value make_timedelta(Micros us) {
    return Value::inline_value(Kind::TimeDelta, static_cast<std::uint64_t>(us), 0,
                               static_cast<std::uint32_t>(static_cast<std::uint64_t>(us >> 64)));
}
inline Micros timedelta_us(const Value& v) {
    const auto high = static_cast<std::int32_t>(v.aux32());
    return static_cast<Micros>(high) * (static_cast<Micros>(1) << 64) +
           static_cast<Micros>(v.bits());
}

inline constexpr int TIMEZONE_OFFSET_BITS = 40;
// Serials are handed out up to this many; then no timezone is made (see `new_timezone`).
inline constexpr std::uint64_t TIMEZONE_SERIAL_LIMIT = std::uint64_t{1}
                                                       << (16 + 64 - TIMEZONE_OFFSET_BITS);

inline Value make_timezone(std::int64_t offset_us, std::uint32_t zone_name = 0,
                           std::uint64_t serial = 0) {
    const std::uint64_t offset_bits =
        static_cast<std::uint64_t>(offset_us) & ((std::uint64_t{1} << TIMEZONE_OFFSET_BITS) - 1);
    return Value::inline_value(Kind::TimeZone, offset_bits | serial >> 16 << TIMEZONE_OFFSET_BITS,
                               static_cast<std::uint16_t>(serial), zone_name);
}
// A timezone made as CPython's constructor makes one: timezone.utc for an unnamed zero offset,
// else a zone of its own (a fresh serial; MemoryError once the serials are used up).
Result<Value> new_timezone(std::int64_t offset_us, std::uint32_t zone_name = 0);
// A timezone's serial (see above).
inline std::uint64_t timezone_serial(const Value& tz) {
    return tz.aux16() | tz.bits() >> TIMEZONE_OFFSET_BITS << 16;
}
inline std::int64_t timezone_us(const Value& v) {
    return static_cast<std::int64_t>(v.bits() << (64 - TIMEZONE_OFFSET_BITS)) >>
           (64 - TIMEZONE_OFFSET_BITS);
}
// The fixed UTC offset of a time or datetime holding a timezone, in microseconds (0 for a
// naive one and for one holding a zone object: `utc_offset` reads every zone).
inline std::int64_t datetime_offset_us(const Value& v) {
    const auto zone = held_zone(v);
    if (!zone) return 0;
    if (zone->field & ZONE_HELD_BIT) return zone->tz.is(Kind::TimeZone) ? timezone_us(zone->tz) : 0;
    return std::int64_t{zone->seconds} * US_PER_SECOND;
}
// The name of a timezone, or of the zone of an aware time or datetime (0: none).
inline std::uint32_t zone_name(const Value& v) {
    if (v.is(Kind::TimeZone)) return v.aux32();
    const auto zone = held_zone(v);
    if (!zone) return 0;
    if (zone->field & ZONE_HELD_BIT) return zone->tz.is(Kind::TimeZone) ? zone->tz.aux32() : 0;
    return zone->field;
}
// While an instance of a script's datetime subclass is worked on through the datetime it holds
// (`body`), the zone object's methods get the instance as their dt, as CPython passes self.
class ZoneReceiver {
public:
    ZoneReceiver(const Value& body, const Value& instance);
    ~ZoneReceiver();
    ZoneReceiver(const ZoneReceiver&) = delete;
    ZoneReceiver& operator=(const ZoneReceiver&) = delete;

private:
    ZoneObjects* table_ = nullptr;
};

// A time or datetime `v` holding `zone` in place of its own.
inline Value with_zone(const Value& v, const std::optional<HeldZone>& zone) {
    if (v.is(Kind::Time)) return make_time(time_us(v), value_fold(v), zone);
    return make_datetime(datetime_date(v), datetime_us(v), zone, value_fold(v));
}
// The tzinfo of a time or datetime: None, its timezone or its zone object.
Value tzinfo_of(const Value& v);
// The zone a time or datetime holds for a zone object of a script's tzinfo class (the value
// holds the object itself).
Result<HeldZone> hold_zone_object(const Value& zone);

// What a time or datetime's zone answers, as CPython's datetime asks its tzinfo: a timezone
// answers by itself; a zone object's utcoffset(), dst() and tzname() are called with the
// datetime (None for a time) and their results checked as CPython checks them. Nothing for a
// naive value and for a method that returned None.
Result<std::optional<std::int64_t>> utc_offset(const Value& v);
Result<std::optional<std::int64_t>> dst_offset(const Value& v);
Result<std::optional<std::string>> zone_tzname(const Value& v);
// What the zone object `v` holds answered its utcoffset(), dst() or tzname() (SYM_...), checked,
// as the method returned it.
Result<Value> zone_answer(const Value& v, Symbol method);
// The same, with `arg` handed to the zone object's method in place of `v`.
Result<std::optional<std::int64_t>> utc_offset(const Value& v, const Value& arg);
// zone.fromutc(dt) of a zone object, called as CPython's astimezone calls it.
Result<Value> zone_fromutc(const Value& zone, const Value& dt);
// Whether `a` and `b` hold the same tzinfo (both naive counts), as CPython compares the
// objects before it asks them for offsets.
bool same_tzinfo(const Value& a, const Value& b);
// Records the hash a snapshot wrote for a time or datetime holding a zone object, read while no
// user code may run: the value keeps it as its own.
void remember_imported_hash(const Value& v, std::int64_t hash);
// The keys two times or two datetimes order by, as CPython's comparisons read them: their wall
// times when they hold one tzinfo or their offsets are equal, else their UTC instants; `mixed`
// when one is naive and the other aware. With `equality`, two values that PEP 495 keeps apart
// (one's offset changes with its fold) get unequal keys.
struct ClockKeys {
    __int128 a = 0;
    __int128 b = 0;
    bool mixed = false;
};
Result<ClockKeys> clock_keys(const Value& a, const Value& b, bool equality);
// The zone an aware time or datetime holds for an offset of `offset_us` named `zone_name`; an
// offset with a fraction of a second or a serial is held as its timezone.
Result<HeldZone> hold_zone(std::int64_t offset_us, std::uint32_t zone_name,
                           std::uint64_t serial = 0);
// The zone of a timezone value.
inline Result<HeldZone> hold_zone(const Value& tz) {
    return hold_zone(timezone_us(tz), zone_name(tz), timezone_serial(tz));
}
// Interns `name` in the current interpreter's symbol table, charging its memory the first time;
// 0 when there is no interpreter or the table is too large to hold it in a value.
Result<std::uint32_t> intern_zone_name(std::string_view name);
// The text of a zone name (empty for 0 or when there is no interpreter).
std::string_view zone_name_text(std::uint32_t zone_name);

// Days since 0001-01-01 plus one (date.toordinal()).
std::int64_t days_from_civil(CivilDate d);
CivilDate civil_from_days(std::int64_t ordinal);

// Monday 0 to Sunday 6.
int weekday(CivilDate d);
// 1 to 366.
int day_of_year(CivilDate d);
// The ISO 8601 year, week (1 to 53) and weekday (Monday 1 to Sunday 7).
struct IsoWeekDate {
    int year;
    int week;
    int weekday;
};
IsoWeekDate iso_calendar(CivilDate d);

// hash() as CPython's datetime module computes it.
std::int64_t hash_timedelta(Micros us);
std::int64_t hash_date(CivilDate d);
Result<std::int64_t> hash_time(const Value& v);
Result<std::int64_t> hash_datetime(const Value& v);

// Text forms.
void write_timedelta(std::string& out, Micros us);
std::string timedelta_repr(Micros us);
// "+HH:MM", with ":SS" and ".ffffff" when the offset has them.
void write_tz_offset(std::string& out, std::int64_t offset_us, bool with_colon = true);
std::string timezone_repr(std::int64_t offset_us, std::uint32_t zone_name = 0);
void write_date(std::string& out, CivilDate d);
// "HH:MM:SS" and ".ffffff" when the microseconds are not zero.
void write_time_of_day(std::string& out, std::int64_t us_of_day);
// Whether `v` is an instance of a script's class deriving from datetime.tzinfo.
bool is_script_tzinfo(const Value& v);
// The TypeError of a tzinfo argument that is neither None nor a tzinfo.
Result<void> check_tzinfo(const Value& tz);
// None, a timezone or a zone object: the zone a time or datetime holds for it (nothing for
// None).
Result<std::optional<HeldZone>> tzinfo_zone(const Value& tz);

} // namespace quorvane::value

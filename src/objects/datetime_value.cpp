#include "objects/datetime_value.hpp"

#include "objects/class_object.hpp"
#include "objects/exception_value.hpp"
#include "objects/pyhash.hpp"
#include "objects/str_object.hpp"
#include "objects/value_hooks.hpp"
#include "objects/zone_objects.hpp"
#include "runtime/memory.hpp"
#include "runtime/symbol.hpp"
#include "runtime/symbol_names.hpp"
#include "text/datetime_format.hpp"
#include "text/fill.hpp"
#include "text/str_repr.hpp"
#include "text/value_text.hpp"

namespace quorvane::value {

namespace {

// The ordinal of 1970-01-01.
constexpr std::int64_t EPOCH_ORDINAL = 719163;

std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

void append_padded(std::string& out, std::int64_t n, int width) {
    std::string digits = std::to_string(n);
    if (static_cast<int>(digits.size()) < width) out.append(width - digits.size(), '0');
    out += digits;
}

// The whole days of a duration (rounded down) and the microseconds left (0 to a day).
std::pair<std::int64_t, std::int64_t> days_and_rest(Micros us) {
    Micros days = us / US_PER_DAY;
    if (us % US_PER_DAY < 0) --days;
    return {static_cast<std::int64_t>(days), static_cast<std::int64_t>(us - days * US_PER_DAY)};
}

} // namespace

std::int64_t days_from_civil(CivilDate d) {
    // Days since 1970-01-01 in the proleptic Gregorian calendar, counted from March.
    const std::int64_t y = d.year - (d.month <= 2 ? 1 : 0);
    const std::int64_t era = floor_div(y, 400);
    const std::int64_t yoe = y - era * 400;
    const std::int64_t mp = (d.month + 9) % 12;
    const std::int64_t doy = (153 * mp + 2) / 5 + d.day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468 + EPOCH_ORDINAL;
}

CivilDate civil_from_days(std::int64_t ordinal) {
    const std::int64_t z = ordinal - EPOCH_ORDINAL + 719468;
    const std::int64_t era = floor_div(z, 146097);
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, day};
}

int weekday(CivilDate d) {
    return static_cast<int>((days_from_civil(d) + 6) % 7);
}

int day_of_year(CivilDate d) {
    return static_cast<int>(days_from_civil(d) - days_from_civil({d.year, 1, 1}) + 1);
}

namespace {

// The ordinal of the Monday of ISO week 1: the week holding the year's first Thursday.
std::int64_t iso_week1_monday(int year) {
    const std::int64_t first = days_from_civil({year, 1, 1});
    const std::int64_t first_weekday = (first + 6) % 7;
    std::int64_t monday = first - first_weekday;
    if (first_weekday > 3) monday += 7;
    return monday;
}

} // namespace

IsoWeekDate iso_calendar(CivilDate d) {
    int year = d.year;
    const std::int64_t today = days_from_civil(d);
    std::int64_t monday = iso_week1_monday(year);
    if (today < monday) {
        --year;
        monday = iso_week1_monday(year);
    } else if (today >= iso_week1_monday(year + 1)) {
        ++year;
        monday = iso_week1_monday(year);
    }
    const std::int64_t offset = today - monday;
    return {year, static_cast<int>(offset / 7 + 1), static_cast<int>(offset % 7 + 1)};
}

std::int64_t hash_timedelta(Micros us) {
    // CPython hashes the (days, seconds, microseconds) tuple.
    const auto [days, rest] = days_and_rest(us);
    pyhash::TupleHasher h;
    h.add(pyhash::hash_int(days));
    h.add(pyhash::hash_int(rest / US_PER_SECOND));
    h.add(pyhash::hash_int(rest % US_PER_SECOND));
    return h.finish();
}

std::int64_t hash_date(CivilDate d) {
    const char data[4] = {static_cast<char>(d.year >> 8), static_cast<char>(d.year & 255),
                          static_cast<char>(d.month), static_cast<char>(d.day)};
    return pyhash::hash_bytes({data, sizeof data});
}

namespace {

void time_bytes(char* out, std::int64_t us_of_day) {
    const std::int64_t seconds = us_of_day / US_PER_SECOND;
    const std::int64_t micro = us_of_day % US_PER_SECOND;
    out[0] = static_cast<char>(seconds / 3600);
    out[1] = static_cast<char>(seconds / 60 % 60);
    out[2] = static_cast<char>(seconds % 60);
    out[3] = static_cast<char>(micro >> 16);
    out[4] = static_cast<char>(micro >> 8 & 255);
    out[5] = static_cast<char>(micro & 255);
}

} // namespace

namespace {

// `v` with fold 0: CPython hashes a datetime by the offset of its first fold.
Value without_fold(const Value& v) {
    if (v.is(Kind::Time)) return make_time(time_us(v), false, held_zone(v));
    return make_datetime(datetime_date(v), datetime_us(v), held_zone(v), false);
}

} // namespace

namespace {

// The hash a value holding its zone keeps once it is computed (or a snapshot wrote it).
std::optional<std::int64_t> kept_hash(const Value& v) {
    if (!v.is_object() || !v.as<ClockZoneObject>()->hashed) return std::nullopt;
    return v.as<ClockZoneObject>()->hash;
}

std::int64_t keep_hash(const Value& v, std::int64_t hash) {
    if (v.is_object()) {
        v.as<ClockZoneObject>()->hash = hash;
        v.as<ClockZoneObject>()->hashed = true;
    }
    return hash;
}

Value zone_argument(const Value& v);

} // namespace

void remember_imported_hash(const Value& v, std::int64_t hash) {
    keep_hash(v, hash);
}

Result<std::int64_t> hash_time(const Value& v) {
    if (const auto known = kept_hash(v)) return *known;
    // An aware time hashes as the timedelta of its UTC time of day, which may be negative.
    if (const auto offset = QV_TRY(utc_offset(v)))
        return keep_hash(v, hash_timedelta(time_us(v) - *offset));
    char data[6];
    time_bytes(data, time_us(v));
    return keep_hash(v, pyhash::hash_bytes({data, sizeof data}));
}

namespace {

// What a datetime's zone gets when the datetime is hashed: the datetime (the instance of a
// subclass worked on), or at fold 1 the same at fold 0, of the same class.
Result<Value> hash_argument(const Value& v) {
    const Value self = zone_argument(v);
    if (!value_fold(v)) return self;
    if (!self.is(Kind::Instance)) return without_fold(v);
    Value twin = QV_TRY(make_instance(self.as<InstanceObject>()->cls));
    twin.as<InstanceObject>()->body = without_fold(v);
    return twin;
}

} // namespace

Result<std::int64_t> hash_datetime(const Value& v) {
    if (const auto known = kept_hash(v)) return *known;
    const CivilDate d = datetime_date(v);
    const std::int64_t us = datetime_us(v);
    const auto offset = QV_TRY(utc_offset(v, QV_TRY(hash_argument(v))));
    if (!offset) {
        char data[10] = {static_cast<char>(d.year >> 8), static_cast<char>(d.year & 255),
                         static_cast<char>(d.month), static_cast<char>(d.day)};
        time_bytes(data + 4, us);
        return keep_hash(v, pyhash::hash_bytes({data, sizeof data}));
    }
    // An aware value hashes as the timedelta from day 0 to its UTC instant.
    return keep_hash(v, hash_timedelta(days_from_civil(d) * US_PER_DAY + us - *offset));
}

void write_time_of_day(std::string& out, std::int64_t us_of_day) {
    const std::int64_t seconds = us_of_day / US_PER_SECOND;
    append_padded(out, seconds / 3600, 2);
    out += ':';
    append_padded(out, seconds / 60 % 60, 2);
    out += ':';
    append_padded(out, seconds % 60, 2);
    if (us_of_day % US_PER_SECOND) {
        out += '.';
        append_padded(out, us_of_day % US_PER_SECOND, 6);
    }
}

void write_date(std::string& out, CivilDate d) {
    append_padded(out, d.year, 4);
    out += '-';
    append_padded(out, d.month, 2);
    out += '-';
    append_padded(out, d.day, 2);
}

void write_timedelta(std::string& out, Micros us) {
    const auto [days, rest] = days_and_rest(us);
    if (days != 0) {
        out += fill("{} day{}, ", days, days == 1 || days == -1 ? "" : "s");
    }
    const std::int64_t seconds = rest / US_PER_SECOND;
    out += std::to_string(seconds / 3600);
    out += ':';
    append_padded(out, seconds / 60 % 60, 2);
    out += ':';
    append_padded(out, seconds % 60, 2);
    if (rest % US_PER_SECOND) {
        out += '.';
        append_padded(out, rest % US_PER_SECOND, 6);
    }
}

std::string timedelta_repr(Micros us) {
    const auto [days, rest] = days_and_rest(us);
    std::string parts;
    auto add = [&](const char* name, std::int64_t n) {
        if (n == 0) return;
        if (!parts.empty()) parts += ", ";
        parts += fill("{}={}", name, n);
    };
    add("days", days);
    add("seconds", rest / US_PER_SECOND);
    add("microseconds", rest % US_PER_SECOND);
    return fill("datetime.timedelta({})", parts.empty() ? std::string("0") : parts);
}

void write_tz_offset(std::string& out, std::int64_t offset_us, bool with_colon) {
    out += offset_us < 0 ? '-' : '+';
    const std::int64_t a = offset_us < 0 ? -offset_us : offset_us;
    const std::int64_t seconds = a / US_PER_SECOND;
    append_padded(out, seconds / 3600, 2);
    if (with_colon) out += ':';
    append_padded(out, seconds / 60 % 60, 2);
    if (seconds % 60 || a % US_PER_SECOND) {
        if (with_colon) out += ':';
        append_padded(out, seconds % 60, 2);
        if (a % US_PER_SECOND) {
            out += '.';
            append_padded(out, a % US_PER_SECOND, 6);
        }
    }
}

std::string timezone_repr(std::int64_t offset_us, std::uint32_t zone_name) {
    if (zone_name == 0) {
        if (offset_us == 0) return "datetime.timezone.utc";
        return fill("datetime.timezone({})", timedelta_repr(offset_us));
    }
    std::string out = fill("datetime.timezone({}, ", timedelta_repr(offset_us));
    text::append_repr_str(out, zone_name_text(zone_name));
    out += ')';
    return out;
}

Result<Value> new_timezone(std::int64_t offset_us, std::uint32_t zone_name) {
    if (offset_us == 0 && zone_name == 0) return make_timezone(0);
    Heap* heap = current_heap();
    // Serials are never reused, so no two timezones made apart are ever one object.
    const std::uint64_t serial = heap ? heap->next_serial() : 1;
    if (serial >= TIMEZONE_SERIAL_LIMIT)
        return raise_error(Exc::MemoryError, "too many timezone objects");
    return make_timezone(offset_us, zone_name, serial);
}

Value held_clock(Kind kind, std::uint64_t bits, std::uint16_t aux16, std::uint32_t aux32,
                 const Value& tz) {
    auto* o = new ClockZoneObject(bits, tz);
    // The room was checked when the zone was taken (`hold_zone`, `hold_zone_object`); past the
    // registry's bound the object stays outside the heap, as one made with no interpreter.
    Heap* heap = current_heap();
    if (heap && heap->object_count() < Object::MAX_INDEX) {
        heap->charge_unchecked(CLOCK_ZONE_SIZE);
        record_new(o, CLOCK_ZONE_SIZE);
    }
    return Value::adopt(kind, o, aux16, aux32);
}

Result<std::uint32_t> intern_zone_name(std::string_view name) {
    Heap* heap = current_heap();
    if (!heap || !heap->symbols) return 0u;
    Symbol s;
    if (!heap->symbols->find(name, s)) QV_TRY(heap->charge(name.size() + 16));
    s = heap->symbols->intern(name);
    return s.id + 1 < ZONE_NAME_LIMIT ? s.id + 1 : 0u;
}

std::string_view zone_name_text(std::uint32_t zone_name) {
    const Heap* heap = current_heap();
    if (zone_name == 0 || !heap || !heap->symbols) return {};
    return heap->symbols->text(Symbol{zone_name - 1});
}

namespace {

// Refuses a value holding its zone before it is made when its object would pass a limit.
Result<void> check_clock_room() {
    QV_TRY(charge_new(CLOCK_ZONE_SIZE));
    if (Heap* heap = current_heap()) heap->credit(CLOCK_ZONE_SIZE);
    return {};
}

} // namespace

Result<HeldZone> hold_zone(std::int64_t offset_us, std::uint32_t zone_name, std::uint64_t serial) {
    std::int64_t seconds = offset_us / US_PER_SECOND;
    std::int64_t fraction = offset_us % US_PER_SECOND;
    if (fraction < 0) {
        fraction += US_PER_SECOND;
        --seconds;
    }
    if (fraction == 0 && serial == 0)
        return HeldZone{static_cast<std::int32_t>(seconds), zone_name, Value()};
    QV_TRY(check_clock_room());
    return HeldZone{static_cast<std::int32_t>(seconds), ZONE_HELD_BIT,
                    make_timezone(offset_us, zone_name, serial)};
}

Result<std::optional<HeldZone>> tzinfo_zone(const Value& tz) {
    QV_TRY(check_tzinfo(tz));
    if (tz.is_none()) return std::nullopt;
    if (tz.is(Kind::Instance)) return hold_zone_object(tz);
    return hold_zone(tz);
}

bool is_script_tzinfo(const Value& v) {
    if (!v.is(Kind::Instance)) return false;
    const auto* c = v.as<InstanceObject>()->cls.as<ClassObject>();
    auto is_tzinfo = [](const ClassObject& k) {
        return k.module == "datetime" && k.name == "tzinfo";
    };
    if (is_tzinfo(*c)) return true;
    for (const Value& base : c->mro_rest)
        if (base.is(Kind::Class) && is_tzinfo(*base.as<ClassObject>())) return true;
    return false;
}

Result<void> check_tzinfo(const Value& tz) {
    if (tz.is_none() || tz.is(Kind::TimeZone) || is_script_tzinfo(tz)) return {};
    return raise_error(
        Exc::TypeError,
        fill("tzinfo argument must be None or of a tzinfo subclass, not type '{}'", type_name(tz)));
}

Result<HeldZone> hold_zone_object(const Value& zone) {
    QV_TRY(check_clock_room());
    return HeldZone{0, ZONE_HELD_BIT, zone};
}

namespace {

// The zone object a time or datetime holds (None when it holds none).
Value zone_object(const Value& v) {
    return holds_zone_object(v) ? v.as<ClockZoneObject>()->tz : Value::none();
}

Result<Value> call_zone(const Value& zone, Symbol method, const Value& arg) {
    const Heap* heap = current_heap();
    if (!heap || !heap->hooks || !heap->hooks->call_method)
        return raise_error(Exc::TypeError, "a tzinfo object needs an interpreter to be called");
    return heap->hooks->call_method(zone, method, Args{std::span<const Value>(&arg, 1), {}});
}

// A result of a zone object's method: an instance of a subclass of a builtin type stands for
// the value it holds.
const Value& held_value(const Value& r) {
    if (r.is(Kind::Instance) && !r.as<InstanceObject>()->body.is_none())
        return r.as<InstanceObject>()->body;
    return r;
}

// The result of utcoffset() or dst() of a zone object, checked as CPython checks it.
Result<std::optional<std::int64_t>> checked_offset(const Value& result, std::string_view method) {
    const Value& r = held_value(result);
    if (r.is_none()) return std::nullopt;
    if (!r.is(Kind::TimeDelta))
        return raise_error(
            Exc::TypeError,
            fill("tzinfo.{}() must return None or timedelta, not '{}'", method, type_name(result)));
    const Micros us = timedelta_us(r);
    if (us <= -US_PER_DAY || us >= US_PER_DAY)
        return raise_error(Exc::ValueError, "offset must be a timedelta strictly between "
                                            "-timedelta(hours=24) and timedelta(hours=24).");
    return static_cast<std::int64_t>(us);
}

// The result of tzname() of a zone object, checked as CPython checks it.
Result<std::optional<std::string>> checked_name(const Value& result) {
    const Value& r = held_value(result);
    if (r.is_none()) return std::nullopt;
    if (!r.is(Kind::String))
        return raise_error(
            Exc::TypeError,
            fill("tzinfo.tzname() must return None or a string, not '{}'", type_name(result)));
    return std::string(str_view(r));
}

// The argument a zone object's methods get for `v`: the datetime (the instance of a subclass
// being worked on through it), or None for a time.
Value zone_argument(const Value& v) {
    if (v.is(Kind::Time)) return Value::none();
    const Heap* heap = current_heap();
    if (!heap || !heap->zone_objects) return v;
    const auto& receivers = heap->zone_objects->receivers;
    for (auto it = receivers.rbegin(); it != receivers.rend(); ++it)
        if (it->first.same_payload(v)) return it->second;
    return v;
}

} // namespace

ZoneReceiver::ZoneReceiver(const Value& body, const Value& instance) {
    Heap* heap = current_heap();
    if (!body.is(Kind::DateTime) || !holds_zone_object(body) || !heap || !heap->zone_objects)
        return;
    table_ = heap->zone_objects;
    table_->receivers.emplace_back(body, instance);
}

ZoneReceiver::~ZoneReceiver() {
    if (table_) table_->receivers.pop_back();
}

Value tzinfo_of(const Value& v) {
    auto zone = held_zone(v);
    if (!zone) return Value::none();
    if (zone->field & ZONE_HELD_BIT) return std::move(zone->tz);
    return make_timezone(datetime_offset_us(v), zone_name(v));
}

Result<Value> zone_answer(const Value& v, Symbol method) {
    const Value r = QV_TRY(call_zone(tzinfo_of(v), method, zone_argument(v)));
    if (method == SYM_tzname)
        QV_TRY(checked_name(r));
    else
        QV_TRY(checked_offset(r, method == SYM_dst ? "dst" : "utcoffset"));
    return r;
}

Result<std::optional<std::int64_t>> utc_offset(const Value& v, const Value& arg) {
    const auto zone = held_zone(v);
    if (!zone) return std::nullopt;
    if (!holds_zone_object(v)) return datetime_offset_us(v);
    const Value r = QV_TRY(call_zone(zone_object(v), SYM_utcoffset, arg));
    return checked_offset(r, "utcoffset");
}

Result<std::optional<std::int64_t>> utc_offset(const Value& v) {
    return utc_offset(v, zone_argument(v));
}

Result<std::optional<std::int64_t>> dst_offset(const Value& v) {
    if (!holds_zone_object(v)) return std::nullopt;
    const Value r = QV_TRY(call_zone(zone_object(v), SYM_dst, zone_argument(v)));
    return checked_offset(r, "dst");
}

Result<std::optional<std::string>> zone_tzname(const Value& v) {
    if (!datetime_aware(v)) return std::nullopt;
    if (!holds_zone_object(v)) return utc_offset_name(datetime_offset_us(v), zone_name(v));
    return checked_name(QV_TRY(call_zone(zone_object(v), SYM_tzname, zone_argument(v))));
}

Result<Value> zone_fromutc(const Value& zone, const Value& dt) {
    return call_zone(zone, SYM_fromutc, dt);
}

namespace {

// The naive key of a time or datetime: its wall time in microseconds.
__int128 naive_key(const Value& v) {
    if (v.is(Kind::Time)) return time_us(v);
    return static_cast<__int128>(days_from_civil(datetime_date(v))) * US_PER_DAY + datetime_us(v);
}

// The key of an aware value at `offset`: its UTC instant. A time leaves out the offset's
// microseconds, as CPython does when it compares times.
__int128 aware_key(const Value& v, std::int64_t offset) {
    if (!v.is(Kind::Time)) return naive_key(v) - offset;
    std::int64_t seconds = offset / US_PER_SECOND;
    if (offset % US_PER_SECOND < 0) --seconds;
    return time_us(v) - seconds * US_PER_SECOND;
}

// PEP 495: a value whose offset changes with its fold is in a gap or a fold of its zone, and
// is equal to no value of another zone.
Result<bool> offset_changes_with_fold(const Value& v, const std::optional<std::int64_t>& offset) {
    if (!holds_zone_object(v)) return false;
    const bool fold = !value_fold(v);
    const Value flipped = v.is(Kind::Time)
                              ? make_time(time_us(v), fold, held_zone(v))
                              : make_datetime(datetime_date(v), datetime_us(v), held_zone(v), fold);
    return QV_TRY(utc_offset(flipped)) != offset;
}

} // namespace

Result<ClockKeys> clock_keys(const Value& a, const Value& b, bool equality) {
    if (same_tzinfo(a, b)) return ClockKeys{naive_key(a), naive_key(b)};
    const auto x = QV_TRY(utc_offset(a));
    const auto y = QV_TRY(utc_offset(b));
    if (x.has_value() != y.has_value()) return ClockKeys{0, 0, true};
    ClockKeys keys{naive_key(a), naive_key(b)};
    if (x != y && a.is(Kind::Time)) keys = ClockKeys{aware_key(a, *x), aware_key(b, *y)};
    if (x != y && !a.is(Kind::Time)) {
        // CPython orders datetimes of unequal offsets by their difference, which asks both
        // zones again.
        const auto x2 = QV_TRY(utc_offset(a));
        const auto y2 = QV_TRY(utc_offset(b));
        if (x2.has_value() != y2.has_value()) return ClockKeys{0, 0, true};
        if (x2 != y2) keys = ClockKeys{aware_key(a, *x2), aware_key(b, *y2)};
    }
    if (equality && keys.a == keys.b &&
        (QV_TRY(offset_changes_with_fold(a, x)) || QV_TRY(offset_changes_with_fold(b, y))))
        keys.b = keys.a + 1;
    return keys;
}

bool same_tzinfo(const Value& a, const Value& b) {
    const auto x = held_zone(a);
    const auto y = held_zone(b);
    if (!x || !y) return !x && !y;
    // Timezones without an identity of their own are compared by what they hold.
    return x->field == y->field && x->seconds == y->seconds && x->tz.same_payload(y->tz);
}

} // namespace quorvane::value

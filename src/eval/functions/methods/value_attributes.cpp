/*
 * Answers reads of data attributes on number, date and container values by comparing the requested
 * name with those the value's kind offers. A lookup ends in one of three ways: a value, an empty
 * optional when the kind has no such name, or an error when producing the value fails. Date and
 * time values are first tried against names that live on their class, then split into calendar and
 * clock parts. Nothing is cached, so derived values such as a timedelta's days or a chain's
 * parents are worked out again at each read.
 */
#include "eval/functions/methods/value_attributes.hpp"

#include <algorithm>

#include "eval/modules/module.hpp"
#include "objects/array_body.hpp"
#include "objects/chainmap_body.hpp"
#include "objects/datetime_value.hpp"
#include "objects/deque_body.hpp"
#include "objects/dict_body.hpp"
#include "objects/list_body.hpp"
#include "objects/number_objects.hpp"
#include "objects/str_object.hpp"
#include "objects/stringio_body.hpp"
#include "runtime/memory.hpp"
#include "text/value_text.hpp"

namespace quorvane::eval::functions::methods {

using value::US_PER_DAY;
using value::US_PER_SECOND;

namespace {

using Found = Result<std::optional<Value>>;

// hour, minute, second and microsecond of a time of day.
std::optional<Value> clock_part(std::int64_t us, std::string_view name) {
    // Takes microseconds since midnight, non-negative and under one day, since the hour is not
    // wrapped. For 3723000004, s is 3723, which gives hour 1, minute 2, second 3 and microsecond
    // 4.
    const std::int64_t s = us / US_PER_SECOND;
    if (name == "hour") return Value::from_int(s / 3600);
    if (name == "minute") return Value::from_int(s / 60 % 60);
    if (name == "second") return Value::from_int(s % 60);
    if (name == "microsecond") return Value::from_int(us % US_PER_SECOND);
    return std::nullopt;
}

// An unknown name gives nothing, not an error, which lets the datetime lookup go on to the clock
// parts.
std::optional<Value> calendar_part(value::CivilDate d, std::string_view name) {
    if (name == "year") return Value::from_int(d.year);
    if (name == "month") return Value::from_int(d.month);
    if (name == "day") return Value::from_int(d.day);
    return std::nullopt;
}

// The class attributes read through a value, as CPython finds them on its type: the class
// methods and min, max and resolution.
Found class_attribute(const Value& v, std::string_view name) {
    // This list is a gate: a name outside it never reaches the class, so a new class attribute
    // must be added here to be readable through a value.
    static constexpr std::string_view NAMES[] = {"fromordinal",
                                                 "fromisoformat",
                                                 "fromisocalendar",
                                                 "fromtimestamp",
                                                 "utcfromtimestamp",
                                                 "combine",
                                                 "strptime",
                                                 "min",
                                                 "max",
                                                 "resolution",
                                                 "utc"};
    if (std::find(std::begin(NAMES), std::end(NAMES), name) == std::end(NAMES)) return std::nullopt;
    std::string_view type = value::type_name(v);
    // Keeps what follows the last dot, so "datetime.date" becomes "date". Without a dot, rfind
    // gives npos, adding 1 wraps to 0, and the name stays whole.
    type.remove_prefix(type.rfind('.') + 1);
    const Value cls = QV_TRY(
        modules::module_member(modules::module_value(*modules::find_module("datetime")), type));
    Result<Value> r = modules::module_function_member(cls, name);
    // One list serves all the date and time kinds, so a class may lack a listed name. Any failure
    // of this lookup therefore counts as "not found", and the caller goes on to the instance's own
    // attributes.
    if (!r) return std::nullopt;
    return *r;
}

} // namespace

Found rational_attribute(const Value& v, std::string_view name) {
    if (name == "real") return std::optional<Value>(v);
    if (v.is(Kind::Fraction)) {
        const auto* f = v.as<value::FractionObject>();
        if (name == "numerator") return std::optional<Value>(f->numerator);
        if (name == "denominator") return std::optional<Value>(f->denominator);
        if (name == "imag") return std::optional<Value>(Value::from_int(0));
        return std::nullopt;
    }
    // What is not a Fraction is treated as a Decimal, so its zero imaginary part is a Decimal too,
    // where a Fraction gives the integer 0.
    if (name == "imag")
        return std::optional<Value>(
            QV_TRY(value::make_decimal(Value::from_int(0), 0, value::DecimalKind::Normal)));
    return std::nullopt;
}

Found datetime_attribute(const Value& v, std::string_view name) {
    if (auto found = QV_TRY(class_attribute(v, name))) return found;
    switch (v.kind()) {
    case Kind::Date: return calendar_part(value::date_of(v), name);
    case Kind::Time:
    case Kind::DateTime:
        if (name == "tzinfo") return std::optional<Value>(value::tzinfo_of(v));
        if (name == "fold") return std::optional<Value>(Value::from_int(value::value_fold(v)));
        // A time stops here because it has no calendar part; a datetime tries the calendar names
        // first and then the clock names.
        if (v.is(Kind::Time)) return clock_part(value::time_us(v), name);
        if (auto part = calendar_part(value::datetime_date(v), name)) return part;
        return clock_part(value::datetime_us(v), name);
    case Kind::TimeDelta: {
        // Normalised as CPython keeps them: 0 <= seconds < 86400, 0 <= microseconds < 10^6.
        const value::Micros us = value::timedelta_us(v);
        // C++ division truncates toward zero, so a negative remainder means the day count must
        // drop by one to round down. For minus one hour the quotient is 0 and the remainder
        // negative: days becomes -1 and rest 82800000000, read as 82800 seconds and 0
        // microseconds. Exactly minus one day leaves no remainder and stays at -1.
        value::Micros days = us / US_PER_DAY;
        if (us % US_PER_DAY < 0) --days;
        const auto rest = static_cast<std::int64_t>(us - days * US_PER_DAY);
        if (name == "days")
            return std::optional<Value>(Value::from_int(static_cast<std::int64_t>(days)));
        if (name == "seconds") return std::optional<Value>(Value::from_int(rest / US_PER_SECOND));
        if (name == "microseconds")
            return std::optional<Value>(Value::from_int(rest % US_PER_SECOND));
        return std::nullopt;
    }
    default: return std::nullopt;
    }
}

Found container_attribute(const Value& v, std::string_view name) {
    if (v.is(Kind::Array)) {
        const char code = value::array_typecode(v);
        if (name == "typecode")
            return std::optional<Value>(QV_TRY(value::make_str(std::string(1, code))));
        if (name == "itemsize")
            return std::optional<Value>(
                Value::from_int(static_cast<std::int64_t>(value::array_itemsize(code))));
        return std::nullopt;
    }
    if (v.is(Kind::Deque)) {
        if (name != "maxlen") return std::nullopt;
        const auto& maxlen = v.as<value::DequeBody>()->maxlen;
        // An unbounded deque has the attribute with the value None, which differs from the empty
        // optional for an unknown name. The test is for presence, so a limit of 0 is still
        // reported as 0.
        if (!maxlen) return std::optional<Value>(Value::none());
        return std::optional<Value>(Value::from_int(static_cast<std::int64_t>(*maxlen)));
    }
    if (v.is(Kind::DefaultDict)) {
        if (name != "default_factory") return std::nullopt;
        return std::optional<Value>(v.as<value::DefaultDictBody>()->factory);
    }
    if (v.is(Kind::StringIO)) {
        if (name == "newlines")
            return std::optional<Value>(
                QV_TRY(value::stringio_newlines(*v.as<value::StringIoBody>())));
        if (name != "closed") return std::nullopt;
        return std::optional<Value>(Value::from_bool(v.as<value::StringIoBody>()->closed));
    }
    if (!v.is(Kind::ChainMap)) return std::nullopt;
    if (name == "maps") return std::optional<Value>(v.as<value::ChainMapBody>()->maps);
    if (name != "parents") return std::nullopt;
    const std::vector<Value> maps = value::chain_maps(v);
    // Drops the first map. The check for an empty list keeps the start iterator from moving past
    // the end. Three maps leave the last two; a single map leaves none, and the new chain then
    // gets a fresh empty dict.
    std::vector<Value> rest(maps.begin() + (maps.empty() ? 0 : 1), maps.end());
    // ChainMap() of no maps holds one new empty dict.
    if (rest.empty()) rest.push_back(QV_TRY(value::make_dict()));
    return std::optional<Value>(QV_TRY(value::make_chainmap(std::move(rest))));
}

} // namespace quorvane::eval::functions::methods

// fromisoformat of date, datetime and time. The parse follows CPython's own, step by step, on
// the UTF-8 text with its terminating NUL, so the same strings are accepted and refused.
#include <string>

#include "eval/api/signature.hpp"
#include "eval/modules/datetime/datetime_fields.hpp"
#include "eval/modules/datetime/datetime_parsing.hpp"
#include "objects/datetime_value.hpp"
#include "objects/exception_value.hpp"
#include "objects/str_object.hpp"
#include "text/fill.hpp"
#include "text/unicode.hpp"
#include "text/value_text.hpp"

namespace quorvane::eval::modules::datetime {

namespace {

using value::CivilDate;

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// `count` digits appended to *out; null at a character that is no digit.
const char* parse_digits(const char* p, int* out, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i, ++p) {
        if (!is_digit(*p)) return nullptr;
        *out = *out * 10 + (*p - '0');
    }
    return p;
}

// The date of an ISO year, week and weekday; false when the week or day is out of range.
bool iso_to_civil(int iso_year, int week, int weekday, CivilDate& out) {
    const std::int64_t jan1 = value::days_from_civil({iso_year, 1, 1});
    if (week <= 0 || week >= 53) {
        // A year has week 53 when it starts on a Thursday, or on a Wednesday in a leap year.
        const std::int64_t first = (jan1 + 6) % 7;
        if (week != 53 || !(first == 3 || (first == 2 && is_leap(iso_year)))) return false;
    }
    if (weekday <= 0 || weekday >= 8) return false;
    // The Monday of week 1: the week holding the year's first Thursday.
    const std::int64_t jan1_weekday = (jan1 + 6) % 7;
    std::int64_t week1_monday = jan1 - jan1_weekday;
    if (jan1_weekday > 3) week1_monday += 7;
    out = value::civil_from_days(week1_monday + (week - 1) * 7 + weekday - 1);
    return true;
}

// YYYY-MM-DD, YYYYMMDD, YYYY-Www[-D], YYYYWww[D] in the first `len` bytes.
bool parse_date(const char* text, std::size_t len, int& year, int& month, int& day) {
    const char* p = parse_digits(text, &year, 4);
    if (!p) return false;
    const bool separated = *p == '-';
    if (separated) ++p;
    if (*p == 'W') {
        ++p;
        int week = 0, weekday = 0;
        p = parse_digits(p, &week, 2);
        if (!p) return false;
        if (static_cast<std::size_t>(p - text) < len) {
            if (separated && *p++ != '-') return false;
            p = parse_digits(p, &weekday, 1);
            if (!p) return false;
        } else {
            weekday = 1;
        }
        CivilDate d;
        if (year < 1) {
            // Year 0 has no week 53 here and no valid month: CPython's day count goes wrong.
            if (week <= 0 || week >= 53 || weekday <= 0 || weekday >= 8) return false;
            year = 1, month = 0, day = 1;
            return true;
        }
        if (!iso_to_civil(year, week, weekday, d)) return false;
        year = d.year, month = d.month, day = d.day;
        return true;
    }
    p = parse_digits(p, &month, 2);
    if (!p) return false;
    if (separated && *p++ != '-') return false;
    return parse_digits(p, &day, 2) != nullptr;
}

// HH[:MM[:SS[.f+]]] or HH[MM[SS[.f+]]] up to `end`: -1 malformed, 0 ended exactly, 1 more text
// follows.
int parse_clock(const char* p, const char* end, int fields[4]) {
    bool separated = true;
    for (int i = 0; i < 3; ++i) {
        p = parse_digits(p, &fields[i], 2);
        if (!p) return -1;
        const char c = *p++;
        if (i == 0) separated = c == ':';
        if (p >= end) return c != '\0';
        if (separated && c == ':') continue;
        if (c == '.' || c == ',') break;
        if (separated) return -1;
        --p;
    }
    const std::size_t remaining = static_cast<std::size_t>(end - p);
    const std::size_t digits = remaining < 6 ? remaining : 6;
    if (digits == 0) return -1;
    p = parse_digits(p, &fields[3], digits);
    if (!p) return -1;
    static constexpr int SCALE[] = {100000, 10000, 1000, 100, 10, 1};
    fields[3] *= SCALE[digits - 1];
    while (is_digit(*p)) ++p; // digits past the microseconds are dropped
    return *p != '\0';
}

struct ClockParse {
    int fields[4] = {}; // hour, minute, second, microsecond
    bool aware = false;
    std::int64_t offset_us = 0;
};

// A time with an optional "Z" or [+-]HH[:MM[:SS[.f]]] offset, in `len` bytes.
bool parse_time(const char* text, std::size_t len, ClockParse& out) {
    const char* end = text + len;
    const char* tz = text;
    do {
        if (*tz == 'Z' || *tz == '+' || *tz == '-') break;
    } while (++tz < end);
    const int rv = parse_clock(text, tz, out.fields);
    if (rv < 0) return false;
    if (tz == end) return rv == 0;
    out.aware = true;
    if (*tz == 'Z') return tz[1] == '\0';
    const int sign = *tz == '-' ? -1 : 1;
    int offset[4] = {};
    if (parse_clock(tz + 1, end, offset) != 0) return false;
    out.offset_us =
        sign *
        ((offset[0] * 3600LL + offset[1] * 60LL + offset[2]) * value::US_PER_SECOND + offset[3]);
    return true;
}

// Where the time starts in a datetime text (the separator's byte), as CPython decides it.
std::size_t separator_at(const std::string& s) {
    const std::size_t len = s.size();
    if (len == 7) return 7;
    if (s[4] == '-') {
        if (s[5] != 'W') return 10;
        if (len > 8 && s[8] == '-') {
            if (len == 9) return std::string::npos;
            if (len > 10 && is_digit(s[10])) return 8;
            return 10;
        }
        return 8;
    }
    if (s[4] != 'W') return 8;
    std::size_t i = 7;
    while (i < len && is_digit(s[i])) ++i;
    if (i < 9) return i;
    return i % 2 == 0 ? 7 : 8;
}

// The one argument of `qualname`, a str; TypeError "fromisoformat: argument must be str".
Result<Value> iso_text(std::string_view qualname, const Args& args) {
    const Value& text = *QV_TRY(one(Signature(qualname, 1, 1, Wording::Exact), args));
    if (!text.is(Kind::String))
        return value::raise_error(Exc::TypeError, "fromisoformat: argument must be str");
    return text;
}

std::unexpected<EvalError> invalid(const Value& text) {
    auto repr = value::repr(text);
    if (!repr) return std::unexpected(std::move(repr).error());
    return value::raise_error(Exc::ValueError, fill("Invalid isoformat string: {}", *repr));
}

// The zone of a parsed offset, None for UTC. CPython reads an offset of no whole second as UTC,
// dropping its microseconds ("-00:00:00.000001" is UTC).
Result<Value> clock_timezone(const ClockParse& c) {
    if (!c.aware || c.offset_us / value::US_PER_SECOND == 0) return Value::none();
    return checked_timezone(c.offset_us);
}

} // namespace

Result<Value> date_fromisoformat(const Args& args) {
    const Value arg = QV_TRY(iso_text("date.fromisoformat", args));
    const std::string text(value::str_view(arg));
    int year = 0, month = 0, day = 0;
    const std::size_t len = text.size();
    if ((len != 7 && len != 8 && len != 10) || !parse_date(text.c_str(), len, year, month, day))
        return invalid(arg);
    const CivilDate d = QV_TRY(checked_civil(year, month, day));
    return value::make_date(d.year, d.month, d.day);
}

Result<Value> datetime_fromisoformat(const Args& args) {
    const Value arg = QV_TRY(iso_text("datetime.fromisoformat", args));
    std::string text(value::str_view(arg));
    if (value::str_length(arg) < 7) return invalid(arg);
    // Any character may separate the date from the time: a non-ASCII one where a separator can
    // stand (character 7, 8 or 10) reads as 'T'.
    std::size_t byte = 0;
    for (std::size_t index = 0; byte < text.size() && index <= 10; ++index) {
        std::size_t next = byte;
        unicode::decode(text, next);
        if ((index == 7 || index == 8 || index == 10) && next - byte > 1) {
            text = fill("{}T{}", text.substr(0, byte), text.substr(next));
            break;
        }
        byte = next;
    }
    const std::size_t sep = separator_at(text);
    int year = 0, month = 0, day = 0;
    if (!parse_date(text.c_str(), sep, year, month, day)) return invalid(arg);
    ClockParse clock;
    if (sep != std::string::npos && text.size() > sep &&
        !parse_time(text.c_str() + sep + 1, text.size() - sep - 1, clock))
        return invalid(arg);
    const Value tz = QV_TRY(clock_timezone(clock));
    const CivilDate d = QV_TRY(checked_civil(year, month, day));
    const std::int64_t us =
        QV_TRY(checked_clock(clock.fields[0], clock.fields[1], clock.fields[2], clock.fields[3]));
    if (!clock.aware) return value::make_datetime(d, us);
    const std::int64_t offset = tz.is_none() ? 0 : value::timezone_us(tz);
    return value::make_datetime(d, us,
                                QV_TRY(value::hold_zone(QV_TRY(value::new_timezone(offset)))));
}

Result<Value> time_fromisoformat(const Args& args) {
    const Value arg = QV_TRY(iso_text("time.fromisoformat", args));
    const std::string text(value::str_view(arg));
    const std::size_t skip = !text.empty() && text[0] == 'T' ? 1 : 0;
    ClockParse clock;
    if (!parse_time(text.c_str() + skip, text.size() - skip, clock)) return invalid(arg);
    const Value tz = QV_TRY(clock_timezone(clock));
    const std::int64_t us =
        QV_TRY(checked_clock(clock.fields[0], clock.fields[1], clock.fields[2], clock.fields[3]));
    if (!clock.aware) return value::make_time(us);
    const std::int64_t offset = tz.is_none() ? 0 : value::timezone_us(tz);
    return value::make_time(us, false,
                            QV_TRY(value::hold_zone(QV_TRY(value::new_timezone(offset)))));
}

} // namespace quorvane::eval::modules::datetime

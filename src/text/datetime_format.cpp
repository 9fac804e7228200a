#include "text/datetime_format.hpp"

#include <algorithm>

#include "runtime/check_point.hpp"
#include "runtime/memory.hpp"

namespace quorvane::value {

namespace {

constexpr std::string_view DAY_NAMES[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                          "Friday", "Saturday", "Sunday"};
constexpr std::string_view MONTH_NAMES[] = {"January",   "February", "March",    "April",
                                            "May",       "June",     "July",     "August",
                                            "September", "October",  "November", "December"};

// The flags and width of a directive, as glibc reads them: `pad` '-' for none, '_' for spaces,
// '0' for zeros (0: the directive's own); '^' upper case; '#' the other case.
struct Flags {
    char pad = 0;
    bool upper = false;
    bool swap = false;
    int width = 0;
};

// A number of at least `digits` digits padded with the directive's `pad`, as the flags change
// it: '-' pads only to a width given, with spaces.
void number(std::string& out, std::int64_t n, int digits, char pad, const Flags& flags) {
    int width = std::max(digits, flags.width);
    if (flags.pad == '-') width = flags.width;
    if (flags.pad == '_' || flags.pad == '-') pad = ' ';
    if (flags.pad == '0') pad = '0';
    std::string text = std::to_string(n < 0 ? -n : n);
    if (n < 0) out += '-';
    if (static_cast<int>(text.size()) < width) out.append(width - text.size(), pad);
    out += text;
}

// A text: upper case for '^' (and for '#' when `swap_upper`, where '#' makes other texts lower
// case), padded with spaces (zeros for '0') to the width.
void word(std::string& out, std::string_view w, const Flags& flags, bool swap_upper = false) {
    const bool lower = flags.swap && !swap_upper;
    const bool upper = !lower && (flags.upper || flags.swap);
    std::string text(w);
    for (char& c : text) {
        if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        if (lower && c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    }
    if (static_cast<int>(text.size()) < flags.width)
        out.append(flags.width - text.size(), flags.pad == '0' ? '0' : ' ');
    out += text;
}

Result<void> format_into(std::string& out, std::string_view pattern, const DateTimeFields& f,
                         const Heap* heap);

// A directive made of others, as one text.
void composite(std::string& out, std::string_view pattern, const Flags& flags,
               const DateTimeFields& f) {
    std::string text;
    (void)format_into(text, pattern, f, nullptr);
    word(out, text, {flags.pad, flags.upper, false, flags.width});
}

void directive(std::string& out, char d, const Flags& flag, const DateTimeFields& f) {
    const CivilDate& date = f.date;
    const std::int64_t seconds = f.us_of_day / US_PER_SECOND;
    const int hour = static_cast<int>(seconds / 3600);
    const int wday = weekday(date);         // Monday 0
    const int sunday_wday = (wday + 1) % 7; // Sunday 0
    const int yday = day_of_year(date) - 1; // from 0
    switch (d) {
    case 'a': word(out, DAY_NAMES[wday].substr(0, 3), flag, true); break;
    case 'A': word(out, DAY_NAMES[wday], flag, true); break;
    case 'b':
    case 'h': word(out, MONTH_NAMES[date.month - 1].substr(0, 3), flag, true); break;
    case 'B': word(out, MONTH_NAMES[date.month - 1], flag, true); break;
    case 'c': composite(out, "%a %b %e %H:%M:%S %Y", flag, f); break;
    case 'C': number(out, date.year / 100, 1, '0', flag); break;
    case 'd': number(out, date.day, 2, '0', flag); break;
    case 'D':
    case 'x': composite(out, "%m/%d/%y", flag, f); break;
    case 'e': number(out, date.day, 2, ' ', flag); break;
    case 'F': composite(out, "%Y-%m-%d", flag, f); break;
    case 'f': number(out, f.us_of_day % US_PER_SECOND, 6, '0', flag); break;
    case 'g': number(out, iso_calendar(date).year % 100, 2, '0', flag); break;
    case 'G': number(out, iso_calendar(date).year, 1, '0', flag); break;
    case 'H': number(out, hour, 2, '0', flag); break;
    case 'I': number(out, (hour + 11) % 12 + 1, 2, '0', flag); break;
    case 'j': number(out, yday + 1, 3, '0', flag); break;
    case 'k': number(out, hour, 2, ' ', flag); break;
    case 'l': number(out, (hour + 11) % 12 + 1, 2, ' ', flag); break;
    case 'm': number(out, date.month, 2, '0', flag); break;
    case 'M': number(out, seconds / 60 % 60, 2, '0', flag); break;
    case 'n': word(out, "\n", flag); break;
    case 'p': word(out, hour < 12 ? "AM" : "PM", flag); break;
    case 'P': word(out, hour < 12 ? "am" : "pm", {flag.pad, false, false, flag.width}); break;
    case 'r': composite(out, "%I:%M:%S %p", flag, f); break;
    case 'R': composite(out, "%H:%M", flag, f); break;
    case 's': {
        // Seconds since the epoch, the naive fields read as UTC (there is no local zone).
        const std::int64_t days = days_from_civil(date) - days_from_civil({1970, 1, 1});
        number(out, days * 86400 + seconds, 1, '0', flag);
        break;
    }
    case 'S': number(out, seconds % 60, 2, '0', flag); break;
    case 't': word(out, "\t", flag); break;
    case 'T':
    case 'X': composite(out, "%H:%M:%S", flag, f); break;
    case 'u': number(out, wday + 1, 1, '0', flag); break;
    case 'U': number(out, (yday + 7 - sunday_wday) / 7, 2, '0', flag); break;
    case 'V': number(out, iso_calendar(date).week, 2, '0', flag); break;
    case 'w': number(out, sunday_wday, 1, '0', flag); break;
    case 'W': number(out, (yday + 7 - wday) / 7, 2, '0', flag); break;
    case 'y': number(out, date.year % 100, 2, '0', flag); break;
    case 'Y': number(out, date.year, 1, '0', flag); break;
    case 'z':
        if (f.offset_us) write_tz_offset(out, *f.offset_us, false);
        break;
    case 'Z':
        if (f.tzname)
            out += *f.tzname;
        else if (f.offset_us)
            out += utc_offset_name(*f.offset_us, f.zone_name);
        break;
    case '%': word(out, "%", flag); break;
    default: break;
    }
}

// Each directive is an operation of the run of `heap` (none for a fixed pattern), and the text so
// far is held against its memory limit, as a pattern of millions of directives asks.
Result<void> format_into(std::string& out, std::string_view pattern, const DateTimeFields& f,
                         const Heap* heap) {
    static constexpr std::string_view KNOWN = "aAbBcCdDeFfgGhHIjklmMnpPrRsStTuUVwWxXyYzZ%";
    static constexpr std::string_view FLAGS = "-_0^#";
    static constexpr std::string_view WITH_E = "cCnpPrRstTuxXyY%";
    static constexpr std::string_view WITH_O = "bBCdegGhHIjklmMnpPrRsStTuUVwWy%";
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%' || i + 1 == pattern.size()) {
            out += pattern[i];
            continue;
        }
        QV_TRY(text_step(heap, out));
        std::size_t j = i + 1;
        Flags flags;
        for (; j < pattern.size() && FLAGS.find(pattern[j]) != std::string_view::npos; ++j) {
            if (pattern[j] == '^')
                flags.upper = true;
            else if (pattern[j] == '#')
                flags.swap = true;
            else
                flags.pad = pattern[j];
        }
        for (; j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9'; ++j)
            flags.width = std::min(flags.width * 10 + (pattern[j] - '0'), 4096);
        char modifier = 0;
        if (j < pattern.size() && (pattern[j] == 'E' || pattern[j] == 'O')) modifier = pattern[j++];
        const char d = j < pattern.size() ? pattern[j] : 0;
        // Only "%f", "%z" and "%Z" themselves are CPython's: it rewrites them before glibc sees
        // the pattern, and glibc knows no 'f' and writes nothing for a zone it was not given.
        // glibc's E and O modifiers stand before the conversions they fit.
        const bool plain = j == i + 1;
        const bool known = d != 0 && KNOWN.find(d) != std::string_view::npos &&
                           (d != 'f' || plain) &&
                           (modifier != 'E' || WITH_E.find(d) != std::string_view::npos) &&
                           (modifier != 'O' || WITH_O.find(d) != std::string_view::npos);
        if ((d == 'z' || d == 'Z') && !plain) {
            // glibc, given no zone, writes %z as nothing and %Z as an empty name.
            if (d == 'Z') word(out, "", flags);
            i = j;
            continue;
        }
        if (!known) {
            // glibc copies a directive it does not know, with the width and case asked.
            const std::size_t end = std::min(j + 1, pattern.size());
            word(out, pattern.substr(i, end - i), {flags.pad, flags.upper, false, flags.width});
            i = end - 1;
            continue;
        }
        directive(out, d, flags, f);
        i = j;
    }
    return {};
}

} // namespace

Result<std::string> strftime(std::string_view pattern, const DateTimeFields& f) {
    std::string out;
    QV_TRY(format_into(out, pattern, f, current_heap()));
    return out;
}

std::string utc_offset_name(std::int64_t offset_us, std::uint32_t zone_name) {
    if (zone_name != 0) return std::string(zone_name_text(zone_name));
    if (offset_us == 0) return "UTC";
    std::string out = "UTC";
    write_tz_offset(out, offset_us, true);
    return out;
}

std::string ctime_text(const DateTimeFields& f) {
    std::string out;
    (void)format_into(out, "%a %b %e %H:%M:%S ", f, nullptr);
    number(out, f.date.year, 4, '0', {});
    return out;
}

} // namespace quorvane::value

#include "text/datetime_format.hpp"

namespace quorvane::value {

namespace {

constexpr std::string_view DAY_NAMES[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                          "Friday", "Saturday", "Sunday"};
constexpr std::string_view MONTH_NAMES[] = {"January",   "February", "March",    "April",
                                            "May",       "June",     "July",     "August",
                                            "September", "October",  "November", "December"};

// A number by glibc's padding flags: '-' none, '_' spaces, '0' zeros, else the default pad.
void number(std::string& out, std::int64_t n, int width, char pad, char flag) {
    if (flag == '-') width = 0;
    if (flag == '_') pad = ' ';
    if (flag == '0') pad = '0';
    std::string digits = std::to_string(n < 0 ? -n : n);
    if (n < 0) out += '-';
    if (static_cast<int>(digits.size()) < width) out.append(width - digits.size(), pad);
    out += digits;
}

void word(std::string& out, std::string_view w, char flag) {
    for (char c : w) out += flag == '^' && c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

void format_into(std::string& out, std::string_view pattern, const DateTimeFields& f);

void directive(std::string& out, char d, char flag, const DateTimeFields& f) {
    const CivilDate& date = f.date;
    const std::int64_t seconds = f.us_of_day / US_PER_SECOND;
    const int hour = static_cast<int>(seconds / 3600);
    const int wday = weekday(date);         // Monday 0
    const int sunday_wday = (wday + 1) % 7; // Sunday 0
    const int yday = day_of_year(date) - 1; // from 0
    switch (d) {
    case 'a': word(out, DAY_NAMES[wday].substr(0, 3), flag); break;
    case 'A': word(out, DAY_NAMES[wday], flag); break;
    case 'b':
    case 'h': word(out, MONTH_NAMES[date.month - 1].substr(0, 3), flag); break;
    case 'B': word(out, MONTH_NAMES[date.month - 1], flag); break;
    case 'c': format_into(out, "%a %b %e %H:%M:%S %Y", f); break;
    case 'C': number(out, date.year / 100, 1, '0', flag); break;
    case 'd': number(out, date.day, 2, '0', flag); break;
    case 'D':
    case 'x': format_into(out, "%m/%d/%y", f); break;
    case 'e': number(out, date.day, 2, ' ', flag); break;
    case 'F': format_into(out, "%Y-%m-%d", f); break;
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
    case 'n': out += '\n'; break;
    case 'p': out += hour < 12 ? "AM" : "PM"; break;
    case 'P': out += hour < 12 ? "am" : "pm"; break;
    case 'r': format_into(out, "%I:%M:%S %p", f); break;
    case 'R': format_into(out, "%H:%M", f); break;
    case 's': {
        // Seconds since the epoch, the naive fields read as UTC (there is no local zone).
        const std::int64_t days = days_from_civil(date) - days_from_civil({1970, 1, 1});
        number(out, days * 86400 + seconds, 1, '0', flag);
        break;
    }
    case 'S': number(out, seconds % 60, 2, '0', flag); break;
    case 't': out += '\t'; break;
    case 'T':
    case 'X': format_into(out, "%H:%M:%S", f); break;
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
        if (f.offset_us) out += utc_offset_name(*f.offset_us, f.zone_name);
        break;
    case '%': out += '%'; break;
    default: break;
    }
}

void format_into(std::string& out, std::string_view pattern, const DateTimeFields& f) {
    static constexpr std::string_view KNOWN = "aAbBcCdDeFfgGhHIjklmMnpPrRsStTuUVwWxXyYzZ%";
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%' || i + 1 == pattern.size()) {
            out += pattern[i];
            continue;
        }
        std::size_t j = i + 1;
        char flag = 0;
        if (pattern[j] == '-' || pattern[j] == '_' || pattern[j] == '0' || pattern[j] == '^')
            flag = pattern[j++];
        if (j < pattern.size() && (pattern[j] == 'E' || pattern[j] == 'O')) ++j;
        // Only "%f" itself names the microseconds: CPython rewrites it before glibc sees the
        // pattern, and glibc knows no 'f'.
        const bool known = j < pattern.size() && KNOWN.find(pattern[j]) != std::string_view::npos &&
                           (pattern[j] != 'f' || j == i + 1);
        if (!known) {
            out += pattern.substr(i, j - i);
            i = j - 1;
            continue;
        }
        directive(out, pattern[j], flag, f);
        i = j;
    }
}

} // namespace

std::string strftime(std::string_view pattern, const DateTimeFields& f) {
    std::string out;
    format_into(out, pattern, f);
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
    std::string out = strftime("%a %b %e %H:%M:%S ", f);
    number(out, f.date.year, 4, '0', 0);
    return out;
}

} // namespace quorvane::value

// strftime as CPython formats dates and times on glibc in the C locale, and the fixed text
// forms of the datetime methods.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "objects/datetime_value.hpp"
#include "objects/error.hpp"

namespace quorvane::value {

// What a pattern can show: the calendar date, the time of day and, for an aware value, its
// UTC offset. Dates format with midnight; times with 1900-01-01.
struct DateTimeFields {
    CivilDate date;
    std::int64_t us_of_day = 0;
    std::optional<std::int64_t> offset_us;
    // The zone's name (%Z), when it has one.
    std::uint32_t zone_name = 0;
    // What %Z shows when the zone was asked for its name (its tzname(), empty for None).
    std::optional<std::string> tzname;
};

// Fails at the run's limits: a pattern may ask for a huge text.
Result<std::string> strftime(std::string_view pattern, const DateTimeFields& f);

// The zone's own name when it has one, else "UTC" for a zero offset, else "UTC+HH:MM" with
// seconds and microseconds when present.
std::string utc_offset_name(std::int64_t offset_us, std::uint32_t zone_name = 0);

// "Fri Jan  5 03:04:05 2024".
std::string ctime_text(const DateTimeFields& f);

} // namespace quorvane::value

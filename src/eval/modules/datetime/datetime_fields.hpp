// The field checks every datetime constructor shares (the classes, fromisoformat, strptime,
// fromordinal), with the constructors' messages: "month must be in 1..12", "hour must be in
// 0..23", ...
#pragma once

#include <cstdint>

#include "objects/datetime_value.hpp"
#include "objects/error.hpp"

namespace quorvane::eval::modules::datetime {

inline constexpr std::int64_t US_PER_MINUTE = 60 * value::US_PER_SECOND;
inline constexpr std::int64_t US_PER_HOUR = 60 * US_PER_MINUTE;

bool is_leap(std::int64_t year);
// An int field of a constructor or replace(): OverflowError past a C int, TypeError
// "'{}' object cannot be interpreted as an integer" for what is no integer.
Result<std::int64_t> int_field(const Value& v);
int days_in_month(std::int64_t year, std::int64_t month);

// ValueError "year {} is out of range", "month must be in 1..12", "day is out of range for
// month".
Result<value::CivilDate> checked_civil(std::int64_t year, std::int64_t month, std::int64_t day);
// The microseconds of the day; ValueError "{} must be in 0..{}" for a field out of range.
Result<std::int64_t> checked_clock(std::int64_t hour, std::int64_t minute, std::int64_t second,
                                   std::int64_t microsecond);
// timezone(timedelta(microseconds=offset_us)): ValueError "offset must be a timedelta strictly
// between -timedelta(hours=24) and timedelta(hours=24), not {}." otherwise.
Result<Value> checked_timezone(std::int64_t offset_us);
// The date of an ordinal (date.fromordinal): ValueError "ordinal must be >= 1", and the
// year's range error past 9999-12-31.
Result<value::CivilDate> checked_ordinal(std::int64_t ordinal);

} // namespace quorvane::eval::modules::datetime

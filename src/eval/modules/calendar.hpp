// What the calendar module keeps between calls: the first weekday its module functions use,
// which setfirstweekday changes.
#pragma once

#include <optional>

#include "objects/error.hpp"

namespace quorvane::eval::modules {

// The first weekday, when the module's calendar is made and its weekday is not Monday's 0.
std::optional<Value> calendar_first_weekday();
// Gives the module's calendar the first weekday `day`, making the calendar when it is not made.
Result<void> set_calendar_first_weekday(Value day);

} // namespace quorvane::eval::modules

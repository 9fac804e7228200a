// The text parsers of the datetime classes: fromisoformat (every form CPython 3.11 accepts:
// calendar and ISO week dates, basic and extended times, "Z" and offsets) and strptime.
#pragma once

#include "objects/args.hpp"
#include "objects/error.hpp"

namespace quorvane::eval::modules::datetime {

Result<Value> date_fromisoformat(const Args& args);
Result<Value> datetime_fromisoformat(const Args& args);
Result<Value> time_fromisoformat(const Args& args);
// datetime.strptime(date_string, format), with the C locale's names.
Result<Value> datetime_strptime(const Args& args);

} // namespace quorvane::eval::modules::datetime

// The timestamp constructors of date and datetime: a number of seconds since the epoch, read in
// UTC, the sandbox's only zone.
#pragma once

#include "objects/args.hpp"
#include "objects/error.hpp"

namespace quorvane::eval::modules::datetime {

// datetime.fromtimestamp(timestamp, tz=None): naive UTC without tz, else the time in tz.
Result<Value> datetime_fromtimestamp(const Args& args);
// datetime.utcfromtimestamp(timestamp): naive UTC.
Result<Value> datetime_utcfromtimestamp(const Args& args);
// date.fromtimestamp(timestamp).
Result<Value> date_fromtimestamp(const Args& args);

} // namespace quorvane::eval::modules::datetime

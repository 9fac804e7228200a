// re.DEBUG's listing of a pattern: its parse tree and its compiled program as CPython prints
// them, on the run's output.
#pragma once

#include <cstdint>

#include "objects/error.hpp"

namespace quorvane::eval::modules {

// Prints the listing of `pattern` (a str or bytes that compiles under `flags`).
Result<void> print_debug(const Value& pattern, std::int64_t flags);

} // namespace quorvane::eval::modules

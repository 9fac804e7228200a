// re.DEBUG's listing of a pattern: its parse tree and its compiled program as CPython prints
// them, on the run's output.
#pragma once

#include <cstdint>

#include "objects/error.hpp"

namespace quorvane::eval::modules::re {

// Prints the listing of `pattern` (a str or bytes that compiles under `flags`); with
// `tree_only`, its parse tree alone (a pattern that is read but does not compile).
Result<void> print_debug(const Value& pattern, std::int64_t flags, bool tree_only = false);

} // namespace quorvane::eval::modules::re

// The text of a wall-clock span in messages: "2s", "1.5s", "250ms", "1.5ms", "12µs", "0ns".
#pragma once

#include <string>

#include "runtime/limits.hpp"

namespace quorvane::tools {

// Exact: the largest unit the span reaches, with every significant digit of the fraction.
std::string duration_text(const Duration& d);

} // namespace quorvane::tools

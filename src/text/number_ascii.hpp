// The ASCII text in which int(), float(), complex(), Fraction() and Decimal() read a str that
// is not ASCII, as CPython transforms it before it parses.
#pragma once

#include <string>
#include <string_view>

#include "objects/error.hpp"

namespace quorvane::text {

// Unicode whitespace becomes a space and decimal digits of any script their ASCII digits; the
// text ends with '?' at the first other character past ASCII, which no number grammar takes,
// so a parse still counts the digits before it (int() checks their number first). The walk
// charges its bytes as a native loop over a text does.
Result<std::string> ascii_number_text(std::string_view text);

} // namespace quorvane::text

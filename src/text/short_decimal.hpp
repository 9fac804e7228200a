// Short plain decimal text, the common argument of int() and float(), read in one pass. The
// full parses (numeric/number_text.hpp, numeric/float_text.hpp) copy and check the text in
// steps that a few digits do not need; these readers answer only text whose value they know
// exactly, in at most 64 bytes, and leave all other text to them (a long text is walked there a
// piece at a time, with check points between).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace quorvane::text {

// int(text) for ASCII whitespace around an optional sign and 1 to 18 ASCII digits (no
// underscore): a value below 10^18, which fits 63 bits. Empty for any other text.
std::optional<std::int64_t> short_decimal_int(std::string_view text);

// float(text) for ASCII whitespace around an optional sign and 1 to 15 ASCII digits with at
// most one point among them (no exponent, no underscore). Empty for any other text.
std::optional<double> short_decimal_float(std::string_view text);

} // namespace quorvane::text

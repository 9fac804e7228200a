// Integer text: what int(text, base) and integer literals accept, and the digits of bin(),
// oct() and hex().
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "objects/error.hpp"

namespace quorvane::text {

// Integer text read as far as CPython reads it before it counts the digits: ASCII digits of
// `base` (letters in either case), without sign, prefix or underscores, ready for mpz_set_str or
// a 64-bit fast path. `base` is 2..36, resolved from the prefix when 0 was asked for. `valid` is
// false when what follows the digits is not whitespace alone, or a base-0 number that starts
// with 0 is not zero: CPython finds those only after it has refused more than 4300 digits in a
// base that is not a power of two, and `digits.size()` is the count it checks.
struct IntText {
    bool negative = false;
    int base = 10;
    std::string digits;
    bool valid = true;
};

// int(text, base) for base 0 or 2..36 (the caller refuses other bases). Surrounding whitespace,
// a sign, a 0x/0o/0b prefix matching the base (one underscore may follow it), single underscores
// between digits; in base 0 a nonzero number may not start with 0. Text that is not ASCII may
// hold Unicode whitespace and decimal digits of any script, as int(str) accepts; `from_bytes`
// turns that off, as int(bytes) reads the bytes as they are. Empty on text refused before its
// digits are counted: the caller raises ValueError "invalid literal for int() with base {}: {}"
// with the base it was given (0 stays 0) and the repr of the original text cut to its first 200
// characters, as it does for a text not `valid`. The walk charges the bytes it reads as a native
// loop over a text does.
Result<std::optional<IntText>> parse_int_text(std::string_view text, int base,
                                              bool from_bytes = false);

// The digits of a 64-bit integer in base 2..36 (lower-case letters), "-" before negatives;
// with `prefix` and base 2, 8 or 16, "0b", "0o" or "0x" after the sign, as bin(), oct() and
// hex() write it.
std::string int64_to_text(std::int64_t value, int base, bool prefix = false);

} // namespace quorvane::text

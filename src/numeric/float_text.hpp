// Float text as CPython writes and reads it: repr (shortest round-trip digits), the fixed,
// exponent and general formats of PyOS_double_to_string, complex repr, float(str), and the
// hexadecimal forms of float.hex and float.fromhex.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "objects/error.hpp"

namespace quorvane::text {

// Flags of format_double.
inline constexpr unsigned FLOAT_SIGN = 1;      // "+" before non-negative values
inline constexpr unsigned FLOAT_ADD_DOT_0 = 2; // integral results get ".0" ('r' and 'g')
inline constexpr unsigned FLOAT_ALT = 4;       // the "#" form: keep the point and zeros
inline constexpr unsigned FLOAT_NO_NEG_0 = 8;  // the "z" form: a result that is zero has no "-"

std::string float_repr(double value);
void append_float_repr(std::string& out, double value);
// `code` is one of 'e' 'E' 'f' 'F' 'g' 'G' 'r' (any other code counts as 'r'); `precision` is
// ignored for 'r', a negative one counts as 0 and a precision of 0 with 'g' means 1. The text
// grows with the precision: the caller bounds it. Upper-case codes write "E", "INF" and "NAN".
std::string format_double(double value, char code, int precision, unsigned flags);
std::string complex_repr(double real, double imag);

// float(text): surrounding whitespace, a sign, decimal digits with single underscores between
// them, "inf", "infinity" and "nan" in any case. Text that is not ASCII may hold Unicode
// whitespace and decimal digits of any script (as float(str) accepts); `from_bytes` turns that
// off, as float(bytes) reads the bytes as they are. Out-of-range values give infinity or zero.
// The walk charges the bytes it reads as a native loop over a text does.
Result<std::optional<double>> parse_float_text(std::string_view text, bool from_bytes = false);

enum class FloatHexError { Invalid, Overflow };
inline constexpr std::string_view FLOAT_HEX_INVALID = "invalid hexadecimal floating-point string";
inline constexpr std::string_view FLOAT_HEX_OVERFLOW =
    "hexadecimal value too large to represent as a float";

// float.fromhex(text); the walk charges the bytes it reads.
Result<std::expected<double, FloatHexError>> float_from_hex(std::string_view text);
std::string float_to_hex(double value);

} // namespace quorvane::text

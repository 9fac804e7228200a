// Numeric views of values shared by the numeric code: integers as 64-bit numbers, reals as
// doubles, and the numbers of JSON text.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "objects/error.hpp"
#include "objects/value.hpp"

namespace quorvane::value {

// Bool, Int (and members of integer enums, which are ints in Python) as a 64-bit integer;
// none for other values, BigInt included.
std::optional<std::int64_t> value_as_i64(const Value& v);
// True for Bool, Int, BigInt and members of IntEnum and IntFlag.
bool is_integer(const Value& v);

// The nearest double of a real number: Bool, Int, BigInt (correctly rounded; infinity of its
// sign beyond the double range), Float, int-valued enum members, Decimal (correctly rounded;
// NaN and the infinities as the float ones) and Fraction (correctly rounded). None for other
// values.
std::optional<double> as_float(const Value& v);

// A finite double as an int (truncated toward zero, as int(x) does).
Result<Value> int_from_double(double d);

// A JSON number: an Int when the text is a 64-bit integer, an int of any size when it has no
// fraction or exponent, else the nearest Float (inf or -inf beyond the double range, as
// CPython's json gives). The text must be a valid JSON number.
Result<Value> json_number(std::string_view text);

} // namespace quorvane::value

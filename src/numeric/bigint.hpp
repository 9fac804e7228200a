// numeric/: number libraries: big integers on GMP, decimal arithmetic and its context, float
// and integer text. It may include objects/, text/ and runtime/ headers, never eval/.
//
// Integers outside the signed 64-bit range (kind `BigInt`, a GMP integer on the heap). A result
// that fits 64 bits is always an `Int`; GMP itself is visible only through bigint_gmp.hpp.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "objects/error.hpp"
#include "objects/value.hpp"

namespace quorvane::value {

// -1, 0 or 1.
int bigint_sign(const Value& v);
// Bits of the magnitude.
std::uint64_t bigint_bit_length(const Value& v);
std::string bigint_to_string(const Value& v);
void append_bigint(std::string& out, const Value& v);
// CPython's default limit on the decimal digits of an int converted to and from text, and the
// least limit sys.set_int_max_str_digits takes besides 0 (no limit). The running interpreter's
// limit is its state's `int_max_str_digits`.
inline constexpr std::size_t INT_MAX_STR_DIGITS = 4300;
inline constexpr std::size_t INT_MAX_STR_DIGITS_THRESHOLD = 640;
// The running interpreter's limit (0: none).
std::size_t int_max_str_digits();
// ValueError when `v` has more decimal digits than the limit.
Result<void> check_decimal_digits(const Value& v);
// The same limit on `digits` digits read from text in a base that is not a power of two.
Result<void> check_text_digits(std::size_t digits);
// |x| modulo 2^61 - 1, for the CPython hash.
std::uint64_t bigint_hash_residue(const Value& v);
// The correctly rounded nearest double; infinity of the sign beyond the double range.
double bigint_to_double(const Value& v);
// -1, 0 or 1 as the integer is below, equal to or above `d` (exact; `d` is not NaN).
int bigint_compare_double(const Value& v, double d);
int bigint_compare(const Value& a, const Value& b);
int bigint_compare_i64(const Value& a, std::int64_t b);

// An int from decimal digits with an optional sign (no underscores, no spaces); none when the
// text is not such a number.
Result<Value> int_from_decimal_text(std::string_view text);
// An int from a 128-bit intermediate (an Int when it fits).
Result<Value> int_from_i128(__int128 x);

// The charge of a big integer: 24 plus a byte per 8 bits of the magnitude.
inline std::uint64_t bigint_cost(std::uint64_t bit_length) {
    return 24 + bit_length / 8;
}

} // namespace quorvane::value

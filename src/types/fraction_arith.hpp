// Fraction arithmetic as CPython's `fractions` module computes it: exact rationals in lowest
// terms with ints and Fractions, float arithmetic as soon as a float takes part. Values are
// `Fraction` values (number_objects.hpp); operands are borrowed. A function that meets an operand
// kind it does not serve answers `Value::not_implemented()`.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "objects/error.hpp"
#include "objects/value.hpp"
#include "types/types.hpp"

namespace quorvane::fraction {

// Fraction(n, d) of two ints or Fractions, reduced; ZeroDivisionError "Fraction(n, 0)" for a
// zero denominator, TypeError "both arguments should be Rational instances" otherwise.
Result<Value> fraction_from_pair(const Value& numerator, const Value& denominator);
// Fraction(x) of a bool, int, Fraction, float, Decimal (both exactly) or str ("3/4", "-1.5e3",
// with underscores between digits); TypeError "argument should be a string or a Rational
// instance" for other kinds.
Result<Value> fraction_from_value(const Value& v);
Result<Value> fraction_from_text(std::string_view text);

// `a op b` for Add, Sub, Mul, TrueDiv, FloorDiv, Mod and Pow, where one operand is a Fraction
// and the other a Fraction, bool, int or float. `max_int_bits` bounds exact powers.
Result<Value> fraction_binary(types::ArithOp op, const Value& a, const Value& b,
                              std::uint64_t max_int_bits);

// The exact order of a Fraction and a Fraction, bool, int or float: -1, 0 or 1; none when the
// float is a NaN or the other kind is not served.
std::optional<int> fraction_compare(const Value& a, const Value& b);

// f.limit_denominator(max_denominator): the closest Fraction with a denominator at most that.
Result<Value> fraction_limit_denominator(const Value& f, const Value& max_denominator);

} // namespace quorvane::fraction

// The decimal operations on finite values whose coefficients fit in 128 bits (38 digits, the
// default precision's results among them), computed in machine words without GMP. Each answers
// nothing when its operands or its result leave that ground (a special value, a coefficient or
// an aligned operand past 38 digits, an exponent near the context's limits, an invalid
// operation): the general arithmetic then computes it from the start, as nothing has been
// recorded or raised yet. Results, flags and traps are those of the general arithmetic.
#pragma once

#include <optional>
#include <string_view>

#include "numeric/decimal_arith.hpp"

namespace quorvane::decimal::small {

// Decimal(text) of a plain number's text.
std::optional<Result<Value>> from_text(std::string_view text);
// `a op b` for Add, Sub, Mul, TrueDiv, FloorDiv and Mod.
std::optional<Result<Value>> binary(types::ArithOp op, const Value& a, const Value& b,
                                    const DecimalContext& c);
// The numeric order of two finite Decimal, bool or int operands.
std::optional<int> compare(const Value& a, const Value& b);
// x.quantize(e, rounding).
std::optional<Result<Value>> quantize(const Value& x, const Value& e, Rounding rounding,
                                      const DecimalContext& c);

} // namespace quorvane::decimal::small

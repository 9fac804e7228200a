// What the files of the math module share: its two error texts, and the functions the table in
// math_mod.cpp names.
#pragma once

#include <span>
#include <string_view>

#include "objects/args.hpp"
#include "objects/error.hpp"

namespace quorvane::eval::modules::math {

// ValueError "math domain error" and OverflowError "math range error".
EvalError domain_error();
EvalError range_error();

// Special functions (math_special.cpp).
Result<Value> math_gamma(Args args);
Result<Value> math_lgamma(Args args);
Result<Value> math_erf(Args args);
Result<Value> math_erfc(Args args);

// Sums and norms (math_sums.cpp).
Result<Value> math_fsum(Args args);
Result<Value> math_prod(Args args);
Result<Value> math_dist(Args args);
Result<Value> math_hypot(Args args);

// Exact integer functions (math_integer.cpp).
Result<Value> math_gcd(Args args);
Result<Value> math_lcm(Args args);
Result<Value> math_isqrt(Args args);
Result<Value> math_factorial(Args args);
Result<Value> math_comb(Args args);
Result<Value> math_perm(Args args);

} // namespace quorvane::eval::modules::math

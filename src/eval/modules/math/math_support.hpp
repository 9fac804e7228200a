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
Result<Value> math_gamma(const Args& args);
Result<Value> math_lgamma(const Args& args);
Result<Value> math_erf(const Args& args);
Result<Value> math_erfc(const Args& args);

// Sums and norms (math_sums.cpp).
Result<Value> math_fsum(const Args& args);
Result<Value> math_prod(const Args& args);
Result<Value> math_dist(const Args& args);
Result<Value> math_hypot(const Args& args);

// Exact integer functions (math_integer.cpp).
Result<Value> math_gcd(const Args& args);
Result<Value> math_lcm(const Args& args);
Result<Value> math_isqrt(const Args& args);
Result<Value> math_factorial(const Args& args);
Result<Value> math_comb(const Args& args);
Result<Value> math_perm(const Args& args);

} // namespace quorvane::eval::modules::math

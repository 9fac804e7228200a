// Floor division and modulo of two floats as CPython's float_divmod computes them: fmod with
// the sign of the divisor, the quotient rounded to the nearest integer below, signed zeros
// kept. The divisor is nonzero (the callers raise ZeroDivisionError first).
#pragma once

#include <cmath>

namespace quorvane::numeric {

inline double float_mod(double a, double b) {
    double mod = std::fmod(a, b);
    if (mod != 0.0) {
        if ((b < 0) != (mod < 0)) mod += b;
    } else {
        mod = std::copysign(0.0, b);
    }
    return mod;
}

inline double float_floor_div(double a, double b) {
    const double mod = std::fmod(a, b);
    double div = (a - mod) / b;
    if (mod != 0.0 && (b < 0) != (mod < 0)) div -= 1.0;
    if (div == 0.0) return std::copysign(0.0, a / b);
    double floordiv = std::floor(div);
    if (div - floordiv > 0.5) floordiv += 1.0;
    return floordiv;
}

} // namespace quorvane::numeric

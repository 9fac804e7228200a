// Float arithmetic as CPython's float type computes it: floor division and modulo through
// fmod with the sign of the divisor, and pow with C99's special cases, negative bases raised to
// fractional powers going complex.
#include <cerrno>
#include <cmath>
#include <cstring>

#include "numeric/float_divmod.hpp"
#include "objects/exception_value.hpp"
#include "text/fill.hpp"
#include "types/support.hpp"

namespace quorvane::types::detail {

namespace {

using value::raise_error;

// Fractions fail because fmod leaves something other than 1, as 2.5 leaves 0.5. Floats from 2^53
// upwards are all even, so they give false.
bool is_odd_integer(double x) {
    return std::isfinite(x) && std::fmod(std::fabs(x), 2.0) == 1.0;
}

// The order of the tests matters: an exponent of 0 gives 1 even for a NaN base, and a base of 1
// gives 1 even for a NaN exponent.
Result<Value> float_power(double iv, double iw) {
    if (iw == 0.0) return Value::from_float(1.0);
    if (std::isnan(iv)) return Value::from_float(iv);
    if (std::isnan(iw)) return Value::from_float(iv == 1.0 ? 1.0 : iw);
    if (std::isinf(iw)) {
        const double a = std::fabs(iv);
        if (a == 1.0) return Value::from_float(1.0);
        // The result is infinite when the base's size and the exponent's sign pull the same way: 2
        // ** inf and 0.5 ** -inf are inf, while 0.5 ** inf is 0.
        return Value::from_float((iw > 0) == (a > 1.0) ? std::fabs(iw) : 0.0);
    }
    const bool odd = is_odd_integer(iw);
    if (std::isinf(iv)) {
        if (iw > 0) return Value::from_float(odd ? iv : std::fabs(iv));
        // An odd exponent keeps the base's sign even in a zero, so (-inf) ** -3 is -0.0.
        return Value::from_float(odd ? std::copysign(0.0, iv) : 0.0);
    }
    if (iv == 0.0) {
        if (iw < 0)
            return raise_error(Exc::ZeroDivisionError, "0.0 cannot be raised to a negative power");
        return Value::from_float(odd ? iv : 0.0);
    }
    bool negate = false;
    if (iv < 0.0) {
        if (iw != std::floor(iw)) return complex_power(iv, 0.0, iw, 0.0);
        // With an integral exponent the power is taken of the absolute value and the sign restored
        // at the end: (-2) ** 3 computes 8 and returns -8.
        iv = -iv;
        negate = odd;
    }
    if (iv == 1.0) return Value::from_float(negate ? -1.0 : 1.0);
    errno = 0;
    double r = std::pow(iv, iw);
    // Base and exponent are finite and the base nonzero here, so an infinite result can only be
    // overflow.
    if (std::isinf(r))
        return raise_error(Exc::OverflowError, fill("(34, '{}')", std::strerror(ERANGE)));
    return Value::from_float(negate ? -r : r);
}

} // namespace

Result<Value> float_binary(ArithOp op, double a, double b) {
    switch (op) {
    // Sums, differences and products that overflow give an infinity, not an error; in this
    // function only powers turn overflow into an exception.
    case ArithOp::Add: return Value::from_float(a + b);
    case ArithOp::Sub: return Value::from_float(a - b);
    case ArithOp::Mul: return Value::from_float(a * b);
    case ArithOp::TrueDiv:
        if (b == 0.0) return raise_error(Exc::ZeroDivisionError, "float division by zero");
        return Value::from_float(a / b);
    case ArithOp::FloorDiv:
    case ArithOp::Mod: {
        if (b == 0.0)
            return raise_error(Exc::ZeroDivisionError, op == ArithOp::Mod
                                                           ? "float modulo"
                                                           : "float floor division by zero");
        return Value::from_float(op == ArithOp::Mod ? numeric::float_mod(a, b)
                                                    : numeric::float_floor_div(a, b));
    }
    case ArithOp::Pow: return float_power(a, b);
    default: return Value::not_implemented();
    }
}

} // namespace quorvane::types::detail

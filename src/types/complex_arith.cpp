// Complex arithmetic as CPython's complexobject.c computes it: the scaled division, integer
// powers by repeated squaring for small integral exponents, and the polar form otherwise.
#include <cmath>

#include "objects/exception_value.hpp"
#include "objects/number_objects.hpp"
#include "types/support.hpp"

namespace quorvane::types::detail {

namespace {

using value::raise_error;

// Raises, multiplies, divides, adds and subtracts complex numbers held as pairs of doubles.
// complex_binary first turns both operands into Cx through to_complex, answers not-implemented
// when either has no complex reading, and otherwise combines them with prod, quot or
// complex_power. complex_power builds on the same prod and quot for small integral exponents and
// switches to polar form for the rest. Failures come back as raised errors, not as infinite powers
// or a silent division by zero.
struct Cx {
    double re;
    double im;
};

constexpr std::string_view ZERO_POWER = "0.0 to a negative or complex power";

Cx prod(Cx a, Cx b) {
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}

// False for a zero divisor.
bool quot(Cx a, Cx b, Cx& r) {
    // Dividing through by the larger part of b keeps the ratio within 1 and avoids squaring b's
    // parts, which could overflow. For (1+2j)/(3+4j) the second branch runs: ratio 0.75, denom
    // 6.25, result 0.44+0.08j. When a part of b is NaN both comparisons fail, and the last branch
    // answers NaN.
    const double abs_re = std::fabs(b.re), abs_im = std::fabs(b.im);
    if (abs_re >= abs_im) {
        if (abs_re == 0.0) return false;
        const double ratio = b.im / b.re;
        const double denom = b.re + b.im * ratio;
        r = {(a.re + a.im * ratio) / denom, (a.im - a.re * ratio) / denom};
    } else if (abs_im >= abs_re) {
        const double ratio = b.re / b.im;
        const double denom = b.re * ratio + b.im;
        r = {(a.re * ratio + a.im) / denom, (a.im * ratio - a.re) / denom};
    } else {
        r = {NAN, NAN};
    }
    return true;
}

Cx powu(Cx x, long n) {
    Cx r{1.0, 0.0}, p = x;
    long mask = 1;
    // p holds x to the power mask, and r gathers the powers whose bit is set in n: n = 5
    // multiplies x and x^4. n = 0 skips the loop and gives 1, even for a zero x.
    while (mask > 0 && n >= mask) {
        if (n & mask) r = prod(r, p);
        mask <<= 1;
        p = prod(p, p);
    }
    return r;
}

Result<std::optional<Cx>> to_complex(const Value& v0) {
    const Value& v = unwrap_enum(v0);
    if (v.is(Kind::Complex)) {
        const auto* c = v.as<value::ComplexObject>();
        return Cx{c->real, c->imag};
    }
    if (v.is(Kind::Fraction)) {
        const auto* f = v.as<value::FractionObject>();
        const Value q = QV_TRY(int_true_divide(f->numerator, f->denominator));
        return Cx{q.float_value(), 0.0};
    }
    const std::optional<double> d = QV_TRY(real_to_double(v));
    // An empty optional means the operand is no number this code can read, which is different from
    // a conversion that raised.
    if (!d) return std::optional<Cx>();
    return Cx{*d, 0.0};
}

Result<Value> make(Cx c) {
    return value::make_complex(c.re, c.im);
}

} // namespace

Result<Value> complex_power(double ar, double ai, double br, double bi) {
    const Cx a{ar, ai}, b{br, bi};
    Cx r;
    if (b.im == 0.0 && b.re == std::floor(b.re) && std::fabs(b.re) <= 100.0) {
        const long n = static_cast<long>(b.re);
        if (n >= 0) {
            // A negative exponent inverts the positive power, so quot fails just when that power
            // is zero, as in 0 ** -1.
            r = powu(a, n);
        } else if (!quot({1.0, 0.0}, powu(a, -n), r)) {
            return raise_error(Exc::ZeroDivisionError, std::string(ZERO_POWER));
        }
    } else if (b.re == 0.0 && b.im == 0.0) {
        r = {1.0, 0.0};
    } else if (a.re == 0.0 && a.im == 0.0) {
        if (b.im != 0.0 || b.re < 0.0)
            return raise_error(Exc::ZeroDivisionError, std::string(ZERO_POWER));
        r = {0.0, 0.0};
    } else {
        const double vabs = std::hypot(a.re, a.im);
        double len = std::pow(vabs, b.re);
        const double at = std::atan2(a.im, a.re);
        double phase = at * b.re;
        if (b.im != 0.0) {
            // With a = |a|·e^(i·at), an imaginary exponent scales the length by e^(-at·b.im) and
            // turns the angle by b.im·ln|a|. For 1j ** 1j, the length is 1/e^(π/2), about 0.208,
            // and the phase is 0.
            len /= std::exp(at * b.im);
            phase += b.im * std::log(vabs);
        }
        // The cosine of an infinite phase is a domain error, which CPython reports so.
        if (std::isinf(phase)) return raise_error(Exc::ZeroDivisionError, std::string(ZERO_POWER));
        r = {len * std::cos(phase), len * std::sin(phase)};
    }
    // Covers the results of all branches above; a NaN part is let through.
    if (std::isinf(r.re) || std::isinf(r.im))
        return raise_error(Exc::OverflowError, "complex exponentiation");
    return make(r);
}

Result<Value> complex_binary(ArithOp op, const Value& a, const Value& b) {
    // Operators complex lacks decline before an operand is converted, so a huge int meets the
    // TypeError, not the float overflow.
    if (op != ArithOp::Add && op != ArithOp::Sub && op != ArithOp::Mul && op != ArithOp::TrueDiv &&
        op != ArithOp::Pow)
        return Value::not_implemented();
    const std::optional<Cx> x = QV_TRY(to_complex(a));
    if (!x) return Value::not_implemented();
    const std::optional<Cx> y = QV_TRY(to_complex(b));
    if (!y) return Value::not_implemented();
    switch (op) {
    case ArithOp::Add: return make({x->re + y->re, x->im + y->im});
    case ArithOp::Sub: return make({x->re - y->re, x->im - y->im});
    case ArithOp::Mul: return make(prod(*x, *y));
    case ArithOp::TrueDiv: {
        Cx r;
        if (!quot(*x, *y, r))
            return raise_error(Exc::ZeroDivisionError, "complex division by zero");
        return make(r);
    }
    case ArithOp::Pow: return complex_power(x->re, x->im, y->re, y->im);
    default: return Value::not_implemented();
    }
}

} // namespace quorvane::types::detail

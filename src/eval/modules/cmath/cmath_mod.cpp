// cmath: the functions of complex numbers as CPython computes them, so that finite arguments give
// its results to the last bit. Infinities and NaNs take the special values of C99's Annex G
// (the platform's complex functions), and CPython's rules decide which of them are domain
// errors; a singularity raises ValueError "math domain error", an overflow OverflowError "math
// range error".
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <complex>
#include <numbers>

#include "eval/api/core.hpp"
#include "eval/classes/builtin_bases.hpp"
#include "eval/modules/cmath/cmath_edge_values.hpp"
#include "eval/modules/math/math_support.hpp"
#include "eval/modules/modules.hpp"
#include "eval/protocol/protocol.hpp"
#include "objects/number_objects.hpp"
#include "objects/tuple.hpp"

namespace quorvane::eval::modules::cmath {

namespace {

using Complex = std::complex<double>;

constexpr double PI = std::numbers::pi;
constexpr double LN2 = std::numbers::ln2;
constexpr double LN10 = std::numbers::ln10;
// A quarter of the largest double, about 4.5e307. Below it hypot of two parts stays finite, since
// it is at most sqrt(2) times the larger part. Its square root, about 6.7e153, bounds what may be
// squared, and its logarithm, about 708.4, bounds what exp, cosh and sinh may take directly.
const double LARGE_DOUBLE = DBL_MAX / 4.0;
const double SQRT_LARGE_DOUBLE = std::sqrt(LARGE_DOUBLE);
const double LOG_LARGE_DOUBLE = std::log(LARGE_DOUBLE);
const double SQRT_DBL_MIN = std::sqrt(DBL_MIN);
// Scaling for subnormal moduli in sqrt.
constexpr int SCALE_UP = 2 * (DBL_MANT_DIG / 2) + 1;
// With a 53-bit mantissa SCALE_UP is 53 and this is -27. Scaling by 2^53 under the root and by
// 2^-27 outside leaves a net factor of one half under the root, which the formula in c_sqrt needs.
constexpr int SCALE_DOWN = -(SCALE_UP + 1) / 2;

// How a computation ended. The functions below set it through a reference, and result turns it
// into a Python exception. Most write it only on trouble, so callers start it at None.
enum class Fault { None, Domain, Range };

bool finite(Complex z) {
    return std::isfinite(z.real()) && std::isfinite(z.imag());
}

using cmath::Special;

// The entry of a special-value table for a non-finite argument.
Complex special(const Special (&table)[7][7], Complex z, Fault& fault) {
    // The real part picks the row and the imaginary part the column.
    const Special& s = table[cmath::kind_of(z.real())][cmath::kind_of(z.imag())];
    // Assigned in both outcomes, so an earlier fault is overwritten and the caller's variable may
    // start unset.
    fault = s.domain ? Fault::Domain : Fault::None;
    return {s.re, s.im};
}

// An infinite real part beside a finite non-zero imaginary one: the result's infinities or
// zeros take the signs of cos y and sin y.
bool infinite_beside_finite(Complex z) {
    // Callers test this before their table lookup, because an entry picked by kind alone cannot
    // carry signs that vary with y. A zero y is left to the tables.
    return std::isinf(z.real()) && std::isfinite(z.imag()) && z.imag() != 0;
}

// Takes s = sqrt((|x| + |z|) / 2) as the larger part of the root and gets the other as |y| / (2s),
// which avoids subtracting nearly equal numbers. For 3+4i, s is 2 and d is 1, giving 2+1i; for
// -3+4i the parts swap to 1+2i.
Complex c_sqrt(Complex z) {
    if (!finite(z)) {
        Fault ignored;
        return special(cmath::SQRT_SPECIAL, z, ignored);
    }
    const double x = z.real(), y = z.imag();
    // Returns early because s would be 0 and the division for d would give NaN. The sign of a zero
    // y is kept.
    if (x == 0 && y == 0) return {0.0, y};
    double ax = std::fabs(x), ay = std::fabs(y), s;
    if (ax < DBL_MIN && ay < DBL_MIN) {
        ax = std::ldexp(ax, SCALE_UP);
        s = std::ldexp(std::sqrt(ax + std::hypot(ax, std::ldexp(ay, SCALE_UP))), SCALE_DOWN);
    } else {
        // Dividing by 8 keeps the sum from overflowing; the factor 2 outside restores it, as 2 *
        // sqrt(1/8) is sqrt(1/2).
        ax /= 8.0;
        s = 2.0 * std::sqrt(ax + std::hypot(ax, ay / 8.0));
    }
    const double d = ay / (2.0 * s);
    // The root has a non-negative real part, and its imaginary part takes y's sign, so -0.0
    // selects the other side of the cut on the negative axis.
    if (x >= 0) return {s, std::copysign(d, y)};
    return {d, std::copysign(s, y)};
}

Complex c_exp(Complex z, Fault& fault) {
    const double x = z.real(), y = z.imag();
    if (infinite_beside_finite(z)) {
        // For inf+2i, cos 2 is negative and sin 2 positive, so the result is -inf+infi. A real
        // part of -inf gives zeros with those signs instead.
        if (x > 0)
            return {std::copysign(HUGE_VAL, std::cos(y)), std::copysign(HUGE_VAL, std::sin(y))};
        return {std::copysign(0.0, std::cos(y)), std::copysign(0.0, std::sin(y))};
    }
    if (!finite(z)) return special(cmath::EXP_SPECIAL, z, fault);
    Complex r;
    // exp(x) alone can overflow while both products fit, so one factor of e is held back until
    // after the cosine and sine. At x = 710 and y = pi/4, exp(x) is about 2.23e308, past the
    // largest double, yet each part is about 1.58e308.
    if (x > LOG_LARGE_DOUBLE) {
        const double l = std::exp(x - 1.0);
        r = {l * std::cos(y) * std::numbers::e, l * std::sin(y) * std::numbers::e};
    } else {
        const double l = std::exp(x);
        r = {l * std::cos(y), l * std::sin(y)};
    }
    // Only overflow is a range fault; a part that underflows to zero is returned quietly.
    if (std::isinf(r.real()) || std::isinf(r.imag())) fault = Fault::Range;
    return r;
}

Complex c_log(Complex z, Fault& fault) {
    if (!finite(z)) return special(cmath::LOG_SPECIAL, z, fault);
    const double ax = std::fabs(z.real()), ay = std::fabs(z.imag());
    double re;
    // hypot could overflow here: two parts of 1.5e308 have a modulus near 2.1e308. Halving both
    // and adding ln 2 gives the same logarithm.
    if (ax > LARGE_DOUBLE || ay > LARGE_DOUBLE) {
        re = std::log(std::hypot(ax / 2.0, ay / 2.0)) + LN2;
    } else if (ax < DBL_MIN && ay < DBL_MIN) {
        // A non-zero tiny modulus is scaled by 2^53 and 53 ln 2 taken off again. When both parts
        // are zero there is no logarithm, and the domain fault is set.
        if (ax > 0 || ay > 0) {
            // hypot(ax, ay) would be subnormal.
            re = std::log(std::hypot(std::ldexp(ax, DBL_MANT_DIG), std::ldexp(ay, DBL_MANT_DIG))) -
                 DBL_MANT_DIG * LN2;
        } else {
            fault = Fault::Domain;
            return {-HUGE_VAL, std::atan2(z.imag(), z.real())};
        }
    } else {
        const double h = std::hypot(ax, ay);
        // Near modulus 1 the rounding of h would swamp its logarithm, so this uses log1p(|z|^2 -
        // 1) / 2, with the larger part's share factored as (am - 1)(am + 1). For 1+1e-10i, h
        // rounds to 1 and its log to 0, while this gives 5e-21.
        if (0.71 <= h && h <= 1.73) {
            const double am = ax > ay ? ax : ay, an = ax > ay ? ay : ax;
            re = std::log1p((am - 1) * (am + 1) + an * an) / 2.0;
        } else {
            re = std::log(h);
        }
    }
    // Clears any earlier fault, so after a call the fault describes this logarithm alone.
    // cmath_log depends on that.
    fault = Fault::None;
    return {re, std::atan2(z.imag(), z.real())};
}

Complex c_cosh(Complex z, Fault& fault) {
    const double x = z.real(), y = z.imag();
    // The imaginary part is sinh x sin y, so it also takes the sign of x; the real part, cosh x
    // cos y, does not.
    if (infinite_beside_finite(z))
        return {std::copysign(HUGE_VAL, std::cos(y)),
                std::copysign(HUGE_VAL, std::sin(y)) * std::copysign(1.0, x)};
    if (!finite(z)) return special(cmath::COSH_SPECIAL, z, fault);
    Complex r;
    if (std::fabs(x) > LOG_LARGE_DOUBLE) {
        // cosh(x) may overflow where cosh(z) does not.
        const double x1 = x - std::copysign(1.0, x);
        // This far out the smaller exponential in cosh and sinh is lost to rounding, so moving x
        // one unit towards zero and multiplying by e gives the same value. The multiplication
        // comes last so that the cosine or sine can first bring the product into range.
        r = {std::cos(y) * std::cosh(x1) * std::numbers::e,
             std::sin(y) * std::sinh(x1) * std::numbers::e};
    } else {
        r = {std::cos(y) * std::cosh(x), std::sin(y) * std::sinh(x)};
    }
    if (std::isinf(r.real()) || std::isinf(r.imag())) fault = Fault::Range;
    return r;
}

Complex c_sinh(Complex z, Fault& fault) {
    const double x = z.real(), y = z.imag();
    // As in c_cosh with the roles exchanged: sinh x cos y makes the real part follow the sign of
    // x.
    if (infinite_beside_finite(z))
        return {std::copysign(HUGE_VAL, std::cos(y)) * std::copysign(1.0, x),
                std::copysign(HUGE_VAL, std::sin(y))};
    if (!finite(z)) return special(cmath::SINH_SPECIAL, z, fault);
    Complex r;
    if (std::fabs(x) > LOG_LARGE_DOUBLE) {
        // Copying x's sign onto the step moves both signs towards zero: 710 becomes 709 and -710
        // becomes -709.
        const double x1 = x - std::copysign(1.0, x);
        r = {std::cos(y) * std::sinh(x1) * std::numbers::e,
             std::sin(y) * std::cosh(x1) * std::numbers::e};
    } else {
        r = {std::cos(y) * std::sinh(x), std::sin(y) * std::cosh(x)};
    }
    if (std::isinf(r.real()) || std::isinf(r.imag())) fault = Fault::Range;
    return r;
}

Complex c_tanh(Complex z, Fault& fault) {
    const double x = z.real(), y = z.imag();
    // The real part tends to 1 with x's sign, and the imaginary part vanishes with the sign of sin
    // 2y.
    if (infinite_beside_finite(z))
        return {std::copysign(1.0, x), std::copysign(0.0, 2.0 * std::sin(y) * std::cos(y))};
    if (!finite(z)) return special(cmath::TANH_SPECIAL, z, fault);
    // cosh(x) could overflow below. The real part has reached 1 in double precision, and the
    // exponential underflows to zero, so what remains of the imaginary part is its sign. No range
    // fault is raised for it.
    if (std::fabs(x) > LOG_LARGE_DOUBLE)
        return {std::copysign(1.0, x),
                4.0 * std::sin(y) * std::cos(y) * std::exp(-2.0 * std::fabs(x))};
    // The imaginary part needs 1 - tx^2, which is the square of cx. Taking it from cosh avoids
    // cancellation: at x = 20, tx rounds to 1 and the difference to 0, while cx squared is about
    // 1.7e-17.
    const double tx = std::tanh(x), ty = std::tan(y), cx = 1.0 / std::cosh(x);
    const double txty = tx * ty, denom = 1.0 + txty * txty;
    return {tx * (1.0 + ty * ty) / denom, ((ty / denom) * cx) * cx};
}

Complex c_acos(Complex z, Fault& fault) {
    if (!finite(z)) return special(cmath::ACOS_SPECIAL, z, fault);
    const double x = z.real(), y = z.imag();
    if (std::fabs(x) > LARGE_DOUBLE || std::fabs(y) > LARGE_DOUBLE) {
        // Large arguments without the overflow of the general formula.
        const double re = std::atan2(std::fabs(y), x);
        // The logarithm wanted is log(2|z|). Halving the parts removes one ln 2, so two are added
        // back.
        const double l = std::log(std::hypot(x / 2.0, y / 2.0)) + LN2 * 2.0;
        // Both arms give l the sign opposite to y's, a zero y included.
        return {re, x < 0 ? -std::copysign(l, y) : std::copysign(l, -y)};
    }
    // The roots of 1 - z and 1 + z, built part by part so that a zero y keeps its sign and chooses
    // the side of the branch cut. For 2+0i they are -i and about 1.732, which gives a real part of
    // 0 and an imaginary part of asinh(-1.732), about -1.317.
    const Complex s1 = c_sqrt({1.0 - x, -y});
    const Complex s2 = c_sqrt({1.0 + x, y});
    return {2.0 * std::atan2(s1.real(), s2.real()),
            std::asinh(s2.real() * s1.imag() - s2.imag() * s1.real())};
}

Complex c_acosh(Complex z, Fault& fault) {
    if (!finite(z)) return special(cmath::ACOSH_SPECIAL, z, fault);
    const double x = z.real(), y = z.imag();
    // The same log(2|z|) as in c_acos, with the angle of z as the imaginary part.
    if (std::fabs(x) > LARGE_DOUBLE || std::fabs(y) > LARGE_DOUBLE)
        return {std::log(std::hypot(x / 2.0, y / 2.0)) + LN2 * 2.0, std::atan2(y, x)};
    // The roots of z - 1 and z + 1 are taken separately, not as one root of z^2 - 1, which could
    // overflow and would lose the branch. For z = 0 they are i and 1, giving 0 and pi/2.
    const Complex s1 = c_sqrt({x - 1.0, y});
    const Complex s2 = c_sqrt({x + 1.0, y});
    return {std::asinh(s1.real() * s2.real() + s1.imag() * s2.imag()),
            2.0 * std::atan2(s1.imag(), s2.real())};
}

Complex c_asinh(Complex z, Fault& fault) {
    if (!finite(z)) return special(cmath::ASINH_SPECIAL, z, fault);
    const double x = z.real(), y = z.imag();
    if (std::fabs(x) > LARGE_DOUBLE || std::fabs(y) > LARGE_DOUBLE) {
        const double l = std::log(std::hypot(x / 2.0, y / 2.0)) + LN2 * 2.0;
        // Both arms give the real part x's sign. The angle is taken against |x|, which keeps it
        // within pi/2 of zero.
        return {y >= 0 ? std::copysign(l, x) : -std::copysign(l, -x), std::atan2(y, std::fabs(x))};
    }
    // The roots of 1 - iz and 1 + iz, again written by parts to keep the sign of a zero x.
    const Complex s1 = c_sqrt({1.0 + y, -x});
    const Complex s2 = c_sqrt({1.0 - y, x});
    return {std::asinh(s1.real() * s2.imag() - s2.real() * s1.imag()),
            std::atan2(y, s1.real() * s2.real() - s1.imag() * s2.imag())};
}

Complex c_atanh(Complex z, Fault& fault) {
    if (!finite(z)) return special(cmath::ATANH_SPECIAL, z, fault);
    // atanh is odd, so the rest may assume x is not negative. The recursion goes one level deep,
    // and a fault found there reaches the caller through the same reference, so -1 fails as 1
    // does.
    if (z.real() < 0) return -c_atanh(-z, fault);
    const double x = z.real(), y = z.imag(), ay = std::fabs(y);
    // The limit is the square root of the large bound because the general formula squares both
    // parts.
    if (x > SQRT_LARGE_DOUBLE || ay > SQRT_LARGE_DOUBLE) {
        // atanh(z) ~ 1/z +- i pi/2 for large |z|.
        const double h = std::hypot(x / 2.0, y / 2.0);
        // With h = |z| / 2 the real part is x / |z|^2. Dividing by h twice avoids forming h
        // squared, which could overflow.
        return {x / 4.0 / h / h, -std::copysign(PI / 2.0, -y)};
    }
    // Beside the pole at 1, ay squared is subnormal or zero, which would spoil the division in the
    // general formula. The logarithm is taken from the square roots of the two distances instead,
    // and ay == 0 is the pole itself.
    if (x == 1.0 && ay < SQRT_DBL_MIN) {
        if (ay == 0) {
            fault = Fault::Domain;
            return {HUGE_VAL, y};
        }
        return {-std::log(std::sqrt(ay) / std::sqrt(std::hypot(ay, 2.0))),
                std::copysign(std::atan2(2.0, -ay) / 2, y)};
    }
    // Uses |1 + z|^2 / |1 - z|^2 = 1 + 4x / |1 - z|^2, where log1p keeps the digits of a small z.
    // For 0.5 the fraction is 2 / 0.25 = 8, and log1p(8) / 4 is about 0.549.
    return {std::log1p(4.0 * x / ((1 - x) * (1 - x) + ay * ay)) / 4.0,
            -std::atan2(-2.0 * y, (1 - x) * (1 + x) - ay * ay) / 2.0};
}

// The functions of iz: asin z = -i asinh(iz), atan z = -i atanh(iz), cos z = cosh(iz),
// sin z = -i sinh(iz), tan z = -i tanh(iz).
Complex times_i(Complex z) {
    // Swapping the parts is exact and keeps signed zeros, where a full complex multiplication
    // would add zero products.
    return {-z.imag(), z.real()};
}
// Undoes times_i exactly.
Complex times_minus_i(Complex s) {
    return {s.imag(), -s.real()};
}

// CPython's complex quotient; division by zero is a domain fault.
Complex quotient(Complex a, Complex b, Fault& fault) {
    const double abs_br = std::fabs(b.real()), abs_bi = std::fabs(b.imag());
    // Dividing through by the larger part of b keeps the ratio at most 1 and avoids squaring b's
    // parts. For (1+2i)/(3+4i) the second branch runs: ratio 0.75, denominator 6.25, result
    // 0.44+0.08i.
    if (abs_br >= abs_bi) {
        // The larger part is zero, so both are.
        if (abs_br == 0.0) {
            fault = Fault::Domain;
            return {0.0, 0.0};
        }
        const double ratio = b.imag() / b.real();
        const double denom = b.real() + b.imag() * ratio;
        return {(a.real() + a.imag() * ratio) / denom, (a.imag() - a.real() * ratio) / denom};
    }
    // Not simply the else of the test above: with a NaN in b both comparisons are false, and
    // control reaches the NaN result below.
    if (abs_bi >= abs_br) {
        const double ratio = b.real() / b.imag();
        const double denom = b.real() * ratio + b.imag();
        return {(a.real() * ratio + a.imag()) / denom, (a.imag() * ratio - a.real()) / denom};
    }
    return {NAN, NAN};
}

// |z|: infinite when a part is, even beside a NaN.
double c_abs(Complex z, Fault& fault) {
    const double x = z.real(), y = z.imag();
    if (!finite(z)) {
        // The infinities are tested before NaN is returned, which gives them precedence.
        if (std::isinf(x)) return std::fabs(x);
        if (std::isinf(y)) return std::fabs(y);
        return NAN;
    }
    const double r = std::hypot(x, y);
    if (std::isinf(r)) fault = Fault::Range;
    return r;
}

// A complex argument: complex values and __complex__, else a real number as CPython reads one.
Result<Complex> complex_arg(const Value& given) {
    // The kind tests below look at the body when builtin_body finds one, otherwise at the value
    // itself.
    const Value* body = classes::builtin_body(given);
    const Value& v = body ? *body : given;
    if (v.is(Kind::Complex)) {
        const auto* c = v.as<value::ComplexObject>();
        return Complex{c->real, c->imag};
    }
    if (v.is(Kind::Instance)) {
        // An empty answer falls through to the real-number reading, while an error returns at
        // once.
        if (auto r = QV_TRY(protocol::user_complex(v))) {
            const auto* c = r->as<value::ComplexObject>();
            return Complex{c->real, c->imag};
        }
    }
    // The imaginary part is +0.0, which puts negative reals on the upper side of the cut: sqrt of
    // -4 is 2i.
    return Complex{QV_TRY(float_arg(v)), 0.0};
}

// The one argument of `qualname` ("cmath.sqrt").
Result<Complex> one_complex(std::string_view qualname, const Args& args) {
    return complex_arg(*QV_TRY(one({qualname, 1, 1, Wording::Exact}, args)));
}

// On a fault the computed value is dropped, so the functions above may return infinities or
// placeholders with it.
Result<Value> result(Complex r, Fault fault) {
    if (fault == Fault::Domain) return fail(math::domain_error());
    if (fault == Fault::Range) return fail(math::range_error());
    return value::make_complex(r.real(), r.imag());
}

// Adapts c_sqrt to the signature unary expects. The fault is left at None, so cmath.sqrt raises no
// math error of its own.
Complex f_sqrt(Complex z, Fault&) {
    return c_sqrt(z);
}
// This and the wrappers below rotate the argument by i, call the hyperbolic function and rotate
// back. Cosine needs no rotation back.
Complex f_asin(Complex z, Fault& fault) {
    return times_minus_i(c_asinh(times_i(z), fault));
}
Complex f_atan(Complex z, Fault& fault) {
    return times_minus_i(c_atanh(times_i(z), fault));
}
Complex f_cos(Complex z, Fault& fault) {
    return c_cosh(times_i(z), fault);
}
Complex f_sin(Complex z, Fault& fault) {
    return times_minus_i(c_sinh(times_i(z), fault));
}
Complex f_tan(Complex z, Fault& fault) {
    return times_minus_i(c_tanh(times_i(z), fault));
}
// Both parts are divided, since the base change scales the whole logarithm. The fault is c_log's.
Complex f_log10(Complex z, Fault& fault) {
    const Complex r = c_log(z, fault);
    return {r.real() / LN10, r.imag() / LN10};
}

// The shared path of the one-argument functions: read the argument, run F with a fresh fault, then
// build the value or the error. Argument errors leave before F runs.
template <Complex (*F)(Complex, Fault&)>
Result<Value> unary(std::string_view name, const Args& args) {
    const Complex z = QV_TRY(one_complex(name, args));
    Fault fault = Fault::None;
    const Complex r = F(z, fault);
    return result(r, fault);
}

// NAME gives both the C++ function the table refers to and the Python name used in argument
// errors.
#define QV_CMATH(NAME, F)                                                                          \
    Result<Value> cmath_##NAME(const Args& args) {                                                 \
        return unary<F>("cmath." #NAME, args);                                                     \
    }

QV_CMATH(sqrt, f_sqrt)
QV_CMATH(exp, c_exp)
QV_CMATH(log10, f_log10)
QV_CMATH(acos, c_acos)
QV_CMATH(acosh, c_acosh)
QV_CMATH(asin, f_asin)
QV_CMATH(asinh, c_asinh)
QV_CMATH(atan, f_atan)
QV_CMATH(atanh, c_atanh)
QV_CMATH(cos, f_cos)
QV_CMATH(cosh, c_cosh)
QV_CMATH(sin, f_sin)
QV_CMATH(sinh, c_sinh)
QV_CMATH(tan, f_tan)
QV_CMATH(tanh, c_tanh)

#undef QV_CMATH

// log(z[, base]): the fault of the last logarithm taken, then that of the quotient.
Result<Value> cmath_log(const Args& args) {
    QV_TRY(check({"cmath.log", 1, 2, Wording::Expected}, args));
    const std::size_t n = args.positional.size();
    const Complex z = QV_TRY(complex_arg(args.positional[0]));
    Fault fault = Fault::None;
    Complex r = c_log(z, fault);
    if (n == 2) {
        const Complex base = QV_TRY(complex_arg(args.positional[1]));
        // c_log overwrites the shared fault, so a zero z raises no domain error here when a base
        // is given. A base of 0 leaves its own fault standing, and a base of 1 has logarithm 0,
        // which quotient reports.
        const Complex lb = c_log(base, fault);
        r = quotient(r, lb, fault);
    }
    return result(r, fault);
}

// arg z by the platform's atan2, whose underflow (a tiny angle) CPython reports as a range
// error.
Result<double> phase_of(Complex z) {
    // Library functions do not reset errno on success, so a stale ERANGE would look like an
    // underflow here.
    errno = 0;
    const double phi = std::atan2(z.imag(), z.real());
    if (errno == ERANGE) return fail(math::range_error());
    return phi;
}

Result<Value> cmath_phase(const Args& args) {
    const Complex z = QV_TRY(one_complex("cmath.phase", args));
    return Value::from_float(QV_TRY(phase_of(z)));
}

Result<Value> cmath_polar(const Args& args) {
    const Complex z = QV_TRY(one_complex("cmath.polar", args));
    Fault fault = Fault::None;
    const double r = c_abs(z, fault);
    // c_abs sets no fault but Range, so a single error covers this test.
    if (fault != Fault::None) return fail(math::range_error());
    // Here the modulus is taken after the angle, and only its overflow is reported.
    return value::make_tuple(
        {Value::from_float(r), Value::from_float(std::atan2(z.imag(), z.real()))});
}

// rect(r, phi) = r (cos phi + i sin phi); an infinite r with a finite non-zero phi takes the
// signs of cos phi and sin phi.
Result<Value> cmath_rect(const Args& args) {
    QV_TRY(check({"cmath.rect", 2, 2, Wording::Expected}, args));
    const double r = QV_TRY(float_arg(args.positional[0]));
    const double phi = QV_TRY(float_arg(args.positional[1]));
    // A negative r flips both signs: for r = -inf and phi = 2 the result is inf-infi.
    if (std::isinf(r) && std::isfinite(phi) && phi != 0) {
        const double sign = r > 0 ? 1.0 : -1.0;
        return value::make_complex(sign * std::copysign(HUGE_VAL, std::cos(phi)),
                                   sign * std::copysign(HUGE_VAL, std::sin(phi)));
    }
    if (!std::isfinite(r) || !std::isfinite(phi)) {
        Fault fault = Fault::None;
        // The table is indexed by r for the row and phi for the column, as if they were the parts
        // of a complex number.
        const Complex z = special(cmath::RECT_SPECIAL, {r, phi}, fault);
        return result(z, fault);
    }
    // r is returned exactly, and r * phi is a zero carrying the sign of the product: rect(-2, 0.0)
    // has the imaginary part -0.0.
    if (phi == 0) return value::make_complex(r, r * phi);
    return value::make_complex(r * std::cos(phi), r * std::sin(phi));
}

template <bool (*F)(Complex)>
Result<Value> predicate(std::string_view name, const Args& args) {
    return Value::from_bool(F(QV_TRY(one_complex(name, args))));
}
bool c_isnan(Complex z) {
    // One such part is enough, so inf+nanj counts as both NaN and infinite.
    return std::isnan(z.real()) || std::isnan(z.imag());
}
bool c_isinf(Complex z) {
    return std::isinf(z.real()) || std::isinf(z.imag());
}
Result<Value> cmath_isnan(const Args& args) {
    return predicate<c_isnan>("cmath.isnan", args);
}
Result<Value> cmath_isinf(const Args& args) {
    return predicate<c_isinf>("cmath.isinf", args);
}
Result<Value> cmath_isfinite(const Args& args) {
    return predicate<finite>("cmath.isfinite", args);
}

// isclose(a, b, *, rel_tol=1e-09, abs_tol=0.0).
Result<Value> cmath_isclose(const Args& args) {
    static constexpr Signature ISCLOSE{"cmath.isclose", "a, b, *, rel_tol=1e-09, abs_tol=0.0",
                                       Wording::Keywords};
    const Bound<4> out = QV_TRY(bind<4>(ISCLOSE, args));
    const Complex a = QV_TRY(complex_arg(*out[0])), b = QV_TRY(complex_arg(*out[1]));
    // An empty slot means the keyword was not given, and the default from the signature text is
    // applied here.
    const double rel = out[2] ? QV_TRY(float_arg(*out[2])) : 1e-9;
    const double abs = out[3] ? QV_TRY(float_arg(*out[3])) : 0.0;
    if (rel < 0 || abs < 0)
        return value::raise_error(Exc::ValueError, "tolerances must be non-negative");
    // Comes before the infinity test so that equal infinities are close; subtracting them would
    // give NaN.
    if (a == b) return Value::from_bool(true);
    if (c_isinf(a) || c_isinf(b)) return Value::from_bool(false);
    // An overflowing modulus is infinite rather than an error here, so the fault is not read.
    Fault ignored = Fault::None;
    const double diff = c_abs(a - b, ignored);
    // The relative tolerance may be met against either modulus, which makes the test symmetric.
    // For 100 and 100.00000005 the difference of 5e-8 is within 1e-9 * 100 = 1e-7. A NaN
    // difference fails all three comparisons.
    return Value::from_bool(diff <= rel * c_abs(b, ignored) || diff <= rel * c_abs(a, ignored) ||
                            diff <= abs);
}

// Looks up the module's values that are not functions; an empty optional means the name is not one
// of them.
Result<std::optional<Value>> cmath_constant(std::string_view name) {
    if (name == "pi") return Value::from_float(PI);
    if (name == "e") return Value::from_float(std::numbers::e);
    if (name == "tau") return Value::from_float(2 * PI);
    if (name == "inf") return Value::from_float(HUGE_VAL);
    if (name == "nan") return Value::shared_nan(std::nan(""));
    if (name == "infj") return QV_TRY(value::make_complex(0.0, HUGE_VAL));
    if (name == "nanj") return QV_TRY(value::make_complex(0.0, std::nan("")));
    return std::nullopt;
}

// Pairs each Python name with its handler. A handler defined above is reachable from the module
// through its row here.
constexpr Function CMATH_FUNCTIONS[] = {
    {{"cmath", "sqrt"}, cmath_sqrt},       {{"cmath", "exp"}, cmath_exp},
    {{"cmath", "log"}, cmath_log},         {{"cmath", "log10"}, cmath_log10},
    {{"cmath", "acos"}, cmath_acos},       {{"cmath", "acosh"}, cmath_acosh},
    {{"cmath", "asin"}, cmath_asin},       {{"cmath", "asinh"}, cmath_asinh},
    {{"cmath", "atan"}, cmath_atan},       {{"cmath", "atanh"}, cmath_atanh},
    {{"cmath", "cos"}, cmath_cos},         {{"cmath", "cosh"}, cmath_cosh},
    {{"cmath", "sin"}, cmath_sin},         {{"cmath", "sinh"}, cmath_sinh},
    {{"cmath", "tan"}, cmath_tan},         {{"cmath", "tanh"}, cmath_tanh},
    {{"cmath", "phase"}, cmath_phase},     {{"cmath", "polar"}, cmath_polar},
    {{"cmath", "rect"}, cmath_rect},       {{"cmath", "isnan"}, cmath_isnan},
    {{"cmath", "isinf"}, cmath_isinf},     {{"cmath", "isfinite"}, cmath_isfinite},
    {{"cmath", "isclose"}, cmath_isclose},
};

} // namespace

// Joins the function table and the constant lookup under the module's name.
const Module CMATH_MODULE{"cmath", CMATH_FUNCTIONS, cmath_constant};

} // namespace quorvane::eval::modules::cmath

// math.gamma and math.lgamma by the Lanczos approximation CPython uses (so that results agree
// to the last bit), and erf and erfc from the platform.
#include <cmath>
#include <numbers>

#include "eval/api/core.hpp"
#include "eval/modules/math/math_support.hpp"

namespace quorvane::eval::modules::math {

namespace {

constexpr double PI = std::numbers::pi;

// Lanczos' approximation with g = 6.024680040776729583740234375 and 13 terms, as a rational
// function num(x) / den(x) whose denominator is x (x + 1) ... (x + 11).
constexpr int LANCZOS_N = 13;
constexpr double LANCZOS_G = 6.024680040776729583740234375;
constexpr double LANCZOS_G_MINUS_HALF = 5.524680040776729583740234375;
constexpr double LANCZOS_NUM[LANCZOS_N] = {
    23531376880.410759688572007674451636754734846804940,
    42919803642.649098768957899047001988850926355848959,
    35711959237.355668049440185451547166705960488635843,
    17921034426.037209699919755754458931112671403265390,
    6039542586.3520280050642916443072979210699388420708,
    1439720407.3117216736632230727949123939715485786772,
    248874557.86205415651146038641322942321632125127801,
    31426415.585400194380614231628318205362874684987640,
    2876370.6289353724412254090516208496135991145378768,
    186056.26539522349504029498971604569928220784236328,
    8071.6720023658162106380029022722506138218516325024,
    210.82427775157934587250973392071336271166969580291,
    2.5066282746310002701649081771338373386264310793408,
};
constexpr double LANCZOS_DEN[LANCZOS_N] = {
    0.0,       39916800.0, 120543840.0, 150917976.0, 105258076.0, 45995730.0, 13339535.0,
    2637558.0, 357423.0,   32670.0,     1925.0,      66.0,        1.0,
};

// Gamma of 1 to 23, exactly representable.
constexpr int NGAMMA_INTEGRAL = 23;
constexpr double GAMMA_INTEGRAL[NGAMMA_INTEGRAL] = {
    1.0,
    1.0,
    2.0,
    6.0,
    24.0,
    120.0,
    720.0,
    5040.0,
    40320.0,
    362880.0,
    3628800.0,
    39916800.0,
    479001600.0,
    6227020800.0,
    87178291200.0,
    1307674368000.0,
    20922789888000.0,
    355687428096000.0,
    6402373705728000.0,
    121645100408832000.0,
    2432902008176640000.0,
    51090942171709440000.0,
    1124000727777607680000.0,
};

// The rational function, evaluated in x for small x and in 1/x for large x.
double lanczos_sum(double x) {
    double num = 0.0, den = 0.0;
    if (x < 5.0) {
        for (int i = LANCZOS_N; --i >= 0;) {
            num = num * x + LANCZOS_NUM[i];
            den = den * x + LANCZOS_DEN[i];
        }
    } else {
        for (int i = 0; i < LANCZOS_N; i++) {
            num = num / x + LANCZOS_NUM[i];
            den = den / x + LANCZOS_DEN[i];
        }
    }
    return num / den;
}

// sin(pi x) for finite x, reduced first so that integers give exact zeros.
double sinpi(double x) {
    const double y = std::fmod(std::fabs(x), 2.0);
    const int n = static_cast<int>(std::round(2.0 * y));
    double r;
    switch (n) {
    case 0: r = std::sin(PI * y); break;
    case 1: r = std::cos(PI * (y - 0.5)); break;
    case 2: r = std::sin(PI * (1.0 - y)); break; // not -sin(pi (y - 1)): 0.0 at y = 1
    case 3: r = -std::cos(PI * (y - 1.5)); break;
    default: r = std::sin(PI * (y - 2.0)); break;
    }
    return std::copysign(1.0, x) * r;
}

enum class Fault { None, Domain, Range };

double tgamma(double x, Fault& fault) {
    if (!std::isfinite(x)) {
        if (std::isnan(x) || x > 0) return x;
        fault = Fault::Domain;
        return NAN;
    }
    if (x == 0) {
        fault = Fault::Domain;
        return std::copysign(HUGE_VAL, x);
    }
    if (x == std::floor(x)) {
        if (x < 0) {
            fault = Fault::Domain;
            return NAN;
        }
        if (x <= NGAMMA_INTEGRAL) return GAMMA_INTEGRAL[static_cast<int>(x) - 1];
    }
    const double absx = std::fabs(x);
    if (absx < 1e-20) {
        const double r = 1.0 / x;
        if (std::isinf(r)) fault = Fault::Range;
        return r;
    }
    // Beyond 200 gamma overflows, or for negative x underflows to a signed zero.
    if (absx > 200.0) {
        if (x < 0) return 0.0 / sinpi(x);
        fault = Fault::Range;
        return HUGE_VAL;
    }
    const double y = absx + LANCZOS_G_MINUS_HALF;
    // The rounding error of y, so that the power below can be corrected for it.
    double z;
    if (absx > LANCZOS_G_MINUS_HALF) {
        const double q = y - absx;
        z = q - LANCZOS_G_MINUS_HALF;
    } else {
        const double q = y - LANCZOS_G_MINUS_HALF;
        z = q - absx;
    }
    z = z * LANCZOS_G / y;
    double r;
    if (x < 0) {
        r = -PI / sinpi(absx) / absx * std::exp(y) / lanczos_sum(absx);
        r -= z * r;
        if (absx < 140.0) {
            r /= std::pow(y, absx - 0.5);
        } else {
            const double sqrtpow = std::pow(y, absx / 2.0 - 0.25);
            r /= sqrtpow;
            r /= sqrtpow;
        }
    } else {
        r = lanczos_sum(absx) / std::exp(y);
        r += z * r;
        if (absx < 140.0) {
            r *= std::pow(y, absx - 0.5);
        } else {
            const double sqrtpow = std::pow(y, absx / 2.0 - 0.25);
            r *= sqrtpow;
            r *= sqrtpow;
        }
    }
    if (std::isinf(r)) fault = Fault::Range;
    return r;
}

double lgamma(double x, Fault& fault) {
    if (!std::isfinite(x)) return std::isnan(x) ? x : HUGE_VAL;
    if (x == std::floor(x) && x <= 2.0) {
        if (x <= 0) {
            fault = Fault::Domain;
            return HUGE_VAL;
        }
        return 0.0;
    }
    const double absx = std::fabs(x);
    if (absx < 1e-20) return -std::log(absx);
    double r = std::log(lanczos_sum(absx)) - LANCZOS_G;
    r += (absx - 0.5) * (std::log(absx + LANCZOS_G - 0.5) - 1);
    if (x < 0) r = std::log(PI) - std::log(std::fabs(sinpi(absx))) - std::log(absx) - r;
    if (std::isinf(r)) fault = Fault::Range;
    return r;
}

// A function that reports its own faults: a domain fault is ValueError, a range fault
// OverflowError unless the result is small (an underflow).
template <double (*F)(double, Fault&)>
Result<Value> special(std::string_view name, const Args& args) {
    QV_TRY(check({name, 1, 1, Wording::Exact}, args));
    const double x = QV_TRY(float_arg(args.positional[0]));
    Fault fault = Fault::None;
    const double r = F(x, fault);
    if (fault == Fault::Domain) return fail(domain_error());
    if (fault == Fault::Range && std::fabs(r) >= 1.5) return fail(range_error());
    return Value::from_float(r);
}

double erf_of(double x, Fault&) {
    return std::erf(x);
}
double erfc_of(double x, Fault&) {
    return std::erfc(x);
}

} // namespace

Result<Value> math_gamma(const Args& args) {
    return special<tgamma>("math.gamma", args);
}
Result<Value> math_lgamma(const Args& args) {
    return special<lgamma>("math.lgamma", args);
}
Result<Value> math_erf(const Args& args) {
    return special<erf_of>("math.erf", args);
}
Result<Value> math_erfc(const Args& args) {
    return special<erfc_of>("math.erfc", args);
}

} // namespace quorvane::eval::modules::math

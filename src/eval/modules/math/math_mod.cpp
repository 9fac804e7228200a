// math: the float constants and the functions of one or two reals, with CPython's argument
// checks and its domain and range errors ("math domain error", "math range error").
#include <cmath>
#include <numbers>

#include "eval/api/core.hpp"
#include "eval/classes/builtin_bases.hpp"
#include "eval/modules/math/math_support.hpp"
#include "eval/modules/modules.hpp"
#include "eval/protocol/protocol.hpp"
#include "numeric/bigint_gmp.hpp"
#include "objects/tuple.hpp"
#include "objects/value_convert.hpp"
#include "runtime/symbol.hpp"
#include "runtime/symbol_names.hpp"
#include "types/types.hpp"

namespace quorvane::eval::modules::math {

// Turns script calls such as math.sqrt(x) into calls of the platform's double functions and maps
// what comes back to a float, an int, a tuple or an error. A call enters through a row of
// MATH_FUNCTIONS, has its argument count checked, has its arguments converted by float_arg, and
// then runs the computation. Faults are mostly recognised afterwards, by comparing a NaN or
// infinite result with the arguments, since the platform functions return such values and not
// errors. Logarithms, floor, ceil and trunc look at the kind of the argument first, so that big
// ints do not have to pass through a double.
EvalError domain_error() {
    return value::raise_new(Exc::ValueError, "math domain error");
}

// Stays outside the unnamed namespace, like domain_error, because the gamma functions in
// math_gamma_erf.cpp raise the same two errors.
EvalError range_error() {
    return value::raise_new(Exc::OverflowError, "math range error");
}

namespace {

// CPython's check of a function of one real: a NaN from a non-NaN argument left the domain; an
// infinity from a finite one overflowed (`can_overflow`) or met a singularity.
Result<Value> checked(double x, double r, bool can_overflow) {
    // A NaN argument passes through silently, but sqrt(-1.0) and sin(inf) produce a NaN from a
    // number and so raise the domain error.
    if (std::isnan(r) && !std::isnan(x)) return fail(domain_error());
    // exp(1000.0) is infinite from a finite x and is a range error, while atanh(1.0) is a domain
    // error because its flag is false. exp(inf) gives inf without an error, as x was not finite.
    if (std::isinf(r) && std::isfinite(x))
        return fail(can_overflow ? range_error() : domain_error());
    return Value::from_float(r);
}

// The check of a function of two reals.
Result<Value> checked2(double x, double y, double r) {
    // remainder(5.0, 0.0) is NaN though neither argument is, so it ends here. If either argument
    // is NaN, the NaN is returned as the result.
    if (std::isnan(r) && !std::isnan(x) && !std::isnan(y)) return fail(domain_error());
    if (std::isinf(r) && std::isfinite(x) && std::isfinite(y)) return fail(range_error());
    return Value::from_float(r);
}

// F and the flag are template parameters, so each function gets an instantiation of its own with
// the plain Args signature that the table needs.
template <double (*F)(double), bool CAN_OVERFLOW>
Result<Value> unary(std::string_view name, const Args& args) {
    QV_TRY(check({name, 1, 1, Wording::Exact}, args));
    const double x = QV_TRY(float_arg(args.positional[0]));
    return checked(x, F(x), CAN_OVERFLOW);
}

// The cmath functions are overloaded for several floating types, so the NAME_of wrapper supplies
// one plain double function that can be a template argument. The name is used three times: for the
// wrapper, for the math_ function and, as a string, for the name in error messages.
#define QV_MATH_UNARY(NAME, F, OVERFLOW)                                                           \
    double NAME##_of(double x) {                                                                   \
        return F(x);                                                                               \
    }                                                                                              \
    Result<Value> math_##NAME(const Args& args) {                                                  \
        return unary<NAME##_of, OVERFLOW>("math." #NAME, args);                                    \
    }

// The last argument is true just for functions that can grow past the float range from a finite x.
// With false, an infinity is taken for a singularity, as in log1p(-1.0). A new row with the wrong
// flag would still compute correctly but raise the wrong exception type.
QV_MATH_UNARY(exp, std::exp, true)
QV_MATH_UNARY(expm1, std::expm1, true)
QV_MATH_UNARY(exp2, std::exp2, true)
QV_MATH_UNARY(cbrt, std::cbrt, false)
QV_MATH_UNARY(sinh, std::sinh, true)
QV_MATH_UNARY(cosh, std::cosh, true)
QV_MATH_UNARY(tanh, std::tanh, false)
QV_MATH_UNARY(asinh, std::asinh, false)
QV_MATH_UNARY(acosh, std::acosh, false)
QV_MATH_UNARY(atanh, std::atanh, false)
QV_MATH_UNARY(sin, std::sin, false)
QV_MATH_UNARY(cos, std::cos, false)
QV_MATH_UNARY(tan, std::tan, false)
QV_MATH_UNARY(asin, std::asin, false)
QV_MATH_UNARY(acos, std::acos, false)
QV_MATH_UNARY(atan, std::atan, false)
QV_MATH_UNARY(fabs, std::fabs, false)
QV_MATH_UNARY(log1p, std::log1p, false)
QV_MATH_UNARY(sqrt, std::sqrt, false)

#undef QV_MATH_UNARY

double degrees_of(double x) {
    // The factor is formed first and is about 57.3. Writing x * 180 / pi would overflow too early:
    // 1e306 * 180 is already infinite, while 1e306 times the factor is about 5.7e307.
    return x * (180.0 / std::numbers::pi);
}
double radians_of(double x) {
    return x * (std::numbers::pi / 180.0);
}
// Plain products: an overflow to infinity is no error.
Result<Value> math_degrees(const Args& args) {
    QV_TRY(check({"math.degrees", 1, 1, Wording::Exact}, args));
    return Value::from_float(degrees_of(QV_TRY(float_arg(args.positional[0]))));
}
Result<Value> math_radians(const Args& args) {
    QV_TRY(check({"math.radians", 1, 1, Wording::Exact}, args));
    return Value::from_float(radians_of(QV_TRY(float_arg(args.positional[0]))));
}

// The logarithm of an argument: ints beyond the float range through their binary exponent,
// log(m × 2^e) = log m + e log 2, as CPython computes them.
Result<double> log_of(const Value& given, double (*f)(double)) {
    // The kind tests below look at v, while the float conversion at the end is given the original
    // argument.
    const Value& v = classes::without_body(given);
    if (auto i = value::value_as_i64(v)) {
        // Zero is refused along with the negatives, so log(0) raises the domain error and does not
        // return minus infinity.
        if (*i <= 0) return fail(domain_error());
        return f(static_cast<double>(*i));
    }
    if (v.is(Kind::BigInt)) {
        if (value::bigint_sign(v) <= 0) return fail(domain_error());
        const double d = value::bigint_to_double(v);
        // A big int that still fits the float range, such as 2**100, takes the direct way. Only
        // one whose double is infinite goes on to be split, which also guarantees far more than 53
        // bits for the shift below.
        if (std::isfinite(d)) return f(d);
        // m in [0.5, 1) rounded half to even to 53 bits, with v = m × 2^e.
        value::Mpz z, q;
        value::value_to_mpz(v, z.z);
        // e is the bit length of v, so v / 2^e lies in [0.5, 1). For v = 2^1024, e is 1025 and the
        // shift is 972.
        std::uint64_t e = mpz_sizeinbase(z.z, 2);
        const std::uint64_t shift = e - 53;
        mpz_tdiv_q_2exp(q.z, z.z, shift);
        // The quotient has exactly 53 bits, so it fits an unsigned long of 64 bits and later
        // converts to double without rounding.
        std::uint64_t top = mpz_get_ui(q.z);
        // half is the first bit cut off, and sticky tells whether any lower bit is set, found from
        // the position of the lowest set bit of v.
        const bool half = mpz_tstbit(z.z, shift - 1);
        const bool sticky = mpz_scan1(z.z, 0) < shift - 1;
        // Rounds up when the part cut off is more than half, or exactly half with top odd. A tie
        // with top even stays as it is.
        if (half && (sticky || (top & 1))) ++top;
        double m = std::ldexp(static_cast<double>(top), -53);
        // Rounding up a top of 53 one bits gives 2^53 and so m = 1.0. Halving m and raising e
        // keeps the product the same and m inside its range.
        if (m == 1.0) {
            m = 0.5;
            ++e;
        }
        // For v = 2^1024 and f = lg2 this is log2(0.5) + 1 * 1025 = 1024. Using f itself for the
        // factor of e keeps the formula right for each of the three bases.
        return f(m) + f(2.0) * static_cast<double>(e);
    }
    const double x = QV_TRY(float_arg(given));
    // NaN is returned as it came. Positive infinity passes the next test and gives an infinite
    // logarithm without an error.
    if (std::isnan(x)) return x;
    if (x <= 0) return fail(domain_error());
    return f(x);
}

// log_of takes a plain function pointer, so these three wrappers each fix the double overload of
// an overloaded function.
double ln(double x) {
    return std::log(x);
}
double lg2(double x) {
    return std::log2(x);
}
double lg10(double x) {
    return std::log10(x);
}

// log(x[, base]): the natural logarithm, or in the given base.
Result<Value> math_log(const Args& args) {
    // The signature accepts any count of positional arguments, and the count is tested by hand
    // below for the sake of its own message.
    QV_TRY(check(Signature::any_positional("log"), args));
    const std::size_t n = args.positional.size();
    if (n < 1 || n > 2)
        return value::raise_error(Exc::TypeError, "math.log requires 1 to 2 arguments");
    const double x = QV_TRY(log_of(args.positional[0], ln));
    if (n == 1) return Value::from_float(x);
    // The base goes through log_of too, so a base of zero or less is a domain error and a huge int
    // base works. x is handled first, so its error wins when both are bad.
    const double base = QV_TRY(log_of(args.positional[1], ln));
    // A base of 1 has logarithm 0 and is caught before the division. log(8, 2) divides about 2.079
    // by 0.693 to give 3.
    if (base == 0) return value::raise_error(Exc::ZeroDivisionError, "float division by zero");
    return Value::from_float(x / base);
}

Result<Value> math_log2(const Args& args) {
    QV_TRY(check({"math.log2", 1, 1, Wording::Exact}, args));
    return Value::from_float(QV_TRY(log_of(args.positional[0], lg2)));
}
Result<Value> math_log10(const Args& args) {
    QV_TRY(check({"math.log10", 1, 1, Wording::Exact}, args));
    return Value::from_float(QV_TRY(log_of(args.positional[0], lg10)));
}

// floor and ceil: ints as they are, __floor__/__ceil__ of Decimals, Fractions and classes,
// else the float rounded; trunc only through __trunc__.
Result<Value> to_int(std::string_view name, Symbol method, double (*f)(double), const Args& args) {
    QV_TRY(check({name, 1, 1, Wording::Exact}, args));
    const Value& given = args.positional[0];
    // A class's own method first, a subclass of a number's too.
    if (given.is(Kind::Instance)) {
        // An empty result means the class has no such method, and the value is then treated by its
        // kind below.
        if (auto r = QV_TRY(protocol::call_unary_dunder(given, method))) return *r;
    }
    const Value& v = classes::without_body(given);
    // Ints are returned exactly, without a detour through double that would lose digits above
    // 2^53.
    if (v.is(Kind::Int) || v.is(Kind::BigInt)) return v;
    if (v.is(Kind::Bool)) return Value::from_int(v.bool_value());
    if (v.is(Kind::Float)) return types::float_to_int(f(v.float_value()));
    if (v.is(Kind::Decimal) || v.is(Kind::Fraction))
        return functions::call_method(v, method, Args{});
    // This stops trunc here for all remaining kinds. floor and ceil go on, and accept whatever
    // float_arg can convert.
    if (method == SYM___trunc__)
        return value::raise_error(Exc::TypeError, fill("type {} doesn't define __trunc__ method",
                                                       value::type_name(given)));
    return types::float_to_int(f(QV_TRY(float_arg(given))));
}

Result<Value> math_floor(const Args& args) {
    return to_int("math.floor", SYM___floor__, std::floor, args);
}
Result<Value> math_ceil(const Args& args) {
    return to_int("math.ceil", SYM___ceil__, std::ceil, args);
}
Result<Value> math_trunc(const Args& args) {
    return to_int("math.trunc", SYM___trunc__, std::trunc, args);
}

template <bool (*F)(double)>
Result<Value> predicate(std::string_view name, const Args& args) {
    QV_TRY(check({name, 1, 1, Wording::Exact}, args));
    return Value::from_bool(F(QV_TRY(float_arg(args.positional[0]))));
}

bool is_nan(double x) {
    return std::isnan(x);
}
bool is_inf(double x) {
    return std::isinf(x);
}
bool is_finite(double x) {
    return std::isfinite(x);
}
Result<Value> math_isnan(const Args& args) {
    return predicate<is_nan>("math.isnan", args);
}
Result<Value> math_isinf(const Args& args) {
    return predicate<is_inf>("math.isinf", args);
}
Result<Value> math_isfinite(const Args& args) {
    return predicate<is_finite>("math.isfinite", args);
}

// Both arguments are converted, left to right, before any computation, so a wrong type in the
// second is reported even where the first would decide the result.
Result<std::pair<double, double>> two_reals(std::string_view name, const Args& args) {
    QV_TRY(check({name, 2, 2, Wording::Expected}, args));
    const double x = QV_TRY(float_arg(args.positional[0]));
    const double y = QV_TRY(float_arg(args.positional[1]));
    return std::pair{x, y};
}

// pow(x, y): IEEE specials decided here, finite**finite by the platform.
Result<Value> math_pow(const Args& args) {
    const auto [x, y] = QV_TRY(two_reals("math.pow", args));
    if (!std::isfinite(x) || !std::isfinite(y)) {
        // Two results ignore a NaN: pow(nan, 0) and pow(1, nan) are both 1.0. Otherwise the NaN
        // itself is returned, and the tests below can rely on having none.
        if (std::isnan(x)) return Value::from_float(y == 0 ? 1.0 : x);
        if (std::isnan(y)) return Value::from_float(x == 1 ? 1.0 : y);
        if (std::isinf(x)) {
            // The sign of an infinite x survives only an odd integer y: pow(-inf, 3) is -inf,
            // pow(-inf, 2) is inf, and pow(-inf, -3) is -0.0. An infinite y counts as not odd.
            const bool odd_y = std::isfinite(y) && std::fmod(std::fabs(y), 2.0) == 1.0;
            if (y > 0) return Value::from_float(odd_y ? x : std::fabs(x));
            if (y == 0) return Value::from_float(1.0);
            return Value::from_float(odd_y ? std::copysign(0.0, x) : 0.0);
        }
        // From here x is finite and y infinite, so only the size of x against 1 matters: pow(2,
        // inf) and pow(0.5, -inf) are inf, and the remaining cases shrink to 0.0.
        if (std::fabs(x) == 1.0) return Value::from_float(1.0);
        if (y > 0 && std::fabs(x) > 1.0) return Value::from_float(y);
        if (y < 0 && std::fabs(x) < 1.0) return Value::from_float(-y);
        return Value::from_float(0.0);
    }
    const double r = std::pow(x, y);
    // With finite arguments a NaN comes from a negative base with a fractional exponent, such as
    // pow(-8, 0.5).
    if (std::isnan(r)) return fail(domain_error());
    // pow(0, -1) is infinite because of a division by zero and is a domain error, whereas pow(10,
    // 400) is merely too large and is a range error.
    if (std::isinf(r)) return fail(x == 0 ? domain_error() : range_error());
    return Value::from_float(r);
}

Result<Value> math_atan2(const Args& args) {
    // The first argument is y, as in C, so the names are bound in the opposite order to the other
    // functions of two reals.
    const auto [y, x] = QV_TRY(two_reals("math.atan2", args));
    return checked2(y, x, std::atan2(y, x));
}
Result<Value> math_copysign(const Args& args) {
    const auto [x, y] = QV_TRY(two_reals("math.copysign", args));
    return Value::from_float(std::copysign(x, y));
}
Result<Value> math_remainder(const Args& args) {
    const auto [x, y] = QV_TRY(two_reals("math.remainder", args));
    return checked2(x, y, std::remainder(x, y));
}
Result<Value> math_fmod(const Args& args) {
    const auto [x, y] = QV_TRY(two_reals("math.fmod", args));
    // A finite x is its own remainder for an infinite y, so it is returned without relying on the
    // platform.
    if (std::isinf(y) && std::isfinite(x)) return Value::from_float(x);
    const double r = std::fmod(x, y);
    // fmod(5, 0) and fmod(inf, 2) end here. Infinity needs no test, since a remainder is never
    // larger in size than x.
    if (std::isnan(r) && !std::isnan(x) && !std::isnan(y)) return fail(domain_error());
    return Value::from_float(r);
}
Result<Value> math_nextafter(const Args& args) {
    const auto [x, y] = QV_TRY(two_reals("math.nextafter", args));
    // No result check: a step from the largest float towards infinity returns inf and is not an
    // overflow error.
    return Value::from_float(std::nextafter(x, y));
}

Result<Value> math_ulp(const Args& args) {
    QV_TRY(check({"math.ulp", 1, 1, Wording::Exact}, args));
    double x = QV_TRY(float_arg(args.positional[0]));
    if (std::isnan(x)) return Value::from_float(x);
    x = std::fabs(x);
    if (std::isinf(x)) return Value::from_float(x);
    // The gap is measured upwards, away from zero: for 1.0 it is 2^-52, though the gap below 1.0
    // is half that.
    const double up = std::nextafter(x, HUGE_VAL);
    // Above the largest float there is only infinity, so the gap below it is used and the result
    // stays finite.
    if (std::isinf(up)) return Value::from_float(x - std::nextafter(x, -HUGE_VAL));
    return Value::from_float(up - x);
}

Result<Value> float_pair(double a, double b) {
    return value::make_tuple({Value::from_float(a), Value::from_float(b)});
}

Result<Value> math_modf(const Args& args) {
    QV_TRY(check({"math.modf", 1, 1, Wording::Exact}, args));
    const double x = QV_TRY(float_arg(args.positional[0]));
    // An infinity has a zero fraction with its own sign: modf(-inf) is (-0.0, -inf).
    if (std::isinf(x)) return float_pair(std::copysign(0.0, x), x);
    double whole;
    const double frac = std::modf(x, &whole);
    return float_pair(frac, whole);
}

Result<Value> math_frexp(const Args& args) {
    QV_TRY(check({"math.frexp", 1, 1, Wording::Exact}, args));
    const double x = QV_TRY(float_arg(args.positional[0]));
    int e = 0;
    // Zero, infinities and NaN are returned unchanged with exponent 0, because C leaves the
    // exponent unspecified for the non-finite ones. For 8.0 the pair is 0.5 and 4.
    const double m = std::isfinite(x) && x != 0 ? std::frexp(x, &e) : x;
    return value::make_tuple({Value::from_float(m), Value::from_int(e)});
}

// ldexp(x, i): i must be an int; exponents beyond a C int overflow or underflow outright.
Result<Value> math_ldexp(const Args& args) {
    QV_TRY(check({"math.ldexp", 2, 2, Wording::Expected}, args));
    const double x = QV_TRY(float_arg(args.positional[0]));
    const Value& i = classes::without_body(args.positional[1]);
    value::Mpz e;
    if (!value::value_to_mpz(i, e.z))
        return value::raise_error(Exc::TypeError, "Expected an int as second argument to ldexp.");
    // Comes before the exponent tests, so ldexp(0.0, 10**20) is 0.0 and not a range error.
    if (x == 0 || !std::isfinite(x)) return Value::from_float(x);
    // These two tests also make the narrowing cast to int below lossless. Too small an exponent is
    // no error and gives a zero with the sign of x.
    if (mpz_cmp_si(e.z, INT32_MAX) > 0) return fail(range_error());
    if (mpz_cmp_si(e.z, INT32_MIN) < 0) return Value::from_float(std::copysign(0.0, x));
    const double r = std::ldexp(x, static_cast<int>(mpz_get_si(e.z)));
    if (std::isinf(r)) return fail(range_error());
    return Value::from_float(r);
}

// isclose(a, b, *, rel_tol=1e-09, abs_tol=0.0).
Result<Value> math_isclose(const Args& args) {
    static constexpr Signature ISCLOSE{"math.isclose", "a, b, *, rel_tol=1e-09, abs_tol=0.0",
                                       Wording::Keywords};
    const Bound<4> out = QV_TRY(bind<4>(ISCLOSE, args));
    // a and b are required by the signature and are read without a test, while the two tolerances
    // may be absent and then take their defaults.
    const double a = QV_TRY(float_arg(*out[0])), b = QV_TRY(float_arg(*out[1]));
    const double rel = out[2] ? QV_TRY(float_arg(*out[2])) : 1e-9;
    const double abs = out[3] ? QV_TRY(float_arg(*out[3])) : 0.0;
    if (rel < 0 || abs < 0)
        return value::raise_error(Exc::ValueError, "tolerances must be non-negative");
    // Must precede the infinity test, so that equal infinities are close. An infinity is close to
    // nothing else, whatever the tolerance.
    if (a == b) return Value::from_bool(true);
    if (std::isinf(a) || std::isinf(b)) return Value::from_bool(false);
    const double diff = std::fabs(b - a);
    // The relative tolerance may be met by either value, which makes the test symmetric: for 99
    // and 100 with rel_tol 0.01, the difference 1 exceeds 0.99 but not 1.0. With a NaN each
    // comparison is false, and so is the result.
    return Value::from_bool(diff <= std::fabs(rel * b) || diff <= std::fabs(rel * a) ||
                            diff <= abs);
}

// An unknown name is an empty optional and not an error, which leaves the reaction to the caller.
Result<std::optional<Value>> math_constant(std::string_view name) {
    if (name == "pi") return Value::from_float(std::numbers::pi);
    if (name == "e") return Value::from_float(std::numbers::e);
    if (name == "tau") return Value::from_float(2 * std::numbers::pi);
    if (name == "inf") return Value::from_float(HUGE_VAL);
    if (name == "nan") return Value::shared_nan(std::nan(""));
    return std::nullopt;
}

// Pairs each script name with its C++ function. Functions defined in sibling files, such as
// math_gamma and math_gcd, are listed here as well, so a new one needs a row in this table.
constexpr Function MATH_FUNCTIONS[] = {
    {{"math", "sqrt"}, math_sqrt},
    {{"math", "exp"}, math_exp},
    {{"math", "expm1"}, math_expm1},
    {{"math", "exp2"}, math_exp2},
    {{"math", "cbrt"}, math_cbrt},
    {{"math", "log"}, math_log},
    {{"math", "log1p"}, math_log1p},
    {{"math", "log2"}, math_log2},
    {{"math", "log10"}, math_log10},
    {{"math", "fabs"}, math_fabs},
    {{"math", "floor"}, math_floor},
    {{"math", "ceil"}, math_ceil},
    {{"math", "trunc"}, math_trunc},
    {{"math", "isnan"}, math_isnan},
    {{"math", "isinf"}, math_isinf},
    {{"math", "isfinite"}, math_isfinite},
    {{"math", "isclose"}, math_isclose},
    {{"math", "pow"}, math_pow},
    {{"math", "atan2"}, math_atan2},
    {{"math", "copysign"}, math_copysign},
    {{"math", "fmod"}, math_fmod},
    {{"math", "remainder"}, math_remainder},
    {{"math", "nextafter"}, math_nextafter},
    {{"math", "ulp"}, math_ulp},
    {{"math", "modf"}, math_modf},
    {{"math", "frexp"}, math_frexp},
    {{"math", "ldexp"}, math_ldexp},
    {{"math", "hypot"}, math_hypot},
    {{"math", "dist"}, math_dist},
    {{"math", "fsum"}, math_fsum},
    {{"math", "prod"}, math_prod},
    {{"math", "sin"}, math_sin},
    {{"math", "cos"}, math_cos},
    {{"math", "tan"}, math_tan},
    {{"math", "asin"}, math_asin},
    {{"math", "acos"}, math_acos},
    {{"math", "atan"}, math_atan},
    {{"math", "sinh"}, math_sinh},
    {{"math", "cosh"}, math_cosh},
    {{"math", "tanh"}, math_tanh},
    {{"math", "asinh"}, math_asinh},
    {{"math", "acosh"}, math_acosh},
    {{"math", "atanh"}, math_atanh},
    {{"math", "degrees"}, math_degrees},
    {{"math", "radians"}, math_radians},
    {{"math", "erf"}, math_erf},
    {{"math", "erfc"}, math_erfc},
    {{"math", "gamma"}, math_gamma},
    {{"math", "lgamma"}, math_lgamma},
    {{"math", "gcd"}, math_gcd},
    {{"math", "lcm"}, math_lcm},
    {{"math", "isqrt"}, math_isqrt},
    {{"math", "factorial"}, math_factorial},
    {{"math", "comb"}, math_comb},
    {{"math", "perm"}, math_perm},
};

} // namespace

} // namespace quorvane::eval::modules::math

namespace quorvane::eval::modules::math {

// Joins the function table and the constant lookup under one module name. A const object at
// namespace scope is local to its file unless declared extern beforehand, so other files depend on
// such a declaration to see it.
const Module MATH_MODULE{"math", math::MATH_FUNCTIONS, math::math_constant};

} // namespace quorvane::eval::modules::math

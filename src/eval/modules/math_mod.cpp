// math: the float constants and the functions of one or two reals, with CPython's domain and
// range errors ("math domain error", "math range error").
#include <cerrno>
#include <cmath>
#include <numbers>

#include "eval/builtin_bases.hpp"
#include "eval/functions/builtins_support.hpp"
#include "eval/modules/modules.hpp"
#include "objects/exception_value.hpp"
#include "objects/value_convert.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"
#include "types/types.hpp"

namespace quorvane::eval::modules {

namespace {

// A real argument: TypeError "must be real number, not {}" for anything else.
Result<double> real(const Value& v) {
    // A value with a builtin body is judged by that body: the recursion puts the inner value
    // through the same checks and the same error text.
    if (const Value* body = builtin_body(v)) return real(*body);
    // These kinds are turned away before as_float is asked, so its answer for them does not
    // matter. A kind that as_float cannot convert gets the same text further down.
    if (v.is(Kind::String) || v.is(Kind::Complex) || v.is(Kind::None))
        return value::raise_error(Exc::TypeError,
                                  fill("must be real number, not {}", value::type_name(v)));
    if (auto d = value::as_float(v)) return *d;
    return value::raise_error(Exc::TypeError,
                              fill("must be real number, not {}", value::type_name(v)));
}

// The checks run in a fixed order: keywords, then the count, then the conversions from left to
// right, so sqrt("a", "b") reports the count and not the string. On success the vector holds
// exactly `count` numbers, which is why callers index x[0] and x[1] without a size test.
Result<std::vector<double>> reals(std::string_view name, Args args, std::size_t count) {
    QV_TRY(functions::no_keywords(name, args));
    if (args.positional.size() != count) {
        // The wording depends on the expected count: "math.sqrt() takes exactly one argument (2
        // given)" against "pow expected 2 arguments, got 3". Callers therefore pass the bare name,
        // and the prefix is added here.
        if (count == 1)
            return value::raise_error(Exc::TypeError,
                                      fill("math.{}() takes exactly one argument ({} given)", name,
                                           args.positional.size()));
        return value::raise_error(Exc::TypeError, fill("{} expected {} arguments, got {}", name,
                                                       count, args.positional.size()));
    }
    std::vector<double> out;
    for (const Value& v : args.positional) out.push_back(QV_TRY(real(v)));
    return out;
}

// Gives the error itself and not a failed result, so callers returning a Result wrap it in fail.
EvalError domain_error() {
    return value::raise_new(Exc::ValueError, "math domain error");
}

// A finite argument giving an infinite result overflowed; a NaN from non-NaN arguments left the
// domain.
Result<Value> checked(double result, std::span<const double> inputs) {
    bool finite_in = true, nan_in = false;
    for (double x : inputs) {
        finite_in = finite_in && std::isfinite(x);
        nan_in = nan_in || std::isnan(x);
    }
    // sin(inf) is NaN although its input is not, so it raises; sin(nan) passes its NaN on.
    if (std::isnan(result) && !nan_in) return fail(domain_error());
    // exp(1000) is infinite from a finite input and raises; exp(inf) has an infinite input and
    // returns infinity.
    if (std::isinf(result) && finite_in)
        return value::raise_error(Exc::OverflowError, "math range error");
    return Value::from_float(result);
}

// The C function and its name are template parameters, so each instantiation is a separate plain
// function that a table entry can point at. NAME has to be an array with static storage, because a
// string literal cannot be a template argument.
template <double (*F)(double), const char* NAME>
Result<Value> unary(Args args) {
    const std::vector<double> x = QV_TRY(reals(NAME, args, 1));
    return checked(F(x[0]), x);
}

Result<Value> math_sqrt(Args args) {
    const std::vector<double> x = QV_TRY(reals("sqrt", args, 1));
    // Both -0.0 and NaN compare false here, so sqrt(-0.0) gives -0.0 and NaN comes back as NaN. A
    // square root cannot overflow, so the result needs no pass through checked.
    if (x[0] < 0) return fail(domain_error());
    return Value::from_float(std::sqrt(x[0]));
}

// log(x[, base]): the natural logarithm, or in the given base.
Result<Value> math_log(Args args) {
    // The argument count may be one or two, which reals cannot express, so the checks are made by
    // hand in the same order.
    QV_TRY(functions::no_keywords("log", args));
    const std::size_t n = args.positional.size();
    if (n < 1 || n > 2)
        return value::raise_error(Exc::TypeError,
                                  fill("log expected {} argument{}, got {}",
                                       n < 1 ? "at least 1" : "at most 2", n < 1 ? "" : "s", n));
    const double x = QV_TRY(real(args.positional[0]));
    // Zero is refused along with the negatives, while NaN compares false and comes out as NaN.
    // This is decided before the base is converted, so a bad x is reported ahead of a bad base.
    if (x <= 0) return fail(domain_error());
    double result = std::log(x);
    if (n == 2) {
        const double base = QV_TRY(real(args.positional[1]));
        if (base <= 0) return fail(domain_error());
        // log(1) is 0, and the floating division below would quietly give an infinity or NaN
        // instead of an error.
        if (base == 1) return value::raise_error(Exc::ZeroDivisionError, "float division by zero");
        // For log(8, 2) this is about 2.0794 / 0.6931, which is 3.
        result /= std::log(base);
    }
    return Value::from_float(result);
}

// The domain is settled before the call, and the logarithm of a positive finite number is finite,
// so checked is not used.
Result<Value> log_base(std::string_view name, double (*f)(double), Args args) {
    const std::vector<double> x = QV_TRY(reals(name, args, 1));
    if (x[0] <= 0) return fail(domain_error());
    return Value::from_float(f(x[0]));
}

Result<Value> math_log2(Args args) {
    return log_base("log2", std::log2, args);
}
Result<Value> math_log10(Args args) {
    return log_base("log10", std::log10, args);
}

// floor, ceil and trunc give ints; an int argument is returned as it is.
Result<Value> to_int(std::string_view name, double (*f)(double), Args args) {
    QV_TRY(functions::no_keywords(name, args));
    if (args.positional.size() != 1)
        return value::raise_error(
            Exc::TypeError,
            fill("math.{}() takes exactly one argument ({} given)", name, args.positional.size()));
    const Value& v = args.positional[0];
    // Returned before any conversion to double, which would round large integers: 9007199254740993
    // would become 9007199254740992.
    if (v.is(Kind::Int) || v.is(Kind::BigInt)) return v;
    // A bool is turned into an int, so floor(True) is 1 and not True.
    if (v.is(Kind::Bool)) return Value::from_int(v.bool_value());
    // The rounding is done in double and only then converted: -2.5 gives -3 with floor, and -2
    // with ceil or trunc.
    return types::float_to_int(f(QV_TRY(real(v))));
}

Result<Value> math_floor(Args args) {
    return to_int("floor", std::floor, args);
}
Result<Value> math_ceil(Args args) {
    return to_int("ceil", std::ceil, args);
}
Result<Value> math_trunc(Args args) {
    return to_int("trunc", std::trunc, args);
}

// NaN and infinity are ordinary inputs here, so nothing goes through checked. Callers wrap the
// standard predicates in captureless lambdas, which convert to the plain function pointer `f`.
Result<Value> predicate(std::string_view name, bool (*f)(double), Args args) {
    const std::vector<double> x = QV_TRY(reals(name, args, 1));
    return Value::from_bool(f(x[0]));
}

Result<Value> math_isnan(Args args) {
    return predicate(
        "isnan", [](double x) { return std::isnan(x); }, args);
}
Result<Value> math_isinf(Args args) {
    return predicate(
        "isinf", [](double x) { return std::isinf(x); }, args);
}
Result<Value> math_isfinite(Args args) {
    return predicate(
        "isfinite", [](double x) { return std::isfinite(x); }, args);
}

Result<Value> binary(std::string_view name, double (*f)(double, double), Args args) {
    const std::vector<double> x = QV_TRY(reals(name, args, 2));
    return checked(f(x[0], x[1]), x);
}

Result<Value> math_pow(Args args) {
    const std::vector<double> x = QV_TRY(reals("pow", args, 2));
    // std::pow would give an infinity for 0 and -1, which checked would report as a range error;
    // testing first makes it a domain error.
    if (x[0] == 0 && x[1] < 0) return fail(domain_error());
    // A negative base needs a whole exponent: -8 to the power 0.5 is refused, -8 to the power 3 is
    // -512. Infinite and NaN exponents go on to std::pow.
    if (x[0] < 0 && std::isfinite(x[1]) && x[1] != std::floor(x[1])) return fail(domain_error());
    return checked(std::pow(x[0], x[1]), x);
}

Result<Value> math_atan2(Args args) {
    return binary("atan2", std::atan2, args);
}
Result<Value> math_copysign(Args args) {
    return binary("copysign", std::copysign, args);
}
Result<Value> math_fmod(Args args) {
    const std::vector<double> x = QV_TRY(reals("fmod", args, 2));
    if (std::isinf(x[0]) || x[1] == 0) return fail(domain_error());
    // The result takes the sign of the first argument: fmod(-7, 3) is -1, where Python's % gives
    // 2.
    return Value::from_float(std::fmod(x[0], x[1]));
}
Result<Value> math_hypot(Args args) {
    QV_TRY(functions::no_keywords("hypot", args));
    // Folding from 0 gives 0.0 for no arguments and the absolute value for one. For 3, 4 and 12
    // the sum runs 3, 5, 13.
    double sum = 0;
    for (const Value& v : args.positional) {
        const double x = QV_TRY(real(v));
        sum = std::hypot(sum, x);
    }
    return Value::from_float(sum);
}

// isclose(a, b, *, rel_tol=1e-09, abs_tol=0.0).
Result<Value> math_isclose(Args args) {
    static constexpr std::string_view NAMES[] = {"a", "b", "rel_tol", "abs_tol"};
    std::optional<Value> out[4];
    QV_TRY(functions::bind_args("isclose", args, NAMES, 2, out));
    const double a = QV_TRY(real(*out[0])), b = QV_TRY(real(*out[1]));
    const double rel = out[2] ? QV_TRY(real(*out[2])) : 1e-9;
    const double abs = out[3] ? QV_TRY(real(*out[3])) : 0.0;
    if (rel < 0 || abs < 0)
        return value::raise_error(Exc::ValueError, "tolerances must be non-negative");
    // Equality comes first so that two infinities of the same sign are close; their difference
    // would be NaN and fail each test below.
    if (a == b) return Value::from_bool(true);
    // Without this, an infinite difference would compare as within an infinite relative limit,
    // making inf close to 1.
    if (std::isinf(a) || std::isinf(b)) return Value::from_bool(false);
    const double diff = std::fabs(b - a);
    // Testing the relative limit against both values makes the order irrelevant: for 99 and 100
    // with rel_tol 0.01 the difference 1 exceeds 0.99 but not 1.0. Near zero the relative limits
    // shrink away, so abs_tol has to decide.
    return Value::from_bool(diff <= std::fabs(rel * b) || diff <= std::fabs(rel * a) ||
                            diff <= abs);
}

double degrees(double x) {
    return x * (180.0 / std::numbers::pi);
}
double radians(double x) {
    return x * (std::numbers::pi / 180.0);
}

constexpr char EXP[] = "exp", FABS[] = "fabs", SIN[] = "sin", COS[] = "cos", TAN[] = "tan",
               ASIN[] = "asin", ACOS[] = "acos", ATAN[] = "atan", DEGREES[] = "degrees",
               RADIANS[] = "radians";

// std::exp is a set of overloads; a wrapper like this one gives unary a single double function to
// name as its template argument.
double exp_of(double x) {
    return std::exp(x);
}
double fabs_of(double x) {
    return std::fabs(x);
}
double sin_of(double x) {
    return std::sin(x);
}
double cos_of(double x) {
    return std::cos(x);
}
double tan_of(double x) {
    return std::tan(x);
}
double asin_of(double x) {
    return std::asin(x);
}
double acos_of(double x) {
    return std::acos(x);
}
double atan_of(double x) {
    return std::atan(x);
}

Result<std::optional<Value>> math_constant(std::string_view name) {
    if (name == "pi") return Value::from_float(std::numbers::pi);
    if (name == "e") return Value::from_float(std::numbers::e);
    if (name == "tau") return Value::from_float(2 * std::numbers::pi);
    if (name == "inf") return Value::from_float(HUGE_VAL);
    if (name == "nan") return Value::from_float(std::nan(""));
    // An empty optional says that the name is no constant here, which is not an error.
    return std::nullopt;
}

// ModuleFunction values point into this table, so it needs static storage and its entries must
// stay in place.
constexpr Function MATH_FUNCTIONS[] = {
    {{"math", "sqrt"}, math_sqrt},
    {{"math", "exp"}, unary<exp_of, EXP>},
    {{"math", "log"}, math_log},
    {{"math", "log2"}, math_log2},
    {{"math", "log10"}, math_log10},
    {{"math", "fabs"}, unary<fabs_of, FABS>},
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
    {{"math", "hypot"}, math_hypot},
    {{"math", "sin"}, unary<sin_of, SIN>},
    {{"math", "cos"}, unary<cos_of, COS>},
    {{"math", "tan"}, unary<tan_of, TAN>},
    {{"math", "asin"}, unary<asin_of, ASIN>},
    {{"math", "acos"}, unary<acos_of, ACOS>},
    {{"math", "atan"}, unary<atan_of, ATAN>},
    {{"math", "degrees"}, unary<degrees, DEGREES>},
    {{"math", "radians"}, unary<radians, RADIANS>},
};

} // namespace

const Module MATH_MODULE{"math", MATH_FUNCTIONS, math_constant};

} // namespace quorvane::eval::modules

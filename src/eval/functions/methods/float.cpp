// The float methods.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "eval/api/core.hpp"
#include "eval/classes/builtin_bases.hpp"
#include "eval/functions/methods/method_table.hpp"
#include "numeric/bigint_gmp.hpp"
#include "numeric/float_text.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "runtime/symbol_names.hpp"

namespace quorvane::eval::functions::methods {

using value::raise_error;

namespace {

Result<Value> float_is_integer(const Value& self, const Args& args) {
    QV_TRY(check({"float.is_integer", 0, 0, Wording::Exact}, args));
    double d = self.float_value();
    // The finite test is needed because infinity equals its own floor and would otherwise pass as
    // an integer. 3.0 and -0.0 answer True; 3.5, NaN and the infinities answer False.
    return Value::from_bool(std::isfinite(d) && d == std::floor(d));
}

// A finite double as an int (exact, possibly big).
Result<Value> int_of(double d) {
    // The bounds are -2^63 and 2^63, both exact as doubles. The upper one is excluded because 2^63
    // itself does not fit in an int64. NaN fails both comparisons, so callers must have ruled out
    // non-finite values before calling.
    if (d >= -9223372036854775808.0 && d < 9223372036854775808.0)
        return Value::from_int(static_cast<std::int64_t>(d));
    // Larger values go through GMP, which takes over the double's exact value; a double of this
    // size has no fractional part to lose.
    value::Mpz z;
    mpz_set_d(z.z, d);
    return value::int_from_mpz(z.z);
}

// Guards int_of, which has no answer for NaN or infinity. as_integer_ratio makes its own tests
// because its messages are worded differently.
Result<void> check_finite(double d) {
    if (std::isnan(d)) return raise_error(Exc::ValueError, "cannot convert float NaN to integer");
    if (std::isinf(d))
        return raise_error(Exc::OverflowError, "cannot convert float infinity to integer");
    return {};
}

// Builds the ratio from the binary form of the double, so it is exact: 0.1 gives the fraction the
// double really holds, not 1/10.
Result<Value> float_as_integer_ratio(const Value& self, const Args& args) {
    QV_TRY(check({"float.as_integer_ratio", 0, 0, Wording::Exact}, args));
    double d = self.float_value();
    if (std::isnan(d)) return raise_error(Exc::ValueError, "cannot convert NaN to integer ratio");
    if (std::isinf(d))
        return raise_error(Exc::OverflowError, "cannot convert Infinity to integer ratio");
    int exp;
    double m = std::frexp(d, &exp);
    // Doubling m while lowering exp keeps m * 2^exp equal to d. The loop stops at the first whole
    // m, which is odd unless d is zero, so no common factor of two is left to cancel. For 0.75, m
    // runs 0.75, 1.5, 3 and exp 0, -1, -2, giving 3/4. Zero stops at once and gives 0/1.
    for (int i = 0; i < 300 && m != std::floor(m); ++i) m *= 2.0, --exp;
    value::Mpz num, den;
    mpz_set_d(num.z, m);
    mpz_set_ui(den.z, 1);
    // The power of two goes to one side: a positive exp scales the numerator, any other the
    // denominator. The shift count is unsigned, hence the negation.
    if (exp > 0)
        mpz_mul_2exp(num.z, num.z, static_cast<unsigned long>(exp));
    else
        mpz_mul_2exp(den.z, den.z, static_cast<unsigned long>(-exp));
    Value n = QV_TRY(value::int_from_mpz(num.z));
    Value dv = QV_TRY(value::int_from_mpz(den.z));
    return value::make_tuple({n, dv});
}

Result<Value> float_hex(const Value& self, const Args& args) {
    QV_TRY(check({"float.hex", 0, 0, Wording::Exact}, args));
    return value::make_str(text::float_to_hex(self.float_value()));
}

Result<Value> float_fromhex(const Value&, const Args& args) {
    // A str subclass's instance reads as its text.
    const Value& s =
        classes::without_body(*QV_TRY(one({"float.fromhex", 1, 1, Wording::Exact}, args)));
    if (!s.is(Kind::String))
        return raise_error(Exc::TypeError, fill("bad argument type for built-in operation"));
    // QV_TRY passes on a failure of the call itself; d then holds either the number or the reason
    // the text was refused, and each reason raises its own exception type.
    const auto d = QV_TRY(text::float_from_hex(value::str_view(s)));
    if (d) return Value::from_float(*d);
    if (d.error() == text::FloatHexError::Overflow)
        return raise_error(Exc::OverflowError, std::string(text::FLOAT_HEX_OVERFLOW));
    return raise_error(Exc::ValueError, std::string(text::FLOAT_HEX_INVALID));
}

Result<Value> float_conjugate(const Value& self, const Args& args) {
    QV_TRY(check({"float.conjugate", 0, 0, Wording::Exact}, args));
    return self;
}

// __int__ is a slot wrapper; __trunc__, __floor__ and __ceil__ are methods of their own.
constexpr Signature INT_SLOT{"__int__", 0, 0, Wording::Slot};
constexpr Signature TRUNC{"float.__trunc__", 0, 0, Wording::Exact};
constexpr Signature FLOOR{"float.__floor__", 0, 0, Wording::Exact};
constexpr Signature CEIL{"float.__ceil__", 0, 0, Wording::Exact};

// One body for four methods, given the rounding function and the signature that words argument
// errors. Arguments are checked before the value, so a stray argument to an infinity reports the
// argument. -2.5 gives -2 by trunc and ceil, -3 by floor.
template <double (*ROUND)(double), const Signature& SIG>
Result<Value> float_integral(const Value& self, const Args& args) {
    QV_TRY(check(SIG, args));
    double d = self.float_value();
    QV_TRY(check_finite(d));
    return int_of(ROUND(d));
}

Result<Value> float_float(const Value& self, const Args& args) {
    QV_TRY(check({"__float__", 0, 0, Wording::Slot}, args));
    return self;
}

Result<Value> float_abs(const Value& self, const Args& args) {
    QV_TRY(check({"__abs__", 0, 0, Wording::Slot}, args));
    // fabs also clears the sign of -0.0.
    return Value::from_float(std::fabs(self.float_value()));
}

// round(x[, ndigits]) with CPython's correctly rounded result: through the shortest decimal
// text, half to even.
Result<Value> float_round(const Value& self, const Args& args) {
    QV_TRY(check({"float.__round__", 0, 1, Wording::Expected}, args));
    double d = self.float_value();
    // Without digits, or with None, the result is an int, so NaN and infinity must raise.
    // nearbyint rounds halves to even in the default rounding mode: 2.5 gives 2, 3.5 gives 4.
    if (args.positional.empty() || args.positional[0].is_none()) {
        QV_TRY(check_finite(d));
        return int_of(std::nearbyint(d));
    }
    std::int64_t nd = QV_TRY(index_arg(args.positional[0], true));
    // With digits the result is a float, so NaN, infinity and signed zero can come back unchanged.
    if (!std::isfinite(d) || d == 0.0) return self;
    if (nd > 323) return self;
    // The largest double is about 1.8e308, under half of 10^309, so rounding to that place or
    // beyond leaves a zero with the sign of d.
    if (nd < -308) return Value::from_float(std::copysign(0.0, d));
    double r;
    if (nd >= 0) {
        // glibc's %.*f rounds the exact binary value, half to even, as CPython's dtoa does.
        char buf[400];
        // Below 2^53 the text has at most 16 integer digits and fits the buffer even with 323
        // decimals. Larger values are whole, so cutting the text short drops nothing but zeros.
        // 0.125 to 2 digits prints 0.12.
        std::snprintf(buf, sizeof buf, "%.*f", static_cast<int>(nd), d);
        r = std::copysign(std::strtod(buf, nullptr), d);
    } else {
        // Scales down, rounds to a whole number and scales back: 25.0 with nd -1 becomes 2.5, then
        // 2, then 20.0.
        double p = std::pow(10.0, static_cast<double>(-nd));
        r = std::copysign(std::nearbyint(d / p) * p, d);
    }
    // Rounding up can pass the largest double: 1.7e308 with nd -308 becomes 2 * 1e308, which is
    // infinite.
    if (std::isinf(r))
        return raise_error(Exc::OverflowError, "rounded value too large to represent");
    return Value::from_float(r);
}

// float.__getformat__, a class method: the layout of both C types it names, IEEE little-endian
// here as on every host the sandbox runs on.
Result<Value> float_getformat(const Value&, const Args& args) {
    const Value& given = *QV_TRY(one({"float.__getformat__", 1, 1, Wording::Exact}, args));
    if (!given.is(Kind::String))
        return raise_error(Exc::TypeError, fill("__getformat__() argument must be str, not {}",
                                                value::type_name(given)));
    const std::string_view name = value::str_view(given);
    if (name != "double" && name != "float")
        return raise_error(Exc::ValueError,
                           "__getformat__() argument 1 must be 'double' or 'float'");
    return value::make_str("IEEE, little-endian");
}

} // namespace

void add_float_methods(MethodTable& t) {
    t.add(Kind::Float, SYM_is_integer, float_is_integer);
    t.add(Kind::Float, SYM_as_integer_ratio, float_as_integer_ratio);
    t.add(Kind::Float, SYM_hex, float_hex);
    t.add(Kind::Float, SYM_fromhex, float_fromhex);
    t.add(Kind::Float, SYM___getformat__, float_getformat);
    t.add(Kind::Float, SYM_conjugate, float_conjugate);
    // __trunc__ and __int__ compute the same result and differ in the signature that words their
    // errors.
    t.add(Kind::Float, SYM___trunc__, float_integral<std::trunc, TRUNC>);
    t.add(Kind::Float, SYM___int__, float_integral<std::trunc, INT_SLOT>);
    t.add(Kind::Float, SYM___floor__, float_integral<std::floor, FLOOR>);
    t.add(Kind::Float, SYM___ceil__, float_integral<std::ceil, CEIL>);
    t.add(Kind::Float, SYM___float__, float_float);
    t.add(Kind::Float, SYM___abs__, float_abs);
    t.add(Kind::Float, SYM___round__, float_round);
}

} // namespace quorvane::eval::functions::methods

// The methods of Decimal values, as CPython's decimal module answers them in the context in
// force (the interpreter's precision, rounding half even).
#include <array>

#include "eval/api/core.hpp"
#include "eval/classes/builtin_bases.hpp"
#include "eval/format/format.hpp"
#include "eval/functions/methods/method_table.hpp"
#include "eval/functions/methods/predefined_record.hpp"
#include "eval/modules/decimal/decimal_args.hpp"
#include "eval/modules/decimal/decimal_contexts.hpp"
#include "eval/modules/module.hpp"
#include "numeric/decimal_core.hpp"
#include "objects/bytes_object.hpp"
#include "objects/class_object.hpp"
#include "objects/exception_value.hpp"
#include "objects/number_objects.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "runtime/memory.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"
#include "types/types.hpp"

namespace quorvane::eval::functions::methods {

using decimal::DecimalContext;
using decimal::Rounding;
using decimal::core::Dec;
using decimal::core::Special;
using value::raise_error;

namespace {

// The whole text of the TypeError that rounding_arg raises, whether the argument was a string that
// names no mode or not a string at all.
constexpr std::string_view ROUNDING_VALUES =
    "valid values for rounding are:\n"
    "  [ROUND_CEILING, ROUND_FLOOR, ROUND_UP, ROUND_DOWN,\n"
    "   ROUND_HALF_UP, ROUND_HALF_DOWN, ROUND_HALF_EVEN,\n"
    "   ROUND_05UP]";

// Every method that takes a context starts a new operation: its conditions so far are none.
Result<DecimalContext> context_arg(const Value* v) {
    // The status is shared by the decimal core and is not part of the context returned. Clearing
    // it here keeps conditions left by an earlier method from being settled in this one, so a
    // context must be bound before any arithmetic starts.
    decimal::core::status() = 0;
    // An omitted context (null) and an explicit None both mean the current one.
    if (!v || v->is_none()) return decimal::current_context();
    if (!modules::decimal::is_decimal_context(*v))
        return raise_error(Exc::TypeError, "optional argument must be a context");
    return decimal::context_of(*v);
}

// The result of a method once the conditions it met are settled in its context.
Result<Value> settled(Dec& d, const DecimalContext& c) {
    // Settling comes first and may return an error, for a condition the context traps; then no
    // value is stored at all.
    QV_TRY(decimal::core::settle(c));
    return decimal::core::store(d);
}

// InvalidOperation met by a method: NaN, flagged in its context, unless the context traps it.
Result<Value> invalid_result(const DecimalContext& c,
                             std::uint32_t condition = decimal::signals::INVALID_OPERATION) {
    // invalid() fills d with the result, or returns the error that ends the method here. The
    // condition defaults to plain InvalidOperation; remainder_near passes more specific ones.
    Dec d;
    QV_TRY(decimal::core::invalid(c, d, condition));
    return settled(d, c);
}

// The arguments of a method taking `names` (the last one `context`), and the context the
// method works in.
template <std::size_t N>
struct ContextBound {
    // One slot per name, in the order of `names`. The slot of an omitted optional argument may be
    // null, so only the required ones can be dereferenced without a test.
    std::array<const Value*, N> a{};
    DecimalContext context;
};

// N is deduced from the array of names, so the last slot is the context whatever the method's
// other parameters are. With {"other", "context"} and required = 1, a[0] is an operand that must
// be present and a[1] may be missing.
template <std::size_t N>
Result<ContextBound<N>> bind_context_args(const Args& args,
                                          const std::array<std::string_view, N>& names,
                                          std::size_t required) {
    ContextBound<N> out;
    QV_TRY(modules::decimal::bind_decimal_args(args, names, required, out.a));
    // Runs before the caller converts its operands: a context of the wrong type is reported ahead
    // of an unsupported operand, and the status is already cleared when the arithmetic begins.
    out.context = QV_TRY(context_arg(out.a[N - 1]));
    return out;
}

// A method of no parameters: "Decimal.radix() takes no arguments (1 given)".
Result<void> no_parameters(std::string_view qualname, const Args& args) {
    // The zeros are the least and greatest number of arguments; the qualified name appears in the
    // message.
    return check(Signature(qualname, 0, 0, Wording::Exact), args);
}

// The slot wrappers of no parameters (__int__, __float__, __abs__): "expected 0 arguments, got
// 1", "wrapper __abs__() takes no keyword arguments".
Result<void> slot_no_parameters(std::string_view name, const Args& args) {
    return check(Signature(name, 0, 0, Wording::Slot), args);
}

// The outcome of load is not looked at, because these methods are registered for Kind::Decimal
// only. The Dec is a working copy: the methods change it freely and leave the receiver as it was.
void receiver(const Value& self, Dec& d) {
    decimal::core::load(self, d);
}

// A Decimal, bool or int operand (of a subclass too).
Result<void> operand(const Value* v, Dec& d) {
    // without_body lets an instance of a subclass load as its underlying number. The message below
    // takes the type name from the original value, so it names the subclass rather than its base.
    if (decimal::core::load(classes::without_body(*v), d)) return {};
    return raise_error(Exc::TypeError, fill("conversion from {} to Decimal is not supported",
                                            value::type_name(*v)));
}

// None (the context's rounding) or a ROUND_* name.
Result<std::optional<Rounding>> rounding_arg(const Value* v) {
    // An empty optional is a success, not a failure: it leaves the choice to the rounding of the
    // caller's context.
    if (!v || v->is_none()) return std::nullopt;
    // A string that names no mode falls through to the same TypeError as a value of another type.
    if (v->is(Kind::String))
        if (auto r = decimal::rounding_from_name(value::name_text(*v))) return r;
    return raise_error(Exc::TypeError, std::string(ROUNDING_VALUES));
}

// Sign and magnitude are kept apart in a Dec: -1 becomes neg = true with coefficient 1. The
// negation has to fit a long, so n must be above the smallest long; callers pass comparison
// results and the radix.
Result<Value> from_int(long n) {
    Dec d;
    d.neg = n < 0;
    mpz_set_si(d.coef.z, n < 0 ? -n : n);
    return decimal::core::store(d);
}

// A context wide enough that nothing rounds: fma's product is exact.
DecimalContext exact_context() {
    // Only the three limits are set; everything else keeps the defaults of DecimalContext. At 2^60
    // a sum such as emax + prec is 2^61, which still fits 64 bits.
    DecimalContext c;
    c.prec = std::int64_t{1} << 60;
    c.emax = std::int64_t{1} << 60;
    c.emin = -(std::int64_t{1} << 60);
    return c;
}

// These small tests are plain functions so that answer() can take any of them as a pointer and do
// the argument check and the loading in one place.
bool is_nan(const Dec& d) {
    return d.nan();
}
bool is_qnan(const Dec& d) {
    return d.special == Special::NaN;
}
bool is_snan(const Dec& d) {
    return d.special == Special::SNaN;
}
bool is_finite(const Dec& d) {
    return d.finite();
}
bool is_infinite(const Dec& d) {
    return d.special == Special::Inf;
}
// The sign is read as stored, without looking at the value, so -0 answers true as well.
bool is_signed(const Dec& d) {
    return d.neg;
}
bool is_zero(const Dec& d) {
    return d.is_zero();
}

// Arguments are checked before the receiver is loaded. No context is involved, so a signalling NaN
// can be tested without raising a condition.
Result<Value> answer(const Value& self, const Args& args, std::string_view qualname,
                     bool (*test)(const Dec&)) {
    QV_TRY(no_parameters(qualname, args));
    Dec d;
    receiver(self, d);
    return Value::from_bool(test(d));
}

Result<Value> dec_is_nan(const Value& self, const Args& args) {
    return answer(self, args, "Decimal.is_nan", is_nan);
}
Result<Value> dec_is_qnan(const Value& self, const Args& args) {
    return answer(self, args, "Decimal.is_qnan", is_qnan);
}
Result<Value> dec_is_snan(const Value& self, const Args& args) {
    return answer(self, args, "Decimal.is_snan", is_snan);
}
Result<Value> dec_is_finite(const Value& self, const Args& args) {
    return answer(self, args, "Decimal.is_finite", is_finite);
}
Result<Value> dec_is_infinite(const Value& self, const Args& args) {
    return answer(self, args, "Decimal.is_infinite", is_infinite);
}
Result<Value> dec_is_signed(const Value& self, const Args& args) {
    return answer(self, args, "Decimal.is_signed", is_signed);
}
Result<Value> dec_is_zero(const Value& self, const Args& args) {
    return answer(self, args, "Decimal.is_zero", is_zero);
}

// The exponent of the leading digit: 123E+2 is 1.23E+4 and gives 4. Infinities and NaNs have no
// such digit and give 0 instead of an error.
Result<Value> dec_adjusted(const Value& self, const Args& args) {
    QV_TRY(no_parameters("Decimal.adjusted", args));
    Dec d;
    receiver(self, d);
    if (!d.finite()) return Value::from_int(0);
    return Value::from_int(decimal::core::adjusted(d));
}

// Builds coefficient / 1 or coefficient / 10^-exp and reduces it. For 2.50 the coefficient is 250
// and the exponent -2: the denominator becomes 100, the gcd is 50, and the result is (5, 2).
Result<Value> dec_as_integer_ratio(const Value& self, const Args& args) {
    QV_TRY(no_parameters("Decimal.as_integer_ratio", args));
    Dec d;
    receiver(self, d);
    if (d.special == Special::Inf)
        return raise_error(Exc::OverflowError, "cannot convert Infinity to integer ratio");
    if (d.nan()) return raise_error(Exc::ValueError, "cannot convert NaN to integer ratio");
    value::Mpz den;
    mpz_set_ui(den.z, 1);
    if (d.exp >= 0) {
        // A non-negative exponent gives a whole number, so the denominator stays 1: 3E+2 becomes
        // (300, 1).
        QV_TRY(decimal::core::scale_up_int(d.coef.z, d.exp));
    } else {
        QV_TRY(decimal::core::scale_up(den.z, -d.exp));
        value::Mpz g;
        // For a zero coefficient the gcd is the denominator itself, so 0.000 reduces to (0, 1)
        // with no special case.
        mpz_gcd(g.z, d.coef.z, den.z);
        mpz_divexact(d.coef.z, d.coef.z, g.z);
        mpz_divexact(den.z, den.z, g.z);
    }
    // The sign is applied after the reduction and to the numerator alone, which keeps the
    // denominator positive.
    if (d.neg) mpz_neg(d.coef.z, d.coef.z);
    Value n = QV_TRY(value::int_from_mpz(d.coef.z));
    Value m = QV_TRY(value::int_from_mpz(den.z));
    return value::make_tuple({n, m});
}

// Splits the value into sign, digits and exponent: -1.50 gives sign 1, digits (1, 5, 0) and
// exponent -2. For special values the exponent is a letter instead of a number.
Result<Value> dec_as_tuple(const Value& self, const Args& args) {
    QV_TRY(no_parameters("Decimal.as_tuple", args));
    Dec d;
    receiver(self, d);
    std::vector<Value> digits;
    Value exponent;
    switch (d.special) {
    case Special::NaN:
    case Special::SNaN: {
        exponent = QV_TRY(value::make_str(d.special == Special::NaN ? "n" : "N"));
        // A NaN without a payload has coefficient 0 and must give an empty digits tuple;
        // converting it would give (0,).
        if (mpz_sgn(d.coef.z) == 0) break;
        // mpz_get_str needs two bytes beyond the digit count, for a sign and the terminator.
        // mpz_sizeinbase may be one too high in base 10, so the loop below stops at the terminator
        // and not at the size of the buffer.
        std::string text(mpz_sizeinbase(d.coef.z, 10) + 2, '\0');
        mpz_get_str(text.data(), 10, d.coef.z);
        for (const char* c = text.c_str(); *c; ++c) digits.push_back(Value::from_int(*c - '0'));
        break;
    }
    case Special::Inf:
        // Infinity carries a single 0 digit, unlike a bare NaN, which carries none.
        digits.push_back(Value::from_int(0));
        exponent = QV_TRY(value::make_str("F"));
        break;
    case Special::Finite: {
        // The digit count is checked before the text buffer is allocated, since a coefficient may
        // be very long. A zero coefficient counts as one digit and gives (0,).
        QV_TRY(decimal::core::room_for_digits(mpz_sizeinbase(d.coef.z, 10)));
        std::string text(mpz_sizeinbase(d.coef.z, 10) + 2, '\0');
        mpz_get_str(text.data(), 10, d.coef.z);
        for (const char* c = text.c_str(); *c; ++c) digits.push_back(Value::from_int(*c - '0'));
        exponent = Value::from_int(d.exp);
        break;
    }
    }
    // One slot per digit is accounted for before the vector is turned into a tuple.
    QV_TRY(value::check_room(digits.size() * value::LIST_SLOT));
    return make_predefined("DecimalTuple",
                           {{"sign", Value::from_int(d.neg ? 1 : 0)},
                            {"digits", QV_TRY(value::make_tuple(std::move(digits)))},
                            {"exponent", exponent}});
}

// Changes the sign alone: nothing is rounded and a NaN raises no condition. dec_abs, in contrast,
// works in the current context.
Result<Value> dec_copy_abs(const Value& self, const Args& args) {
    QV_TRY(no_parameters("Decimal.copy_abs", args));
    Dec d;
    receiver(self, d);
    d.neg = false;
    return decimal::core::store(d);
}

Result<Value> dec_copy_negate(const Value& self, const Args& args) {
    QV_TRY(no_parameters("Decimal.copy_negate", args));
    Dec d;
    receiver(self, d);
    // The sign flips whatever the value is, so 0 becomes -0 and a NaN changes sign too.
    d.neg = !d.neg;
    return decimal::core::store(d);
}

// Only the sign of the operand is used, so -0 or a negative NaN makes the result negative as well.
// The context is checked for its type but has no influence on the result, which is never rounded.
Result<Value> dec_copy_sign(const Value& self, const Args& args) {
    const auto b =
        QV_TRY(bind_context_args(args, std::array<std::string_view, 2>{"other", "context"}, 1));
    const auto& a = b.a;
    Dec other;
    QV_TRY(operand(a[0], other));
    Dec d;
    receiver(self, d);
    d.neg = other.neg;
    return decimal::core::store(d);
}

// Only a context argument: normalize, sqrt, exp, ln, log10.
Result<DecimalContext> context_only(const Args& args) {
    // With no required argument, an empty call is accepted and yields the current context.
    return QV_TRY(bind_context_args(args, std::array<std::string_view, 1>{"context"}, 0)).context;
}

// Rounds to the context, then strips trailing zeros from the coefficient, raising the exponent by
// one for each: 12.00 goes from 1200E-2 through 120E-1 to 12E+0.
Result<Value> dec_normalize(const Value& self, const Args& args) {
    const DecimalContext c = QV_TRY(context_only(args));
    Dec d;
    receiver(self, d);
    // take_nan says whether a NaN decided the result and writes it to its output, here d itself.
    // The result still passes through settled so that a condition raised by the NaN takes effect.
    if (QV_TRY(decimal::core::take_nan(c, d, d))) return settled(d, c);
    if (!d.finite()) return decimal::core::store(d);
    // Rounding must come before the stripping because it can create new trailing zeros: at
    // precision 3, 1.2996 rounds to 1.30 and only then becomes 1.3.
    QV_TRY(decimal::core::finalize(d, c));
    // Zero is divisible by 10 without end, so it would never leave the loop below. Its exponent is
    // set to 0 directly and its sign is kept.
    if (d.is_zero()) {
        d.exp = 0;
    } else {
        while (mpz_divisible_ui_p(d.coef.z, 10)) {
            mpz_divexact_ui(d.coef.z, d.coef.z, 10);
            d.exp += 1;
        }
    }
    return settled(d, c);
}

// Adds the operand to the exponent without touching the coefficient: 1.5 scaled by -3 goes from
// 15E-1 to 15E-4, that is 0.0015. The result is then fitted to the context.
Result<Value> dec_scaleb(const Value& self, const Args& args) {
    const auto b =
        QV_TRY(bind_context_args(args, std::array<std::string_view, 2>{"other", "context"}, 1));
    const auto& a = b.a;
    Dec n;
    QV_TRY(operand(a[0], n));
    Dec d;
    receiver(self, d);
    const DecimalContext& c = b.context;
    if (QV_TRY(decimal::core::take_nan(c, d, d, &n))) return settled(d, c);
    // The operand must be written as an integer with exponent 0. 2.0 and 1E+1 are refused although
    // their values are whole.
    if (!n.finite() || n.exp != 0) return invalid_result(c);
    // Past twice the exponent range every result overflows or vanishes; CPython refuses it.
    const std::int64_t bound = 2 * (c.emax + c.prec);
    // With emax 999999 and precision 28 the bound is 2 × 1000027 = 2000054. The test looks at the
    // magnitude only, so it holds for both directions.
    if (mpz_cmpabs_ui(n.coef.z, static_cast<unsigned long>(bound)) > 0) return invalid_result(c);
    // Comes after the checks of n, so an infinity scaled by an unacceptable operand is still
    // invalid; otherwise it is returned unchanged.
    if (!d.finite()) return decimal::core::store(d);
    // mpz_get_si would drop the high bits of a larger number, so it has to follow the bound check.
    // The sign of n is held apart from its coefficient and is applied in the next line.
    const std::int64_t k = mpz_get_si(n.coef.z);
    d.exp += n.neg ? -k : k;
    QV_TRY(decimal::core::finalize(d, c));
    return settled(d, c);
}

// The answer is a Decimal, not an int, because it must be able to be NaN when either side is one.
Result<Value> dec_compare(const Value& self, const Args& args) {
    const auto b =
        QV_TRY(bind_context_args(args, std::array<std::string_view, 2>{"other", "context"}, 1));
    const auto& a = b.a;
    Dec other;
    QV_TRY(operand(a[0], other));
    Dec d;
    receiver(self, d);
    if (QV_TRY(decimal::core::take_nan(b.context, d, d, &other))) return settled(d, b.context);
    // The comparison result is read without a test: NaNs, which have no order, have already
    // returned above.
    return from_int(*decimal::core::compare_dec(d, other));
}

// CPython's total order: negatives below positives (zeros by sign too), then by magnitude
// finite numbers, infinity, signalling NaNs and quiet NaNs (NaNs by payload), equal values by
// exponent (the smaller exponent first among positives).
int total_order(const Dec& a, const Dec& b) {
    // Signs decide first, so -0 sorts below 0. From here on both sides have the same sign, and r
    // is worked out as if both were positive.
    if (a.neg != b.neg) return a.neg ? -1 : 1;
    // Different ranks settle the order at once; the branches below only meet two values of the
    // same rank.
    auto rank = [](const Dec& d) {
        switch (d.special) {
        case Special::Finite: return 0;
        case Special::Inf: return 1;
        case Special::SNaN: return 2;
        case Special::NaN: return 3;
        }
        return 0;
    };
    int r;
    if (rank(a) != rank(b)) {
        r = rank(a) < rank(b) ? -1 : 1;
    } else if (a.nan()) {
        const int k = mpz_cmp(a.coef.z, b.coef.z);
        // mpz_cmp promises only the sign of its result, so it is reduced to -1, 0 or 1.
        r = (k > 0) - (k < 0);
    } else if (!a.finite()) {
        // Two infinities of the same sign are equal.
        r = 0;
    } else {
        // Copies are needed because the arguments are const. Their signs are cleared so that
        // magnitudes are compared; the last line of the function puts the sign back in.
        Dec x, y;
        decimal::core::assign(x, a);
        decimal::core::assign(y, b);
        x.neg = y.neg = false;
        r = decimal::core::compare_dec(x, y).value_or(0);
        // 1.0 and 1.00 are equal in value but have exponents -1 and -2, so r becomes 1 and 1.00
        // sorts before 1.0.
        if (r == 0) r = (a.exp > b.exp) - (a.exp < b.exp);
    }
    // Among negatives the order is mirrored: -1.0 sorts before -1.00.
    return a.neg ? -r : r;
}

// NaNs are not taken out beforehand as in dec_compare, since total_order gives them a place; the
// answer is always -1, 0 or 1. The context is only checked for its type.
Result<Value> dec_compare_total(const Value& self, const Args& args) {
    const auto b =
        QV_TRY(bind_context_args(args, std::array<std::string_view, 2>{"other", "context"}, 1));
    const auto& a = b.a;
    Dec other;
    QV_TRY(operand(a[0], other));
    Dec d;
    receiver(self, d);
    return from_int(total_order(d, other));
}

Result<Value> dec_fma(const Value& self, const Args& args) {
    const auto b = QV_TRY(
        bind_context_args(args, std::array<std::string_view, 3>{"other", "third", "context"}, 2));
    const auto& a = b.a;
    Dec other, third, product, out;
    QV_TRY(operand(a[0], other));
    QV_TRY(operand(a[1], third));
    Dec d;
    receiver(self, d);
    // The product must stay exact so that the result is rounded once. At precision 3, 1.01 × 1.01
    // - 1.02 gives 1.0201 - 1.02 = 0.0001; a product rounded first to 1.02 would lose that
    // difference.
    QV_TRY(decimal::core::multiply(d, other, exact_context(), product));
    // The flag false asks for a sum; dec_remainder_near passes true for a difference. This step
    // works in the caller's context and does the rounding.
    QV_TRY(decimal::core::add(product, third, false, b.context, out));
    return settled(out, b.context);
}

// x - y × n with n the integer nearest x / y, ties to even.
Result<Value> dec_remainder_near(const Value& self, const Args& args) {
    const auto b =
        QV_TRY(bind_context_args(args, std::array<std::string_view, 2>{"other", "context"}, 1));
    const auto& a = b.a;
    Dec y;
    QV_TRY(operand(a[0], y));
    Dec x;
    receiver(self, x);
    const DecimalContext& c = b.context;
    // NaNs go first, so the tests for infinity and zero below only see ordered values.
    if (QV_TRY(decimal::core::take_nan(c, x, x, &y))) return settled(x, c);
    if (x.special == Special::Inf) return invalid_result(c);
    // 0 / 0 is the undefined division; another value over zero an invalid remainder.
    if (y.is_zero())
        return invalid_result(c, x.is_zero() ? decimal::signals::DIVISION_UNDEFINED
                                             : decimal::signals::INVALID_OPERATION);
    // A finite x over infinity has the nearest integer 0, so the remainder is x itself, rounded to
    // the context.
    if (y.special == Special::Inf) {
        QV_TRY(decimal::core::finalize(x, c));
        return decimal::core::store(x);
    }
    Dec q, r;
    // The remainder stays exact until the one rounding at the end; the quotient must fit the
    // precision, as CPython's DivisionImpossible says.
    const auto impossible = [&] {
        return invalid_result(c, decimal::signals::DIVISION_IMPOSSIBLE);
    };
    // The difference of the leading exponents tells roughly how many digits the quotient has.
    // 1E+30 over 1 at precision 28 differs by 30 and is refused before a long quotient is
    // computed. A zero x is left out because its quotient is 0 whatever its exponent.
    if (!x.is_zero() && decimal::core::adjusted(x) - decimal::core::adjusted(y) > c.prec)
        return impossible();
    // Gives the truncated quotient and its remainder; the code below moves the quotient to the
    // nearest integer where needed. For 18 and 5 this is q = 3 and r = 3.
    QV_TRY(decimal::core::divide_integer(x, y, exact_context(), &q, &r));
    // The estimate above lets a difference equal to the precision pass, and such a quotient can
    // still have one digit too many, so the digits are counted here.
    if (decimal::core::digit_count(q.coef.z) > c.prec) return impossible();
    Dec twice, ay;
    decimal::core::assign(twice, r);
    twice.neg = false;
    // Comparing 2|r| with |y| avoids halving y. For 18 and 5 it compares 6 with 5, so the next
    // integer is nearer.
    mpz_mul_2exp(twice.coef.z, twice.coef.z, 1);
    decimal::core::assign(ay, y);
    ay.neg = false;
    const int half = decimal::core::compare_dec(twice, ay).value_or(0);
    // On a tie the quotient must end up even. 15 and 10 give q = 1 and r = 5: q is odd, so the
    // remainder becomes -5. 25 and 10 give q = 2, and r stays 5.
    if (half > 0 || (half == 0 && mpz_odd_p(q.coef.z))) {
        Dec ar, out;
        decimal::core::assign(ar, r);
        ar.neg = false;
        QV_TRY(decimal::core::add(ay, ar, true, exact_context(), out));
        // The sum above is |y| - |r|. Moving the quotient one step away from zero passes x, so the
        // remainder takes the sign opposite to x: 18 and 5 give -2, as 18 = 4 × 5 - 2.
        out.neg = !x.neg;
        decimal::core::assign(r, out);
    }
    // All steps before this one were exact, so this is the only rounding.
    QV_TRY(decimal::core::finalize(r, c));
    return decimal::core::store(r);
}

Result<Value> dec_quantize(const Value& self, const Args& args) {
    const auto b = QV_TRY(
        bind_context_args(args, std::array<std::string_view, 3>{"exp", "rounding", "context"}, 1));
    const auto& a = b.a;
    // CPython reads the rounding before it converts the exponent.
    const std::optional<Rounding> rounding = QV_TRY(rounding_arg(a[1]));
    // Loaded only to refuse an operand of an unsupported type with the usual message;
    // decimal_quantize receives the value itself and not this copy.
    Dec e;
    QV_TRY(operand(a[0], e));
    return decimal::decimal_quantize(self, classes::without_body(*a[0]), rounding, b.context);
}

// EXACT is handed on to decimal_to_integral_value. The method table uses true for
// to_integral_exact and false for both to_integral and to_integral_value. Both arguments are
// optional, and a missing rounding leaves the choice to the context.
template <bool EXACT>
Result<Value> dec_to_integral(const Value& self, const Args& args) {
    const auto b =
        QV_TRY(bind_context_args(args, std::array<std::string_view, 2>{"rounding", "context"}, 0));
    const std::optional<Rounding> rounding = QV_TRY(rounding_arg(b.a[0]));
    return decimal::decimal_to_integral_value(self, rounding, b.context, EXACT);
}

Result<Value> dec_sqrt(const Value& self, const Args& args) {
    return decimal::decimal_sqrt(self, QV_TRY(context_only(args)));
}

// A method of the receiver alone in a context: exp, ln, log10, logical_invert, logb.
template <Result<void> (*fn)(const Dec&, const DecimalContext&, Dec&)>
Result<Value> in_context(const Value& self, const Args& args) {
    // fn is a template argument, so each core function gets its own instance with the signature
    // the method table expects. Conditions that fn records are settled together with its result.
    const DecimalContext c = QV_TRY(context_only(args));
    Dec d, out;
    receiver(self, d);
    QV_TRY(fn(d, c, out));
    return settled(out, c);
}

// next_plus and next_minus: nothing is recorded in the context.
Result<Value> next_one(const Value& self, const Args& args, bool up) {
    // The context still matters for its precision and exponent limits: at precision 3 the value
    // after 1 is 1.01. The result is stored without going through settled.
    const DecimalContext c = QV_TRY(context_only(args));
    Dec d, out;
    receiver(self, d);
    QV_TRY(decimal::core::next_step(d, up, c, out));
    return decimal::core::store(out);
}

Result<Value> dec_next_plus(const Value& self, const Args& args) {
    return next_one(self, args, true);
}
Result<Value> dec_next_minus(const Value& self, const Args& args) {
    return next_one(self, args, false);
}

// int(x) after rounding by the mode: __floor__, __ceil__, __trunc__ and __int__.
template <Rounding MODE>
Result<Value> integral(const Value& self, const Args& args, std::string_view qualname) {
    // The name picks the wording: __int__ is a slot wrapper, while the other three report their
    // qualified method names.
    if (qualname == "__int__")
        QV_TRY(slot_no_parameters(qualname, args));
    else
        QV_TRY(no_parameters(qualname, args));
    // A NaN cannot be rounded to an integer, so it goes straight to the conversion, which answers
    // for it.
    if (value::is_nan_kind(self.as<value::DecimalObject>()->decimal_kind))
        return decimal::decimal_to_int(self);
    // The mode makes the difference for a value such as -2.5: Floor gives -3, Ceiling and Down
    // give -2. The rounded value is still a Decimal, so it is converted to an int afterwards.
    const Value rounded =
        QV_TRY(decimal::decimal_to_integral_value(self, MODE, decimal::current_context()));
    return decimal::decimal_to_int(rounded);
}

Result<Value> dec_floor(const Value& self, const Args& args) {
    return integral<Rounding::Floor>(self, args, "Decimal.__floor__");
}
Result<Value> dec_ceil(const Value& self, const Args& args) {
    return integral<Rounding::Ceiling>(self, args, "Decimal.__ceil__");
}
Result<Value> dec_trunc(const Value& self, const Args& args) {
    return integral<Rounding::Down>(self, args, "Decimal.__trunc__");
}
// Rounds toward zero like dec_trunc; only the wording of argument errors differs.
Result<Value> dec_int(const Value& self, const Args& args) {
    return integral<Rounding::Down>(self, args, "__int__");
}

Result<Value> dec_float(const Value& self, const Args& args) {
    QV_TRY(slot_no_parameters("__float__", args));
    Dec d;
    receiver(self, d);
    // Only the signalling NaN is refused; a quiet NaN and the infinities go on to the conversion.
    if (d.special == Special::SNaN)
        return raise_error(Exc::ValueError, "cannot convert signaling NaN to float");
    return Value::from_float(decimal::decimal_to_double(self));
}

Result<Value> dec_round(const Value& self, const Args& args) {
    // Arguments are checked by hand here, keywords before the number of positional ones.
    if (!args.keywords.empty())
        return raise_error(Exc::TypeError, "Decimal.__round__() takes no keyword arguments");
    if (args.positional.size() > 1)
        return modules::decimal::decimal_too_many(1, args.positional.size());
    // Without ndigits, round_number receives an empty optional, which is distinct from an explicit
    // 0.
    if (args.positional.empty()) return types::round_number(self, std::nullopt);
    // Unwrapping first lets an instance of an int subclass through the kind test below. None is
    // not accepted as ndigits.
    const Value& ndigits = classes::without_body(args.positional[0]);
    if (!ndigits.is(Kind::Int) && !ndigits.is(Kind::Bool) && !ndigits.is(Kind::BigInt))
        return raise_error(Exc::TypeError, "optional arg must be an integer");
    return types::round_number(self, QV_TRY(index_arg(ndigits)));
}

// Takes the absolute value in the current context, whereas copy_abs only clears the sign.
Result<Value> dec_abs(const Value& self, const Args& args) {
    QV_TRY(slot_no_parameters("__abs__", args));
    return decimal::decimal_abs(self, decimal::current_context());
}

// Decimals are immutable: a copy, deep or not, is the value itself.
Result<Value> dec_copy(const Value& self, const Args& args) {
    QV_TRY(no_parameters("Decimal.__copy__", args));
    return self;
}

// The one required argument is checked for its presence and otherwise ignored, as there is nothing
// to copy.
Result<Value> dec_deepcopy(const Value& self, const Args& args) {
    QV_TRY(one({"Decimal.__deepcopy__", 1, 1, Wording::Exact}, args));
    return self;
}

Result<Value> dec_complex(const Value& self, const Args& args) {
    QV_TRY(no_parameters("Decimal.__complex__", args));
    // The arguments were checked above under this method's own name, so dec_float gets an empty
    // set. A signalling NaN fails there with the ValueError of the float conversion.
    const Value real = QV_TRY(dec_float(self, {}));
    return value::make_complex(real.float_value(), 0.0);
}

// (Decimal, (str(self),)), what pickling and copy rebuild the value from.
Result<Value> dec_reduce(const Value& self, const Args& args) {
    QV_TRY(no_parameters("Decimal.__reduce__", args));
    // The text keeps the exponent as well as the value, so 1.50 is rebuilt as 1.50 and not as 1.5.
    const Value text = QV_TRY(value::make_str(QV_TRY(value::str(self))));
    return value::make_tuple(
        {*modules::module_class_value("decimal.Decimal"), QV_TRY(value::make_tuple({text}))});
}

// __format__(spec, override=None): the override of the locale's separators is taken as given
// when it is a dict.
Result<Value> dec_format(const Value& self, const Args& args) {
    // Accepts one or two arguments. The override is looked at before the spec, so when both have
    // the wrong type the dict error is the one raised.
    QV_TRY(check({"", 1, 2, Wording::Takes}, args));
    if (args.positional.size() == 2 && !args.positional[1].is(Kind::Dict))
        return raise_error(Exc::TypeError, "optional argument must be a dict");
    const Value& spec = args.positional[0];
    if (!spec.is(Kind::String)) return raise_error(Exc::TypeError, "format arg must be str");
    // An empty spec means the same text as str(self) and skips the format parser.
    if (value::str_view(spec).empty()) return value::make_str(QV_TRY(value::str(self)));
    return value::make_str(QV_TRY(format::format_value(self, value::str_view(spec))));
}

// A Decimal has no imaginary part, so its conjugate is the value itself.
Result<Value> dec_conjugate(const Value& self, const Args& args) {
    QV_TRY(no_parameters("Decimal.conjugate", args));
    return self;
}

// A method of one Decimal operand and a context: its result settled in that context.
template <Result<void> (*fn)(const Dec&, const Dec&, const DecimalContext&, Dec&)>
Result<Value> binary(const Value& self, const Args& args) {
    // Used for the methods whose operand order matters too: the receiver is always the first
    // argument of fn and `other` the second, as in shift or next_toward.
    const auto b =
        QV_TRY(bind_context_args(args, std::array<std::string_view, 2>{"other", "context"}, 1));
    Dec d, other, out;
    QV_TRY(operand(b.a[0], other));
    receiver(self, d);
    QV_TRY(fn(d, other, b.context, out));
    return settled(out, b.context);
}

// Turns the operator character into a template argument, which gives logical() the shape binary
// expects. The table uses '&', '|' and '^'.
template <char OP>
Result<void> logical_op(const Dec& a, const Dec& b, const DecimalContext& c, Dec& out) {
    return decimal::core::logical(a, b, OP, c, out);
}

// One core function serves both methods: true rotates the digits, false shifts them.
template <bool ROTATE>
Result<void> rotate_op(const Dec& a, const Dec& b, const DecimalContext& c, Dec& out) {
    return decimal::core::rotate_or_shift(a, b, ROTATE, c, out);
}

// MAX chooses between max and min; MAGNITUDE selects the max_mag and min_mag variants.
template <bool MAX, bool MAGNITUDE>
Result<void> max_min_op(const Dec& a, const Dec& b, const DecimalContext& c, Dec& out) {
    return decimal::core::max_min(a, b, MAX, MAGNITUDE, c, out);
}

// compare() that meets InvalidOperation for quiet NaNs too.
Result<void> compare_signal_op(const Dec& a, const Dec& b, const DecimalContext& c, Dec& out) {
    if (a.nan() || b.nan()) {
        // The condition is raised before the result is made, so an error from it ends the method.
        // Otherwise take_nan writes the NaN to out, and binary settles it.
        QV_TRY(decimal::core::signal_at(c, decimal::signals::INVALID_OPERATION));
        QV_TRY(decimal::core::take_nan(c, out, a, &b));
        return {};
    }
    const int r = *decimal::core::compare_dec(a, b);
    // Writes -1, 0 or 1 as sign and coefficient: r < 0 gives a negative 1, and equal values give
    // coefficient 0 with a positive sign.
    decimal::core::set_special(out, Special::Finite, r < 0);
    mpz_set_ui(out.coef.z, r != 0);
    return {};
}

Result<Value> dec_compare_total_mag(const Value& self, const Args& args) {
    const auto b =
        QV_TRY(bind_context_args(args, std::array<std::string_view, 2>{"other", "context"}, 1));
    Dec other;
    QV_TRY(operand(b.a[0], other));
    Dec d;
    receiver(self, d);
    // Clearing the signs of the two working copies makes total_order compare magnitudes: -3
    // against 2 is taken as 3 against 2 and gives 1.
    d.neg = other.neg = false;
    return from_int(total_order(d, other));
}

// The context is needed because its smallest exponent separates normal from subnormal numbers. The
// answer is a str.
Result<Value> dec_number_class(const Value& self, const Args& args) {
    const DecimalContext c = QV_TRY(context_only(args));
    Dec d;
    receiver(self, d);
    return value::make_str(decimal::core::number_class(d, c));
}

Result<Value> dec_is_normal(const Value& self, const Args& args) {
    const DecimalContext c = QV_TRY(context_only(args));
    Dec d;
    receiver(self, d);
    // The leading digit's exponent decides, not the stored exponent. With emin -999999, 1E-999999
    // is normal and 1E-1000000 is not. Zero, infinities and NaNs are neither normal nor subnormal.
    return Value::from_bool(d.finite() && !d.is_zero() && decimal::core::adjusted(d) >= c.emin);
}

Result<Value> dec_is_subnormal(const Value& self, const Args& args) {
    const DecimalContext c = QV_TRY(context_only(args));
    Dec d;
    receiver(self, d);
    // The counterpart of dec_is_normal: a finite non-zero value satisfies exactly one of the two.
    return Value::from_bool(d.finite() && !d.is_zero() && decimal::core::adjusted(d) < c.emin);
}

// Answers a bool about the exponents, not the values: 1.00 and 2.50 have the same quantum, 1.0 and
// 1.00 do not. The context is only checked for its type.
Result<Value> dec_same_quantum(const Value& self, const Args& args) {
    const auto b =
        QV_TRY(bind_context_args(args, std::array<std::string_view, 2>{"other", "context"}, 1));
    Dec d, other;
    QV_TRY(operand(b.a[0], other));
    receiver(self, d);
    return Value::from_bool(decimal::core::same_quantum(d, other));
}

Result<Value> dec_to_eng_string(const Value& self, const Args& args) {
    const DecimalContext c = QV_TRY(context_only(args));
    Dec d;
    receiver(self, d);
    // Infinities and NaNs have no exponent to arrange, so they use their ordinary text. For finite
    // values the context's capitals setting is passed on to the formatting.
    if (!d.finite()) return value::make_str(QV_TRY(value::str(self)));
    return value::make_str(decimal::core::engineering_text(d, c.capitals));
}

Result<Value> dec_canonical(const Value& self, const Args& args) {
    QV_TRY(no_parameters("Decimal.canonical", args));
    return self;
}

// Each Decimal counts as canonical, so the receiver is not looked at and dec_canonical returns its
// own unchanged.
Result<Value> dec_is_canonical(const Value&, const Args& args) {
    QV_TRY(no_parameters("Decimal.is_canonical", args));
    return Value::from_bool(true);
}

Result<Value> dec_radix(const Value&, const Args& args) {
    QV_TRY(no_parameters("Decimal.radix", args));
    // The radix is returned as a Decimal, not as an int.
    return from_int(10);
}

// Decimal.from_float read through a value.
Result<Value> dec_from_float(const Value&, const Args& args) {
    // The receiver is ignored: the result depends on the argument alone, as when the method is
    // called on the class.
    static constexpr Signature FROM_FLOAT{"Decimal.from_float", 1, 1, Wording::Exact};
    const Value& v = *QV_TRY(one(FROM_FLOAT, args));
    // A bool is accepted because it is an int in Python; strings and Decimals are refused here.
    if (!v.is(Kind::Float) && !v.is(Kind::Int) && !v.is(Kind::BigInt) && !v.is(Kind::Bool))
        return raise_error(Exc::TypeError, "argument must be int or float");
    return decimal::decimal_from_float(v);
}

} // namespace

// Ties each method name to its handler for Kind::Decimal. Every handler must have the form (self,
// args) returning Result<Value>; core functions with another form are entered through the
// in_context and binary templates.
void add_decimal_methods(MethodTable& t) {
    t.add(Kind::Decimal, SYM_is_nan, dec_is_nan);
    t.add(Kind::Decimal, SYM_is_qnan, dec_is_qnan);
    t.add(Kind::Decimal, SYM_is_snan, dec_is_snan);
    t.add(Kind::Decimal, SYM_is_finite, dec_is_finite);
    t.add(Kind::Decimal, SYM_is_infinite, dec_is_infinite);
    t.add(Kind::Decimal, SYM_is_signed, dec_is_signed);
    t.add(Kind::Decimal, SYM_is_zero, dec_is_zero);
    t.add(Kind::Decimal, SYM_adjusted, dec_adjusted);
    t.add(Kind::Decimal, SYM_as_integer_ratio, dec_as_integer_ratio);
    t.add(Kind::Decimal, SYM_as_tuple, dec_as_tuple);
    t.add(Kind::Decimal, SYM_copy_abs, dec_copy_abs);
    t.add(Kind::Decimal, SYM_copy_negate, dec_copy_negate);
    t.add(Kind::Decimal, SYM_copy_sign, dec_copy_sign);
    t.add(Kind::Decimal, SYM_normalize, dec_normalize);
    t.add(Kind::Decimal, SYM_scaleb, dec_scaleb);
    t.add(Kind::Decimal, SYM_compare, dec_compare);
    t.add(Kind::Decimal, SYM_compare_total, dec_compare_total);
    t.add(Kind::Decimal, SYM_fma, dec_fma);
    t.add(Kind::Decimal, SYM_remainder_near, dec_remainder_near);
    t.add(Kind::Decimal, SYM_quantize, dec_quantize);
    // Two names for one operation, so they share an instance; only to_integral_exact differs.
    t.add(Kind::Decimal, SYM_to_integral, dec_to_integral<false>);
    t.add(Kind::Decimal, SYM_to_integral_value, dec_to_integral<false>);
    t.add(Kind::Decimal, SYM_to_integral_exact, dec_to_integral<true>);
    t.add(Kind::Decimal, SYM_sqrt, dec_sqrt);
    t.add(Kind::Decimal, SYM_next_plus, dec_next_plus);
    t.add(Kind::Decimal, SYM_next_minus, dec_next_minus);
    t.add(Kind::Decimal, SYM_exp, in_context<decimal::core::exp>);
    t.add(Kind::Decimal, SYM_ln, in_context<decimal::core::ln>);
    t.add(Kind::Decimal, SYM_log10, in_context<decimal::core::log10>);
    t.add(Kind::Decimal, SYM___floor__, dec_floor);
    t.add(Kind::Decimal, SYM___ceil__, dec_ceil);
    t.add(Kind::Decimal, SYM___trunc__, dec_trunc);
    t.add(Kind::Decimal, SYM___int__, dec_int);
    t.add(Kind::Decimal, SYM___float__, dec_float);
    t.add(Kind::Decimal, SYM___round__, dec_round);
    t.add(Kind::Decimal, SYM___abs__, dec_abs);
    t.add(Kind::Decimal, SYM___copy__, dec_copy);
    t.add(Kind::Decimal, SYM___deepcopy__, dec_deepcopy);
    t.add(Kind::Decimal, SYM___complex__, dec_complex);
    t.add(Kind::Decimal, SYM___reduce__, dec_reduce);
    t.add(Kind::Decimal, SYM___format__, dec_format);
    t.add(Kind::Decimal, SYM_conjugate, dec_conjugate);
    // The inner template fixes the operator and the outer one supplies argument binding and
    // settling, so these entries need no function of their own.
    t.add(Kind::Decimal, SYM_logical_and, binary<logical_op<'&'>>);
    t.add(Kind::Decimal, SYM_logical_or, binary<logical_op<'|'>>);
    t.add(Kind::Decimal, SYM_logical_xor, binary<logical_op<'^'>>);
    t.add(Kind::Decimal, SYM_logical_invert, in_context<decimal::core::logical_invert>);
    t.add(Kind::Decimal, SYM_rotate, binary<rotate_op<true>>);
    t.add(Kind::Decimal, SYM_shift, binary<rotate_op<false>>);
    // The first flag picks the larger or the smaller operand, the second compares by magnitude.
    // Swapping them would turn max into min_mag without a compile error.
    t.add(Kind::Decimal, SYM_max, binary<max_min_op<true, false>>);
    t.add(Kind::Decimal, SYM_min, binary<max_min_op<false, false>>);
    t.add(Kind::Decimal, SYM_max_mag, binary<max_min_op<true, true>>);
    t.add(Kind::Decimal, SYM_min_mag, binary<max_min_op<false, true>>);
    t.add(Kind::Decimal, SYM_next_toward, binary<decimal::core::next_toward>);
    t.add(Kind::Decimal, SYM_compare_signal, binary<compare_signal_op>);
    t.add(Kind::Decimal, SYM_compare_total_mag, dec_compare_total_mag);
    t.add(Kind::Decimal, SYM_logb, in_context<decimal::core::logb>);
    t.add(Kind::Decimal, SYM_number_class, dec_number_class);
    t.add(Kind::Decimal, SYM_is_normal, dec_is_normal);
    t.add(Kind::Decimal, SYM_is_subnormal, dec_is_subnormal);
    t.add(Kind::Decimal, SYM_same_quantum, dec_same_quantum);
    t.add(Kind::Decimal, SYM_to_eng_string, dec_to_eng_string);
    t.add(Kind::Decimal, SYM_canonical, dec_canonical);
    t.add(Kind::Decimal, SYM_is_canonical, dec_is_canonical);
    t.add(Kind::Decimal, SYM_radix, dec_radix);
    t.add(Kind::Decimal, SYM_from_float, dec_from_float);
}

} // namespace quorvane::eval::functions::methods

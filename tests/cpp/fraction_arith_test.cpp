// Fraction arithmetic against CPython's fractions module: every expected text is what the host
// python3 printed for the same expression. A leading '!' names the raised exception and its
// text.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "numeric/bigint.hpp"
#include "objects/number_objects.hpp"
#include "objects/str_object.hpp"
#include "outcome.hpp"
#include "runtime/memory.hpp"
#include "text/value_text.hpp"
#include "types/fraction_arith.hpp"

using namespace quorvane;
using types::ArithOp;

namespace {

// This is 2^20, passed as the last argument of the fraction_binary calls below, where it bounds
// how large an integer result may grow.
constexpr std::uint64_t INT_BITS = 1048576;

// A failed construction is recorded and an empty Value returned, so a broken setup shows up as a
// test failure instead of an invalid dereference.
Value frac(std::int64_t n, std::int64_t d) {
    auto r = fraction::fraction_from_pair(Value::from_int(n), Value::from_int(d));
    EXPECT_TRUE(r.has_value());
    return r ? *r : Value();
}

// The repr makes the result's type part of the comparison: Fraction(4, 1), 4.0 and 4 are all
// different outcomes.
std::string outcome(const Result<Value>& r) {
    if (!r) return qvtest::failure_outcome(r.error());
    return value::repr(*r).value_or("?");
}

// Operands are kept in source order, because the fraction may stand on either side and most of the
// operators do not commute.
struct BinaryCase {
    Value a;
    Value b;
    ArithOp op;
    const char* expected;
};

TEST(FractionArith, BinaryOperationsMatchCPython) {
    // Floor division rounds down and the remainder takes the divisor's sign: 5/2 over -1/3 is
    // -7.5, so the quotient is -8 and the remainder 5/2 - 8/3 = -1/6. A float operand turns the
    // result into a float. Powers of a fraction stay exact for an integer exponent, (1/2)^-2 being
    // 4/1, while a fractional exponent goes through floats, and through complex numbers for a
    // negative base. An int raised to a whole-valued fraction stays an int: 2 to 4/1 is 16.
    const BinaryCase cases[] = {
        {frac(1, 2), Value::from_int(2), ArithOp::Add, "Fraction(5, 2)"},
        {frac(1, 2), frac(-1, 3), ArithOp::Sub, "Fraction(5, 6)"},
        {frac(2, 3), frac(-7, 2), ArithOp::Mul, "Fraction(-7, 3)"},
        {frac(1, 2), Value::from_int(0), ArithOp::TrueDiv, "!ZeroDivisionError: Fraction(1, 0)"},
        {frac(5, 2), Value::from_int(0), ArithOp::TrueDiv, "!ZeroDivisionError: Fraction(1, 0)"},
        {frac(1, 2), Value::from_int(0), ArithOp::FloorDiv,
         "!ZeroDivisionError: integer division or modulo by zero"},
        {frac(1, 2), Value::from_int(0), ArithOp::Mod,
         "!ZeroDivisionError: integer modulo by zero"},
        {frac(-7, 2), Value::from_int(2), ArithOp::Mod, "Fraction(1, 2)"},
        {frac(-7, 2), Value::from_float(2.0), ArithOp::Mod, "0.5"},
        {frac(-7, 2), Value::from_int(2), ArithOp::FloorDiv, "-2"},
        {frac(-7, 2), Value::from_float(2.0), ArithOp::FloorDiv, "-2.0"},
        {frac(5, 2), frac(-1, 3), ArithOp::FloorDiv, "-8"},
        {frac(5, 2), frac(-1, 3), ArithOp::Mod, "Fraction(-1, 6)"},
        {frac(1, 2), Value::from_float(0.25), ArithOp::Add, "0.75"},
        {frac(1, 2), Value::from_float(0.0), ArithOp::TrueDiv,
         "!ZeroDivisionError: float division by zero"},
        {frac(1, 2), Value::from_int(-2), ArithOp::Pow, "Fraction(4, 1)"},
        {frac(-7, 2), frac(2, 3), ArithOp::Mul, "Fraction(-7, 3)"},
        {frac(2, 3), Value::from_int(2), ArithOp::Pow, "Fraction(4, 9)"},
        {frac(0, 1), Value::from_int(-1), ArithOp::Pow, "!ZeroDivisionError: Fraction(1, 0)"},
        {frac(4, 1), frac(1, 2), ArithOp::Pow, "2.0"},
        {Value::from_int(2), frac(1, 2), ArithOp::Pow, "1.4142135623730951"},
        {Value::from_int(-2), frac(-1, 3), ArithOp::Pow, "(0.39685026299205-0.6873648184993013j)"},
        {frac(1, 2), Value::from_float(0.5), ArithOp::Pow, "0.7071067811865476"},
        {frac(-1, 3), frac(1, 2), ArithOp::Pow, "(3.5352507957496895e-17+0.5773502691896257j)"},
        {Value::from_int(2), frac(4, 1), ArithOp::Pow, "16"},
        {Value::from_int(-2), frac(-1, 3), ArithOp::Sub, "Fraction(-5, 3)"},
        {Value::from_float(2.0), frac(1, 2), ArithOp::TrueDiv, "4.0"},
        {Value::from_float(0.5), frac(1, 2), ArithOp::Mod, "0.0"},
        {Value::from_int(-1), frac(4, 1), ArithOp::Pow, "1"},
        {Value::from_int(-2), frac(-7, 2), ArithOp::TrueDiv, "Fraction(4, 7)"},
    };
    // A mismatch does not end the loop. The message prints both operands, with the operator as its
    // enum number.
    for (const auto& c : cases) {
        EXPECT_EQ(outcome(fraction::fraction_binary(c.op, c.a, c.b, INT_BITS)), c.expected)
            << outcome(c.a) << " op" << static_cast<int>(c.op) << " " << outcome(c.b);
    }
}

TEST(FractionArith, DeclinesOtherKindsAndRefusesHugePowers) {
    auto r =
        fraction::fraction_binary(ArithOp::Add, frac(1, 2), value::make_str("x").value(), INT_BITS);
    // An operand of another kind is declined with a NotImplemented value, not an error, so the
    // result must hold a value before its kind is read.
    ASSERT_TRUE(r.has_value());
    EXPECT_TRUE(r->is(Kind::NotImplemented));
    // An exponent of 2^40 would need an enormous numerator and denominator, so it has to be
    // refused without being computed. The same exponent on -1 is fine: the result stays small, and
    // the even power gives 1.
    EXPECT_EQ(outcome(fraction::fraction_binary(ArithOp::Pow, frac(2, 3),
                                                Value::from_int(std::int64_t{1} << 40), INT_BITS)),
              "!OverflowError: integer power result too large to represent");
    EXPECT_EQ(outcome(fraction::fraction_binary(ArithOp::Pow, frac(-1, 1),
                                                Value::from_int(std::int64_t{1} << 40), INT_BITS)),
              "Fraction(1, 1)");
}

// Accepted forms are an integer, a ratio or a decimal with an optional exponent, with spaces
// allowed around the whole text.
TEST(FractionArith, ParsesAsCPython) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // An underscore must stand between two digits, the slash takes no spaces, and a sign may lead
    // the numerator but not the denominator. Digits may be missing on one side of the point, not
    // on both. Values are exact and reduced: 1.5e-3 is 15/10000, or 3/2000.
    const Case cases[] = {
        {"3/4", "Fraction(3, 4)"},
        {"-6/8", "Fraction(-3, 4)"},
        {" 1_0/2_0 ", "Fraction(1, 2)"},
        {" -1.5e3 ", "Fraction(-1500, 1)"},
        {"1.5e-3", "Fraction(3, 2000)"},
        {".5", "Fraction(1, 2)"},
        {"5.", "Fraction(5, 1)"},
        {"-.5", "Fraction(-1, 2)"},
        {"2E+2", "Fraction(200, 1)"},
        {"3 / 4", "!ValueError: Invalid literal for Fraction: '3 / 4'"},
        {"1__0", "!ValueError: Invalid literal for Fraction: '1__0'"},
        {"3/+4", "!ValueError: Invalid literal for Fraction: '3/+4'"},
        {"-1/-2", "!ValueError: Invalid literal for Fraction: '-1/-2'"},
        {".", "!ValueError: Invalid literal for Fraction: '.'"},
        {"e5", "!ValueError: Invalid literal for Fraction: 'e5'"},
        {"1e", "!ValueError: Invalid literal for Fraction: '1e'"},
        {"1e+", "!ValueError: Invalid literal for Fraction: '1e+'"},
        {"1.2.3", "!ValueError: Invalid literal for Fraction: '1.2.3'"},
        {"inf", "!ValueError: Invalid literal for Fraction: 'inf'"},
        {"", "!ValueError: Invalid literal for Fraction: ''"},
        {"1/0", "!ZeroDivisionError: Fraction(1, 0)"},
        {"1_", "!ValueError: Invalid literal for Fraction: '1_'"},
        {"_1", "!ValueError: Invalid literal for Fraction: '_1'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(outcome(fraction::fraction_from_text(c.text)), c.expected) << c.text;
}

TEST(FractionArith, ConstructsFromNumbers) {
    // The float is converted exactly, not through its printed form: the double nearest 0.1 has the
    // denominator 2^55, so the result is not 1/10.
    EXPECT_EQ(outcome(fraction::fraction_from_value(Value::from_float(0.1))),
              "Fraction(3602879701896397, 36028797018963968)");
    // The sign of negative zero is lost, since an integer numerator has no such value.
    EXPECT_EQ(outcome(fraction::fraction_from_value(Value::from_float(-0.0))), "Fraction(0, 1)");
    EXPECT_EQ(outcome(fraction::fraction_from_value(Value::from_float(std::nan("")))),
              "!ValueError: cannot convert NaN to integer ratio");
    // Infinity and NaN raise different exception types, and the text says Infinity for the
    // negative one as well.
    EXPECT_EQ(outcome(fraction::fraction_from_value(Value::from_float(-HUGE_VAL))),
              "!OverflowError: cannot convert Infinity to integer ratio");
    // The second argument is the number of decimal places: 125 with 2 is 1.25, or 5/4. A negative
    // count multiplies instead, so 12 with -2 is 1200.
    EXPECT_EQ(
        outcome(fraction::fraction_from_value(
            value::make_decimal(Value::from_int(125), 2, value::DecimalKind::Normal).value())),
        "Fraction(5, 4)");
    EXPECT_EQ(
        outcome(fraction::fraction_from_value(
            value::make_decimal(Value::from_int(12), -2, value::DecimalKind::Normal).value())),
        "Fraction(1200, 1)");
    EXPECT_EQ(outcome(fraction::fraction_from_value(Value::none())),
              "!TypeError: argument should be a string or a Rational instance");
    // The denominator is kept positive, so its sign moves to the numerator as the pair is reduced.
    EXPECT_EQ(outcome(fraction::fraction_from_pair(Value::from_int(3), Value::from_int(-6))),
              "Fraction(-1, 2)");
    // A pair of fractions is divided: 1/2 over 1/3 is 3/2.
    EXPECT_EQ(outcome(fraction::fraction_from_pair(frac(1, 2), frac(1, 3))), "Fraction(3, 2)");
    // The numerator 7 is reported as given, whereas dividing 5/2 by zero in the operator table
    // reports Fraction(1, 0).
    EXPECT_EQ(outcome(fraction::fraction_from_pair(Value::from_int(7), Value::from_int(0))),
              "!ZeroDivisionError: Fraction(7, 0)");
    // A float is accepted on its own but not as half of a pair.
    EXPECT_EQ(outcome(fraction::fraction_from_pair(Value::from_float(1.5), Value::from_int(2))),
              "!TypeError: both arguments should be Rational instances");
}

TEST(FractionArith, ComparesExactly) {
    // The double is slightly below 1/3, so the fraction is greater. Converting 1/3 to a double
    // first would give the same number and wrongly report equality.
    EXPECT_EQ(fraction::fraction_compare(frac(1, 3), Value::from_float(0.3333333333333333)), 1);
    EXPECT_EQ(fraction::fraction_compare(Value::from_float(0.5), frac(1, 2)), 0);
    EXPECT_EQ(fraction::fraction_compare(frac(-1, 3), Value::from_float(-HUGE_VAL)), 1);
    EXPECT_EQ(fraction::fraction_compare(frac(7, 2), Value::from_int(4)), -1);
    // NaN has no order relative to a fraction, so the result must convert to false.
    EXPECT_FALSE(fraction::fraction_compare(frac(7, 2), Value::from_float(std::nan(""))));
}

TEST(FractionArith, LimitDenominator) {
    // Parsing the text keeps exactly these decimal digits, with no rounding to a double.
    const Value pi = fraction::fraction_from_text("3.141592653589793").value();
    // The closest fraction within the bound is wanted: 311/99 is off by about 0.00018, while the
    // familiar 22/7 is off by about 0.0013.
    EXPECT_EQ(outcome(fraction::fraction_limit_denominator(pi, Value::from_int(100))),
              "Fraction(311, 99)");
    EXPECT_EQ(outcome(fraction::fraction_limit_denominator(pi, Value::from_int(1000))),
              "Fraction(355, 113)");
    // A denominator already within the bound leaves the value unchanged.
    EXPECT_EQ(outcome(fraction::fraction_limit_denominator(frac(1, 3), Value::from_int(10))),
              "Fraction(1, 3)");
    EXPECT_EQ(outcome(fraction::fraction_limit_denominator(frac(1, 3), Value::from_int(0))),
              "!ValueError: max_denominator should be at least 1");
}

} // namespace

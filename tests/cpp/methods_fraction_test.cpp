// Fraction methods against CPython's fractions module.
#include "methods_test_support.hpp"

using namespace qvtest;

// Checks the Fraction methods by comparing the repr of each result, or the text of the raised
// exception, with a table row. The keyword cases follow separately because a Case row holds
// positional arguments only. Results that stay rational print as Fraction(...), while the rounding
// dunders without a digit count give plain ints.
TEST_F(MethodsTest, FractionMethods) {
    // limit_denominator picks the closest fraction within the bound: for 1/3 and bound 2, 1/2 is
    // 1/6 away and 0 is 1/3 away, so 1/2 wins. A bound that already covers the denominator returns
    // the value unchanged, which is why the float 2.5 passes for 1/2 while 1.5 fails for -7/3.
    // __round__ sends ties to the even neighbour (5/2 to 2, 7/2 to 4); with one digit, -7/3
    // becomes -23/10.
    Case cases[] = {
        {Frac(314159, 100000), "limit_denominator", {I(10)}, "Fraction(22, 7)"},
        {Frac(314159, 100000), "limit_denominator", {I(100)}, "Fraction(311, 99)"},
        {Frac(314159, 100000), "limit_denominator", {I(1000)}, "Fraction(355, 113)"},
        {Frac(314159, 100000), "limit_denominator", {}, "Fraction(314159, 100000)"},
        {Frac(-1, 3), "limit_denominator", {I(2)}, "Fraction(-1, 2)"},
        {Frac(1, 3), "limit_denominator", {I(2)}, "Fraction(1, 2)"},
        {Frac(5, 2),
         "limit_denominator",
         {I(0)},
         "!ValueError: max_denominator should be at least 1"},
        {Frac(7, 3), "limit_denominator", {I(3)}, "Fraction(7, 3)"},
        {Frac(-7, 3), "limit_denominator", {B(true)}, "Fraction(-2, 1)"},
        {Frac(-7, 3),
         "limit_denominator",
         {Big("1000000000000000000000000000000")},
         "Fraction(-7, 3)"},
        {Frac(-7, 3),
         "limit_denominator",
         {I(-1)},
         "!ValueError: max_denominator should be at least 1"},
        {Frac(-7, 3),
         "limit_denominator",
         {F(1.5)},
         "!TypeError: both arguments should be Rational instances"},
        {Frac(1, 2), "limit_denominator", {F(2.5)}, "Fraction(1, 2)"},
        {Frac(-7, 3),
         "limit_denominator",
         {S("a")},
         "!TypeError: '<' not supported between instances of 'str' and 'int'"},
        {Frac(-7, 3),
         "limit_denominator",
         {I(1), I(2)},
         "!TypeError: Fraction.limit_denominator() takes from 1 to 2 positional arguments but 3 "
         "were given"},
        {Frac(-7, 3), "as_integer_ratio", {}, "(-7, 3)"},
        {Frac(-7, 3),
         "as_integer_ratio",
         {I(1)},
         "!TypeError: Fraction.as_integer_ratio() takes 1 positional argument but 2 were given"},
        {Frac(-7, 3), "__floor__", {}, "-3"},
        {Frac(-7, 3), "__ceil__", {}, "-2"},
        {Frac(-7, 3), "__trunc__", {}, "-2"},
        {Frac(-7, 3), "__int__", {}, "-2"},
        {Frac(-7, 3), "__round__", {}, "-2"},
        {Frac(5, 2), "__round__", {}, "2"},
        {Frac(7, 2), "__round__", {}, "4"},
        {Frac(-7, 3), "__round__", {I(1)}, "Fraction(-23, 10)"},
        {Frac(-7, 3), "__round__", {Value::none()}, "-2"},
        {Frac(-7, 3), "__abs__", {}, "Fraction(7, 3)"},
        {Frac(7, 3), "__abs__", {}, "Fraction(7, 3)"},
        {Frac(-7, 3), "__float__", {}, "-2.3333333333333335"},
        {Frac(-7, 3), "conjugate", {}, "Fraction(-7, 3)"},
        {Frac(1, 3),
         "__floor__",
         {I(1)},
         "!TypeError: Fraction.__floor__() takes 1 positional argument but 2 were given"},
    };
    // The receiver's repr joins the failure message because many rows share a method name.
    for (auto& c : cases)
        EXPECT_EQ(call(c.receiver, c.method, c.args), c.expected)
            << ok(quorvane::value::repr(c.receiver)) << "." << c.method;
    // By keyword the bound 2 gives -5/2, which is 1/6 away from -7/3, against 1/3 for -2.
    EXPECT_EQ(call(Frac(-7, 3), "limit_denominator", {}, {{"max_denominator", I(2)}}),
              "Fraction(-5, 2)");
    // Filling the same parameter by position and by keyword must raise, even though either value
    // alone would be accepted.
    EXPECT_EQ(call(Frac(-7, 3), "limit_denominator", {I(1)}, {{"max_denominator", I(2)}}),
              "!TypeError: Fraction.limit_denominator() got multiple values for argument "
              "'max_denominator'");
    EXPECT_EQ(call(Frac(-7, 3), "as_integer_ratio", {}, {{"x", I(2)}}),
              "!TypeError: Fraction.as_integer_ratio() got an unexpected keyword argument 'x'");
}

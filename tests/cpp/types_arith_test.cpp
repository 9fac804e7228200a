// Binary and unary arithmetic of the builtin kinds; expected texts are the host python3's.
#include <gtest/gtest.h>

#include "types_test_support.hpp"

using namespace qvtest;

namespace {

// One row of an operator table. A row that should fail needs no separate form, because binop hands
// back text either way: the result's repr or the error's type and message.
struct Case {
    // Streamed after the assertion, so it shows up only when the row fails and tells which one
    // did.
    const char* what;
    ArithOp op;
    Value a;
    Value b;
    const char* expected;
};

class TypesArith : public ValueTest {};

// Builds an integer from decimal digits, so a row can hold operands such as 2**63 that no signed
// 64-bit literal can express. Where a row glues its digits together, the temporary string lives
// until this call returns, so passing its c_str() is fine.
Value P(const char* digits) {
    return Big(digits);
}

// Results must widen when they leave the signed 64-bit range and match ordinary integers when they
// come back into it. Division rounds towards negative infinity and the remainder takes the
// divisor's sign: 7 // -2 is floor(-3.5) = -4, and 7 - (-2 * -4) leaves -1.
TEST_F(TypesArith, IntegersAcrossThe64BitBoundary) {
    // The two ends of the 64-bit range. min // -1 is 2**63, one more than max, so a plain 64-bit
    // division would overflow; the matching remainder is simply 0.
    const Value max = I(INT64_MAX), min = I(INT64_MIN);
    // The true division rows need the exact quotient rounded once, not two operands rounded first.
    // 2**53+1 has no exact double: rounded to 2**53 and divided by 3 it would give
    // 3002399751580330.5 rather than ...331.0. Likewise 10**400 and 10**320 overflow a double on
    // their own, yet 10**400/10**399 is 10.0 and 1/10**320 is a subnormal. Only a quotient that is
    // itself too large, as in 10**400/3, raises OverflowError.
    const Case cases[] = {
        {"max+1", ArithOp::Add, max, I(1), "9223372036854775808"},
        {"min-1", ArithOp::Sub, min, I(1), "-9223372036854775809"},
        {"big-1 narrows", ArithOp::Sub, P("9223372036854775808"), I(1), "9223372036854775807"},
        {"max*max", ArithOp::Mul, max, max, "85070591730234615847396907784232501249"},
        {"min//-1", ArithOp::FloorDiv, min, I(-1), "9223372036854775808"},
        {"min%-1", ArithOp::Mod, min, I(-1), "0"},
        {"7//-2", ArithOp::FloorDiv, I(7), I(-2), "-4"},
        {"7%-2", ArithOp::Mod, I(7), I(-2), "-1"},
        {"-7%2", ArithOp::Mod, I(-7), I(2), "1"},
        {"-7//2", ArithOp::FloorDiv, I(-7), I(2), "-4"},
        {"big//", ArithOp::FloorDiv, P("-100000000000000000000"), I(7), "-14285714285714285715"},
        {"big%", ArithOp::Mod, P("-100000000000000000000"), I(7), "5"},
        {"2**63", ArithOp::Pow, I(2), I(63), "9223372036854775808"},
        {"3**40", ArithOp::Pow, I(3), I(40), "12157665459056928801"},
        {"(-2)**63", ArithOp::Pow, I(-2), I(63), "-9223372036854775808"},
        {"2**-1", ArithOp::Pow, I(2), I(-1), "0.5"},
        {"0**0", ArithOp::Pow, I(0), I(0), "1"},
        {"True+True", ArithOp::Add, B(true), B(true), "2"},
        {"1/0", ArithOp::TrueDiv, I(1), I(0), "ZeroDivisionError: division by zero"},
        {"1//0", ArithOp::FloorDiv, I(1), I(0),
         "ZeroDivisionError: integer division or modulo by zero"},
        {"1%0", ArithOp::Mod, I(1), I(0), "ZeroDivisionError: integer modulo by zero"},
        {"0**-1", ArithOp::Pow, I(0), I(-1),
         "ZeroDivisionError: 0.0 cannot be raised to a negative power"},
        {"7/2", ArithOp::TrueDiv, I(7), I(2), "3.5"},
        {"10**400/10**399", ArithOp::TrueDiv, P(("1" + std::string(400, '0')).c_str()),
         P(("1" + std::string(399, '0')).c_str()), "10.0"},
        {"(2**53+1)/3", ArithOp::TrueDiv, P("9007199254740993"), I(3), "3002399751580331.0"},
        {"10**400/3", ArithOp::TrueDiv, P(("1" + std::string(400, '0')).c_str()), I(3),
         "OverflowError: integer division result too large for a float"},
        {"1/10**320 is subnormal", ArithOp::TrueDiv, I(1), P(("1" + std::string(320, '0')).c_str()),
         "1e-320"},
    };
    // EXPECT rather than ASSERT keeps the loop going, so one run reports every failing row.
    for (const Case& c : cases) EXPECT_EQ(binop(c.op, c.a, c.b), c.expected) << c.what;
}

// Negative integers act as two's complement with endless sign bits. A right shift therefore
// floors: -7 >> 1 is -4, and -1 stays -1 however far it is shifted.
TEST_F(TypesArith, ShiftsAndBitwiseOperatorsOnNegatives) {
    // For -(2**64+1) >> 64 the exact quotient lies just below -1, so the floor is -2. In -5 |
    // 2**70 bit 70 is already set by the sign extension, so -5 comes back. A shift count may
    // itself exceed 64 bits: 0 << 2**64 and 1 >> 2**64 must give 0 without trying to build or walk
    // that many bits. Two bools under | stay a bool, while True | 2 is the int 3.
    const Case cases[] = {
        {"-7>>1", ArithOp::RShift, I(-7), I(1), "-4"},
        {"-1>>100", ArithOp::RShift, I(-1), I(100), "-1"},
        {"1<<63", ArithOp::LShift, I(1), I(63), "9223372036854775808"},
        {"-1<<63", ArithOp::LShift, I(-1), I(63), "-9223372036854775808"},
        {"3<<62", ArithOp::LShift, I(3), I(62), "13835058055282163712"},
        {"big>>", ArithOp::RShift, P("-18446744073709551617"), I(64), "-2"},
        {"1<<-1", ArithOp::LShift, I(1), I(-1), "ValueError: negative shift count"},
        {"0<<big", ArithOp::LShift, I(0), P("18446744073709551616"), "0"},
        {"1>>big", ArithOp::RShift, I(1), P("18446744073709551616"), "0"},
        {"-5&3", ArithOp::BitAnd, I(-5), I(3), "3"},
        {"-5|2**70", ArithOp::BitOr, I(-5), P("1180591620717411303424"), "-5"},
        {"-(2**64)^5", ArithOp::BitXor, P("-18446744073709551616"), I(5), "-18446744073709551611"},
        {"True|False", ArithOp::BitOr, B(true), B(false), "True"},
        {"True|2", ArithOp::BitOr, B(true), I(2), "3"},
        {"1&1.0", ArithOp::BitAnd, I(1), F(1.0),
         "TypeError: unsupported operand type(s) for &: 'int' and 'float'"},
        {"1.5|2", ArithOp::BitOr, F(1.5), I(2),
         "TypeError: unsupported operand type(s) for |: 'float' and 'int'"},
    };
    for (const Case& c : cases) EXPECT_EQ(binop(c.op, c.a, c.b), c.expected) << c.what;
}

TEST_F(TypesArith, FloatsAsCPythonComputesThem) {
    const double inf = INFINITY;
    // The remainder takes the divisor's sign, even when it is zero: -1.0 % inf becomes inf, 7.5 %
    // -2 goes from 1.5 to -0.5, and -0.0 % 1 is 0.0. A negative base with a fractional exponent
    // moves to complex, and a power that overflows raises instead of returning inf. Unlike int /
    // int, mixing 10**400 with a float converts the int first, so even 10**400 / 1.0 overflows.
    const Case cases[] = {
        {"1.0//0.1", ArithOp::FloorDiv, F(1.0), F(0.1), "9.0"},
        {"1.0%0.1", ArithOp::Mod, F(1.0), F(0.1), "0.09999999999999995"},
        {"1.0%inf", ArithOp::Mod, F(1.0), F(inf), "1.0"},
        {"-1.0%inf", ArithOp::Mod, F(-1.0), F(inf), "inf"},
        {"-7.5//2", ArithOp::FloorDiv, F(-7.5), I(2), "-4.0"},
        {"7.5%-2", ArithOp::Mod, F(7.5), I(-2), "-0.5"},
        {"-0.0%1", ArithOp::Mod, F(-0.0), I(1), "0.0"},
        {"1.0/0", ArithOp::TrueDiv, F(1.0), I(0), "ZeroDivisionError: float division by zero"},
        {"1.0//0.0", ArithOp::FloorDiv, F(1.0), F(0.0),
         "ZeroDivisionError: float floor division by zero"},
        {"1.0%0.0", ArithOp::Mod, F(1.0), F(0.0), "ZeroDivisionError: float modulo"},
        {"(-2.0)**inf", ArithOp::Pow, F(-2.0), F(inf), "inf"},
        {"(-0.5)**inf", ArithOp::Pow, F(-0.5), F(inf), "0.0"},
        {"(-1.0)**inf", ArithOp::Pow, F(-1.0), F(inf), "1.0"},
        {"0.0**-1", ArithOp::Pow, F(0.0), I(-1),
         "ZeroDivisionError: 0.0 cannot be raised to a negative power"},
        {"(-8.0)**(1/3)", ArithOp::Pow, F(-8.0), F(1.0 / 3),
         "(1.0000000000000002+1.7320508075688772j)"},
        {"10.0**400", ArithOp::Pow, F(10.0), I(400),
         "OverflowError: (34, 'Numerical result out of range')"},
        {"(-2.0)**3", ArithOp::Pow, F(-2.0), I(3), "-8.0"},
        {"0.1+0.2", ArithOp::Add, F(0.1), F(0.2), "0.30000000000000004"},
        {"True*1.5", ArithOp::Mul, B(true), F(1.5), "1.5"},
        {"10**400+1.0", ArithOp::Add, P(("1" + std::string(400, '0')).c_str()), F(1.0),
         "OverflowError: int too large to convert to float"},
        {"10**400/1.0", ArithOp::TrueDiv, P(("1" + std::string(400, '0')).c_str()), F(1.0),
         "OverflowError: int too large to convert to float"},
    };
    for (const Case& c : cases) EXPECT_EQ(binop(c.op, c.a, c.b), c.expected) << c.what;
}

// An int, float or complex operand may stand on either side of a complex one; floor division and
// modulo have no complex meaning and give a TypeError.
TEST_F(TypesArith, ComplexNumbers) {
    // (1+1j)**2 must have a real part of exactly 0.0 to print as 2j; going through polar form
    // would leave a tiny residue. In the scaled division row, squaring 1e200 would overflow to
    // inf, so the divisor has to be scaled first. A zero exponent is settled before the zero base
    // is refused, which is why 0j**0 is (1+0j) while 0j**-1 raises.
    const Case cases[] = {
        {"1+2j", ArithOp::Add, I(1), C(0, 2), "(1+2j)"},
        {"(1+1j)**2", ArithOp::Pow, C(1, 1), I(2), "2j"},
        {"(1+2j)/0", ArithOp::TrueDiv, C(1, 2), I(0),
         "ZeroDivisionError: complex division by zero"},
        {"scaled division", ArithOp::TrueDiv, C(1e200, 1e200), C(1e200, 1e200), "(1+0j)"},
        {"0j**-1", ArithOp::Pow, C(0, 0), I(-1),
         "ZeroDivisionError: 0.0 to a negative or complex power"},
        {"0j**1j", ArithOp::Pow, C(0, 0), C(0, 1),
         "ZeroDivisionError: 0.0 to a negative or complex power"},
        {"0j**-1.5", ArithOp::Pow, C(0, 0), F(-1.5),
         "ZeroDivisionError: 0.0 to a negative or complex power"},
        {"0j**0", ArithOp::Pow, C(0, 0), I(0), "(1+0j)"},
        {"2**0.5j", ArithOp::Pow, I(2), C(0, 0.5), "(0.9405421046832438+0.3396771251026685j)"},
        {"(1+2j)//1", ArithOp::FloorDiv, C(1, 2), I(1),
         "TypeError: unsupported operand type(s) for //: 'complex' and 'int'"},
        {"(1+2j)%1", ArithOp::Mod, C(1, 2), I(1),
         "TypeError: unsupported operand type(s) for %: 'complex' and 'int'"},
    };
    for (const Case& c : cases) EXPECT_EQ(binop(c.op, c.a, c.b), c.expected) << c.what;
}

TEST_F(TypesArith, IntegerSizeLimit) {
    // Lowers the cap for the rest of this test. A value of exactly 1000 bits is still allowed.
    heap.max_int_bits = 1000;
    // 2**999 takes exactly 1000 bits and prints as 301 digits, so the length of the text confirms
    // that it was computed. 2**1000 needs one bit more and is refused.
    EXPECT_EQ(binop(ArithOp::Pow, I(2), I(999)).size(), 301u);
    EXPECT_EQ(binop(ArithOp::Pow, I(2), I(1000)),
              "OverflowError: int exceeds max_int_bits limit (1000 bits)");
    // The estimate has to work for bases that are not powers of two: 3**700 needs about 1110 bits.
    EXPECT_EQ(binop(ArithOp::Pow, I(3), I(700)),
              "OverflowError: int exceeds max_int_bits limit (1000 bits)");
    // This exponent does not fit in 64 bits, so the refusal cannot depend on narrowing it or on
    // computing the power first.
    EXPECT_EQ(binop(ArithOp::Pow, I(2), P("100000000000000000000")),
              "OverflowError: int exceeds max_int_bits limit (1000 bits)");
    // Left shift obeys the same cap: 1 << 1000 has 1001 bits.
    EXPECT_EQ(binop(ArithOp::LShift, I(1), I(1000)),
              "OverflowError: int exceeds max_int_bits limit (1000 bits)");
    EXPECT_EQ(binop(ArithOp::LShift, I(1), I(998)).size(), 301u);
    // Bases that never grow are computed for any exponent, as CPython does.
    EXPECT_EQ(binop(ArithOp::Pow, I(-1), P("1180591620717411303425")), "-1");
    EXPECT_EQ(binop(ArithOp::Pow, I(1), P("1180591620717411303425")), "1");
}

TEST_F(TypesArith, UnsupportedOperandsDeclineWithCPythonTexts) {
    // The wording depends on the operator and on which operand is the sequence. Concatenation
    // names the right operand's type, repetition names the operand that is not a usable count, and
    // the generic text names both types in order. 2**70 * 'ab' has valid types, but the count does
    // not fit an index, so it is an OverflowError.
    const Case cases[] = {
        {"'a'+1", ArithOp::Add, S("a"), I(1),
         "TypeError: can only concatenate str (not \"int\") to str"},
        {"b'a'+1", ArithOp::Add, Bytes("a"), I(1), "TypeError: can't concat int to bytes"},
        {"[1]+(1,)", ArithOp::Add, L({I(1)}), T({I(1)}),
         "TypeError: can only concatenate list (not \"tuple\") to list"},
        {"None+1", ArithOp::Add, None_(), I(1),
         "TypeError: unsupported operand type(s) for +: 'NoneType' and 'int'"},
        {"[]*[]", ArithOp::Mul, L({}), L({}),
         "TypeError: can't multiply sequence by non-int of type 'list'"},
        {"1.5*[1]", ArithOp::Mul, F(1.5), L({I(1)}),
         "TypeError: can't multiply sequence by non-int of type 'float'"},
        {"{1}+{2}", ArithOp::Add, SetOf({I(1)}), SetOf({I(2)}),
         "TypeError: unsupported operand type(s) for +: 'set' and 'set'"},
        {"2**None", ArithOp::Pow, I(2), None_(),
         "TypeError: unsupported operand type(s) for ** or pow(): 'int' and 'NoneType'"},
        {"1.0@2", ArithOp::MatMul, F(1.0), I(2),
         "TypeError: unsupported operand type(s) for @: 'float' and 'int'"},
        {"2**70*'ab'", ArithOp::Mul, P("1180591620717411303424"), S("ab"),
         "OverflowError: cannot fit 'int' into an index-sized integer"},
    };
    for (const Case& c : cases) EXPECT_EQ(binop(c.op, c.a, c.b), c.expected) << c.what;
    // An unsupported unary operand is not an error at this level: unary_op succeeds and returns
    // the NotImplemented value. The TypeError text comes from a separate call to unary_type_error.
    auto neg = quorvane::types::unary_op(UnaryOp::Neg, S("a"));
    // Checks for success before looking at the kind, and stops the test if either fails.
    ASSERT_TRUE(neg && neg->is(quorvane::Kind::NotImplemented));
    EXPECT_EQ(error_text(quorvane::types::unary_type_error(UnaryOp::Invert, F(1.0))),
              "TypeError: bad operand type for unary ~: 'float'");
}

TEST_F(TypesArith, UnaryOperators) {
    using quorvane::types::unary_op;
    // Negating the smallest 64-bit integer gives 2**63, which has to widen.
    EXPECT_EQ(outcome(unary_op(UnaryOp::Neg, I(INT64_MIN))), "9223372036854775808");
    // ~n is -n-1, so 2**64 becomes -(2**64)-1.
    EXPECT_EQ(outcome(unary_op(UnaryOp::Invert, P("18446744073709551616"))),
              "-18446744073709551617");
    // Unary plus and invert turn a bool into an int, so the results print as 1 and -2, not as
    // bools.
    EXPECT_EQ(outcome(unary_op(UnaryOp::Pos, B(true))), "1");
    EXPECT_EQ(outcome(unary_op(UnaryOp::Invert, B(true))), "-2");
    EXPECT_EQ(outcome(unary_op(UnaryOp::Neg, C(1, -2))), "(-1+2j)");
}

TEST_F(TypesArith, SequencesConcatenateAndRepeatWithinLimits) {
    EXPECT_EQ(binop(ArithOp::Mul, I(3), S("ab")), "'ababab'");
    EXPECT_EQ(binop(ArithOp::Mul, Bytes("ab"), I(2)), "b'abab'");
    // A count below zero acts like zero and gives an empty sequence, not an error.
    EXPECT_EQ(binop(ArithOp::Mul, L({I(0)}), I(-3)), "[]");
    EXPECT_EQ(binop(ArithOp::Mul, I(3), T({I(1), I(2)})), "(1, 2, 1, 2, 1, 2)");
    EXPECT_EQ(binop(ArithOp::Add, L({I(1)}), L({S("x")})), "[1, 'x']");
    // The escapes are the two UTF-8 bytes of one printable character, which repr leaves as it is.
    EXPECT_EQ(binop(ArithOp::Add, S("\xc3\xa9"), S("x")), "'\xc3\xa9x'");
    // Exactly at the byte limit: 2 * 52428800 = 104857600 bytes, plus the two quotes that repr
    // adds. One more repetition must fail.
    EXPECT_EQ(binop(ArithOp::Mul, S("ab"), I(52'428'800)).size(), 104'857'602u);
    EXPECT_EQ(binop(ArithOp::Mul, S("ab"), I(52'428'801)),
              "LimitExceeded: string repetition would create 104857602 bytes (limit: 104857600)");
    // Lists are limited by element count rather than bytes, with ten million as the last allowed
    // size.
    EXPECT_EQ(binop(ArithOp::Mul, L({I(1)}), I(10'000'001)),
              "LimitExceeded: list repetition would create 10000001 elements (limit: 10000000)");
    // Leaves 1000 bytes above what is already accounted for, so a 5000-byte string passes the
    // repetition limit and fails on memory instead. The lowered limit would also hit later
    // allocations, so keep this step last.
    heap.set_limit(heap.accounted() + 1000);
    EXPECT_NE(binop(ArithOp::Mul, S("a"), I(5000)).find("memory usage"), std::string::npos);
}

TEST_F(TypesArith, SetsAndMappings) {
    Value a = SetOf({I(1), I(2), I(3)}), b = SetOf({I(3), I(4)});
    EXPECT_EQ(binop(ArithOp::BitOr, a, b), "{1, 2, 3, 4}");
    EXPECT_EQ(binop(ArithOp::BitAnd, a, b), "{3}");
    EXPECT_EQ(binop(ArithOp::Sub, a, b), "{1, 2}");
    EXPECT_EQ(binop(ArithOp::BitXor, a, b), "{1, 2, 4}");
    // With a set and a frozenset mixed, the left operand decides the result's type.
    EXPECT_EQ(binop(ArithOp::BitOr, FS({I(1)}), SetOf({I(2)})), "frozenset({1, 2})");
    EXPECT_EQ(binop(ArithOp::BitOr, SetOf({I(1)}), FS({I(2)})), "{1, 2}");
    Value d = D({{I(1), S("a")}, {I(2), S("b")}});
    // A keys view works as a set operand, and the result is a plain set rather than a view.
    EXPECT_EQ(
        binop(ArithOp::BitAnd, value::make_dict_view(d, value::DictViewKind::Keys), SetOf({I(2)})),
        "{2}");
    // On a shared key the right value wins but the left position stays: key 1 becomes 'z' and
    // still comes first. The merge builds a new dict, as the next check finds 'a' in d again.
    EXPECT_EQ(binop(ArithOp::BitOr, d, D({{I(1), S("z")}, {I(3), S("c")}})),
              "{1: 'z', 2: 'b', 3: 'c'}");
    // The more specific dict type wins even from the right, and even when it is empty.
    EXPECT_EQ(binop(ArithOp::BitOr, d, D({}, quorvane::Kind::OrderedDict)),
              "OrderedDict([(1, 'a'), (2, 'b')])");
    // Counter operators treat a missing key as 0 and drop results that are not positive. The repr
    // lists the highest counts first.
    Value c1 = D({{S("a"), I(3)}, {S("b"), I(1)}}, quorvane::Kind::Counter);
    Value c2 = D({{S("a"), I(1)}, {S("c"), I(2)}, {S("d"), I(-3)}}, quorvane::Kind::Counter);
    // 'd' would be 0 + -3, so it is dropped.
    EXPECT_EQ(binop(ArithOp::Add, c1, c2), "Counter({'a': 4, 'c': 2, 'b': 1})");
    // 'c' gives 0 - 2 and disappears, while 'd' gives 0 - (-3) = 3 and appears, although c1 has no
    // such key.
    EXPECT_EQ(binop(ArithOp::Sub, c1, c2), "Counter({'d': 3, 'a': 2, 'b': 1})");
    // Union takes the larger count and intersection the smaller. 'd' is max(0, -3) = 0 in the
    // union and 'b' is min(1, 0) = 0 in the intersection, so both vanish.
    EXPECT_EQ(binop(ArithOp::BitOr, c1, c2), "Counter({'a': 3, 'c': 2, 'b': 1})");
    EXPECT_EQ(binop(ArithOp::BitAnd, c1, c2), "Counter({'a': 1})");
    // Negation drops the counts that were positive and leaves only 'd', from -3 to 3.
    EXPECT_EQ(outcome(quorvane::types::unary_op(UnaryOp::Neg, c2)), "Counter({'d': 3})");
}

} // namespace

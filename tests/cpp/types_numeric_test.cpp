// Rounding, conversions, Fractions, sorting, three-argument pow and type tests; expected
// texts are the host python3's.
#include <gtest/gtest.h>

#include "types_test_support.hpp"

using namespace qvtest;
using quorvane::Kind;
namespace types = quorvane::types;

namespace {

class TypesNumeric : public ValueTest {};

// Rounds and renders in one step. An empty n asks for the nearest integer and gives an int; with n
// present the number's kind is kept, except that a bool becomes an int.
std::string rnd(const Value& v, std::optional<std::int64_t> n) {
    return outcome(types::round_number(v, n));
}

TEST_F(TypesNumeric, RoundingTiesToEven) {
    const std::optional<std::int64_t> none;
    EXPECT_EQ(rnd(F(2.5), none), "2");
    // The result is an int, which has no negative zero, so the sign is lost here; rounding -0.001
    // to two places keeps it as -0.0.
    EXPECT_EQ(rnd(F(-0.5), none), "0");
    EXPECT_EQ(rnd(F(3.5), none), "4");
    EXPECT_EQ(rnd(F(NAN), none), "ValueError: cannot convert float NaN to integer");
    EXPECT_EQ(rnd(F(INFINITY), none), "OverflowError: cannot convert float infinity to integer");
    // Not a tie: the double nearest to 2.675 lies slightly below it, so it rounds down. 0.125 and
    // 0.375 are stored exactly, so they are real ties and go to the even digits 0.12 and 0.38.
    EXPECT_EQ(rnd(F(2.675), 2), "2.67");
    EXPECT_EQ(rnd(F(0.125), 2), "0.12");
    EXPECT_EQ(rnd(F(0.375), 2), "0.38");
    EXPECT_EQ(rnd(F(-0.001), 2), "-0.0");
    EXPECT_EQ(rnd(F(1234.5), -1), "1230.0");
    // Ties also go to even left of the point: 1.5 tens become 2 and 2.5 tens also become 2.
    EXPECT_EQ(rnd(F(15.0), -1), "20.0");
    EXPECT_EQ(rnd(F(25.0), -1), "20.0");
    // A digit count far beyond the double's range must not reach a power of ten that overflows.
    // Rounding at 10**400 leaves a zero with the original sign, infinity stays infinite, and a
    // huge positive count returns the value unchanged.
    EXPECT_EQ(rnd(F(-7.0), -400), "-0.0");
    EXPECT_EQ(rnd(F(INFINITY), -400), "inf");
    EXPECT_EQ(rnd(F(1.5), 100000), "1.5");
    EXPECT_EQ(rnd(F(1e300), -300), "1e+300");
    EXPECT_EQ(rnd(I(25), -1), "20");
    EXPECT_EQ(rnd(I(-25), -1), "-20");
    // The nearest ten to ...5807 is ...5810, which no longer fits in 64 bits.
    EXPECT_EQ(rnd(I(INT64_MAX), -1), "9223372036854775810");
    EXPECT_EQ(rnd(B(true), -1), "0");
    EXPECT_EQ(rnd(B(true), none), "1");
    EXPECT_EQ(rnd(Frac(7, 2), none), "4");
    EXPECT_EQ(rnd(Frac(-5, 2), none), "-2");
    // A Fraction rounded to digits stays a reduced Fraction: a third is 33.33 hundredths, giving
    // 33/100.
    EXPECT_EQ(rnd(Frac(1, 3), 2), "Fraction(33, 100)");
    EXPECT_EQ(rnd(Frac(250, 1), -2), "Fraction(200, 1)");
    // In decimal 2.675 is exact and so a real tie, and the even digit 8 wins. The float of the
    // same spelling above gives 2.67.
    EXPECT_EQ(rnd(Dec(2675, 3), 2), "Decimal('2.68')");
    EXPECT_EQ(rnd(Dec(25, 1), none), "2");
    EXPECT_EQ(outcome(types::float_to_int(1e20)), "100000000000000000000");
}

// Base 0 lets the prefix choose the base; an explicit base still accepts its own matching prefix.
TEST_F(TypesNumeric, IntFromTextInEveryBase) {
    struct Case {
        const char* text;
        int base;
        const char* expected;
    };
    // Surrounding blanks and one sign are allowed, and a single underscore may sit between digits
    // or right after a prefix. With base 0 a leading zero is refused in '010' but fine in '0_0',
    // where every digit is zero. Letters count from 10 in either case, so 'Zz' in base 36 is 35 *
    // 36 + 35 = 1295.
    const Case cases[] = {
        {" -0x1F ", 16, "-31"},
        {"0b101", 0, "5"},
        {"0o17", 0, "15"},
        {"1_000", 10, "1000"},
        {"0_0", 0, "0"},
        {"010", 10, "10"},
        {"010", 0, "ValueError: invalid literal for int() with base 0: '010'"},
        {"0x_1f", 16, "31"},
        {"z", 36, "35"},
        {"Zz", 36, "1295"},
        {"777", 8, "511"},
        {"99999999999999999999", 10, "99999999999999999999"},
        {"--5", 10, "ValueError: invalid literal for int() with base 10: '--5'"},
        {"1__0", 10, "ValueError: invalid literal for int() with base 10: '1__0'"},
        {"", 0, "ValueError: invalid literal for int() with base 0: ''"},
        {"12", 2, "ValueError: invalid literal for int() with base 2: '12'"},
        {"1", 37, "ValueError: int() base must be >= 2 and <= 36, or 0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(outcome(types::int_from_text(c.text, c.base)), c.expected) << c.text;
    // One digit past the limit of 4300 for decimal text.
    EXPECT_EQ(outcome(types::int_from_text(std::string(4301, '1'), 10)),
              "ValueError: Exceeds the limit (4300 digits) for integer string conversion: value "
              "has 4301 digits; use sys.set_int_max_str_digits() to increase the limit");
    // Set only after the table, because the twenty-digit row there needs 67 bits and would fail
    // under this cap. Forty hex digits need 160.
    heap.max_int_bits = 64;
    EXPECT_EQ(outcome(types::int_from_text(std::string(40, 'f'), 16)),
              "OverflowError: int exceeds max_int_bits limit (64 bits)");
}

TEST_F(TypesNumeric, BytesAndComplexConversions) {
    // With the third argument false the most significant byte comes first. The fourth selects
    // two's complement, where one byte holds -128 to 127: -128 fits and 128 is too big.
    EXPECT_EQ(outcome(types::int_to_bytes(I(255), 2, false, false)), "b'\\x00\\xff'");
    EXPECT_EQ(outcome(types::int_to_bytes(I(-1), 2, true, true)), "b'\\xff\\xff'");
    EXPECT_EQ(outcome(types::int_to_bytes(I(-128), 1, false, true)), "b'\\x80'");
    EXPECT_EQ(outcome(types::int_to_bytes(I(128), 1, false, true)),
              "OverflowError: int too big to convert");
    EXPECT_EQ(outcome(types::int_to_bytes(I(-1), 1, false, false)),
              "OverflowError: can't convert negative int to unsigned");
    // Zero needs no bytes at all, so a length of 0 is valid for it.
    EXPECT_EQ(outcome(types::int_to_bytes(I(0), 0, false, false)), "b''");
    // 0x61 and 0x62 read most significant byte first give 0x6162 = 24930.
    EXPECT_EQ(outcome(types::int_from_bytes(ok(value::make_bytearray("ab")), false, false)),
              "24930");
    // A list of byte values is accepted as well as a bytes-like object.
    EXPECT_EQ(outcome(types::int_from_bytes(L({I(255), I(255)}), true, true)), "-1");
    EXPECT_EQ(outcome(types::int_from_bytes(Bytes(""), false, false)), "0");
    // Whitespace may separate pairs but not split one. '0 1' fails at position 1, where the second
    // digit should be, and the odd-length 'abc' fails at position 3, just past its end.
    EXPECT_EQ(outcome(types::bytes_fromhex("de ad\nbe ef")), "b'\\xde\\xad\\xbe\\xef'");
    EXPECT_EQ(outcome(types::bytes_fromhex("0 1")),
              "ValueError: non-hexadecimal number found in fromhex() arg at position 1");
    EXPECT_EQ(outcome(types::bytes_fromhex("abc")),
              "ValueError: non-hexadecimal number found in fromhex() arg at position 3");
    using P = std::pair<double, double>;
    EXPECT_EQ(*types::complex_from_text("1_0j"), P(0.0, 10.0));
    EXPECT_EQ(*types::complex_from_text(" (1+2j) "), P(1.0, 2.0));
    // A bare j with a sign stands for one unit, both alone and after a real part.
    EXPECT_EQ(*types::complex_from_text("-j"), P(0.0, -1.0));
    EXPECT_EQ(*types::complex_from_text("1e5j"), P(0.0, 1e5));
    EXPECT_EQ(*types::complex_from_text("2-j"), P(2.0, -1.0));
    // Two signs in a row and blanks inside the number are refused, although blanks and one pair of
    // parentheses around it are accepted.
    EXPECT_FALSE(types::complex_from_text("1+-2j").has_value());
    EXPECT_FALSE(types::complex_from_text("1 + 2j").has_value());
}

TEST_F(TypesNumeric, Fractions) {
    EXPECT_EQ(binop(ArithOp::Add, Frac(1, 2), I(1)), "Fraction(3, 2)");
    // Floor division leaves the Fraction type and gives a plain int, while modulo stays a
    // Fraction: -7/2 - 2 * floor(-7/4) = -7/2 + 4 = 1/2.
    EXPECT_EQ(binop(ArithOp::FloorDiv, Frac(7, 2), I(1)), "3");
    EXPECT_EQ(binop(ArithOp::Mod, Frac(-7, 2), I(2)), "Fraction(1, 2)");
    // A float operand turns the whole calculation into float arithmetic, so a float zero divisor
    // below gives the float error text.
    EXPECT_EQ(binop(ArithOp::Mod, Frac(-7, 2), F(2.0)), "0.5");
    EXPECT_EQ(binop(ArithOp::TrueDiv, Frac(1, 2), I(0)), "ZeroDivisionError: Fraction(1, 0)");
    // The message shows the reduced quotient: -3/4 over 0 gives -3 over 0, and dividing by the
    // common factor 3 leaves -1 over 0.
    EXPECT_EQ(binop(ArithOp::TrueDiv, Frac(-3, 4), I(0)), "ZeroDivisionError: Fraction(-1, 0)");
    EXPECT_EQ(binop(ArithOp::TrueDiv, Frac(1, 2), F(0.0)),
              "ZeroDivisionError: float division by zero");
    // An exponent that is not a whole number gives a float. A negative whole exponent swaps the
    // two parts first, so 2/3 to the -2 is 9/4, and zero to the -1 becomes 1 over 0 and raises.
    EXPECT_EQ(binop(ArithOp::Pow, Frac(1, 4), Frac(1, 2)), "0.5");
    EXPECT_EQ(binop(ArithOp::Pow, Frac(2, 3), I(-2)), "Fraction(9, 4)");
    EXPECT_EQ(binop(ArithOp::Pow, Frac(0, 1), I(-1)), "ZeroDivisionError: Fraction(1, 0)");
    EXPECT_EQ(binop(ArithOp::Add, Frac(1, 3), F(0.5)), "0.8333333333333333");
    EXPECT_EQ(binop(ArithOp::Mul, Frac(1, 2), C(0, 1)), "0.5j");
}

TEST_F(TypesNumeric, DecimalsInTheDefaultContext) {
    using value::DecimalKind;
    struct Case {
        ArithOp op;
        Value a, b;
        const char* expected;
    };
    // Division by zero splits in two: 1/0 raises DivisionByZero, 0/0 InvalidOperation. Results
    // keep 28 digits. An exact quotient drops trailing zeros, so 10/4 is 2.5, while a sum keeps
    // the finer scale, so 1.00 + 2 is 3.00. Unlike ints, // truncates towards zero and % takes the
    // dividend's sign: -7 = 2 * -3 + -1. Dividing by infinity gives a signed zero at the smallest
    // exponent.
    const Case cases[] = {
        {ArithOp::TrueDiv, Dec(1, 0), I(0),
         "decimal.DivisionByZero: [<class 'decimal.DivisionByZero'>]"},
        {ArithOp::TrueDiv, Dec(0, 0), I(0),
         "decimal.InvalidOperation: [<class 'decimal.DivisionUndefined'>]"},
        {ArithOp::Mod, Dec(1, 0), I(0),
         "decimal.InvalidOperation: [<class 'decimal.InvalidOperation'>]"},
        {ArithOp::Pow, Dec(0, 0), I(-1), "Decimal('Infinity')"},
        {ArithOp::TrueDiv, Dec(1, 0), I(3), "Decimal('0.3333333333333333333333333333')"},
        {ArithOp::TrueDiv, Dec(10, 0), I(4), "Decimal('2.5')"},
        {ArithOp::TrueDiv, Dec(12, 0), Dec(4, 0), "Decimal('3')"},
        {ArithOp::Mul, Dec(15, 1), Dec(15, 1), "Decimal('2.25')"},
        {ArithOp::Add, Dec(100, 2), I(2), "Decimal('3.00')"},
        {ArithOp::Mod, Dec(-7, 0), I(2), "Decimal('-1')"},
        {ArithOp::FloorDiv, Dec(-7, 0), I(2), "Decimal('-3')"},
        {ArithOp::Pow, Dec(2, 0), I(-2), "Decimal('0.25')"},
        {ArithOp::Pow, Dec(15, 1), Dec(2, 0), "Decimal('2.25')"},
        {ArithOp::Add, Dec(1, -30), I(1), "Decimal('1.000000000000000000000000000E+30')"},
        {ArithOp::Sub, Dec(5, 0), Dec(5, 0), "Decimal('0')"},
        {ArithOp::TrueDiv, Dec(1, 0), Dec(0, 0, DecimalKind::NegInf), "Decimal('-0E-1000026')"},
        {ArithOp::Sub, Dec(0, 0, DecimalKind::PosInf), Dec(0, 0, DecimalKind::PosInf),
         "decimal.InvalidOperation: [<class 'decimal.InvalidOperation'>]"},
        {ArithOp::Add, Dec(0, 0, DecimalKind::Nan), I(1), "Decimal('NaN')"},
        {ArithOp::Add, Dec(1, 0), F(1.0),
         "TypeError: unsupported operand type(s) for +: 'decimal.Decimal' and 'float'"},
    };
    // The rows have no label, so a failure prints both operands instead.
    for (const Case& c : cases)
        EXPECT_EQ(binop(c.op, c.a, c.b), c.expected) << repr_of(c.a) << " " << repr_of(c.b);
    // 9.999999999999999999999999999 + 5E-28 rounds up past the precision.
    EXPECT_EQ(binop(ArithOp::Add,
                    ok(value::make_decimal(Big("9999999999999999999999999999"), 27,
                                           value::DecimalKind::Normal)),
                    Dec(5, 28)),
              "Decimal('10.00000000000000000000000000')");
    // Unary plus applies the context, which turns negative zero into plain zero.
    EXPECT_EQ(outcome(types::unary_op(UnaryOp::Pos, Dec(0, 0, DecimalKind::NegZero))),
              "Decimal('0')");
}

TEST_F(TypesNumeric, DatesAndTimedeltas) {
    // Timedeltas are given in whole microseconds, and s is one second in that unit.
    auto td = [](std::int64_t us) { return value::make_timedelta(us); };
    const std::int64_t s = 1'000'000;
    EXPECT_EQ(str_of(ok(types::binary_op(ArithOp::Mul, td(86400 * s + 5 * s), I(3)))),
              "3 days, 0:00:15");
    // Dividing two timedeltas gives a plain number: a float for /, an int for //. The remainder is
    // a timedelta again: 3600 - 8 * 420 = 240 seconds, or four minutes.
    EXPECT_EQ(binop(ArithOp::TrueDiv, td(3600 * s), td(420 * s)), "8.571428571428571");
    EXPECT_EQ(binop(ArithOp::FloorDiv, td(3600 * s), td(420 * s)), "8");
    EXPECT_EQ(str_of(ok(types::binary_op(ArithOp::Mod, td(3600 * s), td(420 * s)))), "0:04:00");
    // A timedelta divided by a number stays a timedelta in whole microseconds.
    EXPECT_EQ(str_of(ok(types::binary_op(ArithOp::TrueDiv, td(s), I(3)))), "0:00:00.333333");
    // The floor of -1000000 / 3 is -333334 microseconds. Only the day part is printed as negative,
    // so this reads as -1 day plus 23:59:59.666666.
    EXPECT_EQ(str_of(ok(types::binary_op(ArithOp::FloorDiv, td(-s), I(3)))),
              "-1 day, 23:59:59.666666");
    EXPECT_EQ(str_of(ok(types::unary_op(UnaryOp::Neg, td(s)))), "-1 day, 23:59:59");
    EXPECT_EQ(str_of(ok(types::binary_op(ArithOp::Mul, td(s), F(1.5)))), "0:00:01.500000");
    EXPECT_EQ(
        str_of(ok(types::binary_op(ArithOp::Add, value::make_date(2020, 2, 28), td(86400 * s)))),
        "2020-02-29");
    EXPECT_EQ(str_of(ok(types::binary_op(ArithOp::Sub, value::make_date(2021, 1, 1),
                                         value::make_date(2020, 1, 1)))),
              "366 days, 0:00:00");
    EXPECT_EQ(str_of(ok(types::binary_op(
                  ArithOp::Add, value::make_datetime({2020, 1, 1}, 23 * 3600 * s), td(7200 * s)))),
              "2020-01-02 01:00:00");
    EXPECT_EQ(binop(ArithOp::Add, value::make_date(9999, 12, 31), td(86400 * s)),
              "OverflowError: date value out of range");
    // The product is 10**9 days, one past the largest allowed magnitude. The left operand, about
    // 8.64e18 microseconds, still fits in 64 bits.
    EXPECT_EQ(binop(ArithOp::Mul, td(100'000'000LL * 86400 * s), I(10)),
              "OverflowError: days=1000000000; must have magnitude <= 999999999");
    // Past 64 bits of microseconds, still within the day range.
    EXPECT_EQ(binop(ArithOp::Mul, td(100'000'000LL * 86400 * s), I(2)),
              "datetime.timedelta(days=200000000)");
}

TEST_F(TypesNumeric, SortingIsStableAndUsesLessThanOnly) {
    // Tuples compare item by item, so the two that start with 1 are ordered by their strings.
    std::vector<Value> items = {T({I(1), S("b")}), T({I(0), S("z")}), T({I(1), S("a")})};
    ASSERT_TRUE(types::sort_values(items, None_(), false));
    EXPECT_EQ(repr_of(L(items)), "[(0, 'z'), (1, 'a'), (1, 'b')]");
    std::vector<Value> nums;
    // 37 and 101 share no factor, so the first 101 values are all different and the remaining 99
    // repeat earlier ones, which puts equal items in the reversed sort.
    for (int i = 0; i < 200; ++i) nums.push_back(I((i * 37) % 101));
    ASSERT_TRUE(types::sort_values(nums, None_(), true));
    for (std::size_t i = 1; i < nums.size(); ++i)
        EXPECT_GE(nums[i - 1].int_value(), nums[i].int_value());
    // Equal keys keep their order under reverse: 1 and 1.0 and True are equal.
    std::vector<Value> mixed = {I(1), F(1.0), I(2), B(true)};
    ASSERT_TRUE(types::sort_values(mixed, None_(), true));
    EXPECT_EQ(repr_of(L(mixed)), "[2, 1, 1.0, True]");
    std::vector<Value> bad = {I(1), S("a")};
    // The operand order in the text shows how items are compared: the later one is asked whether
    // it is less than the earlier one, so 'str' is named first.
    EXPECT_EQ(outcome(types::sort_values(bad, None_(), false)),
              "TypeError: '<' not supported between instances of 'str' and 'int'");
    // After a failed comparison the vector still holds its items in their old order.
    EXPECT_EQ(repr_of(L(bad)), "[1, 'a']");
}

TEST_F(TypesNumeric, ModularPowerAndIdentity) {
    EXPECT_EQ(outcome(types::pow_mod(I(2), I(10), I(1000))), "24");
    // The result takes the modulus's sign, so -7 becomes 3 modulo 5, and 7 becomes -3 modulo -5.
    EXPECT_EQ(outcome(types::pow_mod(I(-7), I(1), I(5))), "3");
    EXPECT_EQ(outcome(types::pow_mod(I(7), I(1), I(-5))), "-3");
    // A negative exponent goes through the modular inverse: 3 * 5 = 15 = 2 * 7 + 1. Further down,
    // 2 has no inverse modulo 4 because they share the factor 2.
    EXPECT_EQ(outcome(types::pow_mod(I(3), I(-1), I(7))), "5");
    // Even an exponent of 0 must be reduced: 1 modulo 1 is 0.
    EXPECT_EQ(outcome(types::pow_mod(I(5), I(0), I(1))), "0");
    // Powers of 2 modulo 7 repeat every three steps and 10**30 leaves 1 when divided by 3, so the
    // answer is 2. The exponent is too large for 64 bits.
    EXPECT_EQ(outcome(types::pow_mod(I(2), Big("1000000000000000000000000000000"), I(7))), "2");
    EXPECT_EQ(outcome(types::pow_mod(I(2), I(-1), I(4))),
              "ValueError: base is not invertible for the given modulus");
    EXPECT_EQ(outcome(types::pow_mod(I(2), I(3), I(0))),
              "ValueError: pow() 3rd argument cannot be 0");
    EXPECT_EQ(outcome(types::pow_mod(F(2.0), I(3), I(5))),
              "TypeError: pow() 3rd argument not allowed unless all arguments are integers");
    Value list = L({});
    // Copying a Value refers to the same list, so the id is unchanged. The other empty list below
    // exists at the same time as this one and must have a different id.
    Value alias = list;
    EXPECT_EQ(types::object_id(list).int_value(), types::object_id(alias).int_value());
    EXPECT_NE(types::object_id(list).int_value(), types::object_id(L({})).int_value());
    EXPECT_GE(types::object_id(list).int_value(), 0);
}

TEST_F(TypesNumeric, TypeTests) {
    Value d = D({{I(1), I(2)}});
    EXPECT_EQ(types::isinstance_builtin(B(true), "int"), true);
    EXPECT_EQ(types::isinstance_builtin(I(1), "bool"), false);
    EXPECT_EQ(types::isinstance_builtin(ok(value::make_defaultdict(None_())), "dict"), true);
    EXPECT_EQ(types::isinstance_builtin(D({}, Kind::Counter), "dict"), true);
    EXPECT_EQ(types::issubclass_builtin("OrderedDict", "dict"), true);
    EXPECT_EQ(types::issubclass_builtin("bool", "int"), true);
    EXPECT_EQ(types::issubclass_builtin("int", "bool"), false);
    // Keys and items views count as sets, but a values view does not, since values may repeat. The
    // name is accepted bare or with its module in front.
    EXPECT_EQ(types::isinstance_builtin(value::make_dict_view(d, value::DictViewKind::Keys), "Set"),
              true);
    EXPECT_EQ(types::isinstance_builtin(value::make_dict_view(d, value::DictViewKind::Items),
                                        "collections.abc.Set"),
              true);
    EXPECT_EQ(
        types::isinstance_builtin(value::make_dict_view(d, value::DictViewKind::Values), "Set"),
        false);
    EXPECT_EQ(types::isinstance_builtin(L({}), "typing.MutableSequence"), true);
    EXPECT_EQ(types::isinstance_builtin(T({}), "MutableSequence"), false);
    // Hashability follows mutability here: a set is not hashable, a frozenset is.
    EXPECT_EQ(types::isinstance_builtin(SetOf({}), "Hashable"), false);
    EXPECT_EQ(types::isinstance_builtin(FS({}), "Hashable"), true);
    EXPECT_EQ(types::isinstance_builtin(S("x"), "Iterator"), false);
    EXPECT_EQ(types::isinstance_builtin(I(1), "object"), true);
    // There are three answers: true, false, or empty when the name is not a known builtin type.
    // Empty must not be read as false.
    EXPECT_EQ(types::isinstance_builtin(I(1), "MyClass"), std::nullopt);
}

} // namespace

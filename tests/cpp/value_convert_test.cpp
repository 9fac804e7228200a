// Numeric views of values and the numbers of JSON text.
#include <gtest/gtest.h>

#include <cmath>

#include "objects/class_object.hpp"
#include "objects/value_convert.hpp"
#include "value_test_values.hpp"

using namespace qvtest;
using quorvane::Kind;

TEST_F(ValueTest, FloatViewsAreCorrectlyRounded) {
    EXPECT_EQ(*value::as_float(Big("9007199254740993")), 9007199254740992.0); // ties to even
    // This lies halfway between ...994 and ...996 and goes up, while the line above goes down from
    // its halfway point. The pair rules out plain truncation as well as rounding halves up.
    EXPECT_EQ(*value::as_float(Big("9007199254740995")), 9007199254740996.0);
    EXPECT_EQ(*value::as_float(Big("-9223372036854775809")), -9223372036854775808.0);
    // This is 2 to the power 1024, just past the largest finite double, so its view is infinity
    // and not a failure.
    const std::string two_1024 =
        "17976931348623159077293051907890247336179769789423065727343008115773267580550096313270"
        "84773224075360211201138798713933576587897688144166224928474306394741243777678934248654"
        "85276302219601246094119453082952085005768838150682342462881473913110540827237163350510"
        "684586298239947245938479716304835356329624224137216";
    EXPECT_EQ(*value::as_float(Big(two_1024.c_str())), INFINITY);
    EXPECT_EQ(*value::as_float(Frac(1, 3)), 1.0 / 3);
    EXPECT_EQ(*value::as_float(Frac(-2, 7)), -2.0 / 7);
    // The arguments are the digits and the number of decimal places: 1 with one place is 0.1.
    EXPECT_EQ(*value::as_float(Dec(1, 1)), 0.1);
    EXPECT_EQ(*value::as_float(Dec(0, 0, value::DecimalKind::NegInf)), -INFINITY);
    EXPECT_TRUE(std::isnan(*value::as_float(Dec(0, 0, value::DecimalKind::Nan))));
    EXPECT_EQ(*value::as_float(B(true)), 1.0);
    // Text has no numeric view, even when it spells a number.
    EXPECT_FALSE(value::as_float(S("1")));
    Value cls = ok(value::make_class("N", {}));
    Value three = ok(value::make_enum_member(cls, "THREE", I(3), value::EnumKind::Int));
    EXPECT_EQ(value::value_as_i64(three), 3);
    // One past the largest 64-bit integer gives no value instead of wrapping round.
    EXPECT_FALSE(value::value_as_i64(Big("9223372036854775808")));
}

TEST_F(ValueTest, JsonNumbers) {
    // Without a fraction or exponent the text becomes an int, which has no negative zero, so the
    // sign is lost.
    EXPECT_EQ(repr_of(ok(value::json_number("-0"))), "0");
    EXPECT_EQ(repr_of(ok(value::json_number("1.0"))), "1.0");
    EXPECT_EQ(repr_of(ok(value::json_number("1e400"))), "inf");
    EXPECT_EQ(repr_of(ok(value::json_number("-1E400"))), "-inf");
    EXPECT_EQ(repr_of(ok(value::json_number("2.5e-3"))), "0.0025");
    const Value big = ok(value::json_number("123456789012345678901"));
    EXPECT_TRUE(big.is(Kind::BigInt));
    EXPECT_EQ(repr_of(big), "123456789012345678901");
    EXPECT_EQ(repr_of(ok(value::int_from_double(-1e20))), "-100000000000000000000");
    // Conversion cuts towards zero: flooring would give -3.
    EXPECT_EQ(repr_of(ok(value::int_from_double(-2.9))), "-2");
}

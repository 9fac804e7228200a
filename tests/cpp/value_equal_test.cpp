// Python equality and truth of builtin values, and equal numbers as one dict key.
#include <gtest/gtest.h>

#include <cmath>

#include "objects/bytes_object.hpp"
#include "objects/class_object.hpp"
#include "objects/range_slice.hpp"
#include "objects/value_equal.hpp"
#include "objects/value_key.hpp"
#include "value_test_values.hpp"

using namespace qvtest;
using quorvane::Kind;

namespace {

// A comparison that fails is recorded as a test failure here, so an error cannot pass for "not
// equal" where false is expected.
bool eq(const Value& a, const Value& b) {
    auto r = value::values_equal(a, b);
    EXPECT_TRUE(r);
    return r && *r;
}

} // namespace

TEST_F(ValueTest, EqualNumbersAreOneKey) {
    // Six kinds hold the number one. The Decimal is the digits 10 with one decimal place, 1.0.
    const Value ones[] = {B(true), I(1), F(1.0), C(1.0, 0.0), Frac(1, 1), Dec(10, 1)};
    for (const Value& a : ones) {
        // Both loops run over the full list, so each pair is compared in both directions and each
        // kind with itself.
        for (const Value& b : ones) {
            EXPECT_TRUE(eq(a, b)) << repr_of(a) << " == " << repr_of(b);
            // A dict finds a key by its hash before it tests equality, so equal numbers with
            // different hashes would become separate entries.
            EXPECT_EQ(*value::hash_value(a), *value::hash_value(b)) << repr_of(a);
        }
    }
    // Equal keys keep the first key object and the last value.
    Value d = D({{I(1), S("a")}, {F(1.0), S("b")}, {B(true), S("c")}});
    EXPECT_EQ(repr_of(d), "{1: 'c'}");
    // 2**64 is exact as a double, so the big int and the float are one key.
    EXPECT_EQ(repr_of(D({{Big("18446744073709551616"), I(1)}, {F(18446744073709551616.0), I(2)}})),
              "{18446744073709551616: 2}");
    // The two zeros are equal although they print differently, and the first one stays as the key.
    EXPECT_EQ(repr_of(D({{F(0.0), S("a")}, {F(-0.0), S("b")}})), "{0.0: 'b'}");
    EXPECT_EQ(repr_of(D({{C(1.0, 0.0), I(0)}})), "{(1+0j): 0}");
    // One half is exact in all three kinds, so the entries collapse into the first key with the
    // last value, 2.
    EXPECT_EQ(repr_of(D({{Frac(1, 2), I(0)}, {F(0.5), I(1)}, {Dec(5, 1), I(2)}})),
              "{Fraction(1, 2): 2}");
    EXPECT_EQ(repr_of(D({{F(NAN), I(0)}})), "{nan: 0}");
}

TEST_F(ValueTest, IntFloatComparisonIsExact) {
    const Value big = Big("9007199254740993"); // 2**53 + 1
    const Value f = F(9007199254740992.0);     // 2.0**53
    // Converting the int to a double would round it to 2**53 and make the two equal, so the
    // comparison must not go through that conversion.
    EXPECT_FALSE(eq(big, f));
    // The result is the sign of left against right: 1 for greater, 0 for equal, -1 for less.
    EXPECT_EQ(value::compare_numbers(big, f), 1);
    EXPECT_EQ(value::compare_numbers(I(9007199254740993LL), f), 1);
    const std::string digits = "1" + std::string(400, '0');
    // This is 10**400, far outside the range of a double but finite, so it must stay below
    // infinity and not turn into it.
    const Value googol = Big(digits.c_str());
    EXPECT_FALSE(eq(googol, F(INFINITY)));
    EXPECT_EQ(value::compare_numbers(googol, F(INFINITY)), -1);
    EXPECT_EQ(value::compare_numbers(F(-INFINITY), googol), -1);
    // NaN has no order, so the result is empty, not 0.
    EXPECT_FALSE(value::compare_numbers(F(NAN), I(0)));
    // As a double the largest 64-bit int would round up to 2**63 and look equal; it is one less.
    // The smallest is exactly -2**63, which is why the next line gives 0.
    EXPECT_EQ(value::compare_numbers(I(INT64_MAX), F(9223372036854775808.0)), -1);
    EXPECT_EQ(value::compare_numbers(I(INT64_MIN), F(-9223372036854775808.0)), 0);
    // Cutting the float to an int first would compare 2 with 2, so the fraction has to count.
    EXPECT_EQ(value::compare_numbers(I(2), F(2.5)), -1);
    EXPECT_EQ(value::compare_numbers(I(-3), F(-2.5)), -1);
    // The double nearest to one third is slightly smaller than the fraction itself, so the
    // fraction is greater.
    EXPECT_EQ(value::compare_numbers(Frac(1, 3), F(1.0 / 3)), 1);
    EXPECT_EQ(value::compare_numbers(Dec(5, 1), Frac(1, 2)), 0);
    EXPECT_EQ(value::compare_numbers(Dec(0, 0, value::DecimalKind::PosInf), F(INFINITY)), 0);
}

TEST_F(ValueTest, ContainerEquality) {
    // Items are compared by value across number kinds, but the next line shows that the kind of
    // the container itself must match.
    EXPECT_TRUE(eq(L({I(1), I(2)}), L({F(1.0), I(2)})));
    EXPECT_FALSE(eq(L({I(1)}), T({I(1)})));
    EXPECT_TRUE(eq(D({{I(1), S("a")}, {I(2), S("b")}}), D({{I(2), S("b")}, {I(1), S("a")}})));
    // Order counts only when both sides are ordered; against a plain dict, further down, the same
    // entries in another order are equal.
    EXPECT_FALSE(eq(D({{I(1), S("a")}, {I(2), S("b")}}, Kind::OrderedDict),
                    D({{I(2), S("b")}, {I(1), S("a")}}, Kind::OrderedDict)));
    EXPECT_TRUE(eq(D({{I(1), S("a")}, {I(2), S("b")}}, Kind::OrderedDict),
                   D({{I(2), S("b")}, {I(1), S("a")}})));
    EXPECT_TRUE(
        eq(D({{S("a"), I(1)}, {S("b"), I(0)}}, Kind::Counter), D({{S("a"), I(1)}}, Kind::Counter)));
    EXPECT_TRUE(eq(SetOf({I(1), I(2)}), FS({I(2), I(1)})));
    EXPECT_TRUE(
        eq(value::make_dict_view(D({{I(1), I(0)}}), value::DictViewKind::Keys), SetOf({I(1)})));
    EXPECT_TRUE(eq(Bytes("ab"), ok(value::make_bytearray("ab"))));
    // Ranges compare by the numbers they produce, not by their bounds: both of these are empty,
    // and the two on the next line each hold just 1.
    EXPECT_TRUE(eq(R(0, 0, 1), R(5, 2, 3)));
    EXPECT_TRUE(eq(R(1, 2, 1), R(1, 3, 5)));
    EXPECT_FALSE(eq(R(0, 4, 2), R(0, 4, 1)));
    EXPECT_FALSE(eq(S("1"), I(1)));
    // The identity shortcut of container comparison: a NaN object equals itself inside a list.
    const Value nan = F(NAN);
    // Compared directly, NaN differs even from itself, so the shortcut belongs to the items of a
    // container and not to the comparison as a whole.
    EXPECT_FALSE(eq(nan, nan));
    EXPECT_TRUE(eq(L({nan}), L({nan})));
    // Aware date-times at one instant are equal; naive and aware never are.
    const Value noon_plus1 =
        value::make_datetime({2020, 5, 1}, 12 * 3600000000LL, value::HeldZone{3600});
    // Noon at an offset of 3600 seconds is eleven o'clock at offset zero, so the wall times differ
    // while the instant is the same.
    const Value eleven_utc =
        value::make_datetime({2020, 5, 1}, 11 * 3600000000LL, value::HeldZone{0});
    // This has the same wall time as the value above and no zone, so the missing zone alone makes
    // them unequal.
    const Value naive = value::make_datetime({2020, 5, 1}, 11 * 3600000000LL);
    EXPECT_TRUE(eq(noon_plus1, eleven_utc));
    EXPECT_EQ(*value::hash_value(noon_plus1), *value::hash_value(eleven_utc));
    EXPECT_FALSE(eq(naive, eleven_utc));
}

TEST_F(ValueTest, DeepAndCyclicComparisonsTerminate) {
    Value a = L({});
    ASSERT_TRUE(value::list_append(*value::list_body(a), a));
    // The item on both sides is the list itself, so identity settles the comparison without going
    // down.
    EXPECT_TRUE(eq(a, a));
    Value b = L({});
    ASSERT_TRUE(value::list_append(*value::list_body(b), b));
    // Two separate cycles offer the same pair of lists again at each level and no identical items,
    // so only the depth limit ends this. The call bypasses eq, which expects success.
    auto r = value::values_equal(a, b);
    ASSERT_FALSE(r);
    EXPECT_EQ(str_of(r.error().value()), "maximum recursion depth exceeded in comparison");
}

TEST_F(ValueTest, Truth) {
    Value cls = ok(value::make_class("E", {}));
    // An enum member is true whatever its value unless it is an int member, which follows its
    // number. A range is judged by its length: from 0 to 5 by -1 holds nothing, from 5 to 0 by -1
    // does. NaN is true because it is not zero.
    const std::pair<Value, bool> cases[] = {
        {None_(), false},
        {Value::not_implemented(), true},
        {Value::ellipsis(), true},
        {F(0.0), false},
        {F(-0.0), false},
        {F(NAN), true},
        {C(0.0, 0.0), false},
        {C(0.0, 1.0), true},
        {Big("-18446744073709551616"), true},
        {S(""), false},
        {R(0, 0, 1), false},
        {R(0, 5, -1), false},
        {R(5, 0, -1), true},
        {Dec(0, 0), false},
        {Dec(0, 0, value::DecimalKind::NegZero), false},
        {Dec(0, 0, value::DecimalKind::Nan), true},
        {Frac(0, 3), false},
        {value::make_timedelta(0), false},
        {value::make_dict_view(D({}), value::DictViewKind::Values), false},
        {ok(value::make_enum_member(cls, "A", I(0), value::EnumKind::Plain)), true},
        {ok(value::make_enum_member(cls, "A", I(0), value::EnumKind::Int)), false},
        {ok(value::make_instance(cls)), true},
    };
    for (const auto& [v, truth] : cases) EXPECT_EQ(value::is_truthy(v), truth) << repr_of(v);
}

TEST_F(ValueTest, HashabilityIsCPythons) {
    // The tuple at the end is immutable itself and fails because of the list inside it.
    const Value unhashable[] = {L({}),
                                D({}),
                                SetOf({}),
                                ok(value::make_bytearray()),
                                value::make_dict_view(D({}), value::DictViewKind::Keys),
                                D({}, Kind::Counter),
                                ok(value::make_slice(I(1), I(2), I(3))),
                                T({I(1), L({})})};
    for (const Value& v : unhashable) {
        auto h = value::hash_value(v);
        ASSERT_FALSE(h) << repr_of(v);
        // The first 18 characters end with the opening quote, so the check covers the wording and
        // leaves the type name open.
        EXPECT_EQ(h.error().interpreter_error().message.substr(0, 18), "unhashable type: '");
    }
    // The message names the item that cannot be hashed, not the tuple around it.
    EXPECT_EQ(value::hash_value(T({I(1), L({})})).error().interpreter_error().message,
              "unhashable type: 'list'");
    // A values view can be hashed, unlike the keys view in the table above.
    EXPECT_TRUE(value::hash_value(value::make_dict_view(D({}), value::DictViewKind::Values)));
    Value cls = ok(value::make_class("Color", {}));
    Value red = ok(value::make_enum_member(cls, "RED", I(7), value::EnumKind::Plain));
    // A plain member hashes by its name, and as the last check shows it does not equal its value.
    EXPECT_EQ(*value::hash_value(red), *value::hash_value(S("RED")));
    Value seven = ok(value::make_enum_member(cls, "SEVEN", I(7), value::EnumKind::Int));
    // An int member equals its number, so it must hash like it as well, or the two would be
    // separate dict keys.
    EXPECT_EQ(*value::hash_value(seven), 7);
    EXPECT_TRUE(eq(seven, I(7)));
    EXPECT_FALSE(eq(red, I(7)));
}

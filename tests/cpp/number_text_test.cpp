// Expected results were printed by CPython 3.11 (int(text, base), bin, oct, hex).
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "numeric/number_text.hpp"

namespace text = quorvane::text;

// Checks both directions between integers and their text. Parsing is tested by its parts, namely
// sign, resolved base and bare digits, so no integer value needs to be built, and refused inputs
// go through a small helper that folds the kinds of refusal into one answer. Formatting is tested
// mainly at the limits of the 64-bit range.
TEST(NumberText, ParseIntText) {
    struct Case {
        const char* text;
        int base;
        bool negative;
        // The base after any prefix has been read: base 0 with "0b1" resolves to 2, and with no
        // prefix to 10.
        int resolved_base;
        // Sign, prefix, underscores and surrounding whitespace are gone, and other scripts' digits
        // have become ASCII; letter case stays, as in "1F".
        const char* digits;
    };
    const Case valid[] = {
        {"0", 0, false, 10, "0"},
        {"00", 0, false, 10, "00"},
        {"0_0", 0, false, 10, "00"},
        {"0x_1f", 16, false, 16, "1f"},
        {"0x_1f", 0, false, 16, "1f"},
        {"0b1", 16, false, 16, "0b1"}, // no prefix in base 16: 0xb1
        {"0b1", 0, false, 2, "1"},
        {"1_2", 10, false, 10, "12"},
        {" -12 ", 10, true, 10, "12"},
        {"0o17", 0, false, 8, "17"},
        {"0O17", 8, false, 8, "17"},
        {"0B11", 0, false, 2, "11"},
        {"zzz", 36, false, 36, "zzz"},
        {"  0x1F\t", 0, false, 16, "1F"},
        {"-0x10", 0, true, 16, "10"},
        {"\xd9\xa3\xd9\xa4", 10, false, 10, "34"}, // Arabic-Indic digits
        {"\xd9\xa1\xd9\xa2", 16, false, 16, "12"},
        {"\xc2\xa0"
         "7\xe3\x80\x80",
         10, false, 10, "7"}, // no-break and ideographic spaces
    };
    for (const Case& c : valid) {
        const auto parsed = *text::parse_int_text(c.text, c.base);
        // ASSERT rather than EXPECT, because the checks below dereference parsed.
        ASSERT_TRUE(parsed.has_value() && parsed->valid) << c.text;
        EXPECT_EQ(parsed->negative, c.negative) << c.text;
        EXPECT_EQ(parsed->base, c.resolved_base) << c.text;
        EXPECT_EQ(parsed->digits, c.digits) << c.text;
    }
    struct Invalid {
        const char* text;
        int base;
    };
    // Base 0 refuses a leading zero before other digits ("010"), although zeros alone ("00") are
    // valid. An underscore must stand singly between digits or right after a prefix. Z has the
    // value 35, so it needs base 36, and bases 1 and 37 lie outside 2 to 36.
    const Invalid invalid[] = {
        {"010", 0}, {"0_7", 0}, {"08", 0},    {"0x__1f", 16}, {"0x", 16},
        {"0b_", 2}, {"1_", 10}, {"_1", 10},   {"1__2", 10},   {"+ 1", 10},
        {"Z", 35},  {"9", 8},   {"0x1f", 10}, {"1e5", 10},    {"+-1", 10},
        {"", 10},   {"+", 0},   {"12a", 0},   {"1", 1},       {"1", 37},
    };
    // Refused before the digits are counted, or after.
    const auto readable = [](std::string_view text, int base, bool from_bytes = false) {
        const auto parsed = *text::parse_int_text(text, base, from_bytes);
        return parsed.has_value() && parsed->valid;
    };
    for (const Invalid& c : invalid) {
        EXPECT_FALSE(readable(c.text, c.base)) << c.text << " " << c.base;
    }
    // The explicit length keeps the NUL in the input; as a plain literal it would end there and
    // read as a valid "1".
    EXPECT_FALSE(readable(std::string("1\0", 2), 10));
    EXPECT_FALSE(readable("\xd9\xa3", 10, true)); // int(bytes)
}

TEST(NumberText, Int64ToText) {
    EXPECT_EQ(text::int64_to_text(-5, 2, true), "-0b101");
    EXPECT_EQ(text::int64_to_text(8, 8, true), "0o10");
    // The minimum has no positive counterpart in 64 bits, so its digits cannot come from simply
    // negating it.
    EXPECT_EQ(text::int64_to_text(std::numeric_limits<std::int64_t>::min(), 16, true),
              "-0x8000000000000000");
    EXPECT_EQ(text::int64_to_text(std::numeric_limits<std::int64_t>::max(), 16, true),
              "0x7fffffffffffffff");
    EXPECT_EQ(text::int64_to_text(0, 2, true), "0b0");
    // 36 cubed is 46656, so 46655 is the largest three-digit number in base 36; without the third
    // argument no prefix is written.
    EXPECT_EQ(text::int64_to_text(-46655, 36), "-zzz");
    EXPECT_EQ(text::int64_to_text(std::numeric_limits<std::int64_t>::min(), 10),
              "-9223372036854775808");
}

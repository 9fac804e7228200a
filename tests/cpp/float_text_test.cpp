// Expected texts were printed by CPython 3.11.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "numeric/float_text.hpp"

namespace text = quorvane::text;

namespace {

// Serves as both an input and an expected result: "1e400" is expected to parse to this value, not
// to fail.
const double INF = std::numeric_limits<double>::infinity();
// NaN compares unequal to itself, so a parsed result has to be tested with isnan. The tables that
// expect text can use it directly, and there -NaN must print without a sign.
const double NaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

// Expects the shortest digits that read back as the same double. Fixed notation runs from 1e-4 up
// to but not including 1e16, so 9999999999999998.0 keeps its ".0" while 1e16 becomes "1e+16".
// Exponents have at least two digits.
TEST(FloatText, Repr) {
    struct Case {
        double value;
        const char* repr;
    };
    const Case cases[] = {
        {1e16, "1e+16"},
        {9999999999999998.0, "9999999999999998.0"},
        {1e15, "1000000000000000.0"},
        {1e-5, "1e-05"},
        {0.0001, "0.0001"},
        {1.5e-7, "1.5e-07"},
        {5e-324, "5e-324"},
        {2.2250738585072014e-308, "2.2250738585072014e-308"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {1.0, "1.0"},
        {100.0, "100.0"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1.0 / 3.0, "0.3333333333333333"},
        {-123.456, "-123.456"},
        {1e22, "1e+22"},
        {123456789012345678.0, "1.2345678901234568e+17"},
        {INF, "inf"},
        {-INF, "-inf"},
        {NaN, "nan"},
        {-NaN, "nan"},
    };
    for (const Case& c : cases) EXPECT_EQ(text::float_repr(c.value), c.repr) << c.repr;
}

// Rounding works on the exact binary value: 0.125 is a true tie at two places and goes to the even
// "0.12", while 0.1 at 20 places exposes its stored digits.
TEST(FloatText, FormatDouble) {
    using text::FLOAT_ADD_DOT_0;
    using text::FLOAT_ALT;
    using text::FLOAT_NO_NEG_0;
    using text::FLOAT_SIGN;
    struct Case {
        double value;
        char code;
        // Counts digits after the point for 'f' and 'e', but significant digits for 'g'.
        int precision;
        // Bits that may be combined with |, as in the 'r' row. Zero asks for plain output.
        unsigned flags;
        const char* expected;
    };
    // For 'g' the notation is chosen after rounding: 9.9999 at three digits becomes 10.0, whose
    // exponent 1 is below 3, so it prints "10". With FLOAT_ADD_DOT_0 the switch comes at exponent
    // precision - 1, so 123.0 (exponent 2) goes to "1.23e+02" and 12.0 stays fixed.
    const Case cases[] = {
        // Correct rounding, ties to even on exact halves.
        {0.5, 'f', 0, 0, "0"},
        {1.5, 'f', 0, 0, "2"},
        {2.5, 'f', 0, 0, "2"},
        {0.125, 'f', 2, 0, "0.12"},
        {0.1, 'f', 20, 0, "0.10000000000000000555"},
        {-0.0004, 'f', 3, 0, "-0.000"},
        {-0.0004, 'f', 3, FLOAT_NO_NEG_0, "0.000"},
        {5.0, 'f', 1, FLOAT_SIGN, "+5.0"},
        {1.0, 'f', 0, FLOAT_ALT, "1."},
        {123.456, 'e', 0, 0, "1e+02"},
        {123.456, 'e', 3, 0, "1.235e+02"},
        {123.456, 'E', 3, 0, "1.235E+02"},
        {0.0, 'e', 2, 0, "0.00e+00"},
        {1.0, 'e', 0, FLOAT_ALT, "1.e+00"},
        // 'g' switches to exponent form below 1e-4 and at 10^precision.
        {1e-10, 'g', 3, 0, "1e-10"},
        {0.0001, 'g', 6, 0, "0.0001"},
        {0.00001, 'g', 6, 0, "1e-05"},
        {123456, 'g', 6, 0, "123456"},
        {1234567, 'g', 6, 0, "1.23457e+06"},
        {1234567, 'g', 7, 0, "1234567"},
        {9.9999, 'g', 3, 0, "10"},
        {0.000123456, 'g', 2, 0, "0.00012"},
        {100.0, 'g', 3, FLOAT_ALT, "100."},
        {0.0, 'g', 6, FLOAT_ALT, "0.00000"},
        // No type with a precision: 'g' keeping ".0", one digit earlier in exponent form.
        {123.0, 'g', 3, FLOAT_ADD_DOT_0, "1.23e+02"},
        {12.0, 'g', 3, FLOAT_ADD_DOT_0, "12.0"},
        {0.5, 'g', 0, FLOAT_ADD_DOT_0, "0.5"},
        {1e16, 'g', 3, FLOAT_ADD_DOT_0, "1e+16"},
        {1.0, 'r', 0, FLOAT_SIGN | FLOAT_ADD_DOT_0, "+1.0"},
        {NaN, 'f', 6, FLOAT_SIGN, "+nan"},
        {INF, 'E', 6, 0, "INF"},
        {-INF, 'F', 6, 0, "-INF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text::format_double(c.value, c.code, c.precision, c.flags), c.expected)
            << c.value << " " << c.code << c.precision;
    }
    // The double nearest 1e300 is not a power of ten, so the digits after the seventeenth must
    // come from its exact expansion and not be filled with zeros.
    const std::string huge = text::format_double(1e300, 'f', 0, 0);
    EXPECT_EQ(huge.size(), 301u);
    EXPECT_EQ(huge.substr(0, 20), "10000000000000000525");
}

// A positive zero real part is dropped together with the parentheses, but -0.0 is kept because its
// sign would be lost: (0.0, -0.0) gives "-0j" and (-0.0, 0.0) gives "(-0+0j)". Whole parts carry
// no ".0", unlike float_repr.
TEST(FloatText, ComplexRepr) {
    struct Case {
        double real;
        double imag;
        const char* repr;
    };
    const Case cases[] = {
        {0.0, 1.0, "1j"},
        {0.0, 2.0, "2j"},
        {1.0, 2.0, "(1+2j)"},
        {-0.0, -0.0, "(-0-0j)"},
        {0.0, -0.0, "-0j"},
        {-0.0, 0.0, "(-0+0j)"},
        {NaN, INF, "(nan+infj)"},
        {1e16, 1.0, "(1e+16+1j)"},
        {1.5, -0.5, "(1.5-0.5j)"},
        {1.0, -NaN, "(1+nanj)"},
        {0.0, NaN, "nanj"},
        {-INF, 0.0, "(-inf+0j)"},
        {1e-5, 1e22, "(1e-05+1e+22j)"},
    };
    for (const Case& c : cases) EXPECT_EQ(text::complex_repr(c.real, c.imag), c.repr) << c.repr;
}

TEST(FloatText, ParseFloatText) {
    struct Case {
        const char* text;
        double value; // NaN compares by isnan
        bool valid;
    };
    // The two 2.47e-324 rows lie on either side of half the smallest subnormal, so one rounds up
    // to 5e-324 and the other down to zero. Underscores are accepted only between two digits.
    const Case cases[] = {
        {"1.5", 1.5, true},
        {" -2.5e3 ", -2500.0, true},
        {"1_000.000_1", 1000.0001, true},
        {"1e1_0", 1e10, true},
        {".5", 0.5, true},
        {"5.", 5.0, true},
        {"inf", INF, true},
        {"-Infinity", -INF, true},
        {"nAn", NaN, true},
        {" nan ", NaN, true},
        {"1e400", INF, true},
        {"-1e400", -INF, true},
        {"1e-400", 0.0, true},
        {"1.7976931348623159e308", INF, true},
        {"2.4703282292062328e-324", 5e-324, true},
        {"2.4703282292062327e-324", 0.0, true},
        {"\xd9\xa1\xd9\xa2\xd9\xa3", 123.0, true}, // Arabic-Indic digits
        {"\xc2\xa0"
         "1.5\xe2\x80\x83",
         1.5, true}, // no-break space, em space
        {"1__0", 0, false},
        {"_1", 0, false},
        {"1_", 0, false},
        {"1_.5", 0, false},
        {"1._5", 0, false},
        {"in_f", 0, false},
        {"infinit", 0, false},
        {"0x10", 0, false},
        {"1e", 0, false},
        {".", 0, false},
        {"", 0, false},
        {"+-1", 0, false},
        {"\x1c"
         "1",
         0, false}, // whitespace to str.isspace, but not to float()
    };
    for (const Case& c : cases) {
        // The first dereference opens the outer result. What remains says whether the text was a
        // valid number.
        const auto parsed = *text::parse_float_text(c.text);
        // ASSERT leaves the test on a mismatch, so the dereferences below never touch an empty
        // result.
        ASSERT_EQ(parsed.has_value(), c.valid) << c.text;
        if (!c.valid) continue;
        if (std::isnan(c.value)) {
            EXPECT_TRUE(std::isnan(*parsed)) << c.text;
        } else {
            EXPECT_EQ(*parsed, c.value) << c.text;
            // 0.0 == -0.0 holds, so a wrongly signed zero from "1e-400" would pass the equality
            // check above.
            EXPECT_EQ(std::signbit(*parsed), std::signbit(c.value)) << c.text;
        }
    }
    // The explicit length keeps the NUL inside the string. As a plain literal the text would end
    // at "1" and be valid.
    EXPECT_FALSE(text::parse_float_text(std::string("1\0", 2))->has_value());
    EXPECT_EQ(*text::parse_float_text("  1.5", true), 1.5);
    EXPECT_FALSE(text::parse_float_text("\xd9\xa1", true)->has_value()); // bytes stay bytes
}

TEST(FloatText, FromHex) {
    using text::FloatHexError;
    struct Case {
        const char* text;
        double value;
    };
    // Ties go to even at the last of 52 fraction bits: 1 + 2^-53 falls back to 1.0, while 1 +
    // 2^-52 + 2^-53 rises to 1 + 2^-51. A nonzero digit far beyond the tie, as in the last row,
    // forces rounding up.
    const Case values[] = {
        {"0x1p-1074", 5e-324},
        {"0x1p-1075", 0.0}, // a tie rounds to the even zero
        {"0x3p-1076", 5e-324},
        {"0x1.fffffffffffff7ffffp1023", 1.7976931348623157e308},
        {"1p1", 2.0},
        {"0x.8", 0.5},
        {"0x8.", 8.0},
        {" 0x1.8p1 ", 3.0},
        {"-0x0p0", -0.0},
        {"0x0p99999999999", 0.0},
        {"+inf", INF},
        {"0X1P-1", 0.5},
        {"0x1.00000000000008p0", 1.0},
        {"0x1.00000000000018p0", 1.0000000000000004},
        {"0x1.00000000000008000001p0", 1.0000000000000002},
    };
    for (const Case& c : values) {
        const auto parsed = *text::float_from_hex(c.text);
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_EQ(*parsed, c.value) << c.text;
        EXPECT_EQ(std::signbit(*parsed), std::signbit(c.value)) << c.text;
    }
    // The first text lies exactly halfway between the largest double and 2^1024, and the tie
    // rounds up out of range. Unlike parse_float_text, overflow here is an error and not infinity.
    for (const char* overflow : {"0x1.fffffffffffff8p1023", "0x1p99999999999999999999"}) {
        EXPECT_EQ(text::float_from_hex(overflow)->error(), FloatHexError::Overflow) << overflow;
    }
    // Underscores and the no-break space, both accepted by parse_float_text, are refused here.
    for (const char* invalid : {"0x", "0x.", "0x1_0",
                                "\xc2\xa0"
                                "0x1",
                                "0x1p", "0x0x1"}) {
        EXPECT_EQ(text::float_from_hex(invalid)->error(), FloatHexError::Invalid) << invalid;
    }
}

TEST(FloatText, ToHex) {
    EXPECT_EQ(text::float_to_hex(1.0), "0x1.0000000000000p+0");
    EXPECT_EQ(text::float_to_hex(-0.0), "-0x0.0p+0");
    EXPECT_EQ(text::float_to_hex(0.0), "0x0.0p+0");
    // Subnormals keep the exponent -1022 and a leading 0. Since 2^-1074 is 2^-52 times 2^-1022,
    // the single set bit lands in the thirteenth hex digit.
    EXPECT_EQ(text::float_to_hex(5e-324), "0x0.0000000000001p-1022");
    EXPECT_EQ(text::float_to_hex(0.1), "0x1.999999999999ap-4");
    EXPECT_EQ(text::float_to_hex(1.7976931348623157e308), "0x1.fffffffffffffp+1023");
    EXPECT_EQ(text::float_to_hex(2.2250738585072014e-308), "0x1.0000000000000p-1022");
    // 2.5 is 1.25 times 2, and the fraction .25 is 4/16, hence the digit 4 and the exponent +1.
    EXPECT_EQ(text::float_to_hex(-2.5), "-0x1.4000000000000p+1");
    EXPECT_EQ(text::float_to_hex(INF), "inf");
    EXPECT_EQ(text::float_to_hex(NaN), "nan");
}

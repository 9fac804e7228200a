// printf-style % formatting of str and bytes, checked against CPython's results (recorded from
// the host interpreter), with the sandbox's width and precision limits.
#include <gtest/gtest.h>

#include "eval/format/format.hpp"
#include "objects/exception_value.hpp"
#include "outcome.hpp"
#include "value_test_values.hpp"

using namespace qvtest;
using quorvane::eval::format::percent_format;

namespace {

// The text (or bytes), or "!Type: message" for a raised exception and "!kindN: message" for a
// host-facing error.
std::string outcome(const quorvane::Result<Value>& r) {
    // Text and bytes come back as their raw contents, with no quotes or b prefix, so a str result
    // and a bytes result with the same contents look alike to this helper.
    if (r) {
        if (r->is(quorvane::Kind::String)) return std::string(value::str_view(*r));
        if (r->is(quorvane::Kind::Bytes)) return std::string(value::bytes_view(*r));
        // The "?" keeps a result of another kind from matching plain expected text: a bytearray
        // holding ab would come out as ?bytearray(b'ab').
        return "?" + repr_of(*r);
    }
    return failure_outcome(r.error());
}

// The expected text is a C string, so it ends at its first zero byte. A mismatch is recorded
// without stopping the test, and the repr of both operands tells which row failed.
void check(const Value& format, const Value& args, const char* expected) {
    EXPECT_EQ(outcome(percent_format(format, args)), expected)
        << repr_of(format) << " % " << repr_of(args);
}

} // namespace

// Rows are independent of each other. A tuple supplies one value per conversion or star, while
// another argument counts as one single value; the rows also fix which error wins when a template
// has several faults.
TEST_F(ValueTest, PercentFormattingMatchesCPython) {
    check(S("%s %s"), T({I(1), I(2)}), "1 2");
    check(S("%s"), T({I(1), I(2)}),
          "!TypeError: not all arguments converted during string formatting");
    check(S("hello"), I(5), "!TypeError: not all arguments converted during string formatting");
    // A dict may be left unused, unlike the int 5 in the row above, because it could have served
    // as the mapping for named keys.
    check(S("hello"), D({}), "hello");
    check(S("%(a)s"), D({{S("a"), I(1)}}), "1");
    check(S("%(a)s"), D({{S("b"), I(1)}}), "!KeyError: 'a'");
    check(S("%(a)s"), T({I(1)}), "!TypeError: format requires a mapping");
    // Without a key in parentheses the dict is itself the value, so its whole repr is printed.
    check(S("%s"), D({{S("a"), I(1)}}), "{'a': 1}");
    // Parentheses inside a key are balanced: the key runs to the matching close and is a(b), not
    // a(b.
    check(S("%(a(b))s"), D({{S("a(b)"), I(1)}}), "1");
    check(S("100%%"), T({}), "100%");
    check(S("%"), T({}), "!ValueError: incomplete format");
    check(S("%(x"), D({}), "!ValueError: incomplete format key");
    check(S("%5"), I(1), "!ValueError: incomplete format");
    // With a width in between, the second % is no longer the literal escape. An argument is
    // fetched first, so an empty tuple fails there, and the next row, which has one, gets as far
    // as the character check.
    check(S("%5%"), T({}), "!TypeError: not enough arguments for format string");
    check(S("%5%"), T({I(1)}), "!ValueError: unsupported format character '%' (0x25) at index 2");
    // The star takes its width from the tuple before the value is taken. A negative width means
    // left-justify to its absolute value, so -5 puts four spaces after the 3.
    check(S("%*d"), T({I(5), I(3)}), "    3");
    check(S("%*d"), T({I(-5), I(3)}), "3    ");
    check(S("%.*f"), T({I(2), F(3.14159)}), "3.14");
    // A negative star precision counts as 0, not as the default of 6: 1.5 rounds to "2" instead of
    // printing 1.500000.
    check(S("%.*f"), T({I(-1), F(1.5)}), "2");
    check(S("%*d"), T({S("5"), I(3)}), "!TypeError: * wants int");
    // Conversion to an integer truncates toward zero, so -3.99 gives -3 where flooring would give
    // -4. The hex form refuses floats outright.
    check(S("%d"), F(3.99), "3");
    check(S("%d"), F(-3.99), "-3");
    check(S("%x"), F(255.5), "!TypeError: %x format: an integer is required, not float");
    check(S("%d"), B(true), "1");
    check(S("%d"), S("5"), "!TypeError: %d format: a real number is required, not str");
    check(S("%x"), S("5"), "!TypeError: %x format: an integer is required, not str");
    check(S("%i"), S("5"), "!TypeError: %i format: a real number is required, not str");
    check(S("%f"), I(1), "1.000000");
    check(S("%f"), S("1"), "!TypeError: must be real number, not str");
    check(S("%c"), I(65), "A");
    check(S("%c"), S("A"), "A");
    check(S("%c"), S("AB"), "!TypeError: %c requires int or char");
    check(S("%c"), F(1.5), "!TypeError: %c requires int or char");
    check(S("%c"), I(-1), "!OverflowError: %c arg not in range(0x110000)");
    // 1114112 is 0x110000, one past the highest code point.
    check(S("%c"), I(1114112), "!OverflowError: %c arg not in range(0x110000)");
    // 55296 is 0xD800, a surrogate. It is accepted and held as the three bytes ed a0 80, which
    // strict UTF-8 would not allow.
    check(S("%c"), I(55296),
          "\xed"
          "\xa0"
          "\x80"
          "");
    check(S("%3c"), I(65), "  A");
    // Precision does not shorten %c, even at 0, although it does cut %s.
    check(S("%.0c"), I(65), "A");
    check(S("%.2s"), S("abcdef"), "ab");
    check(S("%-5s|"), S("ab"), "ab   |");
    check(S("%5s"), S("ab"), "   ab");
    // The zero flag has no effect on text, which is still padded with spaces.
    check(S("%05s"), S("ab"), "   ab");
    // For integers, precision is the minimum number of digits, so 5 becomes 005.
    check(S("%.3d"), I(5), "005");
    // Padding zeros go between sign and digits, and the sign counts toward the width: -0003 is
    // five characters.
    check(S("%05d"), I(-3), "-0003");
    check(S("%-08d|"), I(5), "5       |");
    check(S("%+d"), I(5), "+5");
    check(S("% d"), I(5), " 5");
    check(S("%#x"), I(255), "0xff");
    // One length modifier is skipped, here the h at index 4, so the l after it is taken as the
    // conversion character and rejected.
    check(S("%5.1hld"), I(1), "!ValueError: unsupported format character 'l' (0x6c) at index 5");
    // Digits that overflow the width number raise a Python ValueError, unlike a readable width
    // above the sandbox limit, which gives a host-facing error.
    check(S("%99999999999999999999d"), I(1), "!ValueError: width too big");
    check(S("%r"), S("a"), "'a'");
    check(S("%a"),
          S("\xc3"
            "\xa9"
            ""),
          "'\\xe9'");
    check(S("%z %s"), T({I(1)}), "!ValueError: unsupported format character 'z' (0x7a) at index 1");
    check(S("%z"), T({I(1)}), "!ValueError: unsupported format character 'z' (0x7a) at index 1");
    // The value is past the 64-bit range, so the float has to go through a big integer to print
    // its digits exactly.
    check(S("%d"), F(1e+20), "100000000000000000000");
    check(S("%d"), Big("1000000000000000000000000000000"), "1000000000000000000000000000000");
    // Negative values print as a minus sign and the magnitude, not as two's complement.
    check(S("%x"), Big("-1000000000000000000000000000000"), "-c9f2c9cd04674edea40000000");
    check(S("%#o"), I(8), "0o10");
    // The 0o prefix counts toward the width and the zeros follow it: two characters of prefix plus
    // 000010 make eight.
    check(S("%#08o"), I(8), "0o000010");
    check(S("%#010x"), I(255), "0x000000ff");
    check(S("%-#10x|"), I(255), "0xff      |");
    check(S("%+#o"), I(8), "+0o10");
    check(S("% 05d"), I(5), " 0005");
    check(S("%-05d|"), I(-5), "-5   |");
    check(S("%+.2e"), F(1.5), "+1.50e+00");
    // The # flag keeps the decimal point even when no decimals follow it.
    check(S("%#.0f"), F(2.0), "2.");
    check(S("%010.2f"), F(-1.5), "-000001.50");
    check(S("%s"), Bytes(std::string_view("x", 1)), "b'x'");
    check(S("%i"), B(true), "1");
    check(S("%hhd"), I(1), "!ValueError: unsupported format character 'h' (0x68) at index 2");
    check(S("%ld"), I(1), "1");
    check(S("%.3d"), I(-5), "-005");
    check(S("%#X"), I(255), "0XFF");
    check(S("%(a)d %(b)s"), D({{S("a"), I(1)}, {S("b"), I(2)}}), "1 2");
    // A tuple has to be wrapped in another tuple to be formatted as one value.
    check(S("%s"), T({T({I(1), I(2)})}), "(1, 2)");
    check(S("%s"), T({}), "!TypeError: not enough arguments for format string");
    check(S("%d"), Dec(37, 1), "3");
    check(S("%d"), Dec(-37, 1), "-3");
    check(S("%e"), C(0.0, 2.0), "!TypeError: must be real number, not complex");
    check(S("%g"), F(1e-05), "1e-05");
    check(S("%G"), F(1e+100), "1E+100");
    check(S("%.3g"), F(1234.5), "1.23e+03");
    check(S("%f"), F(INFINITY), "inf");
    check(S("%F"), F(-INFINITY), "-INF");
    check(S("%5.1f"), F(NAN), "  nan");
    check(S("%+f"), F(NAN), "+nan");
    // A list is not spread like a tuple. It is one value, used up by the first %s.
    check(S("%s %s"), L({I(1)}), "!TypeError: not enough arguments for format string");
    // A keyed lookup puts one value in place of the mapping, and its own conversion uses that up,
    // leaving nothing for the plain %s.
    check(S("%(a)s %s"), D({{S("a"), I(1)}}), "!TypeError: not enough arguments for format string");
    // Width and precision have different ranges. The width here is 2^70, too large for ssize_t;
    // the precision in the next row is 2^40, which fits 64 bits but not a C int.
    check(S("%*d"), T({Big("1180591620717411303424"), I(1)}),
          "!OverflowError: Python int too large to convert to C ssize_t");
    check(S("%.*f"), T({I(1099511627776), F(1.0)}),
          "!OverflowError: Python int too large to convert to C int");
    check(S("%d"), S("x"), "!TypeError: %d format: a real number is required, not str");
    check(S("%d"), C(0.0, 2.0), "!TypeError: %d format: a real number is required, not complex");
    // An integer of about six hundred digits is far above the largest double, near 1.8e308, so it
    // must raise instead of turning into infinity.
    check(S("%f"),
          Big("114813069527425452423283320117768198402231770208869520047764273682576626139237031385"
              "665948631650626991844596463898746277344711896086305533142593135616665318539129989145"
              "312280000688779148240044871428926990063486244781615463646388363947317026040466353970"
              "904996558162398808944629605623311649536164221970332681344168908984458505602379484807"
              "914058900934776500429002716706625830522008132236281291761267883317206598995396418127"
              "021779858404042159853183251540889433902091920554957783589672039160081957216630582755"
              "380425583726015528348786419432054508915275783882625175435528800822842770817965453762"
              "184851149029376"),
          "!OverflowError: int too large to convert to float");
    check(S("%d"), F(INFINITY), "!OverflowError: cannot convert float infinity to integer");
    check(S("%d"), F(NAN), "!ValueError: cannot convert float NaN to integer");
    check(S("%c"), Big("1180591620717411303424"), "!OverflowError: %c arg not in range(0x110000)");
    check(S("% s"), S("ab"), "ab");
    check(S("%+s"), S("ab"), "ab");
    // Precision counts characters, not bytes, so the two-byte é is kept whole. The literals are
    // split because a hex escape swallows the hex digits after it: \xa9a would be read as one
    // escape.
    check(S("%.1s"),
          S("\xc3"
            "\xa9"
            "a"),
          "\xc3"
          "\xa9"
          "");
    // Width counts characters too: é fills one of the five columns and gets four spaces, although
    // it is two bytes long.
    check(S("%5s|%-5s|"),
          T({S("\xc3"
               "\xa9"
               ""),
             S("\xc3"
               "\xa9"
               "")}),
          "    \xc3"
          "\xa9"
          "|\xc3"
          "\xa9"
          "    |");
    // The reported index also counts characters: ü is 0, % is 1 and z is 2, where a byte offset
    // would be 3.
    check(S("\xc3"
            "\xbc"
            "%z\xc3"
            "\xa9"
            ""),
          I(1), "!ValueError: unsupported format character 'z' (0x7a) at index 2");
    check(S("%c"), B(true),
          "\x01"
          "");
    check(S("%r"), F(1.5), "1.5");
    check(S("%*s"), T({I(-3), S("a")}), "a  ");
    check(S("%.*s"), T({I(-3), S("abc")}), "");
    // The star takes the looked-up 5 as its width, so no value is left for the d.
    check(S("%(a)*d"), D({{S("a"), I(5)}}), "!TypeError: not enough arguments for format string");
    check(S("%a"),
          S("\xc3"
            "\xa9"
            "\xf0"
            "\x9f"
            "\x98"
            "\x80"
            ""),
          "'\\xe9\\U0001f600'");
    check(S("%-"), I(5), "!ValueError: incomplete format");
    check(S("%s %"), T({I(1)}), "!ValueError: incomplete format");
    check(S("%()s"), D({{S(""), I(3)}}), "3");
    check(S("%s"), None_(), "None");
    check(S("%.3s"), None_(), "Non");
    check(S("%c"),
          S("\xc3"
            "\xa9"
            ""),
          "\xc3"
          "\xa9"
          "");
    check(S("%(a)s"), I(5), "!TypeError: format requires a mapping");
    check(S("%x"), B(true), "1");
    check(S("%o"), I(-8), "-10");
    check(S("%u"), I(7), "7");
    // These four rows check the sandbox limit for widths and precisions, both written in the
    // template and passed through a star.
    check(S("%20000d"), I(1), "!kind3: format width 20000 exceeds maximum (10000)");
    check(S("%.20000f"), F(1.0), "!kind3: format precision 20000 exceeds maximum (10000)");
    check(S("%*d"), T({I(20000), I(1)}), "!kind3: format width 20000 exceeds maximum (10000)");
    check(S("%.*f"), T({I(20000), F(1.0)}),
          "!kind3: format precision 20000 exceeds maximum (10000)");
    // A list or bytes argument may be left over by a str template, as a dict may, while a leftover
    // int or tuple item is an error.
    check(S("%s"), L({I(1), I(2)}), "[1, 2]");
    check(S("x"), L({I(1)}), "x");
    check(S("x"), Bytes(std::string_view("a", 1)), "x");
    // The minus flag and a negative star width do not cancel out; the result stays left-justified.
    check(S("%-*d|"), T({I(-4), I(1)}), "1   |");
    check(S("%0*d"), T({I(5), I(-1)}), "-0001");
    check(S("%#.3x"), I(5), "0x005");
    check(S("%+.3d"), I(7), "+007");
    check(S("%e"), Dec(15, 1), "1.500000e+00");
    // The decimal is converted to a double first. 2.675 has no exact double and is stored slightly
    // lower, so it rounds to 2.67, where exact decimal rounding would give 2.68.
    check(S("%.2f"), Dec(2675, 3), "2.67");
    check(Bytes(std::string_view("%s", 2)), Bytes(std::string_view("abc", 3)), "abc");
    check(Bytes(std::string_view("%b", 2)), Bytes(std::string_view("abc", 3)), "abc");
    // In a bytes template %s behaves as %b and takes bytes-like values without calling str on
    // others. The message names %b even when %s was written.
    check(Bytes(std::string_view("%s", 2)), S("abc"),
          "!TypeError: %b requires a bytes-like object, or an object that implements __bytes__, "
          "not 'str'");
    check(Bytes(std::string_view("%s", 2)), I(1),
          "!TypeError: %b requires a bytes-like object, or an object that implements __bytes__, "
          "not 'int'");
    check(Bytes(std::string_view("%d", 2)), I(5), "5");
    // 2.25 is exact in binary, so this is a true tie and goes to the even digit, 2.2.
    check(Bytes(std::string_view("%5.1f", 5)), F(2.25), "  2.2");
    check(Bytes(std::string_view("%r", 2)), Bytes(std::string_view("ab", 2)), "b'ab'");
    check(Bytes(std::string_view("%a", 2)),
          S("\xc3"
            "\xa9"
            ""),
          "'\x5c"
          "xe9'");
    check(Bytes(std::string_view("%c", 2)), I(65), "A");
    check(Bytes(std::string_view("%c", 2)), Bytes(std::string_view("A", 1)), "A");
    // In a bytes template %c yields one byte, so the bound is 256 instead of 0x110000.
    check(Bytes(std::string_view("%c", 2)), I(256), "!OverflowError: %c arg not in range(256)");
    check(Bytes(std::string_view("%c", 2)), S("a"),
          "!TypeError: %c requires an integer in range(256) or a single byte");
    check(Bytes(std::string_view("%c", 2)), Bytes(std::string_view("ab", 2)),
          "!TypeError: %c requires an integer in range(256) or a single byte");
    // Bytes that are not valid UTF-8, e9 in the template and ff in the argument, must pass through
    // unchanged. The explicit lengths give the views their exact size.
    check(Bytes(std::string_view("caf\xe9"
                                 " %s",
                                 7)),
          T({Bytes(std::string_view("\xff"
                                    "",
                                    1))}),
          "caf\xe9"
          " \xff"
          "");
    check(Bytes(std::string_view("%(k)s", 5)), D({{Bytes(std::string_view("k", 1)), I(1)}}),
          "!TypeError: %b requires a bytes-like object, or an object that implements __bytes__, "
          "not 'int'");
    check(Bytes(std::string_view("%(k)s", 5)),
          D({{Bytes(std::string_view("k", 1)), Bytes(std::string_view("v", 1))}}), "v");
    // Keys in a bytes template are looked up as bytes, so the str key k does not match b'k'.
    check(Bytes(std::string_view("%(k)s", 5)), D({{S("k"), I(1)}}), "!KeyError: b'k'");
    check(Bytes(std::string_view("%(b)s", 5)),
          D({{Bytes(std::string_view("b", 1)), Bytes(std::string_view("1", 1))}}), "1");
    check(Bytes(std::string_view("%", 1)), T({}), "!ValueError: incomplete format");
    check(Bytes(std::string_view("%s %s", 5)), T({Bytes(std::string_view("a", 1))}),
          "!TypeError: not enough arguments for format string");
    check(Bytes(std::string_view("%z", 2)), I(1),
          "!ValueError: unsupported format character 'z' (0x7a) at index 1");
    check(Bytes(std::string_view("%x", 2)), F(1.5),
          "!TypeError: %x format: an integer is required, not float");
    check(Bytes(std::string_view("%s", 2)), L({I(1)}),
          "!TypeError: %b requires a bytes-like object, or an object that implements __bytes__, "
          "not 'list'");
    check(Bytes(std::string_view("x", 1)), L({I(1)}), "x");
    check(Bytes(std::string_view("x", 1)), S("abc"),
          "!TypeError: not all arguments converted during bytes formatting");
    // A bytes template refuses a leftover bytes argument that a str template accepts, though a
    // leftover list passes in both.
    check(Bytes(std::string_view("x", 1)), Bytes(std::string_view("a", 1)),
          "!TypeError: not all arguments converted during bytes formatting");
    check(Bytes(std::string_view("%5s|", 4)), Bytes(std::string_view("ab", 2)), "   ab|");
    check(Bytes(std::string_view("%-5c|", 5)), I(65), "A    |");
    check(Bytes(std::string_view("%05d", 4)), I(-3), "-0003");
    check(Bytes(std::string_view("%r", 2)), I(1), "1");
    check(Bytes(std::string_view("%.1b", 4)), Bytes(std::string_view("xyz", 3)), "x");
    check(Bytes(std::string_view("%#x", 3)), I(255), "0xff");
}

// The limit is inclusive. A negative star width is made positive before it is checked, so -10000
// passes and -10001 is reported as 10001.
TEST_F(ValueTest, PercentWidthOfTheLimitIsAccepted) {
    EXPECT_EQ(outcome(percent_format(S("%10000d"), I(1))).size(), 10000u);
    EXPECT_EQ(outcome(percent_format(S("%-*s"), T({I(-10000), S("a")}))).size(), 10000u);
    EXPECT_EQ(outcome(percent_format(S("%-*s"), T({I(-10001), S("a")}))),
              "!kind3: format width 10001 exceeds maximum (10000)");
}

TEST_F(ValueTest, BytearrayTemplateGivesABytearray) {
    const Value result =
        ok(percent_format(ok(value::make_bytearray("%s|%5d")), T({Bytes("ab"), I(-3)})));
    // The repr is compared because it shows the type: a bytes result would print without the
    // bytearray wrapper. Width 5 puts three spaces before -3.
    EXPECT_EQ(repr_of(result), "bytearray(b'ab|   -3')");
}

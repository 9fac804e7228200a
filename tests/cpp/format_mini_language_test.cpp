// The format mini-language of the builtin kinds, checked against CPython's results
// (recorded from the host interpreter), and the sandbox's limits on width and precision.
#include <gtest/gtest.h>

#include <optional>

#include "eval/format/format.hpp"
#include "objects/class_object.hpp"
#include "objects/exception_value.hpp"
#include "objects/value_hooks.hpp"
#include "outcome.hpp"
#include "runtime/interpreter_error.hpp"
#include "value_test_values.hpp"

using namespace qvtest;
using quorvane::eval::format::format_value;

namespace {

// The text, or "!Type: message" for a raised exception and "!kindN: message" for a
// host-facing error, so one table holds both.
std::string outcome(const quorvane::Result<std::string>& r) {
    // A successful result is returned as its plain text. None of the successful texts expected in
    // the table begins with "!", so that prefix is enough to tell a failure from a formatted
    // value.
    if (r) return *r;
    // Turning the error into text means a test compares the exception type and the whole message
    // at once. A row expecting a ValueError therefore also fails when the type is right but the
    // wording differs, or when formatting succeeds where it should have been refused.
    return failure_outcome(r.error());
}

// One value, one format text and the one string that must come out. Errors are rows like any
// other, so refusing a format text is pinned down as tightly as accepting one. To add a case,
// append a row; the loop after the table needs no change. The same format texts are repeated for
// several values of a kind, because sign, size and zero each change the outcome: "010," turns -42
// into "-0,000,042" but leaves -1234567.891 as it is, since that text is already wider than 10.
struct SpecCase {
    // The values are picked for their edges. The long negative integer is -2^128, which a double
    // holds exactly, so ".2%" prints its digits times 100 without error, and "#x" shows a 1
    // followed by 32 zeros. The integers written as 1 and a long run of zeros exceed the range of
    // a double: 'f', 'e', 'g' and '%' must raise OverflowError for them, while 'd' still prints
    // the digits. Decimals are given as a coefficient and a count of decimal places, so (12345678,
    // 4) is 1234.5678 and (1, -5) is 1E+5.
    Value value;
    // A first character counts as fill only when an alignment sign follows it, so in "^^5" the
    // first ^ is the fill and the second centres, giving "^-42^". The fill may be a multi-byte
    // character. Digits need not be ASCII either: the two bytes d9 a3 are an Arabic-Indic three
    // and mean width 3, which is visible in the True row, where "1" gains two spaces, but not for
    // -42, which already fills three columns. Text left over after the type character, as in
    // "10x5", makes the whole specifier invalid.
    const char* spec;
    // Non-ASCII text is spelled out as UTF-8 bytes, but width and precision count characters. The
    // five-character word with the bytes c3 a9 takes six bytes, yet width 5 adds nothing, width 6
    // adds one space, and ".2" keeps two characters in three bytes. The literals are split after
    // the hex escapes because an escape swallows following hex digits. Code 55296 with 'c' is a
    // lone surrogate and is expected as the three bytes ed a0 80, not as an error; 1114112 is one
    // past the last code point and must raise OverflowError.
    const char* expected;
};

} // namespace

// Zero fill and grouping work together: the separators run through the added zeros, and the text
// may not start with a separator. For 255 with "04," the four columns would hold ",255", so
// another zero is added and "0,255" is five wide, whereas -42 fits exactly as "-042". For 2.5 with
// "010," the ".5" takes two columns; the other eight would begin with a comma, so the result is
// eleven wide. A value in exponent form has just the digits before the "e" grouped, as in
// "00,001e-05". Infinity and NaN get zeros without separators.
TEST_F(ValueTest, FormatSpecsMatchCPython) {
    // Kinds differ in ways that look like mistakes but are intended. True prints as "True" with an
    // empty format text and as the integer 1 with the accepted nonempty ones. Floats write at
    // least two exponent digits, "1e+05" style, while decimals write "1e+5". Zero fill gives
    // "0000000nan" for a float but pads a decimal NaN with spaces. A complex value has parentheses
    // with no type character and loses them with one, and then a zero real part is shown: "2j"
    // becomes "0+2j" under "g".
    const SpecCase cases[] = {
        {I(-42), "", "-42"},
        {I(-42), "<6", "-42   "},
        {I(-42), "^7", "  -42  "},
        {I(-42), "*^9", "***-42***"},
        {I(-42), "=+8", "-     42"},
        {I(-42), " ", "-42"},
        {I(-42), "010", "-000000042"},
        {I(-42), "010,", "-0,000,042"},
        {I(-42), "04,", "-042"},
        {I(-42), "_", "-42"},
        {I(-42), "#x", "-0x2a"},
        {I(-42), "#o", "-0o52"},
        {I(-42), "#b", "-0b101010"},
        {I(-42), "#X", "-0X2A"},
        {I(-42), "_x", "-2a"},
        {I(-42), ",x", "!ValueError: Cannot specify ',' with 'x'."},
        {I(-42), "n", "-42"},
        {I(-42), "e", "-4.200000e+01"},
        {I(-42), ".2%", "-4200.00%"},
        {I(-42), ".2", "!ValueError: Precision not allowed in integer format specifier"},
        {I(-42), "s", "!ValueError: Unknown format code 's' for object of type 'int'"},
        {I(-42), "z",
         "!ValueError: Negative zero coercion (z) not allowed in integer format specifier"},
        {I(-42), "10x5", "!ValueError: Invalid format specifier '10x5' for object of type 'int'"},
        {I(-42),
         "\xc3"
         "\xa9"
         "<6",
         "-42\xc3"
         "\xa9"
         "\xc3"
         "\xa9"
         "\xc3"
         "\xa9"
         ""},
        {I(-42), "99999999999999999999", "!ValueError: Too many decimal digits in format string"},
        {I(-42),
         "\xd9"
         "\xa3"
         "",
         "-42"},
        {I(-42), ",_", "!ValueError: Cannot specify both ',' and '_'."},
        {I(-42), "_,", "!ValueError: Cannot specify both ',' and '_'."},
        {I(-42), ".f", "!ValueError: Format specifier missing precision"},
        {I(-42), "^^5", "^-42^"},
        {I(255), "", "255"},
        {I(255), "<6", "255   "},
        {I(255), "^7", "  255  "},
        {I(255), "*^9", "***255***"},
        {I(255), "=+8", "+    255"},
        {I(255), " ", " 255"},
        {I(255), "010", "0000000255"},
        {I(255), "010,", "00,000,255"},
        {I(255), "04,", "0,255"},
        {I(255), "_", "255"},
        {I(255), "#x", "0xff"},
        {I(255), "#o", "0o377"},
        {I(255), "#b", "0b11111111"},
        {I(255), "#X", "0XFF"},
        {I(255), "_x", "ff"},
        {I(255), ",x", "!ValueError: Cannot specify ',' with 'x'."},
        {I(255), "n", "255"},
        {I(255), "e", "2.550000e+02"},
        {I(255), ".2%", "25500.00%"},
        {I(255), ".2", "!ValueError: Precision not allowed in integer format specifier"},
        {I(255), "s", "!ValueError: Unknown format code 's' for object of type 'int'"},
        {I(255), "z",
         "!ValueError: Negative zero coercion (z) not allowed in integer format specifier"},
        {I(255), "10x5", "!ValueError: Invalid format specifier '10x5' for object of type 'int'"},
        {I(255),
         "\xc3"
         "\xa9"
         "<6",
         "255\xc3"
         "\xa9"
         "\xc3"
         "\xa9"
         "\xc3"
         "\xa9"
         ""},
        {I(255), "99999999999999999999", "!ValueError: Too many decimal digits in format string"},
        {I(255),
         "\xd9"
         "\xa3"
         "",
         "255"},
        {I(255), ",_", "!ValueError: Cannot specify both ',' and '_'."},
        {I(255), "_,", "!ValueError: Cannot specify both ',' and '_'."},
        {I(255), ".f", "!ValueError: Format specifier missing precision"},
        {I(255), "^^5", "^255^"},
        {Big("-340282366920938463463374607431768211456"), "",
         "-340282366920938463463374607431768211456"},
        {Big("-340282366920938463463374607431768211456"), "<6",
         "-340282366920938463463374607431768211456"},
        {Big("-340282366920938463463374607431768211456"), "^7",
         "-340282366920938463463374607431768211456"},
        {Big("-340282366920938463463374607431768211456"), "*^9",
         "-340282366920938463463374607431768211456"},
        {Big("-340282366920938463463374607431768211456"), "=+8",
         "-340282366920938463463374607431768211456"},
        {Big("-340282366920938463463374607431768211456"), " ",
         "-340282366920938463463374607431768211456"},
        {Big("-340282366920938463463374607431768211456"), "010",
         "-340282366920938463463374607431768211456"},
        {Big("-340282366920938463463374607431768211456"), "010,",
         "-340,282,366,920,938,463,463,374,607,431,768,211,456"},
        {Big("-340282366920938463463374607431768211456"), "04,",
         "-340,282,366,920,938,463,463,374,607,431,768,211,456"},
        {Big("-340282366920938463463374607431768211456"), "_",
         "-340_282_366_920_938_463_463_374_607_431_768_211_456"},
        {Big("-340282366920938463463374607431768211456"), "#x",
         "-0x100000000000000000000000000000000"},
        {Big("-340282366920938463463374607431768211456"), "#o",
         "-0o4000000000000000000000000000000000000000000"},
        {Big("-340282366920938463463374607431768211456"), "#b",
         "-0b10000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "0000000000000000000000000000000000000000000"},
        {Big("-340282366920938463463374607431768211456"), "#X",
         "-0X100000000000000000000000000000000"},
        {Big("-340282366920938463463374607431768211456"), "_x",
         "-1_0000_0000_0000_0000_0000_0000_0000_0000"},
        {Big("-340282366920938463463374607431768211456"), ",x",
         "!ValueError: Cannot specify ',' with 'x'."},
        {Big("-340282366920938463463374607431768211456"), "n",
         "-340282366920938463463374607431768211456"},
        {Big("-340282366920938463463374607431768211456"), "e", "-3.402824e+38"},
        {Big("-340282366920938463463374607431768211456"), ".2%",
         "-34028236692093846346337460743176821145600.00%"},
        {Big("-340282366920938463463374607431768211456"), ".2",
         "!ValueError: Precision not allowed in integer format specifier"},
        {Big("-340282366920938463463374607431768211456"), "s",
         "!ValueError: Unknown format code 's' for object of type 'int'"},
        {Big("-340282366920938463463374607431768211456"), "z",
         "!ValueError: Negative zero coercion (z) not allowed in integer format specifier"},
        {Big("-340282366920938463463374607431768211456"), "10x5",
         "!ValueError: Invalid format specifier '10x5' for object of type 'int'"},
        {Big("-340282366920938463463374607431768211456"),
         "\xc3"
         "\xa9"
         "<6",
         "-340282366920938463463374607431768211456"},
        {Big("-340282366920938463463374607431768211456"), "99999999999999999999",
         "!ValueError: Too many decimal digits in format string"},
        {Big("-340282366920938463463374607431768211456"),
         "\xd9"
         "\xa3"
         "",
         "-340282366920938463463374607431768211456"},
        {Big("-340282366920938463463374607431768211456"), ",_",
         "!ValueError: Cannot specify both ',' and '_'."},
        {Big("-340282366920938463463374607431768211456"), "_,",
         "!ValueError: Cannot specify both ',' and '_'."},
        {Big("-340282366920938463463374607431768211456"), ".f",
         "!ValueError: Format specifier missing precision"},
        {Big("-340282366920938463463374607431768211456"), "^^5",
         "-340282366920938463463374607431768211456"},
        {B(true), "", "True"},
        {B(true), "<6", "1     "},
        {B(true), "^7", "   1   "},
        {B(true), "*^9", "****1****"},
        {B(true), "=+8", "+      1"},
        {B(true), " ", " 1"},
        {B(true), "010", "0000000001"},
        {B(true), "010,", "00,000,001"},
        {B(true), "04,", "0,001"},
        {B(true), "_", "1"},
        {B(true), "#x", "0x1"},
        {B(true), "#o", "0o1"},
        {B(true), "#b", "0b1"},
        {B(true), "#X", "0X1"},
        {B(true), "_x", "1"},
        {B(true), ",x", "!ValueError: Cannot specify ',' with 'x'."},
        {B(true), "n", "1"},
        {B(true), "e", "1.000000e+00"},
        {B(true), ".2%", "100.00%"},
        {B(true), ".2", "!ValueError: Precision not allowed in integer format specifier"},
        {B(true), "s", "!ValueError: Unknown format code 's' for object of type 'bool'"},
        {B(true), "z",
         "!ValueError: Negative zero coercion (z) not allowed in integer format specifier"},
        {B(true), "10x5", "!ValueError: Invalid format specifier '10x5' for object of type 'bool'"},
        {B(true),
         "\xc3"
         "\xa9"
         "<6",
         "1\xc3"
         "\xa9"
         "\xc3"
         "\xa9"
         "\xc3"
         "\xa9"
         "\xc3"
         "\xa9"
         "\xc3"
         "\xa9"
         ""},
        {B(true), "99999999999999999999", "!ValueError: Too many decimal digits in format string"},
        {B(true),
         "\xd9"
         "\xa3"
         "",
         "  1"},
        {B(true), ",_", "!ValueError: Cannot specify both ',' and '_'."},
        {B(true), "_,", "!ValueError: Cannot specify both ',' and '_'."},
        {B(true), ".f", "!ValueError: Format specifier missing precision"},
        {B(true), "^^5", "^^1^^"},
        {I(65), "c", "A"},
        {I(65), "05c", "0000A"},
        {I(65), "<3c", "A  "},
        {I(65), "+c", "!ValueError: Sign not allowed with integer format specifier 'c'"},
        {I(65), "#c",
         "!ValueError: Alternate form (#) not allowed with integer format specifier 'c'"},
        {I(65), ",c", "!ValueError: Cannot specify ',' with 'c'."},
        {I(55296), "c",
         "\xed"
         "\xa0"
         "\x80"
         ""},
        {I(1114112), "c", "!OverflowError: %c arg not in range(0x110000)"},
        {I(-1), "c", "!OverflowError: %c arg not in range(0x110000)"},
        {Big("1180591620717411303424"), "c",
         "!OverflowError: Python int too large to convert to C long"},
        {Big("1000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
             "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
             "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
             "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
             "0000000000000000000000000000000000000000000000000000000000000"),
         "f", "!OverflowError: int too large to convert to float"},
        {Big("1000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
             "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
             "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
             "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
             "0000000000000000000000000000000000000000000000000000000000000"),
         "e", "!OverflowError: int too large to convert to float"},
        {Big("1000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
             "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
             "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
             "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
             "0000000000000000000000000000000000000000000000000000000000000"),
         "g", "!OverflowError: int too large to convert to float"},
        {Big("1000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
             "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
             "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
             "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
             "0000000000000000000000000000000000000000000000000000000000000"),
         "%", "!OverflowError: int too large to convert to float"},
        {Big("1000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
             "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
             "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
             "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
             "0000000000000000000000000000000000000000000000000000000000000"),
         "d",
         "10000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "000000000000000000000000000000000000000000000"},
        {F(-0.0), "", "-0.0"},
        {F(-0.0), ".0", "-0e+00"},
        {F(-0.0), ".3", "-0.0"},
        {F(-0.0), ".2f", "-0.00"},
        {F(-0.0), ".0f", "-0"},
        {F(-0.0), "e", "-0.000000e+00"},
        {F(-0.0), ".3e", "-0.000e+00"},
        {F(-0.0), "E", "-0.000000E+00"},
        {F(-0.0), "g", "-0"},
        {F(-0.0), ".2g", "-0"},
        {F(-0.0), "#.3g", "-0.00"},
        {F(-0.0), "G", "-0"},
        {F(-0.0), "F", "-0.000000"},
        {F(-0.0), "%", "-0.000000%"},
        {F(-0.0), "n", "-0"},
        {F(-0.0), "010,", "-000,000.0"},
        {F(-0.0), ",.2f", "-0.00"},
        {F(-0.0), "+", "-0.0"},
        {F(-0.0), " ", "-0.0"},
        {F(-0.0), "z", "0.0"},
        {F(-0.0), "z.1f", "0.0"},
        {F(-0.0), "=+12", "-        0.0"},
        {F(-0.0), "d", "!ValueError: Unknown format code 'd' for object of type 'float'"},
        {F(2.5), "", "2.5"},
        {F(2.5), ".0", "2e+00"},
        {F(2.5), ".3", "2.5"},
        {F(2.5), ".2f", "2.50"},
        {F(2.5), ".0f", "2"},
        {F(2.5), "e", "2.500000e+00"},
        {F(2.5), ".3e", "2.500e+00"},
        {F(2.5), "E", "2.500000E+00"},
        {F(2.5), "g", "2.5"},
        {F(2.5), ".2g", "2.5"},
        {F(2.5), "#.3g", "2.50"},
        {F(2.5), "G", "2.5"},
        {F(2.5), "F", "2.500000"},
        {F(2.5), "%", "250.000000%"},
        {F(2.5), "n", "2.5"},
        {F(2.5), "010,", "0,000,002.5"},
        {F(2.5), ",.2f", "2.50"},
        {F(2.5), "+", "+2.5"},
        {F(2.5), " ", " 2.5"},
        {F(2.5), "z", "2.5"},
        {F(2.5), "z.1f", "2.5"},
        {F(2.5), "=+12", "+        2.5"},
        {F(2.5), "d", "!ValueError: Unknown format code 'd' for object of type 'float'"},
        {F(0.125), "", "0.125"},
        {F(0.125), ".0", "0.1"},
        {F(0.125), ".3", "0.125"},
        {F(0.125), ".2f", "0.12"},
        {F(0.125), ".0f", "0"},
        {F(0.125), "e", "1.250000e-01"},
        {F(0.125), ".3e", "1.250e-01"},
        {F(0.125), "E", "1.250000E-01"},
        {F(0.125), "g", "0.125"},
        {F(0.125), ".2g", "0.12"},
        {F(0.125), "#.3g", "0.125"},
        {F(0.125), "G", "0.125"},
        {F(0.125), "F", "0.125000"},
        {F(0.125), "%", "12.500000%"},
        {F(0.125), "n", "0.125"},
        {F(0.125), "010,", "00,000.125"},
        {F(0.125), ",.2f", "0.12"},
        {F(0.125), "+", "+0.125"},
        {F(0.125), " ", " 0.125"},
        {F(0.125), "z", "0.125"},
        {F(0.125), "z.1f", "0.1"},
        {F(0.125), "=+12", "+      0.125"},
        {F(0.125), "d", "!ValueError: Unknown format code 'd' for object of type 'float'"},
        {F(-1234567.891), "", "-1234567.891"},
        {F(-1234567.891), ".0", "-1e+06"},
        {F(-1234567.891), ".3", "-1.23e+06"},
        {F(-1234567.891), ".2f", "-1234567.89"},
        {F(-1234567.891), ".0f", "-1234568"},
        {F(-1234567.891), "e", "-1.234568e+06"},
        {F(-1234567.891), ".3e", "-1.235e+06"},
        {F(-1234567.891), "E", "-1.234568E+06"},
        {F(-1234567.891), "g", "-1.23457e+06"},
        {F(-1234567.891), ".2g", "-1.2e+06"},
        {F(-1234567.891), "#.3g", "-1.23e+06"},
        {F(-1234567.891), "G", "-1.23457E+06"},
        {F(-1234567.891), "F", "-1234567.891000"},
        {F(-1234567.891), "%", "-123456789.100000%"},
        {F(-1234567.891), "n", "-1.23457e+06"},
        {F(-1234567.891), "010,", "-1,234,567.891"},
        {F(-1234567.891), ",.2f", "-1,234,567.89"},
        {F(-1234567.891), "+", "-1234567.891"},
        {F(-1234567.891), " ", "-1234567.891"},
        {F(-1234567.891), "z", "-1234567.891"},
        {F(-1234567.891), "z.1f", "-1234567.9"},
        {F(-1234567.891), "=+12", "-1234567.891"},
        {F(-1234567.891), "d", "!ValueError: Unknown format code 'd' for object of type 'float'"},
        {F(1e-05), "", "1e-05"},
        {F(1e-05), ".0", "1e-05"},
        {F(1e-05), ".3", "1e-05"},
        {F(1e-05), ".2f", "0.00"},
        {F(1e-05), ".0f", "0"},
        {F(1e-05), "e", "1.000000e-05"},
        {F(1e-05), ".3e", "1.000e-05"},
        {F(1e-05), "E", "1.000000E-05"},
        {F(1e-05), "g", "1e-05"},
        {F(1e-05), ".2g", "1e-05"},
        {F(1e-05), "#.3g", "1.00e-05"},
        {F(1e-05), "G", "1E-05"},
        {F(1e-05), "F", "0.000010"},
        {F(1e-05), "%", "0.001000%"},
        {F(1e-05), "n", "1e-05"},
        {F(1e-05), "010,", "00,001e-05"},
        {F(1e-05), ",.2f", "0.00"},
        {F(1e-05), "+", "+1e-05"},
        {F(1e-05), " ", " 1e-05"},
        {F(1e-05), "z", "1e-05"},
        {F(1e-05), "z.1f", "0.0"},
        {F(1e-05), "=+12", "+      1e-05"},
        {F(1e-05), "d", "!ValueError: Unknown format code 'd' for object of type 'float'"},
        {F(0.0001), "", "0.0001"},
        {F(0.0001), ".0", "0.0001"},
        {F(0.0001), ".3", "0.0001"},
        {F(0.0001), ".2f", "0.00"},
        {F(0.0001), ".0f", "0"},
        {F(0.0001), "e", "1.000000e-04"},
        {F(0.0001), ".3e", "1.000e-04"},
        {F(0.0001), "E", "1.000000E-04"},
        {F(0.0001), "g", "0.0001"},
        {F(0.0001), ".2g", "0.0001"},
        {F(0.0001), "#.3g", "0.000100"},
        {F(0.0001), "G", "0.0001"},
        {F(0.0001), "F", "0.000100"},
        {F(0.0001), "%", "0.010000%"},
        {F(0.0001), "n", "0.0001"},
        {F(0.0001), "010,", "0,000.0001"},
        {F(0.0001), ",.2f", "0.00"},
        {F(0.0001), "+", "+0.0001"},
        {F(0.0001), " ", " 0.0001"},
        {F(0.0001), "z", "0.0001"},
        {F(0.0001), "z.1f", "0.0"},
        {F(0.0001), "=+12", "+     0.0001"},
        {F(0.0001), "d", "!ValueError: Unknown format code 'd' for object of type 'float'"},
        {F(999999.5), "", "999999.5"},
        {F(999999.5), ".0", "1e+06"},
        {F(999999.5), ".3", "1e+06"},
        {F(999999.5), ".2f", "999999.50"},
        {F(999999.5), ".0f", "1000000"},
        {F(999999.5), "e", "9.999995e+05"},
        {F(999999.5), ".3e", "1.000e+06"},
        {F(999999.5), "E", "9.999995E+05"},
        {F(999999.5), "g", "1e+06"},
        {F(999999.5), ".2g", "1e+06"},
        {F(999999.5), "#.3g", "1.00e+06"},
        {F(999999.5), "G", "1E+06"},
        {F(999999.5), "F", "999999.500000"},
        {F(999999.5), "%", "99999950.000000%"},
        {F(999999.5), "n", "1e+06"},
        {F(999999.5), "010,", "0,999,999.5"},
        {F(999999.5), ",.2f", "999,999.50"},
        {F(999999.5), "+", "+999999.5"},
        {F(999999.5), " ", " 999999.5"},
        {F(999999.5), "z", "999999.5"},
        {F(999999.5), "z.1f", "999999.5"},
        {F(999999.5), "=+12", "+   999999.5"},
        {F(999999.5), "d", "!ValueError: Unknown format code 'd' for object of type 'float'"},
        {F(1e+22), "", "1e+22"},
        {F(1e+22), ".0", "1e+22"},
        {F(1e+22), ".3", "1e+22"},
        {F(1e+22), ".2f", "10000000000000000000000.00"},
        {F(1e+22), ".0f", "10000000000000000000000"},
        {F(1e+22), "e", "1.000000e+22"},
        {F(1e+22), ".3e", "1.000e+22"},
        {F(1e+22), "E", "1.000000E+22"},
        {F(1e+22), "g", "1e+22"},
        {F(1e+22), ".2g", "1e+22"},
        {F(1e+22), "#.3g", "1.00e+22"},
        {F(1e+22), "G", "1E+22"},
        {F(1e+22), "F", "10000000000000000000000.000000"},
        {F(1e+22), "%", "999999999999999983222784.000000%"},
        {F(1e+22), "n", "1e+22"},
        {F(1e+22), "010,", "00,001e+22"},
        {F(1e+22), ",.2f", "10,000,000,000,000,000,000,000.00"},
        {F(1e+22), "+", "+1e+22"},
        {F(1e+22), " ", " 1e+22"},
        {F(1e+22), "z", "1e+22"},
        {F(1e+22), "z.1f", "10000000000000000000000.0"},
        {F(1e+22), "=+12", "+      1e+22"},
        {F(1e+22), "d", "!ValueError: Unknown format code 'd' for object of type 'float'"},
        {F(1e+16), "", "1e+16"},
        {F(1e+16), ".0", "1e+16"},
        {F(1e+16), ".3", "1e+16"},
        {F(1e+16), ".2f", "10000000000000000.00"},
        {F(1e+16), ".0f", "10000000000000000"},
        {F(1e+16), "e", "1.000000e+16"},
        {F(1e+16), ".3e", "1.000e+16"},
        {F(1e+16), "E", "1.000000E+16"},
        {F(1e+16), "g", "1e+16"},
        {F(1e+16), ".2g", "1e+16"},
        {F(1e+16), "#.3g", "1.00e+16"},
        {F(1e+16), "G", "1E+16"},
        {F(1e+16), "F", "10000000000000000.000000"},
        {F(1e+16), "%", "1000000000000000000.000000%"},
        {F(1e+16), "n", "1e+16"},
        {F(1e+16), "010,", "00,001e+16"},
        {F(1e+16), ",.2f", "10,000,000,000,000,000.00"},
        {F(1e+16), "+", "+1e+16"},
        {F(1e+16), " ", " 1e+16"},
        {F(1e+16), "z", "1e+16"},
        {F(1e+16), "z.1f", "10000000000000000.0"},
        {F(1e+16), "=+12", "+      1e+16"},
        {F(1e+16), "d", "!ValueError: Unknown format code 'd' for object of type 'float'"},
        {F(100.0), "", "100.0"},
        {F(100.0), ".0", "1e+02"},
        {F(100.0), ".3", "1e+02"},
        {F(100.0), ".2f", "100.00"},
        {F(100.0), ".0f", "100"},
        {F(100.0), "e", "1.000000e+02"},
        {F(100.0), ".3e", "1.000e+02"},
        {F(100.0), "E", "1.000000E+02"},
        {F(100.0), "g", "100"},
        {F(100.0), ".2g", "1e+02"},
        {F(100.0), "#.3g", "100."},
        {F(100.0), "G", "100"},
        {F(100.0), "F", "100.000000"},
        {F(100.0), "%", "10000.000000%"},
        {F(100.0), "n", "100"},
        {F(100.0), "010,", "0,000,100.0"},
        {F(100.0), ",.2f", "100.00"},
        {F(100.0), "+", "+100.0"},
        {F(100.0), " ", " 100.0"},
        {F(100.0), "z", "100.0"},
        {F(100.0), "z.1f", "100.0"},
        {F(100.0), "=+12", "+      100.0"},
        {F(100.0), "d", "!ValueError: Unknown format code 'd' for object of type 'float'"},
        {F(INFINITY), "", "inf"},
        {F(INFINITY), ".0", "inf"},
        {F(INFINITY), ".3", "inf"},
        {F(INFINITY), ".2f", "inf"},
        {F(INFINITY), ".0f", "inf"},
        {F(INFINITY), "e", "inf"},
        {F(INFINITY), ".3e", "inf"},
        {F(INFINITY), "E", "INF"},
        {F(INFINITY), "g", "inf"},
        {F(INFINITY), ".2g", "inf"},
        {F(INFINITY), "#.3g", "inf"},
        {F(INFINITY), "G", "INF"},
        {F(INFINITY), "F", "INF"},
        {F(INFINITY), "%", "inf%"},
        {F(INFINITY), "n", "inf"},
        {F(INFINITY), "010,", "0000000inf"},
        {F(INFINITY), ",.2f", "inf"},
        {F(INFINITY), "+", "+inf"},
        {F(INFINITY), " ", " inf"},
        {F(INFINITY), "z", "inf"},
        {F(INFINITY), "z.1f", "inf"},
        {F(INFINITY), "=+12", "+        inf"},
        {F(INFINITY), "d", "!ValueError: Unknown format code 'd' for object of type 'float'"},
        {F(-INFINITY), "", "-inf"},
        {F(-INFINITY), ".0", "-inf"},
        {F(-INFINITY), ".3", "-inf"},
        {F(-INFINITY), ".2f", "-inf"},
        {F(-INFINITY), ".0f", "-inf"},
        {F(-INFINITY), "e", "-inf"},
        {F(-INFINITY), ".3e", "-inf"},
        {F(-INFINITY), "E", "-INF"},
        {F(-INFINITY), "g", "-inf"},
        {F(-INFINITY), ".2g", "-inf"},
        {F(-INFINITY), "#.3g", "-inf"},
        {F(-INFINITY), "G", "-INF"},
        {F(-INFINITY), "F", "-INF"},
        {F(-INFINITY), "%", "-inf%"},
        {F(-INFINITY), "n", "-inf"},
        {F(-INFINITY), "010,", "-000000inf"},
        {F(-INFINITY), ",.2f", "-inf"},
        {F(-INFINITY), "+", "-inf"},
        {F(-INFINITY), " ", "-inf"},
        {F(-INFINITY), "z", "-inf"},
        {F(-INFINITY), "z.1f", "-inf"},
        {F(-INFINITY), "=+12", "-        inf"},
        {F(-INFINITY), "d", "!ValueError: Unknown format code 'd' for object of type 'float'"},
        {F(NAN), "", "nan"},
        {F(NAN), ".0", "nan"},
        {F(NAN), ".3", "nan"},
        {F(NAN), ".2f", "nan"},
        {F(NAN), ".0f", "nan"},
        {F(NAN), "e", "nan"},
        {F(NAN), ".3e", "nan"},
        {F(NAN), "E", "NAN"},
        {F(NAN), "g", "nan"},
        {F(NAN), ".2g", "nan"},
        {F(NAN), "#.3g", "nan"},
        {F(NAN), "G", "NAN"},
        {F(NAN), "F", "NAN"},
        {F(NAN), "%", "nan%"},
        {F(NAN), "n", "nan"},
        {F(NAN), "010,", "0000000nan"},
        {F(NAN), ",.2f", "nan"},
        {F(NAN), "+", "+nan"},
        {F(NAN), " ", " nan"},
        {F(NAN), "z", "nan"},
        {F(NAN), "z.1f", "nan"},
        {F(NAN), "=+12", "+        nan"},
        {F(NAN), "d", "!ValueError: Unknown format code 'd' for object of type 'float'"},
        {C(1.0, 2.0), "", "(1+2j)"},
        {C(1.0, 2.0), "10", "    (1+2j)"},
        {C(1.0, 2.0), ".2", "(1+2j)"},
        {C(1.0, 2.0), "+", "(+1+2j)"},
        {C(1.0, 2.0), ".2f", "1.00+2.00j"},
        {C(1.0, 2.0), "e", "1.000000e+00+2.000000e+00j"},
        {C(1.0, 2.0), "g", "1+2j"},
        {C(1.0, 2.0), ">20,.2f", "          1.00+2.00j"},
        {C(1.0, 2.0), "010",
         "!ValueError: Zero padding is not allowed in complex format specifier"},
        {C(1.0, 2.0), "=5",
         "!ValueError: '=' alignment flag is not allowed in complex format specifier"},
        {C(1.0, 2.0), "%", "!ValueError: Unknown format code '%' for object of type 'complex'"},
        {C(1.0, 2.0), "^15.1e", "1.0e+00+2.0e+00j"},
        {C(1.0, 2.0), "n", "1+2j"},
        {C(0.0, 2.0), "", "2j"},
        {C(0.0, 2.0), "10", "        2j"},
        {C(0.0, 2.0), ".2", "2j"},
        {C(0.0, 2.0), "+", "+2j"},
        {C(0.0, 2.0), ".2f", "0.00+2.00j"},
        {C(0.0, 2.0), "e", "0.000000e+00+2.000000e+00j"},
        {C(0.0, 2.0), "g", "0+2j"},
        {C(0.0, 2.0), ">20,.2f", "          0.00+2.00j"},
        {C(0.0, 2.0), "010",
         "!ValueError: Zero padding is not allowed in complex format specifier"},
        {C(0.0, 2.0), "=5",
         "!ValueError: '=' alignment flag is not allowed in complex format specifier"},
        {C(0.0, 2.0), "%", "!ValueError: Unknown format code '%' for object of type 'complex'"},
        {C(0.0, 2.0), "^15.1e", "0.0e+00+2.0e+00j"},
        {C(0.0, 2.0), "n", "0+2j"},
        {C(-0.0, -2.0), "", "(-0-2j)"},
        {C(-0.0, -2.0), "10", "   (-0-2j)"},
        {C(-0.0, -2.0), ".2", "(-0-2j)"},
        {C(-0.0, -2.0), "+", "(-0-2j)"},
        {C(-0.0, -2.0), ".2f", "-0.00-2.00j"},
        {C(-0.0, -2.0), "e", "-0.000000e+00-2.000000e+00j"},
        {C(-0.0, -2.0), "g", "-0-2j"},
        {C(-0.0, -2.0), ">20,.2f", "         -0.00-2.00j"},
        {C(-0.0, -2.0), "010",
         "!ValueError: Zero padding is not allowed in complex format specifier"},
        {C(-0.0, -2.0), "=5",
         "!ValueError: '=' alignment flag is not allowed in complex format specifier"},
        {C(-0.0, -2.0), "%", "!ValueError: Unknown format code '%' for object of type 'complex'"},
        {C(-0.0, -2.0), "^15.1e", "-0.0e+00-2.0e+00j"},
        {C(-0.0, -2.0), "n", "-0-2j"},
        {C(1.5, -0.0), "", "(1.5-0j)"},
        {C(1.5, -0.0), "10", "  (1.5-0j)"},
        {C(1.5, -0.0), ".2", "(1.5-0j)"},
        {C(1.5, -0.0), "+", "(+1.5-0j)"},
        {C(1.5, -0.0), ".2f", "1.50-0.00j"},
        {C(1.5, -0.0), "e", "1.500000e+00-0.000000e+00j"},
        {C(1.5, -0.0), "g", "1.5-0j"},
        {C(1.5, -0.0), ">20,.2f", "          1.50-0.00j"},
        {C(1.5, -0.0), "010",
         "!ValueError: Zero padding is not allowed in complex format specifier"},
        {C(1.5, -0.0), "=5",
         "!ValueError: '=' alignment flag is not allowed in complex format specifier"},
        {C(1.5, -0.0), "%", "!ValueError: Unknown format code '%' for object of type 'complex'"},
        {C(1.5, -0.0), "^15.1e", "1.5e+00-0.0e+00j"},
        {C(1.5, -0.0), "n", "1.5-0j"},
        {C(INFINITY, NAN), "", "(inf+nanj)"},
        {C(INFINITY, NAN), "10", "(inf+nanj)"},
        {C(INFINITY, NAN), ".2", "(inf+nanj)"},
        {C(INFINITY, NAN), "+", "(+inf+nanj)"},
        {C(INFINITY, NAN), ".2f", "inf+nanj"},
        {C(INFINITY, NAN), "e", "inf+nanj"},
        {C(INFINITY, NAN), "g", "inf+nanj"},
        {C(INFINITY, NAN), ">20,.2f", "            inf+nanj"},
        {C(INFINITY, NAN), "010",
         "!ValueError: Zero padding is not allowed in complex format specifier"},
        {C(INFINITY, NAN), "=5",
         "!ValueError: '=' alignment flag is not allowed in complex format specifier"},
        {C(INFINITY, NAN), "%",
         "!ValueError: Unknown format code '%' for object of type 'complex'"},
        {C(INFINITY, NAN), "^15.1e", "   inf+nanj    "},
        {C(INFINITY, NAN), "n", "inf+nanj"},
        {S("abc"), "", "abc"},
        {S("abc"), "5", "abc  "},
        {S("abc"), "<6", "abc   "},
        {S("abc"), "^6", " abc  "},
        {S("abc"), "*^9", "***abc***"},
        {S("abc"), "05", "abc00"},
        {S("abc"), "0>5", "00abc"},
        {S("abc"), ".2", "ab"},
        {S("abc"), ".2s", "ab"},
        {S("abc"),
         "\xc3"
         "\xa9"
         "<6",
         "abc\xc3"
         "\xa9"
         "\xc3"
         "\xa9"
         "\xc3"
         "\xa9"
         ""},
        {S("abc"), "+", "!ValueError: Sign not allowed in string format specifier"},
        {S("abc"), " ", "!ValueError: Space not allowed in string format specifier"},
        {S("abc"), "#", "!ValueError: Alternate form (#) not allowed in string format specifier"},
        {S("abc"), "=5", "!ValueError: '=' alignment not allowed in string format specifier"},
        {S("abc"), "z",
         "!ValueError: Negative zero coercion (z) not allowed in string format specifier"},
        {S("abc"), "d", "!ValueError: Unknown format code 'd' for object of type 'str'"},
        {S("abc"), ",", "!ValueError: Cannot specify ',' with 's'."},
        {S("abc"), "10x5", "!ValueError: Invalid format specifier '10x5' for object of type 'str'"},
        {S("h\xc3"
           "\xa9"
           "llo"),
         "",
         "h\xc3"
         "\xa9"
         "llo"},
        {S("h\xc3"
           "\xa9"
           "llo"),
         "5",
         "h\xc3"
         "\xa9"
         "llo"},
        {S("h\xc3"
           "\xa9"
           "llo"),
         "<6",
         "h\xc3"
         "\xa9"
         "llo "},
        {S("h\xc3"
           "\xa9"
           "llo"),
         "^6",
         "h\xc3"
         "\xa9"
         "llo "},
        {S("h\xc3"
           "\xa9"
           "llo"),
         "*^9",
         "**h\xc3"
         "\xa9"
         "llo**"},
        {S("h\xc3"
           "\xa9"
           "llo"),
         "05",
         "h\xc3"
         "\xa9"
         "llo"},
        {S("h\xc3"
           "\xa9"
           "llo"),
         "0>5",
         "h\xc3"
         "\xa9"
         "llo"},
        {S("h\xc3"
           "\xa9"
           "llo"),
         ".2",
         "h\xc3"
         "\xa9"
         ""},
        {S("h\xc3"
           "\xa9"
           "llo"),
         ".2s",
         "h\xc3"
         "\xa9"
         ""},
        {S("h\xc3"
           "\xa9"
           "llo"),
         "\xc3"
         "\xa9"
         "<6",
         "h\xc3"
         "\xa9"
         "llo\xc3"
         "\xa9"
         ""},
        {S("h\xc3"
           "\xa9"
           "llo"),
         "+", "!ValueError: Sign not allowed in string format specifier"},
        {S("h\xc3"
           "\xa9"
           "llo"),
         " ", "!ValueError: Space not allowed in string format specifier"},
        {S("h\xc3"
           "\xa9"
           "llo"),
         "#", "!ValueError: Alternate form (#) not allowed in string format specifier"},
        {S("h\xc3"
           "\xa9"
           "llo"),
         "=5", "!ValueError: '=' alignment not allowed in string format specifier"},
        {S("h\xc3"
           "\xa9"
           "llo"),
         "z", "!ValueError: Negative zero coercion (z) not allowed in string format specifier"},
        {S("h\xc3"
           "\xa9"
           "llo"),
         "d", "!ValueError: Unknown format code 'd' for object of type 'str'"},
        {S("h\xc3"
           "\xa9"
           "llo"),
         ",", "!ValueError: Cannot specify ',' with 's'."},
        {S("h\xc3"
           "\xa9"
           "llo"),
         "10x5", "!ValueError: Invalid format specifier '10x5' for object of type 'str'"},
        {S(""), "", ""},
        {S(""), "5", "     "},
        {S(""), "<6", "      "},
        {S(""), "^6", "      "},
        {S(""), "*^9", "*********"},
        {S(""), "05", "00000"},
        {S(""), "0>5", "00000"},
        {S(""), ".2", ""},
        {S(""), ".2s", ""},
        {S(""),
         "\xc3"
         "\xa9"
         "<6",
         "\xc3"
         "\xa9"
         "\xc3"
         "\xa9"
         "\xc3"
         "\xa9"
         "\xc3"
         "\xa9"
         "\xc3"
         "\xa9"
         "\xc3"
         "\xa9"
         ""},
        {S(""), "+", "!ValueError: Sign not allowed in string format specifier"},
        {S(""), " ", "!ValueError: Space not allowed in string format specifier"},
        {S(""), "#", "!ValueError: Alternate form (#) not allowed in string format specifier"},
        {S(""), "=5", "!ValueError: '=' alignment not allowed in string format specifier"},
        {S(""), "z",
         "!ValueError: Negative zero coercion (z) not allowed in string format specifier"},
        {S(""), "d", "!ValueError: Unknown format code 'd' for object of type 'str'"},
        {S(""), ",", "!ValueError: Cannot specify ',' with 's'."},
        {S(""), "10x5", "!ValueError: Invalid format specifier '10x5' for object of type 'str'"},
        {Dec(12345678, 4), "", "1234.5678"},
        {Dec(12345678, 4), "010", "01234.5678"},
        {Dec(12345678, 4), ",.2f", "1,234.57"},
        {Dec(12345678, 4), ".0", "1E+3"},
        {Dec(12345678, 4), "e", "1.2345678e+3"},
        {Dec(12345678, 4), ".3e", "1.235e+3"},
        {Dec(12345678, 4), "g", "1234.5678"},
        {Dec(12345678, 4), ".2g", "1.2e+3"},
        {Dec(12345678, 4), "%", "123456.78%"},
        {Dec(12345678, 4), ".1%", "123456.8%"},
        {Dec(12345678, 4), "n", "1234.5678"},
        {Dec(12345678, 4), "+", "+1234.5678"},
        {Dec(12345678, 4), "^12", " 1234.5678  "},
        {Dec(12345678, 4), "10.2E", "   1.23E+3"},
        {Dec(12345678, 4), "#", "!ValueError: invalid format string"},
        {Dec(12345678, 4), "<05", "!ValueError: invalid format string"},
        {Dec(12345678, 4), "z.1f", "1234.6"},
        {Dec(12345678, 4), "f", "1234.5678"},
        {Dec(12345678, 4), ".1f", "1234.6"},
        {Dec(0, 2, value::DecimalKind::NegZero), "", "-0.00"},
        {Dec(0, 2, value::DecimalKind::NegZero), "010", "-000000.00"},
        {Dec(0, 2, value::DecimalKind::NegZero), ",.2f", "-0.00"},
        {Dec(0, 2, value::DecimalKind::NegZero), ".0", "-0.00"},
        {Dec(0, 2, value::DecimalKind::NegZero), "e", "-0e-2"},
        {Dec(0, 2, value::DecimalKind::NegZero), ".3e", "-0.000e+1"},
        {Dec(0, 2, value::DecimalKind::NegZero), "g", "-0.00"},
        {Dec(0, 2, value::DecimalKind::NegZero), ".2g", "-0.00"},
        {Dec(0, 2, value::DecimalKind::NegZero), "%", "-0%"},
        {Dec(0, 2, value::DecimalKind::NegZero), ".1%", "-0.0%"},
        {Dec(0, 2, value::DecimalKind::NegZero), "n", "-0.00"},
        {Dec(0, 2, value::DecimalKind::NegZero), "+", "-0.00"},
        {Dec(0, 2, value::DecimalKind::NegZero), "^12", "   -0.00    "},
        {Dec(0, 2, value::DecimalKind::NegZero), "10.2E", "  -0.00E+0"},
        {Dec(0, 2, value::DecimalKind::NegZero), "#", "!ValueError: invalid format string"},
        {Dec(0, 2, value::DecimalKind::NegZero), "<05", "!ValueError: invalid format string"},
        {Dec(0, 2, value::DecimalKind::NegZero), "z.1f", "0.0"},
        {Dec(0, 2, value::DecimalKind::NegZero), "f", "-0.00"},
        {Dec(0, 2, value::DecimalKind::NegZero), ".1f", "-0.0"},
        {Dec(1, -5), "", "1E+5"},
        {Dec(1, -5), "010", "0000001E+5"},
        {Dec(1, -5), ",.2f", "100,000.00"},
        {Dec(1, -5), ".0", "1E+5"},
        {Dec(1, -5), "e", "1e+5"},
        {Dec(1, -5), ".3e", "1.000e+5"},
        {Dec(1, -5), "g", "1e+5"},
        {Dec(1, -5), ".2g", "1e+5"},
        {Dec(1, -5), "%", "10000000%"},
        {Dec(1, -5), ".1%", "10000000.0%"},
        {Dec(1, -5), "n", "1e+5"},
        {Dec(1, -5), "+", "+1E+5"},
        {Dec(1, -5), "^12", "    1E+5    "},
        {Dec(1, -5), "10.2E", "   1.00E+5"},
        {Dec(1, -5), "#", "!ValueError: invalid format string"},
        {Dec(1, -5), "<05", "!ValueError: invalid format string"},
        {Dec(1, -5), "z.1f", "100000.0"},
        {Dec(1, -5), "f", "100000"},
        {Dec(1, -5), ".1f", "100000.0"},
        {Dec(-12345, 9), "", "-0.000012345"},
        {Dec(-12345, 9), "010", "-0.000012345"},
        {Dec(-12345, 9), ",.2f", "-0.00"},
        {Dec(-12345, 9), ".0", "-0.00001"},
        {Dec(-12345, 9), "e", "-1.2345e-5"},
        {Dec(-12345, 9), ".3e", "-1.234e-5"},
        {Dec(-12345, 9), "g", "-0.000012345"},
        {Dec(-12345, 9), ".2g", "-0.000012"},
        {Dec(-12345, 9), "%", "-0.0012345%"},
        {Dec(-12345, 9), ".1%", "-0.0%"},
        {Dec(-12345, 9), "n", "-0.000012345"},
        {Dec(-12345, 9), "+", "-0.000012345"},
        {Dec(-12345, 9), "^12", "-0.000012345"},
        {Dec(-12345, 9), "10.2E", "  -1.23E-5"},
        {Dec(-12345, 9), "#", "!ValueError: invalid format string"},
        {Dec(-12345, 9), "<05", "!ValueError: invalid format string"},
        {Dec(-12345, 9), "z.1f", "0.0"},
        {Dec(-12345, 9), "f", "-0.000012345"},
        {Dec(-12345, 9), ".1f", "-0.0"},
        {Dec(2675, 3), "", "2.675"},
        {Dec(2675, 3), "010", "000002.675"},
        {Dec(2675, 3), ",.2f", "2.68"},
        {Dec(2675, 3), ".0", "3"},
        {Dec(2675, 3), "e", "2.675e+0"},
        {Dec(2675, 3), ".3e", "2.675e+0"},
        {Dec(2675, 3), "g", "2.675"},
        {Dec(2675, 3), ".2g", "2.7"},
        {Dec(2675, 3), "%", "267.5%"},
        {Dec(2675, 3), ".1%", "267.5%"},
        {Dec(2675, 3), "n", "2.675"},
        {Dec(2675, 3), "+", "+2.675"},
        {Dec(2675, 3), "^12", "   2.675    "},
        {Dec(2675, 3), "10.2E", "   2.68E+0"},
        {Dec(2675, 3), "#", "!ValueError: invalid format string"},
        {Dec(2675, 3), "<05", "!ValueError: invalid format string"},
        {Dec(2675, 3), "z.1f", "2.7"},
        {Dec(2675, 3), "f", "2.675"},
        {Dec(2675, 3), ".1f", "2.7"},
        {Dec(9997, 2), "", "99.97"},
        {Dec(9997, 2), "010", "0000099.97"},
        {Dec(9997, 2), ",.2f", "99.97"},
        {Dec(9997, 2), ".0", "1E+2"},
        {Dec(9997, 2), "e", "9.997e+1"},
        {Dec(9997, 2), ".3e", "9.997e+1"},
        {Dec(9997, 2), "g", "99.97"},
        {Dec(9997, 2), ".2g", "1.0e+2"},
        {Dec(9997, 2), "%", "9997%"},
        {Dec(9997, 2), ".1%", "9997.0%"},
        {Dec(9997, 2), "n", "99.97"},
        {Dec(9997, 2), "+", "+99.97"},
        {Dec(9997, 2), "^12", "   99.97    "},
        {Dec(9997, 2), "10.2E", "   1.00E+2"},
        {Dec(9997, 2), "#", "!ValueError: invalid format string"},
        {Dec(9997, 2), "<05", "!ValueError: invalid format string"},
        {Dec(9997, 2), "z.1f", "100.0"},
        {Dec(9997, 2), "f", "99.97"},
        {Dec(9997, 2), ".1f", "100.0"},
        {Dec(5, 9), "", "5E-9"},
        {Dec(5, 9), "010", "0000005E-9"},
        {Dec(5, 9), ",.2f", "0.00"},
        {Dec(5, 9), ".0", "5E-9"},
        {Dec(5, 9), "e", "5e-9"},
        {Dec(5, 9), ".3e", "5.000e-9"},
        {Dec(5, 9), "g", "5e-9"},
        {Dec(5, 9), ".2g", "5e-9"},
        {Dec(5, 9), "%", "0.0000005%"},
        {Dec(5, 9), ".1%", "0.0%"},
        {Dec(5, 9), "n", "5e-9"},
        {Dec(5, 9), "+", "+5E-9"},
        {Dec(5, 9), "^12", "    5E-9    "},
        {Dec(5, 9), "10.2E", "   5.00E-9"},
        {Dec(5, 9), "#", "!ValueError: invalid format string"},
        {Dec(5, 9), "<05", "!ValueError: invalid format string"},
        {Dec(5, 9), "z.1f", "0.0"},
        {Dec(5, 9), "f", "0.000000005"},
        {Dec(5, 9), ".1f", "0.0"},
        {Dec(0, 0, value::DecimalKind::Nan), "", "NaN"},
        {Dec(0, 0, value::DecimalKind::Nan), "010", "       NaN"},
        {Dec(0, 0, value::DecimalKind::Nan), ",.2f", "NaN"},
        {Dec(0, 0, value::DecimalKind::Nan), ".0", "NaN"},
        {Dec(0, 0, value::DecimalKind::Nan), "e", "NaN"},
        {Dec(0, 0, value::DecimalKind::Nan), ".3e", "NaN"},
        {Dec(0, 0, value::DecimalKind::Nan), "g", "NaN"},
        {Dec(0, 0, value::DecimalKind::Nan), ".2g", "NaN"},
        {Dec(0, 0, value::DecimalKind::Nan), "%", "NaN%"},
        {Dec(0, 0, value::DecimalKind::Nan), ".1%", "NaN%"},
        {Dec(0, 0, value::DecimalKind::Nan), "n", "NaN"},
        {Dec(0, 0, value::DecimalKind::Nan), "+", "+NaN"},
        {Dec(0, 0, value::DecimalKind::Nan), "^12", "    NaN     "},
        {Dec(0, 0, value::DecimalKind::Nan), "10.2E", "       NaN"},
        {Dec(0, 0, value::DecimalKind::Nan), "#", "!ValueError: invalid format string"},
        {Dec(0, 0, value::DecimalKind::Nan), "<05", "!ValueError: invalid format string"},
        {Dec(0, 0, value::DecimalKind::Nan), "z.1f", "NaN"},
        {Dec(0, 0, value::DecimalKind::Nan), "f", "NaN"},
        {Dec(0, 0, value::DecimalKind::Nan), ".1f", "NaN"},
        {Dec(0, 0, value::DecimalKind::NegInf), "", "-Infinity"},
        {Dec(0, 0, value::DecimalKind::NegInf), "010", " -Infinity"},
        {Dec(0, 0, value::DecimalKind::NegInf), ",.2f", "-Infinity"},
        {Dec(0, 0, value::DecimalKind::NegInf), ".0", "-Infinity"},
        {Dec(0, 0, value::DecimalKind::NegInf), "e", "-Infinity"},
        {Dec(0, 0, value::DecimalKind::NegInf), ".3e", "-Infinity"},
        {Dec(0, 0, value::DecimalKind::NegInf), "g", "-Infinity"},
        {Dec(0, 0, value::DecimalKind::NegInf), ".2g", "-Infinity"},
        {Dec(0, 0, value::DecimalKind::NegInf), "%", "-Infinity%"},
        {Dec(0, 0, value::DecimalKind::NegInf), ".1%", "-Infinity%"},
        {Dec(0, 0, value::DecimalKind::NegInf), "n", "-Infinity"},
        {Dec(0, 0, value::DecimalKind::NegInf), "+", "-Infinity"},
        {Dec(0, 0, value::DecimalKind::NegInf), "^12", " -Infinity  "},
        {Dec(0, 0, value::DecimalKind::NegInf), "10.2E", " -Infinity"},
        {Dec(0, 0, value::DecimalKind::NegInf), "#", "!ValueError: invalid format string"},
        {Dec(0, 0, value::DecimalKind::NegInf), "<05", "!ValueError: invalid format string"},
        {Dec(0, 0, value::DecimalKind::NegInf), "z.1f", "-Infinity"},
        {Dec(0, 0, value::DecimalKind::NegInf), "f", "-Infinity"},
        {Dec(0, 0, value::DecimalKind::NegInf), ".1f", "-Infinity"},
        {None_(), "", "None"},
        {None_(), "5", "!TypeError: unsupported format string passed to NoneType.__format__"},
        {L({}), "", "[]"},
        {L({}), "5", "!TypeError: unsupported format string passed to list.__format__"},
        {T({}), "", "()"},
        {T({}), "5", "!TypeError: unsupported format string passed to tuple.__format__"},
        {D({}), "", "{}"},
        {D({}), "5", "!TypeError: unsupported format string passed to dict.__format__"},
    };
    // The rounding rows deserve care when a failure shows up here. Percent on a float multiplies
    // in binary first, so 1e22 prints 999999999999999983222784 and not a clean power of ten; a
    // decimal merely moves its point, so 99.97 gives "9997%". Decimal ties go to the even digit:
    // 2.675 becomes 2.68, but -1.2345e-5 with ".3e" becomes -1.234e-5. EXPECT_EQ lets the loop
    // carry on after a mismatch, so one run lists all the failing rows. The streamed value and
    // format text identify the row and are evaluated only on failure.
    for (const SpecCase& c : cases)
        EXPECT_EQ(outcome(format_value(c.value, c.spec)), c.expected)
            << repr_of(c.value) << " with '" << c.spec << "'";
}

// Checks both sides of the limit: 10000 is accepted for width and for precision, 10001 is refused
// as a width and 100000000 as a precision. The refusal is a host-facing error and not a Python
// exception, so it has the "!kind3" form. The last checks fix the order: a format text is judged
// against the rules of the value's type before its numbers are held against the limit.
TEST_F(ValueTest, FormatWidthAndPrecisionAreLimited) {
    // A width equal to the maximum is still allowed. The single digit is padded with 9999 spaces,
    // so the size is exactly the requested width.
    EXPECT_EQ(ok(format_value(I(1), "10000")).size(), 10000u);
    // The limit applies to the precision number and not to the length of the result: "1." followed
    // by 10000 zeros is 10002 characters long and still accepted.
    EXPECT_EQ(ok(format_value(F(1.0), ".10000f")).size(), 10002u);
    // Width and precision are checked separately. Precision 1 keeps the one character, and the
    // width then pads it with 9999 spaces to exactly the maximum.
    EXPECT_EQ(ok(format_value(S("a"), "10000.1")).size(), 10000u);
    // The message quotes the requested width and the maximum, so changing the limit means changing
    // this text as well as the sizes above. 10001 is the smallest refused width, which would
    // expose an off-by-one in the comparison.
    const std::string width = "!kind3: format width 10001 exceeds maximum (10000)";
    // 100000000 is far above the limit yet still short enough to be read as a number. A digit run
    // that is too long, such as the twenty nines in the table above, fails earlier with the
    // ValueError about too many decimal digits and would not reach this check.
    const std::string precision = "!kind3: format precision 100000000 exceeds maximum (10000)";
    // The same message is expected whatever the kind of value. A bare width is valid for all five,
    // so nothing else can be reported first. Decimals belong in the list because their format
    // texts follow rules of their own, seen in the table as "invalid format string", and still
    // have to respect the same limit.
    for (const Value& v : {I(1), F(1.0), S("a"), C(1, 2), Dec(15, 1)})
        EXPECT_EQ(outcome(format_value(v, "10001")), width) << repr_of(v);
    // The integer from the loop above is left out on purpose: a precision without a type character
    // is already a ValueError for an int, so the limit would never be reported. That case is
    // checked separately below.
    for (const Value& v : {F(1.0), S("a"), C(1, 2), Dec(15, 1)})
        EXPECT_EQ(outcome(format_value(v, ".100000000")), precision) << repr_of(v);
    // Adding the type character 'f' must not change the answer. With it the request means a
    // hundred million digits after the point, and it is refused with the same message as the form
    // without a type.
    EXPECT_EQ(outcome(format_value(F(1.0), ".100000000f")), precision);
    // A format text CPython refuses is refused with its own error first, whatever its width.
    EXPECT_EQ(outcome(format_value(I(1), ".100000000")),
              "!ValueError: Precision not allowed in integer format specifier");
    // Here the width is one over the limit and the type character is unknown. Expecting the
    // ValueError proves that the type character is looked at before the width is measured against
    // the maximum; swapping those two checks would report the width instead.
    EXPECT_EQ(outcome(format_value(I(1), "10001q")),
              "!ValueError: Unknown format code 'q' for object of type 'int'");
    // The same order holds for strings: the sign is illegal for a string, and that is reported
    // even though the width 10001 is too large as well. Code catching ValueError thus sees the
    // same exception as in CPython.
    EXPECT_EQ(outcome(format_value(S("a"), "+10001")),
              "!ValueError: Sign not allowed in string format specifier");
}

// A short decimal can stand for a very long text, because its exponent costs nothing until fixed
// notation writes out the zeros. Neither the width nor the precision limit catches this, since the
// format texts here ask for no large number. The heap's memory limit has to stop it.
TEST_F(ValueTest, DecimalFixedNotationIsRefusedBeyondTheMemoryLimit) {
    // The limit must be in place before the first formatting call. 20000 lies well between the two
    // sizes tested with "f": the 1001 digits that must succeed and the 100001 digits that must be
    // refused.
    heap.set_limit(20000);
    // Coefficient 1 with -100000 decimal places is 1E+100000, which fixed notation would write as
    // a 1 and 100000 zeros. The test rfind(prefix, 0) == 0 means "starts with", so the rest of the
    // message, which may hold byte counts, is left open.
    EXPECT_EQ(outcome(format_value(Dec(1, -100000), "f")).rfind("!kind3: memory usage", 0), 0u);
    // The opposite direction: 1E-100000 rounded to two places would be a mere four characters, yet
    // it is expected to be refused too. The cost is judged by the size of the exponent and not by
    // the length of the final text, so a shortcut that returns "0.00" here would fail this test.
    EXPECT_EQ(outcome(format_value(Dec(1, 100000), ".2f")).rfind("!kind3: memory usage", 0), 0u);
    // The value refused under "f" is fine under "e", because exponent notation needs nine
    // characters however large the exponent is. The refusal must therefore depend on the notation
    // and not on the value alone.
    EXPECT_EQ(outcome(format_value(Dec(1, -100000), "e")), "1e+100000");
    // A moderate exponent still works under the same limit: a 1 followed by 1000 zeros gives 1001
    // characters. This guards against refusing fixed notation for large exponents in general.
    EXPECT_EQ(outcome(format_value(Dec(1, -1000), "f")).size(), 1001u);
}

namespace {

// A stand-in for the evaluator's hook: instances "format" by returning their format string
// upper-cased, an int for "int", and fall back to the builtin formatting for "none".
quorvane::Result<std::optional<Value>> fake_user_format(const Value&, std::string_view spec) {
    // The empty optional sits inside a successful result, so it is not an error. It says that the
    // hook has no answer for this instance, and the caller is expected to go on to the builtin
    // formatting.
    if (spec == "none") return std::optional<Value>();
    // Hands back a value that is not a string without complaint. Checking the type is the caller's
    // job, and this branch exists to provoke that check.
    if (spec == "int") return std::optional<Value>(Value::from_int(5));
    // The argument is a read-only view that does not own its characters, so the text is copied
    // before it is changed in place.
    std::string upper(spec);
    // std::toupper is undefined for negative arguments other than EOF, and a plain char may be
    // negative for bytes above 127, hence the cast to unsigned char. It returns an int, so the
    // result is cast back.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The new string is wrapped twice, first in an engaged optional meaning "the hook answered"
    // and then in a successful result. The upper-cased text makes the hook's answer easy to tell
    // from builtin output.
    return std::optional<Value>(ok(value::make_str(upper)));
}

} // namespace

// Exercises the three answers a hook can give (a string, a value of the wrong type and no answer)
// and two routes that must avoid it: a builtin kind, and a direct call to format_builtin. The
// format text "abc" is used for the hook and for both bypass checks, so the different outcomes can
// come only from the route taken.
TEST_F(ValueTest, UserFormatComesFirstForInstances) {
    // A local object to which the heap will hold a pointer. It has to stay alive until that
    // pointer is cleared at the end of the test.
    quorvane::ValueHooks hooks;
    // Just the formatting hook is set; the other hooks keep their default state, so this test
    // should not come to depend on them.
    hooks.user_format = fake_user_format;
    // Formatting finds the hook through the heap, since format_value receives nothing but the
    // value and the format text. The pointer must be set before the first format_value call below,
    // otherwise the instance would get the builtin error at once.
    heap.hooks = &hooks;
    // The table supplies the interned symbol that make_class wants next to the plain name. It is
    // declared before the class and so outlives the class handle, because locals are destroyed in
    // reverse order.
    quorvane::SymbolTable symbols;
    // The class name given here is what the expected messages below quote, as in
    // "Point.__format__". Renaming the class means changing those texts too.
    const Value cls = ok(value::make_class("Point", symbols.intern("Point")));
    // The instance gets no formatting method of its own. Whatever custom text comes out must
    // therefore come from the installed hook and not from the class.
    const Value point = ok(value::make_instance(cls));

    // "abc" is not a valid specifier in the builtin mini-language, as the string check further
    // down shows. Getting "ABC" proves that the format text reaches the hook unparsed, so a user
    // type may define its own syntax.
    EXPECT_EQ(outcome(format_value(point, "abc")), "ABC");
    // The hook succeeds with the integer 5, and the caller must turn that into a TypeError naming
    // the type it received. Converting the integer to text silently would hide a mistake that
    // CPython reports.
    EXPECT_EQ(outcome(format_value(point, "int")),
              "!TypeError: __format__ must return a str, not int");
    // With no answer from the hook, the builtin path takes over and refuses the format text
    // because it is not empty. The message has the same shape as for None, lists, tuples and dicts
    // in the table, with the class name in place of the builtin type name.
    EXPECT_EQ(outcome(format_value(point, "none")),
              "!TypeError: unsupported format string passed to Point.__format__");
    // Builtin kinds never reach the hook.
    EXPECT_EQ(outcome(format_value(S("x"), "abc")),
              "!ValueError: Invalid format specifier 'abc' for object of type 'str'");
    // The builtin __format__ of an instance is object's.
    EXPECT_EQ(outcome(quorvane::eval::format::format_builtin(point, "abc")),
              "!TypeError: unsupported format string passed to Point.__format__");
    // The heap is not local to this test body, but the hooks object is and dies when the body
    // ends. Clearing the pointer first keeps anything that still uses the heap from following a
    // dangling address. EXPECT failures do not leave the function, so this line is reached even
    // after one of the checks above has failed.
    heap.hooks = nullptr;
}

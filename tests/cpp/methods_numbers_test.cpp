// int and float methods against CPython 3.11.
#include "methods_test_support.hpp"

using namespace qvtest;

// Runs int and float methods from tables and compares the text that call() returns. Keyword
// arguments are tried outside the int table, since its rows carry positional ones only. The float
// loop has a second way of checking, used for rows whose expected text is left empty.
TEST_F(MethodsTest, IntMethods) {
    // bit_length and bit_count work on the magnitude, so -7 (binary 111) gives 3 for both. A
    // negative exponent with a modulus uses the inverse: 3 * 5 = 15 leaves 1 modulo 7, hence 5.
    // The result takes the sign of the modulus: 1024 leaves 2 modulo 7, so modulo -7 it is 2 - 7 =
    // -5. Rounding to hundreds sends ties to the even hundred: 12350 to 12400, 12250 to 12200.
    Case cases[] = {
        {I(-7), "bit_length", {}, "3"},
        {I(-7), "bit_count", {}, "3"},
        {Big("-100000000000000000000"), "bit_length", {}, "67"},
        {B(true), "as_integer_ratio", {}, "(1, 1)"},
        {I(255), "to_bytes", {I(2), S("little")}, "b'\\xff\\x00'"},
        {I(-1),
         "to_bytes",
         {I(2), S("big"), B(true)},
         "!TypeError: to_bytes() takes at most 2 positional arguments (3 given)"},
        {I(256), "to_bytes", {}, "!OverflowError: int too big to convert"},
        {I(-1), "to_bytes", {}, "!OverflowError: can't convert negative int to unsigned"},
        {I(1),
         "to_bytes",
         {I(1), S("middle")},
         "!ValueError: byteorder must be either 'little' or 'big'"},
        {I(0),
         "from_bytes",
         {Bytes("\xff\xfe"), S("little"), B(true)},
         "!TypeError: from_bytes() takes at most 2 positional arguments (3 given)"},
        {I(0), "from_bytes", {L({I(1), I(0)})}, "256"},
        {I(2), "__pow__", {I(3), I(5)}, "3"},
        {I(3), "__pow__", {I(-1), I(7)}, "5"},
        {I(2), "__pow__", {I(10), I(-7)}, "-5"},
        {I(2), "__pow__", {I(3), I(0)}, "!ValueError: pow() 3rd argument cannot be 0"},
        {I(12350), "__round__", {I(-2)}, "12400"},
        {I(12250), "__round__", {I(-2)}, "12200"},
        {I(-5), "__abs__", {}, "5"},
        {I(1), "bit_length", {I(1)}, "!TypeError: int.bit_length() takes no arguments (1 given)"},
    };
    for (auto& c : cases) EXPECT_EQ(call(c.receiver, c.method, c.args), c.expected) << c.method;
    EXPECT_EQ(call(I(1), "to_bytes", {}, {{"foo", I(1)}}),
              "!TypeError: 'foo' is an invalid keyword argument for to_bytes()");
    // signed is accepted by keyword only; the table shows it refused as a third positional
    // argument. In one byte, -2 is 256 - 2 = 254, or 0xfe.
    EXPECT_EQ(call(I(-2), "to_bytes", {I(1)}, {{"signed", B(true)}}), "b'\\xfe'");
}

TEST_F(MethodsTest, FloatMethods) {
    // 2.675 rounds to 2.67 because the nearest double lies slightly below 2.675, so this is no
    // tie.
    Case cases[] = {
        {F(2.0), "is_integer", {}, "True"},
        {F(0.1), "as_integer_ratio", {}, "(3602879701896397, 36028797018963968)"},
        {F(-0.5), "as_integer_ratio", {}, "(-1, 2)"},
        {F(1e300), "as_integer_ratio", {}, ""},
        {F(INFINITY),
         "as_integer_ratio",
         {},
         "!OverflowError: cannot convert Infinity to integer ratio"},
        {F(1.0), "hex", {}, "'0x1.0000000000000p+0'"},
        {F(0), "fromhex", {S("0x1.8p1")}, "3.0"},
        {F(0), "fromhex", {S("x")}, "!ValueError: invalid hexadecimal floating-point string"},
        {F(2.675), "__round__", {I(2)}, "2.67"},
        {F(2.5), "__round__", {}, "2"},
        {F(-0.5), "__round__", {}, "0"},
        {F(1e300), "__floor__", {}, ""},
        {F(-2.5), "__floor__", {}, "-3"},
        {F(2.5), "__ceil__", {}, "3"},
        {F(-2.5), "__int__", {}, "-2"},
        {F(NAN), "__trunc__", {}, "!ValueError: cannot convert float NaN to integer"},
        {F(1.5), "hex", {I(1)}, "!TypeError: float.hex() takes no arguments (1 given)"},
    };
    for (auto& c : cases) {
        std::string got = call(c.receiver, c.method, c.args);
        // The exact text for 1e300 is very long, so only its first character is checked: "(" for
        // the ratio tuple, "1" for the integer from __floor__. An exception would start with "!"
        // and fail here too.
        if (std::string(c.expected).empty())
            EXPECT_EQ(got.substr(0, 1), c.method[0] == 'a' ? "(" : "1") << c.method;
        else
            EXPECT_EQ(got, c.expected) << c.method;
    }
}

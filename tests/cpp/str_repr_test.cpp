// Expected texts were printed by CPython 3.11 (repr, ascii, str methods, unicodedata).
#include <gtest/gtest.h>

#include <string>

#include "text/str_repr.hpp"
#include "text/unicode.hpp"

namespace text = quorvane::text;
namespace unicode = quorvane::unicode;

// Checks the quoted text forms of str and bytes values and the code point functions they rest on.
// The strings hold UTF-8 that may also encode lone surrogates in three bytes. A string case passes
// through repr_str, and ascii_escaped then works on that result, so quotes and control characters
// are settled before non-ASCII text is escaped. The Unicode tests decode a text, encode it back
// and look up properties, with character data that stops at 14.0.
TEST(StrRepr, ReprAndAscii) {
    struct Case {
        const char* utf8;
        const char* repr;
        const char* ascii;
    };
    // A hex escape in a C++ literal takes each hex digit that follows it, so the surrogate case
    // with a trailing b splits its literal in two.
    const Case cases[] = {
        {"", "''", "''"},
        {"'", "\"'\"", "\"'\""},
        {"\"", "'\"'", "'\"'"},
        {"'\"", "'\\'\"'", "'\\'\"'"}, // both quotes: single, the single escaped
        {"it's", "\"it's\"", "\"it's\""},
        {"a\\b", "'a\\\\b'", "'a\\\\b'"},
        {"\t\n\r", "'\\t\\n\\r'", "'\\t\\n\\r'"},
        {"\x01\x07\x1b\x7f", "'\\x01\\x07\\x1b\\x7f'", "'\\x01\\x07\\x1b\\x7f'"},
        {"\xc2\x80\xc2\x9f\xc2\xa0\xc2\xad\xc3\xa9\xc3\xbf",
         "'\\x80\\x9f\\xa0\\xad\xc3\xa9\xc3\xbf'", "'\\x80\\x9f\\xa0\\xad\\xe9\\xff'"},
        {"e\xcc\x81", "'e\xcc\x81'", "'e\\u0301'"}, // combining mark: printable
        {"\xe2\x80\x8b\xe2\x80\x8d", "'\\u200b\\u200d'", "'\\u200b\\u200d'"}, // Cf
        {"\xe2\x80\xa8\xe2\x80\xa9", "'\\u2028\\u2029'", "'\\u2028\\u2029'"}, // Zl, Zp
        {"\xe3\x80\x80", "'\\u3000'", "'\\u3000'"},                           // Zs
        {"\xef\xbb\xbf", "'\\ufeff'", "'\\ufeff'"},
        {"\xe2\x82\xac", "'\xe2\x82\xac'", "'\\u20ac'"},
        {"\xed\xa0\x80", "'\\ud800'", "'\\ud800'"}, // lone surrogate
        {"a\xed\xbf\xbf"
         "b",
         "'a\\udfffb'", "'a\\udfffb'"},
        {"\xee\x80\x80", "'\\ue000'", "'\\ue000'"},             // private use
        {"\xf3\xb0\x80\x80", "'\\U000f0000'", "'\\U000f0000'"}, // astral private use
        {"\xf4\x8f\xbf\xbf", "'\\U0010ffff'", "'\\U0010ffff'"},
        {"\xf0\x9f\x98\x80", "'\xf0\x9f\x98\x80'", "'\\U0001f600'"}, // emoji
        {"\xcd\xb8", "'\\u0378'", "'\\u0378'"},                      // unassigned
        {"\xf0\x9f\xa9\xb5", "'\\U0001fa75'", "'\\U0001fa75'"},      // assigned after 14.0
        {"\xe0\xa1\xb0", "'\xe0\xa1\xb0'", "'\\u0870'"},             // assigned in 14.0
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text::repr_str(c.utf8), c.repr) << c.repr;
        // The input is the repr, not the raw text: an é that repr_str leaves as it is becomes \xe9
        // only here.
        EXPECT_EQ(*text::ascii_escaped(text::repr_str(c.utf8)), c.ascii) << c.ascii;
    }
    // The length is passed because a constructor taking only the pointer would stop at the NUL and
    // drop the b.
    EXPECT_EQ(text::repr_str(std::string("a\0b", 3)), "'a\\x00b'");
}

TEST(StrRepr, Bytes) {
    EXPECT_EQ(text::repr_bytes(""), "b''");
    EXPECT_EQ(text::repr_bytes("'"), "b\"'\"");
    EXPECT_EQ(text::repr_bytes("\""), "b'\"'");
    EXPECT_EQ(text::repr_bytes("'\""), "b'\\'\"'");
    EXPECT_EQ(text::repr_bytes(std::string("\0A\x7f", 3)), "b'\\x00A\\x7f'");
    EXPECT_EQ(text::repr_bytes("\t\n\r\\"), "b'\\t\\n\\r\\\\'");
    // Bytes from 0x80 up are escaped one by one, never decoded as UTF-8. Space and tilde, the two
    // ends of printable ASCII, stay as they are.
    EXPECT_EQ(text::repr_bytes("\x80\xff ~"), "b'\\x80\\xff ~'");
}

TEST(Unicode, DecodeAndEncode) {
    const std::string text = "a\xc3\xa9\xe2\x82\xac\xed\xa0\x80\xf0\x9f\x98\x80";
    std::u32string decoded;
    // decode moves pos past the bytes it used, so the loop has no step of its own: 1, 2, 3, 3 and
    // 4 bytes give five code points.
    for (std::size_t pos = 0; pos < text.size();) decoded.push_back(unicode::decode(text, pos));
    EXPECT_EQ(decoded, (std::u32string{U'a', 0xE9, 0x20AC, 0xD800, 0x1F600}));
    std::string encoded;
    for (char32_t c : decoded) unicode::append_utf8(encoded, c);
    EXPECT_EQ(encoded, text);
    EXPECT_EQ(unicode::code_point_count(text), 5u);
    EXPECT_EQ(unicode::max_code_point(text), 0x1F600u);
    EXPECT_FALSE(unicode::is_ascii(text));
    EXPECT_TRUE(unicode::is_ascii("plain"));

    // Malformed input never reads past the end: one replacement per bad byte.
    for (const char* bad : {"\xc3", "\xe2\x82", "\xff", "\xc0\x80", "\xf4\x90\x80\x80"}) {
        const std::string s = bad;
        std::size_t pos = 0;
        // The overlong C0 80 and F4 90 80 80, which would be 0x110000 and so past the last code
        // point, are refused like truncated input.
        EXPECT_EQ(unicode::decode(s, pos), unicode::REPLACEMENT) << s.size();
        // Even where the lead byte promises more, one byte is consumed, so a decoding loop makes
        // progress on bad input.
        EXPECT_EQ(pos, 1u);
    }
}

TEST(Unicode, Properties) {
    using G = unicode::GeneralCategory;
    EXPECT_EQ(unicode::general_category(U'A'), G::Lu);
    EXPECT_EQ(unicode::general_category(0x0301), G::Mn);
    EXPECT_EQ(unicode::general_category(0x0663), G::Nd);
    EXPECT_EQ(unicode::general_category(0xD800), G::Cs);
    EXPECT_EQ(unicode::general_category(0xE000), G::Co);
    EXPECT_EQ(unicode::general_category(0x0378), G::Cn);
    EXPECT_EQ(unicode::general_category(0x1FA75), G::Cn); // assigned after 14.0
    EXPECT_EQ(unicode::category_name(G::Zs), "Zs");
    // The plain space is printable although its category is Zs; the no-break space below shares
    // that category and is not.
    EXPECT_TRUE(unicode::is_printable(U' '));
    EXPECT_FALSE(unicode::is_printable(0xA0));
    EXPECT_TRUE(unicode::is_space(0x1C));
    EXPECT_TRUE(unicode::is_space(0x85));
    EXPECT_TRUE(unicode::is_space(0x3000));
    EXPECT_FALSE(unicode::is_space(0x200B));
    EXPECT_EQ(unicode::decimal_value(0x0663), 3);
    EXPECT_EQ(unicode::decimal_value(0x00B2), -1); // superscript two is a digit, not decimal
    EXPECT_EQ(unicode::decimal_value(0x216B), -1); // roman numeral twelve
}

// bytes and bytearray methods, and decoding with each error handler, against CPython 3.11.
#include "methods_test_support.hpp"
#include "objects/array_body.hpp"
#include "types/array_items.hpp"

using namespace qvtest;
using namespace std::literals;

// Each row calls a method on a receiver and compares the repr of the result; an expected text
// starting with "!" is the error type and message instead.
TEST_F(MethodsTest, BytesMethods) {
    // Some literals are cut in two because a hex escape would otherwise swallow the following "b".
    // Byte 0x0b separates words here but 0x1c does not, unlike in str. Replacing the empty pattern
    // inserts before each byte and at the end. Centring with 3 bytes of padding puts 2 on the left
    // for width 5, but 1 for width 4. In find, an integer stands for a byte value, and starting at
    // 2 skips the match at 1. Groups in hex are counted from the right, so the short one comes
    // first.
    Case cases[] = {
        {Bytes("a  b"), "split", {}, "[b'a', b'b']"},
        {Bytes("a\x0b"
               "b"),
         "split",
         {},
         "[b'a', b'b']"},
        {Bytes("a\x1c"
               "b"),
         "split",
         {},
         "[b'a\\x1cb']"},
        {Bytes("abc"), "split", {None_()}, "[b'abc']"},
        {Bytes("a,b,c"), "rsplit", {Bytes(","), I(1)}, "[b'a,b', b'c']"},
        {Bytes("a"), "split", {S("a")}, "!TypeError: a bytes-like object is required, not 'str'"},
        {Bytes("aaa"), "replace", {Bytes("a"), Bytes("b"), I(2)}, "b'bba'"},
        {Bytes("ab"), "replace", {Bytes(""), Bytes("-")}, "b'-a-b-'"},
        {Bytes("ab"), "center", {I(5)}, "b'  ab '"},
        {Bytes("a"), "center", {I(4)}, "b' a  '"},
        {Bytes("a"),
         "center",
         {I(3), Bytes("xy")},
         "!TypeError: center() argument 2 must be a byte string of length 1, not bytes"},
        {Bytes("abcb"), "find", {I('b'), I(2)}, "3"},
        {Bytes("a"),
         "find",
         {S("a")},
         "!TypeError: argument should be integer or bytes-like object, not 'str'"},
        {Bytes("a"), "count", {I(300)}, "!ValueError: byte must be in range(0, 256)"},
        {Bytes("a"), "index", {Bytes("z")}, "!ValueError: subsection not found"},
        {Bytes("a"),
         "startswith",
         {S("a")},
         "!TypeError: startswith first arg must be bytes or a tuple of bytes, not str"},
        {Bytes(" xy "), "strip", {}, "b'xy'"},
        {Bytes("-"), "join", {L({Bytes("a"), Bytes("b")})}, "b'a-b'"},
        {Bytes("-"),
         "join",
         {L({S("a")})},
         "!TypeError: sequence item 0: expected a bytes-like object, str found"},
        {Bytes("hello wORLD"), "title", {}, "b'Hello World'"},
        {Bytes("abc"), "hex", {S(":")}, "'61:62:63'"},
        {Bytes("abcde"), "hex", {S(":"), I(2)}, "'61:6263:6465'"},
        {Bytes(""), "fromhex", {S("61 62")}, "b'ab'"},
        {Bytes(""),
         "fromhex",
         {S("zz")},
         "!ValueError: non-hexadecimal number found in fromhex() arg at position 0"},
        {Bytes("a:b"), "partition", {Bytes(":")}, "(b'a', b':', b'b')"},
        {Bytes("ABC"), "isupper", {}, "True"},
        {Bytes("-12"), "zfill", {I(5)}, "b'-0012'"},
    };
    for (auto& c : cases) EXPECT_EQ(call(c.receiver, c.method, c.args), c.expected) << c.method;
}

TEST_F(MethodsTest, BytearrayMutatesAndCharges) {
    Value ba = ok(value::make_bytearray("ab"));
    // Taken while the array holds 2 bytes; the later figures are relative to this, at one byte per
    // item.
    std::uint64_t before = heap.accounted();
    EXPECT_EQ(call(ba, "append", {I(99)}), "None");
    EXPECT_EQ(call(ba, "extend", {L({I(1), I(2)})}), "None");
    EXPECT_EQ(heap.accounted(), before + 3);
    // The valid 1 comes before the bad 300 but is not kept either: the extend takes effect as a
    // whole or not at all.
    EXPECT_EQ(call(ba, "extend", {L({I(1), I(300)})}),
              "!ValueError: byte must be in range(0, 256)");
    EXPECT_EQ(heap.accounted(), before + 3); // a failing extend adds nothing
    EXPECT_EQ(call(ba, "append", {I(256)}), "!ValueError: byte must be in range(0, 256)");
    // 120 is "x", placed in front, and the 99 appended earlier is "c", which gives the repr below.
    EXPECT_EQ(call(ba, "insert", {I(0), I(120)}), "None");
    EXPECT_EQ(repr_of(ba), "bytearray(b'xabc\\x01\\x02')");
    EXPECT_EQ(call(ba, "pop"), "2");
    EXPECT_EQ(call(ba, "remove", {I(9)}), "!ValueError: value not found in bytearray");
    // The result is a new bytearray and the receiver keeps its lower case, which is why the split
    // that follows still finds "b".
    EXPECT_EQ(call(ba, "upper"), "bytearray(b'XABC\\x01')");
    // The pieces take the type of the receiver, not that of the bytes separator.
    EXPECT_EQ(call(ba, "split", {Bytes("b")}), "[bytearray(b'xa'), bytearray(b'c\\x01')]");
    EXPECT_EQ(call(ba, "clear"), "None");
    // Clearing also releases the 2 bytes the array was created with, so the account falls below
    // the starting figure by 2, and only the object's own charge remains.
    EXPECT_EQ(heap.accounted(), before - 2);
    EXPECT_EQ(call(ba, "pop"), "!IndexError: pop from empty bytearray");
}

TEST_F(MethodsTest, DecodingWithErrorHandlers) {
    struct {
        std::string_view data;
        const char* encoding;
        const char* errors;
        const char* expected;
    } cases[] = {
        {"a\xc3\xa9", "utf-8", "strict", "'aé'"},
        {"\xe2\x82x", "utf8", "strict",
         "!UnicodeDecodeError: 'utf-8' codec can't decode bytes in position 0-1: invalid "
         "continuation byte"},
        {"\xe2\x82", "utf-8", "strict",
         "!UnicodeDecodeError: 'utf-8' codec can't decode bytes in position 0-1: unexpected end "
         "of data"},
        {"\xed\xa0\x80", "utf-8", "strict",
         "!UnicodeDecodeError: 'utf-8' codec can't decode byte 0xed in position 0: invalid "
         "continuation byte"},
        {"a\xff"
         "b",
         "utf-8", "replace", "'a\ufffdb'"},
        {"a\xff"
         "b",
         "utf-8", "ignore", "'ab'"},
        {"a\xff", "utf-8", "backslashreplace", "'a\\\\xff'"},
        {"a\xff", "ascii", "surrogateescape", "'a\\udcff'"},
        {"\xed\xa0\x80", "utf-8", "surrogatepass", "'\\ud800'"},
        {"a\xff", "ascii", "strict",
         "!UnicodeDecodeError: 'ascii' codec can't decode byte 0xff in position 1: ordinal not in "
         "range(128)"},
        {"a\xff", "ascii", "bogus", "!LookupError: unknown error handler name 'bogus'"},
        {"\xe9", "l1", "strict", "'é'"},
        {"a", "utf-16", "strict",
         "!UnicodeDecodeError: 'utf-16-le' codec can't decode byte 0x61 in position 0: truncated "
         "data"},
        {"\xff\xfe"
         "a\x00"sv,
         "utf-16", "strict", "'a'"},
        {"\xfe\xff\x00"
         "a"sv,
         "UTF-16", "strict", "'a'"},
        {"\x00\xd8"
         "a\x00"sv,
         "utf-16-le", "strict",
         "!UnicodeDecodeError: 'utf-16-le' codec can't decode bytes in position 0-1: illegal "
         "UTF-16 surrogate"},
        {"\xff\xfe\x00"sv, "utf-16", "replace", "'\ufffd'"},
        {"abc", "utf-32", "strict",
         "!UnicodeDecodeError: 'utf-32-le' codec can't decode bytes in position 0-2: truncated "
         "data"},
        {"\\101\\x41\\u0041\\n\\q", "unicode_escape", "strict", "'AAA\\n\\\\q'"},
        {"a\\x4", "unicode_escape", "strict",
         "!UnicodeDecodeError: 'unicodeescape' codec can't decode bytes in position 1-3: "
         "truncated \\xXX escape"},
        {"\\", "unicode_escape", "strict",
         "!UnicodeDecodeError: 'unicodeescape' codec can't decode byte 0x5c in position 0: \\ at "
         "end of string"},
        {"\\u20ac\\n", "raw_unicode_escape", "strict", "'€\\\\n'"},
    };
    for (auto& c : cases)
        EXPECT_EQ(call(Bytes(c.data), "decode", {S(c.encoding), S(c.errors)}), c.expected)
            << c.data << " " << c.encoding;
    // The type of the encoding argument is checked, so an integer is a TypeError and not an
    // unknown encoding.
    EXPECT_EQ(call(Bytes("a"), "decode", {I(1)}),
              "!TypeError: decode() argument 'encoding' must be str, not int");
}

TEST_F(MethodsTest, ArrayItemsAreCheckedByTypeCode) {
    // Type code 'b' is a signed char, with a range of -128 to 127.
    Value a = ok(quorvane::types::make_array_of('b', {I(1)}));
    EXPECT_EQ(call(a, "append", {I(1000)}), "!OverflowError: signed char is greater than maximum");
    EXPECT_EQ(call(a, "append", {F(1.5)}),
              "!TypeError: 'float' object cannot be interpreted as an integer");
    // Unlike a bytearray, an array keeps the items added before the bad one: 2 stays and -200 is
    // refused, as the repr below shows.
    EXPECT_EQ(call(a, "extend", {L({I(2), I(-200)})}),
              "!OverflowError: signed char is less than minimum");
    EXPECT_EQ(repr_of(a), "array('b', [1, 2])");
    EXPECT_EQ(call(a, "extend", {L({I(2), I(3)})}), "None");
    EXPECT_EQ(call(a, "pop", {I(0)}), "1");
    EXPECT_EQ(call(a, "remove", {I(9)}), "!ValueError: array.remove(x): x not in array");
    // The other array is empty, so the refusal comes from the type codes and not from any item.
    EXPECT_EQ(call(a, "extend", {ok(quorvane::types::make_array_of('i', {}))}),
              "!TypeError: can only extend with array of same kind");
    Value q = ok(quorvane::types::make_array_of('Q', {}));
    // The largest unsigned 64-bit value does not fit a signed 64-bit integer, so it is passed as a
    // big integer.
    EXPECT_EQ(call(q, "append", {Big("18446744073709551615")}), "None");
    EXPECT_EQ(call(q, "append", {I(-1)}), "!OverflowError: can't convert negative int to unsigned");
    Value d = ok(quorvane::types::make_array_of('d', {}));
    // An integer is accepted by a double array and converted when stored, so it is read back as
    // 2.0.
    EXPECT_EQ(call(d, "append", {I(2)}), "None");
    EXPECT_EQ(call(d, "tolist"), "[2.0]");
}

// The machine form of items: little-endian, 'u' as 4 bytes, 'f' narrowed to a 4-byte float.
TEST_F(MethodsTest, ArrayBytes) {
    // 300 is 0x012c, stored as 2c 01, and 0x2c prints as a comma. -2 is fffe in two's complement
    // and is stored as fe ff.
    Value h = ok(quorvane::types::make_array_of('h', {I(1), I(-2), I(300)}));
    EXPECT_EQ(call(h, "tobytes"), "b'\\x01\\x00\\xfe\\xff,\\x01'");
    EXPECT_EQ(call(h, "byteswap"), "None");
    // Swapping happens in place: 0x0001 becomes 0x0100 = 256, 0xfffe becomes 0xfeff = -257 and
    // 0x012c becomes 0x2c01 = 11265.
    EXPECT_EQ(repr_of(h), "array('h', [256, -257, 11265])");
    Value f = ok(quorvane::types::make_array_of('f', {F(1.5), F(0.1)}));
    EXPECT_EQ(call(f, "tobytes"), "b'\\x00\\x00\\xc0?\\xcd\\xcc\\xcc='");
    EXPECT_EQ(call(f, "byteswap"), "None");
    // The swapped bytes are read again as floats. 1.5 is 0x3fc00000 and turns into 0x0000c03f, a
    // subnormal number, hence the tiny value.
    EXPECT_EQ(repr_of(f), "array('f', [6.896490392174587e-41, -429492128.0])");
    Value q = ok(quorvane::types::make_array_of('Q', {Big("18446744073709551615"), I(1)}));
    EXPECT_EQ(
        call(q, "tobytes"),
        "b'\\xff\\xff\\xff\\xff\\xff\\xff\\xff\\xff\\x01\\x00\\x00\\x00\\x00\\x00\\x00\\x00'");
    EXPECT_EQ(call(q, "byteswap"), "None");
    // A value with all bits set is the same in either order, while 1 moves to the top byte and
    // becomes 2^56.
    EXPECT_EQ(repr_of(q), "array('Q', [18446744073709551615, 72057594037927936])");
    EXPECT_EQ(call(ok(quorvane::types::make_array_of('u', {S("a"), S("é")})), "tobytes"),
              "b'a\\x00\\x00\\x00\\xe9\\x00\\x00\\x00'");
    EXPECT_EQ(call(ok(quorvane::types::make_array_of('d', {F(1.0)})), "tobytes"),
              "b'\\x00\\x00\\x00\\x00\\x00\\x00\\xf0?'");
    Value i = ok(quorvane::types::make_array_of('i', {}));
    // The explicit length is needed because the data contains zero bytes, at which a string built
    // from the literal alone would end. The eight bytes give two 4-byte items, 1 and -1, and the
    // next call appends 2 after them.
    EXPECT_EQ(call(i, "frombytes", {Bytes(std::string("\x01\x00\x00\x00\xff\xff\xff\xff", 8))}),
              "None");
    EXPECT_EQ(call(i, "frombytes", {ok(value::make_bytearray(std::string("\x02\0\0\0", 4)))}),
              "None");
    EXPECT_EQ(repr_of(i), "array('i', [1, -1, 2])");
    EXPECT_EQ(call(i, "frombytes", {Bytes("abc")}),
              "!ValueError: bytes length not a multiple of item size");
    EXPECT_EQ(call(i, "frombytes", {S("ab")}),
              "!TypeError: a bytes-like object is required, not 'str'");
    EXPECT_EQ(call(i, "tobytes", {I(1)}),
              "!TypeError: array.tobytes() takes no arguments (1 given)");
    EXPECT_EQ(call(i, "frombytes"),
              "!TypeError: array.frombytes() takes exactly one argument (0 given)");
    // The refused calls above have left the items as they were.
    EXPECT_EQ(repr_of(i), "array('i', [1, -1, 2])");
}

TEST_F(MethodsTest, BytearrayWithAnExportedViewCannotResize) {
    Value ba = ok(value::make_bytearray("ab"));
    // Sets the export count by hand, as if one view of the buffer were alive.
    ba.as<value::ByteArrayBody>()->exports = 1;
    EXPECT_EQ(call(ba, "append", {I(1)}),
              "!BufferError: Existing exports of data: object cannot be re-sized");
    // Reversing keeps the length, so it is allowed while the export lasts; only a change of size
    // is refused.
    EXPECT_EQ(call(ba, "reverse"), "None");
    EXPECT_EQ(repr_of(ba), "bytearray(b'ba')");
}

// str methods against the results of CPython 3.11.
#include "methods_test_support.hpp"

using namespace qvtest;

// Checks str methods: searching, splitting, padding, case mapping, classification and encoding.
// Apart from the memory-limit test, the tests walk a table of calls and compare the text from
// call(), where a leading "!" marks a failure. Keyword calls and a few special cases come after
// the loops, because table rows hold positional arguments only.
TEST_F(MethodsTest, StrSearching) {
    Value abc = S("abcabc");
    // Indices count code points, not bytes, so the second β of αβγβ is at 3. Negative bounds count
    // from the end: -2 and -1 on "abcabc" leave only "b", so "c" is not found. An empty needle
    // matches at the very end (start 3 of "abc") but not beyond it, nor when the end precedes the
    // start. count("") gives length plus one, here 7, and matches do not overlap, so "aaaa" holds
    // "aa" twice.
    Case cases[] = {
        {abc, "find", {S("c")}, "2"},
        {abc, "find", {S("c"), I(3)}, "5"},
        {abc, "find", {S("c"), I(-2), I(-1)}, "-1"},
        {abc, "rfind", {S("b")}, "4"},
        {S("abc"), "find", {S(""), I(5)}, "-1"},
        {S("abc"), "find", {S(""), I(3)}, "3"},
        {S("abc"), "find", {S(""), I(2), I(1)}, "-1"},
        {S("αβγβ"), "find", {S("β"), I(2)}, "3"},
        {S("αβγβ"), "rindex", {S("β")}, "3"},
        {abc, "index", {S("z")}, "!ValueError: substring not found"},
        {abc, "count", {S("bc")}, "2"},
        {abc, "count", {S("")}, "7"},
        {S("aaaa"), "count", {S("aa")}, "2"},
        {abc, "find", {I(1)}, "!TypeError: must be str, not int"},
        {abc, "find", {}, "!TypeError: find() takes at least 1 argument (0 given)"},
        {abc,
         "find",
         {S("a"), S("x")},
         "!TypeError: slice indices must be integers or None or have an __index__ method"},
        {abc, "startswith", {S("ab")}, "True"},
        {abc, "startswith", {T({S("x"), S("bc")}), I(1)}, "True"},
        {S("abc"), "startswith", {S(""), I(3)}, "True"},
        {S("abc"), "startswith", {S(""), I(10)}, "False"},
        {abc, "endswith", {S("ab"), I(0), I(5)}, "True"},
        {abc,
         "startswith",
         {I(1)},
         "!TypeError: startswith first arg must be str or a tuple of str, not int"},
        {abc,
         "endswith",
         {T({I(1)})},
         "!TypeError: tuple for endswith must only contain str, not int"},
    };
    for (auto& c : cases) EXPECT_EQ(call(c.receiver, c.method, c.args), c.expected) << c.method;
}

TEST_F(MethodsTest, StrSplittingAndJoining) {
    // Without a separator, runs of whitespace count as one and empty pieces vanish, so "" gives
    // []; with one, empty pieces stay and "" gives ['']. When maxsplit is used up, the remainder
    // keeps its far-side whitespace, as in 'b c  '. The splitlines literal is broken after \x0b
    // because the following e would otherwise be read as part of the hex escape. When nothing
    // matches, partition puts the whole string first and rpartition puts it last.
    Case cases[] = {
        {S(" a  b\tc\x1c"), "split", {}, "['a', 'b', 'c']"},
        {S("  a b c  "), "split", {None_(), I(1)}, "['a', 'b c  ']"},
        {S("  a b c  "), "rsplit", {None_(), I(1)}, "['  a b', 'c']"},
        {S("a,b,,c"), "split", {S(",")}, "['a', 'b', '', 'c']"},
        {S("a,b,,c"), "rsplit", {S(","), I(2)}, "['a,b', '', 'c']"},
        {S("a\u3000b"), "split", {}, "['a', 'b']"},
        {S(""), "split", {}, "[]"},
        {S(""), "split", {S(",")}, "['']"},
        {S("a"), "split", {S("")}, "!ValueError: empty separator"},
        {S("a"),
         "split",
         {I(1), I(2), I(3)},
         "!TypeError: split() takes at most 2 arguments (3 given)"},
        {S("a\nb\r\nc\rd\x0b"
           "e\u0085f\u2028"),
         "splitlines",
         {},
         "['a', 'b', 'c', 'd', 'e', 'f']"},
        {S("a\nb\r\n"), "splitlines", {B(true)}, "['a\\n', 'b\\r\\n']"},
        {S("-"), "join", {L({S("a"), S("β"), S("c")})}, "'a-β-c'"},
        {S("-"), "join", {S("abc")}, "'a-b-c'"},
        {S("-"),
         "join",
         {L({S("a"), I(1)})},
         "!TypeError: sequence item 1: expected str instance, int found"},
        {S("ab:cd:ef"), "partition", {S(":")}, "('ab', ':', 'cd:ef')"},
        {S("ab:cd:ef"), "rpartition", {S(":")}, "('ab:cd', ':', 'ef')"},
        {S("abc"), "partition", {S("x")}, "('abc', '', '')"},
        {S("abc"), "rpartition", {S("x")}, "('', '', 'abc')"},
        {S("abc"), "partition", {S("")}, "!ValueError: empty separator"},
    };
    for (auto& c : cases) EXPECT_EQ(call(c.receiver, c.method, c.args), c.expected) << c.method;
    // sep arrives both ways here, and the message reports the clashing position counted from 1.
    EXPECT_EQ(call(S("a"), "split", {S(",")}, {{"sep", S(",")}}),
              "!TypeError: argument for split() given by name ('sep') and position (1)");
    EXPECT_EQ(call(S("a"), "split", {}, {{"foo", I(1)}}),
              "!TypeError: 'foo' is an invalid keyword argument for split()");
    EXPECT_EQ(call(S("a b c"), "split", {}, {{"maxsplit", I(1)}}), "['a', 'b c']");
}

TEST_F(MethodsTest, StrTrimmingPaddingReplacing) {
    // When center has an odd amount of padding, the spare character goes left for an odd width and
    // right for an even one: "ab" in 5 gets two before and one after, "a" in 4 gets one before and
    // two after. zfill inserts its zeros after the sign. Tab stops depend on the column, so with
    // size 4 the first tab adds three spaces and the second two. Replacing "" inserts before each
    // character and at the end, until the count runs out.
    Case cases[] = {
        {S(" \x1f\u2028 ab \t"), "strip", {}, "'ab'"},
        {S("xxaxx"), "lstrip", {S("x")}, "'axx'"},
        {S("xxaxx"), "rstrip", {S("xy")}, "'xxa'"},
        {S("a"), "strip", {I(1)}, "!TypeError: strip arg must be None or str"},
        {S("ab"), "center", {I(5)}, "'  ab '"},
        {S("a"), "center", {I(4)}, "' a  '"},
        {S("abc"), "center", {I(6), S("*")}, "'*abc**'"},
        {S("a"), "ljust", {I(3), S("é")}, "'aéé'"},
        {S("a"), "rjust", {I(3)}, "'  a'"},
        {S("a"),
         "center",
         {I(3), S("ab")},
         "!TypeError: The fill character must be exactly one character long"},
        {S("a"),
         "center",
         {I(3), S("")},
         "!TypeError: The fill character must be exactly one character long"},
        {S("a"),
         "center",
         {I(3), I(1)},
         "!TypeError: The fill character must be a unicode character, not int"},
        {S("a"), "ljust", {}, "!TypeError: ljust expected at least 1 argument, got 0"},
        {S("-42"), "zfill", {I(6)}, "'-00042'"},
        {S("a\tbc\td"), "expandtabs", {I(4)}, "'a   bc  d'"},
        {S("aaa"), "replace", {S("a"), S("bb"), I(2)}, "'bbbba'"},
        {S("abc"), "replace", {S(""), S("-")}, "'-a-b-c-'"},
        {S("abc"), "replace", {S(""), S("-"), I(2)}, "'-a-bc'"},
        {S("a"), "replace", {S("a")}, "!TypeError: replace expected at least 2 arguments, got 1"},
        {S("a"),
         "replace",
         {I(1), S("b")},
         "!TypeError: replace() argument 1 must be str, not int"},
        {S("prefix-x"), "removeprefix", {S("prefix-")}, "'x'"},
        {S("x.py"), "removesuffix", {S(".txt")}, "'x.py'"},
    };
    for (auto& c : cases) EXPECT_EQ(call(c.receiver, c.method, c.args), c.expected) << c.method;
}

TEST_F(MethodsTest, HugeResultsAreRefusedBeforeTheyAreBuilt) {
    // The limit of 1 << 20 is far below the 10^15 characters ljust is asked for, so the call must
    // fail on the size alone. Only the first 14 characters, "!error: memory", are compared, which
    // leaves the rest of the message free.
    heap.set_limit(1 << 20);
    EXPECT_EQ(call(S("a"), "ljust", {I(1'000'000'000'000'000)}).substr(0, 14), "!error: memory");
    // A small result must still pass under the same limit: three insertions of ten characters plus
    // "ab" make 32.
    EXPECT_EQ(call(S("ab"), "replace", {S(""), S("xxxxxxxxxx")}),
              "'xxxxxxxxxxaxxxxxxxxxxbxxxxxxxxxx'");
}

TEST_F(MethodsTest, StrCaseMapping) {
    // Mappings may change the length: ß becomes SS in upper case but Ss at the start of a
    // capitalized word. A capital sigma lowers to ς at the end of a word and to σ elsewhere,
    // including when it stands alone. ǅ is a titlecase letter, neither upper nor lower, so
    // swapcase leaves it as it is. title() starts a new word after any uncased character, which
    // gives 3Rd and X'Y.
    Case cases[] = {
        {S("straße"), "upper", {}, "'STRASSE'"},
        {S("ﬁx"), "upper", {}, "'FIX'"},
        {S("İ"), "lower", {}, "'i̇'"},
        {S("ΟΔΟΣ ΣΑ"), "lower", {}, "'οδος σα'"},
        {S("Σ"), "lower", {}, "'σ'"},
        {S("ﬁ"), "casefold", {}, "'fi'"},
        {S("Straße"), "casefold", {}, "'strasse'"},
        {S("ǅ"), "swapcase", {}, "'ǅ'"},
        {S("ΑΣ aB"), "swapcase", {}, "'ας Ab'"},
        {S("ΑΣ"), "capitalize", {}, "'Ας'"},
        {S("ǆemal"), "capitalize", {}, "'ǅemal'"},
        {S("ßa"), "capitalize", {}, "'Ssa'"},
        {S("hello wORLD 3rd x'y"), "title", {}, "\"Hello World 3Rd X'Y\""},
        {S("ﬁne"), "title", {}, "'Fine'"},
        {S("𐐨𐐨"), "upper", {}, "'𐐀𐐀'"},
    };
    for (auto& c : cases) EXPECT_EQ(call(c.receiver, c.method, c.args), c.expected) << c.method;
    EXPECT_EQ(call(S("a"), "upper", {I(1)}),
              "!TypeError: str.upper() takes no arguments (1 given)");
}

TEST_F(MethodsTest, StrClassification) {
    // The numeric tests widen step by step: ٣ is a decimal, ² is a digit but no decimal, and 一 is
    // numeric but no digit. isupper and islower need at least one cased character, so "123" fails,
    // and a titlecase ǅ spoils both. The empty string fails isalnum yet passes isprintable.
    Case cases[] = {
        {S("ǅa"), "istitle", {}, "True"},
        {S("Ab Cd"), "istitle", {}, "True"},
        {S("AB"), "istitle", {}, "False"},
        {S("ǅ"), "isupper", {}, "False"},
        {S("Aǅ"), "isupper", {}, "False"},
        {S("ǅa"), "islower", {}, "False"},
        {S("ABC1"), "isupper", {}, "True"},
        {S("123"), "islower", {}, "False"},
        {S("ß"), "islower", {}, "True"},
        {S("ªb"), "isalpha", {}, "True"},
        {S("a1"), "isalpha", {}, "False"},
        {S("一"), "isnumeric", {}, "True"},
        {S("一"), "isdigit", {}, "False"},
        {S("²"), "isdigit", {}, "True"},
        {S("²"), "isdecimal", {}, "False"},
        {S("٣"), "isdecimal", {}, "True"},
        {S("a²一"), "isalnum", {}, "True"},
        {S(""), "isalnum", {}, "False"},
        {S("\x1c\x1f \u3000"), "isspace", {}, "True"},
        {S("\u200b"), "isspace", {}, "False"},
        {S("a\u00ad"), "isprintable", {}, "False"},
        {S(""), "isprintable", {}, "True"},
        {S("_x1"), "isidentifier", {}, "True"},
        {S("℘x"), "isidentifier", {}, "True"},
        {S("1x"), "isidentifier", {}, "False"},
        {S("é"), "isascii", {}, "False"},
    };
    // The receiver is printed too, since several rows test the same method on different text.
    for (auto& c : cases)
        EXPECT_EQ(call(c.receiver, c.method, c.args), c.expected)
            << c.method << " " << repr_of(c.receiver);
}

TEST_F(MethodsTest, StrEncodeAndTranslate) {
    Case cases[] = {
        {S("aé€"), "encode", {}, "b'a\\xc3\\xa9\\xe2\\x82\\xac'"},
        {S("aé"), "encode", {S("Latin_1")}, "b'a\\xe9'"},
        {S("aé"), "encode", {S("ISO-8859-1")}, "b'a\\xe9'"},
        {S("é€x"),
         "encode",
         {S("ascii")},
         "!UnicodeEncodeError: 'ascii' codec can't encode characters in position 0-1: ordinal not "
         "in range(128)"},
        {S("é€"),
         "encode",
         {S("latin-1")},
         "!UnicodeEncodeError: 'latin-1' codec can't encode character '\\u20ac' in position 1: "
         "ordinal not in range(256)"},
        {S("é€"),
         "encode",
         {S("ascii"), S("replace")},
         "b'?"
         "?'"},
        {S("é€"), "encode", {S("ascii"), S("ignore")}, "b''"},
        {S("é😀"), "encode", {S("ascii"), S("backslashreplace")}, "b'\\\\xe9\\\\U0001f600'"},
        {S("é"), "encode", {S("ascii"), S("xmlcharrefreplace")}, "b'&#233;'"},
        {S("é"),
         "encode",
         {S("ascii"), S("bogus")},
         "!LookupError: unknown error handler name 'bogus'"},
        {S("a"), "encode", {S("ascii"), S("bogus")}, "b'a'"},
        {S("a"), "encode", {S("utf-7")}, "!LookupError: unknown encoding: utf-7"},
        {S("a€"), "encode", {S("utf16")}, "b'\\xff\\xfea\\x00\\xac '"},
        {S("😀"), "encode", {S("utf-16-be")}, "b'\\xd8=\\xde\\x00'"},
        {S("a"), "encode", {S("utf_32")}, "b'\\xff\\xfe\\x00\\x00a\\x00\\x00\\x00'"},
        {S("aé€😀\n"), "encode", {S("unicode_escape")}, "b'a\\\\xe9\\\\u20ac\\\\U0001f600\\\\n'"},
        {S("aé€\n"), "encode", {S("raw_unicode_escape")}, "b'a\\xe9\\\\u20ac\\n'"},
        {S("abc"),
         "translate",
         {D({{I('a'), S("xy")}, {I('b'), None_()}, {I('c'), I('z')}})},
         "'xyz'"},
        {S("abc"), "translate", {L({})}, "'abc'"},
        {S("a"), "translate", {D({{I('a'), B(true)}})}, "'\\x01'"},
        {S("a"),
         "translate",
         {D({{I('a'), F(1.0)}})},
         "!TypeError: character mapping must return integer, None or str"},
    };
    for (auto& c : cases) EXPECT_EQ(call(c.receiver, c.method, c.args), c.expected);
    Value table = ok(value::make_str("")); // maketrans ignores its receiver
    // Keys and values are code points: a (97) maps to x (120), b (98) to y (121), and the third
    // argument lists characters to delete, stored as None.
    EXPECT_EQ(call(table, "maketrans", {S("ab"), S("xy"), S("c")}), "{97: 120, 98: 121, 99: None}");
    EXPECT_EQ(call(table, "maketrans", {S("ab"), S("x")}),
              "!ValueError: the first two maketrans arguments must have equal length");
}

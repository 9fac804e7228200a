// Expected hashes were printed by CPython 3.11 with PYTHONHASHSEED=0.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "objects/pyhash.hpp"

namespace pyhash = quorvane::pyhash;

// An integer hashes to its residue modulo 2^61 - 1, carrying the sign of the value. A result of -1
// is replaced by -2, because CPython reserves -1 for reporting an error.
TEST(PyHash, Integers) {
    struct Case {
        std::int64_t value;
        std::int64_t hash;
    };
    // The largest value, 2^63 - 1, is 4 * (2^61 - 1) + 3 and gives 3; the smallest, -2^63, has one
    // more in magnitude and gives -4. Its magnitude does not fit in int64, so negating it as a
    // signed number would overflow.
    const Case cases[] = {
        {0, 0},
        {1, 1},
        {-1, -2},
        {-2, -2},
        {2305843009213693950, 2305843009213693950},
        {2305843009213693951, 0}, // 2^61 - 1
        {2305843009213693951 + 1, 1},
        {4611686018427387904, 2},
        {std::numeric_limits<std::int64_t>::max(), 3},
        {std::numeric_limits<std::int64_t>::min(), -4},
        {-2305843009213693952, -2}, // -2^61: residue 1, and -1 becomes -2
        {-2305843009213693951, 0},
        {-2305843009213693953, -2},
        {12345678901234567, 12345678901234567},
    };
    for (const Case& c : cases) EXPECT_EQ(pyhash::hash_int(c.value), c.hash) << c.value;
    // Big integers arrive as their residue: 2^64 + 5 and -(2^100).
    EXPECT_EQ(pyhash::hash_int_residue(false, 13), 13);
    // 2^61 is 1 modulo 2^61 - 1, so 2^100 = 2^61 * 2^39 leaves 2^39 = 549755813888. The sign
    // travels separately from the residue.
    EXPECT_EQ(pyhash::hash_int_residue(true, 549755813888), -549755813888);
    EXPECT_EQ(pyhash::hash_int_residue(true, 1), -2);
}

// A finite float hashes as the exact fraction it stores, modulo 2^61 - 1, so that equal numbers of
// different types share a hash and can stand for one another as dict keys.
TEST(PyHash, Floats) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double value;
        std::int64_t hash;
    };
    // Halving is multiplying by 2^60, the inverse of 2, so 0.5 gives 2^60 and 1.5 gives 2^60 + 1.
    // Powers of two repeat every 61 steps: 5e-324 is 2^-1074, and -1074 + 18 * 61 = 24, hence 2^24
    // = 16777216. Likewise 2^70 gives 2^9 = 512.
    const Case cases[] = {
        {0.5, 1152921504606846976},
        {1.5, 1152921504606846977},
        {-2.5, -1152921504606846978},
        {1e300, 1224995262755759164},
        {-1e-300, -482449582752280463},
        {0.1, 230584300921369408},
        {3.141592653589793, 326490430436040707},
        {5e-324, 16777216},
        {1.5e-323, 50331648},
        {-0.0, 0},
        {inf, 314159},
        {-inf, -314159},
        {std::nan(""), 0},
        // Integral floats hash as the equal integer.
        {1.0, 1},
        {-1.0, -2},
        {1e16, 10000000000000000},
        {2305843009213693952.0, 1},
        {1180591620717411303424.0, 512},
    };
    for (const Case& c : cases) EXPECT_EQ(pyhash::hash_double(c.value), c.hash) << c.value;
}

// The result is hash(real) + 1000003 * hash(imag), wrapped to 64 bits. The parts are hashed first,
// so (-1, -1) is -2 - 2 * 1000003 = -2000008. With a zero imaginary part the real hash is left,
// which keeps 1+0j equal to 1.
TEST(PyHash, Complex) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(pyhash::hash_complex(1, 0), 1);
    EXPECT_EQ(pyhash::hash_complex(-1, 1), 1000001);
    EXPECT_EQ(pyhash::hash_complex(0, 1), 1000003);
    EXPECT_EQ(pyhash::hash_complex(0.5, 0.25), 2882303761517117440);
    EXPECT_EQ(pyhash::hash_complex(-1, -1), -2000008);
    EXPECT_EQ(pyhash::hash_complex(inf, 1), 1314162);
    EXPECT_EQ(pyhash::hash_complex(2305843009213693952.0, -3), -3000008);
}

// The arguments are a sign and the residues of numerator and denominator; the hash is the
// numerator times the denominator's modular inverse. For 1/3 the inverse is (2^62 - 1) / 3 =
// 1537228672809129301.
TEST(PyHash, Rationals) {
    EXPECT_EQ(pyhash::hash_rational(false, 1, 2), 1152921504606846976); // Fraction(1, 2) == 0.5
    EXPECT_EQ(pyhash::hash_rational(false, 5, 1), 5);
    EXPECT_EQ(pyhash::hash_rational(true, 1, 3), -1537228672809129301);
    EXPECT_EQ(pyhash::hash_rational(false, 1, 0), 314159); // denominator 2^61 - 1
    // A denominator of residue 0 has no inverse, so the hash of infinity stands in and the
    // numerator only lends its sign.
    EXPECT_EQ(pyhash::hash_rational(true, 7, 0), -314159);
    EXPECT_EQ(pyhash::hash_rational(false, 513, 1436889279541453811), 1487316141227679271);

    EXPECT_EQ(pyhash::hash_decimal(false, 5, -1), 1152921504606846976); // Decimal('0.5')
    // -1.25 is 125 * 10^-2 = 5/4. The inverse of 4 is 2^59, and 5 * 2^59 = 2^61 + 2^59 reduces to
    // 2^59 + 1, then negated.
    EXPECT_EQ(pyhash::hash_decimal(true, 125, -2), -576460752303423489);
    EXPECT_EQ(pyhash::hash_decimal(false, 1, 30), 465258685558744706);
    EXPECT_EQ(pyhash::hash_decimal(false, 123, -40), 756134528129853050);
    EXPECT_EQ(pyhash::hash_decimal(true, 0, 0), 0);
    EXPECT_EQ(pyhash::hash_decimal(false, 1, -1000), 2080493841679496175);
    EXPECT_EQ(pyhash::hash_decimal(false, 7, 999), 2137270607397840540);
}

TEST(PyHash, Text) {
    struct Case {
        const char* utf8;
        std::int64_t hash;
    };
    // CPython hashes the characters as it stores them, at the width of the widest one, so the
    // UTF-8 input cannot be hashed byte for byte once it leaves ASCII. Some literals are split
    // before "b" because a \x escape would take it as another hex digit.
    const Case cases[] = {
        {"", 0},
        {"a", 4644417185603328019},
        {"abc", -4594863902769663758},
        {"hello world", -5642461784034726774},
        {"abcdefgh", 4574395652268504554}, // exactly one 8-byte block
        {"abcdefghi", -532774252720507163},
        {"\xc3\xa9", 6047309291227476195}, // U+00E9, stored one byte per character
        {"caf\xc3\xa9", 137524001917817222},
        {"\xe2\x82\xac", -5529981157763016009}, // U+20AC, two bytes per character
        {"a\xe2\x82\xac"
         "b",
         -6176261434700135861},
        {"\xf0\x9f\x98\x80", -3536540696076613844}, // U+1F600, four bytes per character
        {"x\xf0\x9f\x98\x80y", 4642876134759756482},
        {"na\xc3\xafve \xe2\x98\x83 \xf0\x90\x8d\x88", -6020067131106501539},
        {"\xed\xa0\x80", 5926611903945376553}, // lone surrogate U+D800
        {"a\xed\xbf\xbf"
         "b",
         -3812380678243700897},
        {"\xed\xa0\xbd\xf0\x9f\x98\x80", -394422829711825414},
    };
    for (const Case& c : cases) EXPECT_EQ(pyhash::hash_str(c.utf8), c.hash) << c.utf8;

    // 40 bytes of UTF-8 but 20 stored bytes, so both the content and the length that are hashed
    // differ from the input's.
    std::string latin1;
    for (int i = 0; i < 20; ++i) latin1 += "\xc3\xbf";
    EXPECT_EQ(pyhash::hash_str(latin1), -6492513978079487457);
    std::string long_text;
    for (int i = 0; i < 30; ++i) long_text += "long text ";
    EXPECT_EQ(pyhash::hash_str(long_text), 4747522183666210943);
}

TEST(PyHash, Bytes) {
    EXPECT_EQ(pyhash::hash_bytes(""), 0);
    // The same value as for the text "a": bytes and ASCII text share one hash.
    EXPECT_EQ(pyhash::hash_bytes("a"), 4644417185603328019);
    // The length is given explicitly because a literal holding a NUL would be cut short there on
    // conversion from a C string.
    EXPECT_EQ(pyhash::hash_bytes(std::string(1, '\0')), 7541581120933061747);
    EXPECT_EQ(pyhash::hash_bytes(std::string(9, '\xff')), -2129700217430894956);
    std::string all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
    EXPECT_EQ(pyhash::hash_bytes(all), 3579909164457460488);
    // hash(date(2024, 2, 29)) is the hash of these four bytes.
    EXPECT_EQ(pyhash::hash_bytes("\x07\xe8\x02\x1d"), 7258198328644207850);
}

namespace {

// Takes the items' hashes, not the items, so a nested tuple is passed as the result of an inner
// call. Items are added in tuple order before finish is called once.
std::int64_t tuple_hash(std::initializer_list<std::int64_t> items) {
    pyhash::TupleHasher hasher;
    for (std::int64_t h : items) hasher.add(h);
    return hasher.finish();
}

} // namespace

TEST(PyHash, Tuples) {
    const std::int64_t empty = tuple_hash({});
    EXPECT_EQ(empty, 5740354900026072187);
    EXPECT_EQ(tuple_hash({1}), -6644214454873602895);
    EXPECT_EQ(tuple_hash({1, 2}), -3550055125485641917);
    EXPECT_EQ(tuple_hash({1, tuple_hash({2, 3})}), 7267574591690527098);
    EXPECT_EQ(tuple_hash({empty}), -5486347211504344842);
    EXPECT_EQ(tuple_hash({tuple_hash({empty})}), 4510597632111149919);
    // This is the tuple (-1,): the item contributes -2, its hash, rather than its value.
    EXPECT_EQ(tuple_hash({pyhash::hash_int(-1)}), 8078679518589016365);
    // ('a', 1.5, None), None with the hash CPython's None had in that run.
    EXPECT_EQ(tuple_hash({pyhash::hash_str("a"), pyhash::hash_double(1.5), 8761618357182}),
              -1592179362661834287);
    EXPECT_EQ(tuple_hash({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), 9109727825473806502);
}

TEST(PyHash, Frozensets) {
    // The hashes may come in any order and must give one result, as equal sets can be laid out
    // differently; {1, 2, 3} and {3, 1, 2} below check this.
    const auto fs = [](std::vector<std::int64_t> hashes) { return pyhash::hash_frozenset(hashes); };
    const std::int64_t empty = fs({});
    EXPECT_EQ(empty, 133146708735736);
    EXPECT_EQ(fs({1}), -558064481276695278);
    EXPECT_EQ(fs({1, 2, 3}), -272375401224217160);
    EXPECT_EQ(fs({3, 1, 2}), -272375401224217160);
    EXPECT_EQ(fs({-2}), 6776983852052281967); // frozenset({-1})
    EXPECT_EQ(fs({empty}), -6993584179861130285);
    EXPECT_EQ(fs({pyhash::hash_str("b"), pyhash::hash_str("a")}), 1679668661828516449);
    std::vector<std::int64_t> hundred;
    for (int i = 99; i >= 0; --i) hundred.push_back(i);
    EXPECT_EQ(fs(hundred), 4411996150312757951);
}

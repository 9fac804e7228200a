// Set iteration and pop order against CPython 3.11 with PYTHONHASHSEED=0.
#include <gtest/gtest.h>

#include <vector>

#include "value_test_values.hpp"

using namespace qvtest;

namespace {

// Each case drives a set through inserts, discards and pops, and compares the order of its
// elements at two points with literal texts. The test builds a new set per case, adds `inserted`
// in sequence, removes `discarded`, and checks `order`. It then pops `pops` elements, which must
// read as `popped`, and checks that what remains reads as `after`. Sequences are turned into lists
// before their repr is taken, so the texts show plain iteration order.
struct SetCase {
    const char* name;
    std::vector<Value> inserted;
    std::vector<Value> discarded;
    std::size_t pops;
    const char* order;
    const char* popped;
    const char* after;
};

// Walks the set with set_next, which moves `pos` forward and sets `item` until it returns false.
// The walk starts at 0 and copies out what it meets, so the result is a snapshot that later pops
// do not change.
std::vector<Value> elements(const Value& set) {
    std::vector<Value> out;
    std::size_t pos = 0;
    const Value* item;
    while (value::set_next(*value::set_body(set), pos, item)) out.push_back(*item);
    return out;
}

} // namespace

TEST_F(ValueTest, SetOrderAndPopFollowCPython) {
    // In "negative and large", -1 and -2 both hash to -2, so the row also fixes how a collision is
    // ordered. The low five bits of the hashes there are 0, 1, 8, 13, 21 and 30, which is the
    // expected order. "growth" inserts 58 multiples of 7, discards 10 and pops 6, leaving 42.
    const SetCase cases[] = {
        {"ints",
         {I(0),  I(1),  I(2),  I(3),  I(4),  I(5),  I(6),  I(7),  I(8),  I(9),
          I(10), I(11), I(12), I(13), I(14), I(15), I(16), I(17), I(18), I(19)},
         {I(3), I(7), I(11)},
         3,
         "[0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18, 19]",
         "[0, 1, 2]",
         "[4, 5, 6, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18, 19]"},
        {"negative and large",
         {I(-1), I(-2), I(1099511627776), I(2305843009213693952), I(5), I(13), I(21), I(1000)},
         {I(5)},
         4,
         "[1099511627776, 2305843009213693952, 1000, 13, 21, -2, -1]",
         "[1099511627776, 2305843009213693952, 1000, 13]",
         "[21, -2, -1]"},
        {"strings",
         {S("apple"), S("banana"), S("cherry"), S("date"), S("elder"), S("fig"), S("grape"),
          S("kiwi"), S("lemon"), S("mango")},
         {S("cherry"), S("fig")},
         5,
         "['banana', 'apple', 'date', 'elder', 'mango', 'grape', 'kiwi', 'lemon']",
         "['banana', 'apple', 'date', 'elder', 'mango']",
         "['grape', 'kiwi', 'lemon']"},
        {"mixed numbers",
         {I(1), F(2.5), B(true), I(0), F(0.0), F(-3.25), I(1000000)},
         {F(2.5)},
         2,
         "[0, 1, 1000000, -3.25]",
         "[0, 1]",
         "[1000000, -3.25]"},
        {"tuples",
         {T({I(1), I(2)}), T({S("a")}), T({}), T({I(3), S("b"), F(4.5)})},
         {T({})},
         2,
         "[('a',), (3, 'b', 4.5), (1, 2)]",
         "[('a',), (3, 'b', 4.5)]",
         "[(1, 2)]"},
        {"growth",
         {I(0),   I(7),   I(14),  I(21),  I(28),  I(35),  I(42),  I(49),  I(56),  I(63),
          I(70),  I(77),  I(84),  I(91),  I(98),  I(105), I(112), I(119), I(126), I(133),
          I(140), I(147), I(154), I(161), I(168), I(175), I(182), I(189), I(196), I(203),
          I(210), I(217), I(224), I(231), I(238), I(245), I(252), I(259), I(266), I(273),
          I(280), I(287), I(294), I(301), I(308), I(315), I(322), I(329), I(336), I(343),
          I(350), I(357), I(364), I(371), I(378), I(385), I(392), I(399)},
         {I(0), I(21), I(42), I(63), I(84), I(105), I(126), I(147), I(168), I(189)},
         6,
         "[385, 259, 133, 7, 392, 266, 140, 14, 399, 273, 280, 154, 28, 287, 161, 35, 294, 301, "
         "175, 49, 308, 182, 56, 315, 322, 196, 70, 329, 203, 77, 336, 210, 343, 217, 91, 350, "
         "224, 98, 357, 231, 364, 238, 112, 371, 245, 119, 378, 252]",
         "[385, 259, 133, 7, 392, 266]",
         "[140, 14, 399, 273, 280, 154, 28, 287, 161, 35, 294, 301, 175, 49, 308, 182, 56, 315, "
         "322, 196, 70, 329, 203, 77, 336, 210, 343, 217, 91, 350, 224, 98, 357, 231, 364, 238, "
         "112, 371, 245, 119, 378, 252]"},
    };
    for (const SetCase& c : cases) {
        Value set = ok(value::make_set());
        value::SetBody& body = *value::set_body(set);
        // This asserts that the add did not fail, not that the set grew: "mixed numbers" adds True
        // after 1 and 0.0 after 0, and both must pass.
        for (const Value& v : c.inserted) ASSERT_TRUE(value::set_add(body, v));
        // The inner value tells whether something was removed, so a value listed in `discarded`
        // has to be in the set at that moment.
        for (const Value& v : c.discarded) ASSERT_TRUE(*value::set_discard(body, v)) << c.name;
        EXPECT_EQ(repr_of(L(elements(set))), c.order) << c.name;
        std::vector<Value> popped;
        // Pops run to the end before anything is compared, so `popped` joined with `after` must
        // give `order` again.
        for (std::size_t i = 0; i < c.pops; ++i) popped.push_back(*value::set_pop(body));
        EXPECT_EQ(repr_of(L(popped)), c.popped) << c.name;
        EXPECT_EQ(repr_of(L(elements(set))), c.after) << c.name;
    }
}

TEST_F(ValueTest, SetOfEqualNumbersKeepsTheFirst) {
    // 1, True, 1.0, 1+0j and 2/2 are equal, as are -0.0 and 0. The set keeps the object that came
    // first, hence 1 and -0.0 in the text.
    Value set = SetOf({I(1), B(true), F(1.0), C(1.0, 0.0), Frac(2, 2), F(-0.0), I(0)});
    EXPECT_EQ(repr_of(set), "{-0.0, 1}");
    Value empty = SetOf({});
    EXPECT_EQ(repr_of(empty), "set()");
    EXPECT_EQ(repr_of(FS({})), "frozenset()");
    EXPECT_EQ(repr_of(FS({S("a")})), "frozenset({'a'})");
}

// Expected orders were printed by CPython 3.11 with PYTHONHASHSEED=0 (integers hash to
// themselves, so the layouts follow from the table rules alone).
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "objects/pyhash.hpp"
#include "objects/pyset.hpp"

namespace pyhash = quorvane::pyhash;
namespace pyset = quorvane::pyset;

namespace {

using IntSet = pyset::SetTable<std::int64_t>;

// Comparisons passed to the table answer 1 for equal, 0 for different and -1 for a failure.
// Integers cannot fail to compare, so the helpers below ignore the status that insert and discard
// return.
int int_eq(std::int64_t stored, std::int64_t probe) {
    return stored == probe ? 1 : 0;
}

// The order of keys matters, since a key that finds its slot taken is placed further along its
// probe path.
IntSet make(std::initializer_list<std::int64_t> keys) {
    IntSet table;
    for (std::int64_t k : keys) table.insert(k, pyhash::hash_int(k), int_eq);
    return table;
}

void add(IntSet& table, std::int64_t key) {
    table.insert(key, pyhash::hash_int(key), int_eq);
}
void discard(IntSet& table, std::int64_t key) {
    table.discard(key, pyhash::hash_int(key), int_eq);
}

// Lists the keys in slot order, which is Python's iteration order. next moves pos past the slot it
// reports, so pos must start at 0 and be left alone between calls.
template <typename Key>
std::vector<Key> order(const pyset::SetTable<Key>& table) {
    std::vector<Key> keys;
    std::size_t pos = 0;
    const Key* key;
    std::int64_t hash;
    while (table.next(pos, key, hash)) keys.push_back(*key);
    return keys;
}

using Order = std::vector<std::int64_t>;

} // namespace

TEST(SetTable, SlotsFollowHashesAndProbes) {
    EXPECT_EQ(order(make({3, 1, 2})), (Order{1, 2, 3}));
    EXPECT_EQ(order(make({8, 16, 0})), (Order{8, 16, 0}));   // 16 probes to slot 1, 0 to slot 6
    // In 8 slots, hash -2 starts at slot 6: -1 takes it and -2 ends up in slot 7. Then 6 finds
    // both taken and lands in slot 4, so it comes out first.
    EXPECT_EQ(order(make({-1, -2, 6})), (Order{6, -1, -2})); // -1 and -2 both hash to -2
    EXPECT_EQ(order(make({9, 1})), (Order{9, 1}));
    // The rebuild reinserts in slot order, not insertion order. 33 is met before 1, takes slot 1
    // of the larger table, and pushes 1 to slot 2.
    EXPECT_EQ(order(make({9, 1, 17, 25, 33})), (Order{33, 1, 9, 17, 25})); // grown to 32 slots

    const IntSet same = make({1, 1, 1});
    EXPECT_EQ(same.size(), 1u);
}

TEST(SetTable, GrowsAtThreeFifthsOfTheMask) {
    // Four keys still fit: 4 * 5 = 20 is below 7 * 3 = 21.
    IntSet table = make({0, 1, 2, 3});
    EXPECT_EQ(table.capacity(), 8u);
    add(table, 4); // fill 5: 5 * 5 >= 7 * 3, rebuilt for used * 4 = 20
    EXPECT_EQ(table.capacity(), 32u);
    EXPECT_EQ(table.fill(), 5u);
}

TEST(SetTable, LastDummyOnTheProbePathIsReused) {
    // The keys settle in slots 0, 1, 6 and 7, so the discards leave dummies in slots 0 and 6. The
    // path of 24 is 0, 1, 6, 7, 4; it ends at the empty slot 4, and the key goes back to slot 6.
    // Taking the first dummy instead would put 24 ahead of 8.
    IntSet table = make({0, 8, 16, 1});
    discard(table, 0);
    discard(table, 16);
    add(table, 24);
    EXPECT_EQ(order(table), (Order{8, 24, 1}));
    EXPECT_EQ(table.fill(), 4u); // a reused dummy does not count again
}

TEST(SetTable, LongSequenceWithRemovalsAndResizes) {
    IntSet table;
    // 211 is prime, so the 200 keys are distinct. Every third is then discarded, key 0 among them,
    // and 0 returns with the multiples of 1000, leaving dummies and large keys mixed in the table.
    for (int i = 0; i < 200; ++i) add(table, (i * 37) % 211);
    for (int i = 0; i < 200; i += 3) discard(table, (i * 37) % 211);
    for (int i = 0; i < 50; ++i) add(table, i * 1000);
    const Order expected = {
        1,     2,     3,     4,     5,     6,     7,     21000, 0,     12,    13,    14,    16,
        17,    18,    42000, 23,    24,    25,    27,    28,    29,    17000, 34,    35,    36,
        37,    38,    39,    40,    20000, 41000, 40000, 45,    46,    47,    48,    49,    50,
        51,    56,    57,    58,    59,    60,    61,    62,    19000, 67,    68,    69,    70,
        71,    72,    73,    74,    78,    79,    80,    81,    82,    83,    84,    85,    18000,
        39000, 90,    91,    92,    93,    94,    95,    96,    101,   102,   103,   104,   105,
        106,   107,   112,   113,   114,   115,   116,   117,   118,   38000, 123,   124,   125,
        127,   128,   129,   16000, 134,   135,   136,   37000, 138,   139,   140,   145,   146,
        147,   148,   149,   150,   151,   156,   157,   158,   159,   160,   161,   162,   36000,
        167,   168,   169,   170,   171,   172,   173,   14000, 178,   179,   180,   181,   182,
        183,   184,   185,   35000, 189,   190,   191,   192,   193,   194,   195,   196,   13000,
        201,   202,   203,   204,   205,   206,   207,   34000, 15000, 12000, 33000, 11000, 32000,
        10000, 31000, 9000,  30000, 8000,  29000, 7000,  28000, 49000, 6000,  27000, 48000, 5000,
        26000, 47000, 4000,  25000, 46000, 3000,  24000, 45000, 2000,  23000, 44000, 1000,  22000,
        43000,
    };
    EXPECT_EQ(order(table), expected);
}

TEST(SetTable, PopUsesTheFinger) {
    // The keys sit in slots 1, 2 and 3. The first pop leaves the finger at slot 2, so the 0 added
    // in slot 0 is passed over.
    IntSet table = make({1, 2, 3});
    EXPECT_EQ(table.pop(), 1);
    add(table, 0);
    EXPECT_EQ(table.pop(), 2); // the search resumes after the last pop, not at slot 0
    EXPECT_EQ(order(table), (Order{0, 3}));

    IntSet cleared = make({1, 2, 3});
    cleared.pop();
    cleared.clear(); // the finger survives clear
    add(cleared, 0);
    add(cleared, 5);
    // The finger is still at slot 2, so 5 in slot 5 is reached before 0.
    EXPECT_EQ(cleared.pop(), 5);
    EXPECT_EQ(cleared.pop(), 0); // wraps around
    EXPECT_FALSE(cleared.pop().has_value());
}

TEST(SetTable, CopyRebuildsWhileAssignmentKeepsLayout) {
    IntSet table;
    for (int i = 0; i < 20; ++i) add(table, i);
    for (int i = 0; i < 20; i += 3) discard(table, i);
    add(table, 100);
    add(table, 200);
    // The table has 128 slots by now, so 200 sits in slot 72 and 100 in slot 100.
    const Order layout = {1, 2, 4, 5, 7, 8, 10, 11, 13, 14, 16, 17, 19, 200, 100};
    EXPECT_EQ(order(table), layout);
    IntSet copy;
    ASSERT_EQ(table.copy_into(copy, int_eq), 0);
    // The 15 live keys are reinserted into 32 slots without the dummies. 200 starts at slot 8,
    // finds it taken and goes to 9; 100 starts at 4 and goes to 6.
    EXPECT_EQ(order(copy), (Order{1, 2, 4, 5, 100, 7, 8, 200, 10, 11, 13, 14, 16, 17, 19}));
    // Assignment keeps the dummies too, so fill matches and later inserts behave as they would on
    // the original.
    const IntSet clone = table;
    EXPECT_EQ(order(clone), layout);
    EXPECT_EQ(clone.fill(), table.fill());
}

TEST(SetTable, MergeIntoNonEmptyInsertsInTheOthersOrder) {
    IntSet table = make({5, 13});
    // The operand is walked as 29, 3, 21, its slot order. The table grows to 16 slots first; there
    // 29 finds slot 13 taken and goes to 2, and 21 goes from 5 to 6.
    ASSERT_EQ(table.merge_from(make({21, 29, 3}), int_eq), 0);
    EXPECT_EQ(order(table), (Order{29, 3, 5, 21, 13}));
}

TEST(SetTable, ConstantDisplayDiffersFromIncrementalAdds) {
    EXPECT_EQ(order(make({0, 8, 16, 24, 32})), (Order{0, 32, 8, 16, 24}));
    std::vector<std::pair<std::int64_t, std::int64_t>> items;
    for (std::int64_t k : {0, 8, 16, 24, 32}) items.emplace_back(k, pyhash::hash_int(k));
    IntSet display;
    ASSERT_EQ(pyset::constant_display(items, display, int_eq), 0);
    // This is the layout of 16 slots, not 32: 32 goes to slot 1, 16 to slot 2, and 24 from the
    // occupied slot 8 to 9.
    EXPECT_EQ(order(display), (Order{0, 32, 16, 8, 24}));

    // No resize, but colliding hashes land elsewhere on the second insertion round.
    items.clear();
    for (std::int64_t k : {-1, -2, 6}) items.emplace_back(k, pyhash::hash_int(k));
    // display still holds the five earlier keys, which the call must replace. The first round
    // yields 6, -1, -2; inserted again in that order they take slots 6, 7 and 4.
    ASSERT_EQ(pyset::constant_display(items, display, int_eq), 0);
    EXPECT_EQ(order(display), (Order{-2, 6, -1}));
}

TEST(SetTable, OperationsWalkTheOperandsCPythonWalks) {
    const IntSet a = make({9, 1});
    const IntSet b = make({1, 9});
    const auto binary = [](auto operation, const IntSet& x, const IntSet& y) {
        IntSet out;
        EXPECT_EQ(operation(x, y, out, int_eq), 0);
        return order(out);
    };
    // The template arguments are spelled out because a function template has to be instantiated
    // before it can be passed to binary as a value.
    const auto intersection = pyset::set_intersection<std::int64_t, decltype(int_eq)&>;
    const auto set_union = pyset::set_union<std::int64_t, decltype(int_eq)&>;
    const auto difference = pyset::set_difference<std::int64_t, decltype(int_eq)&>;
    const auto symmetric = pyset::set_symmetric_difference<std::int64_t, decltype(int_eq)&>;

    // Equal sizes: the right operand is walked.
    EXPECT_EQ(binary(intersection, a, b), (Order{1, 9}));
    EXPECT_EQ(binary(intersection, b, a), (Order{9, 1}));
    EXPECT_EQ(binary(set_union, a, b), (Order{9, 1}));
    EXPECT_EQ(binary(set_union, b, a), (Order{1, 9}));
    // The result starts as a copy of the right operand, and the left one's keys are then toggled
    // in it: 1 is removed and 9 added behind 17.
    EXPECT_EQ(binary(symmetric, a, make({1, 17})), (Order{17, 9}));
    EXPECT_EQ(binary(symmetric, make({1, 17}), a), (Order{9, 17}));

    const IntSet c = make({9, 1, 17, 25, 33});
    // The left operand is walked and the keys missing from the right go into a new 8-slot table:
    // 33 to slot 1, 9 to 6, 17 to 7 and 25 to 4.
    EXPECT_EQ(binary(difference, c, make({1})), (Order{33, 25, 9, 17}));
    EXPECT_EQ(binary(difference, c, make({1, 9})), (Order{33, 17, 25}));
    IntSet big;
    for (int i = 0; i < 400; i += 3) add(big, i);
    // A much smaller right operand: a copy of the left loses its keys.
    const Order rest = binary(difference, big, make({3, 6, 9, 12}));
    // There are 134 multiples of 3 below 400, and four are removed.
    EXPECT_EQ(rest.size(), 130u);
    EXPECT_EQ((Order{rest.begin(), rest.begin() + 4}), (Order{0, 15, 18, 21}));

    EXPECT_EQ(pyset::is_subset(make({1, 2}), make({1, 2, 3}), int_eq), 1);
    EXPECT_EQ(pyset::is_subset(make({1, 5}), make({1, 2, 3}), int_eq), 0);
    EXPECT_EQ(pyset::is_disjoint(make({1, 2}), make({3, 4}), int_eq), 1);
    EXPECT_EQ(pyset::is_disjoint(make({1, 2}), make({2}), int_eq), 0);
}

TEST(SetTable, DifferenceUpdateClearsDummiesAway) {
    IntSet table;
    for (int i = 0; i < 40; ++i) add(table, i);
    IntSet removed;
    for (int i = 0; i < 32; ++i) add(removed, i);
    // Copied before the update, so both tables start from the same layout and differ only in how
    // the keys are removed.
    IntSet by_discards = table;
    for (int i = 0; i < 32; ++i) discard(by_discards, i);
    ASSERT_EQ(pyset::difference_update(table, removed, int_eq), 0);
    // 32 dummies in 128 slots are more than a quarter of the mask: rebuilt to 64 slots.
    EXPECT_EQ(table.capacity(), 64u);
    add(table, 70);
    add(by_discards, 70);
    // 70 falls in slot 70 mod 64 = 6 of the rebuilt table, ahead of 32. Single discards do not
    // rebuild, so the other table keeps 128 slots and 70 comes last.
    EXPECT_EQ(order(table), (Order{70, 32, 33, 34, 35, 36, 37, 38, 39}));
    EXPECT_EQ(order(by_discards), (Order{32, 33, 34, 35, 36, 37, 38, 39, 70}));
}

TEST(SetTable, IntersectionUpdateKeepsTheFinger) {
    IntSet table = make({1, 2, 3, 4, 9});
    table.pop();
    IntSet result;
    ASSERT_EQ(pyset::set_intersection(table, make({9, 2}), result, int_eq), 0);
    table.swap_bodies(result);
    // The swap exchanges the contents but not the finger, which stays at slot 2 after popping 1. A
    // search from slot 0 would have met 9 first, in slot 1 of the smaller table.
    EXPECT_EQ(table.pop(), 2);
}

TEST(SetTable, StringKeys) {
    using StrSet = pyset::SetTable<std::string>;
    const auto eq = [](const std::string& a, const std::string& b) { return a == b ? 1 : 0; };
    StrSet table;
    for (const char* word : {"apple", "banana", "cherry", "date", "elderberry"}) {
        table.insert(word, pyhash::hash_str(word), eq);
    }
    EXPECT_EQ(order(table),
              (std::vector<std::string>{"banana", "apple", "cherry", "date", "elderberry"}));
}

// Keys that collide on purpose, with a comparison that can fail or change the table.
TEST(SetTable, ComparisonFailureAndMutation) {
    IntSet table = make({8, 16});
    const auto failing = [](std::int64_t, std::int64_t) { return -1; };
    // Hash 8 is passed by hand for key 24 to match the stored hash of 8, because the comparison is
    // called only when the full hashes agree. The failure comes back as -1 and the table stays as
    // it was.
    EXPECT_EQ(table.insert(24, 8, failing), -1);
    EXPECT_EQ(table.contains(8, 8, failing), -1);
    EXPECT_EQ(table.discard(8, 8, failing), -1);
    EXPECT_EQ(order(table), (Order{8, 16}));

    // The first comparison clears the set: the search starts again on the empty table.
    int calls = 0;
    const auto clearing = [&](std::int64_t, std::int64_t) {
        if (calls++ == 0) table.clear();
        return 0;
    };
    EXPECT_EQ(table.insert(24, 8, clearing), 1);
    EXPECT_EQ(order(table), (Order{24}));
    // The restarted search meets an empty slot at once and compares nothing more.
    EXPECT_EQ(calls, 1);

    // A comparison that answers "equal" after removing the key it was shown: in a lookup the
    // change wins and the search goes on (and finds nothing).
    IntSet other = make({8, 16});
    bool removed = false;
    const auto removing = [&](std::int64_t stored, std::int64_t) {
        if (!removed && stored == 8) {
            removed = true;
            other.discard(8, 8, int_eq);
        }
        return 1;
    };
    // 16 is not compared on the second search, since its hash differs from 8.
    EXPECT_EQ(other.contains(99, 8, removing), 0);
    EXPECT_EQ(order(other), (Order{16}));
}

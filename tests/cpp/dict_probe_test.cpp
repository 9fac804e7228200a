// A search of a dict index ends once it has visited every slot, even in a table left with no
// EMPTY slot, which inserts and removals never make: debug builds stop at the assertion there.
#include <gtest/gtest.h>

#include "objects/dict_body.hpp"
#include "value_test_values.hpp"

using namespace qvtest;

namespace {

// A dict of `n` int keys whose EMPTY index slots are all made deletion markers.
value::DictBody& without_empty_slots(Value& v, int n) {
    v = ok(value::make_dict());
    value::DictBody& d = *value::dict_body(v);
    for (int i = 0; i < n; ++i) EXPECT_TRUE(value::dict_set(d, I(i * 8), I(i)));
    for (std::int32_t& slot : d.index)
        if (slot == -1) slot = -2;
    d.fill = d.index.size();
    return d;
}

} // namespace

#ifdef NDEBUG
TEST_F(ValueTest, SearchOfAFullIndexEndsAndAnInsertRebuildsIt) {
    Value v;
    value::DictBody& d = without_empty_slots(v, 5);
    EXPECT_EQ(ok(value::dict_find(d, I(3))), nullptr);
    EXPECT_EQ(value::dict_find_quick(d, I(3)), nullptr);
    ASSERT_TRUE(value::dict_set(d, I(3), I(30)));
    for (int i = 0; i < 5; ++i) {
        const value::DictEntry* e = ok(value::dict_find(d, I(i * 8)));
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->value.int_value(), i);
    }
    EXPECT_EQ(ok(value::dict_find(d, I(3)))->value.int_value(), 30);
    EXPECT_LT(d.fill, d.index.size());
}
#else
TEST_F(ValueTest, SearchOfAFullIndexStopsAtTheAssertion) {
    Value v;
    value::DictBody& d = without_empty_slots(v, 5);
    EXPECT_DEATH((void)value::dict_find(d, I(3)), "no EMPTY slot");
}
#endif

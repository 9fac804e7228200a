// Set and dict tables that grow past a block of keys meet check points as they move them; a
// check point that fails leaves the table as it was, and a later growth completes.
#include <gtest/gtest.h>

#include <vector>

#include "objects/bulk_copy.hpp"
#include "objects/pyset.hpp"
#include "runtime/check_point.hpp"
#include "value_test_values.hpp"

using namespace qvtest;
using quorvane::Kind;
namespace pyset = quorvane::pyset;

namespace {

// Check points pass while `passes_left` is not 0 (negative: always), then fail.
int passes_left = -1;
quorvane::Result<void> counted_check(std::uint64_t) {
    if (passes_left != 0) {
        if (passes_left > 0) --passes_left;
        return {};
    }
    return std::unexpected(value::object_too_large());
}

class TableGrowthTest : public ValueTest {
protected:
    void SetUp() override {
        heap.operations = &operations;
        heap.operations_check_at = &check_at;
        heap.charge_operations = counted_check;
        passes_left = -1;
    }
    std::uint64_t operations = 0;
    std::uint64_t check_at = UINT64_MAX;
};

std::vector<std::int64_t> slot_keys(const value::SetBody& s) {
    std::vector<std::int64_t> keys;
    for (std::size_t i = 0; i < s.table.capacity(); ++i) {
        const auto& slot = s.table.slot(i);
        keys.push_back(slot.key ? slot.key->int_value() : -1);
    }
    return keys;
}

} // namespace

TEST_F(TableGrowthTest, SetGrowthStoppedAtACheckPointIsUndone) {
    Value v = ok(value::make_set(Kind::Set));
    value::SetBody& s = *value::set_body(v);
    std::int64_t n = 0;
    // Up to the element whose insertion grows a table of more than a block of slots.
    while (s.table.capacity() <= pyset::PAUSE_KEYS || (s.table.fill() + 1) * 5 < s.table.mask() * 3)
        ASSERT_TRUE(value::set_add(s, I(n++)));
    const std::vector<std::int64_t> before = slot_keys(s);
    const std::uint64_t charged = s.charged();

    // Stopped at each check point in turn, until the growth gets through. The element went in
    // before the growth and stays, charged; every other keeps its slot.
    int stopped = 0;
    for (;; ++stopped) {
        passes_left = stopped;
        if (value::set_add(s, I(n + stopped))) break;
        const std::vector<std::int64_t> after = slot_keys(s);
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t i = 0; i < after.size(); ++i) {
            if (after[i] != before[i]) {
                EXPECT_TRUE(before[i] == -1 && after[i] >= n) << i;
            }
        }
        EXPECT_EQ(s.table.size(), static_cast<std::size_t>(n + stopped + 1));
        EXPECT_GT(s.charged(), charged);
    }
    EXPECT_GE(stopped, 1);
    EXPECT_GT(s.table.capacity(), before.size());
    for (std::int64_t k = 0; k <= n + stopped; ++k) {
        ASSERT_TRUE(ok(value::set_contains(s, I(k)))) << k;
    }
}

TEST_F(TableGrowthTest, DictGrowthStoppedAtACheckPointIsUndone) {
    Value v = ok(value::make_dict());
    value::DictBody& d = *value::dict_body(v);
    // Holes move in the rebuild too: every third key of the first block is taken out again.
    std::int64_t n = 0;
    for (; d.entries.size() <= value::COPY_BLOCK; ++n) {
        ASSERT_TRUE(value::dict_set(d, I(n), I(-n)));
        if (n % 3 == 1) {
            ASSERT_TRUE(value::dict_remove(d, I(n)));
        }
    }
    const std::int64_t holes_until = n;
    // Up to the entry whose insertion rebuilds.
    while (d.entries.size() < d.index.size() * 2 / 3) {
        ASSERT_TRUE(value::dict_set(d, I(n++), I(0)));
    }
    std::vector<std::int64_t> hashes;
    for (const auto& e : d.entries) hashes.push_back(e.hash);
    const std::size_t index_size = d.index.size(), used = d.used;
    const std::uint64_t charged = d.charged();

    // Stopped at each check point in turn, moving the entries or filling the index, until the
    // rebuild gets through.
    int stopped = 0;
    for (;; ++stopped) {
        passes_left = stopped;
        if (value::dict_set(d, I(n), I(0))) break;
        EXPECT_EQ(d.index.size(), index_size);
        EXPECT_EQ(d.used, used);
        EXPECT_EQ(d.charged(), charged);
        ASSERT_EQ(d.entries.size(), hashes.size());
        for (std::size_t i = 0; i < hashes.size(); ++i) {
            ASSERT_EQ(d.entries[i].hash, hashes[i]);
        }
        for (std::int64_t k = 0; k < n; ++k) {
            const Value* found = value::dict_find_quick(d, I(k));
            ASSERT_EQ(found == nullptr, k < holes_until && k % 3 == 1) << k;
            if (found && k < holes_until) {
                ASSERT_EQ(found->int_value(), -k);
            }
        }
        ASSERT_EQ(value::dict_find_quick(d, I(n)), nullptr);
    }
    EXPECT_GE(stopped, 2);
    EXPECT_GT(d.index.size(), index_size);
    EXPECT_EQ(d.used, used + 1);
    for (std::int64_t k = 0; k <= n; ++k) {
        ASSERT_EQ(value::dict_find_quick(d, I(k)) == nullptr, k < holes_until && k % 3 == 1);
    }
}

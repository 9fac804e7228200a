// The attribute map against a model, through the sizes where it starts an index and grows it:
// every name present is found with its value, every other is not, and the entries stay in
// insertion order across removals.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "objects/attr_map.hpp"

using quorvane::Symbol;
using quorvane::value::AttrMap;
using quorvane::value::Value;

namespace {

void expect_same(const AttrMap& map,
                 const std::vector<std::pair<std::uint32_t, std::int64_t>>& model,
                 std::uint32_t ids) {
    ASSERT_EQ(map.size(), model.size());
    for (std::size_t i = 0; i < model.size(); ++i) {
        ASSERT_EQ(map.entries()[i].first.id, model[i].first) << i;
        ASSERT_EQ(map.entries()[i].second.int_value(), model[i].second) << i;
    }
    std::vector<std::int64_t> expected(ids, -1);
    for (const auto& [k, v] : model) expected[k] = v;
    for (std::uint32_t id = 0; id < ids; ++id) {
        const Value* found = map.find(Symbol{id});
        if (expected[id] < 0)
            ASSERT_EQ(found, nullptr) << id;
        else
            ASSERT_TRUE(found && found->int_value() == expected[id]) << id;
    }
}

} // namespace

TEST(AttrMap, FindsWhatItHoldsThroughGrowthAndRemovals) {
    // Ids spread like a class's names (the builtins' low ids, the script's high ones) and
    // clustered ones, which probe the same slots.
    for (const std::uint32_t stride : {1u, 7u, 64u, 1024u}) {
        AttrMap map;
        std::vector<std::pair<std::uint32_t, std::int64_t>> model;
        const std::uint32_t ids = 300 * stride + 3;
        for (std::uint32_t n = 0; n < 300; ++n) {
            const std::uint32_t id = n * stride + 3;
            map.set(Symbol{id}, Value::from_int(n));
            model.emplace_back(id, n);
            if (n % 37 == 36) {
                // A removal in the middle, and a name set again.
                const std::uint32_t gone = model[model.size() / 2].first;
                ASSERT_TRUE(map.remove(Symbol{gone}));
                ASSERT_FALSE(map.remove(Symbol{gone}));
                model.erase(model.begin() + static_cast<std::ptrdiff_t>(model.size() / 2));
                map.set(Symbol{model.front().first}, Value::from_int(1000 + n));
                model.front().second = 1000 + n;
            }
            if (n < 20 || n % 50 == 0) expect_same(map, model, ids);
        }
        expect_same(map, model, ids);
        // Shrunk below the indexed size, then grown again.
        while (model.size() > 5) {
            ASSERT_TRUE(map.remove(Symbol{model.back().first}));
            model.pop_back();
        }
        expect_same(map, model, ids);
        for (std::uint32_t n = 0; n < 40; ++n) {
            map.append(Symbol{ids + n}, Value::from_int(n));
            model.emplace_back(ids + n, n);
        }
        expect_same(map, model, ids + 40);
    }
}

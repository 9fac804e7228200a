// The cycle collector frees unreachable reference cycles and nothing that is still reachable.
#include <gtest/gtest.h>

#include "objects/class_object.hpp"
#include "objects/function_object.hpp"
#include "value_test_values.hpp"

using namespace qvtest;
using quorvane::Kind;

TEST_F(ValueTest, UnreachableCyclesAreFreed) {
    {
        Value list = L({I(1)});
        ASSERT_TRUE(value::list_append(*value::list_body(list), list));
        Value cls = ok(value::make_class("Color", {}));
        Value red = ok(value::make_enum_member(cls, "RED", I(1), value::EnumKind::Plain));
        cls.as<value::ClassObject>()->enum_members.push_back(red);
        // A function whose closure cell holds the function itself.
        Value f = ok(value::make_function(Kind::Function));
        auto cell = ok(value::make_cell(f, true));
        f.as<value::FunctionObject>()->closure.push_back(cell);
    }
    EXPECT_GT(heap.accounted(), 0u);
    EXPECT_EQ(heap.collect(), 5u);
    EXPECT_EQ(heap.accounted(), 0u);
    EXPECT_EQ(heap.object_count(), 0u);
}

TEST_F(ValueTest, ReachableCyclesSurvive) {
    Value a = L({});
    {
        Value b = L({a});
        ASSERT_TRUE(value::list_append(*value::list_body(a), b));
        ASSERT_TRUE(value::list_append(*value::list_body(a), S("kept")));
    }
    Value holder = D({{S("k"), T({a})}});
    a = Value();
    EXPECT_EQ(heap.collect(), 0u);
    const Value& inner = value::tuple_items(value::dict_body(holder)->entries[0].value)[0];
    EXPECT_EQ(repr_of(inner), "[[[...]], 'kept']");
}

TEST_F(ValueTest, GarbageCyclesNeverExhaustTheLimit) {
    heap.set_limit(100000);
    for (int i = 0; i < 20000; ++i) {
        Value list = L({I(i)});
        ASSERT_TRUE(value::list_append(*value::list_body(list), list)) << i;
    }
    EXPECT_LE(heap.accounted(), 100000u);
}

TEST(HeapOwnership, ObjectsReachTheirOwnHeapWhateverHeapIsCurrent) {
    value::Heap a;
    value::Heap b;
    Value kept;
    {
        value::HeapScope scope(a);
        kept = L({S("abc")});
    }
    EXPECT_EQ(a.accounted(), 24u + 80 + 27);
    {
        value::HeapScope scope(b);
        ASSERT_TRUE(value::list_append(*value::list_body(kept), I(1)));
        Value gone = std::move(kept);
    }
    EXPECT_EQ(a.accounted(), 0u);
    EXPECT_EQ(b.accounted(), 0u);
    EXPECT_EQ(a.object_count(), 0u);

    // An object that outlives its heap is freed later without an account.
    Value survivor;
    {
        value::Heap short_lived;
        value::HeapScope scope(short_lived);
        survivor = L({I(1)});
    }
    survivor = Value();
}

TEST_F(ValueTest, CollectionsAmongFreedPlacesFreeTheirCyclesOnly) {
    // Every other object of many is freed, leaving holes among the places of those kept.
    std::vector<Value> kept;
    {
        std::vector<Value> made;
        for (int i = 0; i < 1000; ++i) made.push_back(L({S("kept item")}));
        for (int i = 0; i < 1000; i += 2) kept.push_back(made[i]);
    }
    const std::size_t before = heap.object_count();
    auto make_cycles = [&](int n) {
        // Each cycle fills a hole or a new place and holds a str, which it frees with itself.
        for (int i = 0; i < n; ++i) {
            Value list = L({S("in a cycle")});
            ASSERT_TRUE(value::list_append(*value::list_body(list), list));
            ASSERT_TRUE(value::list_append(*value::list_body(list), kept[i % kept.size()]));
        }
    };
    make_cycles(700);
    EXPECT_EQ(heap.object_count(), before + 1400);
    EXPECT_EQ(heap.collect(), 700u);
    EXPECT_EQ(heap.object_count(), before);
    // Most places freed: the next collection closes the holes and still finds only cycles.
    kept.resize(50);
    make_cycles(100);
    EXPECT_EQ(heap.collect(), 100u);
    EXPECT_EQ(heap.object_count(), 100u);
    for (const Value& v : kept) EXPECT_EQ(repr_of(v), "['kept item']");
    kept.clear();
    EXPECT_EQ(heap.object_count(), 0u);
}

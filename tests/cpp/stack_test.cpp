#include <gtest/gtest.h>

#include <set>
#include <string>

#include "fiber.hpp"
#include "stack.hpp"

namespace {

using quorvane::active_segment;
using quorvane::Fiber;
using quorvane::grow_stack;
using quorvane::remaining_stack;
using quorvane::StackSegment;

// Recurses through grow_stack, recording the segments it ran on and the least stack seen.
struct Descent {
    std::set<const StackSegment*> segments;
    std::size_t least = SIZE_MAX;

    std::string down(int depth) {
        volatile char pad[256];
        pad[0] = static_cast<char>(depth);
        segments.insert(active_segment());
        least = std::min(least, remaining_stack());
        if (depth == 0) return "bottom";
        std::string s = grow_stack([&] { return down(depth - 1); });
        return pad[0] == static_cast<char>(depth) ? s : "clobbered";
    }
};

TEST(Stack, ThreadStackKeepsItsRedZoneAndSegmentsReturnValues) {
    Descent d;
    EXPECT_EQ(d.down(200000), "bottom");
    EXPECT_GE(d.segments.size(), 3u);
    EXPECT_TRUE(d.segments.count(nullptr));
    EXPECT_GE(d.least, quorvane::STACK_RED_ZONE - 64 * 1024);
    EXPECT_EQ(active_segment(), nullptr);
    EXPECT_EQ(quorvane::stack_red_zone(), quorvane::STACK_RED_ZONE);
}

TEST(Stack, FiberStackUsesAQuarterOfItsSizeAsRedZone) {
    struct Probe {
        std::size_t red_zone = 0, first = 0;
        const StackSegment* own = nullptr;
        bool first_in_place = false;
        Descent d;
    } p;
    auto body = [](Fiber&, void* data) {
        auto& p = *static_cast<Probe*>(data);
        p.red_zone = quorvane::stack_red_zone();
        p.own = active_segment();
        p.first = remaining_stack();
        // A 256 KiB stack has far less than the thread rule's 1 MiB, yet runs in place.
        grow_stack([&] { p.first_in_place = active_segment() == p.own; });
        p.d.down(3000);
    };
    Fiber f(body, &p);
    ASSERT_EQ(f.resume(), Fiber::Step::Finished);
    EXPECT_EQ(p.red_zone, quorvane::FIBER_STACK_SIZE / 4);
    EXPECT_LT(p.first, quorvane::FIBER_STACK_SIZE);
    EXPECT_GT(p.first, quorvane::FIBER_STACK_SIZE / 2);
    EXPECT_TRUE(p.first_in_place);
    EXPECT_GE(p.d.segments.size(), 2u);
    EXPECT_TRUE(p.d.segments.count(p.own));
    EXPECT_GE(p.d.least, quorvane::FIBER_STACK_SIZE / 4 - 16 * 1024);
}

} // namespace

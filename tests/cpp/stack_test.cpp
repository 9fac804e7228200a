#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <set>
#include <string>
#include <thread>

#include "objects/error.hpp"
#include "runtime/fiber.hpp"
#include "runtime/memory.hpp"
#include "runtime/stack.hpp"

using quorvane::remaining_stack;
using quorvane::run_on_new_segment;

namespace {

// grow_stack for the plain results of these tests, which run under no memory limit: only a
// segment the system refuses fails them.
template <typename F>
decltype(auto) grow_stack(F&& fn) {
    return quorvane::grow_stack_or(std::forward<F>(fn),
                                   [](std::uint64_t) -> decltype(fn()) { throw std::bad_alloc(); });
}
template <typename F>
decltype(auto) grow_stack(F&& fn, std::size_t red_zone) {
    return quorvane::grow_stack_or(
        std::forward<F>(fn), [](std::uint64_t) -> decltype(fn()) { throw std::bad_alloc(); },
        red_zone);
}

// Each level keeps a little stack of its own so the recursion really consumes stack.
std::uint64_t recurse(std::uint64_t depth) {
    if (depth == 0) return 0;
    volatile char pad[64];
    pad[0] = static_cast<char>(depth);
    std::uint64_t below = grow_stack([&] { return recurse(depth - 1); });
    return below + 1 + static_cast<std::uint64_t>(pad[0] != static_cast<char>(depth));
}

} // namespace

TEST(Stack, DeepRecursionCompletes) {
    EXPECT_EQ(recurse(1'000'000), 1'000'000u);
    // Again, reusing cached segments.
    EXPECT_EQ(recurse(1'000'000), 1'000'000u);
}

TEST(Stack, RemainingDecreasesWithDepthAndIsLargeOnAFreshSegment) {
    std::size_t top = remaining_stack();
    ASSERT_NE(top, SIZE_MAX);
    std::size_t deeper = 0;
    [&] {
        volatile char pad[4096];
        pad[0] = 1;
        deeper = remaining_stack();
        (void)pad[0];
    }();
    EXPECT_LT(deeper, top);

    struct Probe {
        std::size_t on_segment = 0;
        std::size_t nested = 0;
    } probe;
    run_on_new_segment(
        [](void* p) {
            auto* probe = static_cast<Probe*>(p);
            probe->on_segment = remaining_stack();
            run_on_new_segment([](void* q) { static_cast<Probe*>(q)->nested = remaining_stack(); },
                               probe, quorvane::STACK_SEGMENT_SIZE);
        },
        &probe, quorvane::STACK_SEGMENT_SIZE);
    EXPECT_GT(probe.on_segment, quorvane::STACK_SEGMENT_SIZE - 64 * 1024);
    EXPECT_LE(probe.on_segment, quorvane::STACK_SEGMENT_SIZE);
    EXPECT_GT(probe.nested, quorvane::STACK_SEGMENT_SIZE - 64 * 1024);
    // Back on the thread's stack, its own bounds apply again.
    EXPECT_NEAR(static_cast<double>(remaining_stack()), static_cast<double>(top), 64 * 1024);
}

TEST(Stack, GrowStackReturnsValuesAndCarriesExceptions) {
    struct Big {
        char bytes[1000];
        int value;
    };
    Big b = grow_stack([] { return Big{{}, 42}; }, SIZE_MAX);
    EXPECT_EQ(b.value, 42);
    EXPECT_THROW(grow_stack([]() -> int { throw std::bad_alloc(); }, SIZE_MAX), std::bad_alloc);
}

TEST(Stack, WorksOnOtherThreads) {
    std::uint64_t result = 0;
    std::thread worker([&] { result = recurse(300'000); });
    worker.join();
    EXPECT_EQ(result, 300'000u);
}

namespace {

using quorvane::active_segment;
using quorvane::Fiber;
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

namespace {

using quorvane::grow_stack_or;

// Recurses through grow_stack_or until a segment is refused, answering the depth it reached
// then (0 when every level ran): the refusal comes back as a value through every level.
std::uint64_t until_refused(std::uint64_t depth, std::uint64_t& used) {
    volatile char pad[64];
    pad[0] = static_cast<char>(depth);
    if (depth == 0) return 0;
    const std::uint64_t r = grow_stack_or([&] { return until_refused(depth - 1, used); },
                                          [&](std::uint64_t bytes) -> std::uint64_t {
                                              used = bytes;
                                              return depth;
                                          });
    return r + static_cast<std::uint64_t>(pad[0] != static_cast<char>(depth));
}

// The same through grow_stack, for a result that carries an EvalError.
quorvane::Result<std::uint64_t> until_failed(std::uint64_t depth) {
    volatile char pad[64];
    pad[0] = static_cast<char>(depth);
    if (depth == 0) return 0;
    const std::uint64_t below =
        QV_TRY(quorvane::grow_stack([&] { return until_failed(depth - 1); }));
    return below + 1 + static_cast<std::uint64_t>(pad[0] != static_cast<char>(depth));
}

} // namespace

TEST(Stack, RefusedSegmentIsAValueAtEveryLevel) {
    quorvane::value::Heap heap;
    const quorvane::value::HeapScope scope{heap};
    // The thread's stack opens the first segment uncharged; the next one would pass the limit.
    heap.set_limit(heap.accounted() + 1024 * 1024);
    std::uint64_t used = 0;
    const std::uint64_t refused_at = until_refused(2'000'000, used);
    EXPECT_GT(refused_at, 0u);
    EXPECT_LT(refused_at, 2'000'000u);
    EXPECT_GT(used, heap.limit());
    auto failed = until_failed(2'000'000);
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(failed.error().which(), quorvane::error::EvalError::Case::Error);
    EXPECT_EQ(failed.error().interpreter_error().kind, quorvane::error::ErrorKind::LimitExceeded);
    // Nothing stays charged once the recursion is back.
    EXPECT_EQ(heap.accounted() + 1024 * 1024, heap.limit());
    heap.set_limit(UINT64_MAX);
    EXPECT_EQ(until_refused(2'000'000, used), 0u);
}

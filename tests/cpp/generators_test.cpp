// What the Python API cannot see of generators: their stacks go back to the pool when they
// end, are never leaked when an interpreter goes away with generators suspended, and their
// charge leaves the memory account with them.
#include <gtest/gtest.h>

#include <memory>

#include "run_script.hpp"
#include "runtime/fiber.hpp"

using quorvane::fiber_stack_stats;
using quorvane::interpreter::Interpreter;
using qvtest::run;

namespace {

constexpr std::string_view SUSPENDED = R"(
def gen(i):
    try:
        yield i
        yield i
    finally:
        print("finally", i)
kept = [gen(i) for i in range(20)]
for g in kept:
    g.__next__()
raise KeyError("the run fails, so nothing is closed")
)";

} // namespace

TEST(Generators, AnInterpreterGoingAwayEndsSuspendedBodiesWithoutLeakingStacks) {
    const std::size_t leaked = fiber_stack_stats().leaked;
    auto interp = std::make_unique<Interpreter>();
    const auto r = run(*interp, SUSPENDED);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.error, "");
    interp.reset();
    EXPECT_EQ(fiber_stack_stats().leaked, leaked);
    // The stacks went back to the pool: running as many generators again maps no more.
    const std::size_t mapped = fiber_stack_stats().mapped;
    Interpreter again;
    EXPECT_NE(run(again, SUSPENDED).error, "");
    EXPECT_LE(fiber_stack_stats().mapped, mapped + 1);
}

TEST(Generators, FinishedAndFreedGeneratorsLeaveTheMemoryAccount) {
    Interpreter interp;
    ASSERT_EQ(run(interp, "def g():\n    yield 1\n    yield 2\nx = 0").error, "");
    const std::uint64_t before = interp.accounted_bytes();
    // A failed run leaves it suspended; a successful one would close it.
    ASSERT_NE(run(interp, "kept = g()\nkept.__next__()\nraise KeyError(1)").error, "");
    EXPECT_GT(interp.accounted_bytes(), before + quorvane::Fiber::CHARGE);
    ASSERT_EQ(run(interp, "del kept\nfor i in range(50):\n    x = list(g())\n"
                          "    for y in g():\n        break\ndone = x")
                  .error,
              "");
    EXPECT_LT(interp.accounted_bytes(), before + 4096);
}

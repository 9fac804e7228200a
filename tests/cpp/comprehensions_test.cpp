// Comprehensions: the refusals scope analysis makes before anything runs, and the limits a
// comprehension's work is charged to.
#include <gtest/gtest.h>

#include "run_script.hpp"

using quorvane::Limits;
using qvtest::run;

TEST(Comprehensions, WalrusRefusalsComeBeforeAnythingRuns) {
    const std::string rebind =
        "SyntaxError: assignment expression cannot rebind comprehension iteration variable ";
    const std::string in_iterable =
        "SyntaxError: assignment expression cannot be used in a comprehension iterable "
        "expression";
    struct Case {
        const char* source;
        std::string error;
    };
    const Case cases[] = {
        {"print(1)\n[x := 0 for x in range(3)]\n", rebind + "'x'"},
        {"print(1)\n[a for a, b in [(1, 2)] if (b := a)]\n", rebind + "'b'"},
        {"print(1)\n[[x := 1 for y in range(2)] for x in range(2)]\n", rebind + "'x'"},
        {"print(1)\n{k: (v := 1) for k, *v in ['ab']}\n", rebind + "'v'"},
        {"print(1)\n[x for x in (y := [1])]\n", in_iterable},
        {"print(1)\n[x for x in [1] for z in [(w := 2)]]\n", in_iterable},
        {"print(1)\n[x for x in (lambda: (y := 1))()]\n", in_iterable},
    };
    for (const Case& c : cases) {
        auto r = run(c.source);
        EXPECT_EQ(r.out, "") << c.source;
        EXPECT_EQ(r.error, c.error) << c.source;
    }
    // A walrus inside a lambda or a nested comprehension of the element binds elsewhere.
    auto ok = run("print([(lambda: (x := 5))() for x in range(2)])\n"
                  "print([[(x := j) for j in range(2)] for i in range(2)], x)\n");
    EXPECT_EQ(ok.error, "");
    EXPECT_EQ(ok.out, "[5, 5]\n[[0, 1], [0, 1]] 1\n");
}

TEST(Comprehensions, ResultsAreChargedAsTheyGrow) {
    Limits limits;
    limits.max_memory_bytes = 1'000'000;
    for (const char* source :
         {"r = [i for i in range(100000)]\n", "r = {i for i in range(100000)}\n",
          "r = {i: i for i in range(100000)}\n"}) {
        auto r = run(source, limits);
        EXPECT_EQ(r.error.rfind("LimitExceeded", 0), 0u) << source << r.error;
    }
    EXPECT_EQ(run("r = [i for i in range(1000)]\n", limits).error, "");
}

TEST(Comprehensions, EveryElementStepCostsAnOperation) {
    Limits limits;
    limits.max_operations = 1000;
    // Each step charges at least the step and its element, so 600 steps cannot fit.
    EXPECT_EQ(run("r = [0 for _ in range(600)]\n", limits).error,
              "LimitExceeded: exceeded maximum of 1000 operations (at line 1)");
    EXPECT_EQ(run("r = [0 for _ in range(400)]\n", limits).error, "");
    // A filtered-out item still costs its step.
    EXPECT_EQ(
        run("r = [0 for _ in range(1200) if False]\n", limits).error.rfind("LimitExceeded", 0), 0u);
}

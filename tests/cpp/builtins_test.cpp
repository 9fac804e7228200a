// Builtin functions where the sandbox differs from a plain CPython run: ids and hashes that
// never depend on addresses or a random seed, attribute builtins under the blocked-attribute
// check, sizes charged before they are allocated, and failures of user callbacks passing out.
#include <gtest/gtest.h>

#include "run_script.hpp"

using qvtest::run;

TEST(Builtins, IdsAreStablePerObjectAndRepeatAcrossRuns) {
    const char* src = "a = []\nb = []\nprint(id(a) == id(a), id(a) != id(b), id(a), id(b), "
                      "id(None) == id(None))\n";
    const auto first = run(src);
    EXPECT_EQ(first.error, "");
    EXPECT_EQ(first.out.substr(0, 10), "True True ");
    EXPECT_EQ(run(src).out, first.out);
}

TEST(Builtins, HashesAreThoseOfAZeroSeed) {
    // The values CPython 3.11 prints under PYTHONHASHSEED=0; None's hash is fixed.
    EXPECT_EQ(run("print(hash('abc'), hash((1, 'a')), hash(frozenset([1, 2])), hash(None), "
                  "hash(-1), hash(2**61))")
                  .out,
              "-4594863902769663758 3906047847676358913 -1826646154956904602 4238894112 -2 "
              "1\n");
}

TEST(Builtins, AttributeBuiltinsKeepTheBlockedAttributeCheck) {
    struct Case {
        const char* src;
        const char* error;
    };
    const Case cases[] = {
        {"setattr(1, '__class__', int)", "__class__"},
        {"getattr(1, '__subclasses__', None)", "__subclasses__"},
        {"setattr([], '__dict__', 1)", "__dict__"},
    };
    for (const Case& c : cases) {
        const auto r = run(c.src);
        EXPECT_EQ(r.error, std::string("SecurityError: access to '") + c.error +
                               "' is not permitted for security reasons (at line 1)")
            << c.src;
    }
    // A default covers only a missing attribute; hasattr answers a blocked name as absent.
    EXPECT_EQ(run("print(getattr(1, 'nope', 'd'), hasattr([], 'append'), hasattr(1, 'nope'), "
                  "hasattr(len, '__globals__'))")
                  .out,
              "d True False False\n");
}

TEST(Builtins, RefusedBuiltinsStayRefused) {
    for (const char* name : {"eval", "exec", "compile", "open", "globals", "locals", "dir"}) {
        const auto r = run(std::string(name) + "('1')");
        EXPECT_EQ(r.error, std::string("SecurityError: access to '") + name +
                               "' is not allowed (at line 1)");
    }
}

TEST(Builtins, LargeBytesAreChargedBeforeTheyAreBuilt) {
    quorvane::Limits limits;
    limits.max_memory_bytes = 1 << 20;
    // The figure holds the bytes and the run's syntax tree, charged while it runs.
    const std::string error = run("b = bytearray(10**9)", limits).error;
    EXPECT_TRUE(error.starts_with("LimitExceeded: memory usage (1000000")) << error;
    EXPECT_TRUE(error.ends_with(" bytes) exceeds limit (1048576 bytes) (at line 1)")) << error;
}

TEST(Builtins, CallbackFailuresPassOut) {
    EXPECT_EQ(run("def k(x):\n    raise KeyError(x)\n"
                  "for f in (sorted, min, max):\n"
                  "    try:\n        f([1, 2], key=k)\n"
                  "    except KeyError as e:\n        print(f, e)\n")
                  .out,
              "<built-in function sorted> 1\n<built-in function min> 1\n<built-in function max> "
              "1\n");
}

TEST(Builtins, ReversedTakesItsItemsWhenCalled) {
    // A reversed list does not see later changes to the list (CPython's iterator would).
    EXPECT_EQ(run("a = [1, 2]\nr = reversed(a)\na.append(3)\nprint(list(r), type(r).__name__)").out,
              "[2, 1] list_reverseiterator\n");
}

TEST(Builtins, RoundWithAHugeNegativeDigitCountAnswers) {
    // CPython computes 10 ** -ndigits here and does not finish; the result is 0 either way.
    EXPECT_EQ(run("print(round(12, -10**30), round(-7, -2**63), round(2.5, -10**30))").out,
              "0 0 0.0\n");
}

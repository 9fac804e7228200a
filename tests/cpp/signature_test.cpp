// Signatures read from their parameter lists at compile time.
#include <gtest/gtest.h>

#include "eval/api/signature.hpp"

using quorvane::eval::Signature;
using quorvane::eval::Wording;

TEST(Signature, ParameterListsGiveTheCounts) {
    // The slash makes iterable positional-only, and the default of start leaves one required
    // parameter. The counts are checked by static_assert, so a wrong one stops the build.
    static constexpr Signature SUM{"sum", "iterable, /, start=0", Wording::Keywords};
    static_assert(SUM.count == 2 && SUM.required == 1 && SUM.positional_only == 1 &&
                  SUM.positional == 2 && !SUM.varargs);
    static constexpr Signature SORT{"list.sort", "*, key=None, reverse=False", Wording::Keywords};
    static_assert(SORT.count == 2 && SORT.required == 0 && SORT.positional == 0);
    // *args sets varargs and is left out of count; what follows it is keyword-only.
    static constexpr Signature PRINT{"print", "*args, sep=' ', end='\\n'", Wording::Keywords};
    static_assert(PRINT.varargs && PRINT.positional == 0 && PRINT.count == 2);
    // Without keywords every parameter is positional-only.
    static constexpr Signature FORMAT{"format", "value, format_spec='', /", Wording::Expected};
    static_assert(FORMAT.positional_only == 2 && FORMAT.required == 1);
    static constexpr Signature POP{"list.pop", 0, 1, Wording::Expected};
    static_assert(POP.count == 1 && POP.required == 0 && POP.positional == 1);
    // Given as bounds instead of a list, a maximum of -1 means no upper limit.
    static constexpr Signature GCD{"math.gcd", 0, -1, Wording::Expected};
    static_assert(GCD.varargs && GCD.positional == 0);

    // bare drops the type prefix up to the dot.
    EXPECT_EQ(SORT.bare(), "sort");
    EXPECT_EQ(SUM.name(0), "iterable");
    EXPECT_EQ(SUM.name(1), "start");
    EXPECT_EQ(PRINT.name(1), "end");
    // A signature built from bounds has no parameter names to give.
    EXPECT_EQ(POP.name(0), "");
}

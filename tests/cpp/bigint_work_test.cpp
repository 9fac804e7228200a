// The big-number work estimates: operands of at most QUICK_WORK_BITS, whose products and
// divisions are charged without working out their estimate, stay below the floor of a charged
// step in every pairing of sizes.
#include <gtest/gtest.h>

#include <cstdint>

#include "numeric/bigint_work.hpp"

namespace value = quorvane::value;

TEST(BigIntWork, QuickOperandsStayBelowTheChargedFloor) {
    for (std::uint64_t a = 0; a <= value::QUICK_WORK_BITS; a += 64) {
        for (std::uint64_t b = 0; b <= value::QUICK_WORK_BITS; b += 64) {
            EXPECT_LT(value::mul_work_ns(a, b), value::WORK_FLOOR_NS) << a << " " << b;
            EXPECT_LT(value::div_work_ns(a, b), value::WORK_FLOOR_NS) << a << " " << b;
        }
    }
    EXPECT_GE(value::mul_work_ns(64 * value::QUICK_WORK_BITS, 64 * value::QUICK_WORK_BITS),
              value::WORK_FLOOR_NS);
}

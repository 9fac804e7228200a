// The time big-number operations take, estimated from their sizes, so the run's budget is
// charged before the work starts: GMP cannot be stopped inside a call, so a step the remaining
// time cannot hold is refused instead of overrunning the limit. The estimates are measured
// lower bounds of GMP's speed; a step below WORK_FLOOR_NS costs nothing.
#pragma once

#include <cstdint>

#include "objects/error.hpp"
#include "objects/value.hpp"

namespace quorvane::value {

inline constexpr std::uint64_t WORK_FLOOR_NS = 50'000;
// Products and divisions of operands of at most this many bits are estimated below
// WORK_FLOOR_NS, so their estimate is not worked out.
inline constexpr std::uint64_t QUICK_WORK_BITS = 8192;

// Multiplying an `a_bits` by a `b_bits` integer.
std::uint64_t mul_work_ns(std::uint64_t a_bits, std::uint64_t b_bits);
// Dividing a `num_bits` by a `den_bits` integer.
std::uint64_t div_work_ns(std::uint64_t num_bits, std::uint64_t den_bits);
// Converting a `bits` integer to or from decimal digits.
std::uint64_t decimal_text_work_ns(std::uint64_t bits);

// Charges work of about `ns` nanoseconds to the run (as operations and against the time
// limit) and reads the cancellation flag; fails with the limit error when it cannot be held.
Result<void> charge_work_time(std::uint64_t ns);

// Notes work of about `ns` nanoseconds as operations for the caller's next check point, for a
// step that cannot fail.
void note_work_time(std::uint64_t ns);

// Before the digits of a BigInt in `base` (2, 8, 10 or 16) are written: their time, and room
// in the memory account for the text and the copies on its way to a str.
Result<void> charge_bigint_text(const Value& v, int base = 10);

} // namespace quorvane::value

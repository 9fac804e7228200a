// The arithmetic of two ints or two floats that needs no value made: the operations the
// evaluator decides in a few instructions before it asks the builtin semantics. Each answers
// into `r` and gives false for whatever the general operation must decide.
#pragma once

#include <cstdint>

#include "parser/ast.hpp"

namespace quorvane::eval {

// Int op Int without leaving 64 bits, into `r`; false on overflow, division by zero, shifts
// and powers (the builtin semantics decide those). The result comes back as a plain integer so
// the caller builds the value in place: a value returned inside an optional is stored in
// halves and reloaded whole, stalling store forwarding.
[[gnu::always_inline]] inline bool int_fast(ast::Operator op, std::int64_t x, std::int64_t y,
                                            std::int64_t& r) {
    switch (op) {
    case ast::Operator::Add: return !__builtin_add_overflow(x, y, &r);
    case ast::Operator::Sub: return !__builtin_sub_overflow(x, y, &r);
    case ast::Operator::Mult: return !__builtin_mul_overflow(x, y, &r);
    case ast::Operator::FloorDiv:
        if (y == 0 || (x == INT64_MIN && y == -1)) return false;
        r = x / y;
        if ((x % y != 0) && ((x < 0) != (y < 0))) --r;
        return true;
    case ast::Operator::Mod:
        if (y == 0 || (x == INT64_MIN && y == -1)) return false;
        r = x % y;
        if (r != 0 && ((r < 0) != (y < 0))) r += y;
        return true;
    case ast::Operator::BitAnd: r = x & y; return true;
    case ast::Operator::BitOr: r = x | y; return true;
    case ast::Operator::BitXor: r = x ^ y; return true;
    default: return false;
    }
}

// `x ** e` for an exponent in 0..63 while the result fits 64 bits, into `r`; false otherwise.
// The caller makes sure the int limit allows 64 bits.
[[gnu::always_inline]] inline bool int_power_fits(std::int64_t x, std::int64_t e, std::int64_t& r) {
    if (e < 0 || e > 63) return false;
    std::int64_t result = 1, base = x;
    for (std::int64_t n = e;;) {
        if ((n & 1) && __builtin_mul_overflow(result, base, &result)) return false;
        n >>= 1;
        if (!n) break;
        if (__builtin_mul_overflow(base, base, &base)) return false;
    }
    r = result;
    return true;
}

// `x << y` and `x >> y` for a count that is not negative, while the result fits 64 bits; the
// caller makes sure the int limit allows 64 bits for a left shift.
[[gnu::always_inline]] inline bool int_shift_fits(bool left, std::int64_t x, std::int64_t y,
                                                  std::int64_t& r) {
    if (y < 0) return false;
    if (!left) {
        r = y > 63 ? (x < 0 ? -1 : 0) : x >> y;
        return true;
    }
    if (x == 0) {
        r = 0;
        return true;
    }
    if (y > 62) return false;
    r = static_cast<std::int64_t>(static_cast<std::uint64_t>(x) << y);
    return (r >> y) == x;
}

// `x / y` of two ints whose quotient CPython rounds from their exact doubles: both within
// 2^53 in magnitude and the divisor nonzero.
[[gnu::always_inline]] inline bool int_divide_fast(std::int64_t x, std::int64_t y, double& r) {
    constexpr std::int64_t EXACT = std::int64_t(1) << 53;
    if (y == 0 || x <= -EXACT || x >= EXACT || y <= -EXACT || y >= EXACT) return false;
    r = double(x) / double(y);
    return true;
}

// A finite base and a finite exponent, integral when the base is negative and not negative
// when it is zero: CPython's float power is pow() of the base's magnitude, negated for a
// negative base and an odd exponent, unless the result overflows (an OverflowError the general
// power raises).
bool float_power_fast(double x, double y, double& r);

// Float op float: the four operations in line, powers out of line.
[[gnu::always_inline]] inline bool float_fast(ast::Operator op, double x, double y, double& r) {
    switch (op) {
    case ast::Operator::Add: r = x + y; return true;
    case ast::Operator::Sub: r = x - y; return true;
    case ast::Operator::Mult: r = x * y; return true;
    case ast::Operator::Div:
        if (y == 0) return false;
        r = x / y;
        return true;
    case ast::Operator::Pow: return float_power_fast(x, y, r);
    default: return false;
    }
}

} // namespace quorvane::eval

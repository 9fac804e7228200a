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

// A nonzero finite base and a finite exponent, integral when the base is negative: CPython's
// float power is pow() of the base's magnitude, negated for a negative base and an odd
// exponent, unless the result overflows (an OverflowError the general power raises).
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

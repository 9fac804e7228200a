// Ints and floats unboxed, and the binary and unary operators on them that need no value made
// and raise nothing: what arithmetic nodes compute before they ask the general operators. An
// int operand of a float operation is converted as CPython converts it; ints stay within 64
// bits and powers and left shifts within the int limit, or the general operator decides.
#pragma once

#include <cstdint>

#include "eval/arith_fast.hpp"
#include "numeric/float_divmod.hpp"
#include "objects/value.hpp"

namespace quorvane::eval {

struct Number {
    union {
        std::int64_t i;
        double d;
    };
    bool is_float;
};

[[gnu::always_inline]] inline bool number_of(const Value& v, Number& out) {
    if (v.is(Kind::Float)) {
        out.d = v.float_value();
        out.is_float = true;
        return true;
    }
    if (v.is(Kind::Int)) {
        out.i = v.int_value();
        out.is_float = false;
        return true;
    }
    return false;
}

[[gnu::always_inline]] inline Value value_of(const Number& n) {
    return n.is_float ? Value::from_float(n.d) : Value::from_int(n.i);
}

// `a op b` on two floats into `r`.
[[gnu::always_inline]] inline bool float_number_binary(ast::Operator op, double a, double b,
                                                       double& r) {
    if (float_fast(op, a, b, r)) return true;
    if ((op != ast::Operator::Mod && op != ast::Operator::FloorDiv) || b == 0) return false;
    r = op == ast::Operator::Mod ? numeric::float_mod(a, b) : numeric::float_floor_div(a, b);
    return true;
}

// `x op y` into `x`; `max_int_bits` is the interpreter's int limit.
[[gnu::always_inline]] inline bool number_binary(ast::Operator op, std::uint64_t max_int_bits,
                                                 Number& x, const Number& y) {
    if (x.is_float && y.is_float) return float_number_binary(op, x.d, y.d, x.d);
    if (x.is_float || y.is_float) {
        const double a = x.is_float ? x.d : double(x.i);
        const double b = y.is_float ? y.d : double(y.i);
        x.is_float = true;
        return float_number_binary(op, a, b, x.d);
    }
    std::int64_t r;
    if (int_fast(op, x.i, y.i, r)) {
        x.i = r;
        return true;
    }
    switch (op) {
    case ast::Operator::Div: {
        double q;
        if (!int_divide_fast(x.i, y.i, q)) return false;
        x.d = q;
        x.is_float = true;
        return true;
    }
    case ast::Operator::Pow:
        if (max_int_bits < 64 || !int_power_fits(x.i, y.i, r)) return false;
        break;
    case ast::Operator::LShift:
        if (max_int_bits < 64 || !int_shift_fits(true, x.i, y.i, r)) return false;
        break;
    case ast::Operator::RShift:
        if (!int_shift_fits(false, x.i, y.i, r)) return false;
        break;
    default: return false;
    }
    x.i = r;
    return true;
}

// `op x` into `x` (`not` is no operator on numbers here).
[[gnu::always_inline]] inline bool number_unary(ast::UnaryOpKind op, Number& x) {
    switch (op) {
    case ast::UnaryOpKind::UAdd: return true;
    case ast::UnaryOpKind::USub:
        if (x.is_float) {
            x.d = -x.d;
            return true;
        }
        if (x.i == INT64_MIN) return false;
        x.i = -x.i;
        return true;
    case ast::UnaryOpKind::Invert:
        if (x.is_float) return false;
        x.i = ~x.i;
        return true;
    default: return false;
    }
}

} // namespace quorvane::eval

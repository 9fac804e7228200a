// Truth value and equality of values, as Python's builtin types define them.
#pragma once

#include <optional>
#include <span>

#include "objects/error.hpp"
#include "objects/str_object.hpp"
#include "objects/value.hpp"

namespace quorvane::value {

// bool(v) for builtin kinds; instances are true here (their __bool__ and __len__ belong to the
// operator protocol).
bool is_truthy(const Value& v);

// Python `is`.
bool is_same(const Value& a, const Value& b);

// a == b for every builtin kind with CPython's rules: numbers compare exactly across bool, int,
// float, complex, Decimal and Fraction (2**53 + 1 != 2.0**53); containers compare element-wise
// with the identity shortcut of CPython (`x is y` counts as equal); values of user classes ask
// the evaluator's hooks. Self-containing containers compare without looping forever.
Result<bool> values_equal(const Value& a, const Value& b);
// values_equal of two tuples holding these items, with no tuple made.
Result<bool> tuple_items_equal(std::span<const Value> a, std::span<const Value> b);

// RecursionError "maximum recursion depth exceeded in comparison": an equality or ordering walk
// nested past the recursion limit.
std::unexpected<EvalError> compare_too_deep();

// a == b decided without running any code of the program, for the commonest keys: the same
// object or scalar, two ints, two floats, two strs and tuples of those. 1 equal, 0 not, -1 when
// the full comparison must decide (it then makes every call CPython makes).
int quick_tuples_equal(const Value& a, const Value& b, int depth);
inline constexpr std::size_t MAX_QUICK_TEXT = 1024;
inline int quick_equal(const Value& a, const Value& b, int depth = 0) {
    if (a.same_payload(b)) return 1;
    if (a.kind() != b.kind()) return -1;
    switch (a.kind()) {
    case Kind::Int: return a.int_value() == b.int_value();
    case Kind::Float: return a.float_value() == b.float_value();
    case Kind::String: {
        // Long texts take the full comparison, which charges its walk.
        const std::string_view x = str_view(a), y = str_view(b);
        if (x.size() != y.size()) return 0;
        return x.size() <= MAX_QUICK_TEXT ? x == y : -1;
    }
    case Kind::Tuple: return quick_tuples_equal(a, b, depth);
    default: return -1;
    }
}

// An int and a float compared exactly: a float equals an int only when it is integral and the
// int's own value (2**53 + 1 != 2.0**53).
inline int int_float_equal(std::int64_t i, double d) {
    if (!(d >= -0x1p63 && d < 0x1p63) || static_cast<double>(static_cast<std::int64_t>(d)) != d)
        return 0;
    return static_cast<std::int64_t>(d) == i;
}

// quick_equal, an int against a float decided in place too.
inline int quick_number_equal(const Value& a, const Value& b) {
    const int r = quick_equal(a, b);
    if (r >= 0) return r;
    if (a.is(Kind::Int) && b.is(Kind::Float))
        return int_float_equal(a.int_value(), b.float_value());
    if (a.is(Kind::Float) && b.is(Kind::Int))
        return int_float_equal(b.int_value(), a.float_value());
    return r;
}

// The order of two real numbers (bool, int, float, Decimal, Fraction and members of integer
// enums), exactly: -1, 0 or 1; none when either is not such a number or is a NaN.
std::optional<int> compare_numbers(const Value& a, const Value& b);

// True for bool, int, float, complex, Decimal, Fraction and int-like enum members.
bool is_number(const Value& v);

} // namespace quorvane::value

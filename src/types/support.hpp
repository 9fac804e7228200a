// Helpers shared by the files of the builtin-kind layer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "objects/error.hpp"
#include "runtime/memory.hpp"
#include "types/types.hpp"

namespace quorvane::types::detail {

// Bool, Int, BigInt and members of int enums.
bool is_int_like(const Value& v);
// Kinds whose `*` repeats them (CPython's sq_repeat): the left operand's is tried first.
bool repeats(Kind k);
// Bool and Int as an int64; none for other values (a BigInt too).
std::optional<std::int64_t> small_int(const Value& v);
// Int-like enum members (IntEnum, IntFlag) and str enum members stand for their values.
const Value& unwrap_enum(const Value& v);
// The str of a member of a str enum, which has its items; null for every other value.
const Value* enum_text(const Value& v);

// A number as a double for mixed arithmetic: OverflowError "int too large to convert to
// float" for an int beyond the double range; none for a value that is no real number.
Result<std::optional<double>> real_to_double(const Value& v);

using value::check_room;
// The current interpreter's max_int_bits.
std::uint64_t max_int_bits();
using value::charge_work;

// Leaf arithmetic of each numeric family; each declines with Value::not_implemented().
Result<Value> int_binary(ArithOp op, const Value& a, const Value& b);
Result<Value> float_binary(ArithOp op, double a, double b);
Result<Value> int_true_divide(const Value& a, const Value& b);
Result<Value> complex_binary(ArithOp op, const Value& a, const Value& b);
Result<Value> complex_power(double ar, double ai, double br, double bi);
Result<Value> sequence_binary(ArithOp op, const Value& a, const Value& b);
Result<Value> deque_binary(ArithOp op, const Value& a, const Value& b);
Result<Value> set_binary(ArithOp op, const Value& a, const Value& b);
Result<Value> mapping_binary(ArithOp op, const Value& a, const Value& b);
Result<Value> datetime_binary(ArithOp op, const Value& a, const Value& b);
// Unary + and - of Decimal, Fraction, Counter and timedelta values.
Result<Value> numeric_unary(UnaryOp op, const Value& v);
// Unary + and - of Decimal, Fraction and timedelta values.
Result<Value> number_unary(UnaryOp op, const Value& v);

// Elements of containers and sort keys, identity first; values of user classes go through
// the operator layer's hooks. `element_order` fails with CPython's TypeError when the two
// have no order; `element_order_result` gives the comparison's result as its methods returned
// it, where `element_order` gives its truth.
Result<bool> element_equal(const Value& a, const Value& b);
Result<bool> element_order(CompareOp op, const Value& a, const Value& b);
Result<Value> element_order_result(CompareOp op, const Value& a, const Value& b);

} // namespace quorvane::types::detail

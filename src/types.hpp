// Builtin type semantics: what each builtin kind does for the operators, item access,
// membership, length and iteration, without user dunder methods (the operator layer consults
// those first and falls back to this one).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "error.hpp"

namespace quorvane::types {

enum class ArithOp : std::uint8_t {
    Add,
    Sub,
    Mul,
    MatMul,
    TrueDiv,
    FloorDiv,
    Mod,
    Pow,
    LShift,
    RShift,
    BitAnd,
    BitOr,
    BitXor,
};
enum class UnaryOp : std::uint8_t { Neg, Pos, Invert };
enum class CompareOp : std::uint8_t { Eq, Ne, Lt, Le, Gt, Ge };

// Each gives Value::not_implemented() when the operands' kinds do not support the operation.
// Values of user classes (instances, their exceptions) always decline here; members of int and
// str enums stand for their values. Eq and Ne answer for every pair of builtin values
// (identity and structural equality), so they decline only for values of user classes.
Result<Value> binary_op(ArithOp op, const Value& a, const Value& b);
Result<Value> unary_op(UnaryOp op, const Value& v);
Result<Value> compare(CompareOp op, const Value& a, const Value& b);

// "+", "//", "<=", ...
std::string_view arith_symbol(ArithOp op);
std::string_view compare_symbol(CompareOp op);
// CPython's TypeError when no operand supports the operation (raised TypeError values):
// "unsupported operand type(s) for {}: '{}' and '{}'", "can only concatenate str (not "int")
// to str", "can't multiply sequence by non-int of type '{}'", "bad operand type for unary -:
// '{}'", "'<' not supported between instances of '{}' and '{}'".
EvalError binary_type_error(ArithOp op, const Value& a, const Value& b);
EvalError unary_type_error(UnaryOp op, const Value& v);
EvalError compare_type_error(CompareOp op, const Value& a, const Value& b);

// container[key], container[key] = v, del container[key]: CPython's errors for kinds that do
// not support them.
Result<Value> getitem(const Value& container, const Value& key);
Result<void> setitem(const Value& container, const Value& key, Value v);
Result<void> delitem(const Value& container, const Value& key);

// A slice's start, stop and step resolved against a length, as CPython's slice.indices()
// (ValueError "slice step cannot be zero", TypeError for indices that are not ints).
struct SliceIndices {
    std::int64_t start;
    std::int64_t stop;
    std::int64_t step;
    std::int64_t length; // the number of indices it covers
};
Result<SliceIndices> slice_indices(const Value& slice, std::int64_t length);
// The element count of range(start, stop, step), exact (it may pass 2^63 - 1).
unsigned __int128 range_length(std::int64_t start, std::int64_t stop, std::int64_t step);

// `needle in container`.
Result<bool> contains(const Value& container, const Value& needle);
// len(v).
Result<std::int64_t> len(const Value& v);

// A live walk over a builtin iterable: lists by index, dicts and sets with their
// changed-size checks. `next` gives nothing at the end.
class Iteration {
public:
    Result<std::optional<Value>> next();

    Value iterable;
    std::int64_t position = 0;
    std::int64_t expected_size = -1;
};
Result<Iteration> start_iteration(const Value& iterable);

} // namespace quorvane::types

// Builtin type semantics: what each builtin kind does for the operators, item access,
// membership, length and iteration, without user dunder methods (the operator layer consults
// those first and falls back to this one).
#pragma once

#include <cstdint>
#include <optional>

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
Result<Value> binary_op(ArithOp op, const Value& a, const Value& b);
Result<Value> unary_op(UnaryOp op, const Value& v);
Result<Value> compare(CompareOp op, const Value& a, const Value& b);

// container[key], container[key] = v, del container[key]: CPython's errors for kinds that do
// not support them.
Result<Value> getitem(const Value& container, const Value& key);
Result<void> setitem(const Value& container, const Value& key, Value v);
Result<void> delitem(const Value& container, const Value& key);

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

// The operator layer between the evaluator and the builtin semantics of `types`: fast paths
// for ints and floats, Python's rules for `==`, `is` and `in`, truth, and CPython's TypeError
// when the kinds support no such operation. User dunder methods plug in here with classes.
#pragma once

#include <span>

#include "objects/error.hpp"
#include "parser/ast.hpp"
#include "types/types.hpp"

namespace quorvane::eval {

Result<Value> binary_op(ast::Operator op, const Value& a, const Value& b);
// `a op= b`: lists grow in place under `+=`; everything else as the binary operator.
Result<Value> inplace_op(ast::Operator op, const Value& a, const Value& b);
Result<Value> unary_op(ast::UnaryOpKind op, const Value& v);
// One comparison of a chain; `in`, `not in`, `is` and `is not` included.
Result<Value> compare_op(ast::CmpOp op, const Value& a, const Value& b);
// compare_op ordering two tuples holding these items: with no tuple made while int items decide.
Result<Value> compare_items(ast::CmpOp op, std::span<const Value> a, std::span<const Value> b);
// bool(v) of any value: user __bool__ and __len__, flags, proxies.
Result<bool> object_truthy(const Value& v);
// bool(v), with bools, ints and None decided in place.
inline Result<bool> truthy(const Value& v) {
    switch (v.kind()) {
    case Kind::Bool: return v.bool_value();
    case Kind::Int: return v.int_value() != 0;
    case Kind::None: return false;
    default: return object_truthy(v);
    }
}

// The operator's symbol as CPython's messages write it ("+", "//", "**").
std::string_view operator_symbol(ast::Operator op);
types::ArithOp arith_op(ast::Operator op);
// &, |, - and ^ between a keys or items view and an iterable that is no set: the iterable made
// a set first; nothing for other operands.
namespace builtins {
Result<std::optional<Value>> view_set_op(ast::Operator op, const Value& a, const Value& b);
}

} // namespace quorvane::eval

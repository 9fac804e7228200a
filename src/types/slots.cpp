#include "types.hpp"

#include "exception_value.hpp"
#include "fill.hpp"
#include "value_text.hpp"

namespace quorvane::types {

using value::raise_error;
using value::type_name;

Result<Value> binary_op(ArithOp, const Value&, const Value&) {
    return Value::not_implemented();
}

Result<Value> unary_op(UnaryOp, const Value&) {
    return Value::not_implemented();
}

Result<Value> compare(CompareOp, const Value&, const Value&) {
    return Value::not_implemented();
}

Result<Value> getitem(const Value& container, const Value&) {
    return raise_error("TypeError", fill("'{}' object is not subscriptable", type_name(container)));
}

Result<void> setitem(const Value& container, const Value&, Value) {
    return raise_error("TypeError",
                       fill("'{}' object does not support item assignment", type_name(container)));
}

Result<void> delitem(const Value& container, const Value&) {
    return raise_error("TypeError",
                       fill("'{}' object does not support item deletion", type_name(container)));
}

Result<bool> contains(const Value& container, const Value&) {
    return raise_error("TypeError",
                       fill("argument of type '{}' is not iterable", type_name(container)));
}

Result<std::int64_t> len(const Value& v) {
    return raise_error("TypeError", fill("object of type '{}' has no len()", type_name(v)));
}

Result<std::optional<Value>> Iteration::next() {
    return std::optional<Value>();
}

Result<Iteration> start_iteration(const Value& iterable) {
    return raise_error("TypeError", fill("'{}' object is not iterable", type_name(iterable)));
}

} // namespace quorvane::types

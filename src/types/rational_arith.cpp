// Fraction, Decimal and date arithmetic.
#include "types/support.hpp"

namespace quorvane::types::detail {

Result<Value> decimal_binary(ArithOp, const Value&, const Value&) {
    return Value::not_implemented();
}

Result<Value> fraction_binary(ArithOp, const Value&, const Value&) {
    return Value::not_implemented();
}

Result<Value> datetime_binary(ArithOp, const Value&, const Value&) {
    return Value::not_implemented();
}

Result<Value> number_unary(UnaryOp, const Value&) {
    return Value::not_implemented();
}

} // namespace quorvane::types::detail

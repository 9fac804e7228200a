// Running builtin-kind operations in the tests: each result as its repr, or the error as
// "Type: message", so tables of cases read like the host's output.
#pragma once

#include <optional>
#include <string>
#include <type_traits>

#include "objects/exception_value.hpp"
#include "types/types.hpp"
#include "value_test_values.hpp"

namespace qvtest {

using quorvane::types::ArithOp;
using quorvane::types::CompareOp;
using quorvane::types::UnaryOp;

// The order of the tests matters only in that flow comes last: an exception value gives its type
// name and message, an interpreter error its own display text, and what is left is control flow,
// which has no message and gets a fixed marker.
inline std::string error_text(const quorvane::EvalError& e) {
    if (e.is_exception()) {
        const auto* ex = value::exception_object(e.value());
        return std::string(value::exception_type_name(*ex)) + ": " +
               ok(value::exception_message(e.value()));
    }
    if (e.is_error()) return e.interpreter_error().display();
    return "<flow>";
}

template <typename T>
std::string outcome(const quorvane::Result<T>& r) {
    // The error leaves first because the branches below read the result as a success.
    if (!r) return error_text(r.error());
    // The order of these branches is part of the result: bool is also an integral type, so testing
    // it later would print true as "1" instead of "True".
    if constexpr (std::is_void_v<T>)
        return "ok";
    else if constexpr (std::is_same_v<T, bool>)
        return *r ? "True" : "False";
    else if constexpr (std::is_integral_v<T>)
        return std::to_string(*r);
    else if constexpr (std::is_same_v<T, std::optional<Value>>)
        return *r ? repr_of(**r) : "<end>";
    else
        return repr_of(*r);
}

inline std::string binop(ArithOp op, const Value& a, const Value& b) {
    auto r = quorvane::types::binary_op(op, a, b);
    // An operand pair that no operation accepts arrives as a successful NotImplemented value, not
    // as an error, so the error text is built here.
    if (r && r->is(quorvane::Kind::NotImplemented))
        return error_text(quorvane::types::binary_type_error(op, a, b));
    return outcome(r);
}

inline std::string cmp(CompareOp op, const Value& a, const Value& b) {
    auto r = quorvane::types::compare(op, a, b);
    if (r && r->is(quorvane::Kind::NotImplemented))
        return error_text(quorvane::types::compare_type_error(op, a, b));
    return outcome(r);
}

} // namespace qvtest

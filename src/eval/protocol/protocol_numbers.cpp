// Instances standing in for numbers: the conversion dunders int(), float(), complex() and
// round() call, with CPython's checks of what they return.
#include <cmath>

#include "eval/classes/builtin_bases.hpp"
#include "eval/functions/builtins.hpp"
#include "eval/protocol/protocol.hpp"
#include "objects/exception_value.hpp"
#include "objects/number_objects.hpp"
#include "objects/value_convert.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"

namespace quorvane::eval::protocol {

using value::raise_error;

namespace {

bool is_int(const Value& v) {
    return v.is(Kind::Int) || v.is(Kind::BigInt) || v.is(Kind::Bool);
}

Value as_int(Value v) {
    return v.is(Kind::Bool) ? Value::from_int(v.bool_value()) : v;
}

// The bodies round() takes: the real numbers.
bool is_real(const Value& body) {
    switch (body.kind()) {
    case Kind::Bool:
    case Kind::Int:
    case Kind::BigInt:
    case Kind::Float:
    case Kind::Decimal:
    case Kind::Fraction: return true;
    default: return false;
    }
}

// The bodies int() and float() read: real numbers and text.
bool converts(const Value& body) {
    return is_real(body) || body.is(Kind::String) || body.is(Kind::Bytes) ||
           body.is(Kind::ByteArray);
}

// The first `n` code points of the UTF-8 text `s`, as "%.200R" cuts a repr.
std::string first_code_points(const std::string& s, std::size_t n) {
    std::size_t at = 0;
    for (std::size_t seen = 0; at < s.size(); ++at) {
        if ((static_cast<unsigned char>(s[at]) & 0xC0) != 0x80 && seen++ == n) break;
    }
    return s.substr(0, at);
}

// int(v) or float(v) of an instance by its body (a str body parses); nothing without one, or
// with one the conversion refuses, so that the refusal names the instance's class.
Result<std::optional<Value>> body_conversion(const Value& v, std::string_view type) {
    const Value* body = classes::builtin_body(v);
    if (!body || !converts(*body)) return std::nullopt;
    Result<Value> r = functions::call_builtin(functions::builtin_value(type),
                                              Args{std::span<const Value>(body, 1), {}});
    // A text that does not parse is shown by the instance's own repr, as CPython's message
    // shows the value it was given: a str for int() and float(), a bytes or bytearray for
    // float() (int() shows the bytes it read).
    const bool text = body->is(Kind::String) ||
                      (type == "float" && (body->is(Kind::Bytes) || body->is(Kind::ByteArray)));
    const std::string_view head = type == "int" ? "invalid literal for int() with base 10: "
                                                : "could not convert string to float: ";
    if (r || !text || !is_raised(r.error(), Exc::ValueError) ||
        !QV_TRY(value::exception_message(r.error().value())).starts_with(head))
        return QV_TRY(std::move(r));
    std::string shown = QV_TRY(value::repr(v));
    if (type == "int") shown = first_code_points(shown, 200);
    return raise_error(Exc::ValueError, std::string(head) + shown);
}

} // namespace

Result<std::optional<Value>> user_int(const Value& v) {
    if (auto r = QV_TRY(call_unary_dunder(v, SYM___int__))) {
        if (!is_int(*r))
            return raise_error(Exc::TypeError,
                               fill("__int__ returned non-int (type {})", value::type_name(*r)));
        return as_int(std::move(*r));
    }
    // A real number of a subclass converts as its type does, before any __index__ is asked.
    if (const Value* body = classes::builtin_body(v); body && is_real(*body))
        return body_conversion(v, "int");
    if (auto r = QV_TRY(user_index(v))) return r;
    if (auto r = QV_TRY(call_unary_dunder(v, SYM___trunc__))) {
        if (!is_int(*r))
            return raise_error(Exc::TypeError, fill("__trunc__ returned non-Integral (type {})",
                                                    value::type_name(*r)));
        return as_int(std::move(*r));
    }
    return body_conversion(v, "int");
}

Result<std::optional<Value>> user_float(const Value& v) {
    if (auto r = QV_TRY(call_unary_dunder(v, SYM___float__))) {
        if (!r->is(Kind::Float))
            return raise_error(Exc::TypeError, fill("{}.__float__ returned non-float (type {})",
                                                    value::type_name(v), value::type_name(*r)));
        return r;
    }
    if (const Value* body = classes::builtin_body(v); body && is_real(*body))
        return body_conversion(v, "float");
    if (auto r = QV_TRY(user_index(v))) {
        // An int of any size, correctly rounded; past the double range, CPython's error.
        const double d = *value::as_float(*r);
        if (std::isinf(d))
            return raise_error(Exc::OverflowError, "int too large to convert to float");
        return Value::from_float(d);
    }
    return body_conversion(v, "float");
}

Result<std::optional<Value>> user_complex(const Value& v) {
    if (auto r = QV_TRY(call_unary_dunder(v, SYM___complex__))) {
        if (!r->is(Kind::Complex))
            return raise_error(Exc::TypeError, fill("__complex__ returned non-complex (type {})",
                                                    value::type_name(*r)));
        return r;
    }
    if (const Value* body = classes::builtin_body(v)) {
        if (body->is(Kind::Complex)) return *body;
        if (!value::as_float(*body)) return std::nullopt;
    }
    if (auto r = QV_TRY(user_float(v))) return QV_TRY(value::make_complex(r->float_value(), 0.0));
    return std::nullopt;
}

Result<std::optional<Value>> user_round(const Value& v, const std::optional<Value>& ndigits) {
    std::optional<Value> m = find_dunder(v, SYM___round__);
    if (!m) {
        // Other bodies leave the refusal to round(), which names the instance's class.
        const Value* body = classes::builtin_body(v);
        if (!body || !is_real(*body)) return std::nullopt;
        const Value args[] = {*body, ndigits.value_or(Value())};
        return QV_TRY(
            functions::call_builtin(functions::builtin_value("round"),
                                    Args{std::span<const Value>(args, ndigits ? 2 : 1), {}}));
    }
    if (!ndigits || ndigits->is_none()) return QV_TRY(call_dunder(*m, v, {}));
    return QV_TRY(call_dunder(*m, v, std::span<const Value>(&*ndigits, 1)));
}

} // namespace quorvane::eval::protocol

#include "eval/format/access.hpp"

#include "eval/functions/call.hpp"
#include "exception_value.hpp"
#include "records.hpp"
#include "security/validator.hpp"
#include "str_object.hpp"
#include "types.hpp"

namespace quorvane::eval::format {

bool has_user_class(const Value& v) {
    return value::user_class_of(v) != nullptr;
}

bool is_error_of(const EvalError& e, std::string_view type) {
    if (e.is_exception()) {
        const Value& ex = e.value();
        if (!ex.is(Kind::Exception)) return false;
        return value::exception_type_name(*value::exception_object(ex)) == type;
    }
    if (e.is_error() && type == "AttributeError")
        return e.interpreter_error().kind == error::ErrorKind::AttributeError;
    return false;
}

Result<Value> get_attribute(const Value& v, std::string_view name) {
    if (!security::is_attribute_allowed(name))
        return fail(error::ErrorKind::SecurityError, security::attribute_refusal(name));
    const Value name_value = QV_TRY(value::make_str(name));
    const Value args[] = {v, name_value};
    return functions::call_value(Value::static_name(Kind::BuiltinName, "getattr"), Args{args, {}});
}

Result<std::optional<Value>> call_dunder(const Value& v, std::string_view name,
                                         std::span<const Value> args) {
    auto method = get_attribute(v, name);
    if (!method) {
        if (is_error_of(method.error(), "AttributeError")) return std::optional<Value>();
        return fail(std::move(method).error());
    }
    return std::optional<Value>(QV_TRY(functions::call_value(*method, Args{args, {}})));
}

Result<Value> get_item(const Value& container, const Value& key) {
    if (has_user_class(container)) {
        const Value args[] = {key};
        auto result = QV_TRY(call_dunder(container, "__getitem__", args));
        if (result) return std::move(*result);
    }
    return types::getitem(container, key);
}

} // namespace quorvane::eval::format

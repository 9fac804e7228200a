#include "eval/format.hpp"

#include "exception_value.hpp"
#include "fill.hpp"
#include "value_text.hpp"

namespace quorvane::eval::format {

Result<std::string> format_value(const Value& v, std::string_view spec) {
    if (spec.empty()) return value::str(v);
    return value::raise_error("TypeError", fill("unsupported format string passed to {}.__format__",
                                                value::type_name(v)));
}

Result<Value> percent_format(const Value& format, const Value&) {
    return value::raise_error(
        "TypeError", fill("unsupported operand type(s) for %: '{}'", value::type_name(format)));
}

Result<std::string> str_format(std::string_view tmpl, Args) {
    return std::string(tmpl);
}

} // namespace quorvane::eval::format

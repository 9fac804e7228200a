#include "eval/functions/call.hpp"

#include "exception_value.hpp"
#include "fill.hpp"
#include "value_text.hpp"

namespace quorvane::eval::functions {

Result<Value> call_value(const Value& callee, Args) {
    return value::raise_error("TypeError",
                              fill("'{}' object is not callable", value::type_name(callee)));
}

} // namespace quorvane::eval::functions

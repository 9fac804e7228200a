#include "eval/functions/method_dispatch.hpp"

#include "exception_value.hpp"
#include "fill.hpp"
#include "memory.hpp"
#include "value_text.hpp"

namespace quorvane::eval::functions {

MethodFn find_method(Kind, Symbol) {
    return nullptr;
}

Result<Value> call_method(const Value& receiver, Symbol name, Args args) {
    if (MethodFn fn = find_method(receiver.kind(), name)) return fn(receiver, args);
    std::string_view attribute = "?";
    if (value::Heap* heap = value::current_heap(); heap && heap->symbols)
        attribute = heap->symbols->text(name);
    return value::raise_error("AttributeError", fill("'{}' object has no attribute '{}'",
                                                     value::type_name(receiver), attribute));
}

} // namespace quorvane::eval::functions

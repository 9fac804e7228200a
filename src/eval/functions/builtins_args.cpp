// The earlier argument helpers of the builtins, over the argument API.
#include <string>

#include "eval/api/core.hpp"
#include "eval/functions/builtins_support.hpp"

namespace quorvane::eval::functions {

// Argument rules are put as a Signature that judges the Args, integer conversion goes through
// int_arg, and failures come back as error Results, to be tested before an argument is read.
Result<void> no_keywords(std::string_view name, Args args) {
    return check(Signature::any_positional(name), args);
}

Result<void> exactly_one(std::string_view name, Args args) {
    return check(Signature(name, 1, 1, Wording::Exact), args);
}

Result<std::int64_t> index_value(const Value& v) {
    const Value i = QV_TRY(int_arg(v));
    if (i.is(Kind::BigInt))
        return raise_error(Exc::TypeError, fill("'{}' object cannot be interpreted as an integer",
                                                value::type_name(v)));
    return index_arg(i);
}

Result<Value> index_int(const Value& v) {
    return int_arg(v);
}

// Names from index `required` on are marked optional with '=': {a, b} with `required` 1 gives the
// text "a, b=". `names` may hold at most MAX_PARAMETERS entries, the length of the slot array.
Result<void> bind_args(std::string_view fn, Args args, std::span<const std::string_view> names,
                       std::size_t required, std::span<std::optional<Value>> out) {
    std::string params;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) params += ", ";
        params += names[i];
        if (i >= required) params += '=';
    }
    const Value* slots[MAX_PARAMETERS] = {};
    QV_TRY(detail::bind_slow(Signature::at_run_time(fn, params, Wording::Keywords), args,
                             std::span(slots, names.size())));
    // A parameter whose slot is null leaves its `out` entry as the caller set it.
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (i < names.size() && slots[i]) out[i] = *slots[i];
    }
    return {};
}

} // namespace quorvane::eval::functions

/*
 * Packs a method name and its argument limits into a Signature and passes it to the shared
 * checkers, which do the counting and word the errors. Only the keyword bind does more: it writes
 * the parameter text itself, then copies the bound slots out.
 */
#include "eval/functions/methods/method_args.hpp"

#include <string>

namespace quorvane::eval::functions::methods {

std::string_view symbol_text(Symbol s) {
    return keyword_text(s);
}

Result<void> no_args(std::string_view qualname, Args args) {
    return check(Signature(qualname, 0, 0, Wording::Exact), args);
}

Result<const Value*> one_arg(std::string_view qualname, Args args) {
    return one(Signature(qualname, 1, 1, Wording::Exact), args);
}

Result<void> positional(std::string_view qualname, Args args, std::size_t min, std::size_t max) {
    return check(Signature(qualname, int(min), int(max), Wording::Expected), args);
}

Result<void> positional_old(std::string_view qualname, Args args, std::size_t min,
                            std::size_t max) {
    return check(Signature(qualname, int(min), int(max), Wording::Takes), args);
}

Result<void> bind(std::string_view qualname, Args args, std::initializer_list<Symbol> names,
                  std::size_t required, std::span<const Value*> out) {
    std::string params;
    std::size_t i = 0;
    for (Symbol s : names) {
        if (i > 0) params += ", ";
        params += symbol_text(s);
        // Optional parameters get a trailing '=': two names a and b with required 1 give "a, b=".
        if (i++ >= required) params += '=';
    }
    const Signature sig = Signature::at_run_time(qualname, params, Wording::Keywords);
    // `names` must hold at most MAX_PARAMETERS entries, as the span covers that many slots.
    const Value* slots[MAX_PARAMETERS] = {};
    QV_TRY(detail::bind_slow(sig, args, std::span(slots, names.size())));
    // Reached only on success, so a failed bind leaves `out` untouched.
    for (std::size_t k = 0; k < out.size(); ++k) out[k] = k < names.size() ? slots[k] : nullptr;
    return {};
}

Result<std::int64_t> int_arg(const Value& v, bool clamp) {
    return index_arg(v, clamp);
}

} // namespace quorvane::eval::functions::methods

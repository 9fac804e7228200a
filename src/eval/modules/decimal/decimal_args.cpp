// The C decimal module's argument parser and its wording.
#include "eval/modules/decimal/decimal_args.hpp"

#include <algorithm>

#include "eval/api/arguments.hpp"
#include "objects/exception_value.hpp"
#include "text/fill.hpp"

namespace quorvane::eval::modules::decimal {

using value::raise_error;

std::unexpected<EvalError> decimal_too_many(std::size_t most, std::size_t given) {
    // The plural ending depends on the limit, not on the number given.
    return raise_error(Exc::TypeError, fill("function takes at most {} argument{} ({} given)", most,
                                            most == 1 ? "" : "s", given));
}

std::unexpected<EvalError> decimal_exactly(std::size_t count, std::size_t given) {
    return raise_error(Exc::TypeError, fill("function takes exactly {} argument{} ({} given)",
                                            count, count == 1 ? "" : "s", given));
}

// In the order of CPython's checks: the count, each parameter (one missing), a parameter given
// both ways, then a keyword naming none.
Result<void> bind_decimal_args(const Args& args, std::span<const std::string_view> names,
                               std::size_t required, std::span<const Value*> out) {
    // Keywords count together with positional arguments, so an unknown keyword can surface as a
    // count error. Past this test `n` is at most names.size().
    const std::size_t n = args.positional.size();
    if (n + args.keywords.size() > names.size())
        return decimal_too_many(names.size(), n + args.keywords.size());
    // The pointer leads into `args`, so the slots of `out` are good only as long as the caller's
    // arguments are.
    const auto keyword = [&](std::string_view name) -> const Value* {
        for (const Kwarg& kw : args.keywords)
            if (keyword_text(kw.name) == name) return &kw.value;
        return nullptr;
    };
    for (std::size_t i = 0; i < names.size(); ++i) {
        // A positional value wins here, and a clash with a keyword is left to the next loop. With
        // a and b both required, one positional value and a keyword a, the missing b (pos 2) is
        // therefore reported before the clash over a.
        const Value* v = i < n ? &args.positional[i] : keyword(names[i]);
        if (!v && i < required)
            return raise_error(
                Exc::TypeError,
                fill("function missing required argument '{}' (pos {})", names[i], i + 1));
        // Slots are filled as the loop goes, so after an error `out` may be partly written and
        // must not be read.
        if (i < out.size()) out[i] = v;
    }
    for (std::size_t i = 0; i < n && i < names.size(); ++i)
        if (keyword(names[i]))
            return raise_error(Exc::TypeError,
                               fill("argument for function given by name ('{}') and position ({})",
                                    names[i], i + 1));
    for (const Kwarg& kw : args.keywords) {
        const std::string_view key = keyword_text(kw.name);
        if (std::find(names.begin(), names.end(), key) == names.end())
            return raise_error(Exc::TypeError,
                               fill("'{}' is an invalid keyword argument for this function", key));
    }
    return {};
}

} // namespace quorvane::eval::modules::decimal

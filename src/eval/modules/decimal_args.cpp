// The C decimal module's argument parser and its wording.
#include "eval/modules/decimal_args.hpp"

#include "eval/api/arguments.hpp"
#include "objects/exception_value.hpp"
#include "text/fill.hpp"

namespace quorvane::eval::modules {

using value::raise_error;

// Returns the bare unexpected, so a caller can return it from a function with any Result type.
std::unexpected<EvalError> decimal_too_many(std::size_t most, std::size_t given) {
    return raise_error(Exc::TypeError, fill("function takes at most {} argument{} ({} given)", most,
                                            most == 1 ? "" : "s", given));
}

std::unexpected<EvalError> decimal_exactly(std::size_t count, std::size_t given) {
    return raise_error(Exc::TypeError, fill("function takes exactly {} argument{} ({} given)",
                                            count, count == 1 ? "" : "s", given));
}

// Fills out with pointers into args, so args must outlive their use. The span out needs one slot
// for each name, as the same index serves both.
Result<void> bind_decimal_args(const Args& args, std::span<const std::string_view> names,
                               std::size_t required, std::span<const Value*> out) {
    const std::size_t n = args.positional.size();
    // The total is tested first, so two positional arguments and one keyword for two names report
    // "at most 2 arguments (3 given)", even if the keyword repeats a position.
    if (n + args.keywords.size() > names.size())
        return decimal_too_many(names.size(), n + args.keywords.size());
    // Null marks an argument that was not passed.
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = i < n ? &args.positional[i] : nullptr;
    for (const Kwarg& kw : args.keywords) {
        const std::string_view key = keyword_text(kw.name);
        std::size_t i = 0;
        while (i < names.size() && names[i] != key) ++i;
        if (i == names.size())
            return raise_error(Exc::TypeError,
                               fill("'{}' is an invalid keyword argument for this function", key));
        // With names "value" and "context", passing 1 and value=2 finds slot 0 filled and reports
        // position 1.
        if (out[i])
            return raise_error(
                Exc::TypeError,
                fill("argument for function given by name ('{}') and position ({})", key, i + 1));
        out[i] = &kw.value;
    }
    // Only the leading names can be required; later slots may stay null.
    for (std::size_t i = 0; i < required; ++i)
        if (!out[i])
            return raise_error(
                Exc::TypeError,
                fill("function missing required argument '{}' (pos {})", names[i], i + 1));
    return {};
}

} // namespace quorvane::eval::modules

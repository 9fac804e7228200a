// The binding of methods that CPython writes in Python (ChainMap.get, Counter.most_common):
// their signature names `self` first and their argument errors count it ("ChainMap.get() takes
// from 2 to 3 positional arguments but 4 were given").
#pragma once

#include "eval/api/signature.hpp"

namespace quorvane::eval::functions::methods {

namespace detail {
Result<void> bind_method_slow(const Signature& sig, const Value& self, const Args& args,
                              std::span<const Value*> out);
}

// Binds `self` and `args` to `sig` (Wording::Python, `self` its first parameter); entry 0 of
// the result is `self`.
template <std::size_t N>
inline Result<Bound<N>> bind_method(const Signature& sig, const Value& self, const Args& args) {
    Bound<N> out{};
    const std::size_t n = args.positional.size() + 1;
    if (args.keywords.empty() && n >= sig.required && (n <= sig.positional || sig.varargs))
        [[likely]] {
        out[0] = &self;
        for (std::size_t i = 1; i < N && i < n && i < sig.positional; ++i)
            out[i] = &args.positional[i - 1];
        return out;
    }
    QV_TRY(detail::bind_method_slow(sig, self, args, out));
    return out;
}

} // namespace quorvane::eval::functions::methods

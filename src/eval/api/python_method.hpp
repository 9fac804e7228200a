// Binding the arguments of a method that CPython writes in Python (ChainMap.get,
// Fraction.limit_denominator): its signature names the receiver (`self` or `cls`) first, and
// the messages count it among the positional arguments: "Fraction.limit_denominator() takes
// from 1 to 2 positional arguments but 3 were given".
#pragma once

#include "eval/api/signature.hpp"

namespace quorvane::eval {

namespace detail {
Result<void> bind_method_slow(const Signature& sig, const Value& self, const Args& args,
                              std::span<const Value*> out);
}

// Binds `self` and `args` to `sig` (Wording::Python, receiver first); slot 0 is `self`.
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

} // namespace quorvane::eval

// Binding the arguments of a method that CPython writes in Python: its signature names the
// receiver (`self` or `cls`) first, and the messages count it among the positional
// arguments: "Fraction.limit_denominator() takes from 1 to 2 positional arguments but 3 were
// given".
#pragma once

#include <vector>

#include "eval/api/signature.hpp"

namespace quorvane::eval {

// Binds `self` and `args` to `sig` (Wording::Python, receiver first); slot 0 is `self`.
template <std::size_t N>
inline Result<Bound<N>> bind_method(const Signature& sig, const Value& self, const Args& args) {
    Bound<N> out{};
    const std::size_t n = args.positional.size() + 1;
    if (args.keywords.empty() && n >= sig.required && n <= sig.positional) [[likely]] {
        out[0] = &self;
        for (std::size_t i = 1; i < N && i < n; ++i) out[i] = &args.positional[i - 1];
        return out;
    }
    std::vector<Value> all;
    all.reserve(n);
    all.push_back(self);
    all.insert(all.end(), args.positional.begin(), args.positional.end());
    const Bound<N> bound = QV_TRY(bind<N>(sig, Args{all, args.keywords}));
    // Positional slots point into the copy: point them at the caller's values again.
    for (std::size_t i = 0; i < N; ++i) {
        out[i] = bound[i];
        if (bound[i] >= all.data() && bound[i] < all.data() + all.size())
            out[i] = bound[i] == all.data() ? &self : &args.positional[bound[i] - all.data() - 1];
    }
    return out;
}

} // namespace quorvane::eval

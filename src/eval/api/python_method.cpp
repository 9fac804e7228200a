// The slow path of binding a Python-written method: `self` joins the positional arguments for
// the binder, and what it binds is pointed back at the caller's own values.
#include "eval/api/python_method.hpp"

#include <functional>
#include <vector>

namespace quorvane::eval::detail {

Result<void> bind_method_slow(const Signature& sig, const Value& self, const Args& args,
                              std::span<const Value*> out) {
    std::vector<Value> all;
    all.reserve(args.positional.size() + 1);
    all.push_back(self);
    all.insert(all.end(), args.positional.begin(), args.positional.end());
    std::vector<const Value*> bound(sig.count);
    QV_TRY(bind_slow(sig, Args{all, args.keywords}, bound));
    for (std::size_t i = 0; i < out.size() && i < bound.size(); ++i) {
        const Value* v = bound[i];
        // std::less orders pointers into unrelated arrays too.
        if (!std::less<const Value*>{}(v, all.data()) &&
            std::less<const Value*>{}(v, all.data() + all.size())) {
            const std::size_t at = static_cast<std::size_t>(v - all.data());
            v = at == 0 ? &self : &args.positional[at - 1];
        }
        out[i] = v;
    }
    return {};
}

} // namespace quorvane::eval::detail

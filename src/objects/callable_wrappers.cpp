#include "objects/callable_wrappers.hpp"

#include "runtime/memory.hpp"

namespace quorvane::value {

Result<Value> make_partial(Value function, std::vector<Value> args,
                           std::vector<std::pair<Value, Value>> keywords) {
    std::uint64_t cost = 16 + inline_size(function);
    for (const Value& a : args) cost += inline_size(a);
    for (const auto& kw : keywords) cost += inline_size(kw.second);
    PartialObject* p = QV_TRY(new_object<PartialObject>(cost));
    p->function = std::move(function);
    p->args = std::move(args);
    p->keywords = std::move(keywords);
    return Value::adopt(Kind::Partial, p);
}

} // namespace quorvane::value

/*
 * Builds partial objects and works out the names a singledispatch wrapper reports, as views into
 * strings that the dispatcher or its default function owns.
 */
#include "objects/callable_wrappers.hpp"

#include "objects/function_object.hpp"
#include "runtime/memory.hpp"

namespace quorvane::value {

Result<Value> make_partial(Value function, std::vector<Value> args,
                           std::vector<std::pair<Value, Value>> keywords) {
    // Summed before the moves below empty the arguments; of each keyword only the value's inline
    // size is added, not the name's.
    std::uint64_t cost = 16 + inline_size(function);
    for (const Value& a : args) cost += inline_size(a);
    for (const auto& kw : keywords) cost += inline_size(kw.second);
    PartialObject* p = QV_TRY(new_object<PartialObject>(cost));
    p->function = std::move(function);
    p->args = std::move(args);
    p->keywords = std::move(keywords);
    return Value::adopt(Kind::Partial, p);
}

std::string_view dispatcher_name(const SingleDispatchObject& sd) {
    return sd.name == NAMELESS_DISPATCHER ? "wrapper" : std::string_view(sd.name);
}

std::string_view dispatcher_qualname(const SingleDispatchObject& sd) {
    const Value& f = sd.default_function;
    // A function's or lambda's qualname comes first; other callables fall back to the stored name.
    if (f.is(Kind::Function) || f.is(Kind::Lambda)) return f.as<FunctionObject>()->qualname;
    return sd.name == NAMELESS_DISPATCHER ? "singledispatch.<locals>.wrapper"
                                          : std::string_view(sd.name);
}

} // namespace quorvane::value

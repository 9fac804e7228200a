#include "eval/functions/coroutines.hpp"

#include <vector>

#include "eval/eval.hpp"
#include "eval/functions/call.hpp"
#include "objects/exception_value.hpp"
#include "objects/records.hpp"
#include "objects/str_object.hpp"
#include "parser/ast.hpp"
#include "runtime/memory.hpp"
#include "runtime/stack.hpp"
#include "runtime/state.hpp"

namespace quorvane::eval::functions {

namespace {

constexpr std::uint64_t COROUTINE_BASE = 48;

} // namespace

Result<Value> make_coroutine(value::FunctionObject& fn, Args args) {
    if (fn.is_generator) return fail(not_supported("async generator"));
    const std::uint64_t cost =
        COROUTINE_BASE + 16 * (args.positional.size() + 2 * args.keywords.size());
    auto* c = QV_TRY(value::new_object<value::CoroutineObject>(cost));
    Value coroutine = Value::adopt(Kind::Coroutine, c);
    c->function = Value::share(Kind::Function, &fn);
    c->args.assign(args.positional.begin(), args.positional.end());
    const SymbolTable& symbols = state::current().symbols;
    for (const Kwarg& k : args.keywords)
        c->kwargs.emplace_back(QV_TRY(value::make_str(symbols.text(k.name))), k.value);
    return coroutine;
}

Result<Value> await_value(const Value& v) {
    if (!v.is(Kind::Coroutine)) return v;
    auto* c = v.as<value::CoroutineObject>();
    if (c->awaited)
        return value::raise_error(Exc::RuntimeError, "cannot reuse already awaited coroutine");
    c->awaited = true;
    SymbolTable& symbols = state::current().symbols;
    std::vector<Kwarg> keywords;
    for (const auto& [name, value] : c->kwargs)
        keywords.push_back(Kwarg{symbols.intern(value::name_text(name)), value});
    auto& fn = *c->function.as<value::FunctionObject>();
    return grow_stack([&] { return run_function_body(fn, Args{c->args, keywords}); });
}

Result<Value> eval_await(Frame& f, const ast::Await* a) {
    Value v = QV_TRY(eval_expr(f, a->value));
    return await_value(v);
}

} // namespace quorvane::eval::functions

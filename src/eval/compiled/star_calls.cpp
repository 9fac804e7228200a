// Calls of a bare name or of `receiver.name` whose arguments are unpacked with `*` or `**`, or
// that give more keywords than the common shape holds. The callee is found as the tree-walker's
// call finds it; the arguments, compiled nodes, are gathered in order, each `*` value walked and
// each `**` mapping read as soon as it is evaluated. A run with tools calls through the
// tree-walker.
#include "eval/attribute_cache.hpp"
#include "eval/compiled/nodes.hpp"
#include "eval/functions/call.hpp"
#include "eval/functions/call_arguments.hpp"
#include "eval/functions/method_dispatch.hpp"
#include "eval/internal.hpp"
#include "objects/function_object.hpp"
#include "tools/registry.hpp"

namespace quorvane::eval::compiled {

using namespace ast;

namespace {

// The positional arguments, then the keywords, in the order written; `kids` holds the node of
// each value (of the value after the `*` or `**`), the keywords' last.
Result<void> gather(Frame& f, const ENode& n, functions::UnpackedArguments& out) {
    const Call* c = n.expr->as<Call>();
    for (std::uint32_t i = 0; i < c->args.size; ++i) {
        Value v = QV_TRY(run(f, n.kids[i]));
        if (c->args[i]->kind == ExprKind::Starred)
            QV_TRY(out.push_starred(v));
        else
            QV_TRY(out.push(std::move(v)));
    }
    for (std::uint32_t i = c->args.size; i < n.count; ++i) {
        const Keyword* k = c->keywords[i - c->args.size];
        Value v = QV_TRY(run(f, n.kids[i]));
        if (k->has_arg)
            QV_TRY(out.push_keyword(k->arg, std::move(v)));
        else
            QV_TRY(out.push_mapping(v));
    }
    return {};
}

Result<Value> invoke(state::InterpreterState& s, const Value& callee, const Args& args) {
    if (callee.is(Kind::Function) || callee.is(Kind::Lambda))
        return functions::call_function(s, *callee.as<value::FunctionObject>(), args);
    return functions::call_value(callee, args);
}

Result<Value> star_call_named(Frame& f, const ENode& n) {
    state::InterpreterState& s = *f.state;
    if (s.run_has_tools) [[unlikely]]
        return eval_expr(f, n.expr);
    return nested(f, [&]() -> Result<Value> {
        const Value callee = QV_TRY(run(f, n.left));
        functions::UnpackedArguments arguments(callee, nullptr, Symbol{});
        QV_TRY(gather(f, n, arguments));
        return invoke(s, callee, arguments.args());
    });
}

// `receiver.name(...)`: a builtin value's method from its table; a method of an instance's
// class with the instance first; the method of the builtin value an instance extends; else
// the attribute, called. The attribute is charged as its node, entering no nesting level.
Result<Value> star_call_method(Frame& f, const ENode& n) {
    state::InterpreterState& s = *f.state;
    if (s.run_has_tools) [[unlikely]]
        return eval_expr(f, n.expr);
    return nested(f, [&]() -> Result<Value> {
        const Attribute* a = n.expr->as<Call>()->func->as<Attribute>();
        QV_TRY(s.increment_ops());
        Value receiver;
        QV_TRY(read_into(f, n.left, receiver));
        const Value none;
        if (functions::has_kind_methods(receiver)) {
            if (functions::MethodFn method = functions::find_method(receiver.kind(), a->attr)) {
                functions::UnpackedArguments arguments(none, &receiver, a->attr);
                QV_TRY(gather(f, n, arguments));
                return method(receiver, arguments.args());
            }
        }
        if (const Value* fn = site_plain_method(receiver, a)) {
            const Value callee = *fn;
            functions::UnpackedArguments arguments(callee, nullptr, Symbol{});
            QV_TRY(arguments.push(receiver));
            QV_TRY(gather(f, n, arguments));
            return invoke(s, callee, arguments.args());
        }
        if (site_body_method(receiver, a)) {
            functions::UnpackedArguments arguments(none, &receiver, a->attr);
            QV_TRY(gather(f, n, arguments));
            return functions::call_method(receiver, a->attr, arguments.args());
        }
        const Value callee = QV_TRY(site_get_attribute(receiver, a));
        functions::UnpackedArguments arguments(callee, nullptr, Symbol{});
        QV_TRY(gather(f, n, arguments));
        return invoke(s, callee, arguments.args());
    });
}

} // namespace

const ENode* compile_star_call(Compiler& c, const Call* call, const Expr* callee, bool method) {
    const ENode* target = c.expr(callee);
    std::vector<Expr*> operands;
    for (Expr* e : call->args)
        operands.push_back(e->kind == ExprKind::Starred ? e->as<Starred>()->value : e);
    for (const Keyword* k : call->keywords) operands.push_back(k->value);
    const ENode* const* args =
        c.list(Span<Expr*>{operands.data(), static_cast<std::uint32_t>(operands.size())});
    ENode& n = c.expr_node(method ? star_call_method : star_call_named, call);
    n.left = target;
    n.kids = args;
    n.count = static_cast<std::uint32_t>(operands.size());
    return &n;
}

} // namespace quorvane::eval::compiled

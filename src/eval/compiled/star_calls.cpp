// Calls of a bare name or of `receiver.name` whose arguments are unpacked with `*` or `**`, or
// that give more keywords than the common shape holds. The callee is found as the tree-walker's
// call finds it; the arguments, compiled nodes, are gathered in order, each `*` value walked and
// each `**` mapping read as soon as it is evaluated. A run with tools calls through the
// tree-walker.
#include <utility>

#include "eval/classes/attribute_cache.hpp"
#include "eval/compiled/nodes.hpp"
#include "eval/compiled/tool_names.hpp"
#include "eval/functions/call.hpp"
#include "eval/functions/call_arguments.hpp"
#include "eval/functions/method_dispatch.hpp"
#include "eval/internal.hpp"
#include "objects/function_object.hpp"
#include "objects/tuple.hpp"

namespace quorvane::eval::compiled {

using namespace ast;

namespace {

// The keywords, in the order written: the nodes of their values (of the value after each `**`)
// follow the positional arguments' in `kids`.
[[gnu::always_inline]] inline Result<void> gather_keywords(Frame& f, const ENode& n,
                                                           functions::UnpackedArguments& out) {
    const Call* c = n.expr->as<Call>();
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

// The positional arguments, then the keywords, in the order written; `kids` holds the node of
// each value (of the value after the `*` or `**`), the keywords' last.
Result<void> gather(Frame& f, const ENode& n, functions::UnpackedArguments& out) {
    const Call* c = n.expr->as<Call>();
    for (std::uint32_t i = 0; i < c->args.size; ++i) {
        Value v = QV_TRY(run(f, n.kids[i]));
        if (c->args[i]->kind == ExprKind::Starred)
            QV_TRY(out.push_starred(v, c->args.size == 1));
        else
            QV_TRY(out.push(std::move(v)));
    }
    QV_TRY(gather_keywords(f, n, out));
    return out.check_keys();
}

// The arguments of a call whose one positional argument is a `*`, as `callee(*args, **kwargs)`
// forwards them, into `args`: a tuple's items in place, not copied (`star` holds it while the
// call runs), with the keywords gathered in `out`; any other iterable's items gathered there
// once the keywords are evaluated, as Python's call takes them.
Result<void> gather_lone_star(Frame& f, const ENode& n, functions::UnpackedArguments& out,
                              Value& star, Args& args) {
    star = QV_TRY(run(f, n.kids[0]));
    QV_TRY(gather_keywords(f, n, out));
    const bool tuple = star.is(Kind::Tuple);
    if (!tuple) {
        // Only its items are held while the call runs, as by any gathering.
        QV_TRY(out.push_starred(std::exchange(star, Value()), true));
    }
    QV_TRY(out.check_keys());
    args = tuple ? Args{value::tuple_items(star), out.keywords()} : out.args();
    return {};
}

// All the arguments of a call of node `n` into `out`; LONE_STAR for a call whose one positional
// argument is a `*`, whose items are taken once the keywords are evaluated.
template <bool LONE_STAR>
[[gnu::always_inline]] inline Result<void> gather_all(Frame& f, const ENode& n,
                                                      functions::UnpackedArguments& out) {
    if constexpr (LONE_STAR) {
        const Value star = QV_TRY(run(f, n.kids[0]));
        QV_TRY(gather_keywords(f, n, out));
        QV_TRY(out.push_starred(star, true));
        return out.check_keys();
    } else {
        return gather(f, n, out);
    }
}

// The arguments of a call of node `n` into `args`, gathered in `out`; LONE_STAR for a call
// whose one positional argument is a `*`.
template <bool LONE_STAR>
[[gnu::always_inline]] inline Result<void>
arguments_of(Frame& f, const ENode& n, functions::UnpackedArguments& out, Value& star, Args& args) {
    if constexpr (LONE_STAR) {
        return gather_lone_star(f, n, out, star, args);
    } else {
        QV_TRY(gather(f, n, out));
        args = out.args();
        return {};
    }
}

Result<Value> invoke(state::InterpreterState& s, const Value& callee, const Args& args) {
    if (callee.is(Kind::Function) || callee.is(Kind::Lambda))
        return functions::call_function(s, *callee.as<value::FunctionObject>(), args);
    return functions::call_value(callee, args);
}

template <bool LONE_STAR>
Result<Value> star_call_named(Frame& f, const ENode& n) {
    state::InterpreterState& s = *f.state;
    if (calls_tool(s, n.expr->as<Call>())) [[unlikely]]
        return eval_expr(f, n.expr);
    return nested(f, [&]() -> Result<Value> {
        const Value callee = QV_TRY(run(f, n.left));
        functions::UnpackedArguments arguments(callee, nullptr, Symbol{});
        Value star;
        Args args;
        QV_TRY(arguments_of<LONE_STAR>(f, n, arguments, star, args));
        return invoke(s, callee, args);
    });
}

// `receiver.name(...)`: a builtin value's method from its table; a method of an instance's
// class with the instance first; the method of the builtin value an instance extends; else
// the attribute, called. The attribute is charged as its node, entering no nesting level.
template <bool LONE_STAR>
Result<Value> star_call_method(Frame& f, const ENode& n) {
    state::InterpreterState& s = *f.state;
    if (s.general_paths) [[unlikely]]
        return eval_expr(f, n.expr);
    return nested(f, [&]() -> Result<Value> {
        const Attribute* a = n.expr->as<Call>()->func->as<Attribute>();
        QV_TRY(s.increment_ops());
        Value receiver;
        QV_TRY(read_into(f, n.left, receiver));
        const Value none;
        Value star;
        Args args;
        if (functions::has_kind_methods(receiver)) {
            if (functions::MethodFn method = functions::find_method(receiver.kind(), a->attr)) {
                functions::UnpackedArguments arguments(none, &receiver, a->attr);
                QV_TRY(arguments_of<LONE_STAR>(f, n, arguments, star, args));
                return method(receiver, args);
            }
        }
        if (const Value* fn = classes::site_plain_method(receiver, a)) {
            const Value callee = *fn;
            functions::UnpackedArguments arguments(callee, nullptr, Symbol{});
            QV_TRY(arguments.push(receiver));
            QV_TRY(gather_all<LONE_STAR>(f, n, arguments));
            return invoke(s, callee, arguments.args());
        }
        if (classes::site_body_method(receiver, a)) {
            functions::UnpackedArguments arguments(none, &receiver, a->attr);
            QV_TRY(arguments_of<LONE_STAR>(f, n, arguments, star, args));
            return functions::call_method(receiver, a->attr, args);
        }
        const Value callee = QV_TRY(classes::site_get_attribute(receiver, a));
        functions::UnpackedArguments arguments(callee, nullptr, Symbol{});
        QV_TRY(arguments_of<LONE_STAR>(f, n, arguments, star, args));
        return invoke(s, callee, args);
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
    // A lone `*` argument, as a wrapper forwards its own, may pass a tuple's items in place.
    const bool lone_star = call->args.size == 1 && call->args[0]->kind == ExprKind::Starred;
    const ExprFn handler = method ? (lone_star ? star_call_method<true> : star_call_method<false>)
                                  : (lone_star ? star_call_named<true> : star_call_named<false>);
    ENode& n = c.expr_node(handler, call);
    n.left = target;
    n.kids = args;
    n.count = static_cast<std::uint32_t>(operands.size());
    return &n;
}

} // namespace quorvane::eval::compiled

// yield, yield from and await: the operand is a compiled node; the body suspends inside the
// node's handler as it does inside the tree-walker's.
#include "eval/compiled/nodes.hpp"
#include "eval/functions/coroutines.hpp"

namespace quorvane::eval::compiled {

using namespace ast;

namespace {

Result<Value> yield(Frame& f, const ENode& n) {
    return nested(
        f, QV_NODE_BODY {
            Value v;
            if (n.left) v = QV_TRY(run(f, n.left));
            return functions::yield_item(f, std::move(v));
        });
}

Result<Value> yield_from(Frame& f, const ENode& n) {
    return nested(
        f, QV_NODE_BODY {
            const Value source = QV_TRY(tools::resolve(QV_TRY(run(f, n.left))));
            return functions::yield_from_value(f, source);
        });
}

Result<Value> await(Frame& f, const ENode& n) {
    return nested(
        f, QV_NODE_BODY {
            const Value v = QV_TRY(run(f, n.left));
            return functions::await_value(f, v);
        });
}

// `await name(...)`: the call's node runs as its own, and a coroutine it would make only to
// be awaited here runs without being made.
Result<Value> await_call(Frame& f, const ENode& n) {
    return nested(
        f, QV_NODE_BODY {
            if (functions::awaits_watched(f)) [[unlikely]]
                return functions::await_value(f, QV_TRY(run(f, n.left)));
            functions::AwaitedCall call;
            const Value v = QV_TRY(call_for_await(f, *n.left, call));
            if (call.is_open()) return call.run(f);
            return functions::await_value(f, v);
        });
}

} // namespace

const ENode* compile_yield(Compiler& c, const Expr* e) {
    const Expr* operand = e->kind == ExprKind::Yield       ? e->as<Yield>()->value
                          : e->kind == ExprKind::YieldFrom ? e->as<YieldFrom>()->value
                                                           : e->as<Await>()->value;
    const ENode* value = operand ? c.expr(operand) : nullptr;
    ExprFn fn = e->kind == ExprKind::Yield       ? yield
                : e->kind == ExprKind::YieldFrom ? yield_from
                : value && is_named_call(value)  ? await_call
                                                 : await;
    ENode& n = c.expr_node(fn, e);
    n.left = value;
    return &n;
}

} // namespace quorvane::eval::compiled

// try statements: the body and the else block compiled; the except clauses and the finally
// block run as the tree-walker runs them, on the outcome in its form (flows as failures).
#include "eval/compiled/nodes.hpp"
#include "eval/compiled/try_handlers.hpp"
#include "eval/exceptions.hpp"

namespace quorvane::eval::compiled {

using namespace ast;
using error::FlowKind;

namespace {

// A block's outcome as the tree-walker gives it: return, break and continue as failures.
Result<void> as_walked(Result<Flow> r, Value& ret) {
    if (!r) return fail(std::move(r).error());
    switch (*r) {
    case Flow::Next: return {};
    case Flow::Break: return fail(EvalError::flow(FlowKind::Break));
    case Flow::Continue: return fail(EvalError::flow(FlowKind::Continue));
    case Flow::Return: return fail(EvalError::flow(FlowKind::Return, std::move(ret)));
    }
    return {};
}

Result<Flow> try_stmt(Frame& f, const SNode& n, Value& ret) {
    return compound(f, n.stmt, [&]() -> Result<Flow> {
        const Try* t = n.stmt->as<Try>();
        Result<void> r = as_walked(run_block(f, n.body, ret), ret);
        if (r) {
            r = as_walked(run_block(f, n.orelse, ret), ret);
        } else if (!r.error().is_flow() && !t->handlers.empty()) {
            r = handle_try_failure(f, t, std::move(r).error());
        }
        // The finally block runs on every way out but the unwinding of a generator's body; a
        // failure of its own replaces the pending one.
        if (!t->finalbody.empty())
            if (auto out = run_finally(f, t->finalbody, r); !out)
                return from_walked(std::move(out), ret);
        return from_walked(std::move(r), ret);
    });
}

} // namespace

const SNode* compile_try(Compiler& c, const Try* t) {
    const Block body = c.block(t->body), orelse = c.block(t->orelse);
    SNode& n = c.stmt_node(try_stmt, t);
    n.body = body;
    n.orelse = orelse;
    return &n;
}

} // namespace quorvane::eval::compiled

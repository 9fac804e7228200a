// try statements: the body, the except clauses, the else and the finally blocks compiled. A
// clause matches as the tree-walker matches it, with the exception being handled pushed while
// its block runs; the finally block runs on every way out, a flow of its own replacing the
// pending outcome.
#include "eval/compiled/nodes.hpp"
#include "eval/exceptions/exceptions.hpp"
#include "eval/names.hpp"

namespace quorvane::eval::compiled {

using namespace ast;

namespace {

// Runs the clause of `n` that matches `failure`, what the try body raised; `failure` itself
// leaves when none matches.
Result<Flow> handle(Frame& f, const SNode& n, EvalError failure, Value& ret) {
    Value exception = QV_TRY(exceptions::caught_exception(failure));
    if (exception.is_none()) return fail(std::move(failure));
    for (std::uint32_t i = 0; i < n.handler_count; ++i) {
        const Handler& clause = n.handlers[i];
        if (clause.type) {
            auto type = run(f, clause.type);
            if (!type)
                return fail(exceptions::after_pending(
                    failure, exceptions::with_context(std::move(type).error(), exception)));
            auto matched = exceptions::matches_handler(exception, *type);
            if (!matched)
                return fail(exceptions::with_context(std::move(matched).error(), exception));
            if (!*matched) continue;
        }
        state::InterpreterState& s = *f.state;
        if (!s.active_exceptions.empty())
            exceptions::set_implicit_context(exception, s.active_exceptions.back());
        const ExceptHandler* h = clause.h;
        NameRef ref;
        if (h->name.present) {
            ref = binding_ref(f, h->name.name);
            QV_TRY(store_name(f, h->name.name, ref, exception));
        }
        s.active_exceptions.push_back(exception);
        Result<Flow> r = to_result(run_block(f, clause.body, ret));
        s.active_exceptions.pop_back();
        if (h->name.present) (void)delete_name(f, h->name.name, ref);
        if (!r) {
            if (r.error().is_exception() && r.error().value().is(Kind::Exception))
                exceptions::set_implicit_context(r.error().value(), exception);
            return fail(exceptions::after_pending(failure, std::move(r).error()));
        }
        return r;
    }
    return fail(std::move(failure));
}

// The finally block after the outcome `r`: a failure or flow of its own replaces `r`. A
// generator body unwinding runs none of its code.
Result<Flow> run_finally(Frame& f, const SNode& n, Result<Flow> r, Value& ret) {
    if (!r && functions::is_generator_unwind(r.error())) return r;
    Result<Flow> out = to_result(run_block(f, n.finalbody, ret));
    if (!out) {
        if (r) return out;
        if (r.error().is_exception() && out.error().is_exception() &&
            out.error().value().is(Kind::Exception))
            exceptions::set_implicit_context(out.error().value(), r.error().value());
        return fail(exceptions::after_pending(r.error(), std::move(out).error()));
    }
    if (*out != Flow::Next) return out;
    return r;
}

// The failures are held as Results while the clauses and the finally block run.
Step try_stmt(Frame& f, const SNode& n, Value& ret) {
    return compound(f, n.stmt, [&]() -> Step {
        Result<Flow> r = to_result(run_block(f, n.body, ret));
        if (r) {
            if (*r == Flow::Next) r = to_result(run_block(f, n.orelse, ret));
        } else if (!r.error().is_flow() && n.handler_count) {
            r = handle(f, n, std::move(r).error(), ret);
        }
        if (n.finalbody.size) r = run_finally(f, n, std::move(r), ret);
        if (!r) [[unlikely]]
            return fail(std::move(r).error());
        return *r;
    });
}

} // namespace

const SNode* compile_try(Compiler& c, const Try* t) {
    const Block body = c.block(t->body);
    const Handler* handlers = t->handlers.empty() ? nullptr : c.handlers(t->handlers);
    const Block orelse = c.block(t->orelse), finalbody = c.block(t->finalbody);
    SNode& n = c.stmt_node(try_stmt, t);
    n.body = body;
    n.orelse = orelse;
    n.finalbody = finalbody;
    n.handlers = handlers;
    n.handler_count = t->handlers.size;
    return &n;
}

} // namespace quorvane::eval::compiled

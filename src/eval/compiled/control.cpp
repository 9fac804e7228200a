// if, while and for. Their bodies are compiled blocks; break and continue are the flows the
// blocks answer.
#include "eval/compiled/loop_limit.hpp"
#include "eval/compiled/nodes.hpp"
#include "eval/internal.hpp"
#include "eval/iterate.hpp"
#include "eval/operators.hpp"
#include "objects/range_slice.hpp"
#include "text/fill.hpp"

namespace quorvane::eval {

EvalError while_limit_exceeded(std::uint64_t limit) {
    return EvalError::error(error::ErrorKind::LimitExceeded,
                            fill("while loop exceeded maximum iterations ({})", limit));
}

namespace compiled {

using namespace ast;

namespace {

// One pass of a loop body: false when the loop must stop (break or return).
inline Result<bool> loop_pass(Frame& f, const Block& body, Value& ret, Flow& out) {
    const Flow flow = QV_TRY(run_block(f, body, ret));
    if (flow == Flow::Next || flow == Flow::Continue) return true;
    out = flow == Flow::Return ? Flow::Return : Flow::Next;
    return false;
}

Step if_stmt(Frame& f, const SNode& n, Value& ret) {
    return compound(f, n.stmt, [&]() -> Step {
        return run_block(f, QV_TRY(run_test(f, n.e)) ? n.body : n.orelse, ret);
    });
}

Step while_stmt(Frame& f, const SNode& n, Value& ret) {
    return compound(f, n.stmt, [&]() -> Step {
        const std::uint64_t limit = f.state->limits.max_while_iterations;
        for (std::uint64_t count = 1;; ++count) {
            if (count > limit) return fail(while_limit_exceeded(limit));
            if (!QV_TRY(run_test(f, n.e))) break;
            Flow out;
            if (!QV_TRY(loop_pass(f, n.body, ret, out))) return out;
        }
        return run_block(f, n.orelse, ret);
    });
}

// `for name in range(...)` into a local slot: the ints stepped as the walk of the range steps
// them.
Step for_range(Frame& f, const SNode& n, const value::RangeObject& r, Value& ret) {
    std::int64_t current = r.start;
    const std::int64_t stop = r.stop, step = r.step;
    while (step > 0 ? current < stop : current > stop) {
        f.locals[n.slot] = Value::from_int(current);
        if (__builtin_add_overflow(current, step, &current)) current = stop;
        Flow out;
        if (!QV_TRY(loop_pass(f, n.body, ret, out))) return out;
    }
    return run_block(f, n.orelse, ret);
}

Step for_stmt(Frame& f, const SNode& n, Value& ret) {
    return compound(f, n.stmt, [&]() -> Step {
        Value iterable = QV_TRY(run(f, n.e));
        if (n.local_target && iterable.is(Kind::Range) && !iterable.as<value::RangeObject>()->wide)
            [[likely]]
            return for_range(f, n, *iterable.as<value::RangeObject>(), ret);
        Walk walk = QV_TRY(Walk::start(iterable));
        const Expr* target = n.stmt->as<For>()->target;
        Value item;
        while (QV_TRY(walk.next(item))) {
            if (n.local_target)
                f.locals[n.slot] = std::move(item);
            else
                QV_TRY(store_target(f, n, target, std::move(item)));
            Flow out;
            if (!QV_TRY(loop_pass(f, n.body, ret, out))) return out;
        }
        return run_block(f, n.orelse, ret);
    });
}

// A statement with a test and two blocks: `if` and `while`.
template <typename Node>
const SNode* compile_tested(Compiler& c, StmtFn handler, const Node* s) {
    const ENode* test = c.expr(s->test);
    const Block body = c.block(s->body), orelse = c.block(s->orelse);
    SNode& n = c.stmt_node(handler, s);
    n.e = test;
    n.body = body;
    n.orelse = orelse;
    return &n;
}

} // namespace

const SNode* compile_if(Compiler& c, const If* s) {
    return compile_tested(c, if_stmt, s);
}

const SNode* compile_while(Compiler& c, const While* w) {
    return compile_tested(c, while_stmt, w);
}

const SNode* compile_for(Compiler& c, const For* loop) {
    const ENode* iterable = c.expr(loop->iter);
    const Block body = c.block(loop->body), orelse = c.block(loop->orelse);
    SNode& n = c.stmt_node(for_stmt, loop);
    n.e = iterable;
    n.body = body;
    n.orelse = orelse;
    const Expr* t = loop->target;
    if (t->kind == ExprKind::Name) {
        const NameRef ref = NameRef::decode(t->as<Name>()->slot);
        n.local_target = ref.kind == NameKind::Local;
        n.slot = ref.index;
    }
    c.unpack_slots(t, n);
    return &n;
}

} // namespace compiled

} // namespace quorvane::eval

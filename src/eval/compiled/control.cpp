// if, while and for. Their bodies are compiled blocks; break and continue are the flows the
// blocks answer.
#include <limits>

#include "eval/builtins/builtin_iterators.hpp"
#include "eval/classes/builtin_bases.hpp"
#include "eval/compiled/loop_limit.hpp"
#include "eval/compiled/tested.hpp"
#include "eval/compiled/unpack.hpp"
#include "eval/internal.hpp"
#include "eval/iterate.hpp"
#include "eval/operators.hpp"
#include "eval/protocol/protocol_table.hpp"
#include "objects/list_body.hpp"
#include "objects/range_slice.hpp"
#include "objects/tuple.hpp"
#include "text/fill.hpp"

namespace quorvane::eval {

EvalError while_limit_exceeded(std::uint64_t limit) {
    return EvalError::error(error::ErrorKind::LimitExceeded,
                            fill("while loop exceeded maximum iterations ({})", limit));
}

std::uint64_t while_limit(const Frame& f) {
    return f.globals ? std::numeric_limits<std::uint64_t>::max()
                     : f.state->limits.max_while_iterations;
}

namespace compiled {

using namespace ast;

namespace {

// After one pass of a loop body: true while the loop goes on, else false with what the loop
// answers in `out` (a break ends it without its else block; a return or a failure leaves it).
[[gnu::always_inline]] inline bool loop_goes_on(Step pass, Step& out) {
    if (pass && (*pass == Flow::Next || *pass == Flow::Continue)) [[likely]]
        return true;
    out = pass && *pass == Flow::Break ? Step(Flow::Next) : pass;
    return false;
}

template <typename D>
[[gnu::always_inline]] inline Step if_body(Frame& f, const SNode& n, Value& ret) {
    return run_block(f, QV_TRY(test_with<D>(f, *n.e)) ? n.body : n.orelse, ret);
}

template <typename D>
Step if_stmt(Frame& f, const SNode& n, Value& ret) {
    return compound_node<if_body<D>>(f, n, ret);
}

// The passes of a while loop from its pass `count` on, then its else block.
template <typename D>
[[gnu::always_inline]] inline Step while_passes(Frame& f, const SNode& n, std::uint64_t count,
                                                Value& ret) {
    const std::uint64_t limit = while_limit(f);
    for (;; ++count) {
        if (count > limit) return fail(while_limit_exceeded(limit));
        if (!QV_TRY(test_with<D>(f, *n.e))) break;
        if (Step out = Flow::Next; !loop_goes_on(run_block(f, n.body, ret), out)) return out;
    }
    return run_block(f, n.orelse, ret);
}

template <typename D>
[[gnu::always_inline]] inline Step while_body(Frame& f, const SNode& n, Value& ret) {
    return while_passes<D>(f, n, 1, ret);
}

template <typename D>
Step while_stmt(Frame& f, const SNode& n, Value& ret) {
    return compound_node<while_body<D>>(f, n, ret);
}

// `for name in range(...)` into a local slot: the ints stepped as the walk of the range steps
// them.
Step for_range(Frame& f, const SNode& n, const value::RangeObject& r, Value& ret) {
    std::int64_t current = r.start;
    const std::int64_t stop = r.stop, step = r.step;
    while (step > 0 ? current < stop : current > stop) {
        f.locals[n.slot] = Value::from_int(current);
        if (__builtin_add_overflow(current, step, &current)) current = stop;
        if (Step out = Flow::Next; !loop_goes_on(run_block(f, n.body, ret), out)) return out;
    }
    return run_block(f, n.orelse, ret);
}

// `for ... in` a list or a tuple: its items read by index as the walk reads them (a list live,
// as CPython reads it), each bound to the target.
Step for_items(Frame& f, const SNode& n, const Value& iterable, Value& ret) {
    const bool list = iterable.is(Kind::List);
    const Expr* target = n.stmt->as<For>()->target;
    for (std::size_t i = 0;; ++i) {
        const std::span<const Value> items =
            list ? std::span<const Value>(value::list_body(iterable)->items)
                 : value::tuple_items(iterable);
        if (i >= items.size()) break;
        if (n.local_target)
            f.locals[n.slot] = items[i];
        else if (!n.slots || !store_slots(f, n, items[i]))
            QV_TRY(store_target(f, n, target, items[i]));
        if (Step out = Flow::Next; !loop_goes_on(run_block(f, n.body, ret), out)) return out;
    }
    return run_block(f, n.orelse, ret);
}

// `for a, b in` an enumerate or a zip of two iterables, into two local names or two module
// variables: each pair is bound as it is read, without the tuple the iterator would make for
// the unpacking to take apart. When either name is a tool of the run the pair is stored as the
// general store takes it.
Step for_pairs(Frame& f, const SNode& n, const Value& iterable, Value& ret) {
    const Expr* target = n.stmt->as<For>()->target;
    Value first, second;
    const bool tool =
        n.slots ? slots_name_tool(f, n.slots, 2) : symbols_name_tool(*f.state, n.names, 2);
    while (QV_TRY(quorvane::eval::builtins::pair_into(iterable, first, second))) {
        if (tool) [[unlikely]] {
            QV_TRY(store_target(f, n, target, QV_TRY(value::make_tuple({first, second}))));
        } else if (n.slots) {
            f.locals[n.slots[0]] = std::move(first);
            f.locals[n.slots[1]] = std::move(second);
        } else {
            QV_TRY(store_global_pair(f, n, std::move(first), std::move(second)));
        }
        if (Step out = Flow::Next; !loop_goes_on(run_block(f, n.body, ret), out)) return out;
    }
    return run_block(f, n.orelse, ret);
}

// The passes of a for loop over the items `next` gives, one at a time, until it gives none.
template <typename Next>
[[gnu::always_inline]] inline Step for_each_item(Frame& f, const SNode& n, Next&& next,
                                                 Value& ret) {
    const Expr* target = n.stmt->as<For>()->target;
    Value item;
    while (QV_TRY(next(item))) {
        if (n.local_target)
            f.locals[n.slot] = std::move(item);
        else if (n.slots && store_slots(f, n, item))
            // Unpacked, the item is let go before the next step, which may then reuse it (the
            // tuple of enumerate and zip), as CPython's loop lets it go.
            item = Value();
        else
            QV_TRY(store_target(f, n, target, std::move(item)));
        if (Step out = Flow::Next; !loop_goes_on(run_block(f, n.body, ret), out)) return out;
    }
    return run_block(f, n.orelse, ret);
}

// A for loop over a generator: each pass resumes it, without a walk around it.
Step for_generator(Frame& f, const SNode& n, const Value& generator, Value& ret) {
    return for_each_item(
        f, n, [&](Value& item) { return functions::generator_step(generator, item); }, ret);
}

[[gnu::always_inline]] inline Step for_body(Frame& f, const SNode& n, Value& ret) {
    Value iterable = QV_TRY(run(f, n.e));
    if (n.local_target && iterable.is(Kind::Range) && !iterable.as<value::RangeObject>()->wide)
        [[likely]]
        return for_range(f, n, *iterable.as<value::RangeObject>(), ret);
    if (iterable.is(Kind::List) || iterable.is(Kind::Tuple)) return for_items(f, n, iterable, ret);
    if (iterable.is(Kind::Instance)) {
        // The list or tuple an instance extends, when no class of its MRO defines __iter__, is
        // walked in place, as Walk::start walks it; held, as the walk would hold it.
        if (const Value* body = classes::builtin_body(iterable);
            body && (body->is(Kind::List) || body->is(Kind::Tuple)) &&
            !protocol::value_dunder(iterable, value::DUNDER_ITER)) {
            const Value items = *body;
            return for_items(f, n, items, ret);
        }
    }
    if ((n.slots || n.names) && n.slot_count == 2 &&
        quorvane::eval::builtins::is_pair_iterator(iterable))
        return for_pairs(f, n, iterable, ret);
    if (iterable.is(Kind::Generator)) return for_generator(f, n, iterable, ret);
    Walk walk = QV_TRY(Walk::start(iterable));
    return for_walk(f, n, walk, ret);
}

Step for_stmt(Frame& f, const SNode& n, Value& ret) {
    return compound_node<for_body>(f, n, ret);
}

} // namespace

Step for_walk(Frame& f, const SNode& n, Walk& walk, Value& ret) {
    return for_each_item(
        f, n, [&](Value& item) { return walk.next(item); }, ret);
}

Step while_from(Frame& f, const SNode& n, std::uint64_t count, Value& ret) {
    return while_passes<General>(f, n, count, ret);
}

namespace {

template <typename D>
struct IfStmt {
    static constexpr StmtFn run = if_stmt<D>;
};
template <typename D>
struct WhileStmt {
    static constexpr StmtFn run = while_stmt<D>;
};

// A statement with a test and two blocks: `if` and `while`.
template <template <typename> class Stmt, typename Node>
const SNode* compile_tested(Compiler& c, const Node* s) {
    const ENode* test = c.expr(s->test);
    const Block body = c.block(s->body), orelse = c.block(s->orelse);
    SNode& n = c.stmt_node(tested_handler<Stmt>(s->test), s);
    n.e = test;
    n.body = body;
    n.orelse = orelse;
    return &n;
}

} // namespace

const SNode* compile_if(Compiler& c, const If* s) {
    return compile_tested<IfStmt>(c, s);
}

const SNode* compile_while(Compiler& c, const While* w) {
    return compile_tested<WhileStmt>(c, w);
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

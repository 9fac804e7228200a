#include "eval/functions/resumable_body.hpp"

#include <algorithm>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "eval/compiled/loop_limit.hpp"
#include "eval/compiled/nodes.hpp"
#include "eval/compiled/tool_names.hpp"
#include "eval/compiled/unpack.hpp"
#include "eval/exceptions/exceptions.hpp"
#include "eval/functions/generator_frame.hpp"
#include "eval/internal.hpp"
#include "eval/modules/library/module_copy.hpp"
#include "eval/names.hpp"
#include "eval/operators.hpp"
#include "eval/protocol/protocol.hpp"
#include "eval/str_append.hpp"
#include "eval/with.hpp"
#include "objects/exception_value.hpp"
#include "objects/function_object.hpp"
#include "parser/visit.hpp"
#include "runtime/stack.hpp"
#include "runtime/state.hpp"
#include "tools/registry.hpp"
#include "tools/resolver.hpp"

namespace quorvane::eval::functions {

using compiled::ENode;
using compiled::Flow;
using compiled::SNode;
using value::GeneratorFrame;
using value::GeneratorObject;

namespace {

// How a statement takes part in a step: run whole by its compiled node, or one the body can
// stop inside.
enum class Part : std::uint8_t { Whole, If, While, For, Try, With, Yield, YieldFrom };

// What a yield statement does with the value its yield gives.
enum class Use : std::uint8_t { Discard, Local, Targets, AugmentLocal, Return };

using Stmt = ResumeStmt;
using Block = std::vector<Stmt>;

} // namespace

struct ResumeStmt {
    Part part = Part::Whole;
    Use use = Use::Discard;
    const SNode* node = nullptr;
    // The operand of a yield statement's yield (null for a bare `yield`).
    const ENode* operand = nullptr;
    Block body, orelse;
    // A loop or try statement whose body holds only statements run whole, yield and yield from
    // statements: its passes (its body) step them in line.
    bool flat = false;
    // A for loop over a local target, or a tuple or list of local names, whose body is
    // statements run whole and a last `yield v` statement, and which has no else block: a step
    // begun at the loop goes from that yield to the next pass's in one go. The same for a
    // filtered one, whose last statement is instead an if statement without an else block
    // holding statements run whole and a last `yield v` statement: the step goes on over the
    // passes whose test fails.
    bool fused = false;
    bool filtered = false;
    // A loop whose else block (if any) holds only statements run whole and whose body holds
    // statements run whole, yield statements, if statements whose blocks hold only those, and
    // try statements whose yields are yield statements in their body alone: a step begun at the
    // loop goes from the yield it stopped at to the next one in line, over as many passes as
    // that takes, and runs the else block in line when the loop runs out.
    bool stepped = false;
    // A flat loop whose body holds a yield from statement.
    bool delegates = false;
    // A try statement whose finally block holds only statements run whole.
    bool whole_finally = false;
    // A while loop whose test is a true constant (`while True`): its passes charge the test's
    // operation without evaluating it.
    bool forever = false;
    // A try statement's except clauses and finally block.
    std::vector<Block> handlers;
    Block finalbody;
};

struct ResumableBody {
    // The compiled nodes of the body, kept in its code's state.
    compiled::Store store;
    Block body;
    std::uint32_t depth = 0;
    // Whether the body's own level holds a yield from statement.
    bool delegates = false;
    // Whether a yield stands inside a try or with statement, or the body has a yield from
    // statement: closing the body suspended there runs handlers or closes what it delegates to.
    bool guarded = false;
};

namespace {

// Whether a yield, yield from or await stands anywhere under `node`, nested scopes included;
// true, with `refused` set, when a stack segment the walk needed was refused.
template <typename Node>
bool yields_under(const Node* node, bool& refused) {
    const auto refuse = [&](std::uint64_t) {
        refused = true;
        return true;
    };
    return grow_stack_or(
        [&] {
            if constexpr (std::is_same_v<Node, ast::Expr>) {
                if (node->kind == ast::ExprKind::Yield || node->kind == ast::ExprKind::YieldFrom ||
                    node->kind == ast::ExprKind::Await)
                    return true;
            }
            bool found = false;
            ast::for_each_child(const_cast<Node*>(node), [&](const auto* child) {
                if (!found) found = yields_under(child, refused);
            });
            return found;
        },
        refuse);
}

bool is_local(const ast::Expr* e) {
    return e->kind == ast::ExprKind::Name &&
           NameRef::decode(e->as<ast::Name>()->slot).kind == NameKind::Local;
}

bool is_yield(const ast::Expr* e) {
    return e->kind == ast::ExprKind::Yield || e->kind == ast::ExprKind::YieldFrom;
}

class Builder {
public:
    explicit Builder(compiled::Compiler& c) : c_(c) {}

    // Whether the walk of a node for yields was refused a stack segment: what was built then
    // is not to be used.
    bool refused() const { return refused_; }

    // The parts of the compiled block `b`; false when a yield stands where no step can stop.
    bool block(const compiled::Block& b, Block& out, std::uint32_t depth) {
        out.resize(b.size);
        for (std::uint32_t i = 0; i < b.size; ++i)
            if (!stmt(*b.stmts[i], out[i], depth)) return false;
        return true;
    }

    std::uint32_t depth() const { return depth_; }
    bool guarded() const { return guarded_; }

private:
    template <typename Node>
    bool has_yield(const Node* node) {
        return yields_under(node, refused_);
    }

    bool stmt(const SNode& n, Stmt& out, std::uint32_t depth) {
        out.node = &n;
        const ast::Stmt* s = n.stmt;
        if (!has_yield(s)) return true;
        if (depth + 1 > depth_) depth_ = depth + 1;
        switch (s->kind) {
        case ast::StmtKind::Expr: {
            const ast::Expr* e = s->as<ast::ExprStmt>()->value;
            return is_yield(e) && yield(e, out);
        }
        case ast::StmtKind::Assign: {
            const auto* a = s->as<ast::Assign>();
            if (!is_yield(a->value)) return false;
            for (const ast::Expr* t : a->targets)
                if (has_yield(t)) return false;
            const ast::Expr* t = a->targets[0];
            if (a->targets.size == 1 &&
                (t->kind == ast::ExprKind::Attribute || t->kind == ast::ExprKind::Subscript))
                return false;
            // As the compiled form decides: one plain local target is stored into its slot.
            out.use =
                a->targets.size == 1 && is_local(t) && !is_protected_name(t->as<ast::Name>()->id)
                    ? Use::Local
                    : Use::Targets;
            return yield(a->value, out);
        }
        case ast::StmtKind::AugAssign: {
            const auto* a = s->as<ast::AugAssign>();
            if (!is_local(a->target) || a->value->kind != ast::ExprKind::Yield) return false;
            out.use = Use::AugmentLocal;
            return yield(a->value, out);
        }
        case ast::StmtKind::Return: {
            // `return (yield v)`: what the yield gives is the body's return value.
            const ast::Expr* v = s->as<ast::Return>()->value;
            if (!v || !is_yield(v)) return false;
            out.use = Use::Return;
            return yield(v, out);
        }
        case ast::StmtKind::If: {
            const auto* i = s->as<ast::If>();
            if (has_yield(i->test) || !n.e) return false;
            out.part = Part::If;
            return nested(n, out, depth, i->body.size, i->orelse.size);
        }
        case ast::StmtKind::While: {
            const auto* w = s->as<ast::While>();
            if (has_yield(w->test) || !n.e) return false;
            out.part = Part::While;
            out.forever = n.e->leaf == compiled::Leaf::Const && truthy(n.e->k);
            return loop(n, out, depth, w->body.size, w->orelse.size);
        }
        case ast::StmtKind::For: {
            const auto* f = s->as<ast::For>();
            if (has_yield(f->iter) || has_yield(f->target) || !n.e) return false;
            out.part = Part::For;
            if (!loop(n, out, depth, f->body.size, f->orelse.size)) return false;
            const auto whole = [](const Stmt& s) { return s.part == Part::Whole; };
            const auto ends_in_yield = [&](const Block& b) {
                return !b.empty() && b.back().part == Part::Yield && b.back().use == Use::Discard &&
                       std::all_of(b.begin(), b.end() - 1, whole);
            };
            const bool plain = (n.local_target || n.slots) && out.orelse.empty() &&
                               !out.body.empty() &&
                               std::all_of(out.body.begin(), out.body.end() - 1, whole);
            out.filtered = plain && out.body.back().part == Part::If &&
                           out.body.back().orelse.empty() && ends_in_yield(out.body.back().body);
            out.fused = plain && (ends_in_yield(out.body) || out.filtered);
            return true;
        }
        case ast::StmtKind::Try: {
            const auto* t = s->as<ast::Try>();
            if (n.handler_count != t->handlers.size || n.finalbody.size != t->finalbody.size)
                return false;
            out.part = Part::Try;
            guarded_ = true;
            if (!nested(n, out, depth, t->body.size, t->orelse.size) ||
                !block(n.finalbody, out.finalbody, depth + 1))
                return false;
            out.flat = std::all_of(out.body.begin(), out.body.end(), steps_in_line);
            out.whole_finally = std::all_of(out.finalbody.begin(), out.finalbody.end(),
                                            [](const Stmt& s) { return s.part == Part::Whole; });
            out.handlers.resize(n.handler_count);
            for (std::uint32_t i = 0; i < n.handler_count; ++i) {
                const ast::ExceptHandler* h = t->handlers[i];
                if ((h->type && has_yield(h->type)) || n.handlers[i].body.size != h->body.size ||
                    !block(n.handlers[i].body, out.handlers[i], depth + 1))
                    return false;
            }
            return true;
        }
        case ast::StmtKind::With: {
            const auto* w = s->as<ast::With>();
            for (const ast::WithItem* item : w->items)
                if (has_yield(item->context_expr) ||
                    (item->optional_vars && has_yield(item->optional_vars)))
                    return false;
            out.part = Part::With;
            guarded_ = true;
            return n.body.size == w->body.size && block(n.body, out.body, depth + 1);
        }
        default: return false;
        }
    }

    // The yield `e` of a yield statement; false when its operand has a yield of its own.
    bool yield(const ast::Expr* e, Stmt& out) {
        const ast::Expr* v = e->kind == ast::ExprKind::Yield ? e->as<ast::Yield>()->value
                                                             : e->as<ast::YieldFrom>()->value;
        if (v && has_yield(v)) return false;
        out.part = e->kind == ast::ExprKind::Yield ? Part::Yield : Part::YieldFrom;
        if (out.part == Part::YieldFrom) guarded_ = true;
        if (v) out.operand = c_.expr(v);
        return true;
    }

    bool nested(const SNode& n, Stmt& out, std::uint32_t depth, std::uint32_t body,
                std::uint32_t orelse) {
        return n.body.size == body && n.orelse.size == orelse &&
               block(n.body, out.body, depth + 1) && block(n.orelse, out.orelse, depth + 1);
    }

    bool loop(const SNode& n, Stmt& out, std::uint32_t depth, std::uint32_t body,
              std::uint32_t orelse) {
        if (!nested(n, out, depth, body, orelse)) return false;
        out.flat = std::all_of(out.body.begin(), out.body.end(), steps_in_line);
        out.delegates = out.flat && delegates(out.body);
        out.stepped = std::all_of(out.orelse.begin(), out.orelse.end(),
                                  [](const Stmt& s) { return s.part == Part::Whole; }) &&
                      std::all_of(out.body.begin(), out.body.end(), steps);
        return true;
    }

    static bool steps_in_line(const Stmt& s) {
        return s.part == Part::Whole || s.part == Part::Yield || s.part == Part::YieldFrom;
    }

    // What a stepped loop's body may hold.
    static bool steps(const Stmt& s) {
        const auto whole = [](const Block& b) {
            return std::all_of(b.begin(), b.end(),
                               [](const Stmt& s) { return s.part == Part::Whole; });
        };
        const auto in_line = [](const Block& b) {
            return std::all_of(b.begin(), b.end(), [](const Stmt& s) {
                return s.part == Part::Whole || s.part == Part::Yield;
            });
        };
        switch (s.part) {
        case Part::Whole:
        case Part::Yield: return true;
        case Part::If: return in_line(s.body) && in_line(s.orelse);
        case Part::Try:
            return in_line(s.body) && whole(s.orelse) && whole(s.finalbody) &&
                   std::all_of(s.handlers.begin(), s.handlers.end(), whole);
        default: return false;
        }
    }

public:
    static bool delegates(const Block& b) {
        return std::any_of(b.begin(), b.end(),
                           [](const Stmt& s) { return s.part == Part::YieldFrom; });
    }

private:
    compiled::Compiler& c_;
    bool refused_ = false;
    bool guarded_ = false;
    std::uint32_t depth_ = 0;
};

} // namespace

const ResumableBody* resumable_body(value::FunctionObject& fn) {
    CodeState& state = code_state(*fn.tree, *fn.code);
    if (state.generator_form_known)
        return static_cast<const ResumableBody*>(state.generator_form.get());
    state.generator_form_known = true;
    if (fn.is_async || fn.lambda || !fn.def) return nullptr;
    auto body = std::make_shared<ResumableBody>();
    compiled::Compiler compiler(body->store);
    const auto* def = fn.def->as<ast::FunctionDef>();
    // Without the stack to copy a borrowed body the generator runs on the general path, whose
    // compiled body fails with the memory error.
    if (!modules::library::own_body(*fn.tree, def)) {
        state.generator_form_known = false;
        return nullptr;
    }
    const compiled::Block compiled = compiler.block(def->body);
    // Without the stack to compile it the body runs walked this time, compiled later.
    if (compiler.refused()) {
        state.generator_form_known = false;
        return nullptr;
    }
    Builder builder(compiler);
    const bool built = builder.block(compiled, body->body, 0);
    if (builder.refused()) {
        state.generator_form_known = false;
        return nullptr;
    }
    if (!built) return nullptr;
    body->depth = std::max<std::uint32_t>(builder.depth(), 1);
    body->delegates = Builder::delegates(body->body);
    body->guarded = builder.guarded();
    const ResumableBody* made = body.get();
    state.generator_form = std::move(body);
    return made;
}

std::uint32_t resume_depth(const ResumableBody& body) {
    return body.depth;
}

bool closes_quietly(const ResumableBody& body) {
    return !body.guarded;
}

namespace {

// How control leaves a statement of a step: as from a compiled statement, or stopped at a yield.
enum class Exit : std::uint8_t { Next, Break, Continue, Return, Yield };

// An exit, or a failure kept pending as compiled code keeps it: it comes back in a register.
using Outcome = compiled::Marked<Exit>;

Exit exit_of(Flow flow) {
    switch (flow) {
    case Flow::Next: return Exit::Next;
    case Flow::Break: return Exit::Break;
    case Flow::Continue: return Exit::Continue;
    case Flow::Return: return Exit::Return;
    }
    return Exit::Next;
}

// Binds the item a for loop's walk gave to the loop's target when that is no single local
// name (which its caller stores in line), as the compiled loop binds it: the slots of a tuple of
// local names (the item let go once unpacked), else the general store.
[[gnu::always_inline]] inline Result<void> bind_unpacked(Frame& f, const SNode& n, Value& item) {
    if (n.slots && compiled::store_slots(f, n, item)) {
        item = Value();
        return {};
    }
    return compiled::store_target(f, n, n.stmt->as<ast::For>()->target, std::move(item));
}

// One step: while `resuming`, each level goes down to where the body stopped without running
// what it ran before.
struct Step {
    Frame& f;
    state::InterpreterState& s;
    GeneratorFrame& g;
    Value& out;
    Value& ret;
    // What the step sends or throws in, taken where the body stopped.
    Value& message;
    bool resuming;
    bool throwing;
    // How many of the two innermost loops the step stops inside are known.
    std::uint8_t loops_found = 0;
};

Outcome run_block(Step& st, const Block& b, std::uint32_t depth);

// A loop whose body stopped at a yield: the innermost one becomes where the next step begins,
// the one around it where the step goes on once the innermost has ended. `nesting` is the
// nesting depth its body runs at.
[[gnu::always_inline]] inline void stopped_in_loop(Step& st, const Stmt& stmt, std::uint32_t depth,
                                                   std::uint32_t nesting) {
    if (st.loops_found == 2) return;
    (st.loops_found == 0 ? st.g.resume_loop : st.g.outer_loop) =
        ResumeLoop{&stmt, depth, nesting, st.g.exceptions.size()};
    ++st.loops_found;
}

// The outcome of a loop that ended in a step begun at its own level, for the step going down
// to it, which runs on from there.
Outcome ended_loop(Step& st, ResumeLevel& level) {
    st.resuming = false;
    level.ended = false;
    if (level.failure) {
        EvalError e = std::move(*level.failure);
        level.failure.reset();
        return fail(std::move(e));
    }
    return static_cast<Exit>(level.pending);
}

// The entry of a compound statement, as the compiled form enters it: one operation, the
// nesting limit, the stack check, and one nesting level while `body` runs (the bodies of
// if, while and for inlined on both of its paths). A step that goes
// down into it enters the level again, without the charge or the limit; a step that stops
// inside leaves it entered.
template <typename F>
[[gnu::always_inline]] inline Outcome compound(Step& st, const Stmt& stmt, F&& body) {
    state::InterpreterState& s = st.s;
    if (!st.resuming) {
        QV_TRY(compiled::enter_stmt(s));
        if (s.nesting_depth >= s.limits.max_recursion_depth) return fail(s.recursion_error());
    }
    const bool check = s.nesting_depth % STACK_CHECK_STRIDE == 0;
    ++s.nesting_depth;
    Outcome r = check ? grow_stack(s.stack_window, body) : body();
    if (r && *r == Exit::Yield) return r;
    if (s.nesting_depth > 0) --s.nesting_depth;
    if (!r) [[unlikely]]
        return fail(compiled::stamped(st.f, std::move(r).error(), stmt.node->stmt));
    return r;
}

Outcome if_stmt(Step& st, const Stmt& stmt, ResumeLevel& level, std::uint32_t depth) {
    return compound(
        st, stmt, [&]() __attribute__((always_inline))->Outcome {
            if (!st.resuming) level.orelse = !QV_TRY(compiled::run_test(st.f, stmt.node->e));
            return run_block(st, level.orelse ? stmt.orelse : stmt.body, depth + 1);
        });
}

[[gnu::always_inline]] inline Outcome resume_at_yield(Step& st, const Stmt& stmt,
                                                      ResumeLevel& level);
Outcome stop_at_yield(Step& st, const Stmt& stmt, ResumeLevel& level);
[[gnu::always_inline]] inline Outcome reach_yield(Step& st, const Stmt& stmt, ResumeLevel& level);
Outcome yield_from_stmt(Step& st, const Stmt& stmt, ResumeLevel& level);

// The body of a flat loop, run as run_block runs it, with its yields in line.
[[gnu::always_inline]] inline Outcome run_flat_block(Step& st, const Block& b,
                                                     std::uint32_t depth) {
    ResumeLevel& level = st.g.levels[depth];
    std::uint32_t i = 0;
    if (st.resuming) {
        i = level.index;
        const Stmt& stmt = b[i];
        const Exit exit = QV_TRY(stmt.part == Part::Yield ? resume_at_yield(st, stmt, level)
                                                          : yield_from_stmt(st, stmt, level));
        if (exit != Exit::Next) return exit;
        ++i;
    }
    for (; i < b.size(); ++i) {
        const Stmt& stmt = b[i];
        Exit exit;
        if (stmt.part == Part::Whole) {
            exit = exit_of(QV_TRY(stmt.node->run(st.f, *stmt.node, st.ret)));
        } else {
            level.index = i;
            exit = QV_TRY(stmt.part == Part::Yield ? reach_yield(st, stmt, level)
                                                   : yield_from_stmt(st, stmt, level));
        }
        if (exit != Exit::Next) return exit;
    }
    return Exit::Next;
}

// One pass of a loop's body from where it stands.
[[gnu::always_inline]] inline Outcome loop_body(Step& st, const Stmt& loop, std::uint32_t depth) {
    if (loop.flat) return run_flat_block(st, loop.body, depth);
    return run_block(st, loop.body, depth);
}

// The passes of a while loop, inside its statement's entry; a step going down resumes the pass
// it stopped in.
Outcome while_loop(Step& st, const Stmt& stmt, ResumeLevel& level, std::uint32_t depth) {
    if (st.resuming && level.ended) return ended_loop(st, level);
    const std::uint32_t nesting = st.s.nesting_depth;
    auto stopped = [&]() -> Outcome {
        stopped_in_loop(st, stmt, depth, nesting);
        return Exit::Yield;
    };
    const std::uint64_t limit = while_limit(st.f);
    std::uint64_t count = 1;
    if (st.resuming) {
        if (level.orelse) {
            const Exit exit = QV_TRY(run_block(st, stmt.orelse, depth + 1));
            return exit == Exit::Yield ? stopped() : exit;
        }
        count = level.count;
        const Exit exit = QV_TRY(loop_body(st, stmt, depth + 1));
        if (exit == Exit::Yield) return stopped();
        if (exit == Exit::Return) return exit;
        if (exit == Exit::Break) return Exit::Next;
        ++count;
    }
    for (;; ++count) {
        if (count > limit) return fail(while_limit_exceeded(limit));
        if (!QV_TRY(compiled::run_test(st.f, stmt.node->e))) break;
        const Exit exit = QV_TRY(loop_body(st, stmt, depth + 1));
        if (exit == Exit::Yield) {
            level.count = count;
            level.orelse = false;
            return stopped();
        }
        if (exit == Exit::Return) return exit;
        if (exit == Exit::Break) return Exit::Next;
    }
    level.orelse = true;
    const Exit exit = QV_TRY(run_block(st, stmt.orelse, depth + 1));
    return exit == Exit::Yield ? stopped() : exit;
}

Outcome while_stmt(Step& st, const Stmt& stmt, ResumeLevel& level, std::uint32_t depth) {
    return compound(
        st, stmt, [&]() __attribute__((always_inline))->Outcome {
            return while_loop(st, stmt, level, depth);
        });
}

[[gnu::always_inline]] inline Outcome fused_passes(Step& st, const Stmt& loop, std::uint32_t depth,
                                                   ResumeLevel& level);
[[gnu::noinline]] Outcome filtered_passes(Step& st, const Stmt& loop, std::uint32_t depth,
                                          ResumeLevel& level);

// The passes of a for loop, inside its statement's entry; a step going down resumes the pass
// it stopped in.
Outcome for_loop(Step& st, const Stmt& stmt, ResumeLevel& level, std::uint32_t depth) {
    if (st.resuming && level.ended) return ended_loop(st, level);
    const SNode& n = *stmt.node;
    const std::uint32_t nesting = st.s.nesting_depth;
    auto loop = [&]() -> Outcome {
        if (st.resuming) {
            if (level.orelse) return run_block(st, stmt.orelse, depth + 1);
            const Exit exit = QV_TRY(loop_body(st, stmt, depth + 1));
            if (exit == Exit::Yield || exit == Exit::Return) return exit;
            if (exit == Exit::Break) return Exit::Next;
        } else {
            level.held = QV_TRY(compiled::run(st.f, n.e));
            level.walk.emplace(QV_TRY(Walk::start(level.held)));
            level.orelse = false;
            // A fused loop's passes run as its steps from a yield run them, which go through
            // no block of the body on the way.
            if (stmt.filtered) return filtered_passes(st, stmt, depth, level);
            if (stmt.fused) return fused_passes(st, stmt, depth, level);
        }
        Value item;
        while (QV_TRY(level.walk->next(item))) {
            if (n.local_target)
                st.f.locals[n.slot] = std::move(item);
            else
                QV_TRY(bind_unpacked(st.f, n, item));
            const Exit exit = QV_TRY(loop_body(st, stmt, depth + 1));
            if (exit == Exit::Yield || exit == Exit::Return) return exit;
            if (exit == Exit::Break) return Exit::Next;
        }
        level.walk.reset();
        level.held = Value();
        level.orelse = true;
        return run_block(st, stmt.orelse, depth + 1);
    };
    Outcome r = loop();
    if (r.is(Exit::Yield)) {
        stopped_in_loop(st, stmt, depth, nesting);
        return r;
    }
    // The walk and the iterable go as the loop ends, as the compiled loop's locals do.
    level.walk.reset();
    level.held = Value();
    return r;
}

Outcome for_stmt(Step& st, const Stmt& stmt, ResumeLevel& level, std::uint32_t depth) {
    return compound(
        st, stmt, [&]() __attribute__((always_inline))->Outcome {
            return for_loop(st, stmt, level, depth);
        });
}

// Where a try statement is while the body is stopped inside it.
enum class TryPhase : std::uint8_t { Body, Handler, Else, Finally };

// The except clause `k` handling `exception` is entered: its context set, its name bound, the
// exception active while its block runs.
Result<void> enter_handler(Step& st, const Stmt& stmt, ResumeLevel& level, std::uint32_t k,
                           Value exception) {
    state::InterpreterState& s = st.s;
    if (!s.active_exceptions.empty())
        exceptions::set_implicit_context(exception, s.active_exceptions.back());
    const ast::ExceptHandler* h = stmt.node->handlers[k].h;
    level.phase = static_cast<std::uint8_t>(TryPhase::Handler);
    level.count = k;
    if (h->name.present)
        QV_TRY(store_name(st.f, h->name.name, binding_ref(st.f, h->name.name), exception));
    s.active_exceptions.push_back(exception);
    level.held = std::move(exception);
    return {};
}

// The block of the except clause the level is in, run (or gone down into) to its end or to a
// yield. Stopped at a yield, the exception it handles leaves the active ones and waits with
// the body's; at its end the clause is left as the compiled try leaves it.
Outcome run_handler(Step& st, const Stmt& stmt, ResumeLevel& level, std::uint32_t depth) {
    state::InterpreterState& s = st.s;
    if (st.resuming) {
        s.active_exceptions.push_back(std::move(st.g.exceptions.back()));
        st.g.exceptions.pop_back();
    }
    const auto k = static_cast<std::uint32_t>(level.count);
    Result<Exit> r = compiled::to_result(run_block(st, stmt.handlers[k], depth + 1));
    if (r && *r == Exit::Yield) {
        st.g.exceptions.push_back(std::move(s.active_exceptions.back()));
        s.active_exceptions.pop_back();
        return r;
    }
    s.active_exceptions.pop_back();
    const Value exception = std::move(level.held);
    if (const ast::ExceptHandler* h = stmt.node->handlers[k].h; h->name.present)
        (void)delete_name(st.f, h->name.name, binding_ref(st.f, h->name.name));
    if (!r && r.error().is_exception() && r.error().value().is(Kind::Exception))
        exceptions::set_implicit_context(r.error().value(), exception);
    return r;
}

// The except clause that matches `failure`, what the try body raised, entered and run; the
// failure leaves when none matches.
Outcome handle(Step& st, const Stmt& stmt, ResumeLevel& level, std::uint32_t depth,
               EvalError failure) {
    Value exception = QV_TRY(exceptions::caught_exception(failure));
    if (exception.is_none()) return fail(std::move(failure));
    const compiled::SNode& n = *stmt.node;
    for (std::uint32_t k = 0; k < n.handler_count; ++k) {
        if (const ENode* type_node = n.handlers[k].type) {
            auto type = compiled::run(st.f, type_node);
            if (!type)
                return fail(exceptions::after_pending(
                    failure, exceptions::with_context(std::move(type).error(), exception)));
            auto matched = exceptions::matches_handler(exception, *type);
            if (!matched)
                return fail(exceptions::with_context(std::move(matched).error(), exception));
            if (!*matched) continue;
        }
        QV_TRY(enter_handler(st, stmt, level, k, std::move(exception)));
        Outcome r = run_handler(st, stmt, level, depth);
        if (!r) return fail(exceptions::after_pending(failure, std::move(r).error()));
        return r;
    }
    return fail(std::move(failure));
}

// The finally block after the outcome `r`, which waits in the level while the block runs (a
// return's value with it); a failure or flow of the block's own replaces it.
Outcome run_finally(Step& st, const Stmt& stmt, ResumeLevel& level, std::uint32_t depth,
                    Result<Exit> r) {
    if (!st.resuming) {
        level.phase = static_cast<std::uint8_t>(TryPhase::Finally);
        if (r) {
            level.pending = static_cast<std::uint8_t>(*r);
            if (*r == Exit::Return) level.held = std::move(st.ret);
        } else {
            level.failure.emplace(std::move(r).error());
        }
    }
    Result<Exit> out = compiled::to_result(run_block(st, stmt.finalbody, depth + 1));
    if (out && *out == Exit::Yield) return out;
    std::optional<EvalError> failure = std::move(level.failure);
    level.failure.reset();
    Value returned = std::move(level.held);
    if (!out) {
        if (!failure) return out;
        if (failure->is_exception() && out.error().is_exception() &&
            out.error().value().is(Kind::Exception))
            exceptions::set_implicit_context(out.error().value(), failure->value());
        return fail(exceptions::after_pending(*failure, std::move(out).error()));
    }
    if (*out != Exit::Next) return out;
    if (failure) return fail(std::move(*failure));
    const auto pending = static_cast<Exit>(level.pending);
    if (pending == Exit::Return) st.ret = std::move(returned);
    return pending;
}

// The finally block of statements run whole after the try statement's body left with `exit`
// (not a return, whose value run_finally keeps aside): the block's own exit or failure
// replaces it, as run_finally has it.
[[gnu::always_inline]] inline Outcome run_whole_finally(Step& st, const Stmt& stmt, Exit exit) {
    for (const Stmt& s : stmt.finalbody) {
        const Exit e = exit_of(QV_TRY(s.node->run(st.f, *s.node, st.ret)));
        if (e != Exit::Next) return e;
    }
    return exit;
}

// A try statement: its body, the clause that handles what the body raised, or its else block,
// then its finally block; a step going down resumes the part it stopped in.
[[gnu::noinline]] Outcome try_stmt(Step& st, const Stmt& stmt, ResumeLevel& level,
                                   std::uint32_t depth) {
    return compound(st, stmt, [&]() -> Outcome {
        const auto phase = st.resuming ? static_cast<TryPhase>(level.phase) : TryPhase::Body;
        Result<Exit> r = Exit::Next;
        switch (phase) {
        case TryPhase::Body:
            level.phase = static_cast<std::uint8_t>(TryPhase::Body);
            if (stmt.flat) {
                // A body that ran through, or left by break or continue, with no else block to
                // run after it, gives the handlers nothing to do: a finally block of statements
                // run whole runs in line.
                const Outcome body = run_flat_block(st, stmt.body, depth + 1);
                if (body.is(Exit::Yield)) return body;
                if (body && stmt.whole_finally && *body != Exit::Return &&
                    (*body != Exit::Next || stmt.orelse.empty()))
                    return run_whole_finally(st, stmt, *body);
                r = compiled::to_result(Outcome(body));
            } else {
                r = compiled::to_result(run_block(st, stmt.body, depth + 1));
            }
            if (r && *r == Exit::Yield) return r;
            if (r) {
                if (*r == Exit::Next && !stmt.orelse.empty()) {
                    level.phase = static_cast<std::uint8_t>(TryPhase::Else);
                    r = compiled::to_result(run_block(st, stmt.orelse, depth + 1));
                }
            } else if (!r.error().is_flow() && !stmt.handlers.empty()) {
                r = compiled::to_result(handle(st, stmt, level, depth, std::move(r).error()));
            }
            break;
        case TryPhase::Handler: r = compiled::to_result(run_handler(st, stmt, level, depth)); break;
        case TryPhase::Else: r = compiled::to_result(run_block(st, stmt.orelse, depth + 1)); break;
        case TryPhase::Finally: return run_finally(st, stmt, level, depth, Exit::Next);
        }
        if (r && *r == Exit::Yield) return r;
        if (stmt.finalbody.empty()) return r;
        return run_finally(st, stmt, level, depth, std::move(r));
    });
}

// A with statement: its managers entered as the compiled statement enters them, kept in the
// level while the block runs, then exited innermost first with the block's outcome.
Outcome with_stmt(Step& st, const Stmt& stmt, ResumeLevel& level, std::uint32_t depth) {
    return compound(st, stmt, [&]() -> Outcome {
        const auto* w = stmt.node->stmt->as<ast::With>();
        Result<void> r;
        if (!st.resuming) {
            level.managers.clear();
            for (const ast::WithItem* item : w->items) {
                auto manager = enter_with_item(st.f, item, r);
                if (!manager) {
                    r = fail(std::move(manager).error());
                    break;
                }
                level.managers.push_back(std::move(*manager));
                if (!r) break;
            }
        }
        if (r) {
            Result<Exit> body = compiled::to_result(run_block(st, stmt.body, depth + 1));
            if (body && *body == Exit::Yield) return body;
            // The exits see a flow as the tree-walker signals it; a return's value stays put.
            if (!body)
                r = fail(std::move(body).error());
            else if (*body == Exit::Return)
                r = fail(EvalError::flow(error::FlowKind::Return));
            else if (*body == Exit::Break)
                r = fail(EvalError::flow(error::FlowKind::Break));
            else if (*body == Exit::Continue)
                r = fail(EvalError::flow(error::FlowKind::Continue));
        }
        while (!level.managers.empty()) {
            const EnteredManager entered = std::move(level.managers.back());
            level.managers.pop_back();
            r = exit_with_item(st.f, entered, std::move(r));
        }
        if (r) return Exit::Next;
        const EvalError& e = r.error();
        if (e.is_flow(error::FlowKind::Return)) return Exit::Return;
        if (e.is_flow(error::FlowKind::Break)) return Exit::Break;
        if (e.is_flow(error::FlowKind::Continue)) return Exit::Continue;
        return fail(std::move(r).error());
    });
}

// The yield of a yield statement entered as eval_expr enters its node: one operation, the
// nesting limit, and a nesting level that stays entered while the body is stopped there.
[[gnu::always_inline]] inline Result<void> enter_yield(Step& st) {
    state::InterpreterState& s = st.s;
    QV_TRY(s.increment_ops());
    if (s.nesting_depth >= s.limits.max_recursion_depth) [[unlikely]]
        return fail(s.recursion_error());
    ++s.nesting_depth;
    return {};
}

// The value of a yield's operand, evaluated inside its level (with the stack check there).
Result<Value> operand(Step& st, const Stmt& stmt) {
    if (!stmt.operand) return Value();
    if ((st.s.nesting_depth - 1) % STACK_CHECK_STRIDE == 0)
        return grow_stack(st.s.stack_window, [&] { return compiled::run(st.f, stmt.operand); });
    return compiled::run(st.f, stmt.operand);
}

// The value of a yield statement's operand into what the step gives out, evaluated as operand()
// evaluates it: a bound local slot is read without a result around it.
compiled::Truth yielded_value(Step& st, const Stmt& stmt) {
    if (!stmt.operand) {
        st.out = Value();
        return true;
    }
    if ((st.s.nesting_depth - 1) % STACK_CHECK_STRIDE == 0)
        return grow_stack(st.s.stack_window,
                          [&] { return compiled::run_into(st.f, stmt.operand, st.out); });
    return compiled::run_into(st.f, stmt.operand, st.out);
}

// The end of a yield statement with the value its yield gave: what the statement does with it.
[[gnu::always_inline]] inline Outcome finish(Step& st, const Stmt& stmt, ResumeLevel& level,
                                             Value v) {
    const SNode& n = *stmt.node;
    Result<void> r;
    switch (stmt.use) {
    case Use::Discard: break;
    case Use::Local:
        if (!compiled::slot_names_tool(st.f, n.slot)) [[likely]] {
            st.f.locals[n.slot] = std::move(v);
            break;
        }
        r = assign_target(st.f, n.stmt->as<ast::Assign>()->targets[0], std::move(v));
        break;
    case Use::Targets:
        for (const ast::Expr* t : n.stmt->as<ast::Assign>()->targets) {
            r = compiled::store_target(st.f, n, t, v);
            if (!r) break;
        }
        break;
    case Use::Return: st.ret = std::move(v); return Exit::Return;
    case Use::AugmentLocal: {
        const Value current = std::move(level.held);
        const ast::Operator op = n.stmt->as<ast::AugAssign>()->op;
        if (op == ast::Operator::Add) {
            auto appended = append_in_place(&st.f.locals[n.slot], current, v);
            if (!appended) {
                r = fail(std::move(appended).error());
                break;
            }
            if (*appended) break;
        }
        auto result = inplace_op(op, current, v);
        if (result)
            st.f.locals[n.slot] = std::move(*result);
        else
            r = fail(std::move(result).error());
        break;
    }
    }
    if (!r) [[unlikely]]
        return fail(compiled::stamped(st.f, std::move(r).error(), n.stmt));
    return Exit::Next;
}

// A step going down to the yield statement it stopped at: the statement gets what was sent,
// or raises what was thrown, there. The yield's nesting level, left as the step reaches it, is
// not entered again.
[[gnu::always_inline]] inline Outcome resume_at_yield(Step& st, const Stmt& stmt,
                                                      ResumeLevel& level) {
    st.resuming = false;
    if (st.throwing) [[unlikely]] {
        level.held = Value();
        return fail(
            compiled::stamped(st.f, EvalError::raise(std::move(st.message)), stmt.node->stmt));
    }
    return finish(st, stmt, level, std::move(st.message));
}

// A yield statement reached: the value of its yield goes out and the step stops there.
[[gnu::noinline]] Outcome stop_at_yield(Step& st, const Stmt& stmt, ResumeLevel& level) {
    const SNode& n = *stmt.node;
    // An augmented assignment to an unbound local fails reading it, before its yield.
    if (stmt.use == Use::AugmentLocal && is_unbound(st.f.locals[n.slot])) [[unlikely]]
        return exit_of(QV_TRY(n.run(st.f, n, st.ret)));
    QV_TRY(compiled::enter_stmt(st.s));
    if (auto entered = enter_yield(st); !entered) [[unlikely]]
        return fail(compiled::stamped(st.f, std::move(entered).error(), n.stmt));
    if (stmt.use == Use::AugmentLocal) level.held = st.f.locals[n.slot];
    if (compiled::Truth given = yielded_value(st, stmt); !given) [[unlikely]] {
        --st.s.nesting_depth;
        level.held = Value();
        return fail(compiled::stamped(st.f, std::move(given).error(), n.stmt));
    }
    return Exit::Yield;
}

// The operand of a yield reached in line has failed: the yield's level is left, and the
// failure carries the statement's line, as stop_at_yield leaves it.
[[gnu::noinline, gnu::cold]] Outcome operand_failed(Step& st, const Stmt& stmt, EvalError e) {
    --st.s.nesting_depth;
    return fail(compiled::stamped(st.f, std::move(e), stmt.node->stmt));
}

// stop_at_yield in line for the common yield statement, where the operations of the statement
// and its yield reach no check point and the yield's level is within the nesting limit: charged
// and entered as stop_at_yield charges and enters them. A bound local slot or a constant is read
// in place where its read reaches no check point either; another operand is evaluated where
// stop_at_yield would not check the stack first.
[[gnu::always_inline]] inline Outcome reach_yield(Step& st, const Stmt& stmt, ResumeLevel& level) {
    state::InterpreterState& s = st.s;
    const ENode* e = stmt.operand;
    if (stmt.use != Use::AugmentLocal && e && s.ops + 3 < s.ops_check_at &&
        s.nesting_depth < s.limits.max_recursion_depth) [[likely]] {
        if (e->leaf == compiled::Leaf::Other) {
            if (s.nesting_depth % STACK_CHECK_STRIDE != 0) [[likely]] {
                s.ops += 2;
                ++s.nesting_depth;
                Result<Value> v = e->run(st.f, *e);
                if (!v) [[unlikely]]
                    return operand_failed(st, stmt, std::move(v).error());
                st.out = std::move(*v);
                return Exit::Yield;
            }
        } else {
            const Value* v = e->leaf == compiled::Leaf::Local   ? &st.f.locals[e->slot]
                             : e->leaf == compiled::Leaf::Const ? &e->k
                                                                : nullptr;
            if (v && !is_unbound(*v)) [[likely]] {
                s.ops += 3;
                ++s.nesting_depth;
                st.out = *v;
                return Exit::Yield;
            }
        }
    }
    return stop_at_yield(st, stmt, level);
}

// A statement whose value is `yield v`: `v` goes out and the step stops; the next step gives
// the statement what was sent, or raises what was thrown, there.
Outcome yield_stmt(Step& st, const Stmt& stmt, ResumeLevel& level) {
    if (st.resuming) return resume_at_yield(st, stmt, level);
    return reach_yield(st, stmt, level);
}

// What `yield from` steps, into `level`: the generator it delegates to, or a walk over the
// operand's value.
Result<void> start_delegation(Step& st, const Stmt& stmt, ResumeLevel& level) {
    const Value source = QV_TRY(tools::resolve(QV_TRY(operand(st, stmt))));
    return internal::start_yield_from(source, level.held, level.walk);
}

// One step of a `yield from`: true when what it steps gave an item (in `out`), false once it
// has ended (a generator's return value in `returned`).
Result<bool> delegate_step(Step& st, ResumeLevel& level, bool first, Value& returned) {
    GeneratorFrame& g = st.g;
    if (g.handed_off) {
        g.handed_off = false;
        returned = std::move(g.handoff_returned);
        return std::exchange(g.handoff, false);
    }
    if (level.walk) {
        if (!first) {
            if (st.throwing) return fail(EvalError::raise(std::move(st.message)));
            if (!st.message.is_none())
                return fail(internal::send_to_walked(level.held, *level.walk));
        }
        return internal::step_walked(level.held, *level.walk, st.out, returned);
    }
    if (level.held.is(Kind::Instance))
        return internal::step_iterator(level.held, !first && st.throwing,
                                       first ? Value() : std::move(st.message), st.out, returned);
    GeneratorObject& inner = *level.held.as<GeneratorObject>();
    if (first) return internal::resume(inner, false, Value(), st.out, &returned);
    if (!st.throwing)
        return internal::resume(inner, false, std::move(st.message), st.out, &returned);
    EvalError e = EvalError::raise(std::move(st.message));
    if (protocol::is_raised(e, Exc::GeneratorExit)) {
        QV_TRY(internal::close(inner));
        return fail(std::move(e));
    }
    return internal::resume(inner, true, std::move(e.value()), st.out, &returned);
}

// A statement whose value is `yield from source`: each step goes to what it steps until that
// ends, and its return value is the value of the expression.
Outcome yield_from_stmt(Step& st, const Stmt& stmt, ResumeLevel& level) {
    const SNode& n = *stmt.node;
    const bool first = !st.resuming;
    if (first) {
        QV_TRY(compiled::enter_stmt(st.s));
        if (auto entered = enter_yield(st); !entered) [[unlikely]]
            return fail(compiled::stamped(st.f, std::move(entered).error(), n.stmt));
    } else {
        // A step going down enters the yield's level again, as the statements around it.
        st.resuming = false;
        st.g.delegate = nullptr;
        st.g.yield_from = Value();
        ++st.s.nesting_depth;
    }
    // The yield's nesting level is entered from here until the delegation ends.
    Value returned;
    auto r = [&]() -> Result<bool> {
        if (first) QV_TRY(start_delegation(st, stmt, level));
        return delegate_step(st, level, first, returned);
    }();
    if (r && *r) {
        if (level.held.is(Kind::Instance))
            st.g.yield_from = level.held;
        else if (!level.walk)
            st.g.delegate = level.held.as<GeneratorObject>();
        return Exit::Yield;
    }
    --st.s.nesting_depth;
    level.walk.reset();
    level.held = Value();
    if (!r) [[unlikely]]
        return fail(compiled::stamped(st.f, std::move(r).error(), n.stmt));
    return finish(st, stmt, level, std::move(returned));
}

Outcome run_block(Step& st, const Block& b, std::uint32_t depth) {
    ResumeLevel& level = st.g.levels[depth];
    std::uint32_t i = st.resuming ? level.index : 0;
    for (; i < b.size(); ++i) {
        const Stmt& stmt = b[i];
        Exit exit;
        if (stmt.part == Part::Whole) {
            exit = exit_of(QV_TRY(stmt.node->run(st.f, *stmt.node, st.ret)));
        } else {
            level.index = i;
            switch (stmt.part) {
            case Part::If: exit = QV_TRY(if_stmt(st, stmt, level, depth)); break;
            case Part::While: exit = QV_TRY(while_stmt(st, stmt, level, depth)); break;
            case Part::For: exit = QV_TRY(for_stmt(st, stmt, level, depth)); break;
            case Part::Try: exit = QV_TRY(try_stmt(st, stmt, level, depth)); break;
            case Part::With: exit = QV_TRY(with_stmt(st, stmt, level, depth)); break;
            case Part::Yield: exit = QV_TRY(yield_stmt(st, stmt, level)); break;
            default: exit = QV_TRY(yield_from_stmt(st, stmt, level)); break;
            }
        }
        if (exit != Exit::Next) return exit;
    }
    return Exit::Next;
}

} // namespace

namespace {

// Ends the loop of `level` with its outcome `r`, left for the step going down from the top, at
// the nesting depth `base` the step began at: false, as the loop stops at no yield.
bool leave_loop(Step& st, ResumeLevel& level, Outcome r, std::uint32_t base) {
    st.s.nesting_depth = base;
    level.ended = true;
    if (r)
        level.pending = static_cast<std::uint8_t>(*r);
    else
        level.failure.emplace(std::move(r).error());
    st.resuming = true;
    st.loops_found = 0;
    return false;
}

// leave_loop for a loop a step ran at its own level from the yield it stopped at: its walk and
// held value go first, and the body no longer stops inside it.
bool leave_resumed_loop(Step& st, ResumeLevel& level, Outcome r, std::uint32_t base) {
    level.walk.reset();
    level.held = Value();
    st.g.resume_loop = ResumeLoop{};
    return leave_loop(st, level, std::move(r), base);
}

// The head of a pass of a fused loop: its walk's next item bound to the target, the statements
// before its last run. `reached` when the pass goes on to its last statement; otherwise what the
// loop gives (Exit::Next once its walk ends or a break leaves it, Exit::Return), or
// Exit::Continue for its next pass.
[[gnu::always_inline]] inline Outcome pass_head(Step& st, const Stmt& loop, ResumeLevel& level,
                                                bool& reached) {
    Value item;
    if (!QV_TRY(level.walk->next(item))) {
        level.orelse = true;
        return Exit::Next;
    }
    if (loop.node->local_target) [[likely]]
        st.f.locals[loop.node->slot] = std::move(item);
    else
        QV_TRY(bind_unpacked(st.f, *loop.node, item));
    const std::size_t last = loop.body.size() - 1;
    Exit exit = Exit::Next;
    for (std::size_t i = 0; i < last && exit == Exit::Next; ++i) {
        const SNode& n = *loop.body[i].node;
        exit = exit_of(QV_TRY(n.run(st.f, n, st.ret)));
    }
    if (exit == Exit::Continue) return Exit::Continue;
    if (exit == Exit::Break) return Exit::Next;
    reached = exit == Exit::Next;
    return exit;
}

// The passes of a fused loop from its walk's next item to the next pass's yield, or to the
// loop's end, as for_loop runs them with its body in line: `depth` is the level of the block
// that holds the loop.
[[gnu::always_inline]] inline Outcome fused_passes(Step& st, const Stmt& loop, std::uint32_t depth,
                                                   ResumeLevel& level) {
    const std::size_t last = loop.body.size() - 1;
    for (;;) {
        bool reached = false;
        const Exit head = QV_TRY(pass_head(st, loop, level, reached));
        if (head == Exit::Continue) continue;
        if (!reached) return head;
        st.g.levels[depth + 1].index = static_cast<std::uint32_t>(last);
        return reach_yield(st, loop.body[last], st.g.levels[depth + 1]);
    }
}

// The passes of a filtered loop from the yield it stopped at to the next pass's yield, or to
// the loop's end, as run_fused_loop runs a fused loop's: its last statement is its if
// statement, run as if_stmt runs it, whose block is at the next level.
[[gnu::noinline]] Outcome filtered_passes(Step& st, const Stmt& loop, std::uint32_t depth,
                                          ResumeLevel& level) {
    const std::size_t last = loop.body.size() - 1;
    const Stmt& test = loop.body[last];
    const std::size_t at_yield = test.body.size() - 1;
    for (;;) {
        bool reached = false;
        const Exit head = QV_TRY(pass_head(st, loop, level, reached));
        if (head == Exit::Continue) continue;
        if (!reached) return head;
        ResumeLevel& body_level = st.g.levels[depth + 1];
        body_level.index = static_cast<std::uint32_t>(last);
        Outcome r = compound(
            st, test, [&]() __attribute__((always_inline))->Outcome {
                body_level.orelse = !QV_TRY(compiled::run_test(st.f, test.node->e));
                if (body_level.orelse) return Exit::Next;
                for (std::size_t i = 0; i < at_yield; ++i) {
                    const SNode& n = *test.body[i].node;
                    const Exit inner = exit_of(QV_TRY(n.run(st.f, n, st.ret)));
                    if (inner != Exit::Next) return inner;
                }
                ResumeLevel& yield_level = st.g.levels[depth + 2];
                yield_level.index = static_cast<std::uint32_t>(at_yield);
                return reach_yield(st, test.body[at_yield], yield_level);
            });
        if (r.is(Exit::Yield)) return r;
        const Exit exit = QV_TRY(r);
        if (exit == Exit::Break) return Exit::Next;
        if (exit == Exit::Return) return exit;
    }
}

// run_fused_loop for a filtered loop.
[[gnu::noinline]] bool run_filtered_loop(Step& st) {
    const ResumeLoop& at = st.g.resume_loop;
    ResumeLevel& level = st.g.levels[at.depth];
    const std::uint32_t base = std::exchange(st.s.nesting_depth, at.nesting);
    st.resuming = false;
    // What was sent is dropped (mostly None, with nothing to drop).
    if (!st.message.is_none()) st.message = Value();
    Outcome r = filtered_passes(st, *at.loop, at.depth, level);
    if (r.is(Exit::Yield)) [[likely]]
        return true;
    return leave_resumed_loop(st, level, std::move(r), base);
}

// An if or try statement of a stepped loop's body, run (or gone down into) as run_block runs it.
[[gnu::noinline]] Outcome stepped_compound(Step& st, const Stmt& stmt, ResumeLevel& level,
                                           std::uint32_t depth) {
    if (stmt.part == Part::If) return if_stmt(st, stmt, level, depth);
    return try_stmt(st, stmt, level, depth);
}

// The else block of a stepped loop that ran out, its statements run whole: its exit is the
// loop's, and a for loop's walk and iterable go before it runs, as while_loop and for_loop
// have it.
[[gnu::noinline]] Outcome stepped_else(Step& st, const Stmt& loop, ResumeLevel& level) {
    level.orelse = true;
    level.walk.reset();
    level.held = Value();
    for (const Stmt& s : loop.orelse) {
        const Exit e = exit_of(QV_TRY(s.node->run(st.f, *s.node, st.ret)));
        if (e != Exit::Next) return e;
    }
    return Exit::Next;
}

// The passes of a stepped loop from the yield it stopped at to the next yield, or to the
// loop's end, as while_loop and for_loop run them with their body in line: the levels are left
// as those leave them.
[[gnu::always_inline]] inline Outcome stepped_passes(Step& st, const ResumeLoop& at,
                                                     ResumeLevel& level) {
    const Stmt& loop = *at.loop;
    const Block& body = loop.body;
    const SNode& n = *loop.node;
    ResumeLevel& inner = st.g.levels[at.depth + 1];
    const bool is_while = loop.part == Part::While;
    // The statement it stopped in: a yield statement, or an if or try statement gone down into.
    std::uint32_t i = inner.index;
    Exit exit;
    if (body[i].part == Part::Yield) [[likely]] {
        exit = QV_TRY(resume_at_yield(st, body[i], inner));
    } else {
        exit = QV_TRY(stepped_compound(st, body[i], inner, at.depth + 1));
        if (exit == Exit::Yield) return exit;
    }
    ++i;
    std::uint64_t count = level.count;
    const std::uint64_t limit = is_while ? while_limit(st.f) : 0;
    for (;;) {
        if (exit == Exit::Next) {
            for (; i < body.size(); ++i) {
                const Stmt& stmt = body[i];
                if (stmt.part == Part::Whole) {
                    exit = exit_of(QV_TRY(stmt.node->run(st.f, *stmt.node, st.ret)));
                } else {
                    inner.index = i;
                    exit = QV_TRY(stmt.part == Part::Yield
                                      ? reach_yield(st, stmt, inner)
                                      : stepped_compound(st, stmt, inner, at.depth + 1));
                    if (exit == Exit::Yield) {
                        level.count = count;
                        return exit;
                    }
                }
                if (exit != Exit::Next) break;
            }
        }
        if (exit == Exit::Break) return Exit::Next;
        if (exit == Exit::Return) return exit;
        exit = Exit::Next;
        i = 0;
        if (is_while) {
            if (++count > limit) return fail(while_limit_exceeded(limit));
            if (state::InterpreterState& s = st.s; loop.forever && s.ops + 1 < s.ops_check_at) {
                ++s.ops;
                continue;
            }
            if (!QV_TRY(compiled::run_test(st.f, n.e))) {
                return stepped_else(st, loop, level);
            }
            continue;
        }
        Value item;
        if (!QV_TRY(level.walk->next(item))) {
            return stepped_else(st, loop, level);
        }
        if (n.local_target)
            st.f.locals[n.slot] = std::move(item);
        else
            QV_TRY(bind_unpacked(st.f, n, item));
    }
}

// run_from_loop for a stepped loop.
[[gnu::noinline]] bool run_stepped_loop(Step& st) {
    const ResumeLoop& at = st.g.resume_loop;
    ResumeLevel& level = st.g.levels[at.depth];
    const std::uint32_t base = std::exchange(st.s.nesting_depth, at.nesting);
    Outcome r = stepped_passes(st, at, level);
    if (r.is(Exit::Yield)) [[likely]]
        return true;
    return leave_resumed_loop(st, level, std::move(r), base);
}

// Runs the loop `at` names at its own level: true when it stops at a yield again; false once the
// loop has ended, its outcome left in its level.
bool run_loop_at(Step& st, const ResumeLoop& at) {
    const std::uint32_t base = std::exchange(st.s.nesting_depth, at.nesting);
    ResumeLevel& level = st.g.levels[at.depth];
    Outcome r = at.loop->part == Part::For ? for_loop(st, *at.loop, level, at.depth)
                                           : while_loop(st, *at.loop, level, at.depth);
    if (r.is(Exit::Yield)) return true;
    return leave_loop(st, level, std::move(r), base);
}

// A step begun at the level of the innermost loop the body stopped inside: true when it stops
// at a yield again; false once the loop has ended, its outcome left in its level for the step
// going down from the top, which the statements around the loop see as its end.
bool run_from_loop(Step& st) {
    if (st.g.resume_loop.loop->stepped) return run_stepped_loop(st);
    return run_loop_at(st, std::exchange(st.g.resume_loop, ResumeLoop{}));
}

// A step whose loop begun at its own level has ended, when the body stopped inside a loop
// around that one: the step goes on at the outer loop's level, which goes down to the ended
// loop as the step from the top goes down to it. True when it stops at a yield again; false
// once the outer loop has ended too, its outcome left in its level as run_from_loop leaves it.
bool run_from_outer(Step& st) {
    const ResumeLoop at = std::exchange(st.g.outer_loop, ResumeLoop{});
    if (at.exceptions != st.g.exceptions.size()) return false;
    return run_loop_at(st, at);
}

// A step of a body stopped in a `yield from` that walks what is not a generator, at the body's
// level or in a flat loop's body (one that delegates), with nothing sent: true with the walk's next
// item in `out`. Otherwise the walk's end or failure is handed to the statement, which the step
// goes down to.
bool step_walked(GeneratorFrame& g, Value& out) {
    const ResumeLoop& at = g.resume_loop;
    const Block* block = &g.resumable->body;
    ResumeLevel* level = &g.levels[0];
    if (at.loop) {
        if (at.exceptions != g.exceptions.size()) return false;
        block = &at.loop->body;
        level = &g.levels[at.depth + 1];
    }
    if (!level->walk || (*block)[level->index].part != Part::YieldFrom) return false;
    // The walk steps at the nesting depth of the yield's level, as the statement steps it.
    state::InterpreterState& s = *g.state;
    const std::uint32_t base = std::exchange(s.nesting_depth, (at.loop ? at.nesting : 0) + 1);
    Value returned;
    Result<bool> more = internal::step_walked(level->held, *level->walk, out, returned);
    s.nesting_depth = base;
    if (more && *more) [[likely]]
        return true;
    g.handed_off = true;
    g.handoff = std::move(more);
    g.handoff_returned = std::move(returned);
    return false;
}

// run_from_loop for a fused loop: the yield it stopped at drops what was sent, and the passes
// run on to the next pass's yield, as the loop's general passes run them.
bool run_fused_loop(Step& st) {
    if (st.g.resume_loop.loop->filtered) [[unlikely]]
        return run_filtered_loop(st);
    const ResumeLoop& at = st.g.resume_loop;
    const Stmt& loop = *at.loop;
    ResumeLevel& level = st.g.levels[at.depth];
    const std::uint32_t base = std::exchange(st.s.nesting_depth, at.nesting);
    st.resuming = false;
    // What was sent is dropped (mostly None, with nothing to drop).
    if (!st.message.is_none()) st.message = Value();
    Outcome r = fused_passes(st, loop, at.depth, level);
    if (r.is(Exit::Yield)) [[likely]]
        return true;
    return leave_resumed_loop(st, level, std::move(r), base);
}

} // namespace

compiled::Truth run_resumable(GeneratorFrame& g, bool throwing, Value& message, Value& out,
                              Value& returned) {
    if (!g.levels) [[unlikely]] {
        g.levels = make_levels(g.resumable->depth);
        internal::set_frame(g.frame, g);
    }
    if (g.inside && !throwing &&
        (g.resume_loop.loop ? g.resume_loop.loop->delegates : g.resumable->delegates) &&
        message.is_none() && step_walked(g, out))
        return true;
    Step st{g.frame, *g.state, g, out, returned, message, g.inside, throwing};
    // A plain step of a body stopped inside a loop, with no handler around the loop, goes to
    // the loop's level at once.
    if (g.inside && !throwing && g.resume_loop.loop &&
        g.resume_loop.exceptions == g.exceptions.size()) {
        if (g.resume_loop.loop->fused ? run_fused_loop(st) : run_from_loop(st)) return true;
        if (g.outer_loop.loop && run_from_outer(st)) return true;
    }
    g.resume_loop = ResumeLoop{};
    g.outer_loop = ResumeLoop{};
    Outcome exit = run_block(st, g.resumable->body, 0);
    g.inside = exit && *exit == Exit::Yield;
    if (!exit) [[unlikely]]
        return fail(std::move(exit).error());
    if (*exit != Exit::Return) returned = Value();
    return g.inside;
}

} // namespace quorvane::eval::functions

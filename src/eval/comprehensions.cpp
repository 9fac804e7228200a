#include "eval/comprehensions.hpp"

#include "eval/compiled/body.hpp"
#include "eval/protocol/async_protocol.hpp"

#include <memory>
#include <optional>
#include <vector>

#include "eval/eval.hpp"
#include "eval/functions/generators.hpp"
#include "eval/internal.hpp"
#include "eval/iterate.hpp"
#include "eval/operators.hpp"
#include "objects/dict_body.hpp"
#include "objects/function_object.hpp"
#include "objects/list_body.hpp"
#include "objects/set_body.hpp"
#include "runtime/state.hpp"
#include "runtime/thread_spares.hpp"
#include "tools/registry.hpp"

namespace quorvane::eval {

namespace {

using namespace ast;

// The items of one clause: a walk over its iterable, or the awaited steps of an `async for`.
struct ClauseWalk {
    Walk* walk = nullptr;
    protocol::AsyncSteps* steps = nullptr;

    Result<bool> next(Frame& f, Value& item) {
        return steps ? steps->next(f, item) : walk->next(item);
    }
};

// Runs clause `i` and the clauses inside it; at the innermost level calls `emit`, which
// evaluates the element (or key and value) and adds it to the result. The walk over the first
// clause's iterable was begun in the enclosing frame and comes as `first`.
template <class Emit>
Result<void> run_clauses(Frame& f, Span<Comprehension*> gens, std::uint32_t i, ClauseWalk first,
                         Emit& emit) {
    if (i == gens.size) return emit(f);
    const Comprehension* g = gens[i];
    std::optional<Walk> own;
    std::optional<protocol::AsyncSteps> own_steps;
    ClauseWalk walk = first;
    if (i > 0) {
        Value iterable = QV_TRY(eval_expr(f, g->iter));
        if (g->is_async)
            walk.steps = &own_steps.emplace(QV_TRY(protocol::AsyncSteps::start(iterable)));
        else
            walk.walk = &own.emplace(QV_TRY(Walk::start(iterable)));
    }
    const Expr* target = g->target;
    const bool local_target = target->kind == ExprKind::Name &&
                              NameRef::decode(target->as<Name>()->slot).kind == NameKind::Local;
    Value item;
    while (QV_TRY(walk.next(f, item))) {
        QV_TRY(f.state->increment_ops());
        // Between items, as between statements, generators dropped meanwhile are closed.
        if (!f.state->unreachable_generators.empty()) [[unlikely]]
            functions::close_unreachable_generators(*f.state);
        if (local_target)
            f.locals[NameRef::decode(target->as<Name>()->slot).index] = std::move(item);
        else
            QV_TRY(assign_target(f, target, std::move(item)));
        bool keep = true;
        for (const Expr* cond : g->ifs) {
            if (!QV_TRY(eval_test(f, cond))) {
                keep = false;
                break;
            }
        }
        if (keep) QV_TRY(run_clauses(f, gens, i + 1, ClauseWalk{}, emit));
    }
    return {};
}

template <class Emit>
Result<void> run(Frame& outer, const void* scope, Span<Comprehension*> gens, Emit& emit) {
    Value iterable = QV_TRY(eval_expr(outer, gens[0]->iter));
    std::optional<Walk> walk;
    std::optional<protocol::AsyncSteps> steps;
    ClauseWalk first;
    if (gens[0]->is_async)
        first.steps = &steps.emplace(QV_TRY(protocol::AsyncSteps::start(iterable)));
    else
        first.walk = &walk.emplace(QV_TRY(Walk::start(iterable)));
    ComprehensionFrame inner;
    QV_TRY(inner.open(outer, *static_cast<const FunctionCode*>(scope)));
    return run_clauses(inner.frame, gens, 0, first, emit);
}

// Whether a comprehension runs in its compiled form: not in runs with tools (their calls and
// stores take the tree-walker's paths, as loops do there), nor with async clauses or awaits.
bool runs_compiled(const Frame& f, const void* scope, Span<Comprehension*> gens) {
    const tools::Tools* registry = f.state->run_tools;
    if (!f.tree || (registry && !registry->empty()) ||
        static_cast<const FunctionCode*>(scope)->awaits)
        return false;
    for (const Comprehension* g : gens)
        if (g->is_async) return false;
    return true;
}

// Stand-in functions of closed comprehension frames, kept for reuse with empty closures; a
// few suffice, as only comprehensions running at once need one each.
constexpr std::size_t SPARE_STAND_INS = 16;
struct SpareStandIns {
    std::vector<std::unique_ptr<value::FunctionObject>> functions;
};

// The thread's spares, held apart from its thread-locals (whose room the loader keeps small);
// null while the thread ends.
SpareStandIns* spare_stand_ins() {
    return value::ThreadSpares<SpareStandIns>::get();
}

std::unique_ptr<value::FunctionObject> take_stand_in() {
    SpareStandIns* spares = spare_stand_ins();
    if (!spares || spares->functions.empty()) return std::make_unique<value::FunctionObject>();
    std::unique_ptr<value::FunctionObject> fn = std::move(spares->functions.back());
    spares->functions.pop_back();
    return fn;
}

} // namespace

ComprehensionFrame::~ComprehensionFrame() {
    if (charged_) frame.state->heap.credit(charged_);
    if (!closure_) return;
    closure_->closure.clear();
    if (SpareStandIns* spares = spare_stand_ins();
        spares && spares->functions.size() < SPARE_STAND_INS)
        spares->functions.push_back(std::move(closure_));
}

Result<void> ComprehensionFrame::open(Frame& outer, const FunctionCode& code) {
    const std::uint64_t apart =
        (code.local_count > SMALL_FRAME ? code.local_count * sizeof(Value) : 0) +
        (code.cell_count > SMALL_FRAME ? code.cell_count * sizeof(value::Ref<value::CellObject>)
                                       : 0);
    if (apart) [[unlikely]] {
        QV_TRY(outer.state->heap.charge(apart));
        frame.state = outer.state;
        charged_ = apart;
    }
    Value* locals = small_locals_;
    if (code.local_count > SMALL_FRAME) {
        big_locals_ = std::make_unique<Value[]>(code.local_count);
        locals = big_locals_.get();
    }
    for (std::uint32_t i = 0; i < code.local_count; ++i) locals[i] = unbound_slot();
    value::Ref<value::CellObject>* cells = small_cells_;
    if (code.cell_count > SMALL_FRAME) {
        big_cells_ = std::make_unique<value::Ref<value::CellObject>[]>(code.cell_count);
        cells = big_cells_.get();
    }
    for (std::uint32_t c = 0; c < code.cell_count; ++c) cells[c] = QV_TRY(value::make_cell());
    frame.state = outer.state;
    frame.locals = locals;
    frame.cells = cells;
    frame.code = &code;
    frame.tree = outer.tree;
    frame.globals = outer.globals;
    // Awaits in a comprehension suspend the coroutine around it.
    frame.generator = outer.generator;
    if (!code.closure_sources.empty()) {
        closure_ = take_stand_in();
        value::Closure& closure = closure_->closure;
        for (const ClosureSource& src : code.closure_sources)
            closure.push_back(src.from_closure ? outer.function->closure[src.index]
                                               : outer.cells[src.index]);
        frame.function = closure_.get();
    }
    return {};
}

Result<void> run_generator_expression(Frame& inner, const ast::GeneratorExp* g, Walk* first,
                                      protocol::AsyncSteps* first_async) {
    auto emit = [&](Frame& f) -> Result<void> {
        QV_TRY(functions::yield_item(f, QV_TRY(eval_expr(f, g->elt))));
        return {};
    };
    return run_clauses(inner, g->generators, 0, ClauseWalk{first, first_async}, emit);
}

Result<Value> eval_list_comp(Frame& f, const ListComp* c) {
    if (runs_compiled(f, c->scope, c->generators)) return run_compiled_comprehension(f, c);
    Value list = QV_TRY(value::make_list());
    value::ListBody& body = *value::list_body(list);
    auto emit = [&](Frame& inner) -> Result<void> {
        return value::list_append(body, QV_TRY(eval_expr(inner, c->elt)));
    };
    QV_TRY(run(f, c->scope, c->generators, emit));
    return list;
}

Result<Value> eval_set_comp(Frame& f, const SetComp* c) {
    if (runs_compiled(f, c->scope, c->generators)) return run_compiled_comprehension(f, c);
    Value set = QV_TRY(value::make_set());
    value::SetBody& body = *value::set_body(set);
    auto emit = [&](Frame& inner) -> Result<void> {
        QV_TRY(value::set_add(body, QV_TRY(eval_expr(inner, c->elt))));
        return {};
    };
    QV_TRY(run(f, c->scope, c->generators, emit));
    return set;
}

Result<Value> eval_dict_comp(Frame& f, const DictComp* c) {
    if (runs_compiled(f, c->scope, c->generators)) return run_compiled_comprehension(f, c);
    Value dict = QV_TRY(value::make_dict());
    value::DictBody& body = *value::dict_body(dict);
    auto emit = [&](Frame& inner) -> Result<void> {
        Value key = QV_TRY(eval_expr(inner, c->key));
        Value v = QV_TRY(eval_expr(inner, c->value));
        return value::dict_set(body, std::move(key), std::move(v));
    };
    QV_TRY(run(f, c->scope, c->generators, emit));
    return dict;
}

} // namespace quorvane::eval

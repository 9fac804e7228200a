#include "eval/comprehensions.hpp"

#include <memory>

#include "dict_body.hpp"
#include "eval/eval.hpp"
#include "eval/internal.hpp"
#include "eval/iterate.hpp"
#include "eval/operators.hpp"
#include "list_body.hpp"
#include "records.hpp"
#include "set_body.hpp"

namespace quorvane::eval {

namespace {

using namespace ast;

// The slots and cells of one comprehension run, and the stand-in function whose closure holds
// the free variables taken from the enclosing frame.
class ComprehensionFrame {
public:
    Result<void> open(Frame& outer, const FunctionCode& code) {
        locals_ = std::make_unique<Value[]>(code.local_count);
        for (std::uint32_t i = 0; i < code.local_count; ++i) locals_[i] = unbound_slot();
        cells_ = std::make_unique<value::Ref<value::CellObject>[]>(code.cell_count);
        for (std::uint32_t c = 0; c < code.cell_count; ++c) cells_[c] = QV_TRY(value::make_cell());
        frame.state = outer.state;
        frame.locals = locals_.get();
        frame.cells = cells_.get();
        frame.code = &code;
        frame.tree = outer.tree;
        if (!code.closure_sources.empty()) {
            for (const ClosureSource& src : code.closure_sources)
                closure_.closure.push_back(src.from_closure ? outer.function->closure[src.index]
                                                            : outer.cells[src.index]);
            if (outer.tree) closure_.tree = *outer.tree;
            frame.function = &closure_;
        }
        return {};
    }

    Frame frame;

private:
    std::unique_ptr<Value[]> locals_;
    std::unique_ptr<value::Ref<value::CellObject>[]> cells_;
    value::FunctionObject closure_;
};

// Runs clause `i` and the clauses inside it; at the innermost level calls `emit`, which
// evaluates the element (or key and value) and adds it to the result. The first clause's
// iterable was evaluated in the enclosing frame and comes as `first`.
template <class Emit>
Result<void> run_clauses(Frame& f, Span<Comprehension*> gens, std::uint32_t i, Value first,
                         Emit& emit) {
    if (i == gens.size) return emit(f);
    const Comprehension* g = gens[i];
    Value iterable = i == 0 ? std::move(first) : QV_TRY(eval_expr(f, g->iter));
    Walk walk = QV_TRY(Walk::start(iterable));
    const Expr* target = g->target;
    const bool local_target = target->kind == ExprKind::Name &&
                              NameRef::decode(target->as<Name>()->slot).kind == NameKind::Local;
    Value item;
    while (QV_TRY(walk.next(item))) {
        QV_TRY(f.state->increment_ops());
        if (local_target)
            f.locals[NameRef::decode(target->as<Name>()->slot).index] = std::move(item);
        else
            QV_TRY(assign_target(f, target, std::move(item)));
        bool keep = true;
        for (const Expr* cond : g->ifs) {
            Value test = QV_TRY(eval_expr(f, cond));
            if (!QV_TRY(truthy(test))) {
                keep = false;
                break;
            }
        }
        if (keep) QV_TRY(run_clauses(f, gens, i + 1, Value(), emit));
    }
    return {};
}

template <class Emit>
Result<void> run(Frame& outer, const void* scope, Span<Comprehension*> gens, Emit& emit) {
    Value first = QV_TRY(eval_expr(outer, gens[0]->iter));
    ComprehensionFrame inner;
    QV_TRY(inner.open(outer, *static_cast<const FunctionCode*>(scope)));
    return run_clauses(inner.frame, gens, 0, std::move(first), emit);
}

} // namespace

Result<Value> eval_list_comp(Frame& f, const ListComp* c) {
    Value list = QV_TRY(value::make_list());
    value::ListBody& body = *value::list_body(list);
    auto emit = [&](Frame& inner) -> Result<void> {
        return value::list_append(body, QV_TRY(eval_expr(inner, c->elt)));
    };
    QV_TRY(run(f, c->scope, c->generators, emit));
    return list;
}

Result<Value> eval_set_comp(Frame& f, const SetComp* c) {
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

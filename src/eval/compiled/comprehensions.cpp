// List, set and dict comprehensions: the first iterable runs in the enclosing frame, the
// clauses and the element in the comprehension's own frame, all as compiled nodes, in compiled
// bodies and where the tree-walker reaches them alike. A generator
// expression's node evaluates its first iterable and makes the generator, whose steps run with
// the generators.
#include <memory>
#include <optional>

#include "eval/builtins/builtin_iterators.hpp"
#include "eval/compiled/body.hpp"
#include "eval/compiled/clause_step.hpp"
#include "eval/compiled/nodes.hpp"
#include "eval/comprehensions.hpp"
#include "eval/functions/generators.hpp"
#include "eval/internal.hpp"
#include "eval/iterate.hpp"
#include "objects/dict_body.hpp"
#include "objects/list_body.hpp"
#include "objects/set_body.hpp"

namespace quorvane::eval::compiled {

using namespace ast;

namespace {

Span<Comprehension*> generators_of(const Expr* e) {
    switch (e->kind) {
    case ExprKind::ListComp: return e->as<ListComp>()->generators;
    case ExprKind::SetComp: return e->as<SetComp>()->generators;
    default: return e->as<DictComp>()->generators;
    }
}

const void* scope_of(const Expr* e) {
    switch (e->kind) {
    case ExprKind::ListComp: return e->as<ListComp>()->scope;
    case ExprKind::SetComp: return e->as<SetComp>()->scope;
    default: return e->as<DictComp>()->scope;
    }
}

// Runs clause `i` over `walk` and the clauses inside it; at the innermost level `emit`
// evaluates the element and adds it.
// Runs clause `i` over `walk` (of `iterable`) and the clauses inside it; at the innermost level
// `emit` evaluates the element and adds it. The pairs of an enumerate or a two-iterable zip
// that a target of two local names takes are read without their tuples.
template <class Emit>
Result<void> run_clauses(Frame& f, const ENode& n, std::uint32_t i, const Value& iterable,
                         Walk& walk, Emit& emit) {
    const Clause& c = n.clauses[i];
    const bool innermost = i + 1 == generators_of(n.expr).size;
    auto taken = [&]() -> Result<void> {
        if (innermost) return emit(f);
        const Value source = QV_TRY(run(f, n.clauses[i + 1].iter));
        Walk inner = QV_TRY(Walk::start(source));
        return run_clauses(f, n, i + 1, source, inner, emit);
    };
    if (c.slots && c.slot_count == 2 && builtins::is_pair_iterator(iterable)) {
        Value first, second;
        while (QV_TRY(builtins::pair_into(iterable, first, second))) {
            if (QV_TRY(take_clause_pair(f, c, first, second))) QV_TRY(taken());
        }
        return {};
    }
    Value item;
    while (QV_TRY(walk.next(item))) {
        if (QV_TRY(take_clause_item(f, c, item))) QV_TRY(taken());
    }
    return {};
}

// The number of items a comprehension of one clause with no condition gives over `source`, a
// list or tuple: its items, unless the element changes the source (which the room only follows
// as a guess); 0 when that is not known.
std::size_t items_given(const ENode& n, const Value& source) {
    const Span<Comprehension*> clauses = generators_of(n.expr);
    if (clauses.size != 1 || clauses[0]->ifs.size != 0) return 0;
    if (source.is(Kind::List)) return value::list_body(source)->items.size();
    if (source.is(Kind::Tuple)) return value::tuple_items(source).size();
    return 0;
}

// Runs the comprehension; `items`, when given (a list's), has room made for what it will
// gather when that is known, so a long list is not moved as it grows. The room is host memory
// only: the account charges each item as it is added, and the source holds as many.
template <class Emit>
Result<void> run_comprehension(Frame& outer, const ENode& n, Emit& emit,
                               std::vector<Value>* items = nullptr) {
    const Value source = QV_TRY(run(outer, n.left));
    if (items) items->reserve(items_given(n, source));
    Walk first = QV_TRY(Walk::start(source));
    ComprehensionFrame inner;
    QV_TRY(inner.open(outer, *static_cast<const FunctionCode*>(scope_of(n.expr))));
    return run_clauses(inner.frame, n, 0, source, first, emit);
}

// The bodies of the three nodes, inside the level their node enters.
[[gnu::always_inline]] inline Result<Value> list_body(Frame& f, const ENode& n) {
    Value list = QV_TRY(value::make_list());
    value::ListBody& body = *value::list_body(list);
    auto emit = [&](Frame& inner) -> Result<void> {
        Value v;
        QV_TRY(run_into(inner, n.kids[0], v));
        return value::list_append(body, std::move(v));
    };
    QV_TRY(run_comprehension(f, n, emit, &body.items));
    return list;
}

[[gnu::always_inline]] inline Result<Value> set_body(Frame& f, const ENode& n) {
    Value set = QV_TRY(value::make_set());
    value::SetBody& body = *value::set_body(set);
    auto emit = [&](Frame& inner) -> Result<void> {
        Value v;
        QV_TRY(run_into(inner, n.kids[0], v));
        QV_TRY(value::set_add(body, std::move(v)));
        return {};
    };
    QV_TRY(run_comprehension(f, n, emit));
    return set;
}

[[gnu::always_inline]] inline Result<Value> dict_body(Frame& f, const ENode& n) {
    Value dict = QV_TRY(value::make_dict());
    value::DictBody& body = *value::dict_body(dict);
    auto emit = [&](Frame& inner) -> Result<void> {
        Value key, v;
        QV_TRY(run_into(inner, n.kids[0], key));
        QV_TRY(run_into(inner, n.kids[1], v));
        return value::dict_set(body, std::move(key), std::move(v));
    };
    QV_TRY(run_comprehension(f, n, emit));
    return dict;
}

Result<Value> list_comp(Frame& f, const ENode& n) {
    return nested(
        f, QV_NODE_BODY { return list_body(f, n); });
}

Result<Value> set_comp(Frame& f, const ENode& n) {
    return nested(
        f, QV_NODE_BODY { return set_body(f, n); });
}

Result<Value> dict_comp(Frame& f, const ENode& n) {
    return nested(
        f, QV_NODE_BODY { return dict_body(f, n); });
}

// A comprehension the tree-walker reaches, compiled on its own and kept with its code.
struct WalkedComprehension {
    Store store;
    const ENode* node = nullptr;
};

// The first iterable of a generator expression: module and class bodies evaluate it as the
// tree-walker does.
[[gnu::always_inline]] inline Result<Value> first_iterable(Frame& f, const ENode& n) {
    if (f.code) return run(f, n.left);
    return eval_expr(f, n.expr->as<GeneratorExp>()->generators[0]->iter);
}

} // namespace

Result<Value> generator_expression(Frame& f, const ENode& n) {
    return nested(
        f, QV_NODE_BODY {
            const Value iterable = QV_TRY(first_iterable(f, n));
            return functions::make_generator_expression(f, n.expr->as<GeneratorExp>(), iterable);
        });
}

Result<Value> gather_expression(Frame& f, const ENode& n, functions::Gathering into) {
    return nested(
        f, QV_NODE_BODY {
            const Value iterable = QV_TRY(first_iterable(f, n));
            return functions::gather_generator_expression(f, n.expr->as<GeneratorExp>(), iterable,
                                                          into);
        });
}

Result<Value> drive_expression(Frame& f, const ENode& n, functions::BuiltinFn fn) {
    return nested(
        f, QV_NODE_BODY {
            const Value iterable = QV_TRY(first_iterable(f, n));
            return functions::drive_generator_expression(f, n.expr->as<GeneratorExp>(), iterable,
                                                         fn);
        });
}

const ENode* compile_generator_expression(Compiler& c, const GeneratorExp* g) {
    // One with awaits is an async generator's body, which the tree-walker makes.
    if (static_cast<const FunctionCode*>(g->scope)->awaits) return walked_expr(c, g);
    const ENode* first = c.expr(g->generators[0]->iter);
    ENode& n = c.expr_node(generator_expression, g);
    n.left = first;
    return &n;
}

const ENode* compile_comprehension(Compiler& c, const Expr* e) {
    const Span<Comprehension*> gens = generators_of(e);
    // Async comprehensions run in the tree-walker's comprehension.
    for (const Comprehension* g : gens)
        if (g->is_async) return walked_expr(c, e);
    const ENode* first = c.expr(gens[0]->iter);
    const Clause* clauses = c.clauses(gens);
    Expr* parts[2];
    std::uint32_t count = 1;
    ExprFn fn = list_comp;
    if (e->kind == ExprKind::ListComp) {
        parts[0] = e->as<ListComp>()->elt;
    } else if (e->kind == ExprKind::SetComp) {
        parts[0] = e->as<SetComp>()->elt;
        fn = set_comp;
    } else {
        parts[0] = e->as<DictComp>()->key;
        parts[1] = e->as<DictComp>()->value;
        count = 2;
        fn = dict_comp;
    }
    const ENode* const* kids = c.list(Span<Expr*>{parts, count});
    ENode& n = c.expr_node(fn, e);
    n.left = first;
    n.clauses = clauses;
    n.kids = kids;
    n.count = count;
    return &n;
}

} // namespace quorvane::eval::compiled

namespace quorvane::eval {

Result<Value> run_compiled_comprehension(Frame& f, const ast::Expr* e) {
    using namespace compiled;
    CodeState& state = code_state(**f.tree, *static_cast<const FunctionCode*>(scope_of(e)));
    if (!state.generator_form_known) [[unlikely]] {
        auto made = std::make_shared<WalkedComprehension>();
        Compiler c(made->store);
        made->node = compile_comprehension(c, e);
        if (c.refused()) return fail(compile_refusal());
        state.generator_form = std::move(made);
        state.generator_form_known = true;
    }
    const ENode& n = *static_cast<const WalkedComprehension*>(state.generator_form.get())->node;
    switch (e->kind) {
    case ExprKind::ListComp: return list_body(f, n);
    case ExprKind::SetComp: return set_body(f, n);
    default: return dict_body(f, n);
    }
}

} // namespace quorvane::eval

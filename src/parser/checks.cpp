/*
 * Checks a parsed module against the compile-time rules that need more context than one node
 * gives, and turns the first broken one into a syntax error. It works in three stages that each
 * end the run on failure: the `__future__` imports, the building of the scope table, then a
 * recursive walk of the whole tree. The walk hands a small record of the surroundings down to each
 * child, copying it where a loop, handler or comprehension changes it and starting afresh for
 * function, class and lambda bodies. Findings that concern an enclosing construct travel back up
 * through pointers in that record, to locals of the frames above.
 */
#include "parser/checks.hpp"

#include <unordered_set>

#include "parser/deeper.hpp"
#include "parser/parser.hpp"
#include "parser/pattern_keys.hpp"
#include "parser/symtable.hpp"
#include "parser/visit.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"

namespace quorvane::parser {

using namespace ast;

namespace {

// The nearest enclosing function, where a lambda counts as Plain and a module or class body as
// None, even a class body within a function.
enum class FunctionKind : std::uint8_t { None, Plain, Async };

// Finds the first name of a list that repeats an earlier one: a short list by comparing with
// each earlier name, a long one through a set, so a definition or call of many names is checked
// in linear time.
class NameRepeats {
public:
    // `count` must be at least the number of names that will be asked about, since it alone
    // decides between array and set. With 16 names the array is used, with 17 the set.
    explicit NameRepeats(std::size_t count) : many_(count > FEW) {}
    bool repeats(Symbol name) {
        // The insertion reports false in `second` when the name was already there, hence the
        // negation.
        if (many_) return !seen_.insert(name).second;
        for (std::size_t i = 0; i < count_; ++i)
            if (few_[i] == name) return true;
        // Only new names are stored, so the array holds at most `count` entries and needs no
        // bounds test here.
        few_[count_++] = name;
        return false;
    }

private:
    static constexpr std::size_t FEW = 16;
    bool many_;
    std::size_t count_ = 0;
    Symbol few_[FEW];
    std::unordered_set<Symbol> seen_;
};

// What encloses the node being checked.
// What a function body holds, for the rules about generators.
struct FunctionFacts {
    // Read once the whole body has been walked, because a yield may stand after the return it
    // conflicts with.
    bool yields = false;
    // Later returns leave it alone, so the error points at the earliest one.
    const Stmt* returns_value = nullptr; // the first return with a value
};

constexpr const char* EXCEPT_STAR_EXIT =
    "'break', 'continue' and 'return' cannot appear in an except* block";

// Passed by const reference and copied to change it, so a change holds for one subtree and needs
// no undoing. The two pointers refer to locals of callers' frames and are valid only while the
// walk is below them.
struct Context {
    FunctionKind function = FunctionKind::None;
    // Set whenever `function` is not None. Return and yield test `function` first and then write
    // through this without a null test.
    FunctionFacts* facts = nullptr;
    bool in_loop = false;
    // Inside an except* handler, and whether a loop opened within that handler.
    bool in_except_star = false;
    bool loop_in_except_star = false;
    // Ends up in the message about a misplaced yield. Being set also postpones the verdict on an
    // await until the comprehension has been walked.
    const char* comprehension = nullptr; // "list comprehension", ... while inside one
    // Inside a comprehension: set when it awaits (an `async for`, an await, or a comprehension
    // inside it that awaits; a generator expression is an async generator of its own instead).
    bool* awaits = nullptr;
};

// One checker serves one tree. After `body` returns, the caller must look at both `refusal` and
// `error`, as either one can have cut the walk short.
class Checker {
public:
    explicit Checker(const SymbolTable& symbols) : symbols_(symbols) {}

    // Empty means that no rule was broken; `error_pos` has a meaning only when this is not empty.
    std::string error;
    Pos error_pos;
    StackRefusal refusal;

    void body(Span<Stmt*> stmts, const Context& cx) {
        for (Stmt* s : stmts) {
            // Tested before each statement, so neither kind of failure lets the walk go on to the
            // next one.
            if (!error.empty() || refusal) return;
            statement(s, cx);
        }
    }

private:
    void fail(const Pos& at, std::string message) {
        // The first error wins. Some callers carry on after failing, and without this test a
        // later, less relevant message would replace the first.
        if (!error.empty()) return;
        error = std::move(message);
        error_pos = at;
    }
    void exprs(Span<Expr*> list, const Context& cx) {
        // Null entries are legal: `kw_defaults` has one for each keyword-only parameter without a
        // default.
        for (Expr* e : list)
            if (e) expr(e, cx);
    }
    // Elements of displays, call arguments and targets, where `*x` is allowed.
    void elements(const Pos& display, Span<Expr*> list, const Context& cx, bool store) {
        // Counts only the direct members of this display: `a, *b, *c = x` fails at the second
        // star, while `*a, (*b, c) = x` has one star at each level and passes.
        bool starred = false;
        for (Expr* e : list) {
            if (e->kind == ExprKind::Starred) {
                if (store) {
                    if (starred) fail(display, "multiple starred expressions in assignment");
                    starred = true;
                }
                // Goes straight to the operand, since `expr_inner` refuses any Starred node it is
                // given.
                expr(e->as<Starred>()->value, cx);
            } else {
                expr(e, cx);
            }
        }
    }
    // Each step down to a child statement, expression or pattern goes through `deeper` with the
    // same `refusal`, so a new recursive path should do likewise.
    void statement(Stmt* s, const Context& cx) {
        deeper(refusal, [&] { stmt(s, cx); });
    }
    // Checks each child of a node in the node's own context.
    struct Children {
        // Holds references only, so it must not outlive the `for_each_child` call it is made for.
        // Patterns are passed on without the context because none of their rules depend on it.
        Checker& checker;
        const Context& cx;
        void operator()(Stmt* s) const { checker.statement(s, cx); }
        void operator()(Expr* e) const { checker.expr(e, cx); }
        void operator()(Pattern* p) const { checker.pattern(p); }
    };
    void arguments(const Pos& owner, const Arguments* a, const Context& cx);
    void pattern(Pattern* p);
    void pattern_inner(Pattern* p);
    // A capture or wildcard that matches anything where later alternatives or cases remain
    // (not `allowed`): CPython refuses it as making them unreachable.
    void irrefutable(const Pattern* p, bool allowed);
    void irrefutable_inner(const Pattern* p, bool allowed);
    void stmt(Stmt* s, const Context& cx);
    // After a refusal nothing descends any further, and the recursion just unwinds.
    void expr(Expr* e, const Context& cx) {
        if (!refusal) deeper(refusal, [&] { expr_inner(e, cx); });
    }
    void expr_inner(Expr* e, const Context& cx);
    void comprehension(const Expr* e, Span<Comprehension*> generators, Span<Expr*> elts,
                       const char* what, const Context& cx, bool is_generator);

    const SymbolTable& symbols_;
};

// `cx` is the context around the definition, not that of its body: defaults and annotations are
// checked as part of the enclosing code. `owner` is the position of the whole definition or
// lambda.
void Checker::arguments(const Pos& owner, const Arguments* a, const Context& cx) {
    exprs(a->defaults, cx);
    exprs(a->kw_defaults, cx);
    // Gathers all kinds of parameters in the order they are written, so that they share one
    // namespace and a duplicate is reported at its later occurrence. In `def f(a, *a)` that is the
    // second `a`.
    std::vector<const Arg*> all;
    for (const Arg* p : a->posonlyargs) all.push_back(p);
    for (const Arg* p : a->args) all.push_back(p);
    if (a->vararg) all.push_back(a->vararg);
    for (const Arg* p : a->kwonlyargs) all.push_back(p);
    if (a->kwarg) all.push_back(a->kwarg);
    NameRepeats names(all.size());
    for (const Arg* p : all) {
        if (p->annotation) {
            Expr* ann = p->annotation;
            // A starred annotation, as in `*args: *Ts`, is unwrapped first because `expr` would
            // refuse the star itself.
            expr(ann->kind == ExprKind::Starred ? ann->as<Starred>()->value : ann, cx);
        }
        if (p->arg == SYM___debug__) return fail(owner, "cannot assign to __debug__");
        if (names.repeats(p->arg)) {
            fail(p->pos,
                 fill("duplicate argument '{}' in function definition", symbols_.text(p->arg)));
            return;
        }
    }
}

void Checker::irrefutable(const Pattern* p, bool allowed) {
    if (!refusal) deeper(refusal, [&] { irrefutable_inner(p, allowed); });
}

void Checker::irrefutable_inner(const Pattern* p, bool allowed) {
    switch (p->kind) {
    case PatternKind::MatchAs: {
        const auto* as = p->as<MatchAs>();
        // `p as x` matches whatever `p` matches, so the verdict is that of the inner pattern.
        if (as->pattern) return irrefutable(as->pattern, allowed);
        if (allowed) return;
        if (!as->name.present) return fail(p->pos, "wildcard makes remaining patterns unreachable");
        return fail(p->pos, fill("name capture '{}' makes remaining patterns unreachable",
                                 symbols_.text(as->name.name)));
    }
    case PatternKind::MatchOr: {
        const Span<Pattern*> alternatives = p->as<MatchOr>()->patterns;
        // An alternative may match anything only if it is the last one and the whole pattern may.
        // In `x | 1` the `x` has k = 0 and 1 is not 2, so it is refused; in `1 | x` it has k = 1
        // and inherits `allowed`.
        for (std::size_t k = 0; k < alternatives.size && error.empty(); ++k)
            irrefutable(alternatives[k], allowed && k + 1 == alternatives.size);
        return;
    }
    default: {
        // The parts of a sequence, mapping or class pattern may match anything.
        struct Parts {
            Checker& checker;
            void operator()(Pattern* q) const { checker.irrefutable(q, true); }
            void operator()(Expr*) const {}
        };
        // The cast only satisfies the signature, as Parts reads the nodes and changes nothing.
        // Passing true afresh lets `[x, y]` through, yet `[x | 1, y]` is still refused at the
        // nested alternatives.
        for_each_child(const_cast<Pattern*>(p), Parts{*this});
        return;
    }
    }
}

void Checker::pattern(Pattern* p) {
    if (!refusal) deeper(refusal, [&] { pattern_inner(p); });
}

// Only the patterns inside a pattern are checked: the values it compares with are not.
void Checker::pattern_inner(Pattern* p) {
    if (!error.empty()) return;
    if (p->kind == PatternKind::MatchMapping) {
        if (auto key = duplicate_mapping_key(*p->as<MatchMapping>()))
            return fail(p->pos, fill("mapping pattern checks duplicate key ({})", *key));
    }
    if (p->kind == PatternKind::MatchSequence) {
        // Stars of nested sequences are not added: `[*a, *b]` counts 2 and fails, `[*a, [*b]]`
        // counts 1 at each level.
        std::size_t stars = 0;
        for (const Pattern* q : p->as<MatchSequence>()->patterns)
            stars += q->kind == PatternKind::MatchStar;
        if (stars > 1) return fail(p->pos, "multiple starred names in sequence pattern");
    }
    struct SubPatterns {
        Checker& checker;
        void operator()(Pattern* q) const { checker.pattern(q); }
        void operator()(Expr*) const {}
    };
    for_each_child(p, SubPatterns{*this});
}

// A case either visits its children itself, in the order errors should be found, and returns, or
// breaks out to the generic visit at the end.
void Checker::stmt(Stmt* s, const Context& cx) {
    if (!error.empty()) return;
    switch (s->kind) {
    case StmtKind::FunctionDef:
    case StmtKind::AsyncFunctionDef: {
        auto* f = s->as<FunctionDef>();
        exprs(f->decorator_list, cx);
        arguments(s->pos, f->args, cx);
        if (f->returns) expr(f->returns, cx);
        FunctionFacts facts;
        // Starts empty instead of copying `cx`, so a loop, except* handler or comprehension around
        // the definition has no hold on its body: a `break` directly in a function defined inside
        // a loop is refused.
        Context inner;
        inner.function =
            s->kind == StmtKind::AsyncFunctionDef ? FunctionKind::Async : FunctionKind::Plain;
        inner.facts = &facts;
        body(f->body, inner);
        // Can be judged only now that the whole body is known. Yields and returns of nested
        // functions went to their own facts and do not count here.
        if (inner.function == FunctionKind::Async && facts.yields && facts.returns_value)
            fail(facts.returns_value->pos, "'return' with value in async generator");
        return;
    }
    case StmtKind::ClassDef: {
        auto* c = s->as<ClassDef>();
        exprs(c->decorator_list, cx);
        elements(c->pos, c->bases, cx, false);
        for (Keyword* k : c->keywords) expr(k->value, cx);
        // The empty context makes return, yield and await in a class body fail as outside a
        // function, even if the class itself is defined in one.
        body(c->body, Context{});
        return;
    }
    case StmtKind::Return: {
        auto* r = s->as<Return>();
        // Must come before the use of `cx.facts` below, which is null outside functions.
        if (cx.function == FunctionKind::None) return fail(s->pos, "'return' outside function");
        if (cx.in_except_star) return fail(s->pos, EXCEPT_STAR_EXIT);
        if (r->value) {
            if (!cx.facts->returns_value) cx.facts->returns_value = s;
            expr(r->value, cx);
        }
        return;
    }
    case StmtKind::Assign: {
        auto* a = s->as<Assign>();
        for (Expr* t : a->targets) {
            // Refuses `*a = x` but not `*a, = x`, whose target is a Tuple and is checked by
            // `elements`.
            if (t->kind == ExprKind::Starred)
                return fail(t->pos, "starred assignment target must be in a list or tuple");
            expr(t, cx);
        }
        expr(a->value, cx);
        return;
    }
    case StmtKind::For:
    case StmtKind::AsyncFor: {
        auto* f = s->as<For>();
        if (s->kind == StmtKind::AsyncFor && cx.function != FunctionKind::Async)
            return fail(s->pos, "'async for' outside async function");
        if (f->target->kind == ExprKind::Starred)
            return fail(f->target->pos, "starred assignment target must be in a list or tuple");
        expr(f->target, cx);
        expr(f->iter, cx);
        // Only the loop's body gets this copy. The `else` part is checked with `cx`, so a `break`
        // there needs another loop around this one.
        Context loop = cx;
        loop.in_loop = true;
        // A `break` may leave a loop that was opened inside the except* handler, since control
        // stays in the handler. A `return` looks at `in_except_star` alone and stays refused.
        loop.loop_in_except_star = cx.in_except_star;
        body(f->body, loop);
        body(f->orelse, cx);
        return;
    }
    case StmtKind::While: {
        auto* w = s->as<While>();
        expr(w->test, cx);
        Context loop = cx;
        loop.in_loop = true;
        loop.loop_in_except_star = cx.in_except_star;
        body(w->body, loop);
        body(w->orelse, cx);
        return;
    }
    case StmtKind::AsyncWith:
        if (cx.function != FunctionKind::Async)
            return fail(s->pos, "'async with' outside async function");
        // Leads to the generic visit below, which a plain `with` reaches through the default case.
        break;
    case StmtKind::Try:
    case StmtKind::TryStar: {
        auto* t = s->as<Try>();
        body(t->body, cx);
        for (std::size_t k = 0; k < t->handlers.size; ++k) {
            ExceptHandler* h = t->handlers[k];
            // Of three handlers, a bare one at k = 1 fails as 2 < 3, while at k = 2 it passes.
            if (!h->type && k + 1 < t->handlers.size)
                return fail(h->pos, "default 'except:' must be last");
            if (h->type) expr(h->type, cx);
            Context handler = cx;
            if (s->kind == StmtKind::TryStar) {
                handler.in_except_star = true;
                // Loops around the `try` no longer count: `in_loop` stays true, but a `break`
                // would leave the handler. Without the reset, a try nested in a loop of an outer
                // except* handler would wrongly let it through.
                handler.loop_in_except_star = false;
            }
            body(h->body, handler);
        }
        body(t->orelse, cx);
        body(t->finalbody, cx);
        return;
    }
    case StmtKind::AnnAssign: {
        // An annotation is evaluated in a module or class body only.
        auto* a = s->as<AnnAssign>();
        expr(a->target, cx);
        if (a->value) expr(a->value, cx);
        if (cx.function == FunctionKind::None) expr(a->annotation, cx);
        return;
    }
    case StmtKind::Match: {
        auto* m = s->as<Match>();
        expr(m->subject, cx);
        for (std::size_t k = 0; k < m->cases.size && error.empty(); ++k) {
            const MatchCase* c = m->cases[k];
            // A guard may turn the subject away, so a guarded `case _ if c:` may stand anywhere,
            // while an unguarded `case _:` passes only as the last case.
            irrefutable(c->pattern, c->guard || k + 1 == m->cases.size);
            pattern(c->pattern);
            if (c->guard) expr(c->guard, cx);
            body(c->body, cx);
        }
        return;
    }
    case StmtKind::Break:
        // Tested before `in_loop`, so inside a handler the except* message is given whether or not
        // there is a loop further out.
        if (cx.in_except_star && !cx.loop_in_except_star) return fail(s->pos, EXCEPT_STAR_EXIT);
        if (!cx.in_loop) fail(s->pos, "'break' outside loop");
        return;
    case StmtKind::Continue:
        if (cx.in_except_star && !cx.loop_in_except_star) return fail(s->pos, EXCEPT_STAR_EXIT);
        if (!cx.in_loop) fail(s->pos, "'continue' not properly in loop");
        return;
    default: break;
    }
    for_each_child(s, Children{*this, cx});
}

void Checker::comprehension(const Expr* e, Span<Comprehension*> generators, Span<Expr*> elts,
                            const char* what, const Context& cx, bool is_generator) {
    Context inner = cx;
    inner.comprehension = what;
    // A flag of this comprehension's own, kept apart from `cx.awaits` so that the awaits of a
    // generator expression are not passed outward. The first iterable is visited with `cx`, so an
    // await there counts for the enclosing code instead.
    bool awaits = false;
    inner.awaits = &awaits;
    for (std::size_t k = 0; k < generators.size; ++k) {
        Comprehension* g = generators[k];
        if (g->is_async) awaits = true;
        expr(g->target, inner);
        // The first iterable is evaluated in the enclosing scope.
        expr(g->iter, k == 0 ? cx : inner);
        exprs(g->ifs, inner);
    }
    // Visited after the generators although written before them, so of two errors the one in a
    // generator is reported.
    exprs(elts, inner);
    if (!awaits || is_generator) return;
    // One inside another comprehension makes that one await in turn.
    if (cx.awaits) {
        *cx.awaits = true;
        return;
    }
    // Reached by the outermost awaiting comprehension only. For `[[y async for y in x] for x in
    // z]` in a plain function, the inner one sets the outer one's flag and the error is placed at
    // the outer one.
    if (cx.function != FunctionKind::Async)
        fail(e->pos, "asynchronous comprehension outside of an asynchronous function");
}

void Checker::expr_inner(Expr* e, const Context& cx) {
    if (!error.empty()) return;
    switch (e->kind) {
    case ExprKind::Lambda: {
        auto* l = e->as<Lambda>();
        arguments(e->pos, l->args, cx);
        // Nothing reads these afterwards, but a yield in the lambda's body writes through the
        // pointer, so it must not be null.
        FunctionFacts facts;
        Context inner;
        inner.function = FunctionKind::Plain;
        inner.facts = &facts;
        expr(l->body, inner);
        return;
    }
    case ExprKind::Set: elements(e->pos, e->as<Set>()->elts, cx, false); return;
    case ExprKind::ListComp: {
        auto* c = e->as<ListComp>();
        // Views the single member `elt` in place as a span of one, which saves an arena copy.
        comprehension(e, c->generators, Span<Expr*>{&c->elt, 1}, "list comprehension", cx, false);
        return;
    }
    case ExprKind::SetComp: {
        auto* c = e->as<SetComp>();
        comprehension(e, c->generators, Span<Expr*>{&c->elt, 1}, "set comprehension", cx, false);
        return;
    }
    case ExprKind::DictComp: {
        auto* c = e->as<DictComp>();
        // Views `key` and `value` as a span of two, which rests on `value` being declared directly
        // after `key` in DictComp. Keep the two adjacent and in this order.
        comprehension(e, c->generators, Span<Expr*>{&c->key, 2}, "dict comprehension", cx, false);
        return;
    }
    case ExprKind::GeneratorExp: {
        auto* c = e->as<GeneratorExp>();
        comprehension(e, c->generators, Span<Expr*>{&c->elt, 1}, "generator expression", cx, true);
        return;
    }
    case ExprKind::Await:
        // Within a comprehension the await is let through and only recorded. `[await x for x in
        // y]` in a plain function is then refused by `comprehension`, while a generator expression
        // is accepted.
        if (cx.function == FunctionKind::None && !cx.comprehension)
            return fail(e->pos, "'await' outside function");
        if (cx.function == FunctionKind::Plain && !cx.comprehension)
            return fail(e->pos, "'await' outside async function");
        if (cx.awaits) *cx.awaits = true;
        expr(e->as<Await>()->value, cx);
        return;
    case ExprKind::Yield:
    case ExprKind::YieldFrom: {
        // Comes first so that the message names the comprehension even at module level. A yield in
        // the first iterable is not affected, as that is visited in the enclosing context.
        if (cx.comprehension) return fail(e->pos, fill("'yield' inside {}", cx.comprehension));
        if (cx.function == FunctionKind::None) return fail(e->pos, "'yield' outside function");
        if (e->kind == ExprKind::YieldFrom && cx.function == FunctionKind::Async)
            return fail(e->pos, "'yield from' inside async function");
        cx.facts->yields = true;
        Expr* value =
            e->kind == ExprKind::Yield ? e->as<Yield>()->value : e->as<YieldFrom>()->value;
        if (value) expr(value, cx);
        return;
    }
    case ExprKind::Call: {
        auto* c = e->as<Call>();
        expr(c->func, cx);
        elements(e->pos, c->args, cx, false);
        // The size includes `**mapping` entries, which are never asked about; an upper bound is
        // enough.
        NameRepeats names(c->keywords.size);
        for (Keyword* k : c->keywords) {
            // `has_arg` must be tested first, because `arg` means nothing for a `**mapping` entry.
            if (k->has_arg && names.repeats(k->arg))
                return fail(k->pos, fill("keyword argument repeated: {}", symbols_.text(k->arg)));
            expr(k->value, cx);
        }
        return;
    }
    // The places that allow a star unwrap it before calling `expr`, so a Starred node that arrives
    // here is misplaced.
    case ExprKind::Starred:
        if (e->as<Starred>()->ctx == ExprContext::Store)
            return fail(e->pos, "starred assignment target must be in a list or tuple");
        return fail(e->pos, "can't use starred expression here");
    case ExprKind::List:
        elements(e->pos, e->as<List>()->elts, cx, e->as<List>()->ctx == ExprContext::Store);
        return;
    case ExprKind::Tuple:
        elements(e->pos, e->as<Tuple>()->elts, cx, e->as<Tuple>()->ctx == ExprContext::Store);
        return;
    default: break;
    }
    for_each_child(e, Children{*this, cx});
}

// `from __future__ import` statements: only at the start of the module (after its docstring)
// and only features Python knows.
std::string check_future_imports(Tree& tree, const SymbolTable& symbols, Pos& where) {
    const Span<Stmt*> body = tree.body;
    static constexpr std::string_view FEATURES[] = {
        "nested_scopes",  "generators",       "division",       "absolute_import", "with_statement",
        "print_function", "unicode_literals", "barry_as_FLUFL", "generator_stop",  "annotations"};
    // Stays true across a docstring and earlier future imports; the first other statement clears
    // it for good. The scan still goes on to the end, so that a late future import is found and
    // refused.
    bool at_start = true;
    for (std::size_t k = 0; k < body.size; ++k) {
        const Stmt* s = body[k];
        // The level keeps out relative imports such as `from .__future__ import x`, and `present`
        // is tested before the name is read.
        bool future = s->kind == StmtKind::ImportFrom && s->as<ImportFrom>()->level == 0 &&
                      s->as<ImportFrom>()->module.present &&
                      symbols.text(s->as<ImportFrom>()->module.name) == "__future__";
        if (!future) {
            // Only the very first statement can be the docstring; a second bare string counts as
            // ordinary code and ends the start of the module.
            bool docstring =
                k == 0 && s->kind == StmtKind::Expr &&
                s->as<ExprStmt>()->value->kind == ExprKind::Constant &&
                s->as<ExprStmt>()->value->as<Constant>()->value_kind == ConstantKind::Str;
            if (!docstring) at_start = false;
            continue;
        }
        where = s->pos;
        if (!at_start) return "from __future__ imports must occur at the beginning of the file";
        for (const Alias* a : s->as<ImportFrom>()->names) {
            std::string_view feature = symbols.text(a->name);
            if (feature == "braces") return "not a chance";
            bool known = false;
            for (std::string_view f : FEATURES) known = known || f == feature;
            if (!known) return fill("future feature {} is not defined", feature);
            // The one feature that leaves a mark on the tree; the other known names are accepted
            // without effect here.
            if (feature == "annotations") tree.future_annotations = true;
        }
    }
    return {};
}

} // namespace

// Returns nothing when all the rules hold. Besides checking, it sets `future_annotations` on the
// tree and has `scopes` filled, so a caller that goes on to use either must run it first.
std::optional<error::InterpreterError>
check_compile_rules(Tree& tree, SymbolTable& symbols, ScopeTable& scopes, std::string_view source) {
    Pos where;
    std::string future_error = check_future_imports(tree, symbols, where);
    if (!future_error.empty()) return syntax_error_at(std::move(future_error), source, where);
    StackRefusal refusal;
    std::string scope_error = build_scope_table(tree, symbols, scopes, refusal, where);
    // A refusal is looked at before the error text, here and after the walk, so it takes
    // precedence if both are set.
    if (refusal) return refusal_error(refusal);
    if (!scope_error.empty()) return syntax_error_at(std::move(scope_error), source, where);
    Checker checker(symbols);
    checker.body(tree.body, Context{});
    if (checker.refusal) return refusal_error(checker.refusal);
    if (!checker.error.empty())
        return syntax_error_at(std::move(checker.error), source, checker.error_pos);
    return std::nullopt;
}

} // namespace quorvane::parser

/*
 * Works out, for a parsed module, which scope each name belongs to. A single walk over the tree
 * opens a scope for the module and for each function, class, lambda and comprehension, and sets
 * flags on a name as it is bound, used or declared. A second pass goes over the finished scopes,
 * looks up the names a scope uses but does not bind, and marks the binding scope and those in
 * between so that the value can be handed inward. The second pass needs the complete flags of the
 * first, since a function may use a name that its enclosing function binds further down. The first
 * error is kept along with its position, and both passes stop early on an error or a stack
 * refusal.
 */
#include "parser/symtable.hpp"

#include <initializer_list>

#include "parser/deeper.hpp"
#include "parser/mangle.hpp"
#include "parser/visit.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"

namespace quorvane::parser {

namespace {

using namespace ast;
using namespace binding;

// Holds the state of one build and is meant for a single run, which moves the error text out at
// the end.
class Builder {
public:
    Builder(SymbolTable& symbols, ScopeTable& table, StackRefusal& refusal, Pos& where)
        : symbols_(symbols), table_(table), refusal_(refusal), where_(where) {}

    // An empty result means there is no error message. A stack refusal is reported through
    // `refusal_` alone, so a caller has to look at both.
    std::string run(const Tree& tree) {
        current_ = open(ScopeKind::Module, nullptr);
        body(tree.body);
        // Scopes were opened depth-first, so each is resolved after the scopes enclosing it;
        // walking the list keeps deep nesting off the stack.
        for (Scope& scope : table_.scopes) {
            // After an error or refusal the walk may have been cut short, and the flags are too
            // incomplete to resolve.
            if (!error_.empty() || refusal_) break;
            if (scope.kind != ScopeKind::Module) resolve(scope);
        }
        return std::move(error_);
    }

private:
    std::string_view text(Symbol s) const { return symbols_.text(s); }

    // An error at the statement being walked, or at `at`.
    void error(std::string message) { error_at(std::move(message), statement_); }
    // The first error wins, and `where_` is written together with it, so message and position
    // belong to each other.
    void error_at(std::string message, const Pos& at) {
        if (!error_.empty()) return;
        error_ = std::move(message);
        where_ = at;
    }
    // Where `s` was first declared global or nonlocal in `scope`.
    const Pos& declared_at(const Scope& scope, Symbol s) const {
        // A linear search is enough, as it runs only when an error is being reported.
        for (const Declaration& d : declarations_)
            if (d.scope == &scope && d.name == s) return d.pos;
        return statement_;
    }

    // `s` as private-name rewriting leaves it in the current scope.
    Symbol rewritten(Symbol s) {
        // Inside a class `Foo` the name `__x` becomes `_Foo__x`; with no enclosing class the
        // prefix is empty and the name is left alone.
        const std::string_view prefix = current_->private_class;
        return prefix.empty() ? s : mangle::mangled_symbol(symbols_, prefix, s);
    }

    // Appends a scope whose parent is the current one; the caller makes it current and restores
    // the old one afterwards. Pointers to scopes are held in `current_`, `parent` and the
    // declarations while more are appended, so the container must not move its elements as it
    // grows.
    Scope* open(ScopeKind kind, void** code_slot) {
        Scope& scope = table_.scopes.emplace_back();
        scope.kind = kind;
        scope.index = static_cast<std::uint32_t>(table_.scopes.size() - 1);
        scope.parent = current_;
        scope.code_slot = code_slot;
        // Inherited so that methods, and functions nested in them, rewrite private names with the
        // class around them.
        if (current_) scope.private_class = current_->private_class;
        return &scope;
    }

    // ---- collection ----

    void bind(Symbol s) { current_->flag(rewritten(s)) |= BOUND | ASSIGNED; }
    // Leaves out ASSIGNED, the flag declare() tests, so a `global x` after `import x` is not
    // refused as assigned earlier.
    void bind_import(Symbol s) { current_->flag(rewritten(s)) |= BOUND; }
    // A name that ends up USED but not BOUND is what resolve() treats as free.
    void use(Symbol s) { current_->flag(rewritten(s)) |= USED; }

    // Records the parameters with `*args` and `**kwargs` last, whatever their place in the source:
    // `def f(a, *rest, k)` gives a, k, rest.
    void parameters(const Arguments* a) {
        current_->args = a;
        auto add = [&](const Arg* arg) {
            const Symbol s = rewritten(arg->arg);
            current_->params.push_back(s);
            current_->flag(s) |= BOUND | PARAM;
        };
        for (const Arg* arg : a->posonlyargs) add(arg);
        for (const Arg* arg : a->args) add(arg);
        for (const Arg* arg : a->kwonlyargs) add(arg);
        if (a->vararg) add(a->vararg);
        if (a->kwarg) add(a->kwarg);
    }

    // Must run before the function's own scope is opened, because default values are evaluated
    // where the function is defined.
    void defaults(const Arguments* a) {
        for (Expr* e : a->defaults) expr(e);
        for (Expr* e : a->kw_defaults) {
            // Null marks a keyword-only parameter without a default.
            if (e) expr(e);
        }
    }

    // Annotations are evaluated where the function is defined.
    void annotations(const FunctionDef* d) {
        const Arguments* a = d->args;
        auto one = [&](const Arg* arg) {
            if (arg && arg->annotation) expr(arg->annotation);
        };
        for (const Arg* arg : a->posonlyargs) one(arg);
        for (const Arg* arg : a->args) one(arg);
        one(a->vararg);
        for (const Arg* arg : a->kwonlyargs) one(arg);
        one(a->kwarg);
        if (d->returns) expr(d->returns);
    }

    // The checks name the declaration as written.
    void declare(Span<Symbol> names, bool global) {
        // The order of the tests decides the message when several apply: after `x = 1` and
        // `print(x)`, a `global x` is reported as used, not as assigned. The first bad name ends
        // the statement.
        const std::string_view what = global ? "global" : "nonlocal";
        for (Symbol written : names) {
            const Symbol s = rewritten(written);
            const std::uint16_t f = current_->get(s);
            if (f & PARAM) return error(fill("name '{}' is parameter and {}", text(written), what));
            if (f & USED)
                return error(
                    fill("name '{}' is used prior to {} declaration", text(written), what));
            if (f & ANNOTATED)
                return error(fill("annotated name '{}' can't be {}", text(written), what));
            if (f & ASSIGNED)
                return error(
                    fill("name '{}' is assigned to before {} declaration", text(written), what));
            // Recorded for the first declaration only, so a later conflict points at the earlier
            // statement.
            if (!(current_->get(s) & (GLOBAL | NONLOCAL)))
                declarations_.push_back(Declaration{current_, s, statement_});
            // A name may end up with both flags. That conflict is left to resolve().
            current_->flag(s) |= global ? GLOBAL : NONLOCAL;
        }
    }

    // Walks each child of a node in the current scope.
    struct Children {
        Builder& builder;
        void operator()(Stmt* s) const { builder.stmt(s); }
        void operator()(Expr* e) const { builder.expr(e); }
        void operator()(Pattern* p) const { builder.pattern(p); }
    };

    // Needs no error test of its own, since stmt() returns at once after an error or refusal.
    void body(Span<Stmt*> stmts) {
        for (Stmt* s : stmts) stmt(s);
    }

    void stmt(Stmt* s) {
        if (error_.empty() && !refusal_) deeper(refusal_, [&] { stmt_in_place(s); });
    }

    void stmt_in_place(Stmt* s) {
        // Not restored after a nested body. That is harmless because error(), which relies on it,
        // is called only for declarations and annotated assignments, and these hold no statements.
        statement_ = s->pos;
        switch (s->kind) {
        case StmtKind::FunctionDef:
        case StmtKind::AsyncFunctionDef: {
            auto* d = s->as<FunctionDef>();
            // Decorators, defaults, annotations and the function's name all belong to the
            // enclosing scope, so they are handled before the new one is opened.
            for (Expr* e : d->decorator_list) expr(e);
            defaults(d->args);
            annotations(d);
            bind(d->name);
            Scope* saved = current_;
            current_ = open(ScopeKind::Function, &d->scope);
            current_->name = d->written_name;
            parameters(d->args);
            body(d->body);
            current_ = saved;
            return;
        }
        case StmtKind::ClassDef: {
            auto* c = s->as<ClassDef>();
            for (Expr* e : c->decorator_list) expr(e);
            for (Expr* e : c->bases) expr(e);
            for (Keyword* k : c->keywords) expr(k->value);
            bind(c->name);
            Scope* saved = current_;
            current_ = open(ScopeKind::Class, &c->scope);
            current_->name = c->written_name;
            // Replaces the prefix inherited from an outer class, and does so after the bases, the
            // decorators and the class's own name have been handled under the outer one.
            current_->private_class = mangle::private_prefix(text(c->written_name));
            body(c->body);
            current_ = saved;
            return;
        }
        case StmtKind::Assign: {
            auto* a = s->as<Assign>();
            // The value is walked before the targets, in the order of evaluation.
            expr(a->value);
            for (Expr* t : a->targets) expr(t);
            return;
        }
        case StmtKind::AugAssign: {
            auto* a = s->as<AugAssign>();
            expr(a->value);
            expr(a->target);
            return;
        }
        case StmtKind::AnnAssign: {
            auto* a = s->as<AnnAssign>();
            const bool simple = a->target->kind == ExprKind::Name && a->simple;
            // Module scope is exempt, so `global x` followed by `x: int` passes there.
            if (simple && current_->kind != ScopeKind::Module) {
                const Symbol written = a->target->as<Name>()->id;
                if (const std::uint16_t f = current_->get(rewritten(written));
                    f & (GLOBAL | NONLOCAL))
                    return error(fill("annotated name '{}' can't be {}", text(written),
                                      f & GLOBAL ? "global" : "nonlocal"));
            }
            if (a->value) expr(a->value);
            // Walked even without a value, so a bare `x: int` in a function makes `x` local. The
            // ANNOTATED flag then lets a later `global x` be reported as a clash with the
            // annotation, which declare() tests ahead of assignment.
            expr(a->target);
            if (simple) current_->flag(rewritten(a->target->as<Name>()->id)) |= ANNOTATED;
            expr(a->annotation);
            return;
        }
        case StmtKind::For:
        case StmtKind::AsyncFor: {
            auto* f = s->as<For>();
            expr(f->iter);
            expr(f->target);
            body(f->body);
            body(f->orelse);
            return;
        }
        case StmtKind::Try:
        case StmtKind::TryStar: {
            auto* t = s->as<Try>();
            body(t->body);
            for (ExceptHandler* h : t->handlers) {
                // A bare `except:` has no type.
                if (h->type) expr(h->type);
                if (h->name.present) bind(h->name.name);
                body(h->body);
            }
            body(t->orelse);
            body(t->finalbody);
            return;
        }
        case StmtKind::Import:
            for (Alias* a : s->as<Import>()->names) bind_import(a->bound);
            return;
        case StmtKind::ImportFrom:
            // A star import names nothing that could be bound here.
            for (Alias* a : s->as<ImportFrom>()->names)
                if (text(a->bound) != "*") bind_import(a->bound);
            return;
        case StmtKind::Global: declare(s->as<Global>()->names, true); return;
        case StmtKind::Nonlocal:
            if (current_->kind == ScopeKind::Module)
                return error("nonlocal declaration not allowed at module level");
            declare(s->as<Nonlocal>()->names, false);
            return;
        default: for_each_child(s, Children{*this}); return;
        }
    }

    void pattern(Pattern* p) {
        if (!refusal_) deeper(refusal_, [&] { pattern_in_place(p); });
    }
    void pattern_in_place(Pattern* p) {
        // Inner patterns come first, so in `[a] as b` the name `a` is bound before `b`. The names
        // bound below are fields of the pattern and not Name nodes, which is why the child walk
        // does not reach them.
        for_each_child(p, Children{*this});
        switch (p->kind) {
        case PatternKind::MatchMapping:
            if (auto* m = p->as<MatchMapping>(); m->rest.present) bind(m->rest.name);
            return;
        case PatternKind::MatchStar:
            if (auto* m = p->as<MatchStar>(); m->name.present) bind(m->name.name);
            return;
        case PatternKind::MatchAs:
            if (auto* m = p->as<MatchAs>(); m->name.present) bind(m->name.name);
            return;
        default: return;
        }
    }

    // Handles the four comprehension forms, which differ in their results, label and slot. The
    // results are written first but walked last: by then the loop targets carry ITERATION, so `[(x
    // := 1) for x in y]` is caught.
    void comprehension(Span<Comprehension*> gens, std::initializer_list<Expr*> results,
                       std::string_view label, void** code_slot) {
        // The first iterable is evaluated in the enclosing scope; the rest in the
        // comprehension's own.
        iterable(gens[0]->iter);
        Scope* saved = current_;
        current_ = open(ScopeKind::Comprehension, code_slot);
        current_->label = label;
        for (std::uint32_t i = 0; i < gens.size; ++i) {
            if (gens[i]->is_async) mark_awaits();
            if (i > 0) iterable(gens[i]->iter);
            expr(gens[i]->target);
            mark_iteration(gens[i]->target);
            for (Expr* e : gens[i]->ifs) expr(e);
        }
        for (Expr* e : results) expr(e);
        current_ = saved;
    }

    // An await or `async for` inside comprehensions suspends the coroutine around them, up to
    // the innermost generator expression, which it makes an async generator.
    void mark_awaits() {
        // Does nothing outside a comprehension. An await in a list comprehension nested in another
        // marks both; a generator expression is marked and ends the walk.
        for (Scope* c = current_; c && c->is_comprehension(); c = c->parent) {
            c->awaits = true;
            if (c->label == "<genexpr>") break;
        }
    }

    // CPython refuses an assignment expression anywhere inside a comprehension's iterable.
    void iterable(Expr* e) {
        // A counter and not a flag, because iterables nest. It stays raised inside a lambda within
        // the iterable, so an assignment expression there is refused too.
        ++in_iterable_;
        expr(e);
        --in_iterable_;
    }

    void mark_iteration(Expr* target) {
        while (target->kind == ExprKind::Starred) target = target->as<Starred>()->value;
        // Goes through tuples, lists and stars down to plain names: `for a, (b, *c) in y` marks a,
        // b and c. An attribute or subscript target binds no name and is left unmarked.
        if (target->kind == ExprKind::Name) {
            current_->flag(rewritten(target->as<Name>()->id)) |= ITERATION;
        } else if (target->kind == ExprKind::Tuple || target->kind == ExprKind::List) {
            for (Expr* e : target->kind == ExprKind::Tuple ? target->as<Tuple>()->elts
                                                           : target->as<List>()->elts)
                mark_iteration(e);
        }
    }

    void expr(Expr* e) {
        // Goes on after an error, unlike stmt(). That does no harm, as the first error is the one
        // kept.
        if (!refusal_) deeper(refusal_, [&] { expr_in_place(e); });
    }

    void named_expr(NamedExpr* n) {
        expr(n->value);
        Name* target = n->target->as<Name>();
        if (in_iterable_ > 0)
            error_at("assignment expression cannot be used in a comprehension iterable expression",
                     n->pos);
        // In a comprehension the target binds in the nearest enclosing function or module.
        // CPython looks the iteration variables up by the target as written.
        Scope* s = current_;
        // Climbs out of the comprehensions, checking each for a loop variable of that name, and
        // leaves `s` at the first scope that is not one.
        for (; s->is_comprehension(); s = s->parent) {
            if (s->get(target->id) & ITERATION)
                error_at(fill("assignment expression cannot rebind comprehension iteration "
                              "variable '{}'",
                              text(target->id)),
                         n->pos);
        }
        if (s != current_) {
            if (s->is_class())
                error_at("assignment expression within a comprehension cannot be used in a "
                         "class body",
                         n->pos);
            // In `def f(): return [y := x for x in z]`, `y` becomes a local of `f` and a used name
            // of the list comprehension, so resolve() later marks it as captured in `f`.
            s->flag(rewritten(target->id)) |= BOUND | ASSIGNED;
            use(target->id);
        } else {
            bind(target->id);
        }
        // The target does not go through expr(), so its node has to be recorded here.
        current_->name_nodes.push_back(target);
    }

    void expr_in_place(Expr* e) {
        switch (e->kind) {
        case ExprKind::NamedExpr: named_expr(e->as<NamedExpr>()); return;
        case ExprKind::Lambda: {
            auto* l = e->as<Lambda>();
            // Evaluated in the enclosing scope, hence before the lambda's own is opened.
            defaults(l->args);
            Scope* saved = current_;
            current_ = open(ScopeKind::Lambda, &l->scope);
            current_->label = "<lambda>";
            parameters(l->args);
            expr(l->body);
            current_ = saved;
            return;
        }
        case ExprKind::ListComp: {
            auto* c = e->as<ListComp>();
            comprehension(c->generators, {c->elt}, "<listcomp>", &c->scope);
            return;
        }
        case ExprKind::SetComp: {
            auto* c = e->as<SetComp>();
            comprehension(c->generators, {c->elt}, "<setcomp>", &c->scope);
            return;
        }
        case ExprKind::DictComp: {
            auto* c = e->as<DictComp>();
            comprehension(c->generators, {c->key, c->value}, "<dictcomp>", &c->scope);
            return;
        }
        case ExprKind::GeneratorExp: {
            auto* c = e->as<GeneratorExp>();
            comprehension(c->generators, {c->elt}, "<genexpr>", &c->scope);
            return;
        }
        case ExprKind::Yield:
        case ExprKind::YieldFrom:
            // Marks the innermost scope, so a yield in a lambda makes the lambda a generator and
            // not the function around it.
            current_->is_generator = true;
            for_each_child(e, Children{*this});
            return;
        case ExprKind::Await:
            mark_awaits();
            for_each_child(e, Children{*this});
            return;
        case ExprKind::Name: {
            auto* n = e->as<Name>();
            // Any context other than a load counts as binding, so `del x` makes `x` local as well.
            if (n->ctx == ExprContext::Load)
                use(n->id);
            else
                bind(n->id);
            // super() in a method reads the implicit __class__ cell of the class body.
            if (n->id == SYM_super && current_->kind != ScopeKind::Module && !current_->is_class())
                use(SYM___class__);
            current_->name_nodes.push_back(n);
            return;
        }
        default: for_each_child(e, Children{*this}); return;
        }
    }

    // ---- resolution ----

    // Resolves the free name `s` of `scope` in its enclosing scopes: marks the defining
    // scope's binding as captured and every scope in between as handing it on. Class scopes
    // are skipped: their names are not visible to the functions defined in them.
    bool resolve_free(Scope& scope, Symbol s, bool nonlocal) {
        // For a function `h` inside `g` inside `f`, where `h` uses an `x` bound in `f`, the walk
        // leaves `g` in `between_`: `f` gets CAPTURED, `g` gets PASSED here, and resolve() adds
        // PASSED to `h`.
        between_.clear();
        if (find_binding(scope, s)) {
            for (Scope* b : between_) b->flag(s) |= PASSED;
            return true;
        }
        // Remembers the failure in the scopes passed, so the next search for this name stops at
        // the first of them. Otherwise a builtin used in many deeply nested functions would cost a
        // full climb each time.
        for (Scope* b : between_) b->unbound_above.insert(s.id);
        table_.unbound_entries += between_.size();
        // For an ordinary name a failed search is no error; it is left without PASSED, to be
        // looked up as a global or builtin.
        if (nonlocal)
            error_at(fill("no binding for nonlocal '{}' found", text(s)), declared_at(scope, s));
        return false;
    }

    // Walks up from `scope` to the function scope that binds `s` (marking it captured) or to
    // the first class for `__class__`; the scopes passed on the way are left in `between_`.
    bool find_binding(Scope& scope, Symbol s) {
        // Stops below the module, whose names are reached as globals and never captured.
        for (Scope* p = scope.parent; p && p->kind != ScopeKind::Module; p = p->parent) {
            // Must come before the class is skipped below: `__class__` is the one name a class
            // body offers to its methods, and it is bound here on first demand.
            if (p->is_class() && s == SYM___class__) {
                p->flag(s) |= BOUND | CAPTURED;
                return true;
            }
            if (p->unbound_above.contains(s.id)) return false;
            // The names of a class are skipped, but the class still goes on the list because it
            // has to hand the value on to its methods.
            if (p->is_class()) {
                between_.push_back(p);
                continue;
            }
            const std::uint16_t f = p->get(s);
            // A `global x` in an enclosing function settles the name for the functions inside it
            // too.
            if (f & GLOBAL) return false;
            if (f & (BOUND | NONLOCAL | PASSED)) {
                // A nonlocal name is owned by a scope further out, so this one is not marked as
                // the place of capture.
                if (!(f & NONLOCAL)) p->flag(s) |= CAPTURED;
                return true;
            }
            between_.push_back(p);
        }
        return false;
    }

    // Resolution names each name rewritten, as CPython's messages do.
    void resolve(Scope& scope) {
        for (std::size_t i = 0; i < scope.order.size() && error_.empty(); ++i) {
            const Symbol s = scope.order[i];
            const std::uint16_t f = scope.get(s);
            // Both declarations were accepted during the walk, and the conflict is placed at the
            // earlier one.
            if ((f & NONLOCAL) && (f & GLOBAL))
                return error_at(fill("name '{}' is nonlocal and global", text(s)),
                                declared_at(scope, s));
            if (f & GLOBAL) continue;
            // An assigned nonlocal carries BOUND as well, so the second test is needed; without it
            // `nonlocal x` with `x = 1` would pass for a local.
            if ((f & BOUND) && !(f & NONLOCAL)) continue;
            if (resolve_free(scope, s, f & NONLOCAL)) scope.flag(s) |= PASSED;
        }
    }

    SymbolTable& symbols_;
    ScopeTable& table_;
    Scope* current_ = nullptr;
    std::vector<Scope*> between_; // the scopes the last walk passed through
    std::string error_;
    StackRefusal& refusal_;
    Pos& where_;
    // The default position for errors.
    Pos statement_{};
    struct Declaration {
        const Scope* scope;
        Symbol name;
        Pos pos;
    };
    std::vector<Declaration> declarations_;
    int in_iterable_ = 0;
};

} // namespace

// `where` is written only along with an error message, so it has no meaning after an empty result.
std::string build_scope_table(const Tree& tree, SymbolTable& symbols, ScopeTable& table,
                              StackRefusal& refusal, ast::Pos& where) {
    return Builder(symbols, table, refusal, where).run(tree);
}

} // namespace quorvane::parser

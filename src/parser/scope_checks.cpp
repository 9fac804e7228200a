// The declaration rules CPython's symbol table enforces: `global` and `nonlocal` after a use
// or binding of the name, on a parameter or an annotated name, and `nonlocal` names that no
// enclosing function binds. Names are collected per scope in source order, and `nonlocal`
// declarations are resolved once every scope is complete.
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "parser/checks.hpp"
#include "parser/mangle.hpp"
#include "parser/visit.hpp"
#include "runtime/stack.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"

namespace quorvane::parser {

using namespace ast;

namespace {

// Each value is one bit, since a name can play several roles in one scope: one that is read and
// then assigned holds USED | ASSIGNED, 6.
enum : std::uint8_t {
    PARAM = 1,
    ASSIGNED = 2,
    USED = 4,
    ANNOTATED = 8,
    IMPORTED = 16,
    GLOBAL = 32,
    NONLOCAL = 64,
};

enum class ScopeKind : std::uint8_t { Module, Class, Function, Comprehension };

// The names map is keyed by symbol id and holds the flags gathered so far. During the walk this
// means "earlier in the source", which the declaration checks rely on.
struct Scope {
    ScopeKind kind;
    Scope* parent;
    std::unordered_map<std::uint32_t, std::uint8_t> names;
    // Names declared nonlocal here, kept until the walk is over because their binding may come
    // later in an enclosing function.
    std::vector<Symbol> nonlocals;
    // The class whose private names this scope rewrites (see mangle.hpp); empty outside one.
    std::string_view private_class;
};

// One walk over the tree opens a scope for each function, class, lambda and comprehension and sets
// flags on names as it meets them. The first error is kept and reported.
class ScopeChecker {
public:
    explicit ScopeChecker(const SymbolTable& symbols) : symbols_(symbols) {}

    // Returns the message of the first broken rule, or an empty string. Walk errors take
    // precedence over unresolved nonlocals. Those have to wait: in a function that defines g, with
    // `nonlocal x` inside, and only then assigns x, the binding is unknown while g is walked.
    std::string run(const Tree& tree) {
        Scope* module = open(ScopeKind::Module, nullptr);
        body(tree.body, module);
        if (!error_.empty()) return error_;
        // CPython resolves these after rewriting private names, so they name `_A__x`.
        for (Scope& scope : scopes_) {
            for (Symbol name : scope.nonlocals) {
                const std::string shown = mangle::mangled_name(scope.private_class, text(name));
                // declare() does not test for an earlier global or nonlocal declaration, so a name
                // declared both ways ends up with both bits and is caught here.
                if (scope.names[name.id] & GLOBAL)
                    return fill("name '{}' is nonlocal and global", shown);
                // The search begins at the parent, since a binding in the declaring scope itself
                // cannot satisfy nonlocal.
                if (!bound_in_enclosing_function(scope.parent, name))
                    return fill("no binding for nonlocal '{}' found", shown);
            }
        }
        return {};
    }

private:
    std::string_view text(Symbol s) const { return symbols_.text(s); }

    // Scopes point to their parents and callers hold on to the returned pointer, so the container
    // must not move its elements. A deque keeps them in place on push_back. The private class is
    // inherited, which lets functions nested in a method use the prefix of the class around them.
    Scope* open(ScopeKind kind, Scope* parent) {
        scopes_.push_back(Scope{kind, parent, {}, {}, parent ? parent->private_class : ""});
        return &scopes_.back();
    }

    // Later errors are dropped, because the walk may still finish the expressions it is in after
    // the first one.
    void fail(std::string message) {
        if (error_.empty()) error_ = std::move(message);
    }

    // A class gives the methods defined in it an implicit `__class__` cell.
    static bool bound_in_enclosing_function(const Scope* scope, Symbol name) {
        for (; scope; scope = scope->parent) {
            if (scope->kind == ScopeKind::Class) {
                if (name == SYM___class__) return true;
                // Names bound in a class body are not visible to the functions inside it, so the
                // search passes over the class.
                continue;
            }
            if (scope->kind == ScopeKind::Module) return false;
            auto it = scope->names.find(name.id);
            if (it == scope->names.end()) continue;
            // The nearest function that declares the name global ends the search, even if one
            // further out binds it.
            if (it->second & GLOBAL) return false;
            // A name that is merely read here is not bound here, so the search goes on outwards. A
            // nonlocal one counts as bound, since that declaration gets its own check in run().
            if (it->second & (PARAM | ASSIGNED | IMPORTED | NONLOCAL | ANNOTATED)) return true;
        }
        return false;
    }

    void add(Scope* scope, Symbol name, std::uint8_t flag) { scope->names[name.id] |= flag; }

    void add_name(Scope* scope, const OptName& name, std::uint8_t flag) {
        if (name.present) add(scope, name.name, flag);
    }

    // The order of the tests decides the message: a name both read and assigned earlier is
    // reported as used. IMPORTED is not tested, so a declaration after `import x` passes.
    void declare(Scope* scope, Span<Symbol> names, bool global) {
        const char* what = global ? "global" : "nonlocal";
        for (Symbol name : names) {
            std::uint8_t flags = scope->names[name.id];
            if (flags & PARAM) return fail(fill("name '{}' is parameter and {}", text(name), what));
            if (flags & USED)
                return fail(fill("name '{}' is used prior to {} declaration", text(name), what));
            if (flags & ANNOTATED)
                return fail(fill("annotated name '{}' can't be {}", text(name), what));
            if (flags & ASSIGNED)
                return fail(
                    fill("name '{}' is assigned to before {} declaration", text(name), what));
            add(scope, name, global ? GLOBAL : NONLOCAL);
            if (!global) scope->nonlocals.push_back(name);
        }
    }

    void body(Span<Stmt*> stmts, Scope* scope) {
        for (Stmt* s : stmts) statement(s, scope);
    }
    void exprs(Span<Expr*> items, Scope* scope) {
        for (Expr* e : items)
            if (e) expr(e, scope);
    }
    void opt(Expr* e, Scope* scope) {
        if (e) expr(e, scope);
    }
    // Nested expressions come back through here, so grow_stack() covers each level of a deeply
    // nested one.
    void expr(Expr* e, Scope* scope) {
        grow_stack([&] { expr_inner(e, scope); });
    }

    // Defaults and annotations are evaluated where the function is defined, while the parameters
    // belong to its own scope. For `def f(a=b)`, b is marked USED in the outer scope and a is
    // marked PARAM in the inner one.
    void parameters(const Arguments* a, Scope* outer, Scope* inner) {
        exprs(a->defaults, outer);
        exprs(a->kw_defaults, outer);
        auto each = [&](const Arg* p) {
            // The `*args` and `**kwargs` slots are null when the signature has none.
            if (!p) return;
            add(inner, p->arg, PARAM);
            opt(p->annotation, outer);
        };
        for (const Arg* p : a->posonlyargs) each(p);
        for (const Arg* p : a->args) each(p);
        each(a->vararg);
        for (const Arg* p : a->kwonlyargs) each(p);
        each(a->kwarg);
    }

    // Walks each child of a node in the node's own scope.
    struct Children {
        ScopeChecker& checker;
        Scope* scope;
        void operator()(Stmt* s) const { checker.statement(s, scope); }
        void operator()(Expr* e) const { checker.expr(e, scope); }
        void operator()(Pattern* p) const { checker.pattern(p, scope); }
    };
    // Once an error is set no further statement is entered, so the rest of the tree is passed over
    // quickly.
    void statement(Stmt* s, Scope* scope) {
        if (error_.empty()) grow_stack([&] { stmt(s, scope); });
    }

    void pattern(Pattern* p, Scope* scope);
    void stmt(Stmt* s, Scope* scope);
    void expr_inner(Expr* e, Scope* scope);
    void comprehension(Span<Comprehension*> generators, Span<Expr*> elts, Scope* scope);

    const SymbolTable& symbols_;
    // Scopes stay here after their bodies have been walked, because run() goes through them all
    // again to resolve nonlocals.
    std::deque<Scope> scopes_;
    std::string error_;
};

// Three kinds of pattern bind a name of their own, and an absent name, as in the wildcard, adds
// nothing. The children are walked for every kind, which reaches nested patterns and marks names
// in value and class patterns as used.
void ScopeChecker::pattern(Pattern* p, Scope* scope) {
    switch (p->kind) {
    case PatternKind::MatchMapping: add_name(scope, p->as<MatchMapping>()->rest, ASSIGNED); break;
    case PatternKind::MatchStar: add_name(scope, p->as<MatchStar>()->name, ASSIGNED); break;
    case PatternKind::MatchAs: add_name(scope, p->as<MatchAs>()->name, ASSIGNED); break;
    default: break;
    }
    for_each_child(p, Children{*this, scope});
}

void ScopeChecker::stmt(Stmt* s, Scope* scope) {
    switch (s->kind) {
    case StmtKind::FunctionDef:
    case StmtKind::AsyncFunctionDef: {
        auto* f = s->as<FunctionDef>();
        exprs(f->decorator_list, scope);
        Scope* inner = open(ScopeKind::Function, scope);
        parameters(f->args, scope, inner);
        opt(f->returns, scope);
        // The function's name is bound in the scope around it, so a later `global f` in that same
        // scope is refused as coming after an assignment.
        add(scope, f->name, ASSIGNED);
        body(f->body, inner);
        return;
    }
    case StmtKind::ClassDef: {
        auto* c = s->as<ClassDef>();
        exprs(c->decorator_list, scope);
        exprs(c->bases, scope);
        for (Keyword* k : c->keywords) expr(k->value, scope);
        add(scope, c->name, ASSIGNED);
        Scope* inner = open(ScopeKind::Class, scope);
        // This replaces the prefix inherited from an outer class. Decorators, bases and keywords
        // were walked in the outer scope, so they keep the outer prefix.
        inner->private_class = mangle::private_prefix(text(c->written_name));
        body(c->body, inner);
        return;
    }
    case StmtKind::AnnAssign: {
        auto* a = s->as<AnnAssign>();
        // A target that is not a simple name, such as `a.b: int`, is walked as an ordinary
        // expression and gets no ANNOTATED bit.
        if (a->target->kind == ExprKind::Name && a->simple) {
            Symbol name = a->target->as<Name>()->id;
            std::uint8_t flags = scope->names[name.id];
            if (flags & (GLOBAL | NONLOCAL))
                return fail(fill("annotated name '{}' can't be {}", text(name),
                                 flags & GLOBAL ? "global" : "nonlocal"));
            // Both bits are set, and declare() tests ANNOTATED before ASSIGNED, so a later
            // declaration gets the message about annotation.
            add(scope, name, ANNOTATED | ASSIGNED);
        } else {
            expr(a->target, scope);
        }
        expr(a->annotation, scope);
        opt(a->value, scope);
        return;
    }
    case StmtKind::Try:
    case StmtKind::TryStar:
        for (ExceptHandler* h : s->as<Try>()->handlers) add_name(scope, h->name, ASSIGNED);
        break;
    case StmtKind::Import:
    case StmtKind::ImportFrom: {
        Span<Alias*> names =
            s->kind == StmtKind::Import ? s->as<Import>()->names : s->as<ImportFrom>()->names;
        // A star import gives no names that could be recorded.
        for (Alias* a : names)
            if (text(a->bound) != "*") add(scope, a->bound, IMPORTED);
        return;
    }
    case StmtKind::Global: declare(scope, s->as<Global>()->names, true); return;
    case StmtKind::Nonlocal:
        // No function encloses the module, so this is refused at once instead of being left for
        // run() to resolve.
        if (scope->kind == ScopeKind::Module)
            return fail("nonlocal declaration not allowed at module level");
        declare(scope, s->as<Nonlocal>()->names, false);
        return;
    default: break;
    }
    for_each_child(s, Children{*this, scope});
}

// In `[y for x in xs for y in x]`, xs is read in the enclosing scope, while x, y and the second
// iterable belong to the comprehension's own scope.
void ScopeChecker::comprehension(Span<Comprehension*> generators, Span<Expr*> elts, Scope* scope) {
    Scope* inner = open(ScopeKind::Comprehension, scope);
    for (std::size_t k = 0; k < generators.size; ++k) {
        Comprehension* g = generators[k];
        // The first iterable is evaluated in the enclosing scope.
        expr(g->iter, k == 0 ? scope : inner);
        expr(g->target, inner);
        exprs(g->ifs, inner);
    }
    exprs(elts, inner);
}

void ScopeChecker::expr_inner(Expr* e, Scope* scope) {
    switch (e->kind) {
    case ExprKind::NamedExpr: {
        expr(e->as<NamedExpr>()->value, scope);
        // The target binds in the nearest scope that is not a comprehension.
        Scope* target = scope;
        while (target->kind == ScopeKind::Comprehension && target->parent) target = target->parent;
        // With `[y := f(x) for x in xs]` inside a function, y is recorded in that function, so a
        // nested function may declare it nonlocal.
        add(target, e->as<NamedExpr>()->target->as<Name>()->id, ASSIGNED);
        return;
    }
    // A lambda gets a function scope like a def, but it binds no name in the scope around it.
    case ExprKind::Lambda: {
        auto* l = e->as<Lambda>();
        Scope* inner = open(ScopeKind::Function, scope);
        parameters(l->args, scope, inner);
        expr(l->body, inner);
        return;
    }
    case ExprKind::ListComp:
        // A span of length one over the single element lets the comprehension forms share one
        // routine.
        comprehension(e->as<ListComp>()->generators, Span<Expr*>{&e->as<ListComp>()->elt, 1},
                      scope);
        return;
    case ExprKind::SetComp:
        comprehension(e->as<SetComp>()->generators, Span<Expr*>{&e->as<SetComp>()->elt, 1}, scope);
        return;
    case ExprKind::DictComp:
        // The span starts at key and takes in the pointer stored right after it, so this depends
        // on the order of the fields in DictComp.
        comprehension(e->as<DictComp>()->generators, Span<Expr*>{&e->as<DictComp>()->key, 2},
                      scope);
        return;
    case ExprKind::GeneratorExp:
        comprehension(e->as<GeneratorExp>()->generators,
                      Span<Expr*>{&e->as<GeneratorExp>()->elt, 1}, scope);
        return;
    case ExprKind::Name: {
        auto* n = e->as<Name>();
        // Every context other than Load counts as a binding, so `del x` marks x as ASSIGNED, not
        // USED.
        add(scope, n->id, n->ctx == ExprContext::Load ? USED : ASSIGNED);
        return;
    }
    default: for_each_child(e, Children{*this, scope}); return;
    }
}

} // namespace

// An empty result means that no rule was broken. Each call uses a fresh checker, so nothing
// carries over from one tree to the next.
std::string check_scope_rules(const Tree& tree, const SymbolTable& symbols) {
    return ScopeChecker(symbols).run(tree);
}

} // namespace quorvane::parser

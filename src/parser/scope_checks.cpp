// The declaration rules CPython's symbol table enforces: `global` and `nonlocal` after a use
// or binding of the name, on a parameter or an annotated name, and `nonlocal` names that no
// enclosing function binds. Names are collected per scope in source order, and `nonlocal`
// declarations are resolved once every scope is complete.
#include <deque>
#include <unordered_map>
#include <vector>

#include "parser/checks.hpp"
#include "runtime/stack.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"

namespace quorvane::parser {

using namespace ast;

namespace {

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

struct Scope {
    ScopeKind kind;
    Scope* parent;
    std::unordered_map<std::uint32_t, std::uint8_t> names;
    std::vector<Symbol> nonlocals;
};

class ScopeChecker {
public:
    explicit ScopeChecker(const SymbolTable& symbols) : symbols_(symbols) {}

    std::string run(const Tree& tree) {
        Scope* module = open(ScopeKind::Module, nullptr);
        body(tree.body, module);
        if (!error_.empty()) return error_;
        for (Scope& scope : scopes_) {
            for (Symbol name : scope.nonlocals) {
                if (scope.names[name.id] & GLOBAL)
                    return fill("name '{}' is nonlocal and global", text(name));
                if (!bound_in_enclosing_function(scope.parent, name))
                    return fill("no binding for nonlocal '{}' found", text(name));
            }
        }
        return {};
    }

private:
    std::string_view text(Symbol s) const { return symbols_.text(s); }

    Scope* open(ScopeKind kind, Scope* parent) {
        scopes_.push_back(Scope{kind, parent, {}, {}});
        return &scopes_.back();
    }

    void fail(std::string message) {
        if (error_.empty()) error_ = std::move(message);
    }

    // A class gives the methods defined in it an implicit `__class__` cell.
    static bool bound_in_enclosing_function(const Scope* scope, Symbol name) {
        for (; scope; scope = scope->parent) {
            if (scope->kind == ScopeKind::Class) {
                if (name == SYM___class__) return true;
                continue;
            }
            if (scope->kind == ScopeKind::Module) return false;
            auto it = scope->names.find(name.id);
            if (it == scope->names.end()) continue;
            if (it->second & GLOBAL) return false;
            if (it->second & (PARAM | ASSIGNED | IMPORTED | NONLOCAL | ANNOTATED)) return true;
        }
        return false;
    }

    void add(Scope* scope, Symbol name, std::uint8_t flag) { scope->names[name.id] |= flag; }

    void add_name(Scope* scope, const OptName& name, std::uint8_t flag) {
        if (name.present) add(scope, name.name, flag);
    }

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
        for (Stmt* s : stmts) {
            if (!error_.empty()) return;
            grow_stack([&] { stmt(s, scope); });
        }
    }
    void exprs(Span<Expr*> items, Scope* scope) {
        for (Expr* e : items)
            if (e) expr(e, scope);
    }
    void opt(Expr* e, Scope* scope) {
        if (e) expr(e, scope);
    }
    void expr(Expr* e, Scope* scope) {
        grow_stack([&] { expr_inner(e, scope); });
    }

    void parameters(const Arguments* a, Scope* outer, Scope* inner) {
        exprs(a->defaults, outer);
        exprs(a->kw_defaults, outer);
        auto each = [&](const Arg* p) {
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

    void pattern(Pattern* p, Scope* scope);
    void stmt(Stmt* s, Scope* scope);
    void expr_inner(Expr* e, Scope* scope);
    void comprehension(Span<Comprehension*> generators, Span<Expr*> elts, Scope* scope);

    const SymbolTable& symbols_;
    std::deque<Scope> scopes_;
    std::string error_;
};

void ScopeChecker::pattern(Pattern* p, Scope* scope) {
    switch (p->kind) {
    case PatternKind::MatchValue: expr(p->as<MatchValue>()->value, scope); return;
    case PatternKind::MatchSingleton: return;
    case PatternKind::MatchSequence:
        for (Pattern* q : p->as<MatchSequence>()->patterns) pattern(q, scope);
        return;
    case PatternKind::MatchMapping:
        exprs(p->as<MatchMapping>()->keys, scope);
        for (Pattern* q : p->as<MatchMapping>()->patterns) pattern(q, scope);
        add_name(scope, p->as<MatchMapping>()->rest, ASSIGNED);
        return;
    case PatternKind::MatchClass:
        expr(p->as<MatchClass>()->cls, scope);
        for (Pattern* q : p->as<MatchClass>()->patterns) pattern(q, scope);
        for (Pattern* q : p->as<MatchClass>()->kwd_patterns) pattern(q, scope);
        return;
    case PatternKind::MatchStar: add_name(scope, p->as<MatchStar>()->name, ASSIGNED); return;
    case PatternKind::MatchAs:
        if (p->as<MatchAs>()->pattern) pattern(p->as<MatchAs>()->pattern, scope);
        add_name(scope, p->as<MatchAs>()->name, ASSIGNED);
        return;
    case PatternKind::MatchOr:
        for (Pattern* q : p->as<MatchOr>()->patterns) pattern(q, scope);
        return;
    }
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
        body(c->body, open(ScopeKind::Class, scope));
        return;
    }
    case StmtKind::Return: opt(s->as<Return>()->value, scope); return;
    case StmtKind::Delete: exprs(s->as<Delete>()->targets, scope); return;
    case StmtKind::Assign:
        expr(s->as<Assign>()->value, scope);
        exprs(s->as<Assign>()->targets, scope);
        return;
    case StmtKind::TypeAlias:
        expr(s->as<TypeAlias>()->name, scope);
        expr(s->as<TypeAlias>()->value, scope);
        return;
    case StmtKind::AugAssign:
        expr(s->as<AugAssign>()->value, scope);
        expr(s->as<AugAssign>()->target, scope);
        return;
    case StmtKind::AnnAssign: {
        auto* a = s->as<AnnAssign>();
        if (a->target->kind == ExprKind::Name && a->simple) {
            Symbol name = a->target->as<Name>()->id;
            std::uint8_t flags = scope->names[name.id];
            if (flags & (GLOBAL | NONLOCAL))
                return fail(fill("annotated name '{}' can't be {}", text(name),
                                 flags & GLOBAL ? "global" : "nonlocal"));
            add(scope, name, ANNOTATED | ASSIGNED);
        } else {
            expr(a->target, scope);
        }
        expr(a->annotation, scope);
        opt(a->value, scope);
        return;
    }
    case StmtKind::For:
    case StmtKind::AsyncFor: {
        auto* f = s->as<For>();
        expr(f->iter, scope);
        expr(f->target, scope);
        body(f->body, scope);
        body(f->orelse, scope);
        return;
    }
    case StmtKind::While:
        expr(s->as<While>()->test, scope);
        body(s->as<While>()->body, scope);
        body(s->as<While>()->orelse, scope);
        return;
    case StmtKind::If:
        expr(s->as<If>()->test, scope);
        body(s->as<If>()->body, scope);
        body(s->as<If>()->orelse, scope);
        return;
    case StmtKind::With:
    case StmtKind::AsyncWith:
        for (WithItem* item : s->as<With>()->items) {
            expr(item->context_expr, scope);
            opt(item->optional_vars, scope);
        }
        body(s->as<With>()->body, scope);
        return;
    case StmtKind::Match:
        expr(s->as<Match>()->subject, scope);
        for (MatchCase* c : s->as<Match>()->cases) {
            pattern(c->pattern, scope);
            opt(c->guard, scope);
            body(c->body, scope);
        }
        return;
    case StmtKind::Raise:
        opt(s->as<Raise>()->exc, scope);
        opt(s->as<Raise>()->cause, scope);
        return;
    case StmtKind::Try:
    case StmtKind::TryStar: {
        auto* t = s->as<Try>();
        body(t->body, scope);
        for (ExceptHandler* h : t->handlers) {
            opt(h->type, scope);
            add_name(scope, h->name, ASSIGNED);
            body(h->body, scope);
        }
        body(t->orelse, scope);
        body(t->finalbody, scope);
        return;
    }
    case StmtKind::Assert:
        expr(s->as<Assert>()->test, scope);
        opt(s->as<Assert>()->msg, scope);
        return;
    case StmtKind::Import:
    case StmtKind::ImportFrom: {
        Span<Alias*> names =
            s->kind == StmtKind::Import ? s->as<Import>()->names : s->as<ImportFrom>()->names;
        for (Alias* a : names)
            if (text(a->bound) != "*") add(scope, a->bound, IMPORTED);
        return;
    }
    case StmtKind::Global: declare(scope, s->as<Global>()->names, true); return;
    case StmtKind::Nonlocal:
        if (scope->kind == ScopeKind::Module)
            return fail("nonlocal declaration not allowed at module level");
        declare(scope, s->as<Nonlocal>()->names, false);
        return;
    case StmtKind::Expr: expr(s->as<ExprStmt>()->value, scope); return;
    case StmtKind::Pass:
    case StmtKind::Break:
    case StmtKind::Continue: return;
    }
}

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
    case ExprKind::BoolOp: exprs(e->as<BoolOp>()->values, scope); return;
    case ExprKind::NamedExpr: {
        expr(e->as<NamedExpr>()->value, scope);
        // The target binds in the nearest scope that is not a comprehension.
        Scope* target = scope;
        while (target->kind == ScopeKind::Comprehension && target->parent) target = target->parent;
        add(target, e->as<NamedExpr>()->target->as<Name>()->id, ASSIGNED);
        return;
    }
    case ExprKind::BinOp:
        expr(e->as<BinOp>()->left, scope);
        expr(e->as<BinOp>()->right, scope);
        return;
    case ExprKind::UnaryOp: expr(e->as<UnaryOp>()->operand, scope); return;
    case ExprKind::Lambda: {
        auto* l = e->as<Lambda>();
        Scope* inner = open(ScopeKind::Function, scope);
        parameters(l->args, scope, inner);
        expr(l->body, inner);
        return;
    }
    case ExprKind::IfExp:
        expr(e->as<IfExp>()->test, scope);
        expr(e->as<IfExp>()->body, scope);
        expr(e->as<IfExp>()->orelse, scope);
        return;
    case ExprKind::Dict:
        exprs(e->as<Dict>()->keys, scope);
        exprs(e->as<Dict>()->values, scope);
        return;
    case ExprKind::Set: exprs(e->as<Set>()->elts, scope); return;
    case ExprKind::ListComp:
        comprehension(e->as<ListComp>()->generators, Span<Expr*>{&e->as<ListComp>()->elt, 1},
                      scope);
        return;
    case ExprKind::SetComp:
        comprehension(e->as<SetComp>()->generators, Span<Expr*>{&e->as<SetComp>()->elt, 1}, scope);
        return;
    case ExprKind::DictComp:
        comprehension(e->as<DictComp>()->generators, Span<Expr*>{&e->as<DictComp>()->key, 2},
                      scope);
        return;
    case ExprKind::GeneratorExp:
        comprehension(e->as<GeneratorExp>()->generators,
                      Span<Expr*>{&e->as<GeneratorExp>()->elt, 1}, scope);
        return;
    case ExprKind::Await: expr(e->as<Await>()->value, scope); return;
    case ExprKind::Yield: opt(e->as<Yield>()->value, scope); return;
    case ExprKind::YieldFrom: expr(e->as<YieldFrom>()->value, scope); return;
    case ExprKind::Compare:
        expr(e->as<Compare>()->left, scope);
        exprs(e->as<Compare>()->comparators, scope);
        return;
    case ExprKind::Call:
        expr(e->as<Call>()->func, scope);
        exprs(e->as<Call>()->args, scope);
        for (Keyword* k : e->as<Call>()->keywords) expr(k->value, scope);
        return;
    case ExprKind::FormattedValue:
        expr(e->as<FormattedValue>()->value, scope);
        opt(e->as<FormattedValue>()->format_spec, scope);
        return;
    case ExprKind::JoinedStr: exprs(e->as<JoinedStr>()->values, scope); return;
    case ExprKind::Constant: return;
    case ExprKind::Attribute: expr(e->as<Attribute>()->value, scope); return;
    case ExprKind::Subscript:
        expr(e->as<Subscript>()->value, scope);
        expr(e->as<Subscript>()->slice, scope);
        return;
    case ExprKind::Starred: expr(e->as<Starred>()->value, scope); return;
    case ExprKind::Name: {
        auto* n = e->as<Name>();
        add(scope, n->id, n->ctx == ExprContext::Load ? USED : ASSIGNED);
        return;
    }
    case ExprKind::List: exprs(e->as<List>()->elts, scope); return;
    case ExprKind::Tuple: exprs(e->as<Tuple>()->elts, scope); return;
    case ExprKind::Slice:
        opt(e->as<Slice>()->lower, scope);
        opt(e->as<Slice>()->upper, scope);
        opt(e->as<Slice>()->step, scope);
        return;
    }
}

} // namespace

std::string check_scope_rules(const Tree& tree, const SymbolTable& symbols) {
    return ScopeChecker(symbols).run(tree);
}

} // namespace quorvane::parser

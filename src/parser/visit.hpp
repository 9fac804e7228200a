// The one walk over the children of a syntax node. Passes over the tree (compile-time checks,
// scope analysis, private-name mangling) handle the nodes they treat specially and hand every
// other node to `for_each_child`, so the shape of the tree is spelt out once.
//
// `visit` is called with each child Stmt*, Expr* and Pattern* (never null), in the order of the
// fields of Python's `ast` node, which is the order CPython's symbol table visits them: `test`
// before `body` in `body if test else orelse`, every key of a dict display before its values,
// and targets before values in assignments. Holders that are no node (arguments, keywords,
// comprehension clauses, with items, except handlers, match cases) are opened in place;
// identifiers are no children.
#pragma once

#include "parser/ast.hpp"

namespace quorvane::ast {

namespace visit_detail {

// Skips null entries, so a list that keeps a null as a placeholder, such as `kw_defaults` or the
// keys of a dict display, can be passed as it is. The visitor gets a copy of each pointer:
// assigning to it would not change the span.
template <typename Node, typename Visit>
void each(Span<Node*> nodes, Visit& visit) {
    for (Node* n : nodes)
        if (n) visit(n);
}

// For fields that may be absent. Fields the callers pass straight to `visit` must be non-null,
// because no check stands between them and the visitor.
template <typename Node, typename Visit>
void opt(Node* n, Visit& visit) {
    if (n) visit(n);
}

// Takes an `Arguments` that must exist even for a function without parameters, since `a` is read
// unchecked; `vararg` and `kwarg` may be null. Parameters themselves are not visited, only their
// annotations and defaults. For `def f(a: A = 1, *b: B, c: C = 2, d, **e: E)` the visitor gets A,
// B, C, 2, E, 1: the null default of `d` is skipped and the positional default comes last.
template <typename Visit>
void arguments(Arguments* a, Visit& visit) {
    auto annotation = [&](Arg* p) {
        if (p) opt(p->annotation, visit);
    };
    for (Arg* p : a->posonlyargs) annotation(p);
    for (Arg* p : a->args) annotation(p);
    annotation(a->vararg);
    for (Arg* p : a->kwonlyargs) annotation(p);
    each(a->kw_defaults, visit);
    annotation(a->kwarg);
    each(a->defaults, visit);
}

template <typename Visit>
void keywords(Span<Keyword*> keywords, Visit& visit) {
    for (Keyword* k : keywords) visit(k->value);
}

// Finishes one clause before opening the next: `for x in a if p for y in b` gives x, a, p, y, b.
// Whether a clause is async is not passed on.
template <typename Visit>
void generators(Span<Comprehension*> generators, Visit& visit) {
    for (Comprehension* c : generators) {
        visit(c->target);
        visit(c->iter);
        each(c->ifs, visit);
    }
}

} // namespace visit_detail

// Goes one level deep; a pass reaches the whole tree only if its visitor calls `for_each_child`
// again. The visitor must accept each node type that can occur below, so it is usually generic or
// overloaded. The helpers take it by reference, so state it gathers carries over from child to
// child.
template <typename Visit>
void for_each_child(Stmt* s, Visit&& visit) {
    using namespace visit_detail;
    // There is no default case, so a kind added to the enum without a case here would be passed
    // over without visiting its children, unless compiler warnings for switches report it.
    switch (s->kind) {
    case StmtKind::FunctionDef:
    case StmtKind::AsyncFunctionDef: {
        // Both kinds are read through one node type, and the visitor is not told which it was; a
        // pass that cares must look at `kind` first. Decorators, defaults and body arrive in one
        // sequence, although the body belongs to a new scope, so a scope-aware pass has to treat
        // functions itself.
        auto* f = s->as<FunctionDef>();
        each(f->decorator_list, visit);
        arguments(f->args, visit);
        opt(f->returns, visit);
        each(f->body, visit);
        return;
    }
    case StmtKind::ClassDef: {
        auto* c = s->as<ClassDef>();
        each(c->decorator_list, visit);
        each(c->bases, visit);
        keywords(c->keywords, visit);
        each(c->body, visit);
        return;
    }
    case StmtKind::Return: opt(s->as<Return>()->value, visit); return;
    case StmtKind::Delete: each(s->as<Delete>()->targets, visit); return;
    case StmtKind::Assign:
        each(s->as<Assign>()->targets, visit);
        visit(s->as<Assign>()->value);
        return;
    case StmtKind::AugAssign:
        visit(s->as<AugAssign>()->target);
        visit(s->as<AugAssign>()->value);
        return;
    case StmtKind::AnnAssign: {
        auto* a = s->as<AnnAssign>();
        visit(a->target);
        visit(a->annotation);
        opt(a->value, visit);
        return;
    }
    case StmtKind::For:
    case StmtKind::AsyncFor: {
        auto* f = s->as<For>();
        visit(f->target);
        visit(f->iter);
        each(f->body, visit);
        each(f->orelse, visit);
        return;
    }
    case StmtKind::While: {
        auto* w = s->as<While>();
        visit(w->test);
        each(w->body, visit);
        each(w->orelse, visit);
        return;
    }
    case StmtKind::If: {
        auto* i = s->as<If>();
        visit(i->test);
        each(i->body, visit);
        each(i->orelse, visit);
        return;
    }
    case StmtKind::With:
    case StmtKind::AsyncWith: {
        auto* w = s->as<With>();
        // Each item's target follows its own context expression, so `with a as x, b as y` gives a,
        // x, b, y.
        for (WithItem* item : w->items) {
            visit(item->context_expr);
            opt(item->optional_vars, visit);
        }
        each(w->body, visit);
        return;
    }
    case StmtKind::Match: {
        auto* m = s->as<Match>();
        visit(m->subject);
        // The pattern comes before the guard and body that can use the names it captures.
        for (MatchCase* c : m->cases) {
            visit(c->pattern);
            opt(c->guard, visit);
            each(c->body, visit);
        }
        return;
    }
    case StmtKind::Raise:
        opt(s->as<Raise>()->exc, visit);
        opt(s->as<Raise>()->cause, visit);
        return;
    case StmtKind::Try:
    case StmtKind::TryStar: {
        auto* t = s->as<Try>();
        each(t->body, visit);
        // A bare `except:` has a null type. Handler bodies follow the try body with no mark
        // between them, so a pass that needs the boundaries must handle the statement itself.
        for (ExceptHandler* h : t->handlers) {
            opt(h->type, visit);
            each(h->body, visit);
        }
        each(t->orelse, visit);
        each(t->finalbody, visit);
        return;
    }
    case StmtKind::Assert:
        visit(s->as<Assert>()->test);
        opt(s->as<Assert>()->msg, visit);
        return;
    case StmtKind::Expr: visit(s->as<ExprStmt>()->value); return;
    // These hold names only, so a pass that tracks bindings has to handle them before calling
    // here.
    case StmtKind::Import:
    case StmtKind::ImportFrom:
    case StmtKind::Global:
    case StmtKind::Nonlocal:
    case StmtKind::Pass:
    case StmtKind::Break:
    case StmtKind::Continue: return;
    }
}

template <typename Visit>
void for_each_child(Expr* e, Visit&& visit) {
    using namespace visit_detail;
    switch (e->kind) {
    case ExprKind::BoolOp: each(e->as<BoolOp>()->values, visit); return;
    case ExprKind::NamedExpr:
        visit(e->as<NamedExpr>()->target);
        visit(e->as<NamedExpr>()->value);
        return;
    case ExprKind::BinOp:
        visit(e->as<BinOp>()->left);
        visit(e->as<BinOp>()->right);
        return;
    case ExprKind::UnaryOp: visit(e->as<UnaryOp>()->operand); return;
    // Defaults are evaluated in the enclosing scope and the body in the lambda's own, yet both
    // arrive here alike.
    case ExprKind::Lambda:
        arguments(e->as<Lambda>()->args, visit);
        visit(e->as<Lambda>()->body);
        return;
    case ExprKind::IfExp:
        visit(e->as<IfExp>()->test);
        visit(e->as<IfExp>()->body);
        visit(e->as<IfExp>()->orelse);
        return;
    case ExprKind::Dict:
        // An unpacked mapping has a null key: `{a: 1, **b, c: 2}` gives a, c, 1, b, 2. Keys and
        // values therefore cannot be paired by counting calls.
        each(e->as<Dict>()->keys, visit);
        each(e->as<Dict>()->values, visit);
        return;
    case ExprKind::Set: each(e->as<Set>()->elts, visit); return;
    case ExprKind::ListComp:
        // The element arrives before the clauses that bind its names, so a pass that needs
        // bindings first cannot rely on this order.
        visit(e->as<ListComp>()->elt);
        generators(e->as<ListComp>()->generators, visit);
        return;
    case ExprKind::SetComp:
        visit(e->as<SetComp>()->elt);
        generators(e->as<SetComp>()->generators, visit);
        return;
    case ExprKind::DictComp:
        visit(e->as<DictComp>()->key);
        visit(e->as<DictComp>()->value);
        generators(e->as<DictComp>()->generators, visit);
        return;
    case ExprKind::GeneratorExp:
        visit(e->as<GeneratorExp>()->elt);
        generators(e->as<GeneratorExp>()->generators, visit);
        return;
    case ExprKind::Await: visit(e->as<Await>()->value); return;
    case ExprKind::Yield: opt(e->as<Yield>()->value, visit); return;
    case ExprKind::YieldFrom: visit(e->as<YieldFrom>()->value); return;
    case ExprKind::Compare:
        visit(e->as<Compare>()->left);
        each(e->as<Compare>()->comparators, visit);
        return;
    case ExprKind::Call:
        // Keyword values come after all positional arguments whatever the source order: `f(k=1,
        // *a)` gives f, `*a`, 1.
        visit(e->as<Call>()->func);
        each(e->as<Call>()->args, visit);
        keywords(e->as<Call>()->keywords, visit);
        return;
    case ExprKind::FormattedValue:
        visit(e->as<FormattedValue>()->value);
        // The format spec is an expression too, so names nested in it are reached when the visitor
        // descends.
        opt(e->as<FormattedValue>()->format_spec, visit);
        return;
    case ExprKind::JoinedStr: each(e->as<JoinedStr>()->values, visit); return;
    case ExprKind::Attribute: visit(e->as<Attribute>()->value); return;
    case ExprKind::Subscript:
        visit(e->as<Subscript>()->value);
        visit(e->as<Subscript>()->slice);
        return;
    case ExprKind::Starred: visit(e->as<Starred>()->value); return;
    case ExprKind::List: each(e->as<List>()->elts, visit); return;
    case ExprKind::Tuple: each(e->as<Tuple>()->elts, visit); return;
    case ExprKind::Slice:
        // Absent bounds are skipped without a sign: `[::2]` gives only 2, and the visitor cannot
        // tell which bound it was.
        opt(e->as<Slice>()->lower, visit);
        opt(e->as<Slice>()->upper, visit);
        opt(e->as<Slice>()->step, visit);
        return;
    case ExprKind::Constant:
    case ExprKind::Name: return;
    }
}

template <typename Visit>
void for_each_child(Pattern* p, Visit&& visit) {
    using namespace visit_detail;
    switch (p->kind) {
    case PatternKind::MatchValue: visit(p->as<MatchValue>()->value); return;
    case PatternKind::MatchSequence: each(p->as<MatchSequence>()->patterns, visit); return;
    case PatternKind::MatchMapping:
        // The keys are expressions and the others patterns, so one call here hands the visitor
        // both types.
        each(p->as<MatchMapping>()->keys, visit);
        each(p->as<MatchMapping>()->patterns, visit);
        return;
    case PatternKind::MatchClass:
        visit(p->as<MatchClass>()->cls);
        each(p->as<MatchClass>()->patterns, visit);
        each(p->as<MatchClass>()->kwd_patterns, visit);
        return;
    // Null when nothing is matched beneath the name, as in a plain capture or the wildcard `_`.
    case PatternKind::MatchAs: opt(p->as<MatchAs>()->pattern, visit); return;
    case PatternKind::MatchOr: each(p->as<MatchOr>()->patterns, visit); return;
    case PatternKind::MatchSingleton:
    case PatternKind::MatchStar: return;
    }
}

} // namespace quorvane::ast

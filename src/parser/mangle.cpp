#include "parser/mangle.hpp"

#include "runtime/stack.hpp"

namespace quorvane::mangle {

using namespace ast;

namespace {

// The rewriter continues on a fresh segment below this much remaining stack.
constexpr std::size_t MANGLE_RED_ZONE = 512 * 1024;

void fold_stmt(PrivateNameMangler& m, Stmt* s) {
    grow_stack([&] { fold_stmt_inner(m, s); }, MANGLE_RED_ZONE);
}

void fold_body(PrivateNameMangler& m, Span<Stmt*> body) {
    for (Stmt* s : body) fold_stmt(m, s);
}

void fold_exprs(PrivateNameMangler& m, Span<Expr*> items) {
    for (Expr* e : items)
        if (e) fold_expr(m, e);
}

void fold_opt(PrivateNameMangler& m, Expr* e) {
    if (e) fold_expr(m, e);
}

void fold_name(PrivateNameMangler& m, OptName& n) {
    if (n.present) mangle_ident(m, n.name);
}

void fold_arg(PrivateNameMangler& m, Arg* a) {
    if (!a) return;
    mangle_ident(m, a->arg);
    fold_opt(m, a->annotation);
}

void fold_arguments(PrivateNameMangler& m, Arguments* a) {
    for (Arg* p : a->posonlyargs) fold_arg(m, p);
    for (Arg* p : a->args) fold_arg(m, p);
    fold_arg(m, a->vararg);
    for (Arg* p : a->kwonlyargs) fold_arg(m, p);
    fold_exprs(m, a->kw_defaults);
    fold_arg(m, a->kwarg);
    fold_exprs(m, a->defaults);
}

void fold_type_params(PrivateNameMangler& m, Span<TypeParam*> params) {
    for (TypeParam* p : params) {
        mangle_ident(m, p->name);
        fold_opt(m, p->bound);
    }
}

// Keyword names of calls are looked up on the callee as written, so only values change.
void fold_keywords(PrivateNameMangler& m, Span<Keyword*> keywords) {
    for (Keyword* k : keywords) fold_expr(m, k->value);
}

void fold_generators(PrivateNameMangler& m, Span<Comprehension*> generators) {
    for (Comprehension* c : generators) {
        fold_expr(m, c->target);
        fold_expr(m, c->iter);
        fold_exprs(m, c->ifs);
    }
}

void fold_pattern(PrivateNameMangler& m, Pattern* p) {
    grow_stack(
        [&] {
            switch (p->kind) {
            case PatternKind::MatchValue: fold_expr(m, p->as<MatchValue>()->value); break;
            case PatternKind::MatchSingleton: break;
            case PatternKind::MatchSequence:
                for (Pattern* q : p->as<MatchSequence>()->patterns) fold_pattern(m, q);
                break;
            case PatternKind::MatchMapping: {
                auto* mm = p->as<MatchMapping>();
                fold_exprs(m, mm->keys);
                for (Pattern* q : mm->patterns) fold_pattern(m, q);
                fold_name(m, mm->rest);
                break;
            }
            case PatternKind::MatchClass: {
                // Keyword attribute names are attribute lookups CPython leaves as written.
                auto* c = p->as<MatchClass>();
                fold_expr(m, c->cls);
                for (Pattern* q : c->patterns) fold_pattern(m, q);
                for (Pattern* q : c->kwd_patterns) fold_pattern(m, q);
                break;
            }
            case PatternKind::MatchStar: fold_name(m, p->as<MatchStar>()->name); break;
            case PatternKind::MatchAs:
                if (p->as<MatchAs>()->pattern) fold_pattern(m, p->as<MatchAs>()->pattern);
                fold_name(m, p->as<MatchAs>()->name);
                break;
            case PatternKind::MatchOr:
                for (Pattern* q : p->as<MatchOr>()->patterns) fold_pattern(m, q);
                break;
            }
        },
        MANGLE_RED_ZONE);
}

// Import names: a dotted module path is never rewritten; a plain one is, as is the name an
// import binds (inside class A, CPython imports `_A__m` for `import __m`, and binds `_A__a`
// for `import __a.b`).
void fold_alias(PrivateNameMangler& m, Alias* a) {
    if (m.symbols.text(a->name).find('.') == std::string_view::npos) mangle_ident(m, a->name);
    fold_name(m, a->asname);
    mangle_ident(m, a->bound);
}

} // namespace

void mangle_private_names(Span<Stmt*> body, SymbolTable& symbols) {
    PrivateNameMangler m{symbols, {}};
    fold_body(m, body);
}

void mangle_ident(PrivateNameMangler& m, Symbol& ident) {
    if (m.class_stack.empty() || m.class_stack.back().empty()) return;
    std::string_view text = m.symbols.text(ident);
    if (text.size() < 2 || !text.starts_with("__") || text.ends_with("__")) return;
    if (text.find('.') != std::string_view::npos) return;
    std::string mangled;
    mangled.reserve(1 + m.class_stack.back().size() + text.size());
    mangled.push_back('_');
    mangled += m.class_stack.back();
    mangled += text;
    ident = m.symbols.intern(mangled);
}

Stmt* fold_stmt_inner(PrivateNameMangler& m, Stmt* s) {
    switch (s->kind) {
    case StmtKind::FunctionDef:
    case StmtKind::AsyncFunctionDef: {
        auto* f = s->as<FunctionDef>();
        mangle_ident(m, f->name);
        fold_exprs(m, f->decorator_list);
        fold_arguments(m, f->args);
        fold_opt(m, f->returns);
        fold_type_params(m, f->type_params);
        fold_body(m, f->body);
        break;
    }
    case StmtKind::ClassDef: {
        auto* c = s->as<ClassDef>();
        std::string_view written = m.symbols.text(c->written_name);
        std::size_t skip = written.find_first_not_of('_');
        std::string stored(skip == std::string_view::npos ? std::string_view{}
                                                          : written.substr(skip));
        mangle_ident(m, c->name);
        fold_exprs(m, c->bases);
        fold_keywords(m, c->keywords);
        fold_exprs(m, c->decorator_list);
        fold_type_params(m, c->type_params);
        m.class_stack.push_back(std::move(stored));
        fold_body(m, c->body);
        m.class_stack.pop_back();
        break;
    }
    case StmtKind::Return: fold_opt(m, s->as<Return>()->value); break;
    case StmtKind::Delete: fold_exprs(m, s->as<Delete>()->targets); break;
    case StmtKind::Assign:
        fold_exprs(m, s->as<Assign>()->targets);
        fold_expr(m, s->as<Assign>()->value);
        break;
    case StmtKind::TypeAlias: {
        auto* t = s->as<TypeAlias>();
        fold_expr(m, t->name);
        fold_type_params(m, t->type_params);
        fold_expr(m, t->value);
        break;
    }
    case StmtKind::AugAssign:
        fold_expr(m, s->as<AugAssign>()->target);
        fold_expr(m, s->as<AugAssign>()->value);
        break;
    case StmtKind::AnnAssign:
        fold_expr(m, s->as<AnnAssign>()->target);
        fold_expr(m, s->as<AnnAssign>()->annotation);
        fold_opt(m, s->as<AnnAssign>()->value);
        break;
    case StmtKind::For:
    case StmtKind::AsyncFor: {
        auto* f = s->as<For>();
        fold_expr(m, f->target);
        fold_expr(m, f->iter);
        fold_body(m, f->body);
        fold_body(m, f->orelse);
        break;
    }
    case StmtKind::While:
        fold_expr(m, s->as<While>()->test);
        fold_body(m, s->as<While>()->body);
        fold_body(m, s->as<While>()->orelse);
        break;
    case StmtKind::If:
        fold_expr(m, s->as<If>()->test);
        fold_body(m, s->as<If>()->body);
        fold_body(m, s->as<If>()->orelse);
        break;
    case StmtKind::With:
    case StmtKind::AsyncWith:
        for (WithItem* item : s->as<With>()->items) {
            fold_expr(m, item->context_expr);
            fold_opt(m, item->optional_vars);
        }
        fold_body(m, s->as<With>()->body);
        break;
    case StmtKind::Match:
        fold_expr(m, s->as<Match>()->subject);
        for (MatchCase* c : s->as<Match>()->cases) {
            fold_pattern(m, c->pattern);
            fold_opt(m, c->guard);
            fold_body(m, c->body);
        }
        break;
    case StmtKind::Raise:
        fold_opt(m, s->as<Raise>()->exc);
        fold_opt(m, s->as<Raise>()->cause);
        break;
    case StmtKind::Try:
    case StmtKind::TryStar: {
        auto* t = s->as<Try>();
        fold_body(m, t->body);
        for (ExceptHandler* h : t->handlers) {
            fold_opt(m, h->type);
            fold_name(m, h->name);
            fold_body(m, h->body);
        }
        fold_body(m, t->orelse);
        fold_body(m, t->finalbody);
        break;
    }
    case StmtKind::Assert:
        fold_expr(m, s->as<Assert>()->test);
        fold_opt(m, s->as<Assert>()->msg);
        break;
    case StmtKind::Import:
        for (Alias* a : s->as<Import>()->names) fold_alias(m, a);
        break;
    case StmtKind::ImportFrom: {
        auto* f = s->as<ImportFrom>();
        if (f->module.present && m.symbols.text(f->module.name).find('.') == std::string_view::npos)
            mangle_ident(m, f->module.name);
        for (Alias* a : f->names) fold_alias(m, a);
        break;
    }
    case StmtKind::Global:
        for (Symbol& name : s->as<Global>()->names) mangle_ident(m, name);
        break;
    case StmtKind::Nonlocal:
        for (Symbol& name : s->as<Nonlocal>()->names) mangle_ident(m, name);
        break;
    case StmtKind::Expr: fold_expr(m, s->as<ExprStmt>()->value); break;
    case StmtKind::Pass:
    case StmtKind::Break:
    case StmtKind::Continue: break;
    }
    return s;
}

Expr* fold_expr(PrivateNameMangler& m, Expr* e) {
    grow_stack(
        [&] {
            switch (e->kind) {
            case ExprKind::BoolOp: fold_exprs(m, e->as<BoolOp>()->values); break;
            case ExprKind::NamedExpr:
                fold_expr(m, e->as<NamedExpr>()->target);
                fold_expr(m, e->as<NamedExpr>()->value);
                break;
            case ExprKind::BinOp:
                fold_expr(m, e->as<BinOp>()->left);
                fold_expr(m, e->as<BinOp>()->right);
                break;
            case ExprKind::UnaryOp: fold_expr(m, e->as<UnaryOp>()->operand); break;
            case ExprKind::Lambda:
                fold_arguments(m, e->as<Lambda>()->args);
                fold_expr(m, e->as<Lambda>()->body);
                break;
            case ExprKind::IfExp:
                fold_expr(m, e->as<IfExp>()->test);
                fold_expr(m, e->as<IfExp>()->body);
                fold_expr(m, e->as<IfExp>()->orelse);
                break;
            case ExprKind::Dict:
                fold_exprs(m, e->as<Dict>()->keys);
                fold_exprs(m, e->as<Dict>()->values);
                break;
            case ExprKind::Set: fold_exprs(m, e->as<Set>()->elts); break;
            case ExprKind::ListComp:
                fold_expr(m, e->as<ListComp>()->elt);
                fold_generators(m, e->as<ListComp>()->generators);
                break;
            case ExprKind::SetComp:
                fold_expr(m, e->as<SetComp>()->elt);
                fold_generators(m, e->as<SetComp>()->generators);
                break;
            case ExprKind::DictComp:
                fold_expr(m, e->as<DictComp>()->key);
                fold_expr(m, e->as<DictComp>()->value);
                fold_generators(m, e->as<DictComp>()->generators);
                break;
            case ExprKind::GeneratorExp:
                fold_expr(m, e->as<GeneratorExp>()->elt);
                fold_generators(m, e->as<GeneratorExp>()->generators);
                break;
            case ExprKind::Await: fold_expr(m, e->as<Await>()->value); break;
            case ExprKind::Yield: fold_opt(m, e->as<Yield>()->value); break;
            case ExprKind::YieldFrom: fold_expr(m, e->as<YieldFrom>()->value); break;
            case ExprKind::Compare:
                fold_expr(m, e->as<Compare>()->left);
                fold_exprs(m, e->as<Compare>()->comparators);
                break;
            case ExprKind::Call:
                fold_expr(m, e->as<Call>()->func);
                fold_exprs(m, e->as<Call>()->args);
                fold_keywords(m, e->as<Call>()->keywords);
                break;
            case ExprKind::FormattedValue:
                fold_expr(m, e->as<FormattedValue>()->value);
                fold_opt(m, e->as<FormattedValue>()->format_spec);
                break;
            case ExprKind::JoinedStr: fold_exprs(m, e->as<JoinedStr>()->values); break;
            case ExprKind::Constant: break;
            case ExprKind::Attribute:
                mangle_ident(m, e->as<Attribute>()->attr);
                fold_expr(m, e->as<Attribute>()->value);
                break;
            case ExprKind::Subscript:
                fold_expr(m, e->as<Subscript>()->value);
                fold_expr(m, e->as<Subscript>()->slice);
                break;
            case ExprKind::Starred: fold_expr(m, e->as<Starred>()->value); break;
            case ExprKind::Name: mangle_ident(m, e->as<Name>()->id); break;
            case ExprKind::List: fold_exprs(m, e->as<List>()->elts); break;
            case ExprKind::Tuple: fold_exprs(m, e->as<Tuple>()->elts); break;
            case ExprKind::Slice:
                fold_opt(m, e->as<Slice>()->lower);
                fold_opt(m, e->as<Slice>()->upper);
                fold_opt(m, e->as<Slice>()->step);
                break;
            }
        },
        MANGLE_RED_ZONE);
    return e;
}

} // namespace quorvane::mangle

/*
 * Walks the tree and replaces private identifiers in place, using a stack of class prefixes of
 * which only the innermost counts. Each fold function rewrites the names its own node holds, then
 * passes the child nodes back to the folds through for_each_child. Recursion goes through
 * grow_stack_or, and a refused segment is noted in the shared state. From then on the folds return
 * at once, so the walk unwinds without going deeper.
 */
#include "parser/mangle.hpp"

#include "parser/deeper.hpp"
#include "parser/visit.hpp"

namespace quorvane::mangle {

using namespace ast;

namespace {

// The rewriter continues on a fresh segment below this much remaining stack.
constexpr std::size_t MANGLE_RED_ZONE = 512 * 1024;

// Nested statements come back through here rather than straight to fold_stmt_inner, so each level
// of nesting gets its own stack check.
void fold_stmt(PrivateNameMangler& m, Stmt* s) {
    if (!m.refusal)
        grow_stack_or([&] { fold_stmt_inner(m, s); },
                      [&](std::uint64_t used) { m.refusal.note(used); }, MANGLE_RED_ZONE);
}

void fold_pattern(PrivateNameMangler& m, Pattern* p);

// Hands each child node to its rewriter.
struct Fold {
    PrivateNameMangler& m;
    void operator()(Stmt* s) const { fold_stmt(m, s); }
    void operator()(Expr* e) const { fold_expr(m, e); }
    void operator()(Pattern* p) const { fold_pattern(m, p); }
};

void fold_name(PrivateNameMangler& m, OptName& n) {
    if (n.present) mangle_ident(m, n.name);
}

// Changes the names alone; both callers go on to for_each_child for the child nodes.
void fold_parameter_names(PrivateNameMangler& m, Arguments* a) {
    for (Arg* p : a->posonlyargs) mangle_ident(m, p->arg);
    for (Arg* p : a->args) mangle_ident(m, p->arg);
    if (a->vararg) mangle_ident(m, a->vararg->arg);
    for (Arg* p : a->kwonlyargs) mangle_ident(m, p->arg);
    if (a->kwarg) mangle_ident(m, a->kwarg->arg);
}

// Keyword names of calls and class patterns are looked up as written: only values change.
void fold_pattern(PrivateNameMangler& m, Pattern* p) {
    if (m.refusal) return;
    grow_stack_or(
        [&] {
            // These three kinds can bind a name directly, and the name is optional in each.
            switch (p->kind) {
            case PatternKind::MatchMapping: fold_name(m, p->as<MatchMapping>()->rest); break;
            case PatternKind::MatchStar: fold_name(m, p->as<MatchStar>()->name); break;
            case PatternKind::MatchAs: fold_name(m, p->as<MatchAs>()->name); break;
            default: break;
            }
            for_each_child(p, Fold{m});
        },
        [&](std::uint64_t used) { m.refusal.note(used); }, MANGLE_RED_ZONE);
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

bool mangle_private_names(Span<Stmt*> body, SymbolTable& symbols, parser::StackRefusal& refusal) {
    // The class stack starts empty, so names outside a class statement stay as they are.
    PrivateNameMangler m{symbols, {}, {}};
    for (Stmt* s : body) fold_stmt(m, s);
    refusal = m.refusal;
    return !refusal;
}

namespace {

// An empty class_name means the class name had only underscores, and nothing is rewritten. The
// ending test also rules out `__` and `___`, while `__x_` counts as private because it ends in a
// single underscore.
bool is_private_name(std::string_view class_name, std::string_view text) {
    if (class_name.empty() || text.size() < 2) return false;
    if (!text.starts_with("__") || text.ends_with("__")) return false;
    return text.find('.') == std::string_view::npos;
}

} // namespace

// The result is a view into class_name and is valid only as long as that text. `__Foo` gives
// `Foo`, and `___` gives an empty view.
std::string_view private_prefix(std::string_view class_name) {
    std::size_t skip = class_name.find_first_not_of('_');
    return skip == std::string_view::npos ? std::string_view{} : class_name.substr(skip);
}

// class_name must already be stripped by private_prefix. The result then begins with a single
// underscore, so it is not private itself and a second rewriting would leave it alone.
std::string mangled_name(std::string_view class_name, std::string_view text) {
    if (!is_private_name(class_name, text)) return std::string(text);
    std::string mangled;
    mangled.reserve(1 + class_name.size() + text.size());
    mangled.push_back('_');
    mangled += class_name;
    mangled += text;
    return mangled;
}

Symbol mangled_symbol(SymbolTable& symbols, std::string_view class_name, Symbol s) {
    std::string_view text = symbols.text(s);
    // Names that need no change keep their symbol, which spares building and interning a string.
    if (!is_private_name(class_name, text)) return s;
    return symbols.intern(mangled_name(class_name, text));
}

void mangle_ident(PrivateNameMangler& m, Symbol& ident) {
    if (!m.class_stack.empty()) ident = mangled_symbol(m.symbols, m.class_stack.back(), ident);
}

// Function statements push nothing on the class stack, so a method's body, and any function nested
// in it, is still rewritten with the prefix of the class around it.
Stmt* fold_stmt_inner(PrivateNameMangler& m, Stmt* s) {
    switch (s->kind) {
    case StmtKind::FunctionDef:
    case StmtKind::AsyncFunctionDef: {
        auto* f = s->as<FunctionDef>();
        mangle_ident(m, f->name);
        fold_parameter_names(m, f->args);
        break;
    }
    case StmtKind::ClassDef: {
        auto* c = s->as<ClassDef>();
        // Taken from written_name, since the bound name can be a placeholder and is itself
        // rewritten on the next line.
        std::string stored(private_prefix(m.symbols.text(c->written_name)));
        mangle_ident(m, c->name);
        // Bases, keywords and decorators lie outside the new class, so they are folded before its
        // prefix is pushed. In class A, `class __B(__C)` binds `_A__B` and reads `_A__C`, while
        // `__x` in its body becomes `_B__x`.
        for (Expr* b : c->bases) fold_expr(m, b);
        for (Keyword* k : c->keywords) fold_expr(m, k->value);
        for (Expr* d : c->decorator_list) fold_expr(m, d);
        m.class_stack.push_back(std::move(stored));
        for (Stmt* b : c->body) fold_stmt(m, b);
        m.class_stack.pop_back();
        // Returns without the for_each_child below, which would walk the children again under the
        // outer prefix.
        return s;
    }
    case StmtKind::Try:
    case StmtKind::TryStar:
        // Fold takes only statements, expressions and patterns, so the name a handler binds has to
        // be rewritten here.
        for (ExceptHandler* h : s->as<Try>()->handlers) fold_name(m, h->name);
        break;
    case StmtKind::Import:
        for (Alias* a : s->as<Import>()->names) fold_alias(m, a);
        break;
    case StmtKind::ImportFrom: {
        auto* f = s->as<ImportFrom>();
        // A relative import may have no module name, and a dotted path stays as written.
        if (f->module.present && m.symbols.text(f->module.name).find('.') == std::string_view::npos)
            mangle_ident(m, f->module.name);
        for (Alias* a : f->names) fold_alias(m, a);
        break;
    }
    case StmtKind::Global:
        // The declared names must change in the same way as the Name nodes in the body, or the
        // declaration would no longer refer to them.
        for (Symbol& name : s->as<Global>()->names) mangle_ident(m, name);
        break;
    case StmtKind::Nonlocal:
        for (Symbol& name : s->as<Nonlocal>()->names) mangle_ident(m, name);
        break;
    default: break;
    }
    for_each_child(s, Fold{m});
    return s;
}

// Returns the same node it was given, even after a refusal; the changes are made inside it.
Expr* fold_expr(PrivateNameMangler& m, Expr* e) {
    if (m.refusal) return e;
    grow_stack_or(
        [&] {
            switch (e->kind) {
            case ExprKind::Lambda: fold_parameter_names(m, e->as<Lambda>()->args); break;
            case ExprKind::Attribute: mangle_ident(m, e->as<Attribute>()->attr); break;
            case ExprKind::Name: mangle_ident(m, e->as<Name>()->id); break;
            default: break;
            }
            for_each_child(e, Fold{m});
        },
        [&](std::uint64_t used) { m.refusal.note(used); }, MANGLE_RED_ZONE);
    return e;
}

} // namespace quorvane::mangle

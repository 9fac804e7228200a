#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "eval/code.hpp"
#include "parser/ast.hpp"
#include "parser/visit.hpp"
#include "runtime/memory.hpp"
#include "runtime/stack.hpp"
#include "runtime/symbol_names.hpp"
#include "security/validator.hpp"
#include "text/fill.hpp"

namespace quorvane::value {

eval::NameRef FunctionCode::lookup(Symbol name) const {
    auto it = std::lower_bound(names.begin(), names.end(), name.id,
                               [](const auto& e, std::uint32_t id) { return e.first.id < id; });
    if (it != names.end() && it->first == name) return it->second;
    return {};
}

namespace {

// Names made inside a function or lambda say "<locals>"; inside a class or comprehension not.
bool locals_part(eval::CodeKind kind) {
    return kind == eval::CodeKind::Function || kind == eval::CodeKind::Lambda;
}

} // namespace

std::string FunctionCode::qualname() const {
    std::size_t size = name.size();
    for (const FunctionCode* c = outer; c; c = c->outer)
        size += c->name.size() + (locals_part(c->kind) ? 10 : 1);
    std::string out(size, '.');
    std::size_t end = size;
    auto put = [&](std::string_view part) {
        end -= part.size();
        out.replace(end, part.size(), part);
    };
    put(name);
    for (const FunctionCode* c = outer; c; c = c->outer) {
        if (locals_part(c->kind))
            put(".<locals>.");
        else
            end -= 1;
        put(c->name);
    }
    return out;
}

} // namespace quorvane::value

namespace quorvane::eval {

namespace {

using namespace ast;

enum : std::uint16_t {
    BOUND = 1,
    USED = 2,
    GLOBAL = 4,
    NONLOCAL = 8,
    PARAM = 16,
    CAPTURED = 32,   // read by an inner scope as a free variable
    PASSED = 64,     // a free variable only handed on to inner scopes
    ITERATION = 128, // a comprehension's iteration variable
    ASSIGNED = 256,  // bound other than by an import, which `global` may still follow
};

// What one entry of `Scope::unbound_above` costs the memory account.
constexpr std::uint64_t UNBOUND_ENTRY_BYTES = 16;

struct Scope {
    Scope* parent = nullptr;
    FunctionCode* code = nullptr; // null for the module
    std::unordered_map<std::uint32_t, std::uint16_t> flags;
    std::vector<Symbol> order; // first-seen order, for a stable frame layout
    std::vector<Name*> name_nodes;
    std::unordered_map<std::uint32_t, NameRef> refs;
    // A class body handing on a free variable while binding the same name in its namespace:
    // where its inner scopes find the cell.
    std::unordered_map<std::uint32_t, NameRef> passed_refs;
    // Names no function scope above this one binds, found by walks that passed through it: a
    // later walk for one of them stops here, so each scope is walked once per distinct name.
    std::unordered_set<std::uint32_t> unbound_above;

    bool is_module() const { return code == nullptr; }
    bool is_class() const { return code && code->kind == CodeKind::Class; }
    bool is_comprehension() const { return code && code->kind == CodeKind::Comprehension; }
    std::uint16_t& flag(Symbol s) {
        auto [it, inserted] = flags.try_emplace(s.id, 0);
        if (inserted) order.push_back(s);
        return it->second;
    }
    std::uint16_t get(Symbol s) const {
        auto it = flags.find(s.id);
        return it == flags.end() ? 0 : it->second;
    }
};

class Analyser {
public:
    Analyser(Module& m, const SymbolTable& symbols) : module_(m), symbols_(symbols) {
        if (const value::Heap* h = value::current_heap()) {
            memory_used_ = h->accounted();
            memory_limit_ = h->limit();
        }
    }

    std::expected<void, error::InterpreterError> run() {
        Scope root;
        current_ = &root;
        body(module_.tree->body);
        if (over_limit()) return memory_failure();
        if (!error_.empty()) return fail();
        // Scopes were opened in depth-first order, so each comes after the scope enclosing it,
        // as resolution and layout need; walking the list keeps deep nesting off the stack.
        for (auto& scope : scopes_) resolve(*scope);
        if (over_limit()) return memory_failure();
        if (!error_.empty()) return fail();
        layout_and_patch(root);
        for (auto& scope : scopes_) layout_and_patch(*scope);
        return {};
    }

private:
    bool over_limit() const {
        return analysis_bytes_ > memory_limit_ - std::min(memory_used_, memory_limit_);
    }
    std::unexpected<error::InterpreterError> memory_failure() const {
        return std::unexpected(
            std::move(value::memory_limit_error(memory_used_ + analysis_bytes_, memory_limit_)
                          .interpreter_error()));
    }
    std::unexpected<error::InterpreterError> fail() {
        return std::unexpected(
            error::InterpreterError::with_message(error::ErrorKind::SyntaxError, error_));
    }
    void error(std::string message) {
        if (error_.empty()) error_ = std::move(message);
    }
    std::string_view text(Symbol s) const { return symbols_.text(s); }

    // ---- collection ----

    void bind(Symbol s) { current_->flag(s) |= BOUND | ASSIGNED; }
    void bind_import(Symbol s) { current_->flag(s) |= BOUND; }
    void use(Symbol s) { current_->flag(s) |= USED; }

    // The enclosing function, lambda, class or comprehension that prefixes a qualified name.
    const FunctionCode* qualname_outer() const {
        return current_ && !current_->is_module() ? current_->code : nullptr;
    }

    Scope* open(CodeKind kind, std::string_view name, void*& slot) {
        // The analysis keeps a scope and a code per function, lambda, class and comprehension;
        // they count against the memory limit while it runs.
        analysis_bytes_ += sizeof(Scope) + sizeof(FunctionCode) + name.size();
        auto code = std::make_unique<FunctionCode>();
        code->kind = kind;
        code->name = std::string(name);
        code->outer = qualname_outer();
        slot = code.get();
        auto scope = std::make_unique<Scope>();
        scope->parent = current_;
        scope->code = code.get();
        module_.codes.push_back(std::move(code));
        Scope* s = scope.get();
        scopes_.push_back(std::move(scope));
        return s;
    }

    void parameters(const Arguments* a) {
        FunctionCode& code = *current_->code;
        auto add = [&](const Arg* arg) {
            code.params.push_back(arg->arg);
            current_->flag(arg->arg) |= BOUND | PARAM;
        };
        for (const Arg* arg : a->posonlyargs) add(arg);
        for (const Arg* arg : a->args) add(arg);
        for (const Arg* arg : a->kwonlyargs) add(arg);
        if (a->vararg) add(a->vararg);
        if (a->kwarg) add(a->kwarg);
        code.posonly_count = a->posonlyargs.size;
        code.positional_count = a->posonlyargs.size + a->args.size;
        code.kwonly_count = a->kwonlyargs.size;
        code.has_vararg = a->vararg != nullptr;
        code.has_kwarg = a->kwarg != nullptr;
    }

    void defaults(const Arguments* a) {
        for (Expr* e : a->defaults) expr(e);
        for (Expr* e : a->kw_defaults) {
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

    void declare(Span<Symbol> names, bool global) {
        for (Symbol s : names) {
            const std::uint16_t f = current_->get(s);
            const std::string_view what = global ? "global" : "nonlocal";
            if ((f & (global ? NONLOCAL : GLOBAL)) != 0)
                error(fill("name '{}' is nonlocal and global", text(s)));
            else if (f & PARAM)
                error(fill("name '{}' is parameter and {}", text(s), what));
            else if (f & USED)
                error(fill("name '{}' is used prior to {} declaration", text(s), what));
            else if (f & ASSIGNED)
                error(fill("name '{}' is assigned to before {} declaration", text(s), what));
            current_->flag(s) |= global ? GLOBAL : NONLOCAL;
        }
    }

    // Walks each child of a node in the current scope.
    struct Children {
        Analyser& analyser;
        void operator()(Stmt* s) const { analyser.stmt(s); }
        void operator()(Expr* e) const { analyser.expr(e); }
        void operator()(Pattern* p) const { analyser.pattern(p); }
    };

    void body(Span<Stmt*> stmts) {
        for (Stmt* s : stmts) stmt(s);
    }

    void stmt(Stmt* s) {
        grow_stack([&] { stmt_in_place(s); });
    }

    void stmt_in_place(Stmt* s) {
        switch (s->kind) {
        case StmtKind::FunctionDef:
        case StmtKind::AsyncFunctionDef: {
            auto* d = s->as<FunctionDef>();
            for (Expr* e : d->decorator_list) expr(e);
            defaults(d->args);
            annotations(d);
            bind(d->name);
            Scope* saved = current_;
            current_ = open(CodeKind::Function, text(d->written_name), d->scope);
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
            current_ = open(CodeKind::Class, text(c->written_name), c->scope);
            body(c->body);
            current_ = saved;
            return;
        }
        case StmtKind::Assign: {
            auto* a = s->as<Assign>();
            expr(a->value);
            for (Expr* t : a->targets) expr(t);
            return;
        }
        case StmtKind::TypeAlias: {
            auto* t = s->as<TypeAlias>();
            expr(t->name);
            expr(t->value);
            return;
        }
        case StmtKind::AugAssign: {
            auto* a = s->as<AugAssign>();
            expr(a->value);
            if (a->target->kind == ExprKind::Name) use(a->target->as<Name>()->id);
            expr(a->target);
            return;
        }
        case StmtKind::AnnAssign: {
            auto* a = s->as<AnnAssign>();
            if (a->value) expr(a->value);
            expr(a->target);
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
                if (h->type) expr(h->type);
                if (h->name.present) bind(h->name.name);
                body(h->body);
            }
            body(t->orelse);
            body(t->finalbody);
            return;
        }
        case StmtKind::Import:
            for (Alias* a : s->as<Import>()->names) {
                if (a->asname.present) {
                    bind_import(a->asname.name);
                } else {
                    // `import a.b` binds `a`.
                    const std::string_view full = text(a->name);
                    Symbol first = a->name;
                    if (auto dot = full.find('.'); dot != std::string_view::npos)
                        symbols_.find(full.substr(0, dot), first);
                    bind_import(first);
                }
            }
            return;
        case StmtKind::ImportFrom:
            for (Alias* a : s->as<ImportFrom>()->names) {
                if (text(a->name) == "*") continue;
                bind_import(a->asname.present ? a->asname.name : a->name);
            }
            return;
        case StmtKind::Global: declare(s->as<Global>()->names, true); return;
        case StmtKind::Nonlocal: declare(s->as<Nonlocal>()->names, false); return;
        default: for_each_child(s, Children{*this}); return;
        }
    }

    void pattern(Pattern* p) {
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

    void comprehension(Span<Comprehension*> gens, std::initializer_list<Expr*> results,
                       std::string_view name, void*& slot) {
        // The first iterable is evaluated in the enclosing scope; the rest in the
        // comprehension's own.
        iterable(gens[0]->iter);
        Scope* saved = current_;
        current_ = open(CodeKind::Comprehension, name, slot);
        for (std::uint32_t i = 0; i < gens.size; ++i) {
            if (i > 0) iterable(gens[i]->iter);
            expr(gens[i]->target);
            mark_iteration(gens[i]->target);
            for (Expr* e : gens[i]->ifs) expr(e);
        }
        for (Expr* e : results) expr(e);
        current_ = saved;
    }

    // CPython refuses an assignment expression anywhere inside a comprehension's iterable.
    void iterable(Expr* e) {
        ++in_iterable_;
        expr(e);
        --in_iterable_;
    }

    void mark_iteration(Expr* target) {
        while (target->kind == ExprKind::Starred) target = target->as<Starred>()->value;
        if (target->kind == ExprKind::Name) {
            current_->flag(target->as<Name>()->id) |= ITERATION;
        } else if (target->kind == ExprKind::Tuple || target->kind == ExprKind::List) {
            for (Expr* e : target->kind == ExprKind::Tuple ? target->as<Tuple>()->elts
                                                           : target->as<List>()->elts)
                mark_iteration(e);
        }
    }

    void exprs(Span<Expr*> es) {
        for (Expr* e : es) expr(e);
    }

    void expr(Expr* e) {
        grow_stack([&] { expr_in_place(e); });
    }

    void expr_in_place(Expr* e) {
        switch (e->kind) {
        case ExprKind::NamedExpr: {
            auto* n = e->as<NamedExpr>();
            expr(n->value);
            Name* target = n->target->as<Name>();
            if (in_iterable_ > 0)
                error("assignment expression cannot be used in a comprehension iterable "
                      "expression");
            // In a comprehension the target binds in the nearest enclosing function or module.
            Scope* s = current_;
            for (; s->is_comprehension(); s = s->parent) {
                if (s->get(target->id) & ITERATION)
                    error(fill("assignment expression cannot rebind comprehension iteration "
                               "variable '{}'",
                               text(target->id)));
            }
            if (s != current_) {
                if (s->is_class())
                    error("assignment expression within a comprehension cannot be used in a "
                          "class body");
                s->flag(target->id) |= BOUND | ASSIGNED;
                use(target->id);
            } else {
                bind(target->id);
            }
            current_->name_nodes.push_back(target);
            return;
        }
        case ExprKind::Lambda: {
            auto* l = e->as<Lambda>();
            defaults(l->args);
            Scope* saved = current_;
            current_ = open(CodeKind::Lambda, "<lambda>", l->scope);
            parameters(l->args);
            expr(l->body);
            current_ = saved;
            return;
        }
        case ExprKind::ListComp: {
            auto* c = e->as<ListComp>();
            comprehension(c->generators, {c->elt}, "<listcomp>", c->scope);
            return;
        }
        case ExprKind::SetComp: {
            auto* c = e->as<SetComp>();
            comprehension(c->generators, {c->elt}, "<setcomp>", c->scope);
            return;
        }
        case ExprKind::DictComp: {
            auto* c = e->as<DictComp>();
            comprehension(c->generators, {c->key, c->value}, "<dictcomp>", c->scope);
            return;
        }
        case ExprKind::GeneratorExp: {
            auto* c = e->as<GeneratorExp>();
            comprehension(c->generators, {c->elt}, "<genexpr>", c->scope);
            return;
        }
        case ExprKind::Yield:
        case ExprKind::YieldFrom:
            if (current_->code) current_->code->is_generator = true;
            for_each_child(e, Children{*this});
            return;
        case ExprKind::Await:
            // An await inside comprehensions suspends the coroutine around them.
            for (Scope* s = current_; s && s->is_comprehension(); s = s->parent)
                s->code->awaits = true;
            for_each_child(e, Children{*this});
            return;
        case ExprKind::Name: {
            auto* n = e->as<Name>();
            if (n->ctx == ExprContext::Load)
                use(n->id);
            else
                bind(n->id);
            // super() in a method reads the implicit __class__ cell of the class body.
            if (n->id == SYM_super && current_->code && !current_->is_class()) use(SYM___class__);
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
        between_.clear();
        if (find_binding(scope, s)) {
            for (Scope* b : between_) b->flag(s) |= PASSED;
            return true;
        }
        for (Scope* b : between_) b->unbound_above.insert(s.id);
        analysis_bytes_ += between_.size() * UNBOUND_ENTRY_BYTES;
        if (nonlocal) error(fill("no binding for nonlocal '{}' found", text(s)));
        return false;
    }

    // Walks up from `scope` to the function scope that binds `s` (marking it captured) or to
    // the first class for `__class__`; the scopes passed on the way are left in `between_`.
    bool find_binding(Scope& scope, Symbol s) {
        for (Scope* p = scope.parent; p && !p->is_module(); p = p->parent) {
            if (p->is_class() && s == SYM___class__) {
                p->flag(s) |= BOUND | CAPTURED;
                return true;
            }
            if (p->unbound_above.contains(s.id)) return false;
            if (p->is_class()) {
                between_.push_back(p);
                continue;
            }
            const std::uint16_t f = p->get(s);
            if (f & GLOBAL) return false;
            if ((f & (BOUND | NONLOCAL)) || (f & PASSED)) {
                p->flag(s) |= (f & NONLOCAL) ? 0 : CAPTURED;
                return true;
            }
            between_.push_back(p);
        }
        return false;
    }

    void resolve(Scope& scope) {
        for (Symbol s : std::vector<Symbol>(scope.order)) {
            const std::uint16_t f = scope.get(s);
            if (f & GLOBAL) continue;
            if (f & NONLOCAL) {
                if (resolve_free(scope, s, true)) scope.flag(s) |= PASSED;
                continue;
            }
            if (f & BOUND) continue;
            if (resolve_free(scope, s, false)) scope.flag(s) |= PASSED;
        }
    }

    // ---- layout ----

    static NameRef passed_ref(Scope& scope, Symbol s) {
        auto it = scope.passed_refs.find(s.id);
        return it == scope.passed_refs.end() ? scope.refs[s.id] : it->second;
    }

    void layout_and_patch(Scope& scope) {
        if (FunctionCode* code = scope.code) {
            const bool is_class = scope.is_class();
            for (std::uint32_t i = 0; i < code->params.size(); ++i) {
                code->local_names.push_back(code->params[i]);
                scope.refs[code->params[i].id] = {NameKind::Local, i};
            }
            code->local_count = static_cast<std::uint32_t>(code->params.size());
            for (Symbol s : scope.order) {
                const std::uint16_t f = scope.get(s);
                NameRef ref;
                if (f & GLOBAL) {
                    ref = {NameKind::Global, 0};
                } else if (f & PASSED) {
                    ref = {NameKind::Free, static_cast<std::uint32_t>(code->free_names.size())};
                    code->free_names.push_back(s);
                    NameRef outer = passed_ref(*scope.parent, s);
                    code->closure_sources.push_back({outer.kind == NameKind::Free, outer.index});
                    if (is_class && (f & BOUND) && s != SYM___class__) {
                        scope.passed_refs[s.id] = ref;
                        ref = {NameKind::Class, 0};
                    }
                } else if ((f & BOUND) && (f & CAPTURED)) {
                    ref = {NameKind::Cell, code->cell_count++};
                    code->cell_names.push_back(s);
                    if (f & PARAM) {
                        const auto p = std::find(code->params.begin(), code->params.end(), s);
                        code->param_cells.emplace_back(
                            static_cast<std::uint32_t>(p - code->params.begin()), ref.index);
                    }
                } else if (f & PARAM) {
                    ref = scope.refs[s.id];
                } else if (f & BOUND) {
                    if (is_class) {
                        ref = {NameKind::Class, 0};
                    } else {
                        ref = {NameKind::Local, code->local_count++};
                        code->local_names.push_back(s);
                    }
                } else {
                    // A class body reads its namespace first also for names it never binds:
                    // __prepare__ may have put them there.
                    ref = {is_class ? NameKind::Class : NameKind::Global, 0};
                }
                scope.refs[s.id] = ref;
                code->names.emplace_back(s, ref);
            }
            std::sort(code->names.begin(), code->names.end(),
                      [](const auto& a, const auto& b) { return a.first.id < b.first.id; });
        }
        for (Name* n : scope.name_nodes) {
            NameRef ref;
            if (!security::is_name_allowed(text(n->id))) {
                ref = {NameKind::Blocked, 0};
            } else if (!scope.is_module()) {
                ref = scope.refs[n->id.id];
            }
            n->slot = ref.encode();
        }
    }

    Module& module_;
    const SymbolTable& symbols_;
    Scope* current_ = nullptr;
    std::vector<std::unique_ptr<Scope>> scopes_; // every scope but the module's, in order
    std::vector<Scope*> between_;                // the scopes the last walk passed through
    std::uint64_t analysis_bytes_ = 0;
    std::uint64_t memory_used_ = 0;
    std::uint64_t memory_limit_ = UINT64_MAX;
    std::string error_;
    int in_iterable_ = 0;
};

} // namespace

std::expected<void, error::InterpreterError> analyse_scopes(Module& module,
                                                            const SymbolTable& symbols) {
    return Analyser(module, symbols).run();
}

} // namespace quorvane::eval

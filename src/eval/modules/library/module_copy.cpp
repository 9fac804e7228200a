/*
 * Turns one analysed tree into a tree for another symbol table, doing as little copying as it can.
 * mark_unwritten walks the source tree from the leaves up and flags the nodes no run writes;
 * copy_module then builds a Copier, which duplicates the unflagged nodes into the new tree's arena
 * and maps their names and codes. Function bodies are left pointing into the source, and own_body
 * sends each through the same Copier when it is wanted. That Copier is kept by the new tree, since
 * its name map and its record of copied codes must carry over from one body to the next.
 */
#include "eval/modules/library/module_copy.hpp"

#include <algorithm>
#include <vector>

#include "eval/call_shape.hpp"
#include "parser/ast.hpp"
#include "parser/visit.hpp"
#include "runtime/stack.hpp"

namespace quorvane::eval::modules::library {

namespace {

using namespace ast;

// A parameter without an annotation whose name is the shared table's: every copy would be the
// same.
bool arg_kept(const Arg* a, const SymbolTable& symbols) {
    // Ids below base_size are the shared table's. With a base of 500, id 499 may be kept, while id
    // 500 is the source table's own first name and can be another id in the copy.
    return !a->annotation && a->arg.id < symbols.base_size();
}

// Parameters no run writes, nor their defaults: the source's, as every copy would be the same.
bool arguments_kept(const Arguments* a, const SymbolTable& symbols) {
    auto args = [&](Span<Arg*> s) {
        return std::all_of(s.begin(), s.end(), [&](const Arg* p) { return arg_kept(p, symbols); });
    };
    // A null entry marks a place with no default and passes the test, as there is nothing there to
    // write.
    auto unwritten = [](Span<Expr*> s) {
        return std::all_of(s.begin(), s.end(), [](const Expr* e) { return !e || e->unwritten; });
    };
    return args(a->posonlyargs) && args(a->args) && args(a->kwonlyargs) &&
           (!a->vararg || arg_kept(a->vararg, symbols)) &&
           (!a->kwarg || arg_kept(a->kwarg, symbols)) && unwritten(a->defaults) &&
           unwritten(a->kw_defaults);
}

// Copies every node, holder and span of pointers into `arena_`; spans of plain data (compare
// operators), texts, the nodes marked unwritten and parameters without annotations stay the
// source tree's, and so do its codes where the ids stay. A node's copy starts as a copy of all
// its fields, so what the walk does not replace is the original's: the caches of a never-run
// tree are empty. A def's body is left the original's, borrowed, and copied by `body` when first
// needed: the copier lives as long as the tree it fills.
class Copier {
public:
    // The name map gets one slot for each name `from` holds past the shared table, so an id met
    // later must have existed when the copier was made. With a base of 500 and a size of 503 there
    // are three slots, and id 501 uses slot 1.
    Copier(Arena& arena, const SymbolTable& from, SymbolTable& to, const FunctionCode* codes_from,
           FunctionCode* codes_to, std::size_t code_count)
        : arena_(arena), from_(from), to_(to), codes_from_(codes_from), codes_to_(codes_to),
          filled_(code_count), symbols_(from.size() - from.base_size(), UNMET) {}

    // Ids of the shared table both extend are the same in both; the others, none of its
    // names, are interned once each.
    Symbol symbol(Symbol s) {
        // Say the base is 500 and id 501 is met for the first time: its text is interned in `to_`,
        // perhaps as 640, and slot 1 keeps 640. Each later 501 gives 640 without another look at
        // the text.
        if (s.id < from_.base_size()) return s;
        std::uint32_t& id = symbols_[s.id - from_.base_size()];
        if (id == UNMET) id = to_.intern_own(from_.text(s)).id;
        return Symbol{id};
    }

    // A source whose names are all the shared table's keeps every id, and so its codes.
    bool shares_codes() const { return symbols_.empty(); }

    // A null code stays null. When codes are shared, the pointer already leads into the array both
    // modules hold; otherwise it leads into the source's array and must be moved to the entry of
    // the same index in the copy's.
    void* scope(void* code) {
        if (!code || shares_codes()) return code;
        return copy(static_cast<const FunctionCode*>(code));
    }

    // The copy of `from`, filled when the node it belongs to is copied: the codes of the
    // functions, lambdas and comprehensions inside a body still borrowed are never read
    // before that body is copied, and most bodies of a library never are.
    FunctionCode* copy(const FunctionCode* from) {
        // `from` must point into the array at `codes_from_`, since its distance from the start is
        // the index used in both arrays.
        const std::size_t i = from - codes_from_;
        FunctionCode& code = codes_to_[i];
        if (filled_[i]) return &code;
        // Set before the enclosing codes are followed, so that an entry is filled once however
        // many nodes or inner codes lead to it.
        filled_[i] = true;
        code = *from;
        // The field assignment above brought over a pointer into the source's array. The enclosing
        // code is copied here if it was not yet, so the chain of outer codes stays within the
        // copy.
        if (from->outer) code.outer = copy(from->outer);
        for (auto* names : {&code.params, &code.local_names, &code.cell_names, &code.free_names})
            for (Symbol& s : *names) s = symbol(s);
        for (auto& [name, ref] : code.names) name = symbol(name);
        // Mapping need not keep the order of ids: names 501 and 502 may become 640 and 620.
        // Sorting again restores ascending order by the new ids.
        std::sort(code.names.begin(), code.names.end(),
                  [](const auto& a, const auto& b) { return a.first.id < b.first.id; });
        return &code;
    }

    // A span whose nodes are all kept is kept too: no run writes it.
    Span<Stmt*> stmts(Span<Stmt*> from) {
        // One node that needs copying is enough to need a new span, but its kept neighbours are
        // still shared: of three statements with a single while loop, two entries go on pointing
        // at the source's nodes. An empty span is returned as it is.
        if (all_unwritten(from)) return from;
        return each(from, [&](Stmt* s) { return stmt(s); });
    }
    Span<Expr*> exprs(Span<Expr*> from) {
        if (all_unwritten(from)) return from;
        return each(from, [&](Expr* e) { return expr(e); });
    }
    Span<Pattern*> patterns(Span<Pattern*> from) {
        // Patterns carry no unwritten flag, so their spans are made anew each time.
        return each(from, [&](Pattern* p) { return pattern(p); });
    }

    // `def` is the copy's own node whose body span is still the source's. Defs nested in that body
    // come out borrowed in their turn, so one call copies one level of functions. The flag is
    // cleared last, once the body is in place.
    void body(FunctionDef* def) {
        def->body = stmts(def->body);
        def->borrowed_body = false;
    }

    Stmt* stmt(const Stmt* s) {
        // The const is cast away only to fit the tree's pointer types. The node belongs to the
        // source and is seen by the other copies too, so nothing may write through this pointer.
        if (s->unwritten) return const_cast<Stmt*>(s);
        switch (s->kind) {
        case StmtKind::FunctionDef:
        case StmtKind::AsyncFunctionDef: {
            auto* f = dup(s->as<FunctionDef>());
            f->name = symbol(f->name);
            f->written_name = symbol(f->written_name);
            f->decorator_list = exprs(f->decorator_list);
            f->type_params = type_params(f->type_params);
            // dup brought over args_kept, the decision made when the source tree was marked.
            f->args = arguments(f->args, f->args_kept);
            f->returns = opt(f->returns);
            // The body span is still the source's after dup, and the flag tells own_body so. An
            // empty body has nothing to copy and counts as owned. Decorators, parameters and the
            // return annotation lie outside the body, so they are dealt with at once.
            f->borrowed_body = !f->body.empty();
            f->scope = scope(f->scope);
            return f;
        }
        case StmtKind::ClassDef: {
            auto* c = dup(s->as<ClassDef>());
            c->name = symbol(c->name);
            c->written_name = symbol(c->written_name);
            c->decorator_list = exprs(c->decorator_list);
            c->type_params = type_params(c->type_params);
            c->bases = exprs(c->bases);
            c->keywords = keywords(c->keywords);
            // A class body is copied along with its class, as own_body works on defs alone. The
            // methods in it still come out with borrowed bodies.
            c->body = stmts(c->body);
            c->scope = scope(c->scope);
            return c;
        }
        case StmtKind::Return: {
            auto* r = dup(s->as<Return>());
            r->value = opt(r->value);
            return r;
        }
        case StmtKind::Delete: {
            auto* d = dup(s->as<Delete>());
            d->targets = exprs(d->targets);
            return d;
        }
        case StmtKind::Assign: {
            auto* a = dup(s->as<Assign>());
            a->targets = exprs(a->targets);
            a->value = expr(a->value);
            return a;
        }
        case StmtKind::TypeAlias: {
            auto* t = dup(s->as<TypeAlias>());
            t->name = expr(t->name);
            t->type_params = type_params(t->type_params);
            t->value = expr(t->value);
            return t;
        }
        case StmtKind::AugAssign: {
            auto* a = dup(s->as<AugAssign>());
            a->target = expr(a->target);
            a->value = expr(a->value);
            return a;
        }
        case StmtKind::AnnAssign: {
            auto* a = dup(s->as<AnnAssign>());
            a->target = expr(a->target);
            a->annotation = expr(a->annotation);
            a->value = opt(a->value);
            return a;
        }
        case StmtKind::For:
        case StmtKind::AsyncFor: {
            auto* f = dup(s->as<For>());
            f->target = expr(f->target);
            f->iter = expr(f->iter);
            f->body = stmts(f->body);
            f->orelse = stmts(f->orelse);
            return f;
        }
        case StmtKind::While: {
            auto* w = dup(s->as<While>());
            w->test = expr(w->test);
            w->body = stmts(w->body);
            w->orelse = stmts(w->orelse);
            return w;
        }
        case StmtKind::If: {
            auto* i = dup(s->as<If>());
            i->test = expr(i->test);
            i->body = stmts(i->body);
            i->orelse = stmts(i->orelse);
            return i;
        }
        case StmtKind::With:
        case StmtKind::AsyncWith: {
            auto* w = dup(s->as<With>());
            // The items are holders with no flag of their own, so each is duplicated even when the
            // expressions in it are kept.
            w->items = each(w->items, [&](WithItem* from) {
                auto* item = dup(from);
                item->context_expr = expr(item->context_expr);
                item->optional_vars = opt(item->optional_vars);
                return item;
            });
            w->body = stmts(w->body);
            return w;
        }
        case StmtKind::Match: {
            auto* m = dup(s->as<Match>());
            m->subject = expr(m->subject);
            m->cases = each(m->cases, [&](MatchCase* from) {
                auto* c = dup(from);
                c->pattern = pattern(c->pattern);
                c->guard = opt(c->guard);
                c->body = stmts(c->body);
                return c;
            });
            return m;
        }
        case StmtKind::Raise: {
            auto* r = dup(s->as<Raise>());
            r->exc = opt(r->exc);
            r->cause = opt(r->cause);
            return r;
        }
        case StmtKind::Try:
        case StmtKind::TryStar: {
            auto* t = dup(s->as<Try>());
            t->body = stmts(t->body);
            t->handlers = each(t->handlers, [&](ExceptHandler* from) {
                auto* h = dup(from);
                h->type = opt(h->type);
                // The name a handler binds is optional, and is mapped only when present.
                h->name = opt_name(h->name);
                h->body = stmts(h->body);
                return h;
            });
            t->orelse = stmts(t->orelse);
            t->finalbody = stmts(t->finalbody);
            return t;
        }
        case StmtKind::Assert: {
            auto* a = dup(s->as<Assert>());
            a->test = expr(a->test);
            a->msg = opt(a->msg);
            return a;
        }
        case StmtKind::Import: {
            auto* i = dup(s->as<Import>());
            i->names = aliases(i->names);
            return i;
        }
        case StmtKind::ImportFrom: {
            auto* i = dup(s->as<ImportFrom>());
            i->module = opt_name(i->module);
            i->names = aliases(i->names);
            return i;
        }
        case StmtKind::Global: {
            auto* g = dup(s->as<Global>());
            // The names are a span of plain ids, which dup leaves shared with the source: they
            // need a span of their own before they can be mapped.
            g->names = symbols(g->names);
            return g;
        }
        case StmtKind::Nonlocal: {
            auto* n = dup(s->as<Nonlocal>());
            n->names = symbols(n->names);
            return n;
        }
        case StmtKind::Expr: {
            auto* e = dup(s->as<ExprStmt>());
            e->value = expr(e->value);
            return e;
        }
        case StmtKind::Pass: return dup(s->as<Pass>());
        case StmtKind::Break: return dup(s->as<Break>());
        case StmtKind::Continue: return dup(s->as<Continue>());
        }
        // Reached by a kind with no case above. A new statement kind needs its own case, or its
        // copy would be a null statement.
        return nullptr;
    }

    Expr* expr(const Expr* e) {
        // As with statements, a flagged expression is shared together with all that is below it,
        // since mark flags a node only when its children are flagged.
        if (e->unwritten) return const_cast<Expr*>(e);
        switch (e->kind) {
        case ExprKind::BoolOp: {
            auto* b = dup(e->as<BoolOp>());
            b->values = exprs(b->values);
            return b;
        }
        case ExprKind::NamedExpr: {
            auto* n = dup(e->as<NamedExpr>());
            n->target = expr(n->target);
            n->value = expr(n->value);
            return n;
        }
        case ExprKind::BinOp: {
            auto* b = dup(e->as<BinOp>());
            b->left = expr(b->left);
            b->right = expr(b->right);
            return b;
        }
        case ExprKind::UnaryOp: {
            auto* u = dup(e->as<UnaryOp>());
            u->operand = expr(u->operand);
            return u;
        }
        case ExprKind::Lambda: {
            auto* l = dup(e->as<Lambda>());
            l->args = arguments(l->args, l->args_kept);
            // A lambda's body is copied at once, unlike a def's: it is a single expression and has
            // no borrowed state.
            l->body = expr(l->body);
            l->scope = scope(l->scope);
            return l;
        }
        case ExprKind::IfExp: {
            auto* i = dup(e->as<IfExp>());
            i->test = expr(i->test);
            i->body = expr(i->body);
            i->orelse = expr(i->orelse);
            return i;
        }
        case ExprKind::Dict: {
            auto* d = dup(e->as<Dict>());
            // A null key stays null at the same index, so keys and values remain paired.
            d->keys = exprs(d->keys);
            d->values = exprs(d->values);
            return d;
        }
        case ExprKind::Set: {
            auto* s = dup(e->as<Set>());
            s->elts = exprs(s->elts);
            return s;
        }
        case ExprKind::ListComp: return comprehension(e->as<ListComp>());
        case ExprKind::SetComp: return comprehension(e->as<SetComp>());
        case ExprKind::GeneratorExp: return comprehension(e->as<GeneratorExp>());
        case ExprKind::DictComp: {
            // This one has a key and a value where the other comprehensions have a single element,
            // so it cannot go through the shared helper.
            auto* d = dup(e->as<DictComp>());
            d->key = expr(d->key);
            d->value = expr(d->value);
            d->generators = generators(d->generators);
            d->scope = scope(d->scope);
            return d;
        }
        case ExprKind::Await: {
            auto* a = dup(e->as<Await>());
            a->value = expr(a->value);
            return a;
        }
        case ExprKind::Yield: {
            auto* y = dup(e->as<Yield>());
            y->value = opt(y->value);
            return y;
        }
        case ExprKind::YieldFrom: {
            auto* y = dup(e->as<YieldFrom>());
            y->value = expr(y->value);
            return y;
        }
        case ExprKind::Compare: {
            auto* c = dup(e->as<Compare>());
            c->left = expr(c->left);
            c->comparators = exprs(c->comparators);
            return c;
        }
        case ExprKind::Call: {
            auto* c = dup(e->as<Call>());
            c->func = expr(c->func);
            c->args = exprs(c->args);
            c->keywords = keywords(c->keywords);
            return c;
        }
        case ExprKind::FormattedValue: {
            auto* f = dup(e->as<FormattedValue>());
            f->value = expr(f->value);
            f->format_spec = opt(f->format_spec);
            return f;
        }
        case ExprKind::JoinedStr: {
            auto* j = dup(e->as<JoinedStr>());
            j->values = exprs(j->values);
            return j;
        }
        // In a marked tree a constant comes here only if it was not folded. The copy gets a fold
        // cache of its own for a run to fill.
        case ExprKind::Constant: return dup(e->as<Constant>());
        case ExprKind::Attribute: {
            auto* a = dup(e->as<Attribute>());
            a->value = expr(a->value);
            a->attr = symbol(a->attr);
            return a;
        }
        case ExprKind::Subscript: {
            auto* s = dup(e->as<Subscript>());
            s->value = expr(s->value);
            s->slice = expr(s->slice);
            return s;
        }
        case ExprKind::Starred: {
            auto* s = dup(e->as<Starred>());
            s->value = expr(s->value);
            return s;
        }
        case ExprKind::Name: {
            auto* n = dup(e->as<Name>());
            // In a marked tree the names that get here are those past the shared table, so the id
            // does need mapping.
            n->id = symbol(n->id);
            return n;
        }
        case ExprKind::List: {
            auto* l = dup(e->as<List>());
            l->elts = exprs(l->elts);
            return l;
        }
        case ExprKind::Tuple: {
            auto* t = dup(e->as<Tuple>());
            t->elts = exprs(t->elts);
            return t;
        }
        case ExprKind::Slice: {
            auto* s = dup(e->as<Slice>());
            s->lower = opt(s->lower);
            s->upper = opt(s->upper);
            s->step = opt(s->step);
            return s;
        }
        }
        // An expression kind without a case would give null here, which callers would store as the
        // child without a check.
        return nullptr;
    }

    // Patterns are duplicated without a test for sharing, but the expressions inside them still go
    // through expr and may be the source's.
    Pattern* pattern(const Pattern* p) {
        switch (p->kind) {
        case PatternKind::MatchValue: {
            auto* m = dup(p->as<MatchValue>());
            m->value = expr(m->value);
            return m;
        }
        case PatternKind::MatchSingleton: return dup(p->as<MatchSingleton>());
        case PatternKind::MatchSequence: {
            auto* m = dup(p->as<MatchSequence>());
            m->patterns = patterns(m->patterns);
            return m;
        }
        case PatternKind::MatchMapping: {
            auto* m = dup(p->as<MatchMapping>());
            m->keys = exprs(m->keys);
            m->patterns = patterns(m->patterns);
            m->rest = opt_name(m->rest);
            return m;
        }
        case PatternKind::MatchClass: {
            auto* m = dup(p->as<MatchClass>());
            m->cls = expr(m->cls);
            m->patterns = patterns(m->patterns);
            m->kwd_attrs = symbols(m->kwd_attrs);
            m->kwd_patterns = patterns(m->kwd_patterns);
            return m;
        }
        case PatternKind::MatchStar: {
            auto* m = dup(p->as<MatchStar>());
            m->name = opt_name(m->name);
            return m;
        }
        case PatternKind::MatchAs: {
            auto* m = dup(p->as<MatchAs>());
            // The inner pattern may be absent. pattern reads the kind of its argument straight
            // away, so null must be caught here.
            if (m->pattern) m->pattern = pattern(m->pattern);
            m->name = opt_name(m->name);
            return m;
        }
        case PatternKind::MatchOr: {
            auto* m = dup(p->as<MatchOr>());
            m->patterns = patterns(m->patterns);
            return m;
        }
        }
        return nullptr;
    }

private:
    template <typename T>
    T* dup(const T* node) {
        // A shallow copy: each pointer and span in it still leads to the source's nodes until the
        // caller replaces it. A child field added to a node type must be handled in its case, or a
        // run of the copy would write to the source's child.
        return arena_.make<T>(*node);
    }

    // A copy of the span, each entry copied by `copy` (null entries stay null).
    template <typename T, typename Copy>
    Span<T*> each(Span<T*> from, Copy&& copy) {
        // An empty span costs no allocation in the arena.
        if (from.empty()) return {};
        auto** out = static_cast<T**>(arena_.allocate(sizeof(T*) * from.size, alignof(T*)));
        for (std::uint32_t i = 0; i < from.size; ++i) out[i] = from[i] ? copy(from[i]) : nullptr;
        return Span<T*>{out, from.size};
    }

    template <typename T>
    static bool all_unwritten(Span<T*> nodes) {
        // Null entries count as kept, and an empty span passes, so the caller returns it
        // unchanged.
        return std::all_of(nodes.begin(), nodes.end(),
                           [](const T* n) { return !n || n->unwritten; });
    }

    Expr* opt(const Expr* e) { return e ? expr(e) : nullptr; }

    OptName opt_name(OptName n) {
        // The id of an absent name is never looked up, so it need not be a valid one.
        if (n.present) n.name = symbol(n.name);
        return n;
    }

    Span<Symbol> symbols(Span<Symbol> from) {
        // The ids are duplicated first and mapped in place afterwards; mapping the original span
        // would change the source for every later copy.
        Span<Symbol> out = arena_.copy(from.data, from.size);
        for (Symbol& s : out) s = symbol(s);
        return out;
    }

    template <typename T>
    T* comprehension(const T* from) {
        auto* c = dup(from);
        c->elt = expr(c->elt);
        c->generators = generators(c->generators);
        c->scope = scope(c->scope);
        return c;
    }

    Span<Comprehension*> generators(Span<Comprehension*> from) {
        return each(from, [&](Comprehension* g) {
            auto* c = dup(g);
            c->target = expr(c->target);
            c->iter = expr(c->iter);
            // Loop conditions may all be flagged, and then the copied clause keeps the source's
            // span of them.
            c->ifs = exprs(c->ifs);
            return c;
        });
    }

    bool keeps(const Arg* a) const { return arg_kept(a, from_); }

    Arg* arg(const Arg* from) {
        // Tested for each parameter, as one may be kept where the whole list is not. In `def f(a,
        // b: int)`, with both names in the shared table, the annotation makes the list be copied,
        // yet `a` still uses the source's node.
        if (keeps(from)) return const_cast<Arg*>(from);
        auto* a = dup(from);
        a->arg = symbol(a->arg);
        a->annotation = opt(a->annotation);
        return a;
    }

    // The parameters of a def or lambda, unless `kept`.
    Arguments* arguments(const Arguments* from, bool kept) {
        // Shares the whole structure, defaults included, which holds only while neither those
        // defaults nor the parameters are written by a run.
        if (kept) return const_cast<Arguments*>(from);
        auto* a = dup(from);
        auto args = [&](Span<Arg*> s) { return each(s, [&](Arg* p) { return arg(p); }); };
        a->posonlyargs = args(a->posonlyargs);
        a->args = args(a->args);
        if (a->vararg) a->vararg = arg(a->vararg);
        a->kwonlyargs = args(a->kwonlyargs);
        a->kw_defaults = exprs(a->kw_defaults);
        if (a->kwarg) a->kwarg = arg(a->kwarg);
        a->defaults = exprs(a->defaults);
        return a;
    }

    Span<Keyword*> keywords(Span<Keyword*> from) {
        return each(from, [&](Keyword* k) {
            auto* out = dup(k);
            // A keyword entry without a name, such as an unpacked mapping, has no id to map.
            if (out->has_arg) out->arg = symbol(out->arg);
            out->value = expr(out->value);
            return out;
        });
    }

    Span<TypeParam*> type_params(Span<TypeParam*> from) {
        return each(from, [&](TypeParam* p) {
            auto* out = dup(p);
            out->name = symbol(out->name);
            out->bound = opt(out->bound);
            return out;
        });
    }

    Span<Alias*> aliases(Span<Alias*> from) {
        return each(from, [&](Alias* a) {
            auto* out = dup(a);
            out->name = symbol(out->name);
            out->asname = opt_name(out->asname);
            // The bound name is stored apart from the imported name and its alias, so it has to be
            // mapped as well.
            out->bound = symbol(out->bound);
            return out;
        });
    }

    // The arena belongs to the tree that also holds this copier. The references and raw pointers
    // here keep nothing alive: both tables and the source's codes must last as long as bodies can
    // still be copied.
    Arena& arena_;
    const SymbolTable& from_;
    SymbolTable& to_;
    const FunctionCode* codes_from_;
    // Parallel to `codes_from_`: a function has the same index in both arrays. The two pointers
    // are equal when the codes are shared, and then no entry is copied.
    FunctionCode* codes_to_;
    std::vector<bool> filled_; // by code index: copied from the source's
    static constexpr std::uint32_t UNMET = ~std::uint32_t{0};
    std::vector<std::uint32_t> symbols_; // by id past the shared table
};

// Whether no run writes a node of kind `e` itself: those with caches or compiled forms (BinOp,
// UnaryOp, Tuple, Attribute, Lambda), with codes of their own (comprehensions) or whose
// suspensions a generator tracks (Await, Yield, YieldFrom) are written or left to be copied. A
// call's shape is decided as the tree is marked.
bool unwritten_kind(const Expr* e, const SymbolTable& symbols) {
    // This judges the node alone; mark joins the answer with those of its children. With shared
    // names and folded constants, `[x, 1]` is kept whole, while `x + 1` is copied but still uses
    // the source's nodes for `x` and `1`.
    switch (e->kind) {
    case ExprKind::BoolOp:
    case ExprKind::NamedExpr:
    case ExprKind::IfExp:
    case ExprKind::Dict:
    case ExprKind::Set:
    case ExprKind::Compare:
    case ExprKind::FormattedValue:
    case ExprKind::JoinedStr:
    case ExprKind::Subscript:
    case ExprKind::Starred:
    case ExprKind::List:
    case ExprKind::Slice: return true;
    case ExprKind::Call: {
        const Span<Keyword*> keywords = e->as<Call>()->keywords;
        // A keyword's name is held in the call's keyword entry and not in a child expression, so
        // it must be tested here. One name past the shared table means another id in each
        // interpreter, and the call must be copied.
        return std::all_of(keywords.begin(), keywords.end(), [&](const Keyword* k) {
            return !k->has_arg || k->arg.id < symbols.base_size();
        });
    }
    // A constant not folded yet would have its cache filled by a run, so it cannot be shared.
    case ExprKind::Constant: return e->as<Constant>()->fold.state == FoldCache::Folded;
    case ExprKind::Name: return e->as<Name>()->id.id < symbols.base_size();
    default: return false;
    }
}

// The same for statements: definitions, loops (compiled forms) and those holding names or
// clauses of their own are copied.
bool unwritten_kind(const Stmt* s, const SymbolTable&) {
    // The compound `if` is listed because it holds no state itself: one with a loop in its body is
    // still refused, through the loop's own answer.
    switch (s->kind) {
    case StmtKind::Return:
    case StmtKind::Delete:
    case StmtKind::Assign:
    case StmtKind::AugAssign:
    case StmtKind::AnnAssign:
    case StmtKind::If:
    case StmtKind::Raise:
    case StmtKind::Assert:
    case StmtKind::Expr:
    case StmtKind::Pass:
    case StmtKind::Break:
    case StmtKind::Continue: return true;
    default: return false;
    }
}

bool unwritten_kind(const Pattern*, const SymbolTable&) {
    // A false answer also reaches the parent through mark, so whatever contains a pattern is
    // copied.
    return false;
}

// What a run would decide about the node itself from its syntax alone, decided now so that no
// run writes it: the parameters a copy may keep of a def or lambda, once what is below them is
// marked, and a call's shape.
void decide_once(Stmt* s, const SymbolTable& symbols) {
    if (s->kind == StmtKind::FunctionDef || s->kind == StmtKind::AsyncFunctionDef) {
        auto* def = s->as<FunctionDef>();
        // Reads the flags of the defaults, so the children must be marked before this. With shared
        // names, the parameters of `def f(a, b=1)` are kept once the 1 is folded; those of `def
        // f(a, b=x + 1)` are not, as the sum is a node a run may write.
        def->args_kept = arguments_kept(def->args, symbols);
    }
}

void decide_once(Expr* e, const SymbolTable& symbols) {
    if (e->kind == ExprKind::Lambda) {
        auto* lambda = e->as<Lambda>();
        lambda->args_kept = arguments_kept(lambda->args, symbols);
    } else if (e->kind == ExprKind::Call) {
        const auto* c = e->as<Call>();
        // Settled for every call, flagged or not: a flagged one is then never written for it, and
        // a copied one takes the shape along in dup.
        c->shape = call_shape_of(c, symbols);
    }
}

void decide_once(Pattern*, const SymbolTable&) {}

template <typename Node>
bool mark(Node* node, const SymbolTable& symbols) {
    bool below = true;
    // mark stands before `below` in the condition on purpose. The other way round, the first child
    // that fails would stop the marking of its siblings. In `f(x, y + 1)` the sum rules out the
    // call, but `f` and `x` must still get their flags.
    for_each_child(node, [&](auto* child) { below = mark(child, symbols) && below; });
    decide_once(node, symbols);
    const bool unwritten = below && unwritten_kind(node, symbols);
    // The flag is written either way, so it is settled for each statement and expression visited.
    // Patterns have no such field, and their answer goes only to the parent.
    if constexpr (!std::is_same_v<Node, Pattern>) node->unwritten = unwritten;
    return unwritten;
}

} // namespace

// Constants are judged by their fold state at this moment, so folding has to come first. The flags
// are what the Copier reads, so marking belongs before the first copy of the tree.
void mark_unwritten(const Tree& tree, const SymbolTable& symbols) {
    for (Stmt* s : tree.body) mark(s, symbols);
}

std::expected<std::shared_ptr<Module>, error::InterpreterError>
copy_module(const Module& from, const SymbolTable& from_symbols, SymbolTable& to) {
    // Checked before anything is made, so a refusal leaves `to` without new names and no
    // half-built module behind.
    if (auto checked = check_layout_memory(from.layout_bytes); !checked)
        return std::unexpected(std::move(checked).error());
    auto module = std::make_shared<Module>();
    module->code_count = from.code_count;
    module->layout_bytes = from.layout_bytes;
    module->tree = std::make_shared<Tree>();
    Tree& tree = *module->tree;
    tree.code_count = from.tree->code_count;
    // The same comparison decides Copier::shares_codes, and the two must agree: if they differed,
    // codes would be copied into the source's own array or the copy would point at codes with the
    // wrong ids.
    const bool own_ids = from_symbols.size() > from_symbols.base_size();
    // A new array starts with default entries at the source's indexes, filled as nodes are copied.
    // Sharing the pointer instead keeps the source's array alive with the module.
    module->codes = own_ids ? std::make_shared<FunctionCode[]>(from.code_count) : from.codes;
    auto made = std::make_shared<Copier>(tree.arena, from_symbols, to, from.codes.get(),
                                         module->codes.get(), own_ids ? from.code_count : 0);
    Copier& copier = *made;
    // Moving the pointer does not move the copier, so the reference taken above stays valid. The
    // tree has to hold it because bodies are copied long after this function returns.
    tree.body_copier = std::move(made);
    // Top-level statements are copied now, and with them the class bodies; a def among them keeps
    // the source's body until own_body is called.
    tree.body = copier.stmts(from.tree->body);
    tree.source = from.tree->source;
    tree.future_annotations = from.tree->future_annotations;
    return module;
}

bool own_body(const Tree& tree, const FunctionDef* def) {
    if (!def->borrowed_body) [[likely]]
        return true;
    // Copying recurses as deep as the body is nested, hence the request for stack. On refusal the
    // copier is not entered, so the borrowed flag stays set and a later call can try again.
    return grow_stack_or(
        [&] {
            // `def` must be a node of this very tree: its copier allocates in this tree's arena
            // and maps to this tree's ids. Names and codes met in bodies copied earlier are found
            // again in its tables rather than made twice.
            static_cast<Copier*>(tree.body_copier.get())->body(const_cast<FunctionDef*>(def));
            return true;
        },
        [](std::uint64_t) { return false; });
}

} // namespace quorvane::eval::modules::library

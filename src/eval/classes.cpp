// The class statement: decorators and bases evaluated, the C3 method resolution order, the
// body run in its own namespace, the namespace sorted into the class's members, the
// decorators applied and the name bound.
#include "eval/functions/call.hpp"
#include "eval/internal.hpp"
#include "eval/iterate.hpp"
#include "eval/names.hpp"
#include "exception_value.hpp"
#include "fill.hpp"
#include "memory.hpp"
#include "records.hpp"
#include "security/validator.hpp"
#include "state.hpp"
#include "str_object.hpp"
#include "value_text.hpp"

namespace quorvane::eval {

using value::ClassObject;

namespace {

// The kind must have been checked before: set_bases tests it first, and the lists merged below
// hold user classes alone.
const ClassObject& class_of(const Value& cls) {
    return *cls.as<ClassObject>();
}

// The linearisation of a class: itself, then its MRO.
std::vector<Value> linearisation(const Value& cls) {
    // mro_rest leaves out the class itself, so it goes in front: for class B(A) the result is [B,
    // A].
    std::vector<Value> out{cls};
    const ClassObject& c = class_of(cls);
    out.insert(out.end(), c.mro_rest.begin(), c.mro_rest.end());
    return out;
}

// Searches from index `from` on. A start past the end finds nothing, which lets c3_merge pass
// heads + 1 for a list already used up.
bool contains(const std::vector<Value>& xs, std::size_t from, const Value& v) {
    for (std::size_t i = from; i < xs.size(); ++i) {
        if (xs[i].same_payload(v)) return true;
    }
    return false;
}

// C3: repeatedly take the first head that appears in no list's tail.
Result<std::vector<Value>> c3_merge(const std::vector<Value>& bases) {
    // For D(B, C) with B(A) and C(A) the lists are [B, A], [C, A] and [B, C]. B is taken first; A
    // then waits, as it is in the tail of [C, A]; C is taken, and A comes last, giving [B, C, A].
    std::vector<std::vector<Value>> lists;
    for (const Value& b : bases) lists.push_back(linearisation(b));
    // The bases form a list of their own, which keeps their written order: in class X(A, B), B
    // stays blocked until A has been taken.
    lists.push_back(bases);
    // heads[i] counts the items taken from list i, so the lists themselves are never shortened.
    std::vector<std::size_t> heads(lists.size(), 0);
    std::vector<Value> out;
    for (;;) {
        bool remaining = false;
        std::optional<Value> pick;
        for (std::size_t i = 0; i < lists.size() && !pick; ++i) {
            if (heads[i] >= lists[i].size()) continue;
            remaining = true;
            const Value& candidate = lists[i][heads[i]];
            bool in_tail = false;
            for (std::size_t j = 0; j < lists.size() && !in_tail; ++j)
                in_tail = contains(lists[j], heads[j] + 1, candidate);
            if (!in_tail) pick = candidate;
        }
        // Every list is used up. With no bases the single list is empty, so the result is empty
        // too.
        if (!remaining) return out;
        // Items remain but each head is blocked. For X(A, B) where B derives from A, the list [B,
        // A] blocks A and the list of bases [A, B] blocks B.
        if (!pick) {
            std::string names;
            for (const Value& b : bases) names += (names.empty() ? "" : ", ") + class_of(b).name;
            return value::raise_error("TypeError",
                                      fill("Cannot create a consistent method resolution\n"
                                           "order (MRO) for bases {}",
                                           names));
        }
        // The pick may head several lists at once; stepping all of them keeps it from being taken
        // twice.
        for (std::size_t i = 0; i < lists.size(); ++i) {
            if (heads[i] < lists[i].size() && lists[i][heads[i]].same_payload(*pick)) ++heads[i];
        }
        out.push_back(*pick);
    }
}

// Sorts the bases: user classes are kept, `object` is dropped, a builtin exception class
// becomes the builtin base.
Result<void> set_bases(ClassObject& c, std::vector<Value> bases) {
    // Runs before any base is filed. Two bases that are not objects also count as the same when
    // their name texts match.
    for (std::size_t i = 0; i < bases.size(); ++i) {
        const Value& b = bases[i];
        for (std::size_t j = 0; j < i; ++j) {
            if (bases[j].same_payload(b) || (!b.is_object() && !bases[j].is_object() &&
                                             value::name_text(b) == value::name_text(bases[j])))
                return value::raise_error(
                    "TypeError", fill("duplicate base class {}", value::python_type_name(b)));
        }
    }
    for (const Value& b : bases) {
        switch (b.kind()) {
        case Kind::Class: {
            const ClassObject& base = class_of(b);
            // The builtin base is inherited. With A(ValueError) and B(ValueError), class C(A, B)
            // passes; had B derived from KeyError, the two would conflict.
            if (!base.builtin_base.empty()) {
                if (!c.builtin_base.empty() && c.builtin_base != base.builtin_base)
                    return value::raise_error("TypeError",
                                              "multiple bases have instance lay-out conflict");
                c.builtin_base = base.builtin_base;
            }
            c.bases.push_back(b);
            break;
        }
        case Kind::ExceptionType: c.builtin_base = std::string(value::name_text(b)); break;
        case Kind::BuiltinName:
            if (value::name_text(b) == "object") break;
            return fail(not_supported(fill("class deriving from '{}'", value::name_text(b))));
        default:
            return value::raise_error("TypeError",
                                      fill("bases must be types, not {}", value::type_name(b)));
        }
    }
    // Merged once all bases are sorted, and from the user classes alone: for C(A, object) with a
    // plain A it is [A].
    c.mro_rest = QV_TRY(c3_merge(c.bases));
    return {};
}

// A method definition decorated with @staticmethod or @classmethod alone: those decorators
// are not values here, so the class statement files the function under its kind itself.
std::optional<bool> method_decoration(const Frame& f, const ast::Stmt* s) {
    // The answer has three states: true for staticmethod, false for classmethod, and empty for a
    // statement that run_body hands to eval_stmt, such as a def with two decorators.
    if (s->kind != ast::StmtKind::FunctionDef) return std::nullopt;
    const auto* d = s->as<ast::FunctionDef>();
    if (d->decorator_list.size != 1 || d->decorator_list[0]->kind != ast::ExprKind::Name)
        return std::nullopt;
    const std::string_view name = f.state->symbols.text(d->decorator_list[0]->as<ast::Name>()->id);
    if (name == "staticmethod") return true;
    if (name == "classmethod") return false;
    return std::nullopt;
}

// Runs the class body. Methods marked @staticmethod or @classmethod are recorded in
// `statics` and `classmethods` (as the function objects made for them).
Result<void> run_body(Frame& f, ast::Span<ast::Stmt*> body, std::vector<Value>& statics,
                      std::vector<Value>& classmethods) {
    for (const ast::Stmt* s : body) {
        auto decoration = method_decoration(f, s);
        if (!decoration) {
            QV_TRY(eval_stmt(f, s));
            continue;
        }
        // These definitions do not pass through eval_stmt, so the charge, the check of the name
        // and the line put on errors are made here.
        QV_TRY(f.state->increment_ops());
        const auto* d = s->as<ast::FunctionDef>();
        if (!security::is_name_allowed(f.state->symbols.text(d->name)))
            return fail(stamp_line(
                EvalError::error(error::ErrorKind::SecurityError,
                                 security::name_refusal(security::NameContext::FunctionName,
                                                        f.state->symbols.text(d->name))),
                s->pos.lineno));
        auto fn = make_function(f, d->scope, d->args, d->written_name, d, nullptr);
        if (!fn) return fail(stamp_line(std::move(fn).error(), s->pos.lineno));
        (*decoration ? statics : classmethods).push_back(*fn);
        // The list above took its copy before this move. That copy is how eval_class_def later
        // tells the function from a plain method.
        f.class_namespace->set(d->name, std::move(*fn));
    }
    return {};
}

bool holds(const std::vector<Value>& xs, const Value& v) {
    return contains(xs, 0, v);
}

} // namespace

// Nothing is stored under the class name until the last line, so an error in a base, the body or a
// decorator never leaves the name bound to a half-made class.
Result<void> eval_class_def(Frame& f, const ast::ClassDef* d) {
    state::InterpreterState& s = *f.state;
    // Resolved first, so a blocked name is refused before any decorator or base expression runs.
    const NameRef ref = binding_ref(f, d->name);
    if (ref.kind == NameKind::Blocked)
        return fail(
            error::ErrorKind::SecurityError,
            security::name_refusal(security::NameContext::Assignment, s.symbols.text(d->name)));
    if (!d->keywords.empty()) return fail(not_supported("class keywords"));
    std::vector<Value> decorators;
    for (const ast::Expr* e : d->decorator_list) decorators.push_back(QV_TRY(eval_expr(f, e)));
    std::vector<Value> bases;
    for (const ast::Expr* e : d->bases) {
        if (e->kind != ast::ExprKind::Starred) {
            bases.push_back(QV_TRY(eval_expr(f, e)));
            continue;
        }
        // A starred base adds each item of its iterable as a base, in order, as in class
        // C(*mixins).
        Walk walk = QV_TRY(Walk::start(QV_TRY(eval_expr(f, e->as<ast::Starred>()->value))));
        Value item;
        while (QV_TRY(walk.next(item))) bases.push_back(std::move(item));
    }

    const auto* code = static_cast<const FunctionCode*>(d->scope);
    Value cls = QV_TRY(value::make_class(std::string(s.symbols.text(d->written_name)), d->name));
    // `c` refers into the object that `cls` holds, so its last use must come before the decorator
    // loop moves `cls` away.
    ClassObject& c = *cls.as<ClassObject>();
    c.qualname = code->qualname;
    // Comes before the body, so bad bases are reported without running any of its statements.
    QV_TRY(set_bases(c, std::move(bases)));

    // The body runs in a frame of its own whose variables are the namespace; names it does
    // not bind come from the enclosing function's cells or the module.
    value::AttrMap ns;
    // Set before the body runs, so its statements can read these names or assign them anew.
    ns.set(SYM___module__, QV_TRY(value::make_str(c.module)));
    ns.set(SYM___qualname__, QV_TRY(value::make_str(c.qualname)));
    if (!d->body.empty() && d->body[0]->kind == ast::StmtKind::Expr) {
        const ast::Expr* e = d->body[0]->as<ast::ExprStmt>()->value;
        if (e->kind == ast::ExprKind::Constant &&
            e->as<ast::Constant>()->value_kind == ast::ConstantKind::Str)
            ns.set(SYM___doc__, QV_TRY(constant_value(e->as<ast::Constant>())));
    }
    // This function object exists to carry the closure of the body frame. Each cell comes from the
    // enclosing function's closure or from the enclosing frame's own cells, as its source says.
    Value holder = QV_TRY(value::make_function());
    auto* body_fn = holder.as<value::FunctionObject>();
    for (const ClosureSource& src : code->closure_sources)
        body_fn->closure.push_back(src.from_closure ? f.function->closure[src.index]
                                                    : f.cells[src.index]);
    Frame body;
    body.state = &s;
    body.function = body_fn;
    body.code = code;
    body.tree = f.tree;
    body.class_namespace = &ns;
    std::vector<Value> statics, classmethods;
    QV_TRY(run_body(body, d->body, statics, classmethods));

    // The body may have assigned another __qualname__. The text is copied before the entry is
    // removed, as `q` points into the namespace, and the removal keeps it out of the class
    // attributes.
    if (const Value* q = ns.find(SYM___qualname__)) {
        if (!q->is(Kind::String))
            return value::raise_error(
                "TypeError", fill("type __qualname__ must be a str, not {}", value::type_name(*q)));
        c.qualname = std::string(value::str_view(*q));
        ns.remove(SYM___qualname__);
    }
    std::uint64_t charge = 0;
    for (auto& [name, v] : ns.entries()) {
        charge += s.symbols.text(name).size() + value::inline_size(v);
        // The two lists are asked first because their functions would otherwise be filed as plain
        // methods. The match is by object and not by name, so an alias `g = f` of a static method
        // is filed as static too.
        if (holds(statics, v))
            c.static_methods.set(name, v);
        else if (holds(classmethods, v))
            c.class_methods.set(name, v);
        else if (v.is(Kind::Function) || v.is(Kind::Lambda))
            c.methods.set(name, v);
        else if (v.is(Kind::Property))
            c.properties.set(name, v);
        else
            c.class_attrs.set(name, v);
    }
    QV_TRY(value::charge_object(&c, charge));
    // The decorator nearest the class is applied first: @a above @b gives a(b(C)).
    for (auto it = decorators.rbegin(); it != decorators.rend(); ++it) {
        const Value arg[] = {std::move(cls)};
        cls = QV_TRY(functions::call_value(*it, Args{arg, {}}));
    }
    return store_name(f, d->name, ref, std::move(cls));
}

} // namespace quorvane::eval

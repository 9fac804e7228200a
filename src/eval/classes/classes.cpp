// The class statement, in CPython's order: decorators, bases, keywords, the metaclass and its
// __prepare__, the body run in its own namespace, the class made by the metaclass (or by
// type.__new__), the __class__ cell filled, the decorators applied bottom to top and the name
// bound.
#include "eval/builtins/item_loop.hpp"
#include "eval/classes/builtin_bases.hpp"
#include "eval/classes/class_lookup.hpp"
#include "eval/classes/enum_body.hpp"
#include "eval/functions/builtins.hpp"
#include "eval/functions/call.hpp"
#include "eval/functions/call_arguments.hpp"
#include "eval/internal.hpp"
#include "eval/iterate.hpp"
#include "eval/names.hpp"
#include "eval/str_symbol.hpp"
#include "objects/bytes_object.hpp"
#include "objects/class_object.hpp"
#include "objects/dict_body.hpp"
#include "objects/exception_value.hpp"
#include "objects/function_object.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "runtime/state.hpp"
#include "runtime/symbol_names.hpp"
#include "security/validator.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"
#include "types/types.hpp"

namespace quorvane::eval::classes {

using value::ClassObject;

namespace {

bool is_type_name(const Value& v) {
    return v.is(Kind::BuiltinName) && value::name_text(v) == "type";
}

// The type of a base that is a plain value (a str, an int, a list), not a class: CPython takes
// a base's type as its metaclass, so such a statement calls that type with the class's name,
// bases and namespace (or fails on a conflict), whatever the other bases are. None for any
// other base.
Value plain_base_type(const Value& b) {
    switch (b.kind()) {
    case Kind::Bool:
    case Kind::Int:
    case Kind::BigInt:
    case Kind::Float:
    case Kind::Complex:
    case Kind::String:
    case Kind::Bytes:
    case Kind::ByteArray:
    case Kind::List:
    case Kind::Tuple:
    case Kind::Dict:
    case Kind::Set:
    case Kind::Frozenset: return functions::builtin_value(value::type_name(b));
    default: return Value();
    }
}

std::unexpected<EvalError> metaclass_conflict() {
    return value::raise_error(Exc::TypeError,
                              "metaclass conflict: the metaclass of a derived class must be a "
                              "(non-strict) subclass of the metaclasses of all its bases");
}

// The most derived of the explicit metaclass (`given`) and the metaclasses of the bases (None:
// type). Without an explicit one the first base's type starts the search, as in CPython; a plain
// value's type is related only to other plain types.
Result<Value> winning_metaclass(Value explicit_meta, bool given, const std::vector<Value>& bases) {
    Value winner = std::move(explicit_meta);
    bool plain = false;
    if (!given && !bases.empty()) {
        winner = plain_base_type(bases[0]);
        plain = !winner.is_none();
    }
    for (const Value& b : bases) {
        Value t = plain_base_type(b);
        if (plain != !t.is_none()) return metaclass_conflict();
        if (plain) {
            const std::string_view w = value::name_text(winner), m = value::name_text(t);
            if (types::issubclass_builtin(w, m).value_or(false)) continue;
            if (!types::issubclass_builtin(m, w).value_or(false)) return metaclass_conflict();
            winner = std::move(t);
            continue;
        }
        if (!b.is(Kind::Class)) continue;
        const Value& m = b.as<ClassObject>()->metaclass;
        if (m.is_none()) continue;
        if (winner.is_none() || is_subclass_of(m, winner)) {
            winner = m;
            continue;
        }
        if (!is_subclass_of(winner, m)) return metaclass_conflict();
    }
    return winner;
}

// Whether calling the metaclass `meta` with the class's name, bases and namespace makes the
// class as type() makes it (abc.ABCMeta does): no __new__, __init__ or __call__ of its own nor a
// metaclass of its own, and a namespace with its __module__. Then the class is made from the
// namespace as it stands, without the dict the call would be handed.
bool makes_as_type(const Value& meta, const value::AttrMap& ns) {
    if (!meta.is(Kind::Class)) return false;
    const value::ClassObject& m = *meta.as<value::ClassObject>();
    const Value* module = ns.find(SYM___module__);
    return std::string_view(m.builtin_base) == "type" && m.metaclass.is_none() && !m.enum_kind &&
           m.abstract_methods.empty() && !m.dict.find(SYM__is_protocol) && module &&
           module->is(Kind::String) && !lookup_in_mro(meta, SYM___new__) &&
           !lookup_in_mro(meta, SYM___init__) && !lookup_in_mro(meta, SYM___call__);
}

Result<Value> namespace_dict(const value::AttrMap& ns) {
    Value d = QV_TRY(value::make_dict());
    for (const auto& [name, v] : ns.entries()) {
        Value key = QV_TRY(value::make_str(state::current().symbols.text(name)));
        QV_TRY(value::dict_set(*value::dict_body(d), std::move(key), v));
    }
    return d;
}

// The metaclass's __prepare__(name, bases, **keywords): its dict's string entries start the
// namespace.
Result<void> prepare(const Value& meta, const Value& name, const Value& bases, const Args& keywords,
                     value::AttrMap& ns, StepNames& names) {
    if (!lookup_in_mro(meta, SYM___prepare__)) return {};
    Value fn = QV_TRY(class_get_attribute(meta, SYM___prepare__));
    const Value args[] = {name, bases};
    Value r = QV_TRY(functions::call_value(fn, Args{args, keywords.keywords}));
    // A dict, of a builtin variant or a subclass, starts the namespace with its entries.
    const Value& mapping = without_body(r);
    if (!value::is_dict_kind(mapping))
        return value::raise_error(Exc::TypeError,
                                  fill("{}.__prepare__() must return a mapping, not {}",
                                       meta.as<ClassObject>()->name, value::type_name(r)));
    const value::DictBody& d = *value::dict_body(mapping);
    std::size_t pos = 0;
    const value::DictEntry* e;
    while (value::dict_next(d, pos, e)) {
        if (e->key.is(Kind::String)) ns.set(names.take(e->key), e->value);
    }
    return {};
}

// The statement's keywords: `metaclass` apart, the rest (with ** mappings spread) in order.
// The names of a mapping's keys are taken as the class takes names from data: the class they
// go to keeps them in its records or passes them on to __init_subclass__.
Result<void> class_keywords(Frame& f, const ast::ClassDef* d, Value& meta, std::vector<Kwarg>& out,
                            StepNames& names) {
    for (const ast::Keyword* k : d->keywords) {
        Value v = QV_TRY(eval_expr(f, k->value));
        if (k->has_arg) {
            if (k->arg == f.state->symbols.intern("metaclass"))
                meta = std::move(v);
            else
                out.push_back(Kwarg{k->arg, std::move(v)});
            continue;
        }
        if (!v.is(Kind::Dict))
            return value::raise_error(
                Exc::TypeError,
                fill("argument after ** must be a mapping, not {}", value::type_name(v)));
        const value::DictBody& body = *value::dict_body(v);
        std::size_t pos = 0;
        const value::DictEntry* e;
        while (value::dict_next(body, pos, e)) {
            if (!e->key.is(Kind::String))
                return value::raise_error(Exc::TypeError, "keywords must be strings");
            const Symbol name = names.take(e->key);
            if (name == f.state->symbols.intern("metaclass"))
                meta = e->value;
            else
                out.push_back(Kwarg{name, e->value});
        }
    }
    return {};
}

} // namespace

Result<void> annotate_in_class(Frame& f, const ast::AnnAssign* a) {
    Value annotation = QV_TRY(annotation_value(f, a->annotation));
    if (!a->simple || a->target->kind != ast::ExprKind::Name) return {};
    value::AttrMap& ns = *f.class_namespace;
    Value* table = ns.find(SYM___annotations__);
    if (!table || !table->is(Kind::Dict)) {
        ns.set(SYM___annotations__, QV_TRY(value::make_dict()));
        table = ns.find(SYM___annotations__);
    }
    Value key = QV_TRY(value::make_str(f.state->symbols.text(a->target->as<ast::Name>()->id)));
    return value::dict_set(*value::dict_body(*table), std::move(key), std::move(annotation));
}

Result<void> eval_class_def(Frame& f, const ast::ClassDef* d) {
    state::InterpreterState& s = *f.state;
    const NameRef ref = binding_ref(f, d->name);
    if (ref.kind == NameKind::Blocked)
        return fail(
            error::ErrorKind::SecurityError,
            security::name_refusal(security::NameContext::Assignment, s.symbols.text(d->name)));
    std::vector<Value> decorators;
    for (const ast::Expr* e : d->decorator_list) decorators.push_back(QV_TRY(eval_expr(f, e)));
    std::vector<Value> bases;
    for (const ast::Expr* e : d->bases) {
        if (e->kind != ast::ExprKind::Starred) {
            bases.push_back(QV_TRY(eval_expr(f, e)));
            continue;
        }
        Walk walk = QV_TRY(Walk::start(QV_TRY(eval_expr(f, e->as<ast::Starred>()->value))));
        Value item;
        while (QV_TRY(walk.next_charged(item))) {
            bases.push_back(std::move(item));
            QV_TRY(builtins::check_gathered_room(value::current_heap(), bases.size()));
        }
    }
    Value meta;
    std::vector<Kwarg> keywords;
    StepNames names;
    QV_TRY(class_keywords(f, d, meta, keywords, names));
    const bool given = !meta.is_none();
    if (is_type_name(meta)) meta = Value();
    const bool explicit_callable = !meta.is_none() && !meta.is(Kind::Class);
    // A metaclass of another kind may keep what it is given.
    if (explicit_callable && !functions::keeps_no_keyword(meta, nullptr, Symbol{}))
        for (const Kwarg& k : keywords) s.symbols.pin(k.name);
    if (!explicit_callable) meta = QV_TRY(winning_metaclass(std::move(meta), given, bases));

    const auto* code = static_cast<const FunctionCode*>(d->scope);
    const Value name = QV_TRY(value::make_str(s.symbols.text(d->written_name)));
    const Value bases_tuple = QV_TRY(value::make_tuple(bases));
    value::AttrMap ns;
    // Room for what the body may bind besides __module__, __qualname__ and __doc__, so that
    // the namespace does not grow one doubling at a time.
    std::size_t bound = 3;
    for (const auto& [name, where] : code->names) bound += where.kind == NameKind::Class;
    ns.entries().reserve(bound);
    if (meta.is(Kind::Class))
        QV_TRY(prepare(meta, name, bases_tuple, Args{{}, keywords}, ns, names));

    // The body runs in a frame of its own whose variables are the namespace; names it does
    // not bind come from the enclosing function's cells or the module.
    ns.set(SYM___module__, QV_TRY(module_name_value(f)));
    const std::string* kept = *f.tree ? code_qualname(**f.tree, *code) : nullptr;
    ns.set(SYM___qualname__, QV_TRY(value::make_str(kept ? *kept : code->qualname())));
    if (!d->body.empty() && d->body[0]->kind == ast::StmtKind::Expr) {
        const ast::Expr* e = d->body[0]->as<ast::ExprStmt>()->value;
        if (e->kind == ast::ExprKind::Constant &&
            e->as<ast::Constant>()->value_kind == ast::ConstantKind::Str)
            ns.set(SYM___doc__, QV_TRY(constant_value(e->as<ast::Constant>())));
    }
    Value holder = QV_TRY(value::make_function());
    auto* body_fn = holder.as<value::FunctionObject>();
    body_fn->globals = f.globals;
    for (const ClosureSource& src : code->closure_sources)
        body_fn->closure.push_back(src.from_closure ? f.function->closure[src.index]
                                                    : f.cells[src.index]);
    std::vector<value::Ref<value::CellObject>> cells;
    for (std::uint32_t i = 0; i < code->cell_count; ++i)
        cells.push_back(QV_TRY(value::make_cell()));
    Frame body;
    body.state = &s;
    body.function = body_fn;
    body.code = code;
    body.tree = f.tree;
    body.globals = f.globals;
    body.cells = cells.data();
    body.class_namespace = &ns;
    std::optional<EnumBody> enum_body = open_enum_body(s.symbols.text(d->written_name), bases);
    if (enum_body) body.enum_body = &*enum_body;
    QV_TRY(eval_body(body, d->body));

    Value cls;
    if (meta.is_none() || makes_as_type(meta, ns)) {
        cls = QV_TRY(create_class(meta, s.symbols.text(d->written_name), std::move(bases),
                                  std::move(ns), Args{{}, keywords}));
    } else {
        const Value args[] = {name, bases_tuple, QV_TRY(namespace_dict(ns))};
        cls = QV_TRY(functions::call_value(meta, Args{args, keywords}));
    }
    for (std::uint32_t i = 0; i < code->cell_count; ++i) {
        if (code->cell_names[i] == SYM___class__ && cls.is(Kind::Class)) {
            cells[i]->value = cls;
            cells[i]->bound = true;
        }
    }
    for (auto it = decorators.rbegin(); it != decorators.rend(); ++it) {
        const Value arg[] = {std::move(cls)};
        cls = QV_TRY(functions::call_value(*it, Args{arg, {}}));
    }
    return store_name(f, d->name, ref, std::move(cls));
}

} // namespace quorvane::eval::classes

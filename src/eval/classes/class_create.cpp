// type.__new__: a class from its name, bases and namespace. The bases give the C3 method
// resolution order (with CPython's error for an inconsistent hierarchy); the namespace keeps
// its definition order and becomes the class's own entries; __slots__ and abstract methods
// are read from it; then __set_name__ runs on its entries in order and __init_subclass__ of
// the nearest base that defines it. A class of the script's module is entered in the state's
// table of classes by name.
#include <algorithm>
#include <string_view>
#include <unordered_set>

#include "eval/classes/builtin_bases.hpp"
#include "eval/classes/cached_property.hpp"
#include "eval/classes/class_lookup.hpp"
#include "eval/classes/dataclass.hpp"
#include "eval/classes/member.hpp"
#include "eval/exceptions/exception_bases.hpp"
#include "eval/exceptions/exceptions.hpp"
#include "eval/functions/call.hpp"
#include "eval/internal.hpp"
#include "eval/iterate.hpp"
#include "eval/modules/abc/abc_mixins.hpp"
#include "eval/modules/functools/cached_property_class.hpp"
#include "eval/modules/module.hpp"
#include "eval/str_symbol.hpp"
#include "eval/typing/generic_alias.hpp"
#include "objects/class_object.hpp"
#include "objects/counted_names.hpp"
#include "objects/descriptor_objects.hpp"
#include "objects/dict_body.hpp"
#include "objects/exception_value.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "runtime/charged_text.hpp"
#include "runtime/check_point.hpp"
#include "runtime/memory.hpp"
#include "runtime/state.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"
#include "types/types.hpp"

namespace quorvane::eval::classes {

using value::ClassObject;
using value::DescriptorKind;
using value::EnumKind;

namespace {

const ClassObject& class_of(const Value& cls) {
    return *cls.as<ClassObject>();
}

// The linearisation of a class: itself, then its MRO.
std::vector<Value> linearisation(const Value& cls) {
    std::vector<Value> out{cls};
    const ClassObject& c = class_of(cls);
    out.insert(out.end(), c.mro_rest.begin(), c.mro_rest.end());
    return out;
}

// Whether `v` is in `xs` from `from` on; `scanned` counts the entries read.
bool contains(const std::vector<Value>& xs, std::size_t from, const Value& v,
              std::uint64_t& scanned) {
    for (std::size_t i = from; i < xs.size(); ++i) {
        ++scanned;
        if (xs[i].same_payload(v)) return true;
    }
    return false;
}

// C3: repeatedly take the first head that appears in no list's tail. The work grows with the
// cube of the number of bases, which a script chooses: every entry read is charged.
Result<std::vector<Value>> c3_merge(const std::vector<Value>& bases) {
    if (bases.size() == 1) {
        // One base: the merge takes its linearisation in order, each pick reading the rest of
        // it after the two lists' heads, and is charged that here without the lists.
        std::vector<Value> out = linearisation(bases[0]);
        for (std::size_t rest = out.size() - 1;; --rest) {
            QV_TRY(state::current().charge_ops((2 + rest) / 8));
            if (rest == 0) return out;
        }
    }
    std::vector<std::vector<Value>> lists;
    for (const Value& b : bases) lists.push_back(linearisation(b));
    lists.push_back(bases);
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
            std::uint64_t scanned = lists.size();
            for (std::size_t j = 0; j < lists.size() && !in_tail; ++j)
                in_tail = contains(lists[j], heads[j] + 1, candidate, scanned);
            QV_TRY(state::current().charge_ops(scanned / 8));
            if (!in_tail) pick = candidate;
        }
        if (!remaining) return out;
        if (!pick) {
            std::string names;
            for (const Value& b : bases) names += (names.empty() ? "" : ", ") + class_of(b).name;
            return value::raise_error(Exc::TypeError,
                                      fill("Cannot create a consistent method resolution\n"
                                           "order (MRO) for bases {}",
                                           names));
        }
        for (std::size_t i = 0; i < lists.size(); ++i) {
            if (heads[i] < lists[i].size() && lists[i][heads[i]].same_payload(*pick)) ++heads[i];
        }
        out.push_back(*pick);
    }
}

bool derives_from_enum(const std::vector<Value>& bases) {
    for (const Value& b : bases) {
        if (b.is(Kind::Class) && class_of(b).enum_kind) return true;
    }
    return false;
}

// The kind of enum members a builtin data type gives as a mixin base beside an enum.
std::optional<EnumKind> mixin_kind(std::string_view type) {
    if (type == "str") return EnumKind::Str;
    if (type == "int") return EnumKind::Int;
    if (type == "float") return EnumKind::Float;
    return std::nullopt;
}

// Sorts the bases: user classes are kept, `object` is dropped, a builtin exception class or
// `type` becomes the builtin base.
// Up to this many bases are told apart by comparing each with those before it.
constexpr std::size_t SMALL_BASES = 8;

Result<void> set_bases(ClassObject& c, std::vector<Value> bases) {
    // An alias of a user class (G[int]) stands for that class, as its __mro_entries__ gives.
    for (Value& b : bases) {
        if (auto origin = QV_TRY(typing::class_alias_origin(b))) b = std::move(*origin);
    }
    // A base seen before: the same object, or a builtin of the same name. A few bases are
    // compared in place; more are looked up in tables, so a statement of many bases costs no
    // more than their walk.
    auto same_base = [](const Value& a, const Value& b) {
        if (a.is_object() != b.is_object()) return false;
        return a.is_object() ? a.object() == b.object()
                             : value::name_text(a) == value::name_text(b);
    };
    std::unordered_set<const value::Object*> objects;
    std::unordered_set<std::string_view> names;
    for (std::size_t i = 0; i < bases.size(); ++i) {
        const Value& b = bases[i];
        bool seen = false;
        if (bases.size() <= SMALL_BASES) {
            for (std::size_t j = 0; j < i && !seen; ++j) seen = same_base(bases[j], b);
        } else {
            seen = b.is_object() ? !objects.insert(b.object()).second
                                 : !names.insert(value::name_text(b)).second;
        }
        if (seen)
            return value::raise_error(
                Exc::TypeError,
                fill("duplicate base class {}",
                     b.is_object() ? value::python_type_name(b) : value::name_text(b)));
    }
    auto take_builtin = [&](std::string_view base) -> Result<void> {
        if (!c.builtin_base.empty() && c.builtin_base != base)
            return value::raise_error(Exc::TypeError,
                                      "multiple bases have instance lay-out conflict");
        c.builtin_base = std::string(base);
        return {};
    };
    // The builtin exception classes of the bases are joined once all are known.
    bool exception_bases = false;
    for (const Value& b : bases) {
        switch (b.kind()) {
        case Kind::Class: {
            const ClassObject& base = class_of(b);
            if (find_exc(base.builtin_base)) {
                exception_bases = true;
                c.is_generic = c.is_generic || base.is_generic;
                c.bases.push_back(b);
                break;
            }
            if (!base.enum_kind && mixin_kind(base.builtin_base) && derives_from_enum(bases)) {
                // class E(MyInt, Enum): members are ints (strs), as with the builtin mixins.
                c.enum_kind = mixin_kind(base.builtin_base);
                c.enum_mixin = true;
            } else if (!base.body_type.is_none()) {
                QV_TRY(inherit_builtin_type(c, base));
            } else if (!base.builtin_base.empty())
                QV_TRY(take_builtin(base.builtin_base));
            c.is_generic = c.is_generic || base.is_generic;
            c.bases.push_back(b);
            break;
        }
        case Kind::ExceptionType:
            if (exc_of(b)) {
                exception_bases = true;
                break;
            }
            QV_TRY(take_builtin(value::name_text(b)));
            break;
        case Kind::Type:
            if (QV_TRY(take_builtin_type(c, b))) break;
            // typing.Generic[T], typing.Protocol, collections.abc classes: markers only.
            if (value::name_text(b).starts_with("typing.") ||
                value::name_text(b).starts_with("collections.abc.")) {
                c.is_generic = c.is_generic || value::name_text(b).starts_with("typing.Generic[") ||
                               value::name_text(b).starts_with("typing.Protocol[");
                if (types::is_abc_name(value::name_text(b)))
                    c.abc_bases.emplace_back(value::name_text(b));
                // The mixin methods come from a library class taken as a base beside it.
                if (Value mixin = QV_TRY(modules::abc::abc_mixin(value::name_text(b)));
                    !mixin.is_none())
                    c.bases.push_back(std::move(mixin));
                break;
            }
            return value::raise_error(Exc::TypeError,
                                      fill("bases must be types, not {}", value::type_name(b)));
        case Kind::BuiltinName:
            if (value::name_text(b) == "object") break;
            // class Color(str, Enum): members are strs (ints with int, floats with float).
            if (mixin_kind(value::name_text(b)) && derives_from_enum(bases)) {
                c.enum_kind = mixin_kind(value::name_text(b));
                c.enum_mixin = true;
                break;
            }
            if (value::name_text(b) == "type") {
                QV_TRY(take_builtin("type"));
                break;
            }
            if (QV_TRY(take_builtin_type(c, b))) break;
            return fail(not_supported(fill("class deriving from '{}'", value::name_text(b))));
        case Kind::ModuleFunction:
            if (QV_TRY(take_builtin_type(c, b))) break;
            // cached_property is a Python class in CPython: its subclasses derive from that.
            if (modules::functools::is_cached_property_maker(b)) {
                c.bases.push_back(QV_TRY(modules::functools::cached_property_class()));
                break;
            }
            if (const auto name = modules::module_class_name(b))
                return value::raise_error(Exc::TypeError,
                                          fill("type '{}' is not an acceptable base type", *name));
            return value::raise_error(Exc::TypeError,
                                      fill("bases must be types, not {}", value::type_name(b)));
        default:
            return value::raise_error(Exc::TypeError,
                                      fill("bases must be types, not {}", value::type_name(b)));
        }
    }
    if (exception_bases) {
        if (!c.builtin_base.empty())
            return value::raise_error(Exc::TypeError,
                                      "multiple bases have instance lay-out conflict");
        QV_TRY(exceptions::join_exception_bases(c, bases));
    }
    c.mro_rest = QV_TRY(c3_merge(c.bases));
    return value::charge_object(&c, (c.bases.size() + c.mro_rest.size()) * value::CLASS_MRO_ENTRY);
}

// The names of __slots__: a string, or an iterable of strings. Each name but "__dict__" gets its
// member, but in an exception class, whose attributes are kept apart from any map.
Result<void> read_slots(const Value& cls, const Value& slots) {
    ClassObject& c = *cls.as<ClassObject>();
    std::vector<Value> names;
    if (slots.is(Kind::String)) {
        names.push_back(slots);
    } else {
        names = QV_TRY(collect(slots));
    }
    bool with_dict = false;
    bool with_weakref = false;
    for (const Value& n : names) {
        if (!n.is(Kind::String))
            return value::raise_error(
                Exc::TypeError,
                fill("__slots__ items must be strings, not '{}'", value::type_name(n)));
        const Symbol s = class_record_symbol(c, n);
        if (s == SYM___dict__) {
            with_dict = true;
            continue;
        }
        if (s == SYM___weakref__) {
            const bool inherited = std::any_of(c.bases.begin(), c.bases.end(), has_weakref_slot);
            if (with_weakref || inherited)
                return value::raise_error(Exc::TypeError,
                                          "__weakref__ slot disallowed: either we already got "
                                          "one, or __itemsize__ != 0");
            with_weakref = true;
            continue;
        }
        if (c.dict.find(s))
            return value::raise_error(
                Exc::ValueError,
                fill("'{}' in __slots__ conflicts with class variable", symbol_text(s)));
        c.slot_names.push_back(s);
    }
    if (!exceptions::is_exception_class(cls)) {
        QV_TRY(add_members(cls, std::span<const Symbol>(c.slot_names)));
        if (with_weakref) QV_TRY(add_members(cls, std::span<const Symbol>(&SYM___weakref__, 1)));
    }
    bool bases_slotted = true;
    for (const Value& b : c.bases) {
        const ClassObject& base = class_of(b);
        bases_slotted = bases_slotted && base.has_slots;
        c.slot_names.insert(c.slot_names.end(), base.slot_names.begin(), base.slot_names.end());
    }
    c.has_slots = bases_slotted && !with_dict && (c.builtin_base.empty() || !c.body_type.is_none());
    return {};
}

// The abstract methods left: the namespace's own, and the bases' not overridden. The record
// holds its own names (a base holds those it gives).
void collect_abstract(const Value& cls) {
    ClassObject& c = *cls.as<ClassObject>();
    std::vector<Symbol> names;
    std::unordered_set<Symbol> seen;
    for (const auto& [name, v] : c.dict.entries()) {
        if (!is_abstract(v)) continue;
        value::hold_class_record_name(c, name);
        names.push_back(name);
        seen.insert(name);
    }
    for (const Value& b : c.bases) {
        for (Symbol name : class_of(b).abstract_methods) {
            const Value* entry = lookup_in_mro(cls, name);
            if (!entry || !is_abstract(*entry)) continue;
            if (seen.insert(name).second) names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end(),
              [](Symbol a, Symbol b) { return symbol_text(a) < symbol_text(b); });
    c.abstract_methods = std::move(names);
    c.abstract_set = Value();
}

// CPython makes __new__ a static method and __init_subclass__ and __class_getitem__ class
// methods when the namespace holds plain functions of those names.
Result<void> wrap_implicit(value::AttrMap& ns) {
    auto wrap = [&](Symbol name, DescriptorKind kind) -> Result<void> {
        Value* v = ns.find(name);
        if (v && (v->is(Kind::Function) || v->is(Kind::Lambda)))
            *v = QV_TRY(value::make_method_wrapper(kind, *v));
        return {};
    };
    QV_TRY(wrap(SYM___new__, DescriptorKind::StaticMethod));
    QV_TRY(wrap(SYM___init_subclass__, DescriptorKind::ClassMethod));
    QV_TRY(wrap(state::current().symbols.intern("__class_getitem__"), DescriptorKind::ClassMethod));
    return {};
}

// An exception a __set_name__ raised becomes the cause of a RuntimeError naming the entry, as
// CPython 3.11 reports it.
EvalError set_name_failed(EvalError e, const Value& cls, Symbol name, const Value& entry) {
    if (!e.is_exception()) return e;
    return value::raise_new_from(Exc::RuntimeError,
                                 fill("Error calling __set_name__ on '{}' instance '{}' in '{}'",
                                      value::short_type_name(entry), symbol_text(name),
                                      class_of(cls).name),
                                 e.value());
}

Result<void> set_name(const Value& cls, Symbol name, const Value& v) {
    if (v.is(Kind::Property) && v.as<value::PropertyObject>()->cached)
        return cached_property_set_name(*v.as<value::PropertyObject>(), name);
    const Value* hook = find_special(v, SYM___set_name__);
    if (!hook) return {};
    const Value args[] = {cls, QV_TRY(value::make_str(symbol_text(name)))};
    QV_TRY(call_special(v, Value(*hook), SYM___set_name__, Args{args, {}}));
    return {};
}

// Whether the class entry `v` is told the name it is bound to as its class is made.
bool takes_set_name(const Value& v) {
    return (v.is(Kind::Property) && v.as<value::PropertyObject>()->cached) ||
           find_special(v, SYM___set_name__);
}

Result<void> run_set_name(const Value& cls) {
    const value::AttrMap::Entries& own = class_of(cls).dict.entries();
    std::size_t first = 0;
    for (; first < own.size() && !takes_set_name(own[first].second); ++first)
        QV_TRY(value::check_step(first));
    if (first == own.size()) return {};
    // A copy from the first entry told on: __set_name__ may change the namespace.
    const value::AttrMap::Entries entries(own.begin() + static_cast<std::ptrdiff_t>(first),
                                          own.end());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        QV_TRY(value::check_step(first + i));
        const auto& [name, v] = entries[i];
        if (auto r = set_name(cls, name, v); !r)
            return std::unexpected(set_name_failed(std::move(r).error(), cls, name, v));
    }
    return {};
}

Result<void> run_init_subclass(const Value& cls, const Args& keywords) {
    if (const Value* entry = lookup_in_mro(cls, SYM___init_subclass__, 1)) {
        Value hook = QV_TRY(bind_entry(Value(*entry), Value(), cls, SYM___init_subclass__));
        QV_TRY(functions::call_value(hook, Args{{}, keywords.keywords}));
        return {};
    }
    if (!keywords.keywords.empty())
        return value::raise_error(
            Exc::TypeError,
            fill("{}.__init_subclass__() takes no keyword arguments", class_of(cls).name));
    return {};
}

} // namespace

Result<Value> create_class(const Value& metaclass, std::string_view name, std::vector<Value> bases,
                           value::AttrMap ns, Args keywords) {
    state::InterpreterState& s = state::current();
    // A name the table did not know (one given to type()) is counted, held by the class, and
    // meanwhile by this step, as the class's charge may run a collection.
    bool made = false;
    const Symbol name_symbol = s.symbols.intern_counted(name, made);
    s.symbols.hold(name_symbol);
    auto made_class = value::make_class(std::string(name), name_symbol);
    if (made_class) value::hold_counted_name(*made_class->as<ClassObject>(), name_symbol);
    s.symbols.release(name_symbol);
    Value cls = QV_TRY(std::move(made_class));
    ClassObject& c = *cls.as<ClassObject>();
    // A class naming Protocol among its bases is a protocol (its subclasses are not).
    const bool protocol = std::any_of(bases.begin(), bases.end(), [](const Value& b) {
        return b.is(Kind::Type) && (value::name_text(b) == "typing.Protocol" ||
                                    value::name_text(b).starts_with("typing.Protocol["));
    });
    const std::vector<Value> written = bases;
    QV_TRY(set_bases(c, std::move(bases)));
    c.metaclass = metaclass;
    if (c.metaclass.is_none()) {
        for (const Value& b : c.bases) {
            if (!class_of(b).metaclass.is_none()) {
                c.metaclass = class_of(b).metaclass;
                break;
            }
        }
    }
    Value qualname;
    if (ns.remove(SYM___qualname__, &qualname)) {
        if (!qualname.is(Kind::String))
            return value::raise_error(
                Exc::TypeError,
                fill("type __qualname__ must be a str, not {}", value::type_name(qualname)));
        QV_TRY(value::set_charged_text(&c, c.qualname, value::str_view(qualname)));
    }
    if (const Value* module = ns.find(SYM___module__); module && module->is(Kind::String))
        QV_TRY(value::set_charged_text(&c, c.module, value::str_view(*module)));
    QV_TRY(wrap_implicit(ns));
    // Every class has a __doc__ of its own, None without a docstring: it is not inherited. The
    // implicit one comes after the members of the slots.
    const bool implicit_doc = !ns.find(SYM___doc__);
    if (implicit_doc) ns.set(SYM___doc__, Value());
    // A class that defines __eq__ without __hash__ is unhashable.
    if (ns.find(SYM___eq__) && !ns.find(SYM___hash__)) ns.set(SYM___hash__, Value());
    std::uint64_t charge = 0;
    std::size_t step = 0;
    for (const auto& [key, v] : ns.entries()) {
        QV_TRY(value::check_step(step++));
        charge += value::CLASS_ENTRY + symbol_text(key).size() + value::inline_size(v);
    }
    QV_TRY(value::charge_object(&c, charge));
    c.dict = std::move(ns);
    c.dict.keep_positions(&c);
    for (const auto& entry : c.dict.entries()) value::hold_counted_name(c, entry.first);
    if (protocol) c.dict.set(s.symbols.intern("_is_protocol"), Value::from_bool(true));
    QV_TRY(typing::record_generic_bases(cls, written));
    if (const Value* slots = c.dict.find(SYM___slots__)) {
        QV_TRY(read_slots(cls, Value(*slots)));
        if (implicit_doc) {
            c.dict.remove(SYM___doc__);
            c.dict.set(SYM___doc__, Value());
        }
    }
    for (const Value& b : class_of(cls).bases) {
        if (is_module_class(b, "typing.NamedTuple")) QV_TRY(make_named_tuple(cls));
    }
    if (made_by_abcmeta(cls)) collect_abstract(cls);
    // A flag class takes its boundary as a class keyword.
    std::vector<Kwarg> rest;
    const bool is_flag = std::any_of(c.mro_rest.begin(), c.mro_rest.end(), [](const Value& k) {
        return class_of(k).enum_kind == EnumKind::Flag ||
               class_of(k).enum_kind == EnumKind::IntFlag;
    });
    if (is_flag) {
        const Symbol boundary = s.symbols.intern("boundary");
        for (const Kwarg& k : keywords.keywords) {
            if (k.name == boundary) {
                c.dict.set(s.symbols.intern("_boundary_"), k.value);
                class_namespace_changed(c);
            } else {
                rest.push_back(k);
            }
        }
        keywords.keywords = rest;
    }
    QV_TRY(make_enum_members(cls));
    // The script's classes are entered by name for the snapshot; library and module classes
    // belong to their modules.
    if (c.module == "__main__") {
        bool had;
        s.classes.set(c.name_symbol, cls, had);
    }
    QV_TRY(run_set_name(cls));
    QV_TRY(run_init_subclass(cls, keywords));
    return cls;
}

Result<Value> create_class_from_dict(const Value& metaclass, const Value& name, const Value& bases,
                                     const Value& ns, const Args& keywords) {
    value::AttrMap map;
    StepNames names;
    const value::DictBody& d = *value::dict_body(ns);
    std::size_t pos = 0;
    const value::DictEntry* e;
    for (std::size_t step = 0; value::dict_next(d, pos, e); ++step) {
        QV_TRY(value::check_step(step));
        if (e->key.is(Kind::String)) map.set(names.take(e->key), e->value);
    }
    const auto items = value::tuple_items(bases);
    return create_class(metaclass, value::str_view(name),
                        std::vector<Value>(items.begin(), items.end()), std::move(map), keywords);
}

} // namespace quorvane::eval::classes

// Single dispatch over the MRO that functools composes: a class's own MRO, with the abstract
// base classes it is only a virtual subclass of (list of Sequence, a class passed to
// ABC.register) inserted after the classes that bring their behaviour, by C3 as
// functools._compose_mro and _c3_mro do. Types are Class values or builtin type values
// (Type, BuiltinName, ExceptionType), the abstract base classes Type values named
// "collections.abc.{}".
#include "eval/modules/functools/functools_dispatch.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "eval/classes/abc_checks.hpp"
#include "eval/classes/class_lookup.hpp"
#include "eval/exceptions/exception_types.hpp"
#include "eval/functions/builtins.hpp"
#include "eval/internal.hpp"
#include "objects/callable_wrappers.hpp"
#include "objects/class_object.hpp"
#include "objects/dict_body.hpp"
#include "objects/exception_kind.hpp"
#include "objects/exception_value.hpp"
#include "objects/str_object.hpp"
#include "objects/value_equal.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"

namespace quorvane::eval::modules::functools {

namespace {

using value::ClassObject;
using Types = std::vector<Value>;

// collections.abc in definition order (the order of __subclasses__), with the direct bases.
struct AbcClass {
    std::string_view name;
    std::array<std::string_view, 3> bases;
};
constexpr std::string_view ABC_PREFIX = "collections.abc.";
constexpr AbcClass ABC_CLASSES[] = {
    {"collections.abc.Hashable", {}},
    {"collections.abc.Iterable", {}},
    {"collections.abc.Iterator", {"collections.abc.Iterable"}},
    {"collections.abc.Reversible", {"collections.abc.Iterable"}},
    {"collections.abc.Generator", {"collections.abc.Iterator"}},
    {"collections.abc.Sized", {}},
    {"collections.abc.Container", {}},
    {"collections.abc.Collection",
     {"collections.abc.Sized", "collections.abc.Iterable", "collections.abc.Container"}},
    {"collections.abc.Callable", {}},
    {"collections.abc.Set", {"collections.abc.Collection"}},
    {"collections.abc.MutableSet", {"collections.abc.Set"}},
    {"collections.abc.Mapping", {"collections.abc.Collection"}},
    {"collections.abc.MappingView", {"collections.abc.Sized"}},
    {"collections.abc.KeysView", {"collections.abc.MappingView", "collections.abc.Set"}},
    {"collections.abc.ItemsView", {"collections.abc.MappingView", "collections.abc.Set"}},
    {"collections.abc.ValuesView", {"collections.abc.MappingView", "collections.abc.Collection"}},
    {"collections.abc.MutableMapping", {"collections.abc.Mapping"}},
    {"collections.abc.Sequence", {"collections.abc.Reversible", "collections.abc.Collection"}},
    {"collections.abc.ByteString", {"collections.abc.Sequence"}},
    {"collections.abc.MutableSequence", {"collections.abc.Sequence"}},
};

const AbcClass* abc_class(std::string_view name) {
    if (!name.starts_with(ABC_PREFIX)) return nullptr;
    for (const AbcClass& a : ABC_CLASSES) {
        if (a.name == name) return &a;
    }
    return nullptr;
}

Value abc_type(std::string_view static_name) {
    return Value::static_name(Kind::Type, static_name);
}

// A builtin class by name, as a value issubclass takes.
Value builtin_type(std::string_view name) {
    if (const AbcClass* a = abc_class(name)) return abc_type(a->name);
    const Value builtin = functions::builtin_value(name);
    if (!builtin.is_none()) return builtin;
    return Value::static_name(Kind::Type, name);
}

bool is_abc(const Value& t) {
    return !t.is(Kind::Class) && abc_class(value::name_text(t));
}

bool same(const Value& a, const Value& b) {
    if (a.is(Kind::Class) || b.is(Kind::Class))
        return a.is(Kind::Class) && b.is(Kind::Class) && a.same_payload(b);
    return value::name_text(a) == value::name_text(b);
}

bool contains(const Types& types, const Value& t) {
    return std::any_of(types.begin(), types.end(), [&](const Value& x) { return same(x, t); });
}

// The library classes that give a class deriving from a collections.abc class its abstract
// and mixin methods stand for that class, which the class names among its bases itself.
bool is_mixin(const Value& cls) {
    return cls.as<ClassObject>()->module == "collections.abc";
}

Types bases_of(const Value& t) {
    Types out;
    if (t.is(Kind::Class)) {
        const auto& c = *t.as<ClassObject>();
        bool builtin_inherited = false;
        for (const Value& b : c.bases) {
            if (is_mixin(b)) continue;
            out.push_back(b);
            builtin_inherited =
                builtin_inherited || b.as<ClassObject>()->builtin_base == c.builtin_base;
        }
        for (const std::string& abc : c.abc_bases) {
            const std::string_view last = std::string_view(abc).substr(abc.rfind('.') + 1);
            for (const AbcClass& a : ABC_CLASSES) {
                if (a.name.substr(ABC_PREFIX.size()) == last) out.push_back(abc_type(a.name));
            }
        }
        if (!c.builtin_base.empty() && !builtin_inherited)
            out.push_back(builtin_type(c.builtin_base));
    } else {
        const std::string_view name = value::name_text(t);
        if (name == "object") return out;
        if (const AbcClass* a = abc_class(name)) {
            for (std::string_view b : a->bases) {
                if (!b.empty()) out.push_back(abc_type(b));
            }
        } else if (name == "bool") {
            out.push_back(builtin_type("int"));
        } else if (name == "OrderedDict" || name == "Counter" || name == "defaultdict") {
            out.push_back(builtin_type("dict"));
        } else if (name == "datetime") {
            out.push_back(builtin_type("date"));
        } else if (name == "timezone") {
            out.push_back(builtin_type("tzinfo"));
        } else if (name == "ChainMap") {
            out.push_back(abc_type("collections.abc.MutableMapping"));
        } else if (find_exc(name) && name != "BaseException") {
            out.push_back(builtin_type(exceptions::exception_type_parent(name)));
        }
    }
    if (out.empty()) out.push_back(functions::builtin_value("object"));
    return out;
}

// C3: the head of the first sequence that is in no other sequence's tail, until all are
// empty; none when the hierarchy is inconsistent.
std::optional<Types> c3_merge(std::vector<Types> seqs) {
    Types out;
    for (;;) {
        std::erase_if(seqs, [](const Types& s) { return s.empty(); });
        if (seqs.empty()) return out;
        const Value* head = nullptr;
        for (const Types& s : seqs) {
            head = &s.front();
            for (const Types& other : seqs) {
                if (std::any_of(other.begin() + 1, other.end(),
                                [&](const Value& x) { return same(x, *head); })) {
                    head = nullptr;
                    break;
                }
            }
            if (head) break;
        }
        if (!head) return std::nullopt;
        const Value chosen = *head;
        out.push_back(chosen);
        for (Types& s : seqs) {
            if (same(s.front(), chosen)) s.erase(s.begin());
        }
    }
}

Types mro_of(const Value& t) {
    const Types bases = bases_of(t);
    std::vector<Types> seqs{{t}};
    for (const Value& b : bases) seqs.push_back(mro_of(b));
    seqs.push_back(bases);
    if (auto merged = c3_merge(std::move(seqs))) return std::move(*merged);
    Types out{t};
    if (t.is(Kind::Class)) {
        for (const Value& b : t.as<ClassObject>()->mro_rest) out.push_back(b);
    }
    out.push_back(functions::builtin_value("object"));
    return out;
}

// The classes naming `t` among their direct bases, oldest first.
Types subclasses_of(const Value& t) {
    Types out;
    if (t.is(Kind::Class)) {
        for (ClassObject* sub : t.as<ClassObject>()->subclasses) {
            if (!sub) continue;
            const Value v = Value::share(Kind::Class, sub);
            if (contains(bases_of(v), t)) out.push_back(v);
        }
        return out;
    }
    if (!is_abc(t)) return out;
    for (const AbcClass& a : ABC_CLASSES) {
        if (std::find(a.bases.begin(), a.bases.end(), value::name_text(t)) != a.bases.end())
            out.push_back(abc_type(a.name));
    }
    if (value::name_text(t) == "collections.abc.MutableMapping")
        out.push_back(builtin_type("ChainMap"));
    return out;
}

// Set and Mapping define __eq__ and so set __hash__ to None.
bool abc_unhashable(const Value& t) {
    for (std::string_view n : {"collections.abc.Set", "collections.abc.Mapping"}) {
        if (contains(mro_of(t), abc_type(n))) return true;
    }
    return false;
}

// The builtin iterator types (list_iterator, dict_keyiterator, ...) are Iterators.
bool is_iterator_type(const Value& t) {
    return !t.is(Kind::Class) && value::name_text(t).ends_with("iterator");
}

Result<bool> is_subclass(const Value& a, const Value& b) {
    if (is_iterator_type(a) && is_abc(b))
        return value::name_text(b) == "collections.abc.Hashable" ||
               contains(mro_of(abc_type("collections.abc.Iterator")), b);
    if (is_abc(a) && is_abc(b)) {
        if (value::name_text(b) == "collections.abc.Hashable") return !abc_unhashable(a);
        return contains(mro_of(a), b);
    }
    const Value pair[] = {a, b};
    const Value r =
        QV_TRY(functions::call_builtin(functions::builtin_value("issubclass"), Args{pair, {}}));
    return value::is_truthy(r);
}

// Whether the class was made by ABCMeta (it has __abstractmethods__).
bool is_abstract(const Value& t) {
    if (!t.is(Kind::Class)) return is_abc(t);
    const auto& c = *t.as<ClassObject>();
    if (!c.abc_bases.empty() || classes::made_by_abcmeta(t)) return true;
    return std::any_of(c.bases.begin(), c.bases.end(),
                       [](const Value& b) { return !is_mixin(b) && is_abstract(b); });
}

Result<Types> c3_mro(const Value& cls, Types abcs) {
    const Types bases = bases_of(cls);
    std::size_t boundary = 0;
    for (std::size_t i = bases.size(); i > 0; --i) {
        if (is_abstract(bases[i - 1])) {
            boundary = i;
            break;
        }
    }
    const Types explicit_bases(bases.begin(), bases.begin() + boundary);
    const Types other_bases(bases.begin() + boundary, bases.end());
    Types abstract_bases;
    for (const Value& base : abcs) {
        if (!QV_TRY(is_subclass(cls, base))) continue;
        bool inherited = false;
        for (const Value& b : bases) inherited = inherited || QV_TRY(is_subclass(b, base));
        if (!inherited) abstract_bases.push_back(base);
    }
    std::erase_if(abcs, [&](const Value& x) { return contains(abstract_bases, x); });
    std::vector<Types> seqs{{cls}};
    for (const Types* group :
         {&explicit_bases, static_cast<const Types*>(&abstract_bases), &other_bases}) {
        for (const Value& b : *group) seqs.push_back(QV_TRY(c3_mro(b, abcs)));
    }
    seqs.push_back(explicit_bases);
    seqs.push_back(abstract_bases);
    seqs.push_back(other_bases);
    if (auto merged = c3_merge(std::move(seqs))) return std::move(*merged);
    return value::raise_error(Exc::RuntimeError, "Inconsistent hierarchy");
}

// The MRO of `cls` with the registered types it derives from only virtually.
Result<Types> compose_mro(const Value& cls, const Types& registered) {
    const Types own = mro_of(cls);
    Types related;
    for (const Value& t : registered) {
        if (!contains(own, t) && QV_TRY(is_subclass(cls, t))) related.push_back(t);
    }
    if (related.empty()) return own;
    // Bases of other related types end up in the MRO anyway.
    Types types;
    for (const Value& t : related) {
        bool strict_base = false;
        for (const Value& other : related) {
            strict_base = strict_base || (!same(t, other) && contains(mro_of(other), t));
        }
        if (!strict_base) types.push_back(t);
    }
    // Subclasses of those that `cls` also derives from order them.
    Types abcs;
    for (const Value& t : types) {
        std::vector<Types> found;
        for (const Value& sub : subclasses_of(t)) {
            if (contains(own, sub) || !QV_TRY(is_subclass(cls, sub))) continue;
            Types useful;
            for (const Value& s : mro_of(sub)) {
                if (contains(types, s)) useful.push_back(s);
            }
            found.push_back(std::move(useful));
        }
        if (found.empty()) {
            abcs.push_back(t);
            continue;
        }
        std::stable_sort(found.begin(), found.end(),
                         [](const Types& x, const Types& y) { return x.size() > y.size(); });
        for (const Types& sub : found) {
            for (const Value& s : sub) {
                if (!contains(abcs, s)) abcs.push_back(s);
            }
        }
    }
    return c3_mro(cls, std::move(abcs));
}

// The key a choice is cached under: a class by its version (unique to it and to the state of
// the namespaces on its MRO), a builtin type by its name.
Result<Value> cache_key(const Value& type) {
    if (type.is(Kind::Class))
        return Value::from_int(static_cast<std::int64_t>(type.as<ClassObject>()->version));
    return value::make_str(value::name_text(type));
}

// The key a type has in the registry's places: a class by its address (the registry keeps it
// alive), a builtin type by its kind and name.
Result<Value> place_key(const Value& type) {
    if (type.is(Kind::Class))
        return Value::from_int(
            static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(type.object())));
    return value::make_str(fill("{} {}", static_cast<int>(type.kind()), value::name_text(type)));
}

// The places of the registered types, made from the registry at the first need (a dispatcher
// read from a snapshot has none).
Result<value::DictBody*> registry_places(value::SingleDispatchObject& sd) {
    if (sd.registry_places.is_none()) {
        Value places = QV_TRY(value::make_dict());
        for (std::size_t i = 0; i < sd.registry.size(); ++i)
            QV_TRY(value::dict_set(*value::dict_body(places),
                                   QV_TRY(place_key(sd.registry[i].first)),
                                   Value::from_int(static_cast<std::int64_t>(i))));
        sd.registry_places = std::move(places);
    }
    return value::dict_body(sd.registry_places);
}

// The entry of the registry for `type`; null when it has none.
Result<std::pair<Value, Value>*> registry_entry(value::SingleDispatchObject& sd,
                                                const Value& type) {
    value::DictBody& places = *QV_TRY(registry_places(sd));
    const value::DictEntry* e = QV_TRY(value::dict_find(places, QV_TRY(place_key(type))));
    return e ? &sd.registry[static_cast<std::size_t>(e->value.int_value())] : nullptr;
}

Result<Value> choose(const value::SingleDispatchObject& sd, const Value& type) {
    // The registry as functools keeps it: the default under object first.
    const Value object = functions::builtin_value("object");
    Types registered{object};
    for (const auto& [t, impl] : sd.registry) {
        if (!same(t, object)) registered.push_back(t);
    }
    auto implementation = [&](const Value& t) -> const Value* {
        for (const auto& [r, impl] : sd.registry) {
            if (same(r, t)) return &impl;
        }
        return same(t, object) ? &sd.default_function : nullptr;
    };
    const Types own = mro_of(type);
    const Types mro = QV_TRY(compose_mro(type, registered));
    const Value* match = nullptr;
    for (const Value& t : mro) {
        if (match) {
            // An implicit abstract class as good as another unrelated one is not guessed.
            if (contains(registered, t) && !contains(own, t) && !contains(own, *match) &&
                !QV_TRY(is_subclass(*match, t)))
                return value::raise_error(Exc::RuntimeError, fill("Ambiguous dispatch: {} or {}",
                                                                  QV_TRY(value::repr(*match)),
                                                                  QV_TRY(value::repr(t))));
            break;
        }
        if (contains(registered, t)) match = &t;
    }
    if (!match) return sd.default_function;
    return *implementation(*match);
}

} // namespace

Value dispatch_type_of(const Value& v) {
    if (const ClassObject* c = value::user_class_of(v))
        return Value::share(Kind::Class, const_cast<ClassObject*>(c));
    switch (v.kind()) {
    case Kind::OrderedDict: return builtin_type("OrderedDict");
    case Kind::Counter: return builtin_type("Counter");
    case Kind::DefaultDict: return builtin_type("defaultdict");
    case Kind::ChainMap: return builtin_type("ChainMap");
    default: {
        // The values of module classes (collections.deque, datetime.date, decimal.Decimal) by
        // the bare names their classes register under.
        std::string_view name = value::type_name(v);
        if (const std::size_t dot = name.rfind('.'); dot != std::string_view::npos)
            name.remove_prefix(dot + 1);
        return builtin_type(name);
    }
    }
}

Result<Value> dispatch_implementation(value::SingleDispatchObject& sd, const Value& type) {
    // As functools' dispatch cache: kept until a registration, with this dispatcher or of any
    // virtual subclass.
    if (sd.cache_token != classes::abc_registration_token()) {
        sd.cache = Value();
        sd.cache_token = classes::abc_registration_token();
    }
    if (sd.cache.is_none()) sd.cache = QV_TRY(value::make_dict());
    value::DictBody& cache = *value::dict_body(sd.cache);
    const Value key = QV_TRY(cache_key(type));
    if (const value::DictEntry* e = QV_TRY(value::dict_find(cache, key))) return e->value;
    // A class registered itself is first on its own MRO, so its implementation is chosen
    // without composing the MRO with every registered type.
    std::pair<Value, Value>* own =
        type.is(Kind::Class) ? QV_TRY(registry_entry(sd, type)) : nullptr;
    Value chosen = own ? own->second : QV_TRY(choose(sd, type));
    QV_TRY(value::dict_set(cache, key, chosen));
    return chosen;
}

Result<void> registry_set(value::SingleDispatchObject& sd, const Value& type, const Value& impl) {
    if (std::pair<Value, Value>* entry = QV_TRY(registry_entry(sd, type))) {
        entry->second = impl;
        return {};
    }
    value::DictBody& places = *QV_TRY(registry_places(sd));
    QV_TRY(value::dict_set(places, QV_TRY(place_key(type)),
                           Value::from_int(static_cast<std::int64_t>(sd.registry.size()))));
    sd.registry.emplace_back(type, impl);
    return {};
}

} // namespace quorvane::eval::modules::functools

// The classes that modules define and user classes derive from (abc.ABC and its metaclass,
// enum.Enum and its kinds, the enum.auto marker), made once per interpreter on first use.
#include <algorithm>

#include "eval/classes/class_lookup.hpp"
#include "eval/classes/dataclass.hpp"
#include "eval/functions/builtins.hpp"
#include "eval/functions/call.hpp"
#include "eval/functions/type_methods.hpp"
#include "eval/internal.hpp"
#include "eval/modules/abc/abc_mixins.hpp"
#include "eval/modules/collections/user_collections.hpp"
#include "eval/modules/functools/cached_property_class.hpp"
#include "eval/modules/functools/functools_ordering.hpp"
#include "eval/modules/library/library_source.hpp"
#include "eval/modules/module.hpp"
#include "eval/modules/modules.hpp"
#include "objects/attr_map.hpp"
#include "objects/class_object.hpp"
#include "objects/exception_value.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "runtime/state.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"

namespace quorvane::eval::classes {

using value::EnumKind;

namespace {

struct ModuleClass {
    std::string_view dotted;
    std::string_view bases; // dotted names of this table split by spaces, "type", or empty
    std::string_view metaclass;
    std::optional<EnumKind> enum_kind;
};

constexpr ModuleClass TABLE[] = {
    {"abc.ABCMeta", "type", "", std::nullopt},
    {"abc.ABC", "", "abc.ABCMeta", std::nullopt},
    {"enum.EnumType", "type", "", std::nullopt},
    {"enum.Enum", "", "enum.EnumType", EnumKind::Plain},
    {"enum.ReprEnum", "enum.Enum", "enum.EnumType", EnumKind::Plain},
    {"enum.IntEnum", "enum.ReprEnum", "enum.EnumType", EnumKind::Int},
    {"enum.StrEnum", "enum.ReprEnum", "enum.EnumType", EnumKind::Str},
    {"enum.Flag", "enum.Enum", "enum.EnumType", EnumKind::Flag},
    {"enum.IntFlag", "enum.ReprEnum enum.Flag", "enum.EnumType", EnumKind::IntFlag},
    {"enum.auto", "", "", std::nullopt},
    {"typing.NamedTuple", "", "", std::nullopt},
    {"decimal.ContextManager", "", "", std::nullopt},
};

// ABCMeta.register(cls, subclass): `subclass` counts as a subclass of `cls`; it is returned,
// so that register serves as a class decorator.
const modules::library::LibrarySource REGISTER = R"(
from abc import _abc_register

def register(cls, subclass):
    return _abc_register(cls, subclass)

register.__qualname__ = 'ABCMeta.register'
)";

// NamedTuple(typename, fields=None, /, **kwargs) called itself: a named-tuple class made as the
// class statement makes one (the classes it makes have their own __new__).
const modules::library::LibrarySource NAMED_TUPLE_NEW = R"(
def __new__(cls, *args, **kwargs):
    from typing import NamedTuple
    if not args:
        raise TypeError("NamedTuple() missing 1 required positional argument: 'typename'")
    if len(args) > 2:
        raise TypeError(f'NamedTuple() takes from 1 to 2 positional arguments but {len(args)} were given')
    fields = args[1] if len(args) > 1 else None
    if fields is None:
        fields = kwargs.items()
    elif kwargs:
        raise TypeError('Either list of fields or keywords can be provided to NamedTuple, not both')
    fields = [(str(name), tp) for name, tp in fields]
    # The names are checked as collections.namedtuple checks them.
    from collections import namedtuple
    namedtuple(str(args[0]), [name for name, tp in fields])
    return type(str(args[0]), (NamedTuple,), {'__annotations__': dict(fields), '__module__': '__main__'})
)";

// ReprEnum leaves str() and format() of its members to their values, as the data type it is
// mixed with writes them.
const modules::library::LibrarySource REPR_ENUM_METHODS = R"py(
def methods():
    from enum import _has_data_type

    def __init_subclass__(cls, **kwds):
        if cls.__module__ != 'enum' and not _has_data_type(cls):
            raise TypeError("ReprEnum subclasses must be mixed with a data type "
                            "(i.e. int, str, float, etc.)")

    def __str__(self):
        return str(self._value_)

    def __format__(self, format_spec):
        return type(self)._member_type_.__format__(self, format_spec)

    __str__.__qualname__ = 'ReprEnum.__str__'
    __format__.__qualname__ = 'ReprEnum.__format__'
    __init_subclass__.__qualname__ = 'ReprEnum.__init_subclass__'
    return __str__, __format__, classmethod(__init_subclass__)
)py";

// auto(value=_auto_null): the value a member takes, or the next one when none is given.
const modules::library::LibrarySource AUTO_METHODS = R"py(
def methods():
    class _auto_null:
        def __repr__(self):
            return '_auto_null'

    null = _auto_null()

    def __init__(self, value=null):
        self.value = value

    def __repr__(self):
        return "auto(%r)" % (self.value,)

    __init__.__qualname__ = 'auto.__init__'
    __repr__.__qualname__ = 'auto.__repr__'
    return __init__, __repr__
)py";

// The keys the classes of the table are kept under, in its order.
const std::vector<modules::library::LibraryKey>& table_keys() {
    static const std::vector<modules::library::LibraryKey> keys = [] {
        std::vector<modules::library::LibraryKey> out;
        for (const ModuleClass& m : TABLE) out.emplace_back(m.dotted);
        return out;
    }();
    return keys;
}

Result<Value> build(const ModuleClass& m) {
    const std::size_t dot = m.dotted.find('.');
    const std::string_view module = m.dotted.substr(0, dot);
    const std::string_view name = m.dotted.substr(dot + 1);
    std::vector<Value> bases;
    if (m.bases == "type")
        bases.push_back(Value::static_name(Kind::BuiltinName, "type"));
    else
        for (std::string_view rest = m.bases; !rest.empty();) {
            const std::size_t space = std::min(rest.find(' '), rest.size());
            bases.push_back(QV_TRY(module_class(rest.substr(0, space))));
            rest.remove_prefix(std::min(space + 1, rest.size()));
        }
    Value meta;
    if (!m.metaclass.empty()) meta = QV_TRY(module_class(m.metaclass));
    value::AttrMap ns;
    ns.set(SYM___module__, QV_TRY(value::make_str(module)));
    if (m.dotted == "abc.ABCMeta")
        ns.set(state::current().symbols.intern("register"),
               QV_TRY(modules::library::library_definition("abc.ABCMeta.register", "register",
                                                           REGISTER)));
    if (m.dotted == "enum.auto") {
        const Value make = QV_TRY(
            modules::library::library_definition("enum.auto.methods", "methods", AUTO_METHODS));
        const Value made = QV_TRY(functions::call_value(make, Args{}));
        ns.set(SYM___init__, value::tuple_items(made)[0]);
        ns.set(state::current().symbols.intern("__repr__"), value::tuple_items(made)[1]);
    }
    if (m.dotted == "enum.ReprEnum") {
        const Value make = QV_TRY(modules::library::library_definition(
            "enum.ReprEnum.methods", "methods", REPR_ENUM_METHODS));
        const Value made = QV_TRY(functions::call_value(make, Args{}));
        ns.set(SYM___str__, value::tuple_items(made)[0]);
        ns.set(state::current().symbols.intern("__format__"), value::tuple_items(made)[1]);
        ns.set(SYM___init_subclass__, value::tuple_items(made)[2]);
    }
    // Flag refuses values outside its members, IntFlag keeps them.
    if (m.dotted == "enum.Flag" || m.dotted == "enum.IntFlag")
        ns.set(state::current().symbols.intern("_boundary_"),
               QV_TRY(modules::module_member(modules::module_value(*modules::find_module("enum")),
                                             m.dotted == "enum.Flag" ? "STRICT" : "KEEP")));
    if (m.dotted == "typing.NamedTuple")
        ns.set(SYM___new__, QV_TRY(modules::library::library_definition(
                                "typing.NamedTuple.__new__", "__new__", NAMED_TUPLE_NEW)));
    Value cls = QV_TRY(create_class(meta, name, std::move(bases), std::move(ns), Args{}));
    cls.as<value::ClassObject>()->enum_kind = m.enum_kind;
    return cls;
}

// The dotted name of the module class of an endless itertools iterator, or empty.
std::string_view itertools_class(const Value& v) {
    switch (static_cast<value::BuiltinIterName>(v.aux16())) {
    case value::BuiltinIterName::Count: return "itertools.count";
    case value::BuiltinIterName::Cycle: return "itertools.cycle";
    case value::BuiltinIterName::Repeat: return "itertools.repeat";
    default: return {};
    }
}

// The dotted name of the module class whose value `v` is, or empty.
std::string_view class_name_of(const Value& v) {
    switch (v.kind()) {
    case Kind::Deque: return "collections.deque";
    case Kind::OrderedDict: return "collections.OrderedDict";
    case Kind::DefaultDict: return "collections.defaultdict";
    case Kind::Counter: return "collections.Counter";
    case Kind::ChainMap: return "collections.ChainMap";
    case Kind::Partial: return "functools.partial";
    case Kind::StringIO: return "io.StringIO";
    case Kind::Decimal: return "decimal.Decimal";
    case Kind::Fraction: return "fractions.Fraction";
    case Kind::OperatorGetter:
    case Kind::Array:
    case Kind::Date:
    case Kind::DateTime:
    case Kind::Time:
    case Kind::TimeDelta:
    case Kind::TimeZone:
    case Kind::ReMatch:
    case Kind::RePattern: return value::type_name(v);
    case Kind::BuiltinIter: return itertools_class(v);
    default: return {};
    }
}

} // namespace

Result<std::optional<Value>> module_class_of(const Value& v) {
    if (v.is(Kind::ModuleFunction)) {
        const std::optional<std::string> dotted = modules::module_class_name(v);
        if (!dotted) return std::nullopt;
        // ChainMap is a MutableMapping and Fraction a Rational, whose metaclass is ABCMeta.
        if (*dotted == "collections.ChainMap" || *dotted == "fractions.Fraction")
            return QV_TRY(module_class("abc.ABCMeta"));
        return functions::builtin_value("type");
    }
    if (v.is(Kind::Type)) {
        // InitVar[T] is an InitVar; typing.Any is of its own metaclass.
        const std::string_view name = value::name_text(v);
        if (name.starts_with("dataclasses.InitVar["))
            return QV_TRY(value::make_str("dataclasses.InitVar", Kind::Type));
        // An alias is of types.GenericAlias, or of typing's class of its form; typing's names
        // are of their own classes (typing._SpecialForm), collections.abc's of ABCMeta.
        const std::string_view alias = value::type_name(v);
        if (alias == "ABCMeta") return QV_TRY(module_class("abc.ABCMeta"));
        if (alias.starts_with("_") && !alias.starts_with("_io.")) {
            const std::string_view module =
                name.starts_with("collections.abc.") ? "collections.abc" : "typing";
            return QV_TRY(value::make_str(fill("{}.{}", module, alias), Kind::Type));
        }
        if (alias != "type") return QV_TRY(value::make_str(alias, Kind::Type));
    }
    const std::string_view dotted = class_name_of(v);
    if (dotted.empty()) return std::nullopt;
    return modules::module_class_value(dotted);
}

Result<std::optional<Value>> module_class_method(const Value& cls, std::string_view name) {
    // The module classes by the type names their values report.
    static constexpr std::pair<std::string_view, std::string_view> VALUE_TYPES[] = {
        {"collections.deque", "collections.deque"},
        {"collections.OrderedDict", "collections.OrderedDict"},
        {"collections.defaultdict", "collections.defaultdict"},
        {"collections.Counter", "Counter"}};
    const std::optional<std::string> dotted = modules::module_class_name(cls);
    if (!dotted) return std::nullopt;
    // object's __subclasshook__, which every class inherits: it answers alike whatever class
    // it is bound to.
    if (name == "__subclasshook__")
        return QV_TRY(get_attribute(functions::builtin_value("object"), SYM___subclasshook__));
    for (const auto& [class_name, type_text] : VALUE_TYPES) {
        if (class_name != *dotted) continue;
        const Value type = QV_TRY(value::make_str(type_text, Kind::Type));
        Result<Value> r = functions::type_method(type, state::current().symbols.intern(name));
        if (!r && is_attribute_error(r.error())) return std::nullopt;
        return QV_TRY(std::move(r));
    }
    return std::nullopt;
}

Result<Value> module_class(std::string_view dotted) {
    // EnumMeta is the older name of EnumType.
    if (dotted == "enum.EnumMeta") dotted = "enum.EnumType";
    state::InterpreterState& s = state::current();
    // A class of the table is kept by its number too: a read of enum.Enum is an index.
    for (std::size_t i = 0; i < std::size(TABLE); ++i) {
        if (TABLE[i].dotted != dotted) continue;
        const modules::library::LibraryKey& key = table_keys()[i];
        if (Value kept = modules::library::kept_library_names(key); !kept.is_none()) return kept;
        for (const auto& [name, cls] : s.module_classes) {
            if (name == dotted) {
                modules::library::keep_library_names(key, cls);
                return cls;
            }
        }
        Value cls = QV_TRY(build(TABLE[i]));
        s.module_classes.emplace_back(std::string(dotted), cls);
        modules::library::keep_library_names(key, cls);
        return cls;
    }
    for (const auto& [name, cls] : s.module_classes) {
        if (name == dotted) return cls;
    }
    // The collections.abc mixins are made at the first class deriving from one.
    if (modules::abc::is_mixin_class_name(dotted)) {
        QV_TRY(modules::abc::abc_mixin("collections.abc.Mapping"));
        for (const auto& [name, cls] : s.module_classes) {
            if (name == dotted) return cls;
        }
    }
    if (dotted == "types.mappingproxy") return modules::collections::mappingproxy_class();
    if (dotted == "functools.KeyWrapper") return modules::functools::key_wrapper_class();
    if (dotted == "functools.cached_property") return modules::functools::cached_property_class();
    if (dotted == "collections._tuplegetter") return tuple_getter_class();
    // typing's library makes these when typing.Any is first taken as a base.
    if (dotted == "typing._AnyBase" || dotted == "typing._AnyMeta") {
        QV_TRY(modules::typing_any_class());
        for (const auto& [name, cls] : s.module_classes) {
            if (name == dotted) return cls;
        }
    }
    return value::raise_error(Exc::AttributeError, fill("no class {}", dotted));
}

bool is_abc_metaclass(const Value& cls) {
    if (is_module_class(cls, "abc.ABCMeta")) return true;
    for (const Value& k : cls.as<value::ClassObject>()->mro_rest) {
        if (is_module_class(k, "abc.ABCMeta")) return true;
    }
    return false;
}

bool is_module_class(const Value& v, std::string_view dotted) {
    if (!v.is(Kind::Class)) return false;
    for (const auto& [name, cls] : state::current().module_classes) {
        if (name == dotted) return cls.same_payload(v);
    }
    return false;
}

} // namespace quorvane::eval::classes

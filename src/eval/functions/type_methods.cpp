#include "eval/functions/type_methods.hpp"

#include "eval/api/signature.hpp"
#include "eval/classes/base_methods.hpp"
#include "eval/classes/builtin_bases.hpp"
#include "eval/classes/property.hpp"
#include "eval/format/format.hpp"
#include "eval/functions/builtins.hpp"
#include "eval/functions/call.hpp"
#include "eval/functions/method_dispatch.hpp"
#include "eval/internal.hpp"
#include "eval/modules/module.hpp"
#include "objects/bytes_object.hpp"
#include "objects/class_object.hpp"
#include "objects/descriptor_objects.hpp"
#include "objects/dict_body.hpp"
#include "objects/exception_value.hpp"
#include "objects/name_pair.hpp"
#include "objects/str_object.hpp"
#include "objects/value_equal.hpp"
#include "runtime/memory.hpp"
#include "runtime/state.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"
#include "types/types.hpp"

namespace quorvane::eval::functions {

using value::raise_error;

namespace {

struct TypeKind {
    std::string_view name;
    Kind kind;
};

// The builtin types whose values have a method table, and the kind of their values.
constexpr TypeKind TYPE_KINDS[] = {
    {"int", Kind::Int},
    {"bool", Kind::Bool},
    {"float", Kind::Float},
    {"complex", Kind::Complex},
    {"str", Kind::String},
    {"bytes", Kind::Bytes},
    {"bytearray", Kind::ByteArray},
    {"list", Kind::List},
    {"tuple", Kind::Tuple},
    {"dict", Kind::Dict},
    {"set", Kind::Set},
    {"frozenset", Kind::Frozenset},
    {"range", Kind::Range},
    {"slice", Kind::Slice},
    {"memoryview", Kind::MemoryView},
    {"collections.deque", Kind::Deque},
    {"collections.OrderedDict", Kind::OrderedDict},
    {"collections.defaultdict", Kind::DefaultDict},
    {"Counter", Kind::Counter},
    {"decimal.Decimal", Kind::Decimal},
    {"Fraction", Kind::Fraction},
    {"property", Kind::Property},
};

std::optional<Kind> kind_of_type(std::string_view name) {
    // The type last found is tried first: a loop reads the methods of one type (`dict.get`).
    thread_local const TypeKind* last = &TYPE_KINDS[0];
    if (last->name == name) return last->kind;
    for (const TypeKind& t : TYPE_KINDS) {
        if (t.name == name) {
            last = &t;
            return t.kind;
        }
    }
    return std::nullopt;
}

// The types whose __class_getitem__ gives their generic alias, as `type[args]` does.
bool has_class_getitem(std::string_view type) {
    constexpr std::string_view GENERIC[] = {"list",
                                            "tuple",
                                            "dict",
                                            "set",
                                            "frozenset",
                                            "collections.deque",
                                            "collections.OrderedDict",
                                            "collections.defaultdict",
                                            "Counter"};
    for (std::string_view g : GENERIC) {
        if (g == type) return true;
    }
    return false;
}

// The type itself from the name its methods carry.
Result<Value> type_value(std::string_view type) {
    if (Value builtin = builtin_value(type); !builtin.is_none()) return builtin;
    const std::string dotted = type == "Counter" ? "collections.Counter" : std::string(type);
    if (auto cls = modules::module_class_value(dotted)) return *cls;
    return raise_error(Exc::TypeError, fill("type '{}' cannot be subscripted", type));
}

// Methods that belong to the class: called on the type, they build a value of it, and the
// receiver the method table sees only gives the kind of that value.
bool is_class_level(Symbol name) {
    return name == SYM_fromkeys || name == SYM_fromhex || name == SYM_maketrans ||
           name == SYM_from_bytes || name == SYM___getformat__;
}

// An empty value of `kind`, standing for the type as the receiver of a class-level method.
Result<Value> sample_of(Kind kind) {
    switch (kind) {
    case Kind::Bool: return Value::from_bool(false);
    case Kind::Int: return Value::from_int(0);
    case Kind::Float: return Value::from_float(0.0);
    case Kind::String: return value::make_str("");
    case Kind::Bytes: return value::make_bytes("");
    case Kind::ByteArray: return value::make_bytearray();
    default: return value::make_dict();
    }
}

std::pair<std::string_view, std::string_view> names_of(const Value& callee) {
    if (callee.is_object()) {
        const auto* p = callee.as<value::NamePairObject>();
        return {p->first, p->second};
    }
    return {callee.static_names()->first, callee.static_names()->second};
}

// The receiver of an unbound call must be a value of the type (a subtype's value included).
bool applies_to(std::string_view type, const Value& receiver) {
    std::string_view own = value::type_name(receiver);
    // An instance of a class deriving from a builtin type is a value of that type.
    if (const Value* body = eval::classes::builtin_body(receiver))
        own = value::type_name(*body);
    else if (receiver.is(Kind::Instance))
        own = receiver.as<value::InstanceObject>()->cls.as<value::ClassObject>()->builtin_base;
    return own == type || types::issubclass_builtin(own, type).value_or(false);
}

// Whether `receiver` is a value of the very type `kind` names, one kind to one type name: the
// method applies to it as it is (`dict.get(d, k)`, `str.lower(s)`).
bool exact_receiver(Kind kind, const Value& receiver) {
    switch (kind) {
    case Kind::Dict:
    case Kind::List:
    case Kind::String:
    case Kind::Int:
    case Kind::Float:
    case Kind::Set:
    case Kind::Frozenset:
    case Kind::Tuple:
    case Kind::Bytes:
    case Kind::ByteArray: return receiver.kind() == kind;
    default: return false;
    }
}

// The value a member of an enum mixing in a builtin type (int, str, float) holds; `v` itself
// for every other value.
const Value& mixed_enum_value(const Value& v) {
    if (!v.is(Kind::EnumMember)) return v;
    const auto* m = v.as<value::EnumMemberObject>();
    const bool mixed =
        m->enum_kind != value::EnumKind::Plain && m->enum_kind != value::EnumKind::Flag;
    return mixed || m->cls.as<value::ClassObject>()->enum_mixin ? m->value : v;
}

// type.__new__(cls, *args) for a builtin type: a value of it, or an instance of a class
// deriving from it.
Result<Value> type_new_call(std::string_view type, const Args& args) {
    const Value& cls = args.positional[0];
    const Args rest{args.positional.subspan(1), args.keywords};
    if (cls.is(Kind::BuiltinName) && value::name_text(cls) == type) return call_builtin(cls, rest);
    // A module's class (decimal.Decimal, fractions.Fraction) is a type object as well; given
    // as the type itself it makes its value.
    const auto last_part = [](std::string_view dotted) {
        return dotted.substr(dotted.rfind('.') + 1);
    };
    const std::optional<std::string> module_class =
        cls.is(Kind::ModuleFunction) ? modules::module_class_name(cls) : std::nullopt;
    if (module_class && last_part(*module_class) == last_part(type)) return call_value(cls, rest);
    const auto* derived_class = cls.is(Kind::Class) ? cls.as<value::ClassObject>() : nullptr;
    const bool derived =
        derived_class && !derived_class->body_type.is_none() &&
        (last_part(type) == derived_class->builtin_base ||
         types::issubclass_builtin(derived_class->builtin_base, type).value_or(false));
    // Fraction's __new__ is Python code, whose super() call refuses any other value.
    if (!derived && type == "Fraction")
        return raise_error(Exc::TypeError,
                           "super(type, obj): obj must be an instance or subtype of type");
    if (!cls.is(Kind::Class) && !cls.is(Kind::BuiltinName) && !module_class)
        return raise_error(Exc::TypeError, fill("{}.__new__(X): X is not a type object ({})", type,
                                                value::type_name(cls)));
    // A module class CPython writes in Python is named without its module.
    const std::string_view name = cls.is(Kind::Class)         ? value::python_type_name(cls)
                                  : cls.is(Kind::BuiltinName) ? value::name_text(cls)
                                  : value::is_python_class(*module_class)
                                      ? last_part(*module_class)
                                      : std::string_view(*module_class);
    // bool makes its values with a __new__ of its own, which int's may not stand in for.
    if (type == "int" && name == "bool")
        return raise_error(Exc::TypeError, "int.__new__(bool) is not safe, use bool.__new__()");
    if (!derived)
        return raise_error(Exc::TypeError, fill("{}.__new__({}): {} is not a subtype of {}", type,
                                                name, name, type));
    return eval::classes::new_with_body(cls, rest);
}

// A type's method called without its receiver, in CPython's words for what reaches it.
std::string missing_receiver(std::string_view type, std::string_view method) {
    if (method == "__new__") return fill("{}.__new__(): not enough arguments", type);
    // An inherited method is named by the type defining it (`bool.bit_length` is int's).
    type = value::defining_type(type, method);
    if (value::is_slot_method(type, method))
        return fill("descriptor '{}' of '{}' object needs an argument", method, type);
    return fill("unbound method {}.{}() needs an argument", type, method);
}

// The types defining __format__ themselves; every other one has object's.
bool has_own_format(Kind kind) {
    switch (kind) {
    case Kind::Int:
    case Kind::Bool:
    case Kind::Float:
    case Kind::Complex:
    case Kind::String:
    case Kind::Decimal: return true;
    default: return false;
    }
}

} // namespace

bool is_unhashable_kind(Kind kind) {
    switch (kind) {
    case Kind::List:
    case Kind::Dict:
    case Kind::OrderedDict:
    case Kind::Set:
    case Kind::ByteArray:
    case Kind::Slice:
    case Kind::Deque:
    case Kind::Counter:
    case Kind::DefaultDict:
    case Kind::Array:
    case Kind::ChainMap: return true;
    default: return false;
    }
}

bool has_type_methods(const Value& type) {
    return type.is(Kind::BuiltinName) && kind_of_type(value::name_text(type)).has_value();
}

Result<Value> type_method(const Value& type, Symbol name) {
    const std::string_view type_text = value::name_text(type);
    const std::string_view method = state::current().symbols.text(name);
    const auto kind = kind_of_type(type_text);
    const bool construction = name == SYM___new__ || name == SYM___init__;
    const bool property_method =
        kind == Kind::Property && eval::classes::is_property_method(method);
    const bool class_getitem = method == "__class_getitem__" && has_class_getitem(type_text);
    // The attribute slots every type has, object's or its own (`int.__getattribute__`): a
    // class deriving from the type reads them here.
    if (kind &&
        (name == SYM___getattribute__ || name == SYM___setattr__ || name == SYM___delattr__))
        return value::make_bound_method(type, Value(), std::string(method));
    if (!kind || (!construction && !property_method && !class_getitem && !find_method(*kind, name)))
        return raise_error(Exc::AttributeError,
                           name == SYM___abstractmethods__
                               ? std::string(method)
                               : fill("type object '{}' has no attribute '{}'", type_text, method));
    if (name == SYM___hash__ && is_unhashable_kind(*kind)) return Value();
    // The __init__ a type inherits from object is object's slot wrapper (`int.__init__`). Its
    // inherited __str__ stays the type's, run as object's (below), for what an enum mixing the
    // type in stores it as.
    if (name == SYM___init__ && value::defining_type(type_text, method) == "object")
        return eval::get_attribute(builtin_value("object"), name);
    // So is the __format__ of the types without one of their own (`list.__format__`).
    if (name == SYM___format__ && !has_own_format(*kind))
        return eval::get_attribute(builtin_value("object"), name);
    return value::make_name_pair(Kind::BuiltinTypeMethod, std::string(type_text),
                                 std::string(method));
}

namespace {

struct ResolvedMethod {
    Symbol name;
    std::optional<Kind> kind;
};

// The symbol of a type method's name and the kind of its type, kept on a pair of the running
// interpreter's heap at its first call: a method mapped over many values resolves them once.
ResolvedMethod resolved_method(const Value& callee, std::string_view type,
                               std::string_view method) {
    if (callee.is_object()) {
        auto* p = const_cast<value::NamePairObject*>(callee.as<value::NamePairObject>());
        const value::Heap* heap = value::current_heap();
        const bool owned = heap && p->heap_tag != 0 && p->heap_tag == heap->tag();
        if (owned && p->symbol != 0) [[likely]] {
            std::optional<Kind> kind;
            if (p->kind != value::NamePairObject::NO_KIND) kind = static_cast<Kind>(p->kind);
            return {Symbol{p->symbol - 1}, kind};
        }
        const ResolvedMethod r{state::current().symbols.intern(method), kind_of_type(type)};
        if (owned) {
            p->symbol = r.name.id + 1;
            p->kind = r.kind ? static_cast<std::int16_t>(*r.kind) : value::NamePairObject::NO_KIND;
        }
        return r;
    }
    return {state::current().symbols.intern(method), kind_of_type(type)};
}

} // namespace

Result<Value> call_type_method(const Value& callee, const Args& args) {
    const auto [type, method] = names_of(callee);
    const auto [name, kind] = resolved_method(callee, type, method);
    // The common call, a plain method on a value of its own type, needs none of the cases below.
    if (kind && !args.positional.empty() && exact_receiver(*kind, args.positional[0]) &&
        !is_class_level(name) && name != SYM___new__ && name != SYM___init__ &&
        name != SYM___str__ && method != "__class_getitem__")
        return call_method(args.positional[0], name, {args.positional.subspan(1), args.keywords});
    if (method == "__class_getitem__") {
        const std::string qualname = fill("{}.__class_getitem__", type.substr(type.rfind('.') + 1));
        QV_TRY(check({qualname, 1, 1, Wording::Exact}, args));
        return eval::get_item(QV_TRY(type_value(type)), args.positional[0]);
    }
    if (kind && is_class_level(name)) {
        Value sample = QV_TRY(sample_of(*kind));
        Value made = QV_TRY(call_method(sample, name, args));
        if (*kind == Kind::Bool) return Value::from_bool(value::is_truthy(made));
        return made;
    }
    if (args.positional.empty()) return raise_error(Exc::TypeError, missing_receiver(type, method));
    if (name == SYM___new__) return type_new_call(type, args);
    const Value& receiver = args.positional[0];
    const std::string_view owner = value::defining_type(type, method);
    // A member of an enum mixing in a builtin type is a value of it (`__str__ = str.__str__`).
    const Value& self = mixed_enum_value(receiver);
    if (!applies_to(owner, self)) {
        if (value::is_slot_method(owner, method))
            return raise_error(Exc::TypeError,
                               fill("descriptor '{}' requires a '{}' object but received a '{}'",
                                    method, owner, value::type_name(receiver)));
        return raise_error(Exc::TypeError,
                           fill("descriptor '{}' for '{}' objects doesn't apply to a '{}' object",
                                method, owner, value::type_name(receiver)));
    }
    const Args rest{args.positional.subspan(1), args.keywords};
    // The data type's __format__ of a member formats its value, and an unknown format code names
    // the member's class, as the type's method does for an instance of a subclass; str's gives
    // the member itself back when the format text leaves it as it is.
    if (name == SYM___format__ && &self != &receiver) {
        Result<Value> text = call_method(self, name, rest);
        if (rest.positional.size() != 1 || !rest.positional[0].is(Kind::String)) return text;
        const std::string_view spec = value::str_view(rest.positional[0]);
        if (!text)
            return fail(
                eval::format::named_format_error(std::move(text).error(), self, spec, receiver));
        if (self.is(Kind::String) && !spec.empty() &&
            value::str_view(*text) == value::str_view(self))
            return receiver;
        return text;
    }
    // object.__str__, which most types inherit, is the value's repr (`tuple.__str__([1])`); a
    // member of an enum mixing the type in shows its value.
    if (name == SYM___str__ && owner == "object" && !self.is(Kind::EnumMember)) {
        QV_TRY(check({"__str__", 0, 0, Wording::Slot}, rest));
        return value::make_str(QV_TRY(value::repr(self)));
    }
    if (name == SYM___init__) {
        QV_TRY(eval::classes::init_body(self, rest));
        return Value();
    }
    // property's own methods; what it takes from object (`property.__eq__`) is object's.
    if (kind == Kind::Property && eval::classes::is_property_method(method))
        return eval::classes::call_property_method(self, method, rest);
    if (kind == Kind::Property && owner == "object" && eval::classes::is_base_method(method))
        return eval::classes::call_base_method(self, method, rest);
    // int's methods read a bool as the int it is: int.__repr__(True) is '1'. Its __str__ (object's)
    // and __format__ show the value as its own type does.
    if (self.is(Kind::Bool) && owner == "int" && name != SYM___str__ && name != SYM___format__)
        return call_method(Value::from_int(self.bool_value() ? 1 : 0), name, rest);
    return call_method(self, name, rest);
}

std::optional<Result<Value>> call_singleton_type(const Value& type, const Args& args) {
    const std::string_view name = value::name_text(type);
    Value made;
    std::string_view shown = name;
    if (name == "NoneType") {
        made = Value();
    } else if (name == "ellipsis") {
        made = Value::ellipsis();
        shown = "EllipsisType";
    } else if (name == "NotImplementedType") {
        made = Value::not_implemented();
    } else {
        return std::nullopt;
    }
    if (!args.positional.empty() || !args.keywords.empty())
        return raise_error(Exc::TypeError, fill("{} takes no arguments", shown));
    return made;
}

} // namespace quorvane::eval::functions

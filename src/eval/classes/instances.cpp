// Calling a class: the metaclass __call__, then type.__call__ (the abstract-class check,
// __new__, __init__); the builtin methods of object and type reached by name; the text hooks
// of user-class values.
#include <algorithm>
#include <array>

#include "eval/api/signature.hpp"
#include "eval/builtins/native_methods.hpp"
#include "eval/classes/base_methods.hpp"
#include "eval/classes/builtin_bases.hpp"
#include "eval/classes/class_lookup.hpp"
#include "eval/classes/enum_body.hpp"
#include "eval/classes/object_reduce.hpp"
#include "eval/classes/property.hpp"
#include "eval/exceptions/exception_bases.hpp"
#include "eval/exceptions/exception_groups.hpp"
#include "eval/exceptions/exception_keywords.hpp"
#include "eval/exceptions/exception_os_error.hpp"
#include "eval/exceptions/exception_syntax_error.hpp"
#include "eval/exceptions/exception_types.hpp"
#include "eval/exceptions/exception_unicode.hpp"
#include "eval/functions/builtins.hpp"
#include "eval/functions/call.hpp"
#include "eval/functions/call_frame.hpp"
#include "eval/functions/method_dispatch.hpp"
#include "eval/functions/type_methods.hpp"
#include "eval/internal.hpp"
#include "eval/modules/module.hpp"
#include "eval/protocol/protocol_table.hpp"
#include "eval/protocol/text_request.hpp"
#include "eval/typing/type_union.hpp"
#include "objects/class_object.hpp"
#include "objects/datetime_value.hpp"
#include "objects/descriptor_objects.hpp"
#include "objects/dict_body.hpp"
#include "objects/exception_value.hpp"
#include "objects/function_object.hpp"
#include "objects/list_body.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "objects/value_equal.hpp"
#include "runtime/check_point.hpp"
#include "runtime/memory.hpp"
#include "runtime/stack.hpp"
#include "runtime/state.hpp"
#include "runtime/symbol_names.hpp"
#include "security/validator.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"
#include "types/types.hpp"

namespace quorvane::eval::classes {

using value::ClassObject;

namespace {

const ClassObject& class_of(const Value& cls) {
    return *cls.as<ClassObject>();
}

// The methods of object and BaseException that instances, exceptions and the classes object
// and the builtin exceptions offer; a body's own methods come first (a list's __eq__).
bool is_base_method_of(const Value& receiver, std::string_view method) {
    if (const Value* body = builtin_body(receiver);
        body && functions::find_method(body->kind(), state::current().symbols.intern(method)))
        return false;
    const bool exception = receiver.is(Kind::Exception) || receiver.is(Kind::ExceptionType);
    return is_base_method(method) || (exception && is_exception_base_method(method));
}

// The methods BaseException defines itself, which only take an exception.
bool defined_by_exceptions(std::string_view method) {
    return method == "__str__" || method == "__repr__" || method == "__init__" ||
           is_exception_base_method(method);
}

bool is_metaclass(const Value& cls) {
    return cls.is(Kind::Class) && std::string_view(class_of(cls).builtin_base) == "type";
}

// The function behind a __new__ entry (an implicit staticmethod).
Value unwrap_static(const Value& entry) {
    if (entry.is(Kind::Property) &&
        entry.as<value::PropertyObject>()->descriptor == value::DescriptorKind::StaticMethod)
        return entry.as<value::PropertyObject>()->getter;
    return entry;
}

Result<void> check_abstract(const ClassObject& c) {
    if (c.abstract_methods.empty()) return {};
    std::string names;
    for (Symbol s : c.abstract_methods) {
        if (!names.empty()) names += ", ";
        names += symbol_text(s);
    }
    return value::raise_error(Exc::TypeError,
                              fill("Can't instantiate abstract class {} with abstract method{} {}",
                                   c.name, c.abstract_methods.size() == 1 ? "" : "s", names));
}

// A metaclass called with other than three positional arguments: the error of the __new__ it
// runs (ABCMeta's and EnumType's are Python functions of three parameters), else type's.
EvalError metaclass_arity_error(const Value& cls, const Args& args) {
    std::string_view owner = "type";
    std::array<std::string_view, 3> params = {"name", "bases", "namespace"};
    auto derives = [&](std::string_view dotted) {
        if (is_module_class(cls, dotted)) return true;
        const auto& rest = class_of(cls).mro_rest;
        return std::any_of(rest.begin(), rest.end(),
                           [&](const Value& k) { return is_module_class(k, dotted); });
    };
    if (derives("abc.ABCMeta")) {
        owner = "ABCMeta";
    } else if (derives("enum.EnumType")) {
        owner = "EnumType";
        params = {"cls", "bases", "classdict"};
    }
    const std::size_t n = args.positional.size();
    if (owner == "type")
        return value::raise_new(Exc::TypeError,
                                fill("type.__new__() takes exactly 3 arguments ({} given)", n));
    if (n > 3)
        return value::raise_new(
            Exc::TypeError,
            fill("{}.__new__() takes 4 positional arguments but {} were given", owner, n + 1));
    std::string missing;
    for (std::size_t i = n; i < 3; ++i) {
        if (i > n) missing += 3 - n == 2 ? " and " : i == 2 ? ", and " : ", ";
        missing += fill("'{}'", params[i]);
    }
    return value::raise_new(Exc::TypeError,
                            fill("{}.__new__() missing {} required positional argument{}: {}",
                                 owner, 3 - n, 3 - n == 1 ? "" : "s", missing));
}

// Arguments are refused unless the class overrides __init__ (which takes them) and not
// __new__ (which passed them on here), as CPython's object.__new__ refuses them.
Result<void> refuse_object_arguments(const Value& cls, const Args& args) {
    if (args.positional.empty() && args.keywords.empty()) return {};
    if (lookup_in_mro(cls, SYM___new__))
        return value::raise_error(
            Exc::TypeError,
            "object.__new__() takes exactly one argument (the type to instantiate)");
    // `__init__ = object.__init__` in a class body overrides nothing.
    const Value* init = lookup_in_mro(cls, SYM___init__);
    if (!init || (is_unbound_builtin_method(*init) &&
                  init->as<value::BoundMethodObject>()->receiver.is(Kind::BuiltinName)))
        return value::raise_error(Exc::TypeError,
                                  fill("{}() takes no arguments", class_of(cls).name));
    return {};
}

// object.__new__ and type.__new__: a fresh instance (or exception, or class) of `cls`.
Result<Value> default_new(const Value& cls, const Args& args) {
    const ClassObject& c = class_of(cls);
    if (is_metaclass(cls)) {
        if (args.positional.size() != 3) return fail(metaclass_arity_error(cls, args));
        const Value& name = args.positional[0];
        const Value& bases = args.positional[1];
        const Value& ns = args.positional[2];
        if (!name.is(Kind::String) || !bases.is(Kind::Tuple) || !ns.is(Kind::Dict))
            return value::raise_error(Exc::TypeError, "type.__new__() argument types must be "
                                                      "(str, tuple, dict)");
        // ABCMeta's __new__ is abc's code: the class it makes without a __module__ of its
        // own is abc's, as type.__new__ reads the module of its caller.
        if (is_abc_metaclass(cls)) {
            const Value key = QV_TRY(value::make_str("__module__"));
            if (!QV_TRY(value::dict_find(*value::dict_body(ns), key))) {
                Value own = QV_TRY(functions::call_method(ns, SYM_copy, {}));
                QV_TRY(
                    value::dict_set(*value::dict_body(own), key, QV_TRY(value::make_str("abc"))));
                return create_class_from_dict(cls, name, bases, own, Args{{}, args.keywords});
            }
        }
        return create_class_from_dict(cls, name, bases, ns, Args{{}, args.keywords});
    }
    // A member in the making, which the enum class's __new__ gives its _value_.
    if (c.enum_kind) return value::make_enum_member(cls, "", Value(), *c.enum_kind);
    if (!c.body_type.is_none()) return new_with_body(cls, args);
    if (!c.builtin_base.empty()) return exceptions::construct_exception(cls, args.positional);
    QV_TRY(refuse_object_arguments(cls, args));
    return value::make_instance(cls);
}

bool is_instance_of(const Value& v, const Value& cls) {
    const Value t = user_type_of(v);
    if (t.is_none()) return false;
    if (t.same_payload(cls)) return true;
    for (const Value& k : class_of(t).mro_rest) {
        if (k.same_payload(cls)) return true;
    }
    return false;
}

// The instance once its __init__ returned None; the TypeError otherwise.
Result<Value> init_returned(const Value& self, const Value& result) {
    if (!result.is_none())
        return value::raise_error(Exc::TypeError, fill("__init__() should return None, not '{}'",
                                                       value::type_name(result)));
    return self;
}

Result<Value> call_init(const Value& self, const Value& init, const Args& args) {
    return init_returned(self, QV_TRY(call_special(self, init, SYM___init__, args)));
}

// The name of an attribute to read (`reading`), set or delete: a read of `__class__` is let
// through, as `x.__class__` is, and gives the type.
Result<Symbol> attribute_name(const Value& given, bool reading) {
    const Value& v = without_body(given);
    if (!v.is(Kind::String))
        return value::raise_error(Exc::TypeError, fill("attribute name must be string, not '{}'",
                                                       value::type_name(given)));
    const std::string_view text = value::str_view(v);
    if (!(reading && text == "__class__") && !security::is_attribute_allowed(text))
        return fail(error::ErrorKind::SecurityError, security::attribute_refusal(text));
    return state::current().symbols.intern(text);
}

} // namespace

namespace {

bool is_generated_method(const Value& v) {
    return v.is(Kind::Property) &&
           v.as<value::PropertyObject>()->descriptor == value::DescriptorKind::Generated;
}

// The __init__ of a plain class (no enum, no abstract methods, no builtin base, no __new__),
// a function or a dataclass's generated method, as type.__call__ runs it: the instance and the
// call, nothing else to decide. The lookups are kept per version of the class.
const Value* plain_type_init(const Value& cls) {
    ClassObject& c = *cls.as<ClassObject>();
    if (c.enum_kind || !c.abstract_methods.empty() || !c.builtin_base.empty() ||
        !c.body_type.is_none())
        return nullptr;
    if (c.init_version != c.version) [[unlikely]] {
        const Value* init =
            lookup_in_mro(cls, SYM___new__) ? nullptr : lookup_in_mro(cls, SYM___init__);
        c.plain_init = init && (init->is(Kind::Function) || init->is(Kind::Lambda) ||
                                is_generated_method(*init))
                           ? init
                           : nullptr;
        c.init_version = c.version;
    }
    return c.plain_init;
}

// A fresh instance of a plain class, its attribute map sized for what its instances hold.
Result<Value> new_plain_instance(const Value& cls) {
    return value::make_instance(cls, class_of(cls).instance_attrs);
}

// What __init__ gave for `self`, the class learning how many attributes its instances hold.
Result<Value> plain_init_returned(const Value& cls, Value self, const Value& result) {
    if (!result.is_none()) [[unlikely]]
        return init_returned(self, result);
    const std::size_t held = self.as<value::InstanceObject>()->attrs.size();
    cls.as<ClassObject>()->instance_attrs =
        static_cast<std::uint32_t>(std::min<std::size_t>(held, 32));
    return self;
}

// A class deriving from a builtin exception class whose call BaseException's __new__ answers:
// no metaclass, enum, abstract method, protocol mark or __new__ of a user class, and a base
// whose exceptions take their arguments as they are (no group, OSError, UnicodeError or
// SyntaxError). Decided once per version of the class.
bool plain_exception_class(const Value& cls) {
    ClassObject& c = *cls.as<ClassObject>();
    if (c.exception_version != c.version) [[unlikely]] {
        c.plain_exception =
            find_exc(c.builtin_base) && c.metaclass.is_none() && !c.enum_kind &&
            c.abstract_methods.empty() && c.body_type.is_none() && !c.dict.find(SYM__is_protocol) &&
            !lookup_in_mro(cls, SYM___new__) && !exceptions::is_group_class(cls) &&
            !exceptions::made_by_os_error(cls) && !exceptions::is_unicode_error_class(cls) &&
            !exceptions::is_syntax_error_class(cls);
        c.exception_version = c.version;
    }
    return c.plain_exception;
}

} // namespace

Result<Value> type_call(const Value& cls, const Args& args) {
    const ClassObject& c = class_of(cls);
    if (!c.builtin_base.empty() && plain_exception_class(cls)) {
        Value self =
            QV_TRY(value::new_exception_args(cls, QV_TRY(value::make_tuple(args.positional))));
        if (const Value* init = lookup_in_mro(cls, SYM___init__))
            return call_init(self, Value(*init), args);
        QV_TRY(exceptions::init_exception_keywords(self, args.keywords));
        return self;
    }
    if (const Value* init = plain_type_init(cls)) {
        Value self = QV_TRY(new_plain_instance(cls));
        // A library class's __init__ may have a counterpart in C++ for positional calls.
        if (Value none; args.keywords.empty() &&
                        QV_TRY(builtins::run_native_method(*init, self, args.positional, none)) ==
                            value::NativeOutcome::Done)
            return plain_init_returned(cls, std::move(self), Value());
        // The function runs with the instance first, as call_special would run it.
        const Value result = init->is(Kind::Property)
                                 ? QV_TRY(call_special(self, Value(*init), SYM___init__, args))
                                 : QV_TRY(call_with_first(*init, self, args));
        return plain_init_returned(cls, std::move(self), result);
    }
    // object.__new__ refuses arguments it has no use for before it looks for abstract methods.
    if (!c.abstract_methods.empty() && c.body_type.is_none() && c.builtin_base.empty() &&
        !c.enum_kind && !is_metaclass(cls))
        QV_TRY(refuse_object_arguments(cls, args));
    QV_TRY(check_abstract(c));
    // A protocol class itself has no instances, as typing's protocols refuse them.
    if (const Value* protocol = c.dict.find(SYM__is_protocol);
        protocol && value::is_truthy(*protocol))
        return value::raise_error(Exc::TypeError, "Protocols cannot be instantiated");
    if (auto member = QV_TRY(enum_lookup(cls, args))) return std::move(*member);
    const Value* new_entry = lookup_in_mro(cls, SYM___new__);
    Value self;
    if (new_entry) {
        self = QV_TRY(call_with_first(unwrap_static(*new_entry), cls, args));
        if (!is_instance_of(self, cls) && !(is_metaclass(cls) && self.is(Kind::Class))) return self;
    } else {
        self = QV_TRY(default_new(cls, args));
    }
    if (const Value* init =
            lookup_in_mro(is_metaclass(cls) ? cls : user_type_of(self), SYM___init__))
        return call_init(self, Value(*init), args);
    if (builtin_body(self)) {
        QV_TRY(init_body(self, args));
        return self;
    }
    // BaseException.__init__ takes the call's arguments, whatever a __new__ of a class gave.
    if (self.is(Kind::Exception) && new_entry) QV_TRY(object_init(self, args));
    if (self.is(Kind::Exception) && !new_entry)
        QV_TRY(exceptions::init_exception_keywords(self, args.keywords));
    return self;
}

Result<Value> instantiate(const Value& cls, const Args& args) {
    const ClassObject& c = class_of(cls);
    if (!c.metaclass.is_none()) {
        if (const Value* call = lookup_in_mro(c.metaclass, SYM___call__))
            return call_special(cls, Value(*call), SYM___call__, args);
    }
    return type_call(cls, args);
}

} // namespace quorvane::eval::classes

namespace quorvane::eval::functions {

namespace {

// A metaclass (abc.ABCMeta among them) changes what calling its class does only by a __call__
// of its own; else the call is type.__call__'s.
bool called_as_type(const value::ClassObject& c) {
    return c.metaclass.is_none() || !classes::lookup_in_mro(c.metaclass, SYM___call__);
}

} // namespace

const Value* plain_init(const Value& cls) {
    const Value* init =
        called_as_type(classes::class_of(cls)) ? classes::plain_type_init(cls) : nullptr;
    return init && !init->is(Kind::Property) ? init : nullptr;
}

Result<Value> construct_in_place(const Value& cls, value::FunctionObject& init,
                                 std::uint64_t version, InPlaceCall& call) {
    // The arguments may have changed the class, or given its metaclass a __call__.
    const bool changed =
        classes::class_of(cls).version != version || !classes::class_of(cls).metaclass.is_none();
    const Value* now = changed ? plain_init(cls) : nullptr;
    if (changed && (!now || now->as<value::FunctionObject>() != &init)) [[unlikely]] {
        std::vector<Value> args(std::make_move_iterator(call.slots() + 1),
                                std::make_move_iterator(call.slots() + call.pushed()));
        return classes::instantiate(cls, Args{args, {}});
    }
    Value self = QV_TRY(classes::new_plain_instance(cls));
    call.slots()[0] = self;
    const Value result = QV_TRY(call.run());
    return classes::plain_init_returned(cls, std::move(self), result);
}

} // namespace quorvane::eval::functions

namespace quorvane::eval::classes {

Result<Value> call_instance(const Value& instance, const Args& args) {
    if (const Value* call = find_special(instance, SYM___call__))
        return call_special(instance, Value(*call), SYM___call__, args);
    // An instance of a class deriving from functools.partial calls its partial, and one
    // deriving from staticmethod its staticmethod.
    const value::PropertyObject* wrapper = method_wrapper_body(instance);
    if (const Value* body = builtin_body(instance);
        body && (body->is(Kind::Partial) ||
                 (wrapper && wrapper->descriptor == value::DescriptorKind::StaticMethod)))
        return functions::call_value(*body, args);
    return value::raise_error(Exc::TypeError,
                              fill("'{}' object is not callable", value::type_name(instance)));
}

namespace {

bool is_object_name(const Value& v, std::string_view name) {
    return v.is(Kind::BuiltinName) && value::name_text(v) == name;
}

} // namespace

Result<Value> object_init(const Value& receiver, const Args& args) {
    if (receiver.is(Kind::Exception)) {
        QV_TRY(exceptions::init_exception_keywords(receiver, args.keywords));
        if (exceptions::made_by_os_error(value::exception_object(receiver)->type)) {
            QV_TRY(exceptions::init_os_error(receiver, args.positional));
            return Value();
        }
        value::exception_object(receiver)->args = QV_TRY(value::make_tuple(args.positional));
        return Value();
    }
    if (receiver.is(Kind::Class)) return Value();
    // The __init__ of a builtin base that defines one (list's) runs here, reached through
    // super() from a class deriving from it.
    const Value* body = builtin_body(receiver);
    if (body && takes_init_arguments(*body)) {
        QV_TRY(init_body(receiver, args));
        return Value();
    }
    if (args.positional.empty() && args.keywords.empty()) return Value();
    // CPython's object_init: extra arguments are refused when the type's __init__ is not
    // object's, or when its __new__ is object's too, so that nothing took them.
    const Value cls = user_type_of(receiver);
    // The builtin type the value is, or extends: object for a plain class.
    const std::string_view own = body            ? value::type_name(*body)
                                 : cls.is_none() ? value::type_name(receiver)
                                                 : "object";
    constexpr value::SlotIdentity OBJECT_INIT{"object", "__init__"};
    const Value* init = cls.is_none() ? nullptr : lookup_in_mro(cls, SYM___init__);
    if (init ? value::slot_identity(*init) != OBJECT_INIT
             : value::defining_type(own, "__init__") != "object")
        return value::raise_error(
            Exc::TypeError,
            "object.__init__() takes exactly one argument (the instance to initialize)");
    const bool object_new =
        cls.is_none() ? own == "object" : !body && !lookup_in_mro(cls, SYM___new__);
    if (!object_new) return Value();
    return value::raise_error(
        Exc::TypeError,
        fill("{}.__init__() takes exactly one argument (the instance to initialize)",
             value::type_name(receiver)));
}

namespace {

// C.mro(): the class, its user bases in order, then the builtin base with its own bases
// (the exception hierarchy, or type) and object.
Result<Value> class_mro(const Value& cls) {
    std::vector<Value> items{cls};
    const auto& rest = class_of(cls).mro_rest;
    items.insert(items.end(), rest.begin(), rest.end());
    // An enum's data type comes before the first enum class that has none (Enum, ReprEnum).
    if (const auto data = enum_data_type(class_of(cls))) {
        const auto plain = std::find_if(items.begin() + 1, items.end(), [](const Value& c) {
            if (!c.is(Kind::Class)) return false;
            const auto& kind = class_of(c).enum_kind;
            return kind && (*kind == value::EnumKind::Plain || *kind == value::EnumKind::Flag);
        });
        items.insert(plain, functions::builtin_value(*data));
    }
    const std::string_view base = class_of(cls).builtin_base;
    if (find_exc(base)) {
        for (Exc t : exceptions::class_exception_mro(class_of(cls)))
            items.push_back(exc_type_value(t));
    } else if (const Value& type = class_of(cls).body_type; !type.is_none()) {
        items.push_back(type);
        if (base == "OrderedDict" || base == "defaultdict" || base == "Counter")
            items.push_back(functions::builtin_value("dict"));
    } else if (!base.empty()) {
        items.push_back(functions::builtin_value(base));
    }
    items.push_back(functions::builtin_value("object"));
    return value::make_list(std::move(items));
}

// The reductions and the state object gives an instance of a user class that extends no
// builtin type.
bool is_instance_reduce(const Value& receiver, std::string_view method) {
    return (method == "__reduce_ex__" || method == "__reduce__" || method == "__getstate__") &&
           receiver.is(Kind::Instance) && !builtin_body(receiver);
}

// object.__sizeof__ as CPython 3.11 answers it: the instance layout's size, 16 bytes of header
// (72 for exceptions) and 8 per slot, with 8 more for the weak reference slot that a class
// without __slots__ adds.
std::int64_t instance_size(const Value& self) {
    const bool exception = self.is(Kind::Exception);
    const Value cls = exception ? value::exception_object(self)->type : user_type_of(self);
    std::int64_t size = exception ? 72 : 16;
    if (!cls.is(Kind::Class) || cls.same_payload(state::current().object_class)) return size;
    const ClassObject& c = class_of(cls);
    std::vector<Symbol> slots = c.slot_names;
    for (const Value& base : c.mro_rest) {
        if (base.is(Kind::Class))
            slots.insert(slots.end(), class_of(base).slot_names.begin(),
                         class_of(base).slot_names.end());
    }
    const auto by_id = [](Symbol a, Symbol b) { return a.id < b.id; };
    std::sort(slots.begin(), slots.end(), by_id);
    size += 8 * (std::unique(slots.begin(), slots.end()) - slots.begin());
    return c.has_slots ? size : size + 8;
}

// A method of object or type applied to `self` with the remaining arguments.
Result<Value> apply_builtin(const Value& self, std::string_view method, const Args& args) {
    const auto& pos = args.positional;
    if (method == "__init__") return object_init(self, args);
    if (is_base_method_of(self, method)) return call_base_method(self, method, args);
    if (method == "__call__") {
        if (self.is(Kind::Class)) return type_call(self, args);
        // type.__call__ applied to a builtin type (`type.__call__(int, "5")`) calls it.
        if (value::class_refusal_name(self)) return functions::call_value(self, args);
        return value::raise_error(Exc::TypeError,
                                  fill("'{}' object is not callable", value::type_name(self)));
    }
    // type's checks by the bases alone, and the empty namespace of its __prepare__, which takes
    // any arguments.
    if (method == "__instancecheck__" || method == "__subclasscheck__") {
        // Named by the class it is bound to.
        const std::string_view name = self.is(Kind::BuiltinName) || self.is(Kind::ExceptionType)
                                          ? value::name_text(self)
                                          : value::python_type_name(self);
        QV_TRY(check(
            {fill("{}.{}", name.substr(name.rfind('.') + 1), method), 1, 1, Wording::Exact}, args));
        return functions::type_instance_check(self, pos[0], method == "__subclasscheck__");
    }
    if (method == "__prepare__") return value::make_dict();
    // type's union slots: `int | None` made by name.
    if (method == "__or__" || method == "__ror__") {
        QV_TRY(check({method, 1, 1, Wording::Slot}, args));
        const auto made = QV_TRY(method == "__or__" ? typing::type_union(self, pos[0])
                                                    : typing::type_union(pos[0], self));
        return made ? *made : Value::not_implemented();
    }
    if (method == "mro" && self.is(Kind::Class)) {
        const std::string name = class_of(self).name + ".mro";
        QV_TRY(check({name, 0, 0, Wording::Exact}, args));
        return class_mro(self);
    }
    if (is_instance_reduce(self, method)) return object_reduce(self, method, args);
    if (method == "__sizeof__") {
        QV_TRY(check({"object.__sizeof__", 0, 0, Wording::Exact}, args));
        return Value::from_int(instance_size(self));
    }
    if (method == "__init_subclass__") {
        const std::string name =
            fill("{}.__init_subclass__",
                 self.is(Kind::Class) ? class_of(self).name : std::string(value::type_name(self)));
        QV_TRY(check({name, 0, 0, Wording::Exact}, args));
        return Value();
    }
    // object's hook, which issubclass() through ABCMeta asks: it leaves the check to the
    // usual mechanism, whatever the class and arguments.
    if (method == "__subclasshook__") {
        QV_TRY(check(Signature::any_positional("__subclasshook__"), args));
        return Value::not_implemented();
    }
    if (method == "__getattribute__") {
        QV_TRY(check({"__getattribute__", 1, 1, Wording::Slot}, args));
        const Symbol name = QV_TRY(attribute_name(pos[0], true));
        if (name == SYM___class__) return get_attribute(self, name);
        if (self.is(Kind::Class)) return type_get_attribute(self, name);
        if (user_type_of(self).is_none()) return get_attribute(self, name);
        return object_get_attribute(self, name);
    }
    if (method == "__setattr__") {
        // Counted by an unnamed tuple unpacking: " expected 2 arguments, got 1".
        QV_TRY(check({"__setattr__", 0, -1, Wording::Slot}, args));
        QV_TRY(check({"", 2, 2, Wording::Expected}, args));
        const Symbol name = QV_TRY(attribute_name(pos[0], false));
        if (self.is(Kind::Class))
            QV_TRY(type_set_attribute(self, name, pos[1]));
        else if (user_type_of(self).is_none())
            QV_TRY(set_attribute(self, name, pos[1]));
        else
            QV_TRY(object_set_attribute(self, name, pos[1]));
        return Value();
    }
    if (method == "__delattr__") {
        QV_TRY(check({"__delattr__", 1, 1, Wording::Slot}, args));
        const Symbol name = QV_TRY(attribute_name(pos[0], false));
        if (self.is(Kind::Class))
            QV_TRY(type_delete_attribute(self, name));
        else if (user_type_of(self).is_none())
            QV_TRY(delete_attribute(self, name));
        else
            QV_TRY(object_delete_attribute(self, name));
        return Value();
    }
    return value::raise_error(Exc::AttributeError, fill("'{}' object has no attribute '{}'",
                                                        value::type_name(self), method));
}

// __new__ is static: its first argument is the class to make an instance of. `object.__new__`
// itself (`direct`) refuses classes whose values are built by a builtin type's __new__.
Result<Value> builtin_new(const Args& args, bool direct) {
    if (args.positional.empty())
        return value::raise_error(Exc::TypeError, "object.__new__(): not enough arguments");
    const Value& cls = args.positional[0];
    if (cls.is(Kind::BuiltinName) && value::is_builtin_type_name(value::name_text(cls)))
        return value::raise_error(Exc::TypeError,
                                  fill("object.__new__({}) is not safe, use {}.__new__()",
                                       value::name_text(cls), value::name_text(cls)));
    if (!cls.is(Kind::Class))
        return value::raise_error(
            Exc::TypeError,
            fill("object.__new__(X): X is not a type object ({})", value::type_name(cls)));
    if (direct && !class_of(cls).body_type.is_none()) QV_TRY(check_object_new(cls));
    return default_new(cls, Args{args.positional.subspan(1), args.keywords});
}

constexpr std::string_view OBJECT_METHODS[] = {
    "__init__",    "__new__",           "__setattr__",      "__getattribute__",
    "__delattr__", "__init_subclass__", "__subclasshook__", "__sizeof__"};
constexpr std::string_view TYPE_METHODS[] = {
    "__call__",          "mro",        "__or__", "__ror__", "__instancecheck__",
    "__subclasscheck__", "__prepare__"};

bool is_type_check(std::string_view method) {
    return method == "__instancecheck__" || method == "__subclasscheck__";
}

bool is_listed(std::string_view method, bool with_type) {
    for (std::string_view m : OBJECT_METHODS) {
        if (m == method) return true;
    }
    if (!with_type) return false;
    for (std::string_view m : TYPE_METHODS) {
        if (m == method) return true;
    }
    return false;
}

} // namespace

namespace {

bool is_builtin_type(const Value& v) {
    return v.is(Kind::ExceptionType) || functions::has_type_methods(v);
}

// The method resolution order of a builtin type or exception class, ending with object.
Result<Value> builtin_mro(const Value& type, const Args& args) {
    const std::string_view name = value::name_text(type);
    const std::string qualname = fill("{}.mro", name);
    QV_TRY(check({qualname, 0, 0, Wording::Exact}, args));
    std::vector<Value> items{type};
    if (const std::optional<Exc> kind =
            type.is(Kind::ExceptionType) ? exc_of(type) : std::nullopt) {
        // The ancestors, the one with the most ancestors of its own first.
        std::vector<std::pair<int, std::uint16_t>> ancestors;
        for (std::uint16_t i = 0; i < EXC_COUNT; ++i) {
            const Exc other = static_cast<Exc>(i);
            if (other == *kind || !exc_derives(*kind, other)) continue;
            int depth = 0;
            for (std::uint16_t j = 0; j < EXC_COUNT; ++j)
                depth += exc_derives(other, static_cast<Exc>(j));
            ancestors.emplace_back(-depth, i);
        }
        std::sort(ancestors.begin(), ancestors.end());
        for (auto [depth, i] : ancestors) items.push_back(exc_type_value(static_cast<Exc>(i)));
    } else {
        for (std::string_view base : {"int", "dict"}) {
            if (base != name && types::issubclass_builtin(name, base).value_or(false))
                items.push_back(functions::builtin_value(base));
        }
    }
    items.push_back(functions::builtin_value("object"));
    return value::make_list(std::move(items));
}

} // namespace

bool is_object_method(std::string_view method) {
    return is_listed(method, false);
}

bool is_type_own_method(std::string_view method) {
    return method != "__prepare__" && (is_listed(method, true) || method == "__repr__") &&
           method != "__new__" && method != "__init_subclass__" && method != "__subclasshook__" &&
           method != "__sizeof__";
}

bool is_metaclass_method(std::string_view method) {
    return is_type_check(method) || method == "__prepare__";
}

bool is_metaclass_method(Symbol name) {
    return name == SYM___instancecheck__ || name == SYM___subclasscheck__ ||
           name == SYM___prepare__;
}

Result<Value> class_base(const Value& cls) {
    if (cls.is(Kind::Class)) {
        // The base whose layout the class extends: the first class of its bases that extends
        // the same builtin type, else that type.
        const ClassObject& c = class_of(cls);
        for (const Value& base : c.bases) {
            if (base.is(Kind::Class) && class_of(base).builtin_base == c.builtin_base) return base;
        }
        if (c.builtin_base.empty()) return functions::builtin_value("object");
        const Value mro = QV_TRY(class_mro(cls));
        for (const Value& base : value::list_body(mro)->items) {
            if (!base.is(Kind::Class)) return base;
        }
        return functions::builtin_value("object");
    }
    if (const std::optional<Exc> kind = cls.is(Kind::ExceptionType) ? exc_of(cls) : std::nullopt) {
        const Exc base = exc_base(*kind);
        return base == Exc::NoBase ? functions::builtin_value("object") : exc_type_value(base);
    }
    if (is_object_name(cls, "object")) return Value();
    const Value mro = QV_TRY(builtin_mro(cls, Args{}));
    return value::list_body(mro)->items[1];
}

bool has_builtin_class_method(const Value& receiver, Symbol name) {
    const std::string_view method = symbol_text(name);
    if (name == SYM_mro && is_builtin_type(receiver)) return true;
    if (is_object_name(receiver, "object") || receiver.is(Kind::ExceptionType) ||
        receiver.is(Kind::Instance) || receiver.is(Kind::Exception))
        return is_listed(method, false) || is_base_method_of(receiver, method) ||
               is_instance_reduce(receiver, method);
    // type's own __repr__, which a class reads as object's.
    if (is_object_name(receiver, "type")) return is_listed(method, true) || method == "__repr__";
    if (receiver.is(Kind::Class)) return is_listed(method, true);
    return is_listed(method, false);
}

bool is_builtin_class_method(const value::BoundMethodObject& m) {
    const Value& r = m.receiver;
    // Only these receivers have methods of their own here; the methods of builtin values
    // (`xs.append`) are decided by the receiver's kind alone.
    switch (r.kind()) {
    case Kind::Super:
    case Kind::SuperClass:
    case Kind::Function:
    case Kind::Lambda: return m.method == "__get__";
    case Kind::Property:
        if (r.as<value::PropertyObject>()->cached)
            return m.method == "__get__" || m.method == "__set_name__";
        return is_property_method(m.method);
    case Kind::BuiltinName:
    case Kind::ExceptionType:
    case Kind::Class:
    case Kind::Instance:
    case Kind::Exception: break;
    // A library type's own attribute slot (`collections.deque.__getattribute__`), or a method
    // of its metaclass.
    case Kind::Type:
        return value::slot_owner_of_class(m).has_value() || is_metaclass_method(m.method);
    default: return false;
    }
    // object's __subclasshook__, which every type inherits.
    if (is_metaclass_method(m.method) || m.method == "__subclasshook__") return true;
    if (m.method == "mro" && is_builtin_type(r)) return true;
    // A builtin type's attribute slot, its own or object's (`int.__getattribute__`).
    if (r.is(Kind::BuiltinName) && !is_object_name(r, "type") && value::slot_owner_of_class(m))
        return true;
    if (is_object_name(r, "object") || r.is(Kind::ExceptionType))
        return is_listed(m.method, false) || is_base_method_of(r, m.method);
    if (is_object_name(r, "type")) return is_listed(m.method, true) || m.method == "__repr__";
    if (r.is(Kind::Class)) return is_listed(m.method, true) || is_class_builder(r, m.method);
    if (r.is(Kind::Instance) || (r.is(Kind::Exception)))
        return is_listed(m.method, false) || is_base_method_of(r, m.method) ||
               is_instance_reduce(r, m.method);
    return false;
}

bool is_unbound_builtin_method(const Value& entry) {
    if (!entry.is(Kind::BoundMethod)) return false;
    const auto& m = *entry.as<value::BoundMethodObject>();
    if (!m.function.is_none() || m.method == "__new__" || m.method == "__init_subclass__" ||
        m.method == "__subclasshook__" || m.method == "mro")
        return false;
    return (is_object_name(m.receiver, "object") || m.receiver.is(Kind::ExceptionType)) &&
           is_builtin_class_method(m);
}

namespace {

// Whether the slot of the builtin type `owner` (`int.__getattribute__`) applies to `self`: a
// value of the type, of a type deriving from it, or of a class extending one; type's to
// classes; object's to anything.
bool slot_applies(std::string_view owner, const Value& self) {
    if (owner == "object") return true;
    if (owner == "type") return value::class_refusal_name(self).has_value();
    const Value* body = builtin_body(self);
    const std::string_view own = value::type_name(body ? *body : self);
    return own == owner || types::issubclass_builtin(own, owner).value_or(false);
}

Result<Value> class_method_call(const value::BoundMethodObject& m, const Args& args) {
    if (m.receiver.is(Kind::Super) || m.receiver.is(Kind::SuperClass))
        return super_descriptor_get(m.receiver, args);
    if (m.receiver.is(Kind::Property)) return call_property_method(m.receiver, m.method, args);
    if (m.receiver.is(Kind::Function) || m.receiver.is(Kind::Lambda))
        return function_descriptor_get(m.receiver, args);
    if (m.method == "__new__") return builtin_new(args, is_object_name(m.receiver, "object"));
    if (m.receiver.is(Kind::Class) && is_class_builder(m.receiver, m.method))
        return call_class_builder(m.receiver, m.method, args);
    // type.mro is unbound: type.mro(C) is C's.
    if (m.method == "mro" && is_object_name(m.receiver, "type")) {
        if (args.positional.empty())
            return value::raise_error(Exc::TypeError,
                                      "unbound method type.mro() needs an argument");
        const Value& self = args.positional[0];
        const Args rest{args.positional.subspan(1), args.keywords};
        if (!is_builtin_type(self) && !is_object_name(self, "type") && !self.is(Kind::Class))
            return value::raise_error(
                Exc::TypeError,
                fill("descriptor 'mro' for 'type' objects doesn't apply to a '{}' object",
                     value::type_name(self)));
        QV_TRY(check({"type.mro", 0, 0, Wording::Exact}, rest));
        if (self.is(Kind::Class)) return apply_builtin(self, m.method, rest);
        return builtin_mro(self, rest);
    }
    if (m.method == "mro" && is_builtin_type(m.receiver)) return builtin_mro(m.receiver, args);
    // type's checks read from type itself are unbound methods of it (`type.__instancecheck__(C,
    // x)`); read from any other class, bound to it.
    if (is_type_check(m.method) && is_object_name(m.receiver, "type")) {
        if (args.positional.empty())
            return value::raise_error(Exc::TypeError,
                                      fill("unbound method type.{}() needs an argument", m.method));
        const Value& self = args.positional[0];
        if (!slot_applies("type", self))
            return value::raise_error(
                Exc::TypeError,
                fill("descriptor '{}' for 'type' objects doesn't apply to a '{}' object", m.method,
                     value::type_name(self)));
        const Args rest{args.positional.subspan(1), args.keywords};
        QV_TRY(check({fill("type.{}", m.method), 1, 1, Wording::Exact}, rest));
        return apply_builtin(self, m.method, rest);
    }
    if (is_type_check(m.method) || m.method == "__prepare__")
        return apply_builtin(m.receiver, m.method, args);
    const bool exception_type = m.receiver.is(Kind::ExceptionType);
    // A library type's own slot (`collections.deque.__getattribute__`) is unbound too.
    const bool library_slot = m.receiver.is(Kind::Type) && value::slot_owner_of_class(m);
    if ((m.receiver.is(Kind::BuiltinName) || exception_type || library_slot) &&
        m.method != "__init_subclass__" && m.method != "__subclasshook__") {
        // Unbound: object.__setattr__(self, name, value), Exception.__str__(self).
        const std::optional<Exc> kind = exception_type ? exc_of(m.receiver) : std::nullopt;
        const std::optional<std::string_view> slot_owner = value::slot_owner_of_class(m);
        const std::string_view owner = exception_type && slot_owner ? *slot_owner
                                       : kind ? exc_name(exc_method_owner(*kind, m.method))
                                       : exception_type ? "BaseException"
                                                        : slot_owner.value_or("object");
        // A method that is no slot (`add_note`, `object.__format__`) says so in CPython's own
        // words.
        if (args.positional.empty() && value::method_descriptor_owner(m))
            return value::raise_error(
                Exc::TypeError, fill("unbound method {}.{}() needs an argument", owner, m.method));
        if (args.positional.empty())
            return value::raise_error(
                Exc::TypeError,
                fill("descriptor '{}' of '{}' object needs an argument", m.method, owner));
        const Value& self = args.positional[0];
        if ((exception_type && !self.is(Kind::Exception) && defined_by_exceptions(m.method)) ||
            (!exception_type && !slot_applies(owner, self))) {
            if (value::method_descriptor_owner(m))
                return value::raise_error(
                    Exc::TypeError,
                    fill("descriptor '{}' for '{}' objects doesn't apply to a '{}' object",
                         m.method, owner, value::type_name(self)));
            return value::raise_error(
                Exc::TypeError, fill("descriptor '{}' requires a '{}' object but received a '{}'",
                                     m.method, owner, value::type_name(self)));
        }
        const Args rest{args.positional.subspan(1), args.keywords};
        // type.__init__ only checks what a class statement or type() would be given.
        if (owner == "type" && m.method == "__init__") {
            if (rest.positional.size() == 1 && !rest.keywords.empty())
                return value::raise_error(Exc::TypeError,
                                          "type.__init__() takes no keyword arguments");
            if (rest.positional.size() != 1 && rest.positional.size() != 3)
                return value::raise_error(Exc::TypeError, "type.__init__() takes 1 or 3 arguments");
            return Value();
        }
        if (exception_type && m.method == "__str__" && self.is(Kind::Exception))
            return exception_class_str(m.receiver, self, rest);
        // object.__str__ is the repr, for exceptions too.
        if (!exception_type && m.method == "__str__" && rest.positional.empty() &&
            rest.keywords.empty() && self.is(Kind::Exception))
            return value::make_str(QV_TRY(value::repr(self)));
        // Enum.__str__, which enum classes reach as object's, names a member by its class.
        if (m.method == "__str__" && rest.positional.empty() && rest.keywords.empty() &&
            self.is(Kind::EnumMember) && !self.as<value::EnumMemberObject>()->name.empty()) {
            const auto* member = self.as<value::EnumMemberObject>();
            return value::make_str(fill("{}.{}", class_of(member->cls).name, member->name));
        }
        // object's own method, even where the receiver's builtin body has one (`object.__repr__`
        // of an int subclass).
        if (!exception_type && is_base_method(m.method))
            return call_base_method(self, m.method, rest);
        return apply_builtin(self, m.method, rest);
    }
    return apply_builtin(m.receiver, m.method, args);
}

} // namespace

namespace {

// A call level, as CPython's calls of builtin methods are: `__eq__ = object.__ne__` or
// `__repr__ = object.__str__` in a class body call back into themselves.
template <typename F>
Result<Value> in_builtin_call_level(F&& call) {
    state::InterpreterState& s = state::current();
    Result<std::uint32_t> saved = s.enter_call();
    if (!saved) {
        EvalError e = std::move(saved).error();
        e.interpreter_error().message =
            protocol::recursion_suffix(false, protocol::TextRequest::Conversion);
        return fail(std::move(e));
    }
    Result<Value> r = grow_stack(s.stack_window, call);
    s.leave_call(*saved);
    return r;
}

} // namespace

Result<Value> call_builtin_class_method(const value::BoundMethodObject& m, const Args& args) {
    return in_builtin_call_level([&] { return class_method_call(m, args); });
}

Result<Value> reached_object_init(const Value& receiver, const Args& args) {
    // An exception's is BaseException.__init__, a builtin method with its call level.
    if (receiver.is(Kind::Exception))
        return in_builtin_call_level([&] { return object_init(receiver, args); });
    return object_init(receiver, args);
}

namespace {

// __repr__ or __str__ of a user class, when one of the user classes of the MRO defines it;
// `what` names the method in the message about a non-string result.
Result<bool> user_text(std::string& out, const Value& v, Symbol method, std::string_view what) {
    if (!v.is(Kind::Instance) && !v.is(Kind::Class) && !v.is(Kind::EnumMember) &&
        !(v.is(Kind::Exception) && value::user_class_of(v)))
        return false;
    const protocol::TextRequest asked = protocol::take_text_request();
    const Value* m =
        protocol::value_dunder(v, method == SYM___repr__ ? value::DUNDER_REPR : value::DUNDER_STR);
    if (!m) return false;
    // The call would reach the recursion limit as it enters the method.
    if (state::InterpreterState& s = state::current(); s.call_depth >= s.call_limit) [[unlikely]] {
        EvalError e = s.recursion_error();
        e.interpreter_error().message = protocol::recursion_suffix(method == SYM___repr__, asked);
        return fail(std::move(e));
    }
    Value r = QV_TRY(call_special(v, Value(*m), method, Args{}));
    // An instance of a str subclass is a str too: its text is the str it holds.
    const Value* text = r.is(Kind::String) ? &r : builtin_body(r);
    if (!text || !text->is(Kind::String))
        return value::raise_error(
            Exc::TypeError, fill("{} returned non-string (type {})", what, value::type_name(r)));
    QV_TRY(value::append_long_piece(out, value::str_view(*text)));
    return true;
}

Result<bool> user_repr(std::string& out, const Value& v) {
    if (QV_TRY(user_text(out, v, SYM___repr__, "__repr__"))) return true;
    // A property or StringIO body shows as the instance itself, as object.__repr__ does.
    const Value* body = builtin_body(v);
    if (!body || property_body(v) || body->is(Kind::StringIO)) return false;
    out += QV_TRY(body_repr(v));
    return true;
}

// An instance without __str__ shows its __repr__ (a str or bytes body its own text); an
// exception its own text.
Result<bool> user_str(std::string& out, const Value& v) {
    if (QV_TRY(user_text(out, v, SYM___str__, "__str__"))) return true;
    if (!v.is(Kind::Instance) && !v.is(Kind::Class)) return false;
    if (const Value* body = builtin_body(v);
        body && (body->is(Kind::String) || body->is(Kind::Bytes) || body->is(Kind::Date) ||
                 body->is(Kind::DateTime) || body->is(Kind::Time) || body->is(Kind::TimeDelta) ||
                 body->is(Kind::Decimal) || body->is(Kind::Fraction))) {
        const value::ZoneReceiver receiver(*body, v);
        QV_TRY(value::write_str(out, *body));
        return true;
    }
    // A bytearray's own __str__ is its repr, by its class's name, whatever __repr__ the class has.
    if (const Value* body = builtin_body(v); body && body->is(Kind::ByteArray)) {
        out += QV_TRY(body_repr(v));
        return true;
    }
    if (QV_TRY(user_text(out, v, SYM___repr__, "__str__"))) return true;
    // A property or StringIO body shows as the instance itself, as object.__repr__ does.
    const Value* body = builtin_body(v);
    if (!body || property_body(v) || body->is(Kind::StringIO)) return false;
    out += QV_TRY(body_repr(v));
    return true;
}

} // namespace

void install_class_hooks(state::InterpreterState& s) {
    s.hooks.user_repr = user_repr;
    s.hooks.user_str = user_str;
    s.hooks.module_class_name = modules::module_class_name;
}

} // namespace quorvane::eval::classes

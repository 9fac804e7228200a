// abc: ABC and ABCMeta, whose classes refuse instantiation while abstract methods remain, and
// abstractmethod with its older spellings (abstractproperty, ...).
#include <algorithm>

#include "eval/api/core.hpp"
#include "eval/api/python_method.hpp"
#include "eval/classes/abc_checks.hpp"
#include "eval/classes/class_lookup.hpp"
#include "eval/functions/builtins.hpp"
#include "eval/functions/builtins_support.hpp"
#include "eval/functions/call.hpp"
#include "eval/internal.hpp"
#include "eval/modules/abc/abc_mixins.hpp"
#include "eval/modules/library/library_source.hpp"
#include "eval/modules/module.hpp"
#include "eval/modules/modules.hpp"
#include "objects/callable_wrappers.hpp"
#include "objects/class_object.hpp"
#include "objects/descriptor_objects.hpp"
#include "objects/dict_body.hpp"
#include "objects/exception_value.hpp"
#include "objects/list_body.hpp"
#include "objects/str_object.hpp"
#include "runtime/state.hpp"
#include "runtime/symbol_names.hpp"

namespace quorvane::eval::modules::abc {

namespace {

// Marks a function (or the function a property or method wrapper holds) abstract.
Result<Value> abc_abstractmethod(const Args& args) {
    static constexpr Signature ABSTRACTMETHOD{"abstractmethod", "funcobj", Wording::Python};
    const Value* f = QV_TRY(bind<1>(ABSTRACTMETHOD, args))[0];
    Value target = *f;
    if (target.is(Kind::Property)) {
        target = target.as<value::PropertyObject>()->getter;
        if (target.is_none()) return *f;
    }
    // Anything else takes the mark as an attribute, or fails as setting it fails (an int).
    QV_TRY(set_attribute(target, SYM___isabstractmethod__, Value::from_bool(true)));
    return *f;
}

// abstractclassmethod(callable) and abstractstaticmethod(callable): the callable marked abstract,
// in a classmethod or staticmethod. CPython's are classes deriving from those, so the argument
// errors are their __init__'s.
template <bool CLASS>
Result<Value> abc_abstract_wrapper(const Args& args) {
    static constexpr Signature INIT{CLASS ? "abstractclassmethod.__init__"
                                          : "abstractstaticmethod.__init__",
                                    "self, callable", Wording::Python};
    const Value callable = *QV_TRY(bind_method<2>(INIT, Value::none(), args))[1];
    QV_TRY(set_attribute(callable, SYM___isabstractmethod__, Value::from_bool(true)));
    return CLASS ? functions::b_classmethod(Args{{&callable, 1}, {}})
                 : functions::b_staticmethod(Args{{&callable, 1}, {}});
}

// Appends `subclass` to the _abc_registry list of `cls`, made at the first registration.
Result<void> add_to_registry(const Value& cls, const Value& subclass) {
    const Symbol name = state::current().symbols.intern("_abc_registry");
    auto& dict = cls.as<value::ClassObject>()->dict;
    if (!dict.find(name)) {
        dict.set(name, QV_TRY(value::make_list({})));
        value::class_namespace_changed(*cls.as<value::ClassObject>());
    }
    return value::list_append(*value::list_body(*dict.find(name)), subclass);
}

// _abc_register(cls, subclass), behind ABCMeta.register: records `subclass` in the class's
// _abc_registry list, which isinstance and issubclass consult. A class registered with an ABC
// is a virtual subclass of the ABCs that ABC derives from too (numbers.Integral.register makes
// a numbers.Number), and the bases of a class never change: each of them records it as well.
Result<Value> abc_register(const Args& args) {
    static constexpr Signature REGISTER{"ABCMeta.register", "cls, subclass", Wording::Python};
    const auto [cls_arg, subclass_arg] = QV_TRY(bind<2>(REGISTER, args));
    const Value cls = *cls_arg;
    const Value subclass = *subclass_arg;
    if (!cls.is(Kind::Class))
        return value::raise_error(Exc::TypeError, "register() needs a class to register with");
    if (!functions::is_class_value(subclass))
        return value::raise_error(Exc::TypeError, "Can only register classes");
    const Value issubclass = functions::builtin_value("issubclass");
    const Value pair[] = {subclass, cls};
    if (QV_TRY(truthy(QV_TRY(functions::call_value(issubclass, Args{pair, {}}))))) return subclass;
    const Value reversed[] = {cls, subclass};
    if (QV_TRY(truthy(QV_TRY(functions::call_value(issubclass, Args{reversed, {}})))))
        return value::raise_error(Exc::RuntimeError, "Refusing to create an inheritance cycle");
    QV_TRY(add_to_registry(cls, subclass));
    const std::vector<Value> bases = cls.as<value::ClassObject>()->mro_rest;
    for (const Value& base : bases) {
        if (classes::made_by_abcmeta(base)) QV_TRY(add_to_registry(base, subclass));
    }
    classes::abc_registration_made();
    return subclass;
}

// _abc_register_abstract(abc, subclass), behind collections.abc.X.register: records a user
// class as a virtual subclass of the abstract class X.
Result<Value> abc_register_abstract(const Args& args) {
    static constexpr Signature REGISTER{"ABCMeta.register", "cls, subclass", Wording::Python};
    const auto [abc, subclass] = QV_TRY(bind<2>(REGISTER, args));
    if (!functions::is_class_value(*subclass))
        return value::raise_error(Exc::TypeError, "Can only register classes");
    // A builtin type already has its abstract classes; registering it changes nothing.
    if (subclass->is(Kind::Class))
        QV_TRY(classes::register_abc_subclass(value::name_text(*abc), *subclass));
    return *subclass;
}

// update_abstractmethods(cls): the abstract methods of a class made by ABCMeta found again,
// after methods were assigned to it: its bases' that it still leaves abstract and its own.
Result<Value> abc_update_abstractmethods(const Args& args) {
    static constexpr Signature UPDATE{"update_abstractmethods", "cls", Wording::Python};
    const Value cls = *QV_TRY(bind<1>(UPDATE, args))[0];
    if (!cls.is(Kind::Class)) return cls;
    auto& c = *cls.as<value::ClassObject>();
    if (!classes::made_by_abcmeta(cls)) return cls;
    std::vector<Symbol> names;
    auto add = [&](Symbol name) {
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    };
    for (const Value& b : c.bases) {
        for (Symbol name : b.as<value::ClassObject>()->abstract_methods) {
            const Value* entry = classes::lookup_in_mro(cls, name);
            if (entry && classes::is_abstract(*entry)) add(name);
        }
    }
    // The list does not count the names it holds.
    for (const auto& [name, v] : c.dict.entries()) {
        if (!classes::is_abstract(v)) continue;
        state::current().symbols.pin(name);
        add(name);
    }
    std::sort(names.begin(), names.end(), [](Symbol a, Symbol b) {
        return state::current().symbols.text(a) < state::current().symbols.text(b);
    });
    c.abstract_methods = std::move(names);
    c.abstract_set = Value();
    return cls;
}

constexpr Function ABC_FUNCTIONS[] = {
    {{"abc", "abstractmethod"}, abc_abstractmethod},
    {{"abc", "_abc_register"}, abc_register},
    {{"abc", "_abc_register_abstract"}, abc_register_abstract},
    {{"abc", "update_abstractmethods"}, abc_update_abstractmethods},
    {{"abc", "abstractclassmethod"}, abc_abstract_wrapper<true>},
    {{"abc", "abstractstaticmethod"}, abc_abstract_wrapper<false>},
};

// The older spellings, on abstractmethod and the builtin descriptors.
const library::LibrarySource MAKE_ABC = R"py(
def make_abc(abstractmethod):
    class abstractproperty(property):
        """A decorator indicating abstract properties.

    Deprecated, use 'property' with 'abstractmethod' instead:

        class C(ABC):
            @property
            @abstractmethod
            def my_abstract_property(self):
                ...

    """

        __isabstractmethod__ = True

    def get_cache_token(*args, **kwargs):
        if kwargs:
            raise TypeError('_abc.get_cache_token() takes no keyword arguments')
        if args:
            raise TypeError(f'_abc.get_cache_token() takes no arguments ({len(args)} given)')
        return 0

    return {'abstractproperty': abstractproperty, 'get_cache_token': get_cache_token}
)py";

const library::LibraryKey ABC_KEY{"abc.__library__"};

Result<std::optional<Value>> library_name(std::string_view name) {
    return library::library_member(
        ABC_KEY, "make_abc", MAKE_ABC, [] { return std::array{function_value(ABC_FUNCTIONS[0])}; },
        name);
}

Result<std::optional<Value>> abc_constant(std::string_view name) {
    if (name == "ABC") return QV_TRY(classes::module_class("abc.ABC"));
    if (name == "ABCMeta") return QV_TRY(classes::module_class("abc.ABCMeta"));
    // The names make_abc returns: another (abstractmethod, update_abstractmethods) makes none.
    if (name != "abstractproperty" && name != "get_cache_token") return std::nullopt;
    return library_name(name);
}

} // namespace

Result<std::optional<Value>> abstract_class_attribute(const Value& type, std::string_view name) {
    if (!type.is(Kind::Type) || !value::name_text(type).starts_with("collections.abc.") ||
        !is_abstract_class_name(value::name_text(type).substr(16)))
        return std::nullopt;
    if (name == "__abstractmethods__")
        return QV_TRY(abstract_methods_of(value::name_text(type).substr(16)));
    if (name != "register") return std::nullopt;
    return QV_TRY(value::make_partial(function_value(ABC_FUNCTIONS[2]), {type}, {}));
}

const Module ABC_MODULE{"abc", ABC_FUNCTIONS, abc_constant};

} // namespace quorvane::eval::modules::abc

// Property objects and the classes deriving from property: initialisation, copies with one
// accessor replaced, and the descriptor slots called by name.
#include "eval/classes/property.hpp"

#include "eval/api/signature.hpp"
#include "eval/classes/builtin_bases.hpp"
#include "eval/classes/cached_property.hpp"
#include "eval/classes/class_lookup.hpp"
#include "eval/classes/member.hpp"
#include "eval/functions/builtins.hpp"
#include "eval/functions/call.hpp"
#include "eval/internal.hpp"
#include "objects/callable_wrappers.hpp"
#include "objects/class_object.hpp"
#include "objects/descriptor_objects.hpp"
#include "objects/exception_value.hpp"
#include "objects/function_object.hpp"
#include "objects/str_object.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"

namespace quorvane::eval::classes {

using value::DescriptorKind;
using value::PropertyObject;

// Implements property, staticmethod and classmethod objects, which share one PropertyObject body
// told apart by its `descriptor` tag, with the wrapped callable of the last two held in `getter`.
// Calls by name enter at call_property_method, which sends members, cached properties and method
// wrappers to their own handlers and the rest to property_slot or property_copy. The slots share
// one argument check, descriptor_slot_arguments, whose true result means there is no instance to
// act on. A classmethod's __get__ ends in classmethod_bind, which may call the __get__ of what it
// wraps.
value::PropertyObject* property_body(const Value& entry) {
    const Value* body = builtin_body(entry);
    if (!body || !body->is(Kind::Property)) return nullptr;
    auto* p = body->as<PropertyObject>();
    return p->descriptor == DescriptorKind::Property ? p : nullptr;
}

// Kind::Property alone does not identify a wrapper, since properties carry it too; the tag
// decides.
const value::PropertyObject* method_wrapper_body(const Value& entry) {
    const Value* body = builtin_body(entry);
    if (!body || !body->is(Kind::Property)) return nullptr;
    const auto* p = body->as<PropertyObject>();
    return p->descriptor == DescriptorKind::StaticMethod ||
                   p->descriptor == DescriptorKind::ClassMethod
               ? p
               : nullptr;
}

// `wrapper` has to be the PropertyObject itself, as it is cast without a check. The argument check
// comes first, so a failing call keeps the callable wrapped before.
Result<void> init_method_wrapper(const Value& wrapper, const Args& args) {
    auto& p = *wrapper.as<PropertyObject>();
    const std::string_view name =
        p.descriptor == DescriptorKind::ClassMethod ? "classmethod" : "staticmethod";
    QV_TRY(check({name, 1, 1, Wording::Expected}, args));
    p.getter = args.positional[0];
    return {};
}

// init_property, property_copy and property_slot dereference this result directly, so they may be
// called just for values that give non-null here.
value::PropertyObject* property_of(const Value& entry) {
    if (entry.is(Kind::Instance)) return property_body(entry);
    if (!entry.is(Kind::Property)) return nullptr;
    auto* p = entry.as<PropertyObject>();
    return p->descriptor == DescriptorKind::Property && !p->cached ? p : nullptr;
}

Result<void> init_property(const Value& receiver, const Args& args) {
    static constexpr Signature PROPERTY{"property", "fget=None, fset=None, fdel=None, doc=None",
                                        Wording::Keywords};
    // Binding comes before the first assignment, so bad arguments leave the property as it was.
    // After it the four fields are replaced together: an accessor left out becomes None even if an
    // earlier initialisation had set it.
    const auto [fget, fset, fdel, doc] = QV_TRY(bind<4>(PROPERTY, args));
    PropertyObject& p = *property_of(receiver);
    p.getter = fget ? *fget : Value();
    p.setter = fset ? *fset : Value();
    p.deleter = fdel ? *fdel : Value();
    p.doc = doc ? *doc : Value();
    p.getter_doc = false;
    // A doc passed as None counts as not given and still falls back to the getter's.
    if (!p.doc.is_none() || p.getter.is_none()) return {};
    Result<Value> getter_doc = get_attribute(p.getter, SYM___doc__);
    if (!getter_doc) {
        // A getter without a __doc__ is no failure: the doc stays None and `getter_doc` false.
        // Other errors are passed on, with the accessors already set.
        if (is_attribute_error(getter_doc.error())) return {};
        return std::unexpected(std::move(getter_doc.error()));
    }
    // Remembers where the doc came from, so that property_copy can drop it and let the new getter
    // supply one. It is set even when the getter's __doc__ is None.
    p.getter_doc = true;
    if (!receiver.is(Kind::Instance)) {
        p.doc = std::move(*getter_doc);
        return {};
    }
    return value::instance_set_attr(*receiver.as<value::InstanceObject>(), SYM___doc__,
                                    std::move(*getter_doc));
}

Result<Value> property_copy(const Value& prop, std::string_view method, const Args& args) {
    const std::string name = fill("property.{}", method);
    QV_TRY(check({name, 1, 1, Wording::Exact}, args));
    const PropertyObject& p = *property_of(prop);
    // The order is that of property's constructor: fget, fset, fdel, doc. For a property with just
    // a getter g, setter(s) gives {g, s, None} and, when the doc came from g, None as the doc so
    // that it is read again.
    Value fields[] = {p.getter, p.setter, p.deleter, Value()};
    fields[method == "getter" ? 0 : method == "setter" ? 1 : 2] = args.positional[0];
    // A doc read from the old getter is read again from the new one.
    if (!p.getter_doc || fields[0].is_none()) fields[3] = p.doc;
    // The class is called with four positional arguments, so a deriving class with a constructor
    // of its own has to accept them.
    if (prop.is(Kind::Instance))
        return instantiate(prop.as<value::InstanceObject>()->cls, Args{fields, {}});
    // Made empty and then initialised, because init_property is what reads the doc from the
    // getter.
    Value made = QV_TRY(value::make_property(Value(), Value(), Value(), Value()));
    QV_TRY(init_property(made, Args{fields, {}}));
    return made;
}

Result<Value> property_slot(const Value& prop, std::string_view method, const Args& args) {
    const PropertyObject& p = *property_of(prop);
    // Also guarantees that positional[0] exists below, and for __set__ a value after it.
    if (QV_TRY(descriptor_slot_arguments(method, args))) return prop;
    const Value& obj = args.positional[0];
    const auto missing = [&](std::string_view accessor) {
        return value::raise_error(Exc::AttributeError, fill("property of '{}' object has no {}",
                                                            value::type_name(obj), accessor));
    };
    if (method == "__get__") {
        if (p.getter.is_none()) return missing("getter");
        return call_with_first(Value(p.getter), obj, Args{});
    }
    if (method == "__set__") {
        if (p.setter.is_none()) return missing("setter");
        // Dropping the first argument leaves the value, so the call is fset(obj, value). What the
        // setter returns is discarded, and the slot gives None.
        QV_TRY(call_with_first(Value(p.setter), obj, Args{args.positional.subspan(1), {}}));
        return Value();
    }
    // Whatever is neither __get__ nor __set__ is taken as a delete, so callers must pass a slot
    // name.
    if (p.deleter.is_none()) return missing("deleter");
    QV_TRY(call_with_first(Value(p.deleter), obj, Args{}));
    return Value();
}

Result<bool> descriptor_slot_arguments(std::string_view method, const Args& args) {
    // Keywords are checked ahead of the counts, so this wording, with the method's name, takes
    // precedence over the nameless ones below.
    if (!args.keywords.empty()) QV_TRY(check({method, 1, 1, Wording::Slot}, args));
    if (method == "__get__") {
        QV_TRY(check({"", 1, 2, Wording::Expected}, args));
        // With an instance the owner is not looked at. Without one, (None, C) gives true, while
        // (None) and (None, None) raise.
        if (!args.positional[0].is_none()) return false;
        if (args.positional.size() == 1 || args.positional[1].is_none())
            return value::raise_error(Exc::TypeError, "__get__(None, None) is invalid");
        return true;
    }
    if (method == "__set__")
        QV_TRY(check({"", 2, 2, Wording::Expected}, args));
    else
        QV_TRY(check({method, 1, 1, Wording::Slot}, args));
    return false;
}

bool is_property_slot(std::string_view method) {
    return method == "__get__" || method == "__set__" || method == "__delete__";
}

bool is_property_method(std::string_view method) {
    return method == "setter" || method == "getter" || method == "deleter" ||
           is_property_slot(method);
}

// The result refers into the chain, so it lives no longer than `wrapper` keeps its parts. The walk
// stops at the first value that is neither kind of wrapper: a staticmethod around an lru_cache
// around f gives f, and a property is returned as it is.
const Value& named_callable(const Value& wrapper) {
    const Value* v = &wrapper;
    for (;;) {
        if (v->is(Kind::LruCache)) {
            v = &v->as<value::LruCacheObject>()->function;
            continue;
        }
        if (!v->is(Kind::Property)) return *v;
        const auto* p = v->as<PropertyObject>();
        if (p->descriptor != DescriptorKind::StaticMethod &&
            p->descriptor != DescriptorKind::ClassMethod)
            return *v;
        v = &p->getter;
    }
}

namespace {

// The name a callable is bound under: a function's own, else its __name__ when it is a str.
std::string bound_name(const Value& callable) {
    // Functions and lambdas are answered from their own field without an attribute lookup. For
    // other callables a failed lookup is dropped and gives an empty name, so binding does not fail
    // for want of one.
    if (callable.is(Kind::Function) || callable.is(Kind::Lambda))
        return std::string(symbol_text(callable.as<value::FunctionObject>()->name));
    auto name = get_attribute(callable, SYM___name__);
    return name && name->is(Kind::String) ? std::string(value::str_view(*name)) : std::string();
}

} // namespace

Result<Value> classmethod_bind(const Value& callable, const Value& owner,
                               std::optional<std::string> name) {
    const Value pair[] = {owner, owner};
    // These three are values with a __get__ but not Kind::Instance, so find_special below would
    // not be reached for them. Other descriptor kinds fall through and are bound like plain
    // callables.
    if (callable.is(Kind::Property)) {
        const auto kind = callable.as<PropertyObject>()->descriptor;
        if (kind == DescriptorKind::Property || kind == DescriptorKind::StaticMethod ||
            kind == DescriptorKind::ClassMethod) {
            const Value get = QV_TRY(get_attribute(callable, SYM___get__));
            return functions::call_value(get, Args{pair, {}});
        }
    }
    // An instance whose class has no __get__ is an ordinary callable here and is bound to the
    // owner at the end.
    if (callable.is(Kind::Instance))
        if (const Value* get = find_special(callable, SYM___get__))
            return call_special(callable, *get, SYM___get__, Args{pair, {}});
    // Named only here: a chain of wrappers is asked level by level, and finding a wrapper's
    // name walks down the rest of the chain.
    return value::make_bound_method(owner, callable,
                                    name ? std::move(*name) : bound_name(callable));
}

namespace {

// staticmethod's and classmethod's __get__(obj, type=None): the callable itself, or the
// callable bound to the class (the type of `obj` when none is given); a descriptor wrapped in a
// classmethod is asked in turn with the class, as CPython 3.11 chains them.
Result<Value> wrapper_get(const PropertyObject& p, const Args& args) {
    // The true result needs no branch: for (None, C) a staticmethod still gives its callable and a
    // classmethod binds to C.
    QV_TRY(descriptor_slot_arguments("__get__", args));
    if (p.descriptor == DescriptorKind::StaticMethod) return p.getter;
    const Value& obj = args.positional[0];
    // type(obj) is reached just when the owner is absent or None, and by then `obj` is not None,
    // because the check above has rejected that pair. So __get__(5) binds to int, and __get__(5,
    // C) to C.
    const Value owner = args.positional.size() > 1 && !args.positional[1].is_none()
                            ? args.positional[1]
                            : QV_TRY(functions::call_value(functions::builtin_value("type"),
                                                           Args{std::span(&obj, 1), {}}));
    return classmethod_bind(p.getter, owner, std::nullopt);
}

} // namespace

Result<Value> function_descriptor_get(const Value& function, const Args& args) {
    // The owner matters just for the check: (None, C) gives the function itself, while (obj, C)
    // binds to `obj` whatever C is.
    if (QV_TRY(descriptor_slot_arguments("__get__", args))) return function;
    return value::make_bound_method(args.positional[0], function, bound_name(function));
}

Result<Value> call_property_method(const Value& prop, std::string_view method, const Args& args) {
    // The special kinds must be sorted out before the last line, because both functions there
    // dereference property_of, which is null for cached properties and method wrappers. Instances
    // of deriving classes skip the block and are resolved there through their body.
    if (is_member(prop)) return member_slot(prop, method, args);
    if (prop.is(Kind::Property)) {
        const PropertyObject& p = *prop.as<PropertyObject>();
        if (p.cached) return call_cached_property_method(prop, method, args);
        if (p.descriptor == DescriptorKind::StaticMethod ||
            p.descriptor == DescriptorKind::ClassMethod)
            return wrapper_get(p, args);
    }
    return is_property_slot(method) ? property_slot(prop, method, args)
                                    : property_copy(prop, method, args);
}

} // namespace quorvane::eval::classes

// cached_property's own methods, called by name, as its Python source in functools has them.
#include "eval/classes/cached_property.hpp"

#include <vector>

#include "eval/api/signature.hpp"
#include "eval/classes/class_lookup.hpp"
#include "eval/internal.hpp"
#include "eval/str_symbol.hpp"
#include "objects/class_object.hpp"
#include "objects/descriptor_objects.hpp"
#include "objects/exception_value.hpp"
#include "objects/str_object.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"

namespace quorvane::eval::classes {

using value::PropertyObject;

namespace {

// The methods are Python functions: their argument errors count `self`.
Args with_self(std::vector<Value>& room, const Args& args) {
    // The slot for `self` is filled with a plain None, as only the count matters to the binder.
    // The returned Args views `room`, so the caller must keep `room` alive and unchanged for as
    // long as the bound arguments are used.
    room.assign(1, Value());
    room.insert(room.end(), args.positional.begin(), args.positional.end());
    return Args{room, args.keywords};
}

// The checks run from the cheapest refusal to the getter call: access without an instance, a
// property with no name yet, a value with no attribute map, then the stored result.
Result<Value> cached_get(const Value& prop, const Args& args) {
    static constexpr Signature GET{"cached_property.__get__", "self, instance, owner=None",
                                   Wording::Python};
    std::vector<Value> room;
    const auto [self, instance, owner] = QV_TRY(bind<3>(GET, with_self(room, args)));
    // Reading through the class gives the descriptor itself, even before it has a name; `owner` is
    // never consulted.
    if (instance->is_none()) return prop;
    const PropertyObject& p = *prop.as<PropertyObject>();
    if (p.name == Symbol{})
        return value::raise_error(
            Exc::TypeError,
            "Cannot use cached_property instance without calling __set_name__ on it.");
    if (!instance->is(Kind::Instance))
        return value::raise_error(
            Exc::TypeError, fill("No '__dict__' attribute on '{}' instance to cache '{}' property.",
                                 value::short_type_name(*instance), symbol_text(p.name)));
    auto& inst = *instance->as<value::InstanceObject>();
    // A stored value ends the call here, so a direct `__get__` doesn't run the getter a second
    // time.
    if (const Value* cached = inst.attrs.find(p.name)) return *cached;
    // Nothing is stored until the getter succeeds: if it raises, the error passes on and the next
    // read calls it again.
    Value v = QV_TRY(call_with_first(p.getter, *instance, Args{}));
    // Written straight into the instance's map, so a `__setattr__` defined by the user's class
    // isn't called.
    QV_TRY(value::instance_set_attr(inst, p.name, v));
    return v;
}

} // namespace

// An empty symbol means not yet named. Binding as `x` and again as `x` succeeds; a later `y`
// raises and leaves `x` in place.
Result<void> cached_property_set_name(PropertyObject& p, Symbol name) {
    if (p.name == Symbol{}) {
        p.name = name;
        return {};
    }
    if (p.name == name) return {};
    return value::raise_error(Exc::TypeError,
                              fill("Cannot assign the same cached_property to two different names "
                                   "('{}' and '{}').",
                                   symbol_text(p.name), symbol_text(name)));
}

bool is_cached_property_method(Symbol name) {
    return name == SYM___get__ || name == SYM___set_name__;
}

// Any method other than `__get__` is run as `__set_name__`, so callers must first check the name
// with `is_cached_property_method`.
Result<Value> call_cached_property_method(const Value& prop, std::string_view method,
                                          const Args& args) {
    if (method == "__get__") return cached_get(prop, args);
    static constexpr Signature SET_NAME{"cached_property.__set_name__", "self, owner, name",
                                        Wording::Python};
    std::vector<Value> room;
    // `owner` is bound only so that a missing or extra argument is reported.
    const auto [self, owner, name] = QV_TRY(bind<3>(SET_NAME, with_self(room, args)));
    if (!name->is(Kind::String))
        return value::raise_error(Exc::TypeError, "attribute name must be string");
    QV_TRY(cached_property_set_name(*prop.as<PropertyObject>(), str_symbol(*name)));
    return Value();
}

Result<std::optional<Value>> cached_property_attribute(const Value& prop, Symbol name) {
    const PropertyObject& p = *prop.as<PropertyObject>();
    if (name == SYM_func) return p.getter;
    if (name == SYM_attrname) {
        // Before a name is given, `attrname` reads as None and raises no error.
        if (p.name == Symbol{}) return Value();
        return QV_TRY(value::make_str(symbol_text(p.name)));
    }
    if (name == SYM___doc__) return p.doc;
    if (name == SYM___module__) return QV_TRY(value::make_str("functools"));
    if (is_cached_property_method(name))
        return QV_TRY(value::make_bound_method(prop, Value(), std::string(symbol_text(name))));
    // The empty result lets `property_get_attribute` raise the AttributeError.
    return std::nullopt;
}

} // namespace quorvane::eval::classes

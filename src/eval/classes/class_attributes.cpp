// Attributes of instances and classes of user classes: CPython's object.__getattribute__,
// __setattr__ and __delattr__ with the descriptor precedence (data descriptors, then the
// instance's own attributes, then the other class entries), the user hooks __getattribute__,
// __getattr__, __setattr__ and __delattr__ in front of them, slots, and the attributes of
// classes along their MRO and their metaclass (whose data descriptors and hooks act on a class
// as a class's own act on its instances).
#include "eval/classes/base_methods.hpp"
#include "eval/classes/builtin_bases.hpp"
#include "eval/classes/cached_property.hpp"
#include "eval/classes/class_lookup.hpp"
#include "eval/classes/dataclass.hpp"
#include "eval/classes/enum_body.hpp"
#include "eval/classes/member.hpp"
#include "eval/classes/property.hpp"
#include "eval/exceptions/exceptions.hpp"
#include "eval/functions/builtins.hpp"
#include "eval/functions/call.hpp"
#include "eval/internal.hpp"
#include "eval/modules/collections/user_collections.hpp"
#include "eval/protocol/protocol.hpp"
#include "eval/protocol/total_ordering.hpp"
#include "objects/bytes_object.hpp"
#include "objects/class_object.hpp"
#include "objects/counted_names.hpp"
#include "objects/descriptor_objects.hpp"
#include "objects/dict_body.hpp"
#include "objects/exception_value.hpp"
#include "objects/list_body.hpp"
#include "objects/set_body.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "runtime/charged_text.hpp"
#include "runtime/memory.hpp"
#include "runtime/state.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"

namespace quorvane::eval::classes {

using value::ClassObject;
using value::DescriptorKind;
using value::PropertyObject;

namespace {

const std::string& class_name(const Value& cls) {
    return cls.as<ClassObject>()->name;
}

EvalError no_attribute(const Value& object, Symbol name) {
    return value::raise_new(Exc::AttributeError, fill("'{}' object has no attribute '{}'",
                                                      value::type_name(object), symbol_text(name)));
}

EvalError no_class_attribute(const Value& cls, Symbol name) {
    // type's own __abstractmethods__ getter refuses with the name alone.
    if (name == SYM___abstractmethods__)
        return value::raise_new(Exc::AttributeError, std::string(symbol_text(name)));
    return value::raise_new(Exc::AttributeError,
                            fill("type object '{}' has no attribute '{}'",
                                 *value::class_refusal_name(cls), symbol_text(name)));
}

Result<Value> name_str(Symbol name) {
    return value::make_str(symbol_text(name));
}

// A user hook of the instance's class (__getattr__, __setattr__, ...), or null.
const Value* user_hook(const Value& object, Symbol hook) {
    return find_special(object, hook);
}

// Instances of a class whose every class declares __slots__ (without "__dict__") have no map
// of their own: their slots are reached through the members alone. Storing or deleting another
// name is refused, as read-only where the class has an attribute of that name.
Result<void> refuse_unslotted(const Value& cls, const Value& object, Symbol name) {
    if (!cls.as<ClassObject>()->has_slots) return {};
    if (lookup_in_mro(cls, name))
        return value::raise_error(Exc::AttributeError,
                                  fill("'{}' object attribute '{}' is read-only",
                                       value::type_name(object), symbol_text(name)));
    return fail(no_attribute(object, name));
}

// The instance's own attribute map, or null for exceptions, whose attributes live elsewhere,
// and for instances of slotted classes, whose map holds only what their members keep.
value::InstanceObject* instance_body(const Value& object) {
    if (!object.is(Kind::Instance)) return nullptr;
    auto* inst = object.as<value::InstanceObject>();
    return inst->cls.as<ClassObject>()->has_slots ? nullptr : inst;
}

// A data descriptor of the metaclass of `cls` for `name` (a property, or an instance whose
// class defines `hook`), or null.
const Value* meta_descriptor(const Value& cls, Symbol name, Symbol hook) {
    const Value& meta = cls.as<ClassObject>()->metaclass;
    if (meta.is_none()) return nullptr;
    const Value* entry = lookup_in_mro(meta, name);
    if (!entry) return nullptr;
    if (entry->is(Kind::Instance) && find_special(*entry, hook)) return entry;
    return property_of(*entry) ? entry : nullptr;
}

// Whether the class `c` finds `name` in object's dict, or in its builtin exception class's:
// the methods and the descriptors every class has there.
bool from_object(const ClassObject& c, Symbol name) {
    const std::string_view text = symbol_text(name);
    return is_base_method(text) || is_object_method(text) || name == SYM___doc__ ||
           name == SYM___module__ || (find_exc(c.builtin_base) && is_exception_base_method(text));
}

} // namespace

Result<Value> object_get_attribute(const Value& object, Symbol name) {
    const Value cls = user_type_of(object);
    Value owner;
    const Value* entry = lookup_in_mro(cls, name, 0, &owner);
    if (entry && is_data_descriptor(*entry)) return bind_entry(Value(*entry), object, cls, name);
    // The weak references of an instance whose class has no descriptor of its own for them:
    // none, whatever its vars() dict holds.
    if (name == SYM___weakref__ && !entry && object.is(Kind::Instance) && has_weakref_slot(cls))
        return Value();
    if (value::InstanceObject* inst = instance_body(object)) {
        if (const Value* v = inst->attrs.find(name)) return *v;
    }
    if (entry) return bind_entry(Value(*entry), object, cls, name);
    // __new__ is a static method of the class, whatever reads it.
    if (name == SYM___new__) return type_get_attribute(cls, name);
    if (auto attr = QV_TRY(body_attribute(object, name))) return std::move(*attr);
    if (name == SYM___doc__) return Value();
    if (name == SYM___module__) return value::make_str(cls.as<ClassObject>()->module);
    if (symbol_text(name) == "__dataclass_fields__")
        if (auto fields = QV_TRY(dataclass_fields_attribute(cls))) return std::move(*fields);
    if (has_builtin_class_method(object, name))
        return value::make_bound_method(object, Value(), std::string(symbol_text(name)));
    return fail(no_attribute(object, name));
}

Result<Value> instance_get_attribute(const Value& object, Symbol name) {
    Result<Value> r = Value();
    if (const Value* hook = user_hook(object, SYM___getattribute__)) {
        const Value arg[] = {QV_TRY(name_str(name))};
        r = call_special(object, Value(*hook), SYM___getattribute__, Args{arg, {}});
    } else {
        r = object_get_attribute(object, name);
    }
    if (r || !is_attribute_error(r.error())) return r;
    if (const Value* hook = user_hook(object, SYM___getattr__)) {
        const Value arg[] = {QV_TRY(name_str(name))};
        return call_special(object, Value(*hook), SYM___getattr__, Args{arg, {}});
    }
    return r;
}

Result<void> object_set_attribute(const Value& object, Symbol name, Value v) {
    const Value cls = user_type_of(object);
    if (const Value* entry = lookup_in_mro(cls, name)) {
        if (is_member(*entry))
            return member_set(*entry->as<PropertyObject>(), object, std::move(v));
        const Value* set = entry->is(Kind::Instance) ? find_special(*entry, SYM___set__) : nullptr;
        if (set) {
            const Value args[] = {object, std::move(v)};
            QV_TRY(call_special(Value(*entry), Value(*set), SYM___set__, Args{args, {}}));
            return {};
        }
        if (const PropertyObject* p = property_of(*entry)) {
            if (p->setter.is_none())
                return value::raise_error(Exc::AttributeError,
                                          fill("property '{}' of '{}' object has no setter",
                                               symbol_text(name), class_name(cls)));
            const Value arg[] = {std::move(v)};
            // A copy: the setter may rebind the class attribute that holds the property.
            const Value setter = p->setter;
            QV_TRY(call_with_first(setter, object, Args{arg, {}}));
            return {};
        }
    }
    if (name == SYM___weakref__ && object.is(Kind::Instance) && has_weakref_slot(cls))
        return fail(weakref_write_refusal(cls));
    QV_TRY(refuse_unslotted(cls, object, name));
    // The maps of a chain are its own field, which its methods read.
    if (const Value* body = builtin_body(object);
        body && body->is(Kind::ChainMap) && symbol_text(name) == "maps")
        return set_attribute(*body, name, std::move(v));
    if (value::InstanceObject* inst = instance_body(object))
        return value::instance_set_attr(*inst, name, std::move(v));
    return exceptions::exception_set_attribute(object, name, std::move(v));
}

Result<void> instance_set_attribute(const Value& object, Symbol name, Value v) {
    if (const Value* hook = user_hook(object, SYM___setattr__)) {
        const Value args[] = {QV_TRY(name_str(name)), std::move(v)};
        QV_TRY(call_special(object, Value(*hook), SYM___setattr__, Args{args, {}}));
        return {};
    }
    return object_set_attribute(object, name, std::move(v));
}

Result<void> object_delete_attribute(const Value& object, Symbol name) {
    const Value cls = user_type_of(object);
    if (const Value* entry = lookup_in_mro(cls, name)) {
        if (is_member(*entry)) return member_delete(*entry->as<PropertyObject>(), object);
        const Value* del =
            entry->is(Kind::Instance) ? find_special(*entry, SYM___delete__) : nullptr;
        if (del) {
            const Value args[] = {object};
            QV_TRY(call_special(Value(*entry), Value(*del), SYM___delete__, Args{args, {}}));
            return {};
        }
        if (const PropertyObject* p = property_of(*entry)) {
            if (p->deleter.is_none())
                return value::raise_error(Exc::AttributeError,
                                          fill("property '{}' of '{}' object has no deleter",
                                               symbol_text(name), class_name(cls)));
            const Value deleter = p->deleter;
            QV_TRY(call_with_first(deleter, object, Args{}));
            return {};
        }
    }
    if (name == SYM___weakref__ && object.is(Kind::Instance) && has_weakref_slot(cls))
        return fail(weakref_write_refusal(cls));
    QV_TRY(refuse_unslotted(cls, object, name));
    if (value::InstanceObject* inst = instance_body(object)) {
        if (value::instance_remove_attr(*inst, name)) return {};
    }
    return fail(no_attribute(object, name));
}

Result<void> instance_delete_attribute(const Value& object, Symbol name) {
    if (const Value* hook = user_hook(object, SYM___delattr__)) {
        const Value arg[] = {QV_TRY(name_str(name))};
        QV_TRY(call_special(object, Value(*hook), SYM___delattr__, Args{arg, {}}));
        return {};
    }
    return object_delete_attribute(object, name);
}

Result<Value> type_get_attribute(const Value& cls, Symbol name) {
    const ClassObject& c = *cls.as<ClassObject>();
    if (name == SYM___name__) {
        // The records the modules make are named with their module ("time.struct_time") in
        // messages and reprs, as CPython's builtin types are; their __name__ is the last part.
        const std::string_view own = c.name;
        if (own.size() > c.module.size() && own.starts_with(c.module) &&
            own[c.module.size()] == '.')
            return value::make_str(own.substr(c.module.size() + 1));
        return value::make_str(c.name);
    }
    if (name == SYM___qualname__) return value::make_str(c.qualname);
    if (name == SYM___base__) return class_base(cls);
    // A data descriptor of the metaclass comes before the class's own entries, any other
    // entry of the metaclass after them.
    const Value* meta_entry = c.metaclass.is_none() ? nullptr : lookup_in_mro(c.metaclass, name);
    if (meta_entry && is_data_descriptor(*meta_entry))
        return bind_entry(Value(*meta_entry), cls, c.metaclass, name);
    if (const Value* entry = lookup_in_mro(cls, name))
        return bind_entry(Value(*entry), Value(), cls, name);
    // A metaclass finds type's own methods along its bases, unbound (`M.mro(C)`).
    if (c.builtin_base == "type" && is_type_own_method(symbol_text(name)))
        return get_attribute(functions::builtin_value("type"), name);
    // The builtin bases of the class come before the metaclass too: `C.__repr__` is object's
    // though the metaclass defines one.
    if (auto attr = QV_TRY(class_builtin_attribute(cls, name))) return std::move(*attr);
    if (meta_entry && !from_object(c, name))
        return bind_entry(Value(*meta_entry), cls, c.metaclass, name);
    if (name == SYM___doc__) return Value();
    if (name == SYM___module__) return value::make_str(c.module);
    if (symbol_text(name) == "__dataclass_fields__")
        if (auto fields = QV_TRY(dataclass_fields_attribute(cls))) return std::move(*fields);
    if (name == SYM_mro) return value::make_bound_method(cls, Value(), "mro");
    // type.__call__ bound to the class, a method-wrapper: calling it calls the class.
    if (name == SYM___call__ && !c.enum_kind)
        return value::make_bound_method(cls, Value(), "__call__");
    if (name == SYM___init_subclass__ || name == SYM___subclasshook__)
        return value::make_bound_method(cls, Value(), std::string(symbol_text(name)));
    // type's unions and checks, bound to the class (`C.__or__(None)` is `C | None`).
    if (name == SYM___or__ || name == SYM___ror__ || is_metaclass_method(name))
        return value::make_bound_method(cls, Value(), std::string(symbol_text(name)));
    if (name == SYM___sizeof__)
        return value::make_bound_method(functions::builtin_value("object"), Value(), "__sizeof__");
    // A class that defines neither has object's, or its builtin exception class's:
    // A.__new__(A), A.__init__(self), E.__init__(self, message).
    if (name == SYM___new__ || name == SYM___init__) {
        if (!exceptions::is_exception_class(cls))
            return get_attribute(functions::builtin_value("object"), name);
        if (const std::optional<Exc> base = find_exc(c.builtin_base))
            return get_attribute(exc_type_value(*base), name);
    }
    if (c.enum_kind &&
        (symbol_text(name) == "__members__" || symbol_text(name) == "_member_map_")) {
        const Value members = c.member_map.is_none() ? QV_TRY(enum_member_map(cls)) : c.member_map;
        // __members__ is a read-only view of the class's own dict _member_map_.
        if (symbol_text(name) == "_member_map_") return members;
        return modules::collections::make_mappingproxy(members);
    }
    if (c.enum_kind && symbol_text(name) == "_member_names_") {
        if (!c.member_names.is_none()) return c.member_names;
        std::vector<Value> names;
        // A flag's names are those of its single-bit members; the others are aliases.
        const bool flag =
            *c.enum_kind == value::EnumKind::Flag || *c.enum_kind == value::EnumKind::IntFlag;
        for (const Value& m : flag ? protocol::flag_class_members(cls) : c.enum_members)
            names.push_back(QV_TRY(value::make_str(m.as<value::EnumMemberObject>()->name)));
        c.member_names = QV_TRY(value::make_list(std::move(names)));
        return c.member_names;
    }
    if (c.enum_kind && symbol_text(name) == "_member_type_") {
        // A user class of a data type mixed in (class E(MyInt, Enum)) is the members' type.
        for (const Value& base : c.mro_rest) {
            if (base.is(Kind::Class) && !base.as<ClassObject>()->enum_kind &&
                !base.as<ClassObject>()->builtin_base.empty())
                return base;
        }
        return functions::builtin_value(enum_data_type(c).value_or("object"));
    }
    if (c.enum_kind && symbol_text(name) == "_value2member_map_") {
        // A copy of the index by value: the flag combinations made so far are in it, and
        // members of unhashable values are not, as in CPython's map.
        if (c.value_map.is_none()) {
            c.value_map = QV_TRY(value::make_dict());
            c.value_map_synced = 0;
        }
        if (!c.enum_index.is_none()) {
            const value::DictBody& index = *value::dict_body(c.enum_index);
            const value::DictEntry* e;
            while (value::dict_next(index, c.value_map_synced, e))
                QV_TRY(value::dict_set_hashed(*value::dict_body(c.value_map), e->key, e->hash,
                                              e->value));
        }
        return c.value_map;
    }
    if (name == SYM___abstractmethods__ && made_by_abcmeta(cls)) {
        if (!c.abstract_set.is_none()) return c.abstract_set;
        std::vector<Value> names;
        for (Symbol s : c.abstract_methods) names.push_back(QV_TRY(name_str(s)));
        c.abstract_set = QV_TRY(value::make_set_from(Kind::Frozenset, names));
        return c.abstract_set;
    }
    // What object or the builtin exception class gives every class deriving from it, unbound.
    const std::optional<Exc> exception = find_exc(c.builtin_base);
    const bool attribute_slot =
        name == SYM___getattribute__ || name == SYM___setattr__ || name == SYM___delattr__;
    if (is_base_method(symbol_text(name)) || attribute_slot ||
        (exception && is_exception_base_method(symbol_text(name))))
        return value::make_bound_method(exception ? exc_type_value(*exception)
                                                  : functions::builtin_value("object"),
                                        Value(), std::string(symbol_text(name)));
    // An Enum class's own __getattr__ (EnumType's) refuses with the name alone.
    if (c.enum_kind)
        return fail(value::raise_new(Exc::AttributeError, std::string(symbol_text(name))));
    return fail(no_class_attribute(cls, name));
}

Result<Value> class_get_attribute(const Value& cls, Symbol name) {
    if (cls.as<ClassObject>()->metaclass.is_none()) return type_get_attribute(cls, name);
    Result<Value> r = Value();
    if (const Value* hook = user_hook(cls, SYM___getattribute__)) {
        const Value arg[] = {QV_TRY(name_str(name))};
        r = call_special(cls, Value(*hook), SYM___getattribute__, Args{arg, {}});
    } else {
        r = type_get_attribute(cls, name);
    }
    if (r || !is_attribute_error(r.error())) return r;
    if (const Value* hook = user_hook(cls, SYM___getattr__)) {
        const Value arg[] = {QV_TRY(name_str(name))};
        return call_special(cls, Value(*hook), SYM___getattr__, Args{arg, {}});
    }
    return r;
}

namespace {

// Assigning __name__ or __qualname__ renames the class, as type's own descriptors do: reprs
// show the new __qualname__, messages the new __name__. Null for any other name.
std::optional<Result<void>> set_class_name(const Value& cls, Symbol name, const Value& v) {
    if (name != SYM___name__ && name != SYM___qualname__) return std::nullopt;
    ClassObject& c = *cls.as<ClassObject>();
    const Value& text = without_body(v);
    if (!text.is(Kind::String))
        return value::raise_error(Exc::TypeError,
                                  fill("can only assign string to {}.{}, not '{}'", c.name,
                                       symbol_text(name), value::type_name(v)));
    const std::string_view given = value::str_view(text);
    if (name == SYM___qualname__) {
        return value::set_charged_text(&c, c.qualname, given);
    }
    if (given.find('\0') != std::string_view::npos)
        return value::raise_error(Exc::ValueError, "type name must not contain null characters");
    // The class's charge counts its name: it moves by the difference in length.
    QV_TRY(value::recharge_object(&c, static_cast<std::int64_t>(given.size()) -
                                          static_cast<std::int64_t>(c.name.size())));
    c.name = std::string(given);
    return Result<void>{};
}

} // namespace

Result<void> type_set_attribute(const Value& cls, Symbol name, Value v) {
    QV_TRY(check_enum_rebinding(cls, name, false));
    if (const Value* entry = meta_descriptor(cls, name, SYM___set__)) {
        if (const Value* hook =
                entry->is(Kind::Instance) ? find_special(*entry, SYM___set__) : nullptr) {
            const Value args[] = {cls, std::move(v)};
            QV_TRY(call_special(Value(*entry), Value(*hook), SYM___set__, Args{args, {}}));
            return {};
        }
        const PropertyObject* p = property_of(*entry);
        if (p->setter.is_none())
            return value::raise_error(Exc::AttributeError,
                                      fill("property '{}' of '{}' object has no setter",
                                           symbol_text(name),
                                           class_name(cls.as<ClassObject>()->metaclass)));
        const Value setter = p->setter;
        const Value arg[] = {std::move(v)};
        QV_TRY(call_with_first(setter, cls, Args{arg, {}}));
        return {};
    }
    if (auto renamed = set_class_name(cls, name, v)) return std::move(*renamed);
    return class_set_attribute(cls, name, std::move(v));
}

Result<void> class_store_attribute(const Value& cls, Symbol name, Value v) {
    if (const Value* hook = user_hook(cls, SYM___setattr__)) {
        const Value args[] = {QV_TRY(name_str(name)), std::move(v)};
        QV_TRY(call_special(cls, Value(*hook), SYM___setattr__, Args{args, {}}));
        return {};
    }
    return type_set_attribute(cls, name, std::move(v));
}

Result<void> type_delete_attribute(const Value& cls, Symbol name) {
    QV_TRY(check_enum_rebinding(cls, name, true));
    if (const Value* entry = meta_descriptor(cls, name, SYM___delete__)) {
        if (const Value* hook =
                entry->is(Kind::Instance) ? find_special(*entry, SYM___delete__) : nullptr) {
            const Value args[] = {cls};
            QV_TRY(call_special(Value(*entry), Value(*hook), SYM___delete__, Args{args, {}}));
            return {};
        }
        const PropertyObject* p = property_of(*entry);
        if (p->deleter.is_none())
            return value::raise_error(Exc::AttributeError,
                                      fill("property '{}' of '{}' object has no deleter",
                                           symbol_text(name),
                                           class_name(cls.as<ClassObject>()->metaclass)));
        const Value deleter = p->deleter;
        QV_TRY(call_with_first(deleter, cls, Args{}));
        return {};
    }
    if (name == SYM___name__ || name == SYM___qualname__)
        return value::raise_error(Exc::TypeError,
                                  fill("cannot delete '{}' attribute of immutable type '{}'",
                                       symbol_text(name), class_name(cls)));
    return class_delete_attribute(cls, name);
}

Result<void> class_remove_attribute(const Value& cls, Symbol name) {
    if (const Value* hook = user_hook(cls, SYM___delattr__)) {
        const Value arg[] = {QV_TRY(name_str(name))};
        QV_TRY(call_special(cls, Value(*hook), SYM___delattr__, Args{arg, {}}));
        return {};
    }
    return type_delete_attribute(cls, name);
}

namespace {

// A class entry that every cached lookup treats as a plain value: it binds to nothing through
// an instance or the class and is no descriptor (see the read shapes of attribute_cache).
bool binds_to_nothing(const Value& v) {
    switch (v.kind()) {
    case Kind::Function:
    case Kind::Lambda:
    case Kind::Property:
    case Kind::LruCache:
    case Kind::BuiltinTypeMethod:
    case Kind::BoundMethod:
    case Kind::Super:
    case Kind::Instance: return false;
    default: return true;
    }
}

bool is_dunder(Symbol name) {
    const std::string_view text = symbol_text(name);
    return text.size() > 4 && text.starts_with("__") && text.ends_with("__");
}

} // namespace

Result<void> class_set_attribute(const Value& cls, Symbol name, Value v) {
    ClassObject& c = *cls.as<ClassObject>();
    const Value* old = c.dict.find(name);
    const bool added = !old;
    // Rebinding a plain value to another in place leaves every lookup cached for the class and
    // its subclasses right (they point at the entry, and their shapes stay), so the class keeps
    // its version: a counter kept on a class (`Shape.count += 1`) leaves their caches alone.
    const bool keeps_lookups =
        old && binds_to_nothing(*old) && binds_to_nothing(v) && !is_dunder(name);
    std::int64_t delta = static_cast<std::int64_t>(value::inline_size(v));
    if (old)
        delta -= static_cast<std::int64_t>(value::inline_size(*old));
    else
        delta += static_cast<std::int64_t>(value::CLASS_ENTRY + symbol_text(name).size());
    QV_TRY(value::recharge_object(&c, delta));
    if (!c.vars_dict.is_none()) {
        Value key = QV_TRY(value::make_str(symbol_text(name)));
        QV_TRY(value::dict_set(*value::dict_body(c.vars_dict), std::move(key), v));
    }
    // The class's repr names the module its __module__ now gives, as CPython's reads it.
    if (name == SYM___module__ && v.is(Kind::String))
        QV_TRY(value::set_charged_text(&c, c.module, value::str_view(v)));
    Value previous = c.dict.set(name, std::move(v));
    if (added) value::hold_counted_name(c, name);
    if (!keeps_lookups) class_namespace_changed(c);
    return {};
}

Result<void> class_delete_attribute(const Value& cls, Symbol name) {
    ClassObject& c = *cls.as<ClassObject>();
    Value removed;
    if (!c.dict.remove(name, &removed)) return fail(no_class_attribute(cls, name));
    class_namespace_changed(c);
    if (!c.vars_dict.is_none()) {
        const Value key = QV_TRY(value::make_str(symbol_text(name)));
        QV_TRY(value::dict_remove(*value::dict_body(c.vars_dict), key));
    }
    value::credit_object(&c, value::CLASS_ENTRY + symbol_text(name).size() +
                                 value::inline_size(removed));
    value::release_counted_name(c, name);
    return {};
}

namespace {

bool is_method_wrapper(const Value& v) {
    if (!v.is(Kind::Property)) return false;
    const auto kind = v.as<PropertyObject>()->descriptor;
    return kind == DescriptorKind::StaticMethod || kind == DescriptorKind::ClassMethod;
}

} // namespace

Result<Value> property_get_attribute(const Value& prop, Symbol name) {
    const auto* p = prop.as<PropertyObject>();
    if (p->descriptor == DescriptorKind::Member) return member_attribute(prop, name);
    if (p->descriptor == DescriptorKind::Generated) {
        if (auto attr = QV_TRY(protocol::derived_ordering_attribute(prop, name)))
            return std::move(*attr);
        if (auto attr = QV_TRY(generated_method_attribute(p->owner, p->name, name)))
            return std::move(*attr);
    }
    if (p->descriptor != DescriptorKind::Property) {
        if (name == SYM___func__ || name == SYM___wrapped__) return p->getter;
        if (name == SYM___isabstractmethod__) return Value::from_bool(is_abstract(prop));
        if (name == SYM___get__)
            return value::make_bound_method(prop, Value(), std::string(symbol_text(name)));
        // The names functools.wraps would copy are the wrapped callable's, as CPython's
        // wrappers take them when they are made: a wrapper of a wrapper has the innermost's.
        if (is_method_wrapper(prop) &&
            (name == SYM___name__ || name == SYM___qualname__ || name == SYM___doc__ ||
             name == SYM___module__ || name == SYM___annotations__)) {
            return get_attribute(named_callable(prop), name);
        }
        return fail(no_attribute(prop, name));
    }
    if (p->cached) {
        if (auto attr = QV_TRY(cached_property_attribute(prop, name))) return std::move(*attr);
        return fail(no_attribute(prop, name));
    }
    if (name == SYM_fget) return p->getter;
    if (name == SYM_fset) return p->setter;
    if (name == SYM_fdel) return p->deleter;
    if (name == SYM___doc__) return p->doc;
    if (name == SYM___isabstractmethod__) return Value::from_bool(is_abstract(prop));
    if (name == SYM_setter || name == SYM_getter || name == SYM_deleter || name == SYM___get__ ||
        name == SYM___set__ || name == SYM___delete__)
        return value::make_bound_method(prop, Value(), std::string(symbol_text(name)));
    return fail(no_attribute(prop, name));
}

} // namespace quorvane::eval::classes

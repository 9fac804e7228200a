/*
 * Enters one descriptor per slot name in a class's namespace and serves reads, writes and deletes
 * of those slots on instances. The three accessors first put the instance through the same class
 * check, then split: a weak-reference member answers without touching the instance's map, while
 * another member works on the map entry under its own name. Explicit calls such as m.__set__(obj,
 * v) end in the same accessors, so both routes raise the same errors.
 */
#include "eval/classes/member.hpp"

#include "eval/classes/class_lookup.hpp"
#include "eval/classes/property.hpp"
#include "eval/internal.hpp"
#include "objects/class_object.hpp"
#include "objects/counted_names.hpp"
#include "objects/descriptor_objects.hpp"
#include "objects/exception_value.hpp"
#include "objects/slots.hpp"
#include "objects/str_object.hpp"
#include "runtime/state.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"

namespace quorvane::eval::classes {

using value::ClassObject;
using value::DescriptorKind;
using value::PropertyObject;

// The kind is tested first because the descriptor field can be read only from a property payload.
bool is_member(const Value& entry) {
    return entry.is(Kind::Property) &&
           entry.as<PropertyObject>()->descriptor == DescriptorKind::Member;
}

Result<void> add_members(const Value& cls, std::span<const Symbol> names) {
    ClassObject& c = *cls.as<ClassObject>();
    for (Symbol name : names) {
        Value member = QV_TRY(value::make_member(cls, name));
        // Charged before the entry is made, so a refused charge leaves this name out of the
        // namespace. For the name "xy" the charge is 2 plus the member's inline size.
        QV_TRY(value::charge_object(&c, symbol_text(name).size() + value::inline_size(member)));
        // Looked up before the set, after which the name would always be found. A name already
        // present has its entry replaced and is not held a second time.
        const bool added = !c.dict.find(name);
        c.dict.set(name, std::move(member));
        if (added) value::hold_counted_name(c, name);
    }
    value::class_namespace_changed(c);
    return {};
}

namespace {

const std::string& owner_name(const PropertyObject& m) {
    return m.owner.as<ClassObject>()->name;
}

// The instance the member serves: of its class or a subclass, with a map of attributes.
Result<value::InstanceObject*> served(const PropertyObject& m, const Value& instance) {
    const Value cls = user_type_of(instance);
    // Order matters: is_subclass_of runs only once a class is known to exist, and the Instance
    // test is what makes the cast below valid.
    if (!instance.is(Kind::Instance) || cls.is_none() || !is_subclass_of(cls, m.owner))
        return value::raise_error(
            Exc::TypeError, fill("descriptor '{}' for '{}' objects doesn't apply to a '{}' object",
                                 symbol_text(m.name), owner_name(m), value::type_name(instance)));
    return instance.as<value::InstanceObject>();
}

// The class of the MRO of `cls` that gives its instances weak references: the one nearest to
// object without __slots__ or naming "__weakref__" among them; None when there is none.
Value weakref_owner(const Value& cls) {
    const ClassObject& c = *cls.as<ClassObject>();
    auto gives = [](const Value& k) {
        const ClassObject& kc = *k.as<ClassObject>();
        // Ruled out before its dict is read; with no __slots__ there, object would otherwise be
        // the owner for every class.
        if (k.same_payload(state::current().object_class)) return false;
        const Value* entry = kc.dict.find(SYM___weakref__);
        // An ordinary class attribute called __weakref__ is not a member and decides nothing; the
        // __slots__ test below then does.
        if (entry && is_member(*entry)) return true;
        return !kc.dict.find(SYM___slots__) && !kc.named_tuple;
    };
    // Walks from the object end and tests cls last. With B deriving from A and neither having
    // __slots__, the answer for B is A.
    for (auto it = c.mro_rest.rbegin(); it != c.mro_rest.rend(); ++it) {
        if (gives(*it)) return *it;
    }
    return gives(cls) ? cls : Value();
}

EvalError not_writable(const Value& owner) {
    return value::raise_new(Exc::AttributeError,
                            fill("attribute '__weakref__' of '{}' objects is not writable",
                                 owner.as<ClassObject>()->name));
}

} // namespace

bool has_weakref_slot(const Value& cls) {
    return !weakref_owner(cls).is_none();
}

// Call only when has_weakref_slot(cls) holds, since the owner found is read as a class.
EvalError weakref_write_refusal(const Value& cls) {
    return not_writable(weakref_owner(cls));
}

Result<Value> member_get(const PropertyObject& m, const Value& instance) {
    value::InstanceObject* inst = QV_TRY(served(m, instance));
    if (value::is_weakref_member(m)) return Value();
    // An unset slot is absent from the map, so a slot holding None is returned while an unset one
    // raises.
    if (const Value* v = inst->attrs.find(m.name)) return *v;
    return value::raise_error(
        Exc::AttributeError,
        fill("'{}' object has no attribute '{}'", value::type_name(instance), symbol_text(m.name)));
}

Result<void> member_set(const PropertyObject& m, const Value& instance, Value v) {
    value::InstanceObject* inst = QV_TRY(served(m, instance));
    if (value::is_weakref_member(m)) return fail(not_writable(m.owner));
    return value::instance_set_attr(*inst, m.name, std::move(v));
}

Result<void> member_delete(const PropertyObject& m, const Value& instance) {
    value::InstanceObject* inst = QV_TRY(served(m, instance));
    if (value::is_weakref_member(m)) return fail(not_writable(m.owner));
    // Removal reports whether a value was there, so deleting slot x twice raises the second time,
    // with just "x" as the message.
    if (value::instance_remove_attr(*inst, m.name)) return {};
    return value::raise_error(Exc::AttributeError, std::string(symbol_text(m.name)));
}

Result<Value> member_slot(const Value& member, std::string_view method, const Args& args) {
    const PropertyObject& m = *member.as<PropertyObject>();
    // A true result makes the member itself the answer. The indexing below depends on this check:
    // position 0 for each method, position 1 for __set__.
    if (QV_TRY(descriptor_slot_arguments(method, args))) return member;
    const Value& obj = args.positional[0];
    if (method == "__get__") return member_get(m, obj);
    // Whatever is neither __get__ nor __set__ is treated as a delete.
    if (method == "__set__")
        QV_TRY(member_set(m, obj, args.positional[1]));
    else
        QV_TRY(member_delete(m, obj));
    return Value();
}

Result<Value> member_attribute(const Value& member, Symbol name) {
    const PropertyObject& m = *member.as<PropertyObject>();
    if (name == SYM___name__) return value::make_str(symbol_text(m.name));
    // Built from the owner's qualified name: slot x of Outer.P gives "Outer.P.x".
    if (name == SYM___qualname__)
        return value::make_str(
            fill("{}.{}", m.owner.as<ClassObject>()->qualname, symbol_text(m.name)));
    if (name == SYM___objclass__) return m.owner;
    if (name == SYM___doc__)
        return value::is_weakref_member(m)
                   ? value::make_str("list of weak references to the object")
                   : Value();
    if (name == SYM___get__ || name == SYM___set__ || name == SYM___delete__)
        return value::make_bound_method(member, Value(), std::string(symbol_text(name)));
    return value::raise_error(
        Exc::AttributeError,
        fill("'{}' object has no attribute '{}'", value::type_name(member), symbol_text(name)));
}

// The names tested are those member_attribute answers. One added there needs a branch here too, or
// writing it would be reported as a missing attribute.
EvalError member_write_refusal(const Value& member, Symbol name) {
    const std::string_view text = symbol_text(name);
    const std::string_view type = value::type_name(member);
    if (name == SYM___name__ || name == SYM___objclass__)
        return value::raise_new(Exc::AttributeError, "readonly attribute");
    if (name == SYM___qualname__ || name == SYM___doc__)
        return value::raise_new(Exc::AttributeError,
                                fill("attribute '{}' of '{}' objects is not writable", text, type));
    if (name == SYM___get__ || name == SYM___set__ || name == SYM___delete__)
        return value::raise_new(Exc::AttributeError,
                                fill("'{}' object attribute '{}' is read-only", type, text));
    return value::raise_new(Exc::AttributeError,
                            fill("'{}' object has no attribute '{}'", type, text));
}

} // namespace quorvane::eval::classes

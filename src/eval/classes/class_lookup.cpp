// Lookups along the method resolution order and the descriptor protocol of class entries.
#include "eval/classes/class_lookup.hpp"

#include <memory>
#include <new>

#include "eval/classes/builtin_bases.hpp"
#include "eval/classes/dataclass.hpp"
#include "eval/classes/member.hpp"
#include "eval/classes/property.hpp"
#include "eval/exceptions/exception_types.hpp"
#include "eval/functions/call.hpp"
#include "eval/functions/call_frame.hpp"
#include "eval/functions/nested_call.hpp"
#include "eval/internal.hpp"
#include "objects/class_object.hpp"
#include "objects/descriptor_objects.hpp"
#include "objects/exception_value.hpp"
#include "objects/function_object.hpp"
#include "runtime/state.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"

namespace quorvane::eval::classes {

using value::ClassObject;
using value::DescriptorKind;
using value::PropertyObject;

namespace {

// Calls a descriptor's `__get__(instance, owner)`. Going through call_special puts the descriptor
// itself in front of the two arguments as the receiver. `instance` is None when the entry is read
// on the class, and the method sees that None.
Result<Value> call_descriptor_get(const Value& descriptor, const Value& get, const Value& instance,
                                  const Value& owner) {
    const Value args[] = {instance, owner};
    return call_special(descriptor, get, SYM___get__, Args{args, {}});
}

// functools.cached_property: the getter's result, kept as the instance's own attribute so later
// reads find it first.
Result<Value> cached_get(const PropertyObject& p, const Value& instance, Symbol name) {
    // The getter runs to completion before anything is stored, so a getter that fails leaves no
    // attribute and runs again on the next read.
    Value v = QV_TRY(call_with_first(p.getter, instance, Args{}));
    // A receiver of another kind gets its value but nothing is kept, so the getter runs on each
    // such read. A failed store is returned as the error in place of the computed value.
    if (instance.is(Kind::Instance))
        QV_TRY(value::instance_set_attr(*instance.as<value::InstanceObject>(), name, v));
    return v;
}

} // namespace

// Returns the class by value, where user_type_ref below yields a pointer for the same cases; a
// kind added to one has to be added to the other, or binding and special method lookup would
// disagree about the type.
Value user_type_of(const Value& v) {
    switch (v.kind()) {
    case Kind::Instance: return v.as<value::InstanceObject>()->cls;
    case Kind::EnumMember: return v.as<value::EnumMemberObject>()->cls;
    case Kind::Exception: {
        const Value& t = value::exception_object(v)->type;
        return t.is(Kind::Class) ? t : Value();
    }
    case Kind::Class: return v.as<ClassObject>()->metaclass;
    default: return Value();
    }
}

namespace {

// The walk itself: the entry and the MRO position of its class (-1 for `c` itself).
const Value* walk_mro(const ClassObject& c, Symbol name, std::size_t from, std::int32_t& at) {
    // Position 0 is the class's own dict, which mro_rest does not contain, hence the separate step
    // and the -1 reported for it.
    if (from == 0) {
        if (const Value* v = c.dict.find(name)) {
            at = -1;
            return v;
        }
        from = 1;
    }
    // Positions are one ahead of mro_rest indexes: `from` 3 starts at mro_rest[2]. `at` receives
    // the index, not the position, and stays untouched when nothing is found.
    for (std::size_t i = from - 1; i < c.mro_rest.size(); ++i) {
        if (const Value* v = c.mro_rest[i].as<ClassObject>()->dict.find(name)) {
            at = static_cast<std::int32_t>(i);
            return v;
        }
    }
    return nullptr;
}

} // namespace

// Searches from the class itself go through a per-class cache; searches from a later position walk
// the MRO. The result points into the dict of the class holding the entry and is not a copy.
const Value* lookup_in_mro(const Value& cls, Symbol name, std::size_t from, Value* owner) {
    ClassObject& c = *cls.as<ClassObject>();
    std::int32_t at = -1;
    const Value* entry;
    // A slot records only the name, not a starting position, so a search that skips leading
    // classes must neither read nor fill the cache.
    if (from != 0) {
        entry = walk_mro(c, name, from, at);
    } else {
        if (!c.mro_cache) c.mro_cache = std::make_unique<value::MroCache>();
        value::MroCache& cache = *c.mro_cache;
        // One version change empties all the slots, since they hold pointers into dicts. This
        // relies on the version of a class changing whenever a dict along its MRO does, a base's
        // included.
        if (cache.version != c.version) {
            for (auto& slot : cache.slots) slot.key = 0;
            cache.version = c.version;
        }
        // Each name has exactly one possible slot; two names whose ids differ by a multiple of
        // SLOTS evict each other and are walked again.
        value::MroCache::Slot& slot = cache.slots[name.id % value::MroCache::SLOTS];
        // Key 0 marks an empty slot, so ids are stored plus one: id 0 becomes key 1. A miss is
        // cached too, as a null entry under a valid key, which spares repeated walks for names no
        // class defines.
        if (slot.key != name.id + 1) {
            slot.entry = walk_mro(c, name, 0, slot.owner);
            slot.key = name.id + 1;
        }
        entry = slot.entry;
        at = slot.owner;
    }
    // The slot's owner may be left over from an earlier name when the entry is null, so it is used
    // only after the entry is known to exist.
    if (entry && owner) *owner = at < 0 ? cls : c.mro_rest[static_cast<std::size_t>(at)];
    return entry;
}

// Keeps the answers under the class version they were computed for. A class with only `__eq__`
// along its MRO gives 1, one with both methods gives 3.
std::uint32_t special_flags(const Value& cls) {
    ClassObject& c = *cls.as<ClassObject>();
    if (c.flags_version != c.version) [[unlikely]] {
        constexpr std::pair<SpecialFlag, Symbol> FLAGS[] = {{SPECIAL_EQ, SYM___eq__},
                                                            {SPECIAL_NE, SYM___ne__}};
        std::uint32_t flags = 0;
        for (const auto& [flag, name] : FLAGS) {
            if (lookup_in_mro(cls, name)) flags |= flag;
        }
        c.special_flags = flags;
        c.flags_version = c.version;
    }
    return c.special_flags;
}

// Classes are compared by identity, so two classes of the same name stay distinct. `cls` must be a
// Class, because its mro_rest is read unchecked once the first test fails.
bool is_subclass_of(const Value& cls, const Value& base) {
    if (cls.same_payload(base)) return true;
    for (const Value& k : cls.as<value::ClassObject>()->mro_rest) {
        if (k.same_payload(base)) return true;
    }
    return false;
}

bool is_data_descriptor(const Value& entry) {
    if (entry.is(Kind::Property)) {
        const auto* p = entry.as<PropertyObject>();
        // A cached property is left out so that the attribute cached_get stores on the instance
        // can win over it on later reads. Static, class and generated methods give way to instance
        // attributes as well.
        return (p->descriptor == DescriptorKind::Property && !p->cached) ||
               p->descriptor == DescriptorKind::Member;
    }
    if (!entry.is(Kind::Instance)) return false;
    if (property_body(entry)) return true;
    const Value& cls = entry.as<value::InstanceObject>()->cls;
    // Defining either method is enough, anywhere on the MRO; `__get__` alone does not give
    // precedence.
    return lookup_in_mro(cls, SYM___set__) || lookup_in_mro(cls, SYM___delete__);
}

namespace {

// A property's getter run on `instance`; the property itself when read on the class.
Result<Value> property_get(const Value& entry, const PropertyObject& p, const Value& instance,
                           const Value& owner, Symbol name) {
    // Tested before the getter, so a property without one can still be read on its class without
    // an error.
    if (instance.is_none()) return entry;
    if (p.getter.is_none())
        return value::raise_error(Exc::AttributeError,
                                  fill("property '{}' of '{}' object has no getter",
                                       symbol_text(name), owner.as<ClassObject>()->name));
    return call_with_first(Value(p.getter), instance, Args{});
}

} // namespace

// Picks the binding by the kind of the entry. `instance` None stands for a read on the class,
// where most callables come back unchanged, while class methods still bind to `owner`.
Result<Value> bind_entry(const Value& entry, const Value& instance, const Value& owner,
                         Symbol name) {
    switch (entry.kind()) {
    case Kind::Function:
    case Kind::Lambda:
    case Kind::LruCache:
    case Kind::BuiltinTypeMethod: // `__setattr__ = dict.__setitem__` binds as a method
        if (instance.is_none()) return entry;
        return value::make_bound_method(instance, entry, std::string(symbol_text(name)));
    case Kind::BoundMethod:
        // A method that already has its receiver keeps it; only an unbound builtin one takes the
        // instance.
        if (instance.is_none() || !is_unbound_builtin_method(entry)) return entry;
        return value::make_bound_method(instance, entry, std::string(symbol_text(name)));
    case Kind::Property: {
        const auto* p = entry.as<PropertyObject>();
        switch (p->descriptor) {
        case DescriptorKind::StaticMethod: return p->getter;
        case DescriptorKind::Generated:
            if (instance.is_none()) return entry;
            return value::make_bound_method(instance, entry, std::string(symbol_text(name)));
        case DescriptorKind::ClassMethod:
            // Binds to `owner` whatever the instance is, so reading through the class or through
            // an instance gives the same receiver.
            return classmethod_bind(p->getter, owner, std::string(symbol_text(name)));
        case DescriptorKind::Property:
            // A read on the class falls through to property_get, which returns the property itself
            // and caches nothing.
            if (p->cached && !instance.is_none()) return cached_get(*p, instance, name);
            return property_get(entry, *p, instance, owner, name);
        case DescriptorKind::Member:
            if (instance.is_none()) return entry;
            return member_get(*p, instance);
        }
        return entry;
    }
    case Kind::Super:
        // An unbound super object binds to the instance it is read through.
        if (instance.is_none() || !entry.as<value::SuperObject>()->receiver.is_none()) return entry;
        // Builds a new super object and leaves the entry in the class dict unbound, so each
        // instance gets its own.
        return make_super_of(entry.as<value::SuperObject>()->defining_class, instance);
    case Kind::Instance: {
        if (const Value* field = field_getter_read(entry, instance)) return *field;
        // A `__get__` found on the entry's class comes before the builtin property or wrapper
        // body, so a subclass that overrides it is obeyed.
        if (const Value* get = find_special(entry, SYM___get__))
            return call_descriptor_get(entry, *get, instance, owner);
        if (const PropertyObject* p = property_body(entry))
            return property_get(entry, *p, instance, owner, name);
        // A staticmethod's or classmethod's subclass binds as the wrapper its body is.
        if (method_wrapper_body(entry))
            return bind_entry(*builtin_body(entry), instance, owner, name);
        return entry;
    }
    default: return entry;
    }
}

namespace {

// The class of `v` that special methods are looked up on, or null (as `user_type_of`).
const Value* user_type_ref(const Value& v) {
    // The pointer leads into the object `v` refers to, so it must not outlive that object.
    switch (v.kind()) {
    case Kind::Instance: return &v.as<value::InstanceObject>()->cls;
    case Kind::EnumMember: return &v.as<value::EnumMemberObject>()->cls;
    case Kind::Exception: {
        const Value& t = value::exception_object(v)->type;
        return t.is(Kind::Class) ? &t : nullptr;
    }
    case Kind::Class: {
        const Value& meta = v.as<ClassObject>()->metaclass;
        return meta.is_none() ? nullptr : &meta;
    }
    default: return nullptr;
    }
}

} // namespace

const Value* find_special(const Value& v, Symbol name) {
    // No user class and no such entry both end as null; callers cannot tell them apart.
    const Value* cls = user_type_ref(v);
    return cls ? lookup_in_mro(*cls, name) : nullptr;
}

Result<Value> call_special(const Value& v, const Value& entry, Symbol name, const Args& args) {
    // A plain function takes `v` as its first argument directly, which saves making a bound method
    // only to call it once.
    if (entry.is(Kind::Function) || entry.is(Kind::Lambda)) return call_with_first(entry, v, args);
    // A generated method runs on `v` as the method bound to it would.
    if (entry.is(Kind::Property) && !v.is_none() &&
        entry.as<PropertyObject>()->descriptor == DescriptorKind::Generated)
        return functions::nested_call([&] { return call_generated(entry, v, args); });
    // Any other entry (a staticmethod, a partial, an instance) may wrap the next one in turn.
    return functions::nested_call([&]() -> Result<Value> {
        // Binding has already supplied the receiver where one is due, so the call passes `args`
        // alone; a staticmethod thus never sees `v`. Binding may run a `__get__`, which comes back
        // into call_special, so this path can recurse.
        const Value bound = QV_TRY(bind_entry(entry, v, user_type_of(v), name));
        return functions::call_value(bound, args);
    });
}

// Chooses among three ways to put `first` in front: straight into the frame of a function, a
// vector for long lists, or a stack buffer for short ones.
Result<Value> call_with_first(const Value& callee, const Value& first, const Args& args) {
    const std::size_t count = args.positional.size() + 1;
    // A plain function takes the arguments straight into its frame: nothing runs between
    // taking the frame and the call.
    if ((callee.is(Kind::Function) || callee.is(Kind::Lambda)) && args.keywords.empty()) {
        auto& fn = *callee.as<value::FunctionObject>();
        // The count checked includes `first`, since it fills a parameter like the others.
        if (functions::binds_in_place(fn, count)) {
            state::InterpreterState& s = state::current();
            return grow_stack(s.stack_window, [&] {
                functions::InPlaceCall call(s, fn);
                call.push(first);
                for (const Value& v : args.positional) call.push(v);
                return call.run();
            });
        }
    }
    // Seven positional arguments make a count of 8 and still fit the buffer; eight make 9 and go
    // to the vector.
    if (count > 8) {
        std::vector<Value> many;
        many.reserve(count);
        many.push_back(first);
        many.insert(many.end(), args.positional.begin(), args.positional.end());
        return functions::call_value(callee, Args{many, args.keywords});
    }
    // Up to eight in place: only the slots used are made and destroyed.
    alignas(Value) unsigned char raw[8 * sizeof(Value)];
    // The buffer is raw storage, so a Value exists only where one is constructed: slot 0 holds
    // `first`, slot i holds positional argument i - 1.
    Value* slots = reinterpret_cast<Value*>(raw);
    ::new (static_cast<void*>(slots)) Value(first);
    for (std::size_t i = 1; i < count; ++i)
        ::new (static_cast<void*>(slots + i)) Value(args.positional[i - 1]);
    // The result is held, not returned at once or unwrapped with QV_TRY, because an early return
    // here would skip destroying the slots. They must also outlive the call, as Args only views
    // them.
    Result<Value> r = functions::call_value(callee, Args{{slots, count}, args.keywords});
    std::destroy_n(slots, count);
    return r;
}

bool made_by_abcmeta(const Value& cls) {
    const Value& meta = cls.as<ClassObject>()->metaclass;
    // A class without a metaclass of its own has None here and ends the check.
    if (!meta.is(Kind::Class)) return false;
    if (is_module_class(meta, "abc.ABCMeta")) return true;
    for (const Value& k : meta.as<ClassObject>()->mro_rest) {
        if (is_module_class(k, "abc.ABCMeta")) return true;
    }
    return false;
}

bool is_abstract(const Value& entry) {
    switch (entry.kind()) {
    case Kind::Function:
    case Kind::Lambda: {
        const Value* flag = entry.as<value::FunctionObject>()->attrs.find(SYM___isabstractmethod__);
        // Only a real True counts; a truthy value of another type does not mark the function
        // abstract.
        return flag && flag->is(Kind::Bool) && flag->bool_value();
    }
    case Kind::Property: {
        // Down a chain of wrappers of wrappers in a loop, however long the script made it.
        const Value* e = &entry;
        // Setter and deleter are checked by recursion, the getter by moving on. For a classmethod
        // around a property with an abstract setter, the first round steps to the property and the
        // second finds the setter.
        while (e->is(Kind::Property)) {
            const auto* p = e->as<PropertyObject>();
            if (is_abstract(p->setter) || is_abstract(p->deleter)) return true;
            e = &p->getter;
        }
        return is_abstract(*e);
    }
    case Kind::Instance: {
        // A class attribute __isabstractmethod__ (abc.abstractproperty's) decides; else the
        // accessors of a property body do.
        const Value& cls = entry.as<value::InstanceObject>()->cls;
        // A flag that is found settles the matter even when False, so the accessors of the body
        // are then not looked at.
        if (const Value* flag = lookup_in_mro(cls, SYM___isabstractmethod__))
            return flag->is(Kind::Bool) && flag->bool_value();
        const Value* body = builtin_body(entry);
        return body && body->is(Kind::Property) && is_abstract(*body);
    }
    default: return false;
    }
}

bool is_attribute_error(const EvalError& e) {
    // A host-facing error carries a kind instead of an exception object, so the kind is compared
    // directly.
    if (e.is_error()) return e.interpreter_error().kind == error::ErrorKind::AttributeError;
    if (!e.is_exception()) return false;
    const auto* x = value::exception_object(e.value());
    // A user exception class is judged by its builtin base: one whose builtin_base is
    // AttributeError matches whatever its own name. Other exceptions are judged by their type
    // name, and subtypes of AttributeError count in both cases.
    const std::string_view type = x->type.is(Kind::Class)
                                      ? std::string_view(x->type.as<ClassObject>()->builtin_base)
                                      : value::exception_type_name(*x);
    return exceptions::exception_type_issubclass(type, Exc::AttributeError);
}

} // namespace quorvane::eval::classes

// Inline caches of attribute sites. A site remembers, for the classes of the last few instances
// it met, what reading or writing the name comes to when nothing but the instance's own map can
// change the answer: no __getattribute__ or __setattr__ along the MRO, no data descriptor of
// the name, the name allowed. A way is tagged with the class's version, which every change of
// a namespace along its MRO renews, so a stale shape is never used.
#include "eval/classes/attribute_cache.hpp"

#include <algorithm>
#include <utility>

#include "eval/classes/attribute_store.hpp"
#include "eval/classes/builtin_bases.hpp"
#include "eval/classes/class_lookup.hpp"
#include "eval/classes/dataclass.hpp"
#include "eval/classes/member.hpp"
#include "eval/classes/property.hpp"
#include "eval/functions/call_frame.hpp"
#include "eval/internal.hpp"
#include "objects/class_object.hpp"
#include "objects/descriptor_objects.hpp"
#include "objects/exception_value.hpp"
#include "parser/ast.hpp"
#include "runtime/memory.hpp"
#include "runtime/symbol_names.hpp"
#include "security/validator.hpp"

namespace quorvane::eval::classes {

using value::ClassObject;
using value::InstanceObject;

namespace {

// A way for `version` that no way holds: the way of the oldest class met, taken over.
[[gnu::noinline]] ast::AttributeCache::Way& new_way(ast::AttributeCache& cache,
                                                    std::uint64_t version) {
    ast::AttributeCache::Way& way = cache.ways[cache.next];
    cache.next = static_cast<std::uint8_t>((cache.next + 1) % ast::AttributeCache::WAYS);
    way = ast::AttributeCache::Way{};
    way.cls = version;
    return way;
}

// The way of `site`'s cache for the class of version `version` (with CLASS_RECEIVER when the
// class itself is read).
inline ast::AttributeCache::Way& cache_for(std::uint64_t version, const ast::Attribute* site) {
    static_assert(ast::AttributeCache::WAYS == 4);
    ast::AttributeCache::Way* ways = site->cache.ways;
    if (ways[0].cls == version) [[likely]]
        return ways[0];
    if (ways[1].cls == version) return ways[1];
    if (ways[2].cls == version) return ways[2];
    if (ways[3].cls == version) return ways[3];
    return new_way(site->cache, version);
}

inline ast::AttributeCache::Way& cache_for(const InstanceObject& inst, const ast::Attribute* site) {
    return cache_for(inst.cls.as<ClassObject>()->version, site);
}

// Marks the ways of reads on a module (the address of its name's static text stays far below
// it, and class versions further).
constexpr std::uint64_t MODULE_RECEIVER = std::uint64_t{1} << 62;

bool is_function(const Value& v) {
    return v.is(Kind::Function) || v.is(Kind::Lambda);
}

// Marks the ways of exceptions: the read way (the receiver alone, as what the general path reads
// first needs no class) and the write ways (with the version of a user exception class).
constexpr std::uint64_t EXCEPTION_RECEIVER = std::uint64_t{1} << 61;

// A name the general path treats specially, or refuses.
bool needs_general_path(Symbol name) {
    return name == SYM___class__ || name == SYM___weakref__ ||
           !security::is_attribute_allowed(symbol_text(name));
}

// A property with a function for getter, on a class whose instances have no __getattr__.
bool is_plain_property(const Value& cls, const Value& entry) {
    const auto& p = *entry.as<value::PropertyObject>();
    return p.descriptor == value::DescriptorKind::Property && !p.cached && is_function(p.getter) &&
           !lookup_in_mro(cls, SYM___getattr__);
}

// An instance of the class of named tuples' field getters.
bool is_field_getter(const Value& entry) {
    return entry.as<InstanceObject>()->cls.as<ClassObject>()->field_getter_version != 0;
}

// The getter of a plain property called on `object`; nothing can suspend before it runs, so
// its frame may be taken at once.
Result<Value> read_property(const Value& object, const Value& property) {
    // A copy: the getter may rebind the class attribute that holds the property.
    const Value getter = property.as<value::PropertyObject>()->getter;
    auto& fn = *getter.as<value::FunctionObject>();
    if (!functions::binds_in_place(fn, 1)) return call_with_first(getter, object, Args{});
    functions::InPlaceCall call(state::current(), fn);
    call.push(object);
    return call.run();
}

// A slot's member reads the instance's map; an instance of a slotted class has no other map,
// so what it holds under a name whose member was replaced is not read.
bool replaced_slot(const Value& cls, Symbol name) {
    const ClassObject& c = *cls.as<ClassObject>();
    return c.has_slots &&
           std::find(c.slot_names.begin(), c.slot_names.end(), name) != c.slot_names.end();
}

std::uint8_t read_shape(const Value& cls, Symbol name, ast::AttributeCache::Way& cache) {
    if (needs_general_path(name) || lookup_in_mro(cls, SYM___getattribute__)) return READ_GENERAL;
    const Value* entry = lookup_in_mro(cls, name);
    if (entry && is_member(*entry)) return READ_OWN;
    if (replaced_slot(cls, name)) return READ_GENERAL;
    if (!entry) return READ_OWN;
    cache.entry = entry;
    switch (entry->kind()) {
    case Kind::Function:
    case Kind::Lambda: return READ_METHOD;
    case Kind::Property: return is_plain_property(cls, *entry) ? READ_PROPERTY : READ_GENERAL;
    case Kind::LruCache:
    case Kind::BuiltinTypeMethod:
    case Kind::BoundMethod:                // `__hash__ = object.__hash__` binds to the instance
    case Kind::Super: return READ_GENERAL; // an unbound super binds to the instance
    case Kind::Instance: return is_field_getter(*entry) ? READ_FIELD_GETTER : READ_GENERAL;
    default: return READ_PLAIN;
    }
}

// A read on a class without a metaclass: entries that bind to nothing without an instance
// are the entry itself.
std::uint8_t class_read_shape(const Value& cls, Symbol name, ast::AttributeCache::Way& cache) {
    if (needs_general_path(name) || name == SYM___name__ || name == SYM___qualname__)
        return READ_GENERAL;
    const Value* entry = lookup_in_mro(cls, name);
    if (!entry) return READ_GENERAL;
    cache.entry = entry;
    switch (entry->kind()) {
    case Kind::Property: {
        const auto& p = *entry->as<value::PropertyObject>();
        if (p.descriptor == value::DescriptorKind::Member) return READ_PLAIN;
        if (p.descriptor == value::DescriptorKind::StaticMethod) return READ_STATICMETHOD;
        if (p.descriptor == value::DescriptorKind::ClassMethod && is_function(p.getter))
            return READ_CLASSMETHOD;
        return READ_GENERAL;
    }
    case Kind::Instance: return READ_INSTANCE;
    default: return READ_PLAIN;
    }
}

// A read on a class with a metaclass answers as on a class without one while the metaclass
// plays no part in it: no __getattribute__ of its own, and no entry of the name or one that
// the class's own entry hides (a value that is no data descriptor, as every class's __doc__).
// The way keeps the metaclass's version too, in the fields that only reads on instances use.
constexpr std::uint64_t META_VERSION_LIMIT = std::uint64_t{1} << 40;

std::uint64_t meta_version_of(const ast::AttributeCache::Way& cache) {
    return cache.offset | (std::uint64_t{cache.name_size} << 32);
}

std::uint8_t meta_class_read_shape(const Value& cls, Symbol name, ast::AttributeCache::Way& cache,
                                   std::uint64_t meta_version) {
    cache.offset = static_cast<std::uint32_t>(meta_version);
    cache.name_size = static_cast<std::uint8_t>(meta_version >> 32);
    const Value& meta = cls.as<ClassObject>()->metaclass;
    if (meta_version >= META_VERSION_LIMIT || lookup_in_mro(meta, SYM___getattribute__))
        return READ_GENERAL;
    if (const Value* meta_entry = lookup_in_mro(meta, name);
        meta_entry && (meta_entry->is(Kind::Instance) || meta_entry->is(Kind::Property) ||
                       !lookup_in_mro(cls, name)))
        return READ_GENERAL;
    const std::uint8_t shape = class_read_shape(cls, name, cache);
    return shape == READ_PLAIN ? READ_PLAIN : READ_GENERAL;
}

// A slot's member writes the instance's map; a slotted class's instance takes no other name.
std::uint8_t write_shape(const Value& cls, Symbol name) {
    if (needs_general_path(name) || lookup_in_mro(cls, SYM___setattr__)) return WRITE_GENERAL;
    const Value* entry = lookup_in_mro(cls, name);
    if (entry && is_member(*entry)) return WRITE_OWN;
    if (entry && (entry->is(Kind::Property) || entry->is(Kind::Instance))) return WRITE_GENERAL;
    // The maps of a chain deriving from ChainMap are its body's field.
    if (cls.as<ClassObject>()->builtin_base == "ChainMap" && symbol_text(name) == "maps")
        return WRITE_GENERAL;
    return cls.as<ClassObject>()->has_slots ? WRITE_GENERAL : WRITE_OWN;
}

// The instance's own attribute searched for, remembering where it was found.
[[gnu::noinline]] Value* search_own(value::AttrMap& attrs, Symbol name,
                                    ast::AttributeCache::Way& cache) {
    auto& entries = attrs.stored();
    if (entries.size() > 16) return attrs.find(name);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].first == name) {
            cache.offset = value::AttrMap::offset_of(i);
            return &entries[i].second;
        }
    }
    return nullptr;
}

// The instance's own attribute, looked for first where the site found it last.
inline Value* own_attribute(value::AttrMap& attrs, Symbol name, ast::AttributeCache::Way& cache) {
    if (Value* own = attrs.value_at(cache.offset, name)) [[likely]]
        return own;
    if (!attrs.may_hold(name)) return nullptr;
    return search_own(attrs, name, cache);
}

inline Value* own_attribute(InstanceObject& inst, Symbol name, ast::AttributeCache::Way& cache) {
    return own_attribute(inst.attrs, name, cache);
}

// A read on an exception: the general path gives its own attribute first, then its args,
// whatever its class, so the way keeps only whether the name is one it treats plainly.
Result<Value> exception_read(const Value& exception, const ast::Attribute* site) {
    ast::AttributeCache::Way& cache = cache_for(EXCEPTION_RECEIVER, site);
    if (cache.read == READ_UNKNOWN)
        cache.read = needs_general_path(site->attr) ? READ_GENERAL : READ_OWN;
    if (cache.read == READ_OWN) {
        value::ExceptionObject& e = *value::exception_object(exception);
        if (const Value* own = own_attribute(e.attrs, site->attr, cache)) return *own;
        if (site->attr == SYM_args) return e.args;
    }
    return get_attribute(exception, site->attr, symbol_text(site->attr));
}

// A name an exception of user class `cls` keeps among its own attributes when stored: no
// __setattr__ and no class entry of the name along the MRO, no slots, not a field every
// exception has.
std::uint8_t exception_write_shape(const Value& cls, Symbol name) {
    if (needs_general_path(name) || name == SYM_args || name == SYM___cause__ ||
        name == SYM___context__ || name == SYM___suppress_context__ || name == SYM___traceback__ ||
        name == SYM___notes__ || cls.as<ClassObject>()->has_slots ||
        lookup_in_mro(cls, SYM___setattr__) || lookup_in_mro(cls, name))
        return WRITE_GENERAL;
    return WRITE_OWN;
}

// A write on an exception of a user class whose way stores into its own attributes: the
// attribute rebound where the site found it last, or added, with the charge the general path
// takes (the value's inline size, and the name's for a new one).
Result<void> exception_write(const Value& exception, const ast::Attribute* site, Value& v) {
    value::ExceptionObject& e = *value::exception_object(exception);
    if (e.type.is(Kind::Class)) {
        ast::AttributeCache::Way& cache =
            cache_for(e.type.as<ClassObject>()->version | EXCEPTION_RECEIVER, site);
        if (cache.write == WRITE_UNKNOWN) cache.write = exception_write_shape(e.type, site->attr);
        if (cache.write == WRITE_OWN) {
            if (Value* old = own_attribute(e.attrs, site->attr, cache)) {
                if (!same_charge(*old, v))
                    QV_TRY(value::recharge_object(
                        &e, static_cast<std::int64_t>(value::inline_size(v)) -
                                static_cast<std::int64_t>(value::inline_size(*old))));
                const Value previous = std::exchange(*old, std::move(v));
                return {};
            }
            QV_TRY(value::recharge_object(
                &e,
                static_cast<std::int64_t>(value::inline_size(v) + symbol_text(site->attr).size())));
            e.attrs.append(site->attr, std::move(v));
            cache.offset = value::AttrMap::offset_of(e.attrs.size() - 1);
            return {};
        }
    }
    return set_attribute(exception, site->attr, symbol_text(site->attr), std::move(v));
}

// A read on a module: a module's members are fixed, so a function the general path found is
// kept by the site (a static value: its names' address) and given again at once.
Result<Value> module_attribute(const Value& module, const ast::Attribute* site) {
    ast::AttributeCache::Way& cache = cache_for(module.bits() | MODULE_RECEIVER, site);
    if (cache.read == READ_MODULE_FUNCTION)
        return Value::static_pair(Kind::ModuleFunction,
                                  static_cast<const value::StaticNames*>(cache.entry));
    Value member = QV_TRY(get_attribute(module, site->attr, symbol_text(site->attr)));
    if (member.is(Kind::ModuleFunction) && !member.is_object() &&
        member.same_payload(Value::static_pair(Kind::ModuleFunction, member.static_names()))) {
        cache.entry = member.static_names();
        cache.read = READ_MODULE_FUNCTION;
    }
    return member;
}

// Every read the first way does not answer at once.
[[gnu::noinline]] Result<Value> read_slow(const Value& object, const ast::Attribute* site) {
    if (object.is(Kind::Exception)) return exception_read(object, site);
    if (object.is(Kind::Instance)) {
        auto& inst = *object.as<InstanceObject>();
        // `__class__` is the instance's type, as type() gives it, unless a class of its MRO
        // defines its own (a property), which the general path reads.
        if (site->attr == SYM___class__) {
            if (lookup_in_mro(inst.cls, SYM___class__))
                return get_attribute(object, site->attr, symbol_text(site->attr));
            if (!inst.cls.same_payload(state::current().object_class)) return inst.cls;
        }
        ast::AttributeCache::Way& cache = cache_for(inst, site);
        if (cache.read == READ_UNKNOWN) cache.read = read_shape(inst.cls, site->attr, cache);
        if (cache.read == READ_PROPERTY)
            return read_property(object, *static_cast<const Value*>(cache.entry));
        if (cache.read == READ_FIELD_GETTER) {
            const auto* getter = static_cast<const Value*>(cache.entry);
            if (const std::optional<Symbol> field = field_getter_field(*getter, object)) {
                // A getter of the field of its own name reads where the site found it last.
                const Value* v = *field == site->attr ? own_attribute(inst, *field, cache)
                                                      : inst.attrs.find(*field);
                if (v) return *v;
            }
            return get_attribute(object, site->attr, symbol_text(site->attr));
        }
        if (cache.read != READ_GENERAL) {
            if (const Value* own = own_attribute(inst, site->attr, cache)) return *own;
            const auto* entry = static_cast<const Value*>(cache.entry);
            if (cache.read == READ_PLAIN) return *entry;
            if (cache.read == READ_METHOD)
                return value::make_bound_method(object, *entry,
                                                std::string(symbol_text(site->attr)));
        }
    }
    if (object.is(Kind::Class) && object.as<ClassObject>()->metaclass.is_none()) {
        ast::AttributeCache::Way& cache =
            cache_for(object.as<ClassObject>()->version | CLASS_RECEIVER, site);
        if (cache.read == READ_UNKNOWN) cache.read = class_read_shape(object, site->attr, cache);
        const auto* entry = static_cast<const Value*>(cache.entry);
        switch (cache.read) {
        case READ_PLAIN: return *entry;
        case READ_INSTANCE:
            if (site_held_instance(entry)) return *entry;
            break;
        case READ_STATICMETHOD: return entry->as<value::PropertyObject>()->getter;
        case READ_CLASSMETHOD:
            return value::make_bound_method(object, entry->as<value::PropertyObject>()->getter,
                                            std::string(symbol_text(site->attr)));
        default: break;
        }
    }
    if (object.is(Kind::Class) && !object.as<ClassObject>()->metaclass.is_none()) {
        const ClassObject& c = *object.as<ClassObject>();
        const std::uint64_t meta_version = c.metaclass.as<ClassObject>()->version;
        ast::AttributeCache::Way& cache = cache_for(c.version | CLASS_RECEIVER, site);
        if (cache.read == READ_UNKNOWN || meta_version_of(cache) != meta_version)
            cache.read = meta_class_read_shape(object, site->attr, cache, meta_version);
        if (cache.read == READ_PLAIN) return *static_cast<const Value*>(cache.entry);
    }
    if (object.is(Kind::Module) && !object.is_object()) return module_attribute(object, site);
    return get_attribute(object, site->attr, symbol_text(site->attr));
}

} // namespace

const Value* site_held_instance(const void* entry) {
    const auto* held = static_cast<const Value*>(entry);
    // A staticmethod's or classmethod's subclass binds as the wrapper its body is.
    return find_special(*held, SYM___get__) || method_wrapper_body(*held) ? nullptr : held;
}

const Value* site_cached_attribute(const Value& object, const ast::Attribute* site) {
    return site_quick_attribute(object, site);
}

Result<Value> site_get_attribute(const Value& object, const ast::Attribute* site) {
    if (const Value* v = site_quick_attribute(object, site)) [[likely]]
        return *v;
    // A module function the site kept (`math.sqrt(x)`), given without the slow read.
    if (object.is(Kind::Module) && !object.is_object()) {
        const ast::AttributeCache::Way* way = site_way(site, object.bits() | MODULE_RECEIVER);
        if (way && way->read == READ_MODULE_FUNCTION)
            return Value::static_pair(Kind::ModuleFunction,
                                      static_cast<const value::StaticNames*>(way->entry));
    }
    return read_slow(object, site);
}

namespace {

// A name new to the instance's map added, the site remembering where it went.
Result<void> add_own(InstanceObject& inst, const ast::Attribute* site,
                     ast::AttributeCache::Way& cache, Value& v) {
    QV_TRY(value::instance_add_attr(inst, site->attr, std::move(v)));
    cache.offset = value::AttrMap::offset_of(inst.attrs.size() - 1);
    if (cache.name_size == 0) {
        // What instance_add_attr charged for the name, kept for site_append_at_once.
        const value::Heap* heap = value::current_heap();
        const std::size_t size = heap && heap->symbols ? heap->symbols->text(site->attr).size() : 0;
        if (heap && heap->symbols && size < UINT8_MAX)
            cache.name_size = static_cast<std::uint8_t>(size + 1);
    }
    return {};
}

// Every write the first way does not answer at once.
[[gnu::noinline]] Result<void> write_slow(const Value& object, const ast::Attribute* site,
                                          Value v) {
    if (object.is(Kind::Exception)) return exception_write(object, site, v);
    if (object.is(Kind::Instance)) {
        auto& inst = *object.as<InstanceObject>();
        ast::AttributeCache::Way& cache = cache_for(inst, site);
        if (cache.write == WRITE_UNKNOWN) cache.write = write_shape(inst.cls, site->attr);
        if (cache.write == WRITE_OWN) {
            if (Value* old = own_attribute(inst, site->attr, cache)) {
                if (!inst.vars.is_none())
                    return value::instance_set_attr(inst, site->attr, std::move(v));
                // Rebinding to a value of the same charge needs no accounting.
                if (!same_charge(*old, v))
                    QV_TRY(value::recharge_object(
                        &inst, static_cast<std::int64_t>(value::inline_size(v)) -
                                   static_cast<std::int64_t>(value::inline_size(*old))));
                const Value previous = std::exchange(*old, std::move(v));
                return {};
            }
            return add_own(inst, site, cache, v);
        }
    }
    return set_attribute(object, site->attr, symbol_text(site->attr), std::move(v));
}

} // namespace

Result<void> site_set_attribute(const Value& object, const ast::Attribute* site, Value v) {
    // The commonest write, kept small: rebinding an instance attribute where the site found it
    // last to a value of the same charge.
    if (object.is(Kind::Instance)) [[likely]] {
        auto& inst = *object.as<InstanceObject>();
        ast::AttributeCache::Way& way = cache_for(inst, site);
        if (way.write == WRITE_OWN) [[likely]] {
            // An instance whose vars() dict was taken keeps it in step through the slow path.
            Value* slot = inst.attrs.value_at(way.offset, site->attr);
            if (slot && same_charge(*slot, v) && inst.vars.is_none()) [[likely]] {
                *slot = std::move(v);
                return {};
            }
            // A new attribute, as on an instance its __init__ is filling: added at once where
            // the site added it last, else by add_own.
            if (!inst.attrs.may_hold(site->attr)) {
                value::Heap* heap = value::heap_of(&inst);
                if (heap && inst.vars.is_none() &&
                    site_append_at_once(inst, site, way, std::move(v), *heap))
                    return {};
                return add_own(inst, site, way, v);
            }
        }
    }
    return write_slow(object, site, std::move(v));
}

Result<void> site_store_other(const Value& object, const ast::Attribute* site, Value& v) {
    if (object.is(Kind::Instance)) [[likely]] {
        auto& inst = *object.as<InstanceObject>();
        ast::AttributeCache::Way& cache = cache_for(inst, site);
        if (cache.write == WRITE_OWN && !inst.attrs.may_hold(site->attr))
            return add_own(inst, site, cache, v);
    }
    return write_slow(object, site, std::move(v));
}

const Value* site_plain_method(const Value& object, const ast::Attribute* site) {
    if (!object.is(Kind::Instance)) return nullptr;
    auto& inst = *object.as<InstanceObject>();
    ast::AttributeCache::Way& cache = cache_for(inst, site);
    if (cache.read == READ_UNKNOWN) cache.read = read_shape(inst.cls, site->attr, cache);
    if (cache.read != READ_METHOD || own_attribute(inst, site->attr, cache)) return nullptr;
    return static_cast<const Value*>(cache.entry);
}

const Value* site_class_method(const Value& object, const ast::Attribute* site, bool& with_class) {
    if (!object.is(Kind::Class) || !object.as<ClassObject>()->metaclass.is_none()) return nullptr;
    ast::AttributeCache::Way& cache =
        cache_for(object.as<ClassObject>()->version | CLASS_RECEIVER, site);
    if (cache.read == READ_UNKNOWN) cache.read = class_read_shape(object, site->attr, cache);
    const auto* entry = static_cast<const Value*>(cache.entry);
    switch (cache.read) {
    case READ_PLAIN: with_class = false; return is_function(*entry) ? entry : nullptr;
    case READ_STATICMETHOD: {
        const Value& held = entry->as<value::PropertyObject>()->getter;
        with_class = false;
        return is_function(held) ? &held : nullptr;
    }
    case READ_CLASSMETHOD: with_class = true; return &entry->as<value::PropertyObject>()->getter;
    default: return nullptr;
    }
}

functions::MethodFn site_body_method(const Value& object, const ast::Attribute* site) {
    if (!object.is(Kind::Instance)) return nullptr;
    auto& inst = *object.as<InstanceObject>();
    if (inst.body.is_none()) return nullptr;
    ast::AttributeCache::Way& cache = cache_for(inst, site);
    if (cache.read == READ_UNKNOWN) cache.read = read_shape(inst.cls, site->attr, cache);
    if ((cache.read != READ_OWN && cache.read != READ_BODY_METHOD) ||
        own_attribute(inst, site->attr, cache))
        return nullptr;
    // Updates that store through a class's own methods run on the instance, not the body.
    if ((site->attr == SYM_update || site->attr == SYM_subtract) && stores_through_own(object))
        return nullptr;
    const functions::MethodFn method = direct_body_method(inst.body, site->attr);
    if (method) {
        // Kept for site_known_body_method, with the kind it was found for.
        cache.read = READ_BODY_METHOD;
        cache.entry = reinterpret_cast<const void*>(method);
        cache.body_kind = static_cast<std::uint8_t>(inst.body.kind());
    }
    return method;
}

} // namespace quorvane::eval::classes

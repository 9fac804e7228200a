// Inline caches of attribute sites: reads, writes and method calls of `obj.name` on instances
// of user classes remember what the class lookup found, checked against the instance's class
// and the epoch of class namespaces, and fall back to the general path otherwise.
#pragma once

#include <cstdint>
#include <utility>

#include "objects/args.hpp"
#include "objects/class_object.hpp"
#include "objects/error.hpp"
#include "parser/ast.hpp"

namespace quorvane::value {
class Heap;
}

namespace quorvane::eval::functions {
using MethodFn = Result<Value> (*)(const Value& receiver, const Args& args);
}

namespace quorvane::eval::classes {

// What a read of the name comes to once the instance's own map has no entry of it.
enum SiteRead : std::uint8_t {
    READ_UNKNOWN,
    READ_GENERAL, // the general path decides
    // A property whose getter is a function, and no __getattr__ to try when it fails: the
    // getter called on the instance, whatever the instance's map holds.
    READ_PROPERTY,
    // A named tuple's field getter: the field the instance holds, while the getters' class
    // stays as made (checked at each read), else the general path.
    READ_FIELD_GETTER,
    // The shapes from here on read the instance's map first.
    READ_OWN, // nothing in the class: the instance's map or the general path's error
    // Nothing in the class, and a call site on an instance extending a builtin value: the
    // method of that value's kind (the way's body_kind) that direct_body_method gives.
    READ_BODY_METHOD,
    READ_METHOD, // a function of the class, bound to the instance
    READ_PLAIN,  // a class value that binds to nothing: the value itself
    // A class read of an instance held by the class: the instance itself while its own class
    // defines no __get__ (checked at each read, as that class may gain one).
    READ_INSTANCE,
    // Class reads of a classmethod of a function (bound to the class read) and of a
    // staticmethod (what it holds).
    READ_CLASSMETHOD,
    READ_STATICMETHOD,
    // A module read giving a function of the module's (kept as its static names).
    READ_MODULE_FUNCTION,
};

enum SiteWrite : std::uint8_t {
    WRITE_UNKNOWN,
    WRITE_GENERAL,
    WRITE_OWN, // straight into the instance's map
};

// The way of `site` for the class of version `version`, or null when it has none.
[[gnu::always_inline]] inline const ast::AttributeCache::Way* site_way(const ast::Attribute* site,
                                                                       std::uint64_t version) {
    static_assert(ast::AttributeCache::WAYS == 4);
    const ast::AttributeCache::Way* ways = site->cache.ways;
    if (ways[0].cls == version) [[likely]]
        return &ways[0];
    if (ways[1].cls == version) return &ways[1];
    if (ways[2].cls == version) return &ways[2];
    if (ways[3].cls == version) return &ways[3];
    return nullptr;
}

// Marks the ways of reads on a class itself (class versions stay far below it).
inline constexpr std::uint64_t CLASS_RECEIVER = std::uint64_t{1} << 63;

// The value that reading `inst.name` at `site` gives when a way of the site is of the
// instance's class and answers at once: the instance's own attribute where the site found it
// last, or a class value that binds to nothing while the instance's map certainly lacks the
// name; null otherwise (site_cached_attribute looks further). Reading it runs no code. Inline
// for the hot reads of compiled nodes.
[[gnu::always_inline]] inline const Value* site_own_attribute(const value::InstanceObject& inst,
                                                              const ast::Attribute* site) {
    const ast::AttributeCache::Way* way =
        site_way(site, inst.cls.as<value::ClassObject>()->version);
    if (!way || way->read < READ_OWN) return nullptr;
    if (const Value* own = inst.attrs.value_at(way->offset, site->attr)) [[likely]]
        return own;
    if (way->read == READ_PLAIN && !inst.attrs.may_hold(site->attr))
        return static_cast<const Value*>(way->entry);
    return nullptr;
}

// The instance's own attribute that `site` both reads first and writes in place, where the
// site found it last and no vars() dict of the instance must see the write; null otherwise.
[[gnu::always_inline]] inline Value* site_own_slot(value::InstanceObject& inst,
                                                   const ast::Attribute* site) {
    const ast::AttributeCache::Way* way =
        site_way(site, inst.cls.as<value::ClassObject>()->version);
    if (!way || way->read < READ_OWN || way->write != WRITE_OWN || !inst.vars.is_none())
        return nullptr;
    return inst.attrs.value_at(way->offset, site->attr);
}

// The instance a class holds as the entry `entry` of a READ_INSTANCE way, when the instance's
// own class defines no __get__ (its class may gain one at any time, so it is asked at each
// read) and it is no staticmethod or classmethod of a subclass; null otherwise.
const Value* site_held_instance(const void* entry);

// The value of `object.name` at `site` when the site's cache answers it at once, inline:
// site_own_attribute's answer on an instance, a class value that binds to nothing (or an
// instance without __get__) on a class without a metaclass; null otherwise.
[[gnu::always_inline]] inline const Value* site_quick_attribute(const Value& object,
                                                                const ast::Attribute* site) {
    if (object.is(Kind::Instance)) [[likely]]
        return site_own_attribute(*object.as<value::InstanceObject>(), site);
    if (object.is(Kind::Class)) {
        const auto& c = *object.as<value::ClassObject>();
        if (!c.metaclass.is_none()) return nullptr;
        const ast::AttributeCache::Way* way = site_way(site, c.version | CLASS_RECEIVER);
        if (!way) return nullptr;
        if (way->read == READ_PLAIN) return static_cast<const Value*>(way->entry);
        if (way->read == READ_INSTANCE) return site_held_instance(way->entry);
    }
    return nullptr;
}

// The function of the class that a call `inst.name(...)` at `site` runs with the instance
// first, when a way of the site is of the instance's class, found that function, and the
// instance's map certainly has no entry of the name; null otherwise (site_plain_method
// decides).
[[gnu::always_inline]] inline const Value* site_known_method(const value::InstanceObject& inst,
                                                             const ast::Attribute* site) {
    const ast::AttributeCache::Way* way =
        site_way(site, inst.cls.as<value::ClassObject>()->version);
    if (way && way->read == READ_METHOD && !inst.attrs.may_hold(site->attr)) [[likely]]
        return static_cast<const Value*>(way->entry);
    return nullptr;
}

// The method of the builtin value an instance extends that a call `inst.name(...)` at `site`
// runs on that value, when a way of the site is of the instance's class, found that method for
// a value of the kind the instance extends, and the instance's map certainly has no entry of
// the name; null otherwise (site_body_method decides).
[[gnu::always_inline]] inline functions::MethodFn
site_known_body_method(const value::InstanceObject& inst, const ast::Attribute* site) {
    const ast::AttributeCache::Way* way =
        site_way(site, inst.cls.as<value::ClassObject>()->version);
    if (way && way->read == READ_BODY_METHOD &&
        way->body_kind == static_cast<std::uint8_t>(inst.body.kind()) &&
        !inst.attrs.may_hold(site->attr))
        return reinterpret_cast<functions::MethodFn>(way->entry);
    return nullptr;
}

// The inline charge of a value of the kinds stores meet most (see inline_size): 0 for heap
// values and None, 1 for a bool, 8 for an int or float; -1 for the others.
[[gnu::always_inline]] inline int quick_charge(const Value& v) {
    if (v.is_object()) return 0;
    switch (v.kind()) {
    case Kind::None: return 0;
    case Kind::Bool: return 1;
    case Kind::Int:
    case Kind::Float: return 8;
    default: return -1;
    }
}

// True when replacing `old` by `v` leaves the instance's charge as it is.
[[gnu::always_inline]] inline bool same_charge(const Value& old, const Value& v) {
    const int charge = quick_charge(old);
    return charge >= 0 && charge == quick_charge(v);
}

// `object.name` at `site`, as get_attribute reads it.
Result<Value> site_get_attribute(const Value& object, const ast::Attribute* site);
// The value that `object.name` at `site` reads when the site's cache answers it at once (an
// instance's own entry where the site found it last, on a class it has met; a class's entry
// that binds to nothing); null when the read needs more. Reading it runs no code.
const Value* site_cached_attribute(const Value& object, const ast::Attribute* site);
// `object.name = v` at `site`, as set_attribute stores it.
Result<void> site_set_attribute(const Value& object, const ast::Attribute* site, Value v);
// site_store once the attribute was not rebound at once: a name new to an instance's map added
// where the site writes into the map, else site_set_attribute.
Result<void> site_store_other(const Value& object, const ast::Attribute* site, Value& v);
// The function of the class that a call `object.name(...)` at `site` on an instance runs with
// the instance as first argument, when reading the attribute would only bind that function (no
// `__getattribute__` hook, no instance attribute of the name, the name not refused); null
// otherwise.
const Value* site_plain_method(const Value& object, const ast::Attribute* site);
// The function that a call `object.name(...)` at `site` on a class without a metaclass runs
// when reading the attribute would only give that function or bind it to the class: a function
// of the class or a staticmethod's (`with_class` false), a classmethod's (`with_class` true,
// the class going first); null otherwise.
const Value* site_class_method(const Value& object, const ast::Attribute* site, bool& with_class);
// The method of the builtin value's kind that a call `object.name(...)` at `site` on an
// instance extending such a value runs on the value, as the bound method reading the attribute
// makes would: no class entry of the name, no instance attribute of it, and a method that
// direct_body_method runs on the value as it is; null otherwise.
functions::MethodFn site_body_method(const Value& object, const ast::Attribute* site);

} // namespace quorvane::eval::classes

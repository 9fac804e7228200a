// The stores of compiled attribute targets done at once: an instance's attribute rebound where
// its site found it last, or added at the position its site added it last (the stores of an
// __init__ fill each new instance in one order), with the exact charge the general path takes.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "eval/classes/attribute_cache.hpp"
#include "runtime/memory.hpp"

namespace quorvane::eval::classes {

// site_store_at_once for a name the instance's map lacks at the way's position: added where the
// site added it at the map's present size last time (as the stores of an __init__ fill each new
// instance in one order), the map has room for it and certainly lacks the name, with its charge
// (its name and the value's inline size) taken from `heap`, the instance's account. False, with
// nothing done (`v` untouched), otherwise (the general path also reports a charge past the
// limit). `V` is `const Value&` (the value copied) or `Value` (moved).
template <typename V>
[[gnu::noinline]] inline bool
site_append_at_once(value::InstanceObject& inst, const ast::Attribute* site,
                    const ast::AttributeCache::Way& way, V&& v, value::Heap& heap) {
    value::AttrMap& map = inst.attrs;
    if (!map.has_room_at(way.offset) || map.may_hold(site->attr) || way.name_size == 0 ||
        inst.heap_tag != heap.tag())
        return false;
    const int charge = quick_charge(v);
    if (charge < 0) return false;
    const std::uint64_t bytes = static_cast<std::uint64_t>(charge) + way.name_size - 1;
    const std::uint64_t accounted = heap.accounted(), limit = heap.limit();
    if (inst.charged() + bytes > value::Object::MAX_CHARGE || accounted > limit ||
        bytes > limit - accounted)
        return false;
    (void)heap.charge(bytes);
    inst.set_charged(inst.charged() + bytes);
    // has_room_at saw room: the append never grows the buffer.
    const auto& entries = map.stored();
    if (std::to_address(entries.end()) == entries.data() + entries.capacity())
        __builtin_unreachable();
    map.append_in_room(site->attr, std::forward<V>(v));
    return true;
}

// `inst.name = v` done at once when a way of `site` is of the instance's class and writes into
// the instance's map: the attribute rebound where the site found it last when `v` takes the
// charge of the value it replaces (the old value released once the map holds the new), or
// added as site_append_at_once adds it. False, with nothing done (`v` untouched), otherwise.
template <typename V>
[[gnu::always_inline]] inline bool site_store_at_once(value::InstanceObject& inst,
                                                      const ast::Attribute* site, V&& v,
                                                      value::Heap& heap) {
    const ast::AttributeCache::Way* way =
        site_way(site, inst.cls.as<value::ClassObject>()->version);
    // An instance whose vars() dict was taken keeps it in step through the slow path.
    if (!way || way->write != WRITE_OWN || !inst.vars.is_none()) return false;
    if (Value* slot = inst.attrs.value_at(way->offset, site->attr)) [[likely]] {
        if (!same_charge(*slot, v)) return false;
        *slot = std::forward<V>(v);
        return true;
    }
    return site_append_at_once(inst, site, *way, std::forward<V>(v), heap);
}

// `object.name = v` at `site` for the compiled stores: an instance's attribute rebound or
// added at once, else site_store_other.
[[gnu::always_inline]] inline Result<void>
site_store(const Value& object, const ast::Attribute* site, Value& v, value::Heap& heap) {
    if (object.is(Kind::Instance)) [[likely]] {
        auto& inst = *object.as<value::InstanceObject>();
        if (site_store_at_once(inst, site, std::move(v), heap)) [[likely]]
            return {};
    }
    return site_store_other(object, site, v);
}

} // namespace quorvane::eval::classes

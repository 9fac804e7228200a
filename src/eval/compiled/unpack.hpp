// Unpacking into a target list of plain local names (the compiler's `unpack_slots`): a tuple or
// list of exactly as many items moves them straight into the slots, as the general unpacking
// stores them while no tool is in the run. Stores into slots run no code and change no list, so
// a list's items are read in place.
#pragma once

#include <cstring>

#include "eval/compiled/nodes.hpp"
#include "eval/compiled/tool_names.hpp"
#include "objects/list_body.hpp"
#include "objects/tuple.hpp"

namespace quorvane::eval::compiled {

// The items of `v` when it is a tuple or a list of `count` items; null otherwise.
[[gnu::always_inline]] inline const Value* exact_items(const Value& v, std::uint32_t count) {
    if (v.is(Kind::Tuple)) {
        const std::span<const Value> items = value::tuple_items(v);
        return items.size() == count ? items.data() : nullptr;
    }
    if (v.is(Kind::List)) {
        const auto& items = value::list_body(v)->items;
        return items.size() == count ? items.data() : nullptr;
    }
    return nullptr;
}

// The `count` items at `from` into the slots of `n` (a statement's or a comprehension clause's).
// Where neither an item nor the slot it goes to holds an object, the item is copied as its
// bytes: no count to change, nothing to release.
template <typename Node>
[[gnu::always_inline]] inline void copy_into_slots(Value* locals, const Node& n, const Value* from,
                                                   std::uint32_t count) {
    const std::uint32_t* const slots = n.slots;
    if (n.slots_in_run) {
        Value* const to = locals + slots[0];
        for (std::uint32_t i = 0; i < count; ++i) {
            if (!(from[i].is_object() | to[i].is_object())) [[likely]]
                std::memcpy(static_cast<void*>(to + i), from + i, sizeof(Value));
            else
                to[i] = from[i];
        }
        return;
    }
    for (std::uint32_t i = 0; i < count; ++i) locals[slots[i]] = from[i];
}

// `v` unpacked into the slots of `n` when it is a tuple or list of their number and no slot is
// named as a tool of the run; false (nothing stored) for the general unpacking.
template <typename Node>
[[gnu::always_inline]] inline bool store_slots(Frame& f, const Node& n, const Value& v) {
    const Value* items = exact_items(v, n.slot_count);
    if (!items || slots_name_tool(f, n.slots, n.slot_count)) return false;
    // Read once: the stores could alias the node and the frame for the compiler.
    copy_into_slots(f.locals, n, items, n.slot_count);
    return true;
}

// A nested target's pattern (`(a, b), c`): a nest is the word NEST | its element count, then
// each element's words, a local slot for a name. `(a, b), c` is NEST|2, NEST|2, a, b, c.
inline constexpr std::uint32_t NEST = std::uint32_t{1} << 31;
inline constexpr std::size_t NEST_MOST = 32;

// Whether `v` unpacks into the nest at `p` with every level a tuple or list of the exact
// length; `p` moves past the nest when it does.
inline bool nest_fits(const std::uint32_t*& p, const Value& v) {
    const std::uint32_t count = *p++ & ~NEST;
    const Value* items = exact_items(v, count);
    if (!items) return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!(*p & NEST))
            ++p;
        else if (!nest_fits(p, items[i]))
            return false;
    }
    return true;
}

// Stores the items of `v`, which fits the nest at `p`, into its slots, left to right.
inline void store_nest(Value* locals, const std::uint32_t*& p, const Value& v) {
    const std::uint32_t count = *p++ & ~NEST;
    const Value* items = exact_items(v, count);
    for (std::uint32_t i = 0; i < count; ++i) {
        if (*p & NEST)
            store_nest(locals, p, items[i]);
        else
            locals[*p++] = items[i];
    }
}

// `v` unpacked into the nested target `target` of pattern `nest` when every level fits and no
// name of it is a tool of the run, as the general unpacking stores it; false (nothing stored)
// otherwise, for the general unpacking, which then fails where it does.
inline bool store_nested(Frame& f, const ast::Expr* target, const std::uint32_t* nest,
                         const Value& v) {
    if (target_names_tool(*f.state, target)) return false;
    const std::uint32_t* p = nest;
    if (!nest_fits(p, v)) return false;
    p = nest;
    store_nest(f.locals, p, v);
    return true;
}

} // namespace quorvane::eval::compiled

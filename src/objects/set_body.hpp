// The body of set and frozenset: CPython's set table filled with CPython's hashes, so
// iteration, printing and pop() follow CPython's order. The charge is 24 + 176 per element +
// the inline size of each scalar element.
#pragma once

#include <cstdint>
#include <span>

#include "objects/error.hpp"
#include "objects/pyset.hpp"
#include "objects/value.hpp"
#include "objects/value_equal.hpp"

namespace quorvane::pyset {

// A set slot's element, or none: an inline value of kind Lazy, which no element is, stands for
// none, so a slot is a hash and a value, with no flag of its own.
class SlotElement {
public:
    SlotElement() = default;
    explicit operator bool() const { return has_value(); }
    bool has_value() const { return !v_.is(value::Kind::Lazy) || v_.is_object(); }
    value::Value& operator*() { return v_; }
    const value::Value& operator*() const { return v_; }
    value::Value* operator->() { return &v_; }
    const value::Value* operator->() const { return &v_; }
    void emplace(value::Value v) { v_ = std::move(v); }
    void reset() { v_ = none(); }

private:
    static value::Value none() { return value::Value::inline_value(value::Kind::Lazy, 0); }
    value::Value v_ = none();
};

template <>
struct SlotKeyOf<value::Value> {
    using type = SlotElement;
};

} // namespace quorvane::pyset

namespace quorvane::value {

struct SetBody : Object {
    pyset::SetTable<Value> table;
    std::int64_t hash = 0; // frozenset: valid with OBJ_HASHED
    // The sum of the elements' inline sizes and how many of them take 8 bytes (ints, floats),
    // kept with every change so the charge needs no walk.
    std::uint64_t scalar_bytes = 0;
    std::size_t eight_byte_count = 0;
    // The charge for the room of a table thinned by removals (settle_room).
    std::uint64_t room_charged = 0;
    SetBody() : Object(ObjType::Set) {}
};

inline SetBody* set_body(const Value& v) {
    return v.as<SetBody>();
}

// An empty set (kind Set or Frozenset).
Result<Value> make_set(Kind kind = Kind::Set);
// A set of the items inserted in order, as set(items) builds it.
Result<Value> make_set_from(Kind kind, std::span<const Value> items);

// The set a display of three or more constants builds: CPython's compiler folds them into a
// frozenset, rebuilds it when merging constants, and the display updates an empty set from it.
Result<Value> make_constant_display(std::span<const Value> items);

// Key comparison for the table: identity first, then Python equality. A failed comparison
// keeps its error here and the table operation answers -1.
struct SetEq {
    std::optional<EvalError>* failure;
    std::uint64_t* matched_cost = nullptr; // the charge of the stored element found equal
    // Ints, floats, strs and tuples of them, and the same object or scalar, compare in place.
    int quick(const Value& stored, const Value& probe) const {
        const int r = quick_equal(stored, probe);
        if (r > 0 && matched_cost) note_match(stored);
        return r;
    }
    int operator()(const Value& stored, const Value& probe) const;
    void note_match(const Value& stored) const;
    // A stored element of the probe's hash that is not equal to it: one operation of work.
    bool collided() const;
    // A long walk's check point: the time limit and cancellation.
    bool paused() const;
};

// True when added, false when an equal element was there.
Result<bool> set_add(SetBody& s, Value item);
Result<bool> set_add_hashed(SetBody& s, Value item, std::int64_t hash);
Result<bool> set_contains(SetBody& s, const Value& item);
Result<bool> set_contains_hashed(SetBody& s, const Value& item, std::int64_t hash);
// Whether the set holds an int, float or str, or a flat tuple of them (is_flat_tuple_key), decided
// without running code or meeting another item of its hash: 1 or 0, or -1 where set_contains must
// decide.
int set_holds_quick(const SetBody& s, const Value& item);
// Fills an empty set with the items of a list or tuple at once when they are distinct ints,
// floats and strs that land in their home slots and their charge fits the memory limit: the
// table, charge and tallies adding them one by one would give, without its growth. False,
// having changed nothing, for any other iterable or items, which the caller adds one by one.
bool set_fill_distinct(SetBody& s, const Value& iterable);
// update() from a set (merged with its layout) or an exact dict (its keys with their stored
// hashes, after one resize for them all), as CPython does; false for any other iterable, which
// the caller walks.
Result<bool> set_update_from(SetBody& s, const Value& other);
// Room for `count` elements to come, in one growth: a growth stopped at a check point leaves
// the set as it was.
Result<void> set_reserve_for(SetBody& s, std::size_t count);
// After elements were discarded one by one: a table of many deleted slots is rebuilt, as the
// growth above.
Result<void> set_discard_finished(SetBody& s);
// difference_update() with another set, as CPython's: a much larger operand is first met with
// the set, the discarded slots stay deleted, and a table of many deleted slots is rebuilt.
Result<void> set_difference_update_from(SetBody& s, const SetBody& other);
// a <= b between two sets, as CPython's set_issubset: `a` walked in place, an operation per
// element, with the check points of a long walk; a comparison that changes either set leaves
// the walk valid.
Result<bool> set_is_subset(const SetBody& a, const SetBody& b);
// a.isdisjoint(b) between two sets: the smaller walked in place (b when the sizes are equal).
Result<bool> set_is_disjoint(const SetBody& a, const SetBody& b);
// True when an equal element was removed.
Result<bool> set_discard(SetBody& s, const Value& item);
Result<bool> set_discard_hashed(SetBody& s, const Value& item, std::int64_t hash);
// An element removed at CPython's pop finger; none when empty.
std::optional<Value> set_pop(SetBody& s);
void set_clear(SetBody& s);
// A new body with the same table layout (set.copy(), frozenset(s)).
Result<Value> set_copy(const SetBody& s, Kind kind);
// Brings the charge to the elements' cost after a change: growth may fail the limit, and is
// then already done.
Result<void> set_recharge(SetBody& s);
// The same after a table operation of pyset filled `s` from the elements of `a` and `b`
// (union, difference ...): when neither holds scalars, or both hold 8-byte ones only, so does
// `s`, and the charge follows from its size without a walk.
Result<void> set_recharge_from(SetBody& s, const SetBody& a, const SetBody& b);

// Walks the elements in table order: `pos` starts at 0.
inline bool set_next(const SetBody& s, std::size_t& pos, const Value*& item) {
    std::int64_t hash;
    return s.table.next(pos, item, hash);
}

} // namespace quorvane::value

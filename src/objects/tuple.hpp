// Tuples: an immutable array of values in one allocation.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "objects/error.hpp"
#include "objects/value.hpp"

namespace quorvane::value {

struct TupleObject : Object {
    std::uint64_t size;
    explicit TupleObject(std::uint64_t n) : Object(ObjType::Tuple), size(n) {}
    Value* items() { return reinterpret_cast<Value*>(this + 1); }
    const Value* items() const { return reinterpret_cast<const Value*>(this + 1); }
    std::span<const Value> view() const { return {items(), size}; }
};

static_assert(sizeof(TupleObject) % alignof(Value) == 0);

Result<Value> make_tuple(std::span<const Value> items);
Result<Value> make_tuple(std::vector<Value>&& items);
Result<Value> make_tuple(std::initializer_list<Value> items);
// The tuple of `count` repetitions of `unit`, charged as the tuple of its items.
Result<Value> make_tuple_repeated(std::span<const Value> unit, std::uint64_t count);
// The tuple of the items of `a`, then those of `b`.
Result<Value> make_tuple_joined(std::span<const Value> a, std::span<const Value> b);
// The tuple of the slice of `items` from `start`, `length` items by `step` (a valid range),
// charged before its items are copied in blocks.
Result<Value> make_tuple_slice(std::span<const Value> items, std::int64_t start,
                               std::int64_t length, std::int64_t step);
// A tuple of `items`, moved out of them.
Result<Value> make_tuple_moving(std::span<Value> items);
// The tuple of copies of the values `items` point at (items picked from pools by index).
Result<Value> make_tuple_gathered(std::span<const Value* const> items);

// A tuple of `items` (taken over): `kept` refilled in place when nothing but `kept` holds it
// and it has as many items, as CPython's enumerate and zip reuse their result tuple (no one
// can see it change); otherwise a new tuple, which `kept` then holds. The old items end in
// `items`.
Result<Value> reuse_tuple(Value& kept, std::span<Value> items);

inline const TupleObject* tuple_object(const Value& v) {
    return v.as<TupleObject>();
}
inline std::span<const Value> tuple_items(const Value& v) {
    return v.as<TupleObject>()->view();
}

} // namespace quorvane::value

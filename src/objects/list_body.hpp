// The shared body of a list. Every copy of the value refers to it;
// every change goes through these functions so the memory charge stays exact:
// 24 + 80 per item + the inline size of each scalar item.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "objects/error.hpp"
#include "objects/value.hpp"

namespace quorvane::value {

struct ListBody : Object {
    std::vector<Value> items;
    ListBody() : Object(ObjType::List) {}
};

// The charge of a list, tuple or deque body of these items.
std::uint64_t sequence_cost(std::span<const Value> items);

Result<Value> make_list(std::vector<Value> items = {});
// A list of `items`, moved out of them.
Result<Value> make_list_moving(std::span<Value> items);
// A list of `count` empty items to be written in place (through list_body(v)->items), charged
// as a list of as many heap objects: a list of new strs is made without moving them.
Result<Value> make_list_of_objects(std::size_t count);
// The list of `count` repetitions of `unit`, charged as the list of its items.
Result<Value> make_list_repeated(std::span<const Value> unit, std::uint64_t count);
// The list of the items of `a`, then those of `b`.
Result<Value> make_list_joined(std::span<const Value> a, std::span<const Value> b);
// The list of the slice of `items` from `start`, `length` items by `step` (a valid range),
// charged its slots before its items are copied in blocks and their inline sizes after.
Result<Value> make_list_slice(std::span<const Value> items, std::int64_t start, std::int64_t length,
                              std::int64_t step);
// Frees a body whose count reached zero (from the release loop).
void free_list_body(ListBody* body) noexcept;
// Drops values gathered for a step that failed: past FREE_PIECE of them, as a list nothing
// holds, freed a piece at a time as any dropped list is, so a stopped gathering of millions
// is no long pause.
void drop_gathered(std::vector<Value>& items) noexcept;
inline ListBody* list_body(const Value& v) {
    return v.as<ListBody>();
}

Result<void> list_append(ListBody& body, Value item);
// Appends copies of `items`, which may be the list's own.
Result<void> list_extend(ListBody& body, std::span<const Value> items);
// 0 <= index <= size.
Result<void> list_insert(ListBody& body, std::size_t index, Value item);
// 0 <= index < size.
Result<void> list_set(ListBody& body, std::size_t index, Value item);
// Removes and returns the item at 0 <= index < size.
Value list_pop(ListBody& body, std::size_t index);
// Replaces items [start, stop) with `items` (slice assignment, deletion, clear).
Result<void> list_splice(ListBody& body, std::size_t start, std::size_t stop,
                         std::vector<Value> items);
// Copies `items` over the items from `start` on (as many as it holds) when none of those is a
// heap object, so nothing is released while the list changes; false, changing nothing,
// otherwise.
Result<bool> list_overwrite_scalars(ListBody& body, std::size_t start,
                                    std::span<const Value> items);
// Copies `items` over the places start, start + step, ... (an extended slice, as many places as
// it holds, apart from the items) while each store changes no charge and releases nothing, as
// list_set finds it (ints and floats over them, bools over bools, None over None): how many it
// stored, from the first on.
Result<std::size_t> list_overwrite_stepped(ListBody& body, std::int64_t start, std::int64_t step,
                                           std::span<const Value> items);
// Replaces every item; `cost` is checked before anything changes.
Result<void> list_set_items(ListBody& body, std::vector<Value> items);
// Reorders the items in place (sort, reverse): the charge does not change.
inline std::vector<Value>& list_items_for_reorder(ListBody& body) {
    return body.items;
}

} // namespace quorvane::value

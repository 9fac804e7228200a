// The object behind a builtin iterator value (kind BuiltinIter, its BuiltinIterName in aux16):
// what the iterator walks and how far it got. Every copy of the value is the same iterator, and
// the object is freed with its last copy. The evaluator steps it; which fields a name uses:
//  - the walks of builtin iterables: `source` is the iterable, `position` and `expected_size`
//    as a live walk keeps them (types::Iteration); a range walk backwards has `reverse` set;
//  - SeqIterator (an object with __getitem__ only) and the reverse walks: `source` and the
//    index of the next item in `position`; dict and deque reverse walks also `expected_size`;
//  - Map: `function` and one iterator per argument in `parts`; Filter: `function` (or None) and
//    `parts[0]`; Zip: `parts`, `strict`; Enumerate: `parts[0]` and the next number in `function`;
//  - CallableIterator: the callable in `source`, the sentinel in `function`;
//  - Count: the next number in `source`, the step in `function`; Repeat: `source`, and the
//    times left in `expected_size` (-1: endless); Cycle: the
//    iterator drained in `source`, the items seen so far in `parts`, then `position` in them.
// A finished walk drops its source (`exhausted`), so a list that grows afterwards is not seen.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "objects/error.hpp"
#include "objects/object.hpp"
#include "objects/value.hpp"

namespace quorvane::value {

struct IteratorObject : Object {
    BuiltinIterName name;
    bool exhausted = false;
    bool strict = false;
    bool reverse = false;
    Value source;
    Value function;
    // Most iterators keep a part or two (a zip of two lists): their array takes a block of the
    // thread's cache, as the iterator itself does.
    std::vector<Value, BlockAllocator<Value>> parts;
    std::int64_t position = 0;
    std::int64_t expected_size = -1;
    // The walks of dicts and their views: the entries still to give (types::Iteration::left).
    std::int64_t left = -1;
    explicit IteratorObject(BuiltinIterName n) : Object(ObjType::Iterator), name(n) {}
};

// The fixed charge of an iterator, and what each value it keeps in `parts` adds.
inline constexpr std::uint64_t ITERATOR_BASE = 16;
inline constexpr std::uint64_t ITERATOR_PART = 16;

// A new iterator of `name`; fills the fields after. Charged ITERATOR_BASE plus `parts` slots.
Result<IteratorObject*> new_iterator(BuiltinIterName name, std::size_t parts = 0);
// The items a list or tuple iterator has yet to give, read in place: a reader that takes some
// moves `position` past them. Empty for every other iterator and at the end, where its own
// step decides (it marks the walk exhausted).
std::span<const Value> sequence_items_left(const Value& iterator);

inline Value iterator_value(IteratorObject* o) {
    return Value::adopt(Kind::BuiltinIter, o, static_cast<std::uint16_t>(o->name));
}

} // namespace quorvane::value

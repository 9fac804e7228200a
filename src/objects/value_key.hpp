// Values as dict and set keys: CPython's hash() of every hashable value, with a zero hash key
// (as CPython under PYTHONHASHSEED=0), and identity numbers that never reveal an address.
#pragma once

#include <cstdint>

#include "objects/error.hpp"
#include "objects/pyhash.hpp"
#include "objects/str_object.hpp"
#include "objects/value.hpp"

namespace quorvane::value {

// hash(v). Unhashable values (list, dict, set, bytearray, the dict views, deque, Counter,
// defaultdict, OrderedDict, ChainMap, slice, a writable memoryview, instances whose class
// disables __hash__) fail with TypeError "unhashable type: '{}'". May run a user __hash__.
Result<std::int64_t> hash_value_of_kind(const Value& v);
inline Result<std::int64_t> hash_value(const Value& v) {
    // Ints and strs hashed before, the commonest keys, need no dispatch.
    if (v.is(Kind::Int)) return pyhash::hash_int(v.int_value());
    if (v.is(Kind::String)) {
        const StrObject* s = v.as<StrObject>();
        if (s->flags & OBJ_HASHED) return s->hash;
    }
    return hash_value_of_kind(v);
}

// A tuple key that hashing and comparing decide without running code or charging anything:
// fewer items than a walk level charges, each an int, float, None, bool or a str shorter than
// a charged piece, met outside any walk, so it is hashed as the outermost level of one.
bool is_flat_tuple_key(const Value& v);
// The hash of such a key, as hash_value computes it.
std::int64_t flat_tuple_hash(const Value& v);

// id(v): the same number for every copy of one object; a counter of the interpreter for heap
// objects, derived from the kind and payload for inline values.
std::uint64_t identity_number(const Value& v);
// The empty tuple, str and bytes, which CPython keeps as one object each: `() is ()`.
bool is_empty_singleton(const Value& v);
// The hash of objects hashed by identity: id >> 4, -1 turned into -2.
std::int64_t identity_hash(const Value& v);

// TypeError "unhashable type: '{}'".
EvalError unhashable(const Value& v);

} // namespace quorvane::value

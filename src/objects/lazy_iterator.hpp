// Iterators whose items were computed eagerly.
#pragma once

#include <cstdint>
#include <vector>

#include "objects/error.hpp"
#include "objects/value.hpp"

namespace quorvane::value {

// An eagerly computed iterator: its items and read position; every copy of the value reads
// from the same position.
struct LazyObject : Object {
    std::vector<Value> items;
    std::uint64_t position = 0;
    LazyKind lazy_kind = LazyKind::Generator;
    LazyObject() : Object(ObjType::Lazy) {}
};

// Each maker charges the memory account first.
Result<Value> make_lazy(LazyKind kind, std::vector<Value> items);

} // namespace quorvane::value

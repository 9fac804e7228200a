// collections.deque.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "objects/error.hpp"
#include "objects/ring.hpp"
#include "objects/value.hpp"

namespace quorvane::value {

struct DequeBody : Object {
    Ring<Value> items;
    std::optional<std::uint64_t> maxlen;
    // Counts the changes that move items (an append, a pop, a rotation, ...), as CPython's
    // deque counts them: a walk under way fails when it has moved on. Replacing an item in
    // place or reversing the deque leaves it.
    std::uint64_t state = 0;
    DequeBody() : Object(ObjType::Deque) {}
};

// Each maker charges the memory account first.
// A deque of the items; a bounded one keeps the last `maxlen` of them.
Result<Value> make_deque(std::vector<Value> items, std::optional<std::uint64_t> maxlen);
// Appends at one end; a full bounded deque drops an item from the other end.
Result<void> deque_push(DequeBody& d, Value item, bool front);
std::optional<Value> deque_pop(DequeBody& d, bool front);

} // namespace quorvane::value

// collections.deque.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "objects/error.hpp"
#include "objects/exception_kind.hpp"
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

// "deque mutated during iteration": a walk over the deque found it changed under a callback
// (a RuntimeError; remove's an IndexError, as CPython's is).
std::unexpected<EvalError> deque_mutated(Exc type = Exc::RuntimeError);

// Where a walk over two deques stopped: at the first pair of items that are not equal (`a`
// and `b`), or past the end of one of them (`more_a`, `more_b`: whether each had an item).
struct DequeStop {
    bool more_a = false, more_b = false;
    Value a, b;
};
// The walk CPython's deque comparisons make: each step reads the next item of each deque, held
// while they compare, and fails with deque_mutated when either has moved since it began.
Result<DequeStop> deque_compare_walk(const DequeBody& a, const DequeBody& b);

} // namespace quorvane::value

// Orderings of items that no container holds, as the containers holding them would order.
#pragma once

#include <span>

#include "objects/error.hpp"
#include "types/types.hpp"

namespace quorvane::types {

// compare's ordering of two distinct tuples holding these items, with no tuple made.
Result<Value> tuple_items_order(CompareOp op, std::span<const Value> a, std::span<const Value> b);

} // namespace quorvane::types

// `X | Y` of types, as in annotations (`int | None`): a `types.UnionType` instance holding its
// members in `__args__`, which isinstance and issubclass accept like a tuple of classes.
#pragma once

#include <optional>

#include "objects/error.hpp"
#include "objects/value.hpp"

namespace quorvane::eval::typing {

// The union of two operands when both are types, None or unions (not both None); nothing for
// any other operands. A union of one member is that member.
Result<std::optional<Value>> type_union(const Value& a, const Value& b);
// The class "types.UnionType" of the unions, as a snapshot names their instances.
Result<Value> union_class();
// The members of a union, as a tuple; nothing when `v` is no union.
Result<std::optional<Value>> union_members(const Value& v);

} // namespace quorvane::eval::typing

// The ordering methods functools.total_ordering gives a class: generated methods of its
// namespace, which compute as functools' functions do and are named and documented as they are.
#pragma once

#include <optional>

#include "objects/args.hpp"
#include "objects/error.hpp"
#include "runtime/symbol.hpp"

namespace quorvane::eval::protocol {

// The method `method` called on `self`, when total_ordering made it; nothing for any other.
Result<std::optional<Value>> call_derived_ordering(const Value& method, const Value& self,
                                                   const Args& args);
// Its attribute `name` (__name__, __qualname__, __doc__, __module__) as functools' function
// gives it; nothing for the others, and for any other method.
Result<std::optional<Value>> derived_ordering_attribute(const Value& method, Symbol name);

} // namespace quorvane::eval::protocol

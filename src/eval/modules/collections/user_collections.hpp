// collections.UserDict, UserList and UserString, and mappingproxy, built from their
// sandboxed-language source on first use in an interpreter.
#pragma once

#include <string_view>

#include "objects/error.hpp"

namespace quorvane::eval::modules::collections {

bool is_user_collection(std::string_view name);
// The class of the read-only mapping views, known as "types.mappingproxy".
Result<Value> mappingproxy_class();
// A read-only view of `mapping` (itself when it is one).
Result<Value> make_mappingproxy(const Value& mapping);
// The class of that name, made on first use; None for another name.
Result<Value> user_collection(std::string_view name);

} // namespace quorvane::eval::modules::collections

// collections.UserDict, UserList and UserString, built from their sandboxed-language source on
// first use in an interpreter.
#pragma once

#include <string_view>

#include "objects/error.hpp"

namespace quorvane::eval::modules {

bool is_user_collection(std::string_view name);
// The class of that name, made on first use; None for another name.
Result<Value> user_collection(std::string_view name);

} // namespace quorvane::eval::modules

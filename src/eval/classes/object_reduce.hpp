// object.__reduce_ex__(protocol) and object.__reduce__() of an instance of a user class.
#pragma once

#include <string_view>

#include "objects/args.hpp"
#include "objects/error.hpp"

namespace quorvane::eval::classes {

// `method` ("__reduce_ex__", "__reduce__" or "__getstate__") applied to `self`, an instance
// without a builtin body.
Result<Value> object_reduce(const Value& self, std::string_view method, const Args& args);

} // namespace quorvane::eval::classes

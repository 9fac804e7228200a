// The methods that collections.abc classes give the classes deriving from them (Mapping's get,
// keys, items, __contains__, __eq__, ...): library classes added as bases beside the marker.
#pragma once

#include <string_view>

#include "objects/error.hpp"

namespace quorvane::eval::modules {

// The mixin class for "collections.abc.Mapping" and the others that have methods; None for
// the rest.
Result<Value> abc_mixin(std::string_view abc);

} // namespace quorvane::eval::modules

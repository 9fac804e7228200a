// partial.__reduce__ and partial.__setstate__: a partial's state is its function, arguments,
// keywords and own attributes, as CPython gives it to pickle and copy.
#pragma once

#include <optional>
#include <string_view>

#include "objects/error.hpp"

namespace quorvane::eval::modules::functools {

// The method `name` ("__reduce__" or "__setstate__") bound to the partial `p`; nothing for
// other names.
Result<std::optional<Value>> partial_state_method(const Value& p, std::string_view name);

} // namespace quorvane::eval::modules::functools

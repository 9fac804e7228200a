// functools.partialmethod and functools.singledispatchmethod (descriptors), recursive_repr and
// get_cache_token: written in the sandboxed language.
#pragma once

#include <optional>
#include <string_view>

#include "objects/error.hpp"

namespace quorvane::eval::modules {

// The class or function of that name, or nothing for another name.
Result<std::optional<Value>> functools_method_class(std::string_view name);

} // namespace quorvane::eval::modules

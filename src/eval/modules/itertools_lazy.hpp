// The lazy iterators of itertools (chain, islice, accumulate, groupby, tee, ...), classes
// written in the sandboxed language.
#pragma once

#include <optional>
#include <string_view>

#include "objects/error.hpp"

namespace quorvane::eval::modules {

// The class (or, for tee, the function) of that name, or nothing for another name.
Result<std::optional<Value>> lazy_itertool(std::string_view name);

} // namespace quorvane::eval::modules

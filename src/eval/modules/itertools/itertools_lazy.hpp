// The lazy iterators of itertools (chain, islice, accumulate, the combinatoric ones, groupby,
// tee, ...), classes written in the sandboxed language.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "objects/error.hpp"

namespace quorvane::eval::modules::itertools {

// The class (or, for tee, the function) of that name, or nothing for another name. A class is
// made at the first read of its name, with the native functions `helpers()` gives (in the order
// the makers name them); `made` gets the dict of names of each group of classes just made,
// before any of them runs.
Result<std::optional<Value>> lazy_itertool(std::string_view name, std::vector<Value> (*helpers)(),
                                           void (*made)(const Value& names));

} // namespace quorvane::eval::modules::itertools

// The lazy iterators of itertools (chain, islice, accumulate, the combinatoric ones, groupby,
// tee, ...), classes written in the sandboxed language.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "objects/error.hpp"

namespace quorvane::eval::modules {

// The class (or, for tee, the function) of that name, or nothing for another name. `helpers`
// are the native functions the classes call, in the order the maker names them.
Result<std::optional<Value>> lazy_itertool(std::string_view name, std::span<const Value> helpers);

// The dict of the lazy itertools by name; None before lazy_itertool first made them.
Value made_lazy_itertools();

} // namespace quorvane::eval::modules

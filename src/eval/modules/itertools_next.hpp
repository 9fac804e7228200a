// The lazy itertools' __next__ in C++, for the classes whose steps agents use most (chain,
// islice, takewhile, dropwhile, filterfalse, accumulate, starmap, pairwise, groupby and its
// groups).
#pragma once

#include <string_view>

#include "objects/value.hpp"

namespace quorvane::eval::modules {

// Gives the __next__ of the library class `cls`, named `name`, its step in C++ when it has one.
void install_fast_next(std::string_view name, const Value& cls);

} // namespace quorvane::eval::modules

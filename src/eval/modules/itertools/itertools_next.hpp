// The lazy itertools' __next__ in C++, for the classes whose steps agents use most (chain,
// islice, takewhile, dropwhile, filterfalse, accumulate, starmap, pairwise, groupby and its
// groups).
#pragma once

#include <string_view>

#include "objects/value.hpp"

namespace quorvane::eval::modules::itertools {

// Gives the classes of `names` (the dict of the lazy itertools by name) whose __next__ has a
// step in C++ that step.
void install_fast_nexts(const Value& names);

} // namespace quorvane::eval::modules::itertools

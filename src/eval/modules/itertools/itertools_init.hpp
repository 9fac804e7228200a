// The lazy itertools' __init__ in C++, for the classes agents make most often (islice, chain,
// accumulate, starmap, takewhile, dropwhile, filterfalse, compress).
#pragma once

#include "objects/value.hpp"

namespace quorvane::eval::modules::itertools {

// Gives the classes of `names` (the dict of the lazy itertools by name) whose __init__ has a
// counterpart in C++ that counterpart.
void install_fast_inits(const Value& names);

} // namespace quorvane::eval::modules::itertools

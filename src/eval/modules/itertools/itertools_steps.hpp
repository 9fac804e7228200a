// The steps of the combinatoric iterators: each moves the indices a library class keeps to the
// next result in CPython's order and gives that result's tuple, or None at the end.
#pragma once

#include "objects/args.hpp"
#include "objects/error.hpp"

namespace quorvane::eval::modules::itertools {

// next_product(pools, indices): the rightmost index advancing first.
Result<Value> next_product(const Args& args);
// next_permutation(pool, indices, cycles, r): CPython's cycle-count walk over positions.
Result<Value> next_permutation(const Args& args);
// next_combination(pool, indices, r) and next_combination_with_replacement(pool, indices, r).
Result<Value> next_combination(const Args& args);
Result<Value> next_combination_with_replacement(const Args& args);

} // namespace quorvane::eval::modules::itertools

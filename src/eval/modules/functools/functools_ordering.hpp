// functools.cmp_to_key and functools.total_ordering.
#pragma once

#include "objects/args.hpp"
#include "objects/error.hpp"

namespace quorvane::eval::modules::functools {

Result<Value> cmp_to_key(const Args& args);
// The class of the keys cmp_to_key makes, "functools.KeyWrapper", as a state import names it.
Result<Value> key_wrapper_class();
Result<Value> total_ordering(const Args& args);

} // namespace quorvane::eval::modules::functools

// functools.cmp_to_key and functools.total_ordering.
#pragma once

#include "objects/error.hpp"
#include "objects/args.hpp"

namespace quorvane::eval::modules {

Result<Value> cmp_to_key(Args args);
Result<Value> total_ordering(Args args);

} // namespace quorvane::eval::modules

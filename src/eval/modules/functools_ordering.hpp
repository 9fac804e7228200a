// functools.cmp_to_key and functools.total_ordering.
#pragma once

#include "objects/args.hpp"
#include "objects/error.hpp"

namespace quorvane::eval::modules {

Result<Value> cmp_to_key(Args args);
Result<Value> total_ordering(Args args);

} // namespace quorvane::eval::modules

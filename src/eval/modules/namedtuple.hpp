// collections.namedtuple: a named-tuple class made from a type name and field names.
#pragma once

#include "objects/error.hpp"
#include "objects/args.hpp"

namespace quorvane::eval::modules {

Result<Value> namedtuple_new(Args args);

} // namespace quorvane::eval::modules

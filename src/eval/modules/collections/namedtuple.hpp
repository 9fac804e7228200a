// collections.namedtuple: a named-tuple class made from a type name and field names.
#pragma once

#include "objects/args.hpp"
#include "objects/error.hpp"

namespace quorvane::eval::modules::collections {

Result<Value> namedtuple_new(const Args& args);

} // namespace quorvane::eval::modules::collections

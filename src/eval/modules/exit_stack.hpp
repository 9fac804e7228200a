// contextlib.ExitStack: the class, made once per interpreter on first use.
#pragma once

#include "objects/error.hpp"

namespace quorvane::eval::modules {

Result<Value> exit_stack_class();

} // namespace quorvane::eval::modules

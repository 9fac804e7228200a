// The cap on the passes of one while loop, shared by the tree-walker and the compiled form.
#pragma once

#include <cstdint>

#include "objects/error.hpp"

namespace quorvane::eval {

// LimitExceeded "while loop exceeded maximum iterations ({})".
EvalError while_limit_exceeded(std::uint64_t limit);

} // namespace quorvane::eval

// The cap on the passes of one while loop, shared by the tree-walker and the compiled form.
#pragma once

#include <cstdint>

#include "objects/error.hpp"

namespace quorvane::eval {

struct Frame;

// The cap on the passes of one while loop the frame runs: a library source's loops do the work
// of a builtin, bounded by the operation, time and memory limits alone.
std::uint64_t while_limit(const Frame& f);

// LimitExceeded "while loop exceeded maximum iterations ({})".
EvalError while_limit_exceeded(std::uint64_t limit);

} // namespace quorvane::eval

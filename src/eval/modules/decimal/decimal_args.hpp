// The argument parser of CPython's C decimal module, whose messages name no function:
// "function takes at most 2 arguments (3 given)", "'x' is an invalid keyword argument for
// this function".
#pragma once

#include <span>
#include <string_view>

#include "objects/args.hpp"
#include "objects/error.hpp"

namespace quorvane::eval::modules::decimal {

// Binds `args` to the parameters `names`, positional or by name, the first `required` of them
// required; `out` has one slot per name, null for a parameter not given.
Result<void> bind_decimal_args(const Args& args, std::span<const std::string_view> names,
                               std::size_t required, std::span<const Value*> out);

// "function takes at most {} argument{} ({} given)".
std::unexpected<EvalError> decimal_too_many(std::size_t most, std::size_t given);
// "function takes exactly {} arguments ({} given)", of the tuple parser.
std::unexpected<EvalError> decimal_exactly(std::size_t count, std::size_t given);

} // namespace quorvane::eval::modules::decimal

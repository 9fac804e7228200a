// contextlib.ExitStack and AsyncExitStack: the classes, made once per interpreter on first use.
#pragma once

#include <optional>
#include <string_view>

#include "objects/error.hpp"

namespace quorvane::eval::modules::contextlib {

// The class of that name, or nothing for another name.
Result<std::optional<Value>> exit_stack_class(std::string_view name);

} // namespace quorvane::eval::modules::contextlib

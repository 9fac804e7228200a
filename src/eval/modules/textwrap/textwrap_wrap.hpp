// textwrap's line filling: wrap, fill and shorten, written in the sandboxed language.
#pragma once

#include <optional>
#include <string_view>

#include "objects/error.hpp"

namespace quorvane::eval::modules::textwrap {

// The function `name` ("wrap", "fill" or "shorten"), or nothing for another name.
Result<std::optional<Value>> textwrap_filler(std::string_view name);

} // namespace quorvane::eval::modules::textwrap

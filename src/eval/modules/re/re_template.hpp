// Replacement templates of re.sub and Match.expand, read once before any matching so a bad
// template fails even where nothing matches.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "objects/error.hpp"

namespace quorvane::eval::modules::re {

// Literal text, then the group whose text follows it (none for the last piece).
struct Piece {
    std::string literal;
    std::int64_t group = -1;
};

using Template = std::vector<Piece>;

// `groups` counts the capture groups; `named` maps names to numbers.
Result<Template> parse(std::string_view repl, std::uint32_t groups,
                       const std::vector<std::pair<std::string, std::uint32_t>>& named);

} // namespace quorvane::eval::modules::re

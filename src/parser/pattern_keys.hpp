// The literal keys of a mapping pattern, checked for duplicates as the compiler does.
#pragma once

#include <optional>
#include <string>

#include "parser/ast.hpp"

namespace quorvane::parser {

// The repr of the first literal key equal to an earlier one, if any.
std::optional<std::string> duplicate_mapping_key(const ast::MatchMapping& m);

} // namespace quorvane::parser

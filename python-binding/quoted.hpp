// Double-quoted literals of text, as `ExecutionResult.__repr__` shows stdout and errors.
#pragma once

#include <string>
#include <string_view>

namespace quorvane::binding {

// `text` (UTF-8) between double quotes: NUL, tab, CR, LF, backslash and the double quote as
// \0 \t \r \n \\ \", grapheme-extending and unprintable characters as \u{hex}, the rest as is.
std::string quoted_literal(std::string_view text);

} // namespace quorvane::binding

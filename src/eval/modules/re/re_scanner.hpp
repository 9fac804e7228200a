// re.Scanner, the lexer over a list of (phrase, action) pairs, and the scanner objects of
// Pattern.scanner that step through the matches of one string.
#pragma once

#include <optional>
#include <string_view>

#include "objects/args.hpp"
#include "objects/error.hpp"

namespace quorvane::eval::modules::re {

// re.Scanner (the class), or nothing for another name.
Result<std::optional<Value>> re_scanner_class(std::string_view name);

// The check a pattern's methods make of the string they search: str for a str pattern,
// bytes-like for a bytes one.
Result<void> check_searched(const Value& pattern, const Value& string);

// pattern.scanner(string, pos=0, endpos=sys.maxsize) with the pattern first in `args`.
Result<Value> pattern_scanner(const Args& args);

} // namespace quorvane::eval::modules::re

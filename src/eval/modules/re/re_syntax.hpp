// Python's regular-expression syntax read and rewritten into PCRE2's: what Python accepts is
// translated, what only the engine would accept is refused with Python's re.error.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "objects/error.hpp"

namespace quorvane::eval::modules::re {

inline constexpr std::int64_t IGNORECASE = 2, LOCALE = 4, MULTILINE = 8, DOTALL = 16, UNICODE = 32,
                              VERBOSE = 64, DEBUG = 128, ASCII = 256;

struct Translated {
    std::string source;       // the PCRE2 pattern; every group is a plain numbered one
    std::int64_t flags = 0;   // the flags given plus the global inline ones
    std::uint32_t groups = 0; // capture groups
    std::vector<std::pair<std::string, std::uint32_t>> named; // by group number
    std::vector<std::uint32_t> parents; // for each group, the group it is written in (0: none)
    std::vector<std::uint32_t> origin;  // for each byte of `source`, its code point in the pattern
};

// re.error with CPython's attributes msg, pattern, pos, lineno and colno, all None here.
EvalError re_error(std::string_view message);
// re.error "{message} at position {pos}", the position in code points, with "(line {}, column
// {})" after it for a pattern of several lines.
EvalError re_error_at(std::string_view message, std::string_view pattern, std::size_t pos);
// re.error with the attributes as given (pattern and pos None, or not text), the message alone.
EvalError re_error_given(const Value& message, const Value& pattern, const Value& pos);
// The same at byte `byte` of the pattern.
EvalError error_at(std::string_view pattern, std::size_t byte, std::string_view message);

// A group name as Python accepts it: an identifier.
bool is_identifier(std::string_view name);

// `pattern` is UTF-8; for a bytes pattern (`bytes`), each of its code points is one byte, and
// the pattern has ASCII semantics and refuses the escapes and flags of text.
Result<Translated> translate(std::string_view pattern, std::int64_t flags, bool bytes = false);

} // namespace quorvane::eval::modules::re

// Substring search in time linear in the text whatever the pattern: std::string_view's find
// and rfind compare the pattern at every position, which a long pattern of repeated
// characters makes quadratic. The answers are theirs. A long search is charged as a native loop
// over the text (one operation per WORK_CHUNK bytes passed), so it meets the time limit.
#pragma once

#include <cstddef>
#include <string_view>

#include "runtime/memory.hpp"

namespace quorvane::text {

// The first occurrence of `needle` at `from` or later; npos when none.
Result<std::size_t> find(std::string_view hay, std::string_view needle, std::size_t from = 0);
// The last occurrence of `needle` that starts at `pos` or before; npos when none.
Result<std::size_t> rfind(std::string_view hay, std::string_view needle,
                          std::size_t pos = std::string_view::npos);

} // namespace quorvane::text

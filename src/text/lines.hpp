// Lines of UTF-8 text as str.splitlines splits them: "\r\n" is one break, and so are the other
// Unicode line boundaries.
#pragma once

#include <cstddef>
#include <string_view>

#include "runtime/memory.hpp"

namespace quorvane::text {

struct LineSpan {
    std::size_t text_end; // where the line's text ends, before its break
    std::size_t next;     // where the next line starts, after the break
};

// The line starting at `start`, its walk charged to `work`.
Result<LineSpan> line_at(std::string_view text, std::size_t start, value::ChunkWork& work);

} // namespace quorvane::text

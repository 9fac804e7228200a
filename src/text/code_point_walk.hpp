// Finding the byte offsets of code points of UTF-8 text without an index of every character:
// the walk counts lead bytes a block at a time from the nearest known place, and charges the
// bytes it walks as a native loop over the text does.
#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/memory.hpp"

namespace quorvane::text {

class CodePointWalk {
public:
    // Text of `length` code points.
    CodePointWalk(std::string_view utf8, std::uint64_t length) : text_(utf8), length_(length) {}
    // One that knows code point `known_index` begins at byte `known_offset` already.
    CodePointWalk(std::string_view utf8, std::uint64_t length, std::uint64_t known_index,
                  std::uint64_t known_offset)
        : text_(utf8), length_(length), known_index_(known_index), known_offset_(known_offset) {}
    // The byte offset of code point `index` (at most the length; the length gives the size),
    // walked from the last offset found, the start or the end, whichever is nearest.
    Result<std::uint64_t> offset(std::uint64_t index);
    // The last code point found and its offset (those it was made knowing at first).
    std::uint64_t known_index() const { return known_index_; }
    std::uint64_t known_offset() const { return known_offset_; }

private:
    Result<std::uint64_t> forward(std::uint64_t pos, std::uint64_t count);
    Result<std::uint64_t> backward(std::uint64_t pos, std::uint64_t count);

    std::string_view text_;
    std::uint64_t length_;
    std::uint64_t known_index_ = 0;
    std::uint64_t known_offset_ = 0;
    std::uint64_t walked_ = 0;
    value::ChunkWork work_;
};

} // namespace quorvane::text

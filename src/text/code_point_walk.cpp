#include "text/code_point_walk.hpp"

#include <algorithm>
#include <cstring>

namespace quorvane::text {

namespace {

bool is_lead(unsigned char c) {
    return (c & 0xC0) != 0x80;
}

// Counted a word at a time: a continuation byte has bit 7 set and bit 6 clear, and the
// multiplication adds the eight flags into the top byte.
std::uint64_t leads_in(const unsigned char* p, std::size_t n) {
    std::uint64_t continuations = 0;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        const std::uint64_t flags = (w & ~(w << 1) & 0x8080808080808080ull) >> 7;
        continuations += (flags * 0x0101010101010101ull) >> 56;
    }
    for (; i < n; ++i) continuations += !is_lead(p[i]);
    return n - continuations;
}

} // namespace

Result<std::uint64_t> CodePointWalk::offset(std::uint64_t index) {
    if (length_ == text_.size()) return index;
    std::uint64_t found;
    const std::uint64_t from_end = length_ - index;
    const std::uint64_t from_known =
        index >= known_index_ ? index - known_index_ : known_index_ - index;
    if (from_known <= std::min(index, from_end)) {
        found = index >= known_index_ ? QV_TRY(forward(known_offset_, from_known))
                                      : QV_TRY(backward(known_offset_, from_known));
    } else if (index <= from_end) {
        found = QV_TRY(forward(0, index));
    } else {
        found = QV_TRY(backward(text_.size(), from_end));
    }
    known_index_ = index;
    known_offset_ = found;
    return found;
}

// The offset `count` code points past the one at `pos`: whole blocks too short to reach it are
// counted a word at a time, the block that may hold it is walked byte by byte.
Result<std::uint64_t> CodePointWalk::forward(std::uint64_t pos, std::uint64_t count) {
    const auto* b = reinterpret_cast<const unsigned char*>(text_.data());
    const std::uint64_t size = text_.size();
    std::uint64_t seen = 0;
    while (pos < size) {
        const std::uint64_t n = std::min<std::uint64_t>(value::WORK_CHUNK, size - pos);
        const std::uint64_t start = pos;
        if (count - seen >= n) {
            seen += leads_in(b + pos, n);
            pos += n;
        } else {
            for (const std::uint64_t end = pos + n; pos < end; ++pos) {
                if (!is_lead(b[pos])) continue;
                if (seen == count) break;
                ++seen;
            }
        }
        walked_ += pos - start;
        QV_TRY(work_.at(walked_));
        if (pos < size && seen == count && is_lead(b[pos])) return pos;
    }
    return size;
}

// The offset `count` code points before the one at `pos` (or before the end).
Result<std::uint64_t> CodePointWalk::backward(std::uint64_t pos, std::uint64_t count) {
    const auto* b = reinterpret_cast<const unsigned char*>(text_.data());
    std::uint64_t seen = 0;
    while (seen < count && pos > 0) {
        const std::uint64_t n = std::min<std::uint64_t>(value::WORK_CHUNK, pos);
        const std::uint64_t start = pos;
        if (count - seen > n) {
            seen += leads_in(b + pos - n, n);
            pos -= n;
        } else {
            for (const std::uint64_t end = pos - n; pos > end && seen < count;)
                seen += is_lead(b[--pos]);
        }
        walked_ += start - pos;
        QV_TRY(work_.at(walked_));
    }
    return pos;
}

} // namespace quorvane::text

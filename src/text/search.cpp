#include "text/search.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

namespace quorvane::text {

namespace {

// Patterns up to this long are searched by the library: at worst this many comparisons per
// position, and its first-character scan is fast.
constexpr std::size_t SHORT_PATTERN = 16;
// Texts up to this long are searched by the library whatever the pattern: at worst this many
// starting places, each compared with the pattern.
constexpr std::size_t SHORT_TEXT = 256;

// The first occurrence in the whole of `hay` (a non-empty pattern).
std::size_t find_in_piece(std::string_view hay, std::string_view needle) {
    // One byte is memchr's scan.
    if (needle.size() == 1) return hay.find(needle[0]);
    // A short text is the library's first-byte scan: memmem's set-up would cost more than it.
    if (hay.size() <= SHORT_TEXT) return hay.find(needle);
    // glibc's memmem: a pair-hash scan for short patterns, the two-way algorithm for long ones,
    // both fast where the pattern's first byte recurs in the text.
    const void* at = memmem(hay.data(), hay.size(), needle.data(), needle.size());
    if (!at) return std::string_view::npos;
    return static_cast<std::size_t>(static_cast<const char*>(at) - hay.data());
}

// The last occurrence in the whole of `hay` (a pattern no longer than it).
std::size_t rfind_in_piece(std::string_view hay, std::string_view needle) {
    const std::size_t m = needle.size();
    if (m == 1) {
        const void* at = memrchr(hay.data(), needle[0], hay.size());
        if (!at) return std::string_view::npos;
        return static_cast<std::size_t>(static_cast<const char*>(at) - hay.data());
    }
    if (m <= SHORT_PATTERN) return hay.rfind(needle);
    // Knuth-Morris-Pratt from the end: the text read backwards against the reversed pattern.
    auto reversed = [&](std::size_t i) { return needle[m - 1 - i]; };
    std::vector<std::size_t> border(m, 0);
    for (std::size_t i = 1, k = 0; i < m; ++i) {
        while (k > 0 && reversed(i) != reversed(k)) k = border[k - 1];
        if (reversed(i) == reversed(k)) ++k;
        border[i] = k;
    }
    std::size_t q = 0;
    for (std::size_t j = hay.size(); j-- > 0;) {
        while (q > 0 && hay[j] != reversed(q)) q = border[q - 1];
        if (hay[j] == reversed(q)) ++q;
        if (q == m) return j;
    }
    return std::string_view::npos;
}

} // namespace

// Both searches look at pieces of the text holding WORK_CHUNK starting places (or as many as
// the pattern is long) and charge the bytes they pass. A piece of a pattern longer than a chunk
// is charged before it is searched: its one search walks both.
Result<std::size_t> find(std::string_view hay, std::string_view needle, std::size_t from) {
    const std::size_t m = needle.size();
    if (from > hay.size()) return std::string_view::npos;
    if (m == 0) return from;
    const std::size_t span = std::max(value::WORK_CHUNK, m);
    value::ChunkWork work;
    for (std::size_t start = from; hay.size() - start >= m; start += span) {
        const std::size_t length = std::min(hay.size() - start, span + m - 1);
        if (m > value::WORK_CHUNK) QV_TRY(work.at(start + length - from));
        if (const std::size_t at = find_in_piece(hay.substr(start, length), needle);
            at != std::string_view::npos)
            return start + at;
        QV_TRY(work.at(start + length - from));
        if (hay.size() - start <= span) break;
    }
    return std::string_view::npos;
}

Result<std::size_t> rfind(std::string_view hay, std::string_view needle, std::size_t pos) {
    const std::size_t m = needle.size();
    if (m > hay.size()) return std::string_view::npos;
    std::size_t last = std::min(pos, hay.size() - m);
    if (m == 0) return last;
    const std::size_t span = std::max(value::WORK_CHUNK, m);
    value::ChunkWork work;
    const std::size_t top = last + m;
    while (true) {
        const std::size_t first = last >= span ? last - span + 1 : 0;
        if (m > value::WORK_CHUNK) QV_TRY(work.at(top - first));
        if (const std::size_t at = rfind_in_piece(hay.substr(first, last - first + m), needle);
            at != std::string_view::npos)
            return first + at;
        QV_TRY(work.at(top - first));
        if (first == 0) return std::string_view::npos;
        last = first - 1;
    }
}

} // namespace quorvane::text

#include "text/search.hpp"

#include <cstring>
#include <vector>

namespace quorvane::text {

namespace {

// Patterns up to this long are searched by the library: at worst this many comparisons per
// position, and its first-character scan is fast.
constexpr std::size_t SHORT_PATTERN = 16;

} // namespace

std::size_t find(std::string_view hay, std::string_view needle, std::size_t from) {
    // One byte is memchr's scan.
    if (needle.size() == 1) return hay.find(needle[0], from);
    if (needle.size() <= SHORT_PATTERN || from > hay.size()) return hay.find(needle, from);
    // glibc's memmem is the two-way algorithm for long patterns: linear time.
    const void* at = memmem(hay.data() + from, hay.size() - from, needle.data(), needle.size());
    if (!at) return std::string_view::npos;
    return static_cast<std::size_t>(static_cast<const char*>(at) - hay.data());
}

std::size_t rfind(std::string_view hay, std::string_view needle, std::size_t pos) {
    const std::size_t m = needle.size();
    if (m <= SHORT_PATTERN || m > hay.size()) return hay.rfind(needle, pos);
    // Knuth-Morris-Pratt from the end: the text read backwards against the reversed pattern.
    auto reversed = [&](std::size_t i) { return needle[m - 1 - i]; };
    std::vector<std::size_t> border(m, 0);
    for (std::size_t i = 1, k = 0; i < m; ++i) {
        while (k > 0 && reversed(i) != reversed(k)) k = border[k - 1];
        if (reversed(i) == reversed(k)) ++k;
        border[i] = k;
    }
    const std::size_t end = pos >= hay.size() - m ? hay.size() : pos + m;
    std::size_t q = 0;
    for (std::size_t j = end; j-- > 0;) {
        while (q > 0 && hay[j] != reversed(q)) q = border[q - 1];
        if (hay[j] == reversed(q)) ++q;
        if (q == m) return j;
    }
    return std::string_view::npos;
}

} // namespace quorvane::text

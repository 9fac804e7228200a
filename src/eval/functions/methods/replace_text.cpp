/*
 * Builds a copy of a text with its first `count` copies of one substring replaced, or gives
 * nullopt when there is none, so a caller can keep what it has. One lambda walks the matches
 * twice: the first walk only counts them, which fixes the exact result size for the memory check,
 * and the second appends the text between matches and the replacements. Both walks must meet the
 * same places, or the reserved size would be wrong.
 */
#include <vector>

#include "eval/functions/methods/str_text.hpp"
#include "runtime/memory.hpp"
#include "text/search.hpp"
#include "text/unicode.hpp"

namespace quorvane::eval::functions::methods {

Result<std::optional<std::string>> replace_text(std::string_view text, std::string_view old,
                                                std::string_view replacement, std::int64_t count,
                                                bool code_points) {
    if (count < 0) count = INT64_MAX;
    // The places of the matches, in order: the first `count` of them, found again by the same
    // walk to build the result once its size is known, so that no list of places is held.
    auto each_match = [&](auto&& at) -> Result<std::int64_t> {
        value::ChunkWork work;
        std::int64_t found = 0;
        if (old.empty()) {
            for (std::size_t pos = 0; found < count; ++found) {
                QV_TRY(work.at(pos));
                at(pos);
                // The match at the very end is counted here, as the loop's own increment has not
                // run for it: "ab" with an empty `old` matches at 0, 1 and 2, so 3 is returned.
                if (pos == text.size()) return found + 1;
                if (code_points)
                    unicode::decode(text, pos);
                else
                    ++pos;
            }
            return found;
        }
        for (std::size_t pos = text::find(text, old);
             pos != std::string_view::npos && found < count;
             pos = text::find(text, old, pos + old.size()), ++found) {
            QV_TRY(work.at(pos));
            at(pos);
        }
        return found;
    };
    const auto matches = static_cast<std::uint64_t>(QV_TRY(each_match([](std::size_t) {})));
    if (matches == 0) return std::nullopt;
    const std::uint64_t size = text.size() + matches * replacement.size() - matches * old.size();
    QV_TRY(value::check_room(size + value::STR_BASE));
    std::string out;
    out.reserve(size);
    std::size_t prev = 0;
    QV_TRY(each_match([&](std::size_t pos) {
        out.append(text.substr(prev, pos - prev));
        out.append(replacement);
        prev = pos + old.size();
    }));
    out.append(text.substr(prev));
    return out;
}

} // namespace quorvane::eval::functions::methods

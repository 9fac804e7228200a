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
    // Where the matches are, first: the result's size is known before it is built.
    std::vector<std::size_t> at;
    auto room = [&] { return static_cast<std::int64_t>(at.size()) < count; };
    if (old.empty()) {
        for (std::size_t pos = 0; room();) {
            at.push_back(pos);
            if (pos == text.size()) break;
            if (code_points)
                unicode::decode(text, pos);
            else
                ++pos;
        }
    } else {
        for (std::size_t pos = text::find(text, old); pos != std::string_view::npos && room();
             pos = text::find(text, old, pos + old.size()))
            at.push_back(pos);
    }
    if (at.empty()) return std::nullopt;
    std::uint64_t size = text.size() + at.size() * replacement.size() - at.size() * old.size();
    QV_TRY(value::check_room(size + value::STR_BASE));
    std::string out;
    out.reserve(size);
    std::size_t prev = 0;
    for (std::size_t pos : at) {
        out.append(text.substr(prev, pos - prev));
        out.append(replacement);
        prev = pos + old.size();
    }
    out.append(text.substr(prev));
    return out;
}

} // namespace quorvane::eval::functions::methods

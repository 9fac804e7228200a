// Splits a union's or Literal's text into its members at the commas outside brackets and quotes.
#include "objects/union_text.hpp"

#include <algorithm>
#include <vector>

namespace quorvane::value {

// Cuts views out of `text`, sorts them as plain text and joins them again: "typing.Union[str, int,
// str]" gives "typing.Union[int, str]". A nested member such as "dict[str, int]" stays whole and
// is not reordered inside.
std::string union_key(std::string_view text) {
    const std::size_t open = text.find('[');
    const std::string_view form = text.substr(0, open == std::string_view::npos ? 0 : open + 1);
    if ((form != "typing.Union[" && form != "typing.Literal[") || !text.ends_with(']'))
        return std::string(text);
    const std::string_view inside = text.substr(form.size(), text.size() - form.size() - 1);
    std::vector<std::string_view> members;
    int depth = 0;
    char quote = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < inside.size(); ++i) {
        const char c = inside[i];
        if (quote) {
            // Skips the escaped character, so an escaped quote does not end the string.
            if (c == '\\')
                ++i;
            else if (c == quote)
                quote = 0;
            continue;
        }
        if (c == '\'' || c == '"')
            quote = c;
        else if (c == '[')
            ++depth;
        else if (c == ']')
            --depth;
        else if (c == ',' && depth == 0) {
            members.push_back(inside.substr(start, i - start));
            start = i + 2; // past ", "
        }
    }
    // After a trailing comma `start` is one past the end, where substr would throw; the min yields
    // an empty member instead.
    members.push_back(inside.substr(std::min(start, inside.size())));
    std::sort(members.begin(), members.end());
    // unique drops only neighbouring repeats, so it relies on the sort.
    members.erase(std::unique(members.begin(), members.end()), members.end());
    std::string key(form);
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (i) key += ", ";
        key += members[i];
    }
    key += ']';
    return key;
}

} // namespace quorvane::value

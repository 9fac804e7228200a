#include "parser/bracket_depth.hpp"

namespace quorvane::interpreter {

bool bracket_depth_exceeds(std::string_view text, unsigned limit) {
    // Every byte that matters is ASCII, and UTF-8 continuation bytes never equal one, so the
    // scan can walk bytes instead of decoded characters.
    unsigned depth = 0;
    bool in_comment = false;
    bool escaped = false;
    char quote = 0;
    for (char c : text) {
        if (in_comment) {
            if (c == '\n') in_comment = false;
        } else if (quote != 0) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == quote)
                quote = 0;
        } else {
            switch (c) {
            case '#': in_comment = true; break;
            case '"':
            case '\'': quote = c; break;
            case '(':
            case '[':
            case '{':
                if (++depth > limit) return true;
                break;
            case ')':
            case ']':
            case '}':
                if (depth > 0) --depth;
                break;
            default: break;
            }
        }
    }
    return false;
}

} // namespace quorvane::interpreter

/*
 * One pass alternates between copying an ASCII run in bulk and decoding a single character, which
 * adds one byte to the result.
 */
#include "text/number_ascii.hpp"

#include <algorithm>

#include "runtime/memory.hpp"
#include "text/unicode.hpp"

namespace quorvane::text {

Result<std::string> ascii_number_text(std::string_view text) {
    std::string out;
    // No character grows, so this holds the whole result.
    out.reserve(text.size());
    value::ChunkWork work;
    for (std::size_t pos = 0; pos < text.size();) {
        // A run of ASCII below DEL is copied whole, a piece at a time.
        const std::size_t stop = std::min(text.size(), pos + value::WORK_PIECE);
        std::size_t run = pos;
        while (run < stop && static_cast<unsigned char>(text[run]) < 0x7F) ++run;
        out.append(text.substr(pos, run - pos));
        pos = run;
        // Short of stop, the run ended at DEL or a non-ASCII byte; at stop, the next round carries
        // on.
        if (pos < stop) {
            const char32_t c = unicode::decode(text, pos);
            if (unicode::is_space(c)) {
                out.push_back(' ');
            } else if (const int digit = unicode::decimal_value(c); digit >= 0) {
                // U+0663 has the value 3 and becomes '3'.
                out.push_back(static_cast<char>('0' + digit));
            } else {
                out.push_back('?');
                break;
            }
        }
        QV_TRY(work.at(pos));
    }
    return out;
}

} // namespace quorvane::text

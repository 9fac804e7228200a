#include "text/lines.hpp"

#include "text/unicode.hpp"

namespace quorvane::text {

// Every line break is a byte below 0x20 or a character led by 0xC2 (U+0085) or 0xE2 (U+2028,
// U+2029): the walk decodes only those and steps over other bytes one at a time.
Result<LineSpan> line_at(std::string_view text, std::size_t start, value::ChunkWork& work) {
    std::size_t pos = start;
    while (pos < text.size()) {
        QV_TRY(work.at(pos));
        const auto byte = static_cast<unsigned char>(text[pos]);
        if (byte >= 0x20 && byte != 0xC2 && byte != 0xE2) {
            ++pos;
            continue;
        }
        const std::size_t at = pos;
        const char32_t c = unicode::decode(text, pos);
        if (!unicode::is_line_break(c)) continue;
        if (c == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
        return LineSpan{at, pos};
    }
    return LineSpan{text.size(), text.size()};
}

} // namespace quorvane::text

/*
 * Walks UTF-8 text one code point at a time and builds a quoted literal from it. Short escapes are
 * tried first, then a hex escape for what would not show by itself; otherwise the original bytes
 * are copied. Character properties come from ICU.
 */
#include "quoted.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <charconv>
#include <cstdint>

namespace quorvane::binding {

namespace {

// Unprintable: the separators other than the plain space, and the control, format,
// surrogate, private-use and unassigned characters.
bool is_printable(UChar32 c) {
    // The plain space is itself a U_SPACE_SEPARATOR, so it must pass before the switch.
    if (c == ' ') return true;
    switch (u_charType(c)) {
    case U_SPACE_SEPARATOR:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
    case U_SURROGATE:
    case U_PRIVATE_USE_CHAR:
    case U_UNASSIGNED: return false;
    default: return true;
    }
}

void append_code_escape(std::string& out, UChar32 c) {
    char digits[8];
    auto [end, ec] =
        std::to_chars(digits, digits + sizeof digits, static_cast<std::uint32_t>(c), 16);
    out += "\\u{";
    out.append(digits, end);
    out += '}';
}

} // namespace

std::string quoted_literal(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    auto length = static_cast<std::int32_t>(text.size());
    std::int32_t i = 0;
    while (i < length) {
        std::int32_t start = i;
        UChar32 c = 0;
        // Moves i past the sequence, malformed or not, so the loop advances either way.
        U8_NEXT(bytes, i, length, c);
        if (c < 0) {
            out += "\xEF\xBF\xBD"; // a malformed sequence shows as U+FFFD
            continue;
        }
        switch (c) {
        case 0: out += "\\0"; continue;
        case '\t': out += "\\t"; continue;
        case '\r': out += "\\r"; continue;
        case '\n': out += "\\n"; continue;
        case '\\': out += "\\\\"; continue;
        case '"': out += "\\\""; continue;
        default: break;
        }
        if (u_hasBinaryProperty(c, UCHAR_GRAPHEME_EXTEND) || !is_printable(c)) {
            append_code_escape(out, c);
        } else {
            out.append(
                text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start)));
        }
    }
    out += '"';
    return out;
}

} // namespace quorvane::binding

#include "text/str_repr.hpp"

#include "text/unicode.hpp"

namespace quorvane::text {

namespace {

constexpr char HEX[] = "0123456789abcdef";

void append_hex_escape(std::string& out, char32_t c) {
    int digits;
    if (c <= 0xFF) {
        out.append("\\x");
        digits = 2;
    } else if (c <= 0xFFFF) {
        out.append("\\u");
        digits = 4;
    } else {
        out.append("\\U");
        digits = 8;
    }
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        out.push_back(HEX[(c >> shift) & 0xF]);
}

char choose_quote(std::string_view text) {
    const bool single = text.find('\'') != std::string_view::npos;
    const bool dbl = text.find('"') != std::string_view::npos;
    return single && !dbl ? '"' : '\'';
}

// The escapes str and bytes share; false when the character needs another form.
bool append_common_escape(std::string& out, char32_t c, char quote) {
    switch (c) {
    case '\\': out.append("\\\\"); return true;
    case '\t': out.append("\\t"); return true;
    case '\n': out.append("\\n"); return true;
    case '\r': out.append("\\r"); return true;
    default: break;
    }
    if (c == static_cast<char32_t>(quote)) {
        out.push_back('\\');
        out.push_back(quote);
        return true;
    }
    if (c >= 0x20 && c < 0x7F) {
        out.push_back(static_cast<char>(c));
        return true;
    }
    return false;
}

} // namespace

void append_repr_str(std::string& out, std::string_view utf8) {
    const char quote = choose_quote(utf8);
    out.push_back(quote);
    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t c = unicode::decode(utf8, pos);
        if (append_common_escape(out, c, quote)) continue;
        if (c >= 0x80 && unicode::is_printable(c)) {
            unicode::append_utf8(out, c);
        } else {
            append_hex_escape(out, c);
        }
    }
    out.push_back(quote);
}

std::string repr_str(std::string_view utf8) {
    std::string out;
    append_repr_str(out, utf8);
    return out;
}

std::string ascii_str(std::string_view utf8) {
    const std::string repr = repr_str(utf8);
    if (unicode::is_ascii(repr)) return repr;
    std::string out;
    out.reserve(repr.size() + 8);
    for (std::size_t pos = 0; pos < repr.size();) {
        const char32_t c = unicode::decode(repr, pos);
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else {
            append_hex_escape(out, c);
        }
    }
    return out;
}

void append_repr_bytes(std::string& out, std::string_view bytes) {
    const char quote = choose_quote(bytes);
    out.push_back('b');
    out.push_back(quote);
    for (char byte : bytes) {
        const auto c = static_cast<unsigned char>(byte);
        if (!append_common_escape(out, c, quote)) append_hex_escape(out, c);
    }
    out.push_back(quote);
}

std::string repr_bytes(std::string_view bytes) {
    std::string out;
    append_repr_bytes(out, bytes);
    return out;
}

} // namespace quorvane::text

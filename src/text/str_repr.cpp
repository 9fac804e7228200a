#include "text/str_repr.hpp"

#include "text/unicode.hpp"

namespace quorvane::text {

namespace {

constexpr char HEX[] = "0123456789abcdef";

// A sink that only counts what would be appended, for the size of a text before it is made.
struct Counter {
    std::size_t size = 0;
    void push_back(char) { ++size; }
    void append(std::string_view s) { size += s.size(); }
};

template <typename Out>
void append_hex_escape(Out& out, char32_t c) {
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
template <typename Out>
bool append_common_escape(Out& out, char32_t c, char quote) {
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

template <typename Out>
void repr_str_into(Out& out, std::string_view utf8) {
    const char quote = choose_quote(utf8);
    out.push_back(quote);
    for (std::size_t pos = 0; pos < utf8.size();) {
        const std::size_t at = pos;
        const char32_t c = unicode::decode(utf8, pos);
        if (append_common_escape(out, c, quote)) continue;
        if (c >= 0x80 && unicode::is_printable(c)) {
            out.append(utf8.substr(at, pos - at));
        } else {
            append_hex_escape(out, c);
        }
    }
    out.push_back(quote);
}

template <typename Out>
void repr_bytes_into(Out& out, std::string_view bytes) {
    const char quote = choose_quote(bytes);
    out.push_back('b');
    out.push_back(quote);
    for (char byte : bytes) {
        const auto c = static_cast<unsigned char>(byte);
        if (!append_common_escape(out, c, quote)) append_hex_escape(out, c);
    }
    out.push_back(quote);
}

} // namespace

void append_repr_str(std::string& out, std::string_view utf8) {
    repr_str_into(out, utf8);
}

std::size_t repr_str_size(std::string_view utf8) {
    Counter counter;
    repr_str_into(counter, utf8);
    return counter.size;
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
    repr_bytes_into(out, bytes);
}

std::size_t repr_bytes_size(std::string_view bytes) {
    Counter counter;
    repr_bytes_into(counter, bytes);
    return counter.size;
}

std::string repr_bytes(std::string_view bytes) {
    std::string out;
    append_repr_bytes(out, bytes);
    return out;
}

} // namespace quorvane::text

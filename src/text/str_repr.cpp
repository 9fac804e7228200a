#include "text/str_repr.hpp"

#include <algorithm>

#include "runtime/memory.hpp"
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

// Whether a byte of UTF-8 text stands for itself in a repr quoted by `quote`.
bool kept_byte(unsigned char b, char quote) {
    return b >= 0x20 && b < 0x7F && b != '\\' && b != static_cast<unsigned char>(quote);
}

// The repr of UTF-8 text without its quotes. Runs of characters that stand for themselves (ASCII
// and Latin-1 printable, the most of most text) are appended whole.
template <typename Out>
void repr_str_body_into(Out& out, std::string_view utf8, char quote) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
    for (std::size_t pos = 0; pos < utf8.size();) {
        std::size_t run = pos;
        for (;;) {
            if (run < utf8.size() && kept_byte(byte(run), quote)) {
                ++run;
            } else if (run + 1 < utf8.size() && (byte(run) == 0xC2 || byte(run) == 0xC3) &&
                       (byte(run + 1) & 0xC0) == 0x80) {
                // U+0080..U+00FF: printable from U+00A1 on, but for the soft hyphen.
                const char32_t c = ((byte(run) & 0x1Fu) << 6) | (byte(run + 1) & 0x3Fu);
                if (c < 0xA1 || c == 0xAD) break;
                run += 2;
            } else {
                break;
            }
        }
        if (run > pos) {
            out.append(utf8.substr(pos, run - pos));
            pos = run;
            continue;
        }
        const std::size_t at = pos;
        const char32_t c = unicode::decode(utf8, pos);
        if (append_common_escape(out, c, quote)) continue;
        if (c >= 0x80 && unicode::is_printable(c)) {
            out.append(utf8.substr(at, pos - at));
        } else {
            append_hex_escape(out, c);
        }
    }
}

template <typename Out>
void repr_str_into(Out& out, std::string_view utf8) {
    const char quote = choose_quote(utf8);
    out.push_back(quote);
    repr_str_body_into(out, utf8, quote);
    out.push_back(quote);
}

// The repr of bytes without its quotes: runs of bytes that stand for themselves are appended
// whole. A bytearray's repr escapes a single quote whatever its quote, as CPython's does.
template <typename Out>
void repr_bytes_body_into(Out& out, std::string_view bytes, char quote, bool bytearray) {
    auto kept = [&](unsigned char b) { return kept_byte(b, quote) && !(bytearray && b == '\''); };
    for (std::size_t pos = 0; pos < bytes.size();) {
        std::size_t run = pos;
        while (run < bytes.size() && kept(static_cast<unsigned char>(bytes[run]))) ++run;
        if (run > pos) {
            out.append(bytes.substr(pos, run - pos));
            pos = run;
            continue;
        }
        const auto c = static_cast<unsigned char>(bytes[pos++]);
        if (bytearray && c == '\'') {
            out.append("\\'");
            continue;
        }
        if (!append_common_escape(out, c, quote)) append_hex_escape(out, c);
    }
}

template <typename Out>
void repr_bytes_into(Out& out, std::string_view bytes, bool bytearray) {
    const char quote = choose_quote(bytes);
    out.push_back('b');
    out.push_back(quote);
    repr_bytes_body_into(out, bytes, quote, bytearray);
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

char repr_quote(std::string_view utf8) {
    return choose_quote(utf8);
}

void append_repr_str_body(std::string& out, std::string_view utf8, char quote) {
    repr_str_body_into(out, utf8, quote);
}

std::size_t repr_str_body_size(std::string_view utf8, char quote) {
    Counter counter;
    repr_str_body_into(counter, utf8, quote);
    return counter.size;
}

std::string repr_str(std::string_view utf8) {
    std::string out;
    append_repr_str(out, utf8);
    return out;
}

Result<std::string> ascii_escaped(std::string_view repr) {
    // A pass over the text finds the size of the result, held against the memory limit
    // before a second pass builds it; both walk ASCII runs whole and charge the bytes read.
    const auto walk = [&](auto&& ascii_run, auto&& escape) -> Result<void> {
        value::ChunkWork work;
        for (std::size_t pos = 0; pos < repr.size();) {
            const std::size_t stop = std::min(repr.size(), pos + value::WORK_PIECE);
            while (pos < stop) {
                std::size_t run = pos;
                while (run < stop && static_cast<unsigned char>(repr[run]) < 0x80) ++run;
                ascii_run(repr.substr(pos, run - pos));
                pos = run;
                if (pos < stop) escape(unicode::decode(repr, pos));
            }
            QV_TRY(work.at(pos));
        }
        return {};
    };
    std::uint64_t size = 0;
    QV_TRY(walk([&](std::string_view run) { size += run.size(); },
                [&](char32_t c) { size += c <= 0xFF     ? 4
                                          : c <= 0xFFFF ? 6
                                                        : 10; }));
    QV_TRY(value::check_room(size));
    std::string out;
    out.reserve(size);
    QV_TRY(walk([&](std::string_view run) { out.append(run); },
                [&](char32_t c) { append_hex_escape(out, c); }));
    return out;
}

void append_repr_bytes(std::string& out, std::string_view bytes, bool bytearray) {
    repr_bytes_into(out, bytes, bytearray);
}

std::size_t repr_bytes_size(std::string_view bytes) {
    Counter counter;
    repr_bytes_into(counter, bytes, false);
    return counter.size;
}

std::string repr_head(std::string_view text, bool bytes, std::size_t most) {
    // Each character of the text gives at least one of its repr: the repr of the first `most`
    // of them holds the head. The quote is chosen by the whole text.
    const char quote = choose_quote(text);
    std::string out;
    if (bytes) out.push_back('b');
    out.push_back(quote);
    if (bytes) {
        for (char byte : text.substr(0, most)) {
            const auto c = static_cast<unsigned char>(byte);
            if (!append_common_escape(out, c, quote)) append_hex_escape(out, c);
        }
    } else {
        std::size_t end = 0;
        for (std::size_t n = 0; n < most && end < text.size(); ++n) unicode::decode(text, end);
        repr_str_body_into(out, text.substr(0, end), quote);
    }
    out.push_back(quote);
    // The repr is ASCII for bytes; a str's is cut between code points.
    std::size_t cut = 0;
    for (std::size_t n = 0; n < most && cut < out.size(); ++n) unicode::decode(out, cut);
    out.resize(cut);
    return out;
}

void append_repr_bytes_body(std::string& out, std::string_view bytes, char quote, bool bytearray) {
    repr_bytes_body_into(out, bytes, quote, bytearray);
}

std::size_t repr_bytes_body_size(std::string_view bytes, char quote, bool bytearray) {
    Counter counter;
    repr_bytes_body_into(counter, bytes, quote, bytearray);
    return counter.size;
}

std::string repr_bytes(std::string_view bytes) {
    std::string out;
    append_repr_bytes(out, bytes);
    return out;
}

} // namespace quorvane::text

// The text codecs of str.encode and bytes.decode: UTF-8 (and UTF-8 with its signature), ASCII,
// Latin-1, Windows-1252, UTF-16, UTF-32 and the two escape codecs, with Python's error handlers
// and the texts of its UnicodeError messages.

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>

#include "eval/functions/methods/str_text.hpp"
#include "objects/bytes_object.hpp"
#include "objects/exception_value.hpp"
#include "runtime/check_point.hpp"
#include "runtime/memory.hpp"
#include "text/fill.hpp"
#include "text/unicode.hpp"

namespace quorvane::eval::functions::methods {

using value::raise_error;

namespace {

enum class Codec {
    Utf8,
    Ascii,
    Latin1,
    Utf16,
    Utf16Le,
    Utf16Be,
    Utf32,
    Utf32Le,
    Utf32Be,
    UnicodeEscape,
    RawUnicodeEscape,
    Cp1252
};

// Windows-1252: Latin-1 but for 0x80..0x9F, which hold these characters (0 where a byte has
// none and is an error both ways).
constexpr char16_t CP1252_HIGH[32] = {
    0x20AC, 0x0000, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x0000, 0x017D, 0x0000, 0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x0000, 0x017E, 0x0178};

// The Windows-1252 character of a byte; none for the five bytes it leaves undefined.
std::optional<char32_t> cp1252_char(unsigned char b) {
    if (b < 0x80 || b >= 0xA0) return b;
    if (const char16_t c = CP1252_HIGH[b - 0x80]) return c;
    return std::nullopt;
}

// The Windows-1252 byte of a character; -1 for one it cannot write.
int cp1252_byte(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c < 0x100)) return static_cast<int>(c);
    for (int i = 0; i < 32; ++i)
        if (CP1252_HIGH[i] != 0 && CP1252_HIGH[i] == c) return 0x80 + i;
    return -1;
}

// Python's normalisation of an encoding name: lower case, runs of other characters than
// letters, digits and dots become one underscore.
std::string normalize(std::string_view name) {
    std::string out;
    bool pending = false;
    for (char c : name) {
        unsigned char u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == '.') {
            if (pending && !out.empty()) out.push_back('_');
            pending = false;
            out.push_back(static_cast<char>(std::tolower(u)));
        } else {
            pending = true;
        }
    }
    return out;
}

// The codecs between bytes and bytes, or str and str, that str.encode and bytes.decode refuse
// by name (their normalised names and aliases).
bool is_transform_codec(std::string_view normalized) {
    static constexpr std::string_view TRANSFORMS[] = {"base64",
                                                      "base_64",
                                                      "base64_codec",
                                                      "bz2",
                                                      "bz2_codec",
                                                      "hex",
                                                      "hex_codec",
                                                      "quopri",
                                                      "quotedprintable",
                                                      "quoted_printable",
                                                      "quopri_codec",
                                                      "rot13",
                                                      "rot_13",
                                                      "uu",
                                                      "uu_codec",
                                                      "zip",
                                                      "zlib",
                                                      "zlib_codec"};
    return std::find(std::begin(TRANSFORMS), std::end(TRANSFORMS), normalized) !=
           std::end(TRANSFORMS);
}

// The codec of an encoding name; LookupError for an unknown name, and for a codec that is no
// text encoding the one that points to codecs.encode() or codecs.decode() (`verb`).
Result<Codec> find_codec(std::string_view name, std::string_view verb) {
    static const struct {
        const char* alias;
        Codec codec;
    } ALIASES[] = {
        {"utf_8", Codec::Utf8},
        {"utf8", Codec::Utf8},
        {"u8", Codec::Utf8},
        {"utf", Codec::Utf8},
        {"utf8_ucs2", Codec::Utf8},
        {"utf8_ucs4", Codec::Utf8},
        {"cp65001", Codec::Utf8},
        {"ascii", Codec::Ascii},
        {"us_ascii", Codec::Ascii},
        {"646", Codec::Ascii},
        {"us", Codec::Ascii},
        {"cp367", Codec::Ascii},
        {"iso646_us", Codec::Ascii},
        {"ansi_x3.4_1968", Codec::Ascii},
        {"ansi_x3_4_1968", Codec::Ascii},
        {"ansi_x3.4_1986", Codec::Ascii},
        {"csascii", Codec::Ascii},
        {"ibm367", Codec::Ascii},
        {"iso_646.irv_1991", Codec::Ascii},
        {"iso_ir_6", Codec::Ascii},
        {"latin_1", Codec::Latin1},
        {"latin1", Codec::Latin1},
        {"latin", Codec::Latin1},
        {"l1", Codec::Latin1},
        {"iso_8859_1", Codec::Latin1},
        {"iso8859_1", Codec::Latin1},
        {"8859", Codec::Latin1},
        {"cp819", Codec::Latin1},
        {"iso_ir_100", Codec::Latin1},
        {"iso8859", Codec::Latin1},
        {"iso_8859_1_1987", Codec::Latin1},
        {"csisolatin1", Codec::Latin1},
        {"ibm819", Codec::Latin1},
        {"utf_16", Codec::Utf16},
        {"utf16", Codec::Utf16},
        {"u16", Codec::Utf16},
        {"utf_16_le", Codec::Utf16Le},
        {"utf_16le", Codec::Utf16Le},
        {"unicodelittleunmarked", Codec::Utf16Le},
        {"utf_16_be", Codec::Utf16Be},
        {"utf_16be", Codec::Utf16Be},
        {"unicodebigunmarked", Codec::Utf16Be},
        {"utf_32", Codec::Utf32},
        {"utf32", Codec::Utf32},
        {"u32", Codec::Utf32},
        {"utf_32_le", Codec::Utf32Le},
        {"utf_32le", Codec::Utf32Le},
        {"utf_32_be", Codec::Utf32Be},
        {"utf_32be", Codec::Utf32Be},
        {"unicode_escape", Codec::UnicodeEscape},
        {"raw_unicode_escape", Codec::RawUnicodeEscape},
        {"cp1252", Codec::Cp1252},
        {"windows_1252", Codec::Cp1252},
        {"1252", Codec::Cp1252},
    };
    std::string n = normalize(name);
    for (const auto& a : ALIASES)
        if (n == a.alias) return a.codec;
    if (is_transform_codec(n))
        return raise_error(
            Exc::LookupError,
            fill("'{}' is not a text encoding; use codecs.{}() to handle arbitrary codecs", name,
                 verb));
    return raise_error(Exc::LookupError, fill("unknown encoding: {}", name));
}

// The codec's name in error messages.
const char* message_name(Codec c) {
    switch (c) {
    case Codec::Utf8: return "utf-8";
    case Codec::Ascii: return "ascii";
    case Codec::Latin1: return "latin-1";
    case Codec::Utf16: return "utf-16";
    case Codec::Utf16Le: return "utf-16-le";
    case Codec::Utf16Be: return "utf-16-be";
    case Codec::Utf32: return "utf-32";
    case Codec::Utf32Le: return "utf-32-le";
    case Codec::Utf32Be: return "utf-32-be";
    case Codec::UnicodeEscape: return "unicodeescape";
    case Codec::RawUnicodeEscape: return "rawunicodeescape";
    case Codec::Cp1252: return "charmap";
    }
    return "";
}

// A UnicodeEncodeError or UnicodeDecodeError with CPython's text and the attributes encoding,
// object, start, end and reason that handlers read.
std::unexpected<EvalError> unicode_error(Exc type, std::string message, Codec codec,
                                         Result<Value> object, std::size_t start, std::size_t end,
                                         const char* reason) {
    EvalError err = value::raise_new(type, std::move(message));
    value::Heap* heap = value::current_heap();
    if (!err.is_exception() || !object || !heap || !heap->symbols) return std::unexpected(err);
    value::ExceptionObject* e = value::exception_object(err.value());
    const std::pair<std::string_view, Result<Value>> fields[] = {
        {"encoding", value::make_str(message_name(codec))},
        {"object", std::move(*object)},
        {"start", Value::from_int(static_cast<std::int64_t>(start))},
        {"end", Value::from_int(static_cast<std::int64_t>(end))},
        {"reason", value::make_str(reason)},
    };
    for (const auto& [name, v] : fields) {
        if (!v) return std::unexpected(v.error());
        if (auto charged = value::charge_object(e, name.size() + value::inline_size(*v)); !charged)
            return std::unexpected(charged.error());
        e->attrs.set(heap->symbols->intern(name), *v);
    }
    return std::unexpected(err);
}

enum class Handler {
    Strict,
    Ignore,
    Replace,
    BackslashReplace,
    XmlCharRefReplace,
    NameReplace,
    SurrogateEscape,
    SurrogatePass,
    Unknown
};

Handler find_handler(std::string_view name) {
    if (name == "strict") return Handler::Strict;
    if (name == "ignore") return Handler::Ignore;
    if (name == "replace") return Handler::Replace;
    if (name == "backslashreplace") return Handler::BackslashReplace;
    if (name == "xmlcharrefreplace") return Handler::XmlCharRefReplace;
    if (name == "namereplace") return Handler::NameReplace;
    if (name == "surrogateescape") return Handler::SurrogateEscape;
    if (name == "surrogatepass") return Handler::SurrogatePass;
    return Handler::Unknown;
}

// The lookup of the handler fails only when an error actually needs one, as in Python.
std::unexpected<EvalError> unknown_handler(std::string_view name) {
    return raise_error(Exc::LookupError, fill("unknown error handler name '{}'", name));
}

// Writes `\\` `letter` and `digits` lower-case hex digits of `value` at `at`; returns the end.
char* put_hex(char* at, char letter, unsigned value, int digits) {
    *at++ = '\\';
    *at++ = letter;
    for (int k = digits - 1; k >= 0; --k) *at++ = "0123456789abcdef"[(value >> (4 * k)) & 15];
    return at;
}

void append_hex(std::string& out, char letter, unsigned value, int digits) {
    char buf[10];
    out.append(buf, put_hex(buf, letter, value, digits));
}

// The escape of a code point as Python writes it, \xNN, \uNNNN or \UNNNNNNNN, written at `at`
// (room for ten bytes); returns its end.
char* put_escape(char* at, char32_t c) {
    if (c < 0x100) return put_hex(at, 'x', c, 2);
    if (c < 0x10000) return put_hex(at, 'u', c, 4);
    return put_hex(at, 'U', c, 8);
}

void append_escape(std::string& out, char32_t c) {
    char buf[10];
    out.append(buf, put_escape(buf, c));
}

bool is_surrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

char* put_unit16(char* at, unsigned u, bool big) {
    const char low = static_cast<char>(u & 0xFF), high = static_cast<char>(u >> 8);
    *at++ = big ? high : low;
    *at++ = big ? low : high;
    return at;
}

char* put_unit32(char* at, char32_t c, bool big) {
    for (int k = 0; k < 4; ++k) *at++ = static_cast<char>(c >> (8 * (big ? 3 - k : k)));
    return at;
}

void put_unit16(std::string& out, unsigned u, bool big) {
    char buf[2];
    out.append(buf, put_unit16(buf, u, big));
}

void put_unit32(std::string& out, char32_t c, bool big) {
    char buf[4];
    out.append(buf, put_unit32(buf, c, big));
}

// Writes one encodable code point (or a surrogate let through) in the codec at `at`, four
// bytes at most; returns the end.
char* write_encoded(char* at, Codec codec, char32_t c) {
    switch (codec) {
    case Codec::Utf8:
        if (c < 0x80) {
            *at++ = static_cast<char>(c);
        } else if (c < 0x800) {
            *at++ = static_cast<char>(0xC0 | (c >> 6));
            *at++ = static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            *at++ = static_cast<char>(0xE0 | (c >> 12));
            *at++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *at++ = static_cast<char>(0x80 | (c & 0x3F));
        } else {
            *at++ = static_cast<char>(0xF0 | (c >> 18));
            *at++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            *at++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *at++ = static_cast<char>(0x80 | (c & 0x3F));
        }
        return at;
    case Codec::Ascii:
    case Codec::Latin1:
    case Codec::RawUnicodeEscape: *at++ = static_cast<char>(c); return at;
    case Codec::Utf16:
    case Codec::Utf16Le:
    case Codec::Utf16Be: {
        const bool big = codec == Codec::Utf16Be;
        if (c < 0x10000) return put_unit16(at, c, big);
        at = put_unit16(at, 0xD800 + ((c - 0x10000) >> 10), big);
        return put_unit16(at, 0xDC00 + ((c - 0x10000) & 0x3FF), big);
    }
    case Codec::Utf32:
    case Codec::Utf32Le:
    case Codec::Utf32Be: return put_unit32(at, c, codec == Codec::Utf32Be);
    case Codec::Cp1252: *at++ = static_cast<char>(cp1252_byte(c)); return at;
    case Codec::UnicodeEscape: return at;
    }
    return at;
}

void put_encoded(std::string& out, Codec codec, char32_t c) {
    char buf[4];
    out.append(buf, write_encoded(buf, codec, c));
}

bool encodable(Codec codec, char32_t c) {
    switch (codec) {
    case Codec::Ascii: return c < 0x80;
    case Codec::Latin1: return c < 0x100;
    case Codec::Cp1252: return cp1252_byte(c) >= 0;
    case Codec::UnicodeEscape:
    case Codec::RawUnicodeEscape: return true;
    default: return !is_surrogate(c);
    }
}

const char* encode_reason(Codec codec) {
    switch (codec) {
    case Codec::Ascii: return "ordinal not in range(128)";
    case Codec::Latin1: return "ordinal not in range(256)";
    case Codec::Cp1252: return "character maps to <undefined>";
    default: return "surrogates not allowed";
    }
}

std::string char_escape(char32_t c) {
    std::string out;
    append_escape(out, c);
    return out;
}

// A codec's output as it grows: each time it passes another step its buffer is checked against
// the memory limit and the step is charged as operations, so a huge result is refused while it is
// built and slow escapes (character names) meet the time limit.
class RoomCheck {
public:
    Result<void> operator()(std::string& out) {
        if (out.size() < next_) [[likely]]
            return {};
        next_ = out.size() + STEP;
        QV_TRY(value::charge_work(STEP / BYTES_PER_OPERATION));
        return value::keep_text_room(out);
    }

private:
    static constexpr std::size_t STEP = 64 * 1024;
    static constexpr std::size_t BYTES_PER_OPERATION = 16;
    std::size_t next_ = STEP;
};

// Whether UTF-8 text holds a surrogate (written as its three bytes ED A0..BF xx).
bool has_surrogate(std::string_view text) {
    for (std::size_t p = text.find('\xED'); p != std::string_view::npos;
         p = text.find('\xED', p + 1))
        if (p + 1 < text.size() && static_cast<unsigned char>(text[p + 1]) >= 0xA0) return true;
    return false;
}

// The smallest output of encoding `n` code points of UTF-8 text of `bytes` bytes.
std::uint64_t least_output(Codec codec, std::uint64_t n, std::uint64_t bytes) {
    switch (codec) {
    case Codec::Utf8: return bytes;
    case Codec::Utf16:
    case Codec::Utf16Le:
    case Codec::Utf16Be: return 2 * n;
    case Codec::Utf32:
    case Codec::Utf32Le:
    case Codec::Utf32Be: return 4 * n;
    default: return n;
    }
}

// The namereplace form of a character: \N{NAME}, or its backslash escape when it has no name.
std::string name_escape(char32_t c) {
    const std::optional<std::string> name = unicode::character_name(c);
    if (!name) return char_escape(c);
    return "\\N{" + *name + "}";
}

// The code point at `pos` of UTF-8 text, moving `pos` past it: ASCII and two-byte characters
// are read in line.
[[gnu::always_inline]] inline char32_t next_code_point(std::string_view text, std::size_t& pos) {
    const auto b = static_cast<unsigned char>(text[pos]);
    if (b < 0x80) {
        ++pos;
        return b;
    }
    if ((b & 0xE0) == 0xC0) {
        const char32_t c = ((b & 0x1F) << 6) | (static_cast<unsigned char>(text[pos + 1]) & 0x3F);
        pos += 2;
        return c;
    }
    return unicode::decode(text, pos);
}

// The characters a backslash or character reference handler writes through one buffer.
constexpr std::size_t ESCAPE_BATCH = 64;

// Walks the text by code point (`i` counts them, `pos` is the byte offset), so nothing but the
// output, checked as it grows, is held beside the text.
Result<Value> encode_in(std::string_view text, std::string_view encoding, std::string_view errors) {
    Codec codec = QV_TRY(find_codec(encoding, "encode"));
    // Text that every handler leaves as it is: its own bytes.
    const bool ascii = unicode::is_ascii(text);
    if ((ascii && (codec == Codec::Utf8 || codec == Codec::Ascii || codec == Codec::Latin1 ||
                   codec == Codec::Cp1252)) ||
        (codec == Codec::Utf8 && !has_surrogate(text)))
        return value::make_bytes(text);
    const std::uint64_t n = ascii ? text.size() : unicode::code_point_count(text);
    const std::uint64_t least = least_output(codec, n, text.size());
    QV_TRY(value::check_room(least));
    std::string out;
    out.reserve(least);
    RoomCheck room;
    if (codec == Codec::Utf16) put_unit16(out, 0xFEFF, false);
    if (codec == Codec::Utf32) put_unit32(out, 0xFEFF, false);
    if (codec == Codec::UnicodeEscape) {
        for (std::size_t pos = 0; pos < text.size();) {
            QV_TRY(room(out));
            const char32_t c = unicode::decode(text, pos);
            if (c == '\t')
                out += "\\t";
            else if (c == '\n')
                out += "\\n";
            else if (c == '\r')
                out += "\\r";
            else if (c == '\\')
                out += "\\\\";
            else if (c >= 0x20 && c < 0x7F)
                out.push_back(static_cast<char>(c));
            else
                append_escape(out, c);
        }
        return value::make_bytes(out);
    }
    if (codec == Codec::RawUnicodeEscape) {
        for (std::size_t pos = 0; pos < text.size();) {
            QV_TRY(room(out));
            const char32_t c = unicode::decode(text, pos);
            if (c < 0x100)
                out.push_back(static_cast<char>(c));
            else
                append_escape(out, c);
        }
        return value::make_bytes(out);
    }
    Handler handler = find_handler(errors);
    // The UTF-16 and UTF-32 encoders hand one character at a time to the handler; the others
    // the whole run of characters they cannot encode.
    const bool wide = codec != Codec::Utf8 && codec != Codec::Ascii && codec != Codec::Latin1 &&
                      codec != Codec::Cp1252;
    std::size_t i = 0, pos = 0;
    // The walk over the text is charged as well as the output, for handlers that write nothing.
    value::ChunkWork work;
    while (pos < text.size()) {
        QV_TRY(room(out));
        QV_TRY(work.at(pos));
        // The encodable characters to the end of this chunk go out without a check each: the
        // chunk's output is a few kilobytes at most.
        const std::size_t stop = std::min(text.size(), pos + value::WORK_CHUNK);
        std::size_t end = pos;
        char32_t first = 0;
        bool stopped = false;
        // The chunk's output goes to a buffer of room for four bytes per byte of text, ASCII
        // and Latin-1's two-byte characters byte by byte.
        char buffer[4 * value::WORK_CHUNK];
        char* written = buffer;
        if (codec == Codec::Latin1 || codec == Codec::Ascii) {
            while (pos < stop) {
                const auto b = static_cast<unsigned char>(text[pos]);
                if (b < 0x80) {
                    *written++ = static_cast<char>(b);
                    ++pos;
                } else if (codec == Codec::Latin1 && (b == 0xC2 || b == 0xC3)) {
                    *written++ = static_cast<char>(((b & 3) << 6) | (text[pos + 1] & 0x3F));
                    pos += 2;
                } else {
                    break;
                }
                ++i;
            }
        }
        while (pos < stop) {
            end = pos;
            first = next_code_point(text, end);
            if (!encodable(codec, first)) {
                stopped = true;
                break;
            }
            written = write_encoded(written, codec, first);
            pos = end;
            ++i;
        }
        out.append(buffer, written);
        if (!stopped) continue;
        // The run [i, j) of code points, bytes [pos, end).
        std::size_t j = i + 1;
        while (!wide && end < text.size()) {
            QV_TRY(work.at(end));
            std::size_t after = end;
            if (encodable(codec, next_code_point(text, after))) break;
            end = after;
            ++j;
        }
        switch (handler) {
        case Handler::Unknown: return unknown_handler(errors);
        case Handler::Strict: break;
        case Handler::Ignore:
            i = j;
            pos = end;
            continue;
        case Handler::Replace:
            if (!wide) {
                out.append(j - i, '?');
                i = j;
            }
            for (; i < j; ++i) {
                QV_TRY(room(out));
                put_encoded(out, codec, '?');
            }
            pos = end;
            continue;
        case Handler::BackslashReplace:
        case Handler::XmlCharRefReplace:
            // The escapes go out a batch at a time through a buffer: ten characters at most
            // for each, four bytes each in the wide codecs.
            while (i < j) {
                QV_TRY(room(out));
                char batch[ESCAPE_BATCH * 10 * 4];
                char* written = batch;
                for (const std::size_t last = std::min(j, i + ESCAPE_BATCH); i < last; ++i) {
                    const char32_t c = next_code_point(text, pos);
                    char rep[16];
                    char* end_of_rep = rep;
                    if (handler == Handler::XmlCharRefReplace) {
                        *end_of_rep++ = '&';
                        *end_of_rep++ = '#';
                        end_of_rep = std::to_chars(end_of_rep, rep + sizeof rep - 1,
                                                   static_cast<std::uint32_t>(c))
                                         .ptr;
                        *end_of_rep++ = ';';
                    } else {
                        end_of_rep = put_escape(rep, c);
                    }
                    for (const char* r = rep; r != end_of_rep; ++r)
                        written =
                            wide ? write_encoded(written, codec, static_cast<unsigned char>(*r))
                                 : (*written = *r, written + 1);
                }
                out.append(batch, written);
            }
            continue;
        case Handler::NameReplace:
            for (; i < j; ++i) {
                QV_TRY(room(out));
                const char32_t c = unicode::decode(text, pos);
                for (char r : name_escape(c))
                    put_encoded(out, codec, static_cast<unsigned char>(r));
            }
            continue;
        case Handler::SurrogateEscape:
            // Escaped bytes (U+DC80..U+DCFF) go back out as bytes; the rest of the run from
            // the first other character is the error. A single byte is no whole code unit of
            // UTF-16 or UTF-32, so there the character stays an error.
            if (wide) break;
            while (i < j) {
                QV_TRY(room(out));
                std::size_t after = pos;
                const char32_t c = unicode::decode(text, after);
                if (c < 0xDC80 || c > 0xDCFF) break;
                out.push_back(static_cast<char>(c - 0xDC00));
                pos = after;
                ++i;
            }
            if (i == j) continue;
            break;
        case Handler::SurrogatePass:
            if (codec != Codec::Ascii && codec != Codec::Latin1 && codec != Codec::Cp1252) {
                for (; i < j; ++i) {
                    QV_TRY(room(out));
                    const char32_t c = unicode::decode(text, pos);
                    if (codec == Codec::Utf16 || codec == Codec::Utf16Le || codec == Codec::Utf16Be)
                        put_unit16(out, c, codec == Codec::Utf16Be);
                    else
                        put_encoded(out, codec, c);
                }
                continue;
            }
            break;
        }
        std::size_t at = pos;
        const char32_t c = unicode::decode(text, at);
        std::string where = j - i == 1 ? fill("character '{}' in position {}", char_escape(c), i)
                                       : fill("characters in position {}-{}", i, j - 1);
        return unicode_error(Exc::UnicodeEncodeError,
                             fill("'{}' codec can't encode {}: {}", message_name(codec), where,
                                  encode_reason(codec)),
                             codec, value::make_str(text), i, j, encode_reason(codec));
    }
    return value::make_bytes(out);
}

// One step of a decoder: a code point and the next position, or a malformed range.
struct Step {
    std::optional<char32_t> cp;
    std::size_t end;
    const char* reason = nullptr;
};

Step utf8_step(std::string_view s, std::size_t p) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char b0 = byte(p);
    if (b0 < 0x80) return {b0, p + 1};
    if (b0 < 0xC2 || b0 > 0xF4) return {std::nullopt, p + 1, "invalid start byte"};
    std::size_t n = b0 < 0xE0 ? 2 : b0 < 0xF0 ? 3 : 4;
    char32_t cp = b0 & (n == 2 ? 0x1F : n == 3 ? 0x0F : 0x07);
    for (std::size_t i = 1; i < n; ++i) {
        if (p + i >= s.size()) return {std::nullopt, s.size(), "unexpected end of data"};
        unsigned char b = byte(p + i);
        unsigned lo = 0x80, hi = 0xBF;
        if (i == 1) {
            if (b0 == 0xE0) lo = 0xA0;
            if (b0 == 0xED) hi = 0x9F;
            if (b0 == 0xF0) lo = 0x90;
            if (b0 == 0xF4) hi = 0x8F;
        }
        if (b < lo || b > hi) return {std::nullopt, p + i, "invalid continuation byte"};
        cp = (cp << 6) | (b & 0x3F);
    }
    return {cp, p + n};
}

Step utf16_step(std::string_view s, std::size_t p, bool big) {
    auto unit = [&](std::size_t i) {
        unsigned a = static_cast<unsigned char>(s[i]), b = static_cast<unsigned char>(s[i + 1]);
        return big ? (a << 8) | b : (b << 8) | a;
    };
    if (p + 1 >= s.size()) return {std::nullopt, s.size(), "truncated data"};
    unsigned u = unit(p);
    if (u < 0xD800 || u > 0xDFFF) return {u, p + 2};
    if (u >= 0xDC00) return {std::nullopt, p + 2, "illegal encoding"};
    if (p + 3 >= s.size()) return {std::nullopt, s.size(), "unexpected end of data"};
    unsigned v = unit(p + 2);
    if (v < 0xDC00 || v > 0xDFFF) return {std::nullopt, p + 2, "illegal UTF-16 surrogate"};
    return {0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00), p + 4};
}

Step utf32_step(std::string_view s, std::size_t p, bool big) {
    if (p + 3 >= s.size()) return {std::nullopt, s.size(), "truncated data"};
    char32_t c = 0;
    for (int i = 0; i < 4; ++i) {
        char32_t b = static_cast<unsigned char>(s[p + (big ? i : 3 - i)]);
        c = (c << 8) | b;
    }
    if (c > 0x10FFFF) return {std::nullopt, p + 4, "code point not in range(0x110000)"};
    if (is_surrogate(c))
        return {std::nullopt, p + 4, "code point in surrogate code point range(0xd800, 0xe000)"};
    return {c, p + 4};
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// \N{NAME}: a character by its Unicode name or one of its aliases, in any letter case.
Step name_step(std::string_view s, std::size_t p) {
    constexpr const char* MALFORMED = "malformed \\N character escape";
    if (p + 2 >= s.size() || s[p + 2] != '{') return {std::nullopt, p + 2, MALFORMED};
    const std::size_t close = s.find('}', p + 3);
    if (close == std::string_view::npos) return {std::nullopt, s.size(), MALFORMED};
    if (close == p + 3) return {std::nullopt, p + 3, MALFORMED};
    if (const auto c = unicode::code_point_by_name(s.substr(p + 3, close - p - 3)))
        return {*c, close + 1};
    return {std::nullopt, close + 1, "unknown Unicode character name"};
}

// A backslash escape at `p` of the escape codecs; `raw` knows only \u and \U. A step without
// a code point and without a reason writes nothing (a line continuation).
Step escape_step(std::string_view s, std::size_t p, bool raw) {
    unsigned char b = static_cast<unsigned char>(s[p]);
    if (b != '\\') return {b, p + 1};
    if (p + 1 >= s.size()) {
        if (raw) return {b, p + 1};
        return {std::nullopt, p + 1, "\\ at end of string"};
    }
    char e = s[p + 1];
    auto hex = [&](int digits, const char* reason) -> Step {
        char32_t c = 0;
        int i = 0;
        for (; i < digits && p + 2 + i < s.size(); ++i) {
            int d = hex_digit(s[p + 2 + i]);
            if (d < 0) break;
            c = c * 16 + d;
        }
        if (i < digits) return {std::nullopt, p + 2 + i, reason};
        if (c > 0x10FFFF)
            return {std::nullopt, p + 2 + i,
                    raw ? "\\Uxxxxxxxx out of range" : "illegal Unicode character"};
        return {c, p + 2 + i};
    };
    if (e == 'u') return hex(4, "truncated \\uXXXX escape");
    if (e == 'U') return hex(8, "truncated \\UXXXXXXXX escape");
    if (raw) return {b, p + 1};
    switch (e) {
    case '\n': return {std::nullopt, p + 2};
    case '\\': return {'\\', p + 2};
    case '\'': return {'\'', p + 2};
    case '"': return {'"', p + 2};
    case 'a': return {0x07, p + 2};
    case 'b': return {0x08, p + 2};
    case 'f': return {0x0C, p + 2};
    case 'n': return {'\n', p + 2};
    case 'r': return {'\r', p + 2};
    case 't': return {'\t', p + 2};
    case 'v': return {0x0B, p + 2};
    case 'x': return hex(2, "truncated \\xXX escape");
    case 'N': return name_step(s, p);
    default: break;
    }
    if (e >= '0' && e <= '7') {
        char32_t c = 0;
        std::size_t q = p + 1;
        for (int i = 0; i < 3 && q < s.size() && s[q] >= '0' && s[q] <= '7'; ++i, ++q)
            c = c * 8 + (s[q] - '0');
        return {c, q};
    }
    return {'\\', p + 1}; // an unknown escape keeps its backslash
}

Result<Value> decode_in(std::string_view bytes, std::string_view encoding,
                        std::string_view errors) {
    Codec codec = QV_TRY(find_codec(encoding, "decode"));
    Handler handler = find_handler(errors);
    std::size_t p = 0;
    bool big = codec == Codec::Utf16Be || codec == Codec::Utf32Be;
    if (codec == Codec::Utf16) {
        codec = Codec::Utf16Le;
        if (bytes.starts_with("\xFF\xFE"))
            p = 2;
        else if (bytes.starts_with("\xFE\xFF"))
            p = 2, codec = Codec::Utf16Be, big = true;
    } else if (codec == Codec::Utf32) {
        codec = Codec::Utf32Le;
        if (bytes.starts_with(std::string_view("\xFF\xFE\0\0", 4)))
            p = 4;
        else if (bytes.starts_with(std::string_view("\0\0\xFE\xFF", 4)))
            p = 4, codec = Codec::Utf32Be, big = true;
    }
    QV_TRY(value::check_room(bytes.size()));
    std::string out;
    out.reserve(bytes.size());
    RoomCheck room;
    // The walk over the bytes is charged as well as the output, for handlers that write nothing.
    value::ChunkWork work;
    while (p < bytes.size()) {
        QV_TRY(room(out));
        QV_TRY(work.at(p));
        Step st;
        switch (codec) {
        case Codec::Utf8: st = utf8_step(bytes, p); break;
        case Codec::Ascii: {
            unsigned char b = static_cast<unsigned char>(bytes[p]);
            st = b < 0x80 ? Step{b, p + 1} : Step{std::nullopt, p + 1, "ordinal not in range(128)"};
            break;
        }
        case Codec::Latin1: st = {static_cast<unsigned char>(bytes[p]), p + 1}; break;
        case Codec::Cp1252: {
            const std::optional<char32_t> c = cp1252_char(static_cast<unsigned char>(bytes[p]));
            st = c ? Step{c, p + 1} : Step{std::nullopt, p + 1, "character maps to <undefined>"};
            break;
        }
        case Codec::Utf16Le:
        case Codec::Utf16Be: st = utf16_step(bytes, p, big); break;
        case Codec::Utf32Le:
        case Codec::Utf32Be: st = utf32_step(bytes, p, big); break;
        case Codec::UnicodeEscape: st = escape_step(bytes, p, false); break;
        case Codec::RawUnicodeEscape:
            // Only an odd run of backslashes escapes: each pair stands for itself.
            if (bytes.substr(p).starts_with("\\\\")) {
                out += "\\\\";
                p += 2;
                continue;
            }
            st = escape_step(bytes, p, true);
            break;
        default: st = {std::nullopt, p + 1, "?"}; break;
        }
        if (st.cp || !st.reason) {
            if (st.cp) unicode::append_utf8(out, *st.cp);
            p = st.end;
            continue;
        }
        std::size_t end = std::max(st.end, p + 1);
        switch (handler) {
        case Handler::Unknown: return unknown_handler(errors);
        case Handler::Ignore: p = end; continue;
        case Handler::Replace:
            unicode::append_utf8(out, unicode::REPLACEMENT);
            p = end;
            continue;
        case Handler::BackslashReplace:
            for (; p < end; ++p) append_hex(out, 'x', static_cast<unsigned char>(bytes[p]), 2);
            continue;
        case Handler::SurrogateEscape: {
            // The leading bytes of 0x80 and above become U+DC80..U+DCFF; decoding resumes after
            // them, and a range that starts with an ASCII byte stays an error.
            const std::size_t start = p;
            while (p < end && static_cast<unsigned char>(bytes[p]) >= 0x80)
                unicode::append_utf8(out, 0xDC00 + static_cast<unsigned char>(bytes[p++]));
            if (p > start) continue;
            break;
        }
        case Handler::XmlCharRefReplace:
        case Handler::NameReplace:
            return raise_error(Exc::TypeError,
                               "don't know how to handle UnicodeDecodeError in error callback");
        case Handler::SurrogatePass:
            // One surrogate code unit at a time is let through; the codec meets the rest.
            if (const std::size_t unit = codec == Codec::Utf16Le || codec == Codec::Utf16Be   ? 2
                                         : codec == Codec::Utf32Le || codec == Codec::Utf32Be ? 4
                                                                                              : 0;
                unit && p + unit <= bytes.size()) {
                char32_t c = 0;
                for (std::size_t i = 0; i < unit; ++i)
                    c = (c << 8) | static_cast<unsigned char>(bytes[p + (big ? i : unit - 1 - i)]);
                if (is_surrogate(c)) {
                    unicode::append_utf8(out, c);
                    p += unit;
                    continue;
                }
            }
            if (codec == Codec::Utf8 && p + 2 < bytes.size() &&
                static_cast<unsigned char>(bytes[p]) == 0xED &&
                (static_cast<unsigned char>(bytes[p + 1]) & 0xE0) == 0xA0 &&
                (static_cast<unsigned char>(bytes[p + 2]) & 0xC0) == 0x80) {
                out.append(bytes.substr(p, 3));
                p += 3;
                continue;
            }
            break;
        default: break;
        }
        std::string where =
            end - p == 1
                ? fill("byte 0x{} in position {}",
                       fill("{}{}", "0123456789abcdef"[static_cast<unsigned char>(bytes[p]) >> 4],
                            "0123456789abcdef"[static_cast<unsigned char>(bytes[p]) & 15]),
                       p)
                : fill("bytes in position {}-{}", p, end - 1);
        return unicode_error(
            Exc::UnicodeDecodeError,
            fill("'{}' codec can't decode {}: {}", message_name(codec), where, st.reason), codec,
            value::make_bytes(bytes), p, end, st.reason);
    }
    return new_str(out);
}

// CPython decodes and encodes these names on a fast path; every other name goes through the
// codec registry, which words a TypeError or LookupError of the error handler as a failure of
// the codec: "decoding with 'utf-16-le' codec failed (TypeError: ...)".
bool fast_path_name(std::string_view encoding) {
    std::string n;
    for (char c : encoding) n.push_back(c == '_' ? '-' : static_cast<char>(std::tolower(c)));
    for (std::string_view fast : {"utf-8", "utf8", "utf-16", "utf16", "utf-32", "utf32", "latin1",
                                  "latin-1", "iso-8859-1", "iso8859-1", "ascii", "us-ascii"})
        if (n == fast) return true;
    return false;
}

Result<Value> through_registry(Result<Value> r, std::string_view encoding, std::string_view verb) {
    if (r || fast_path_name(encoding)) return r;
    const EvalError& e = r.error();
    if (!e.is_exception() || !e.value().is(Kind::Exception)) return r;
    const std::string_view type = value::exception_type_name(*value::exception_object(e.value()));
    if (type != "TypeError" && type != "LookupError") return r;
    const std::string message = QV_TRY(value::exception_message(e.value()));
    return raise_error(type == "TypeError" ? Exc::TypeError : Exc::LookupError,
                       fill("{} with '{}' codec failed ({}: {})", verb, encoding, type, message));
}

// utf-8-sig: UTF-8 after the signature (a byte order mark), which decoding drops when it is
// there; the errors are UTF-8's, placed in the text or in the bytes after the signature.
constexpr std::string_view UTF8_SIGNATURE = "\xEF\xBB\xBF";

bool is_utf8_sig(std::string_view encoding) {
    return normalize(encoding) == "utf_8_sig";
}

Result<Value> encode_utf8_sig(std::string_view text, std::string_view errors) {
    const Value body = QV_TRY(encode_in(text, "utf-8", errors));
    const std::string_view bytes = value::bytes_view(body);
    QV_TRY(value::check_room(UTF8_SIGNATURE.size() + bytes.size()));
    std::string out;
    out.reserve(UTF8_SIGNATURE.size() + bytes.size());
    out.append(UTF8_SIGNATURE).append(bytes);
    return value::make_bytes(std::move(out));
}

} // namespace

Result<Value> encode_text(std::string_view text, std::string_view encoding,
                          std::string_view errors) {
    if (is_utf8_sig(encoding))
        return through_registry(encode_utf8_sig(text, errors), encoding, "encoding");
    QV_TRY(find_codec(encoding, "encode"));
    return through_registry(encode_in(text, encoding, errors), encoding, "encoding");
}

Result<Value> decode_bytes(std::string_view bytes, std::string_view encoding,
                           std::string_view errors) {
    // Nothing to decode: no codec is looked up, as in CPython.
    if (bytes.empty()) return value::make_str("");
    if (is_utf8_sig(encoding)) {
        if (bytes.starts_with(UTF8_SIGNATURE)) bytes.remove_prefix(UTF8_SIGNATURE.size());
        return through_registry(decode_in(bytes, "utf-8", errors), encoding, "decoding");
    }
    QV_TRY(find_codec(encoding, "decode"));
    return through_registry(decode_in(bytes, encoding, errors), encoding, "decoding");
}

} // namespace quorvane::eval::functions::methods

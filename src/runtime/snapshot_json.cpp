/*
 * Writes strings, integers and floats as JSON text at the end of a caller's string, and reads JSON
 * back by moving one position forward through a text it does not own. peek names the next token
 * without consuming it; the typed readers consume one value or return an error. array, object and
 * record call back for the contents, and a callback must consume exactly one value, since a comma
 * or the closing bracket is looked for next. open and close share a nesting count that bounds the
 * recursion of such callbacks.
 */
#include "runtime/snapshot_json.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "numeric/float_text.hpp"
#include "text/fill.hpp"
#include "text/unicode.hpp"

namespace quorvane::snapshot {

// Bytes from 0x80 up go out unchanged, so UTF-8 text, lone surrogates included, keeps its bytes. A
// control character without a short escape gets four hex digits: 0x1f ends in 001f, from c >> 4 =
// 1 and c & 15 = 15.
void write_json_string(std::string& out, std::string_view text) {
    static constexpr char HEX[] = "0123456789abcdef";
    out += '"';
    for (const char ch : text) {
        // Where char is signed, a byte of 0x80 or more would be negative and pass the test c <
        // 0x20; the cast prevents that.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"': out += "\\\""; continue;
        case '\\': out += "\\\\"; continue;
        case '\b': out += "\\b"; continue;
        case '\f': out += "\\f"; continue;
        case '\n': out += "\\n"; continue;
        case '\r': out += "\\r"; continue;
        case '\t': out += "\\t"; continue;
        default: break;
        }
        if (c < 0x20) {
            out += "\\u00";
            out += HEX[c >> 4];
            out += HEX[c & 15];
        } else {
            out += ch;
        }
    }
    out += '"';
}

void write_json_u64(std::string& out, std::uint64_t n) {
    // The longest 64-bit value takes 20 characters, so to_chars has room and its error code needs
    // no test.
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, n);
    out.append(buf, r.ptr);
}

void write_json_i64(std::string& out, std::int64_t n) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, n);
    out.append(buf, r.ptr);
}

void write_json_i128(std::string& out, __int128 n) {
    // Zero has to leave here, as the digit loop below would write nothing for it.
    if (n >= INT64_MIN && n <= INT64_MAX) return write_json_i64(out, static_cast<std::int64_t>(n));
    // Negating after the cast to unsigned gives 2**127 for the most negative value, where negating
    // the signed value would overflow.
    unsigned __int128 mag =
        n < 0 ? -static_cast<unsigned __int128>(n) : static_cast<unsigned __int128>(n);
    // 2**127 has 39 digits and a sign makes 40. The digits come out lowest first, so the buffer is
    // filled from its end.
    char buf[48];
    char* p = buf + sizeof buf;
    while (mag) {
        *--p = static_cast<char>('0' + static_cast<int>(mag % 10));
        mag /= 10;
    }
    if (n < 0) *--p = '-';
    out.append(p, buf + sizeof buf);
}

void write_json_float(std::string& out, double d) {
    // The sign of a NaN is read from its sign bit, since every ordering comparison with a NaN is
    // false. Its payload bits are not kept.
    if (std::isnan(d)) {
        out += std::signbit(d) ? "\"-nan\"" : "\"nan\"";
        return;
    }
    if (std::isinf(d)) {
        out += d < 0 ? "\"-inf\"" : "\"inf\"";
        return;
    }
    text::append_float_repr(out, d);
}

std::unexpected<EvalError> read_error(std::string message) {
    return fail(error::ErrorKind::RuntimeError, std::move(message));
}

namespace {

bool is_ws(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The length of the generalized UTF-8 sequence at `p` (lone surrogates allowed), 0 when the
// bytes are no such sequence.
std::size_t utf8_sequence(std::string_view s, std::size_t p) {
    // Needs p inside s, as the lead byte is read before the length is tested.
    const auto b0 = static_cast<unsigned char>(s[p]);
    std::size_t n;
    char32_t cp;
    if (b0 < 0x80) return 1;
    if ((b0 & 0xe0) == 0xc0) {
        n = 2;
        cp = b0 & 0x1f;
    } else if ((b0 & 0xf0) == 0xe0) {
        n = 3;
        cp = b0 & 0x0f;
    } else if ((b0 & 0xf8) == 0xf0) {
        n = 4;
        cp = b0 & 0x07;
    } else {
        return 0;
    }
    if (p + n > s.size()) return 0;
    for (std::size_t i = 1; i < n; ++i) {
        const auto b = static_cast<unsigned char>(s[p + i]);
        if ((b & 0xc0) != 0x80) return 0;
        cp = cp << 6 | (b & 0x3f);
    }
    // The smallest code point that needs n bytes. A longer spelling than necessary is refused: the
    // bytes c0 80 decode to 0, which is below MIN[2] = 0x80.
    static constexpr char32_t MIN[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < MIN[n] || cp > 0x10ffff) return 0;
    return n;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

// Counts brackets without checking the grammar, so it expects well-formed JSON in which no closing
// bracket lacks its partner. For `[{"a":[1]},[]]` the result is 3.
std::uint32_t json_depth(std::string_view json) {
    std::uint32_t depth = 0, most = 0;
    bool in_string = false;
    for (std::size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (in_string) {
            // Steps over the escaped character, so that an escaped quote does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            most = std::max(most, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return most;
}

void JsonReader::skip_ws() {
    while (pos_ < text_.size() && is_ws(text_[pos_])) ++pos_;
}

// Judges by the first character alone. The matching reader checks the rest: `nope` peeks as Null,
// and null() then consumes nothing.
JsonReader::Next JsonReader::peek() {
    skip_ws();
    if (pos_ >= text_.size()) return Next::End;
    switch (text_[pos_]) {
    case '{': return Next::Object;
    case '[': return Next::Array;
    case '"': return Next::String;
    case 't': return Next::True;
    case 'f': return Next::False;
    case 'n': return Next::Null;
    case '-': return Next::Number;
    default: break;
    }
    if (text_[pos_] >= '0' && text_[pos_] <= '9') return Next::Number;
    return Next::Other;
}

// On failure the position stays at the character that did not match, past any whitespace. The
// position in messages is pos_ + 4, here and in the other readers.
Result<void> JsonReader::expect(char c) {
    skip_ws();
    if (pos_ < text_.size() && text_[pos_] == c) {
        ++pos_;
        return {};
    }
    if (pos_ >= text_.size()) return read_error(fill("expected `{}` at end of input", c));
    return read_error(fill("expected `{}` at byte {}", c, pos_ + 4));
}

bool JsonReader::accept(char c) {
    skip_ws();
    if (pos_ < text_.size() && text_[pos_] == c) {
        ++pos_;
        return true;
    }
    return false;
}

// The caller must call close() once it has read the closing bracket. With a budget of 127, the
// 128th bracket open at once fails.
Result<void> JsonReader::open(char c) {
    QV_TRY(expect(c));
    if (++depth_ > MAX_JSON_DEPTH) return read_error("recursion limit exceeded");
    return {};
}

Result<std::string> JsonReader::string() {
    skip_ws();
    if (pos_ >= text_.size() || text_[pos_] != '"')
        return read_error(fill("invalid type: expected a string at byte {}", pos_ + 4));
    ++pos_;
    std::string out;
    while (true) {
        if (pos_ >= text_.size()) return read_error("EOF while parsing a string");
        const char c = text_[pos_];
        if (c == '"') {
            ++pos_;
            return out;
        }
        if (static_cast<unsigned char>(c) < 0x20)
            return read_error("control character while parsing a string");
        if (c != '\\') {
            // A run of plain characters at once; other bytes one sequence at a time.
            std::size_t end = pos_;
            // The run stops before a quote, a backslash or a control byte. The tests above ruled
            // these out for the first byte, so the run is never empty and the outer loop advances.
            while (end < text_.size()) {
                const auto b = static_cast<unsigned char>(text_[end]);
                if (b == '"' || b == '\\' || b < 0x20) break;
                if (b < 0x80) {
                    ++end;
                    continue;
                }
                const std::size_t n = utf8_sequence(text_, end);
                if (n == 0) return read_error("invalid UTF-8 in a string");
                end += n;
            }
            out.append(text_.substr(pos_, end - pos_));
            pos_ = end;
            continue;
        }
        if (++pos_ >= text_.size()) return read_error("EOF while parsing a string");
        const char e = text_[pos_++];
        switch (e) {
        case '"': out += '"'; continue;
        case '\\': out += '\\'; continue;
        case '/': out += '/'; continue;
        case 'b': out += '\b'; continue;
        case 'f': out += '\f'; continue;
        case 'n': out += '\n'; continue;
        case 'r': out += '\r'; continue;
        case 't': out += '\t'; continue;
        case 'u': break;
        default: return read_error("invalid escape in a string");
        }
        // Reads four hex digits. On failure it returns -1 and leaves the position alone, which the
        // surrogate step below relies on.
        auto unit = [&]() -> int {
            if (pos_ + 4 > text_.size()) return -1;
            int v = 0;
            for (int i = 0; i < 4; ++i) {
                const int d = hex_digit(text_[pos_ + i]);
                if (d < 0) return -1;
                v = v << 4 | d;
            }
            pos_ += 4;
            return v;
        };
        int u = unit();
        if (u < 0) return read_error("invalid \\u escape in a string");
        char32_t cp = static_cast<char32_t>(u);
        // Two escapes may form one character: d83d and de00 give 0x10000 + (0x3d << 10) + 0x200 =
        // 0x1f600. When the second is no low surrogate the position goes back, so the next round
        // reads it by itself and the lone surrogate is kept.
        if (u >= 0xd800 && u < 0xdc00 && text_.substr(pos_, 2) == "\\u") {
            const std::size_t save = pos_;
            pos_ += 2;
            const int low = unit();
            if (low >= 0xdc00 && low < 0xe000)
                cp = 0x10000 + ((cp - 0xd800) << 10) + (static_cast<char32_t>(low) - 0xdc00);
            else
                pos_ = save;
        }
        unicode::append_utf8(out, cp);
    }
}

Result<bool> JsonReader::boolean() {
    skip_ws();
    // Compares the word alone; characters right behind it are left for the caller's next step to
    // refuse.
    if (text_.substr(pos_, 4) == "true") {
        pos_ += 4;
        return true;
    }
    if (text_.substr(pos_, 5) == "false") {
        pos_ += 5;
        return false;
    }
    return read_error(fill("invalid type: expected a boolean at byte {}", pos_ + 4));
}

bool JsonReader::null() {
    skip_ws();
    if (text_.substr(pos_, 4) != "null") return false;
    pos_ += 4;
    return true;
}

// Checks the JSON grammar and returns a view into the reader's text, valid as long as that text
// lives. Fractions and exponents pass here, and the integer readers refuse them.
Result<std::string_view> JsonReader::number_text() {
    skip_ws();
    const std::size_t start = pos_;
    if (pos_ < text_.size() && text_[pos_] == '-') ++pos_;
    auto digits = [&] {
        const std::size_t s = pos_;
        while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') ++pos_;
        return pos_ - s;
    };
    const std::size_t int_start = pos_;
    // A leading zero must stand alone: 0 and 0.5 pass, 01 does not. This failure puts the position
    // back to the start; the later ones do not.
    if (digits() == 0 || (text_[int_start] == '0' && pos_ - int_start > 1)) {
        pos_ = start;
        return read_error(fill("invalid type: expected a number at byte {}", start + 4));
    }
    if (pos_ < text_.size() && text_[pos_] == '.') {
        ++pos_;
        if (digits() == 0) return read_error("invalid number");
    }
    if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
        ++pos_;
        if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
        if (digits() == 0) return read_error("invalid number");
    }
    return text_.substr(start, pos_ - start);
}

Result<std::int64_t> JsonReader::i64() {
    const std::string_view t = QV_TRY(number_text());
    std::int64_t v;
    auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    // from_chars stops at a point or an exponent, so 1.0 and 1e3 fail the end test although they
    // are whole numbers.
    if (r.ec != std::errc() || r.ptr != t.data() + t.size())
        return read_error(fill("invalid value: {}, expected a signed 64-bit integer", t));
    return v;
}

Result<__int128> JsonReader::i128() {
    const std::string_view t = QV_TRY(number_text());
    const bool negative = t[0] == '-';
    // The magnitude may reach 2**127, the most negative value's.
    constexpr unsigned __int128 LIMIT = static_cast<unsigned __int128>(1) << 127;
    unsigned __int128 mag = 0;
    for (const char c : t.substr(negative)) {
        const auto digit = static_cast<unsigned>(c - '0');
        // The bound is tested before the multiplication, so mag stays at or below 2**127. A point
        // or an exponent letter fails the digit test.
        if (c < '0' || c > '9' || mag > (LIMIT - digit) / 10)
            return read_error(fill("invalid value: {}, expected a signed 128-bit integer", t));
        mag = mag * 10 + digit;
    }
    if (!negative && mag == LIMIT)
        return read_error(fill("invalid value: {}, expected a signed 128-bit integer", t));
    // Negating 2**127 in unsigned arithmetic leaves its bits unchanged, and those are the bits of
    // the most negative value.
    return negative ? static_cast<__int128>(-mag) : static_cast<__int128>(mag);
}

Result<std::uint64_t> JsonReader::u64() {
    const std::string_view t = QV_TRY(number_text());
    std::uint64_t v;
    auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    // Every minus sign is refused, so -0 is an error too.
    if (t[0] == '-' || r.ec != std::errc() || r.ptr != t.data() + t.size())
        return read_error(fill("invalid value: {}, expected an unsigned 64-bit integer", t));
    return v;
}

Result<std::uint32_t> JsonReader::u32() {
    const std::uint64_t v = QV_TRY(u64());
    if (v > UINT32_MAX)
        return read_error(fill("invalid value: {}, expected an unsigned 32-bit integer", v));
    return static_cast<std::uint32_t>(v);
}

Result<double> JsonReader::number() {
    const std::string_view t = QV_TRY(number_text());
    double d;
    auto r = std::from_chars(t.data(), t.data() + t.size(), d);
    // For an out-of-range text from_chars leaves d unset but still consumes the whole number, so
    // this test passes. strtod then makes 1e999 infinity and 1e-999 zero.
    if (r.ptr != t.data() + t.size()) return read_error(fill("invalid number {}", t));
    // Out-of-range texts read as the infinity or zero they round to.
    if (r.ec == std::errc::result_out_of_range) d = std::strtod(std::string(t).c_str(), nullptr);
    return d;
}

Result<double> named_float(std::string_view text) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    if (text == "nan") return nan;
    if (text == "-nan") return -nan;
    if (text == "inf") return inf;
    if (text == "-inf") return -inf;
    return read_error(fill("invalid float \"{}\"", text));
}

Result<double> JsonReader::float_number() {
    if (peek() != Next::String) return number();
    return named_float(QV_TRY(string()));
}

// Passes itself to object and array, so a dropped value is checked by the same readers and nesting
// limit as one that is kept.
Result<void> JsonReader::skip() {
    switch (peek()) {
    case Next::Object: return object([&](std::string) { return skip(); });
    case Next::Array: return array([&] { return skip(); });
    case Next::String: QV_TRY(string()); return {};
    case Next::Number: QV_TRY(number_text()); return {};
    case Next::True:
    case Next::False: QV_TRY(boolean()); return {};
    case Next::Null:
        if (null()) return {};
        break;
    case Next::End: return read_error("EOF while parsing a value");
    case Next::Other: break;
    }
    return read_error(fill("expected a value at byte {}", pos_ + 4));
}

bool JsonReader::at_end() {
    skip_ws();
    return pos_ == text_.size();
}

// The empty array is taken apart first, because the loop reads an element before it looks for a
// comma.
Result<void> JsonReader::array(const std::function<Result<void>()>& read_element) {
    QV_TRY(open('['));
    if (!accept(']')) {
        do {
            QV_TRY(read_element());
        } while (accept(','));
        QV_TRY(expect(']'));
    }
    close();
    return {};
}

// Keys are decoded before the callback gets them, so an escaped spelling equals the plain one.
// Repeated keys are passed on, and read_member decides about them.
Result<void> JsonReader::object(const std::function<Result<void>(std::string)>& read_member) {
    QV_TRY(open('{'));
    if (!accept('}')) {
        do {
            std::string key = QV_TRY(string());
            QV_TRY(expect(':'));
            QV_TRY(read_member(std::move(key)));
        } while (accept(','));
        QV_TRY(expect('}'));
    }
    close();
    return {};
}

// `required` and `seen` need an entry for each field, and `seen` must start out false: an entry
// already true counts as a duplicate in the object form.
Result<void> JsonReader::record(std::string_view record_name,
                                std::span<const std::string_view> fields,
                                std::span<const bool> required, std::size_t array_min,
                                const std::function<Result<void>(std::size_t)>& read_field,
                                std::span<bool> seen) {
    const Next next = peek();
    if (next == Next::Array) {
        std::size_t count = 0;
        QV_TRY(array([&]() -> Result<void> {
            if (count >= fields.size())
                return read_error(fill("invalid length, expected {}", record_name));
            seen[count] = true;
            return read_field(count++);
        }));
        // The array form does not look at `required`, so array_min has to cover the fields a
        // caller relies on.
        if (count < array_min)
            return read_error(fill("invalid length {}, expected {}", count, record_name));
        return {};
    }
    if (next != Next::Object)
        return read_error(fill("invalid type: expected {} at byte {}", record_name, pos_ + 4));
    QV_TRY(object([&](std::string key) -> Result<void> {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (fields[i] != key) continue;
            if (seen[i]) return read_error(fill("duplicate field `{}`", key));
            seen[i] = true;
            return read_field(i);
        }
        return skip();
    }));
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (required[i] && !seen[i]) return read_error(fill("missing field `{}`", fields[i]));
    return {};
}

} // namespace quorvane::snapshot

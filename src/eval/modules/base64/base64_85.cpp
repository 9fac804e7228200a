// Five base-85 digits for each four bytes, most significant first: Ascii85 with the digits '!'
// to 'u' (and 'z' for four zero bytes), Base85 with RFC 1924's alphabet. A last group of fewer
// bytes is padded with zeros and its digits cut to one more than its bytes, as CPython does.
#include "eval/modules/base64/base64_85.hpp"

#include <algorithm>

#include "eval/api/arguments.hpp"
#include "eval/api/signature.hpp"
#include "eval/classes/builtin_bases.hpp"
#include "eval/operators.hpp"
#include "objects/bytes_object.hpp"
#include "objects/exception_value.hpp"
#include "runtime/check_point.hpp"
#include "runtime/memory.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"

namespace quorvane::eval::modules::base64 {

namespace {

// Converts bytes to base-85 text and back for four Python-callable functions. Both encoders read
// their input through base64_encoder_input and share encode85, where an empty alphabet selects
// Ascii85; a85encode then frames and wraps the finished text. The decoders have separate loops:
// a85decode goes character by character, since 'z', 'y' and ignored characters break a fixed grid,
// while b85decode takes hunks of five. Both fill a short tail with the highest digit and cut the
// surplus bytes at the end. A character's index in this alphabet is its digit value, so the order
// must stay.
constexpr std::string_view BASE85 =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz!#$%&()*+-;<=>?@^_`{|}~";

// The digits of `data` in the alphabet `digits` (Ascii85's when it is empty, from '!'), with
// 'z' for a zero group and, when `fold_spaces`, 'y' for four spaces, in Ascii85.
// Room for the whole output is checked first, and the walk is charged as it goes.
Result<std::string> encode85(std::string_view data, std::string_view digits, bool pad,
                             bool fold_spaces) {
    // Ascii85 digits are consecutive characters, so no table is needed: digit 84 is '!' + 84,
    // which is 'u'.
    const bool ascii85 = digits.empty();
    auto digit = [&](std::uint32_t d) { return ascii85 ? static_cast<char>('!' + d) : digits[d]; };
    // An upper bound: five bytes reserve ten characters though only seven come out unpadded, and
    // 'z' or 'y' shorten the text further.
    const std::size_t size = (data.size() + 3) / 4 * 5;
    QV_TRY(value::check_room(size + value::STR_BASE));
    std::string out;
    out.reserve(size);
    // Bytes missing from the last group; the outer % 4 turns 4 into 0 for whole groups. Five bytes
    // give 3, eight give 0.
    const std::size_t padding = (4 - data.size() % 4) % 4;
    value::ChunkWork work;
    for (std::size_t i = 0; i < data.size(); i += 4) {
        QV_TRY(work.at(i));
        // The bytes form one big-endian number; missing ones enter as zeros at the low end, so the
        // real bytes keep the leading digits.
        std::uint32_t word = 0;
        for (std::size_t k = 0; k < 4; ++k)
            word = word << 8 | (i + k < data.size() ? static_cast<unsigned char>(data[i + k]) : 0u);
        std::string group;
        if (ascii85 && word == 0) {
            group = "z";
        } else if (ascii85 && fold_spaces && word == 0x20202020) {
            // Only four real spaces get here: a short group ends in zero bytes and cannot equal
            // 0x20202020.
            group = "y";
        } else {
            // Remainders come out least significant first, so the array is filled from its end. A
            // word of 86 is 1 * 85 + 1 and ends in two digits of value 1.
            char five[5];
            for (int k = 4; k >= 0; --k, word /= 85) five[k] = digit(word % 85);
            group.assign(five, 5);
        }
        if (i + 4 >= data.size() && padding && !pad) {
            // A 'z' has no digits to cut, so it is spelled out first: a single zero byte becomes
            // "!!!!!" and then "!!". Resizing "z" itself would append NUL characters. With `pad`
            // set the group stays whole.
            if (group == "z") group = std::string(5, digit(0));
            group.resize(5 - padding);
        }
        out += group;
    }
    return out;
}

template <typename T>
Result<bool> flag(const T* v) {
    // A null pointer stands for an argument that was not given, and reads as false.
    return v ? truthy(*v) : Result<bool>(false);
}

Result<std::int64_t> count(const Value* v) {
    // An argument not given counts as 0, which a85encode takes as no wrapping.
    return v ? index_arg(*v) : Result<std::int64_t>(0);
}

} // namespace

Result<std::string_view> base64_encoder_input(const Value& given) {
    const Value& v = classes::without_body(given);
    // The check runs on the value without_body returns, but the error below names the type of the
    // value as passed.
    if (bytes_like(v)) return bytes_arg(v);
    return value::raise_error(
        Exc::TypeError,
        fill("memoryview: a bytes-like object is required, not '{}'", value::type_name(given)));
}

// a85encode(b, *, foldspaces=False, wrapcol=0, pad=False, adobe=False).
Result<Value> a85encode(const Args& args) {
    static constexpr Signature SIG{
        "a85encode", "b, *, foldspaces=False, wrapcol=0, pad=False, adobe=False", Wording::Python};
    const Bound<5> out = QV_TRY(bind<5>(SIG, args));
    const std::string_view data = QV_TRY(base64_encoder_input(*out[0]));
    const bool adobe = QV_TRY(flag(out[4]));
    std::int64_t wrapcol = QV_TRY(count(out[2]));
    std::string text = QV_TRY(encode85(data, "", QV_TRY(flag(out[3])), QV_TRY(flag(out[1]))));
    // Added before wrapping, so the opening marker counts towards the width of the first line.
    if (adobe) text = "<~" + text;
    if (wrapcol) {
        // Negative widths become 1. With `adobe` the least width is 2, so that neither "<~" nor
        // "~>" is split between lines.
        wrapcol = std::max<std::int64_t>(adobe ? 2 : 1, wrapcol);
        const auto width = static_cast<std::size_t>(wrapcol);
        QV_TRY(value::check_room(text.size() + text.size() / width + 2 + value::STR_BASE));
        std::string wrapped;
        wrapped.reserve(text.size() + text.size() / width + 2);
        std::size_t last = 0;
        value::ChunkWork work;
        for (std::size_t i = 0; i < text.size(); i += width) {
            QV_TRY(work.at(i));
            if (i) wrapped += '\n';
            // After the loop this holds the length of the final line, which decides where the end
            // marker goes.
            last = std::min(width, text.size() - i);
            wrapped.append(text, i, width);
        }
        // The end marker must fit the width too: at width 4 a last line of two characters takes
        // it, while one of three gets a newline first.
        if (adobe && last + 2 > width) wrapped += '\n';
        text = std::move(wrapped);
    }
    if (adobe) text += "~>";
    return value::make_bytes(text);
}

// a85decode(b, *, foldspaces=False, adobe=False, ignorechars=b' \t\n\r\v').
Result<Value> a85decode(const Args& args) {
    static constexpr Signature SIG{
        "a85decode", "b, *, foldspaces=False, adobe=False, ignorechars=b' \\t\\n\\r\\v'",
        Wording::Python};
    const Bound<4> out = QV_TRY(bind<4>(SIG, args));
    std::string_view text = QV_TRY(base64_decoder_input(*out[0]));
    const bool fold_spaces = QV_TRY(flag(out[1]));
    const std::string_view ignore =
        out[3] ? QV_TRY(bytes_arg(classes::without_body(*out[3]))) : std::string_view(" \t\n\r\v");
    if (QV_TRY(flag(out[2]))) {
        // The end marker is required, the opening one optional.
        if (!text.ends_with("~>"))
            return value::raise_error(Exc::ValueError,
                                      "Ascii85 encoded byte sequences must end with b'~>'");
        text.remove_suffix(2);
        if (text.starts_with("<~")) text.remove_prefix(2);
    }
    std::string decoded;
    // Five digits can reach 85^5 - 1 = 4437053124, beyond 32 bits; the wider type lets put() see
    // the overflow instead of a wrapped value.
    std::uint64_t acc = 0;
    int digits = 0;
    auto put = [&](std::uint64_t word) -> Result<void> {
        if (word > UINT32_MAX) return value::raise_error(Exc::ValueError, "Ascii85 overflow");
        for (int k = 3; k >= 0; --k) decoded += static_cast<char>(word >> (8 * k));
        return {};
    };
    QV_TRY(value::check_room(2 * text.size() + value::STR_BASE));
    // Four 'u' digits complete any unfinished group. After whole groups they stay pending as four
    // digits that are never written.
    const std::string padded = std::string(text) + "uuuu";
    // 'z' and 'y' give four bytes for one: the output is checked against the limit as it grows.
    value::ChunkWork work;
    for (std::size_t i = 0; i < padded.size(); ++i) {
        QV_TRY(work.at(i));
        if ((i & 0xFFFF) == 0) QV_TRY(value::keep_text_room(decoded));
        const char x = padded[i];
        if (x >= '!' && x <= 'u') {
            acc = acc * 85 + static_cast<std::uint64_t>(x - '!');
            if (++digits == 5) {
                QV_TRY(put(acc));
                acc = 0;
                digits = 0;
            }
        } else if (x == 'z' || (fold_spaces && x == 'y')) {
            // The short forms stand for a whole group, so they are valid only between groups.
            if (digits)
                return value::raise_error(Exc::ValueError,
                                          fill("{} inside Ascii85 5-tuple", std::string(1, x)));
            decoded += x == 'z' ? std::string(4, '\0') : std::string(4, ' ');
        } else if (ignore.find(x) == std::string_view::npos) {
            // Digits and short forms are matched before `ignore` is consulted, so listing one of
            // them there does not make it skipped.
            return value::raise_error(Exc::ValueError,
                                      fill("Non-Ascii85 digit found: {}", std::string(1, x)));
        }
    }
    // With two digits left over, three of the 'u's finish the group and one stays pending: digits
    // is 1, three bytes are cut and one is kept. With none left over digits is 4 and nothing is
    // cut.
    decoded.resize(decoded.size() - static_cast<std::size_t>(4 - digits));
    return value::make_bytes(decoded);
}

// b85encode(b, pad=False).
Result<Value> b85encode(const Args& args) {
    static constexpr Signature SIG{"b85encode", "b, pad=False", Wording::Python};
    const Bound<2> out = QV_TRY(bind<2>(SIG, args));
    const std::string_view data = QV_TRY(base64_encoder_input(*out[0]));
    // A non-empty alphabet switches off the 'z' and 'y' forms in encode85.
    return value::make_bytes(QV_TRY(encode85(data, BASE85, QV_TRY(flag(out[1])), false)));
}

// b85decode(b).
Result<Value> b85decode(const Args& args) {
    static constexpr Signature SIG{"b85decode", "b", Wording::Python};
    const std::string_view text = QV_TRY(base64_decoder_input(*QV_TRY(one(SIG, args))));
    // Characters missing from the last hunk, and also the number of surplus bytes cut at the end:
    // seven characters give 3.
    const std::size_t padding = (5 - text.size() % 5) % 5;
    QV_TRY(value::check_room(text.size() + padding + (text.size() + padding) / 5 * 4 +
                             2 * value::STR_BASE));
    // '~' is digit 84, the highest. The encoder dropped low digits, so filling with zeros would
    // land below the original: "K>" from the byte 0x41 would decode to 0x40, while two digits
    // followed by 84s give 0x41 again.
    const std::string padded = std::string(text) + std::string(padding, '~');
    std::string decoded;
    decoded.reserve(padded.size() / 5 * 4);
    // The value of each digit, -1 for other bytes.
    int values[256];
    std::fill(std::begin(values), std::end(values), -1);
    for (std::size_t k = 0; k < BASE85.size(); ++k)
        values[static_cast<unsigned char>(BASE85[k])] = static_cast<int>(k);
    value::ChunkWork work;
    for (std::size_t i = 0; i < padded.size(); i += 5) {
        QV_TRY(work.at(i));
        std::uint64_t acc = 0;
        for (std::size_t j = i; j < i + 5; ++j) {
            const int d = values[static_cast<unsigned char>(padded[j])];
            // The filler is always a valid digit, so the position reported lies within the
            // caller's text.
            if (d < 0)
                return value::raise_error(Exc::ValueError,
                                          fill("bad base85 character at position {}", j));
            acc = acc * 85 + static_cast<std::uint64_t>(d);
        }
        // Five valid digits can still exceed four bytes, as "~~~~~" does; `acc` has 64 bits to
        // hold that.
        if (acc > UINT32_MAX)
            return value::raise_error(Exc::ValueError,
                                      fill("base85 overflow in hunk starting at byte {}", i));
        for (int k = 3; k >= 0; --k) decoded += static_cast<char>(acc >> (8 * k));
    }
    // Seven characters were filled to ten and gave eight bytes; cutting three leaves five.
    decoded.resize(decoded.size() - padding);
    return value::make_bytes(decoded);
}

} // namespace quorvane::eval::modules::base64

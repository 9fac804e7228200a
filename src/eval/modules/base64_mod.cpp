// base64: the standard and URL-safe Base64 alphabets and Base16, with the binascii.Error texts
// CPython's decoder gives for bad input.
#include "eval/builtin_bases.hpp"
#include "eval/exception_types.hpp"
#include "eval/functions/builtins_support.hpp"
#include "eval/modules/modules.hpp"
#include "objects/exception_value.hpp"
#include "objects/records.hpp"
#include "objects/str_object.hpp"
#include "text/fill.hpp"
#include "text/unicode.hpp"
#include "text/value_text.hpp"

namespace quorvane::eval::modules {

namespace {

// Converts bytes to Base64 and Base16 text and back for Python callers. The entry functions check
// their arguments, take a view of the input through bytes_arg, and either hand it to encode64 or
// decode64 with a 64-character alphabet or do the hex work themselves. A character's position in
// the alphabet is its six-bit value, so encoding indexes the string and decoding searches it; the
// variants differ only at positions 62 and 63. The pad '=' is not in this table, and both
// directions treat it separately. Bad input comes back as a failed result holding a Python
// exception.
constexpr std::string_view STANDARD =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

EvalError binascii_error(std::string message) {
    return value::raise_new(Exc::BinasciiError, std::move(message));
}

// The bytes of a bytes-like argument; `text` also accepts an ASCII str, as the decoders do.
Result<std::string_view> bytes_arg(const Value& given, bool text) {
    const Value& v = without_body(given);
    if (v.is(Kind::Bytes)) return value::bytes_view(v);
    // The view borrows the bytearray's own buffer, so it must be used up before that object can
    // change or go away.
    if (v.is(Kind::ByteArray)) return std::string_view(v.as<value::ByteArrayBody>()->bytes);
    if (text && v.is(Kind::String)) {
        if (!unicode::is_ascii(value::name_text(v)))
            return value::raise_error(Exc::ValueError,
                                      "string argument should contain only ASCII characters");
        return value::name_text(v);
    }
    if (text)
        return value::raise_error(Exc::TypeError, fill("argument should be a bytes-like object or "
                                                       "ASCII string, not '{}'",
                                                       value::type_name(v)));
    return value::raise_error(
        Exc::TypeError, fill("a bytes-like object is required, not '{}'", value::type_name(v)));
}

// The alphabet with its last two characters replaced by `altchars` when given.
Result<std::string> alphabet(const std::optional<Value>& altchars) {
    std::string a(STANDARD);
    if (altchars && !altchars->is_none()) {
        const std::string_view alt = QV_TRY(bytes_arg(*altchars, true));
        if (alt.size() != 2)
            return value::raise_error(Exc::ValueError,
                                      fill("invalid altchars: {}", QV_TRY(value::repr(*altchars))));
        // Positions 62 and 63 hold '+' and '/' in the standard table. With altchars "-_" the value
        // 62 is written as '-' and 63 as '_'.
        a[62] = alt[0];
        a[63] = alt[1];
    }
    return a;
}

// Takes three bytes at a time as 24 bits and splits them into four six-bit indexes. "Ma" is 0x4D
// 0x61, filled up with a zero byte to 0x4D6100, which gives 19, 22, 4 and a pad: "TWE=". Empty
// data gives empty text.
std::string encode64(std::string_view data, std::string_view abc) {
    std::string out;
    for (std::size_t i = 0; i < data.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, data.size() - i);
        std::uint32_t chunk = 0;
        for (std::size_t j = 0; j < 3; ++j)
            chunk = chunk << 8 | (j < n ? static_cast<unsigned char>(data[i + j]) : 0u);
        // n input bytes fill n + 1 characters and the rest of the four are pads, so a last single
        // byte gives two characters and two pads.
        for (std::size_t j = 0; j < 4; ++j) out += j <= n ? abc[(chunk >> (18 - 6 * j)) & 63] : '=';
    }
    return out;
}

// CPython's lenient decoder: characters outside the alphabet are skipped, a complete pad ends
// the input, and an unfinished quad is an error.
Result<std::string> decode64(std::string_view text, std::string_view abc) {
    std::string out;
    int quad = 0, pads = 0;
    std::uint32_t bits = 0;
    std::size_t data_chars = 0;
    for (char c : text) {
        if (c == '=') {
            // A pad counts only once the quad holds two characters; before that the && leaves pads
            // alone. Two characters then need two pads (2 + 2) and three need one (3 + 1). Text
            // after the completing pad is not read.
            if (quad >= 2 && quad + ++pads >= 4) {
                // The bits of the padded quad: one byte after two characters, two after three.
                if (quad == 2) out += static_cast<char>(bits >> 4);
                if (quad == 3) {
                    out += static_cast<char>(bits >> 10);
                    out += static_cast<char>(bits >> 2);
                }
                quad = 0;
                break;
            }
            continue;
        }
        const std::size_t v = abc.find(c);
        if (v == std::string_view::npos) continue;
        ++data_chars;
        // A data character cancels the pads before it: in "QQ=Q=" the first pad is dropped at the
        // third Q, and the last pad completes a quad of three.
        pads = 0;
        bits = bits << 6 | static_cast<std::uint32_t>(v);
        if (++quad == 4) {
            out += static_cast<char>(bits >> 16);
            out += static_cast<char>(bits >> 8);
            out += static_cast<char>(bits);
            quad = 0;
            bits = 0;
        }
    }
    // One character carries six bits, less than a byte, so no padding could complete it. "QQQQQ"
    // decodes its first four and fails here with a count of 5.
    if (quad == 1)
        return fail(binascii_error(fill("Invalid base64-encoded string: number of data characters "
                                        "({}) cannot be 1 more than a multiple of 4",
                                        data_chars)));
    if (quad != 0) return fail(binascii_error("Incorrect padding"));
    return out;
}

Result<Value> b64encode(Args args) {
    static constexpr std::string_view NAMES[] = {"s", "altchars"};
    std::optional<Value> out[2];
    QV_TRY(functions::bind_args("b64encode", args, NAMES, 1, out));
    return value::make_bytes(encode64(QV_TRY(bytes_arg(*out[0], false)), QV_TRY(alphabet(out[1]))));
}

// b64decode(s, altchars=None, validate=False).
Result<Value> b64decode(Args args) {
    static constexpr std::string_view NAMES[] = {"s", "altchars", "validate"};
    std::optional<Value> out[3];
    QV_TRY(functions::bind_args("b64decode", args, NAMES, 1, out));
    const std::string_view text = QV_TRY(bytes_arg(*out[0], true));
    const std::string abc = QV_TRY(alphabet(out[1]));
    if (out[2] && out[2]->is(Kind::Bool) && out[2]->bool_value()) {
        // At most two trailing pads are set aside, so a '=' further in is looked up in the
        // alphabet like the other characters. For "QQ==" end becomes 2. Whether the pads complete
        // the quad is left to decode64.
        std::size_t end = text.size(), pads = 0;
        while (end > 0 && text[end - 1] == '=' && pads < 2) --end, ++pads;
        for (std::size_t i = 0; i < end; ++i) {
            if (abc.find(text[i]) == std::string::npos)
                return fail(binascii_error("Only base64 data is allowed"));
        }
    }
    return value::make_bytes(QV_TRY(decode64(text, abc)));
}

Result<Value> urlsafe_b64encode(Args args) {
    QV_TRY(functions::exactly_one("urlsafe_b64encode", args));
    std::string abc(STANDARD);
    abc[62] = '-';
    abc[63] = '_';
    return value::make_bytes(encode64(QV_TRY(bytes_arg(args.positional[0], false)), abc));
}

Result<Value> urlsafe_b64decode(Args args) {
    QV_TRY(functions::exactly_one("urlsafe_b64decode", args));
    std::string abc(STANDARD);
    abc[62] = '-';
    abc[63] = '_';
    return value::make_bytes(QV_TRY(decode64(QV_TRY(bytes_arg(args.positional[0], true)), abc)));
}

Result<Value> b16encode(Args args) {
    QV_TRY(functions::exactly_one("b16encode", args));
    static constexpr char DIGITS[] = "0123456789ABCDEF";
    std::string out;
    for (char c : QV_TRY(bytes_arg(args.positional[0], false))) {
        // The unsigned cast keeps a byte from 0x80 up from becoming a negative index. 0xAF gives
        // 'A', then 'F'.
        out += DIGITS[static_cast<unsigned char>(c) >> 4];
        out += DIGITS[static_cast<unsigned char>(c) & 15];
    }
    return value::make_bytes(out);
}

// b16decode(s, casefold=False): upper-case digits only unless casefold.
Result<Value> b16decode(Args args) {
    static constexpr std::string_view NAMES[] = {"s", "casefold"};
    std::optional<Value> out[2];
    QV_TRY(functions::bind_args("b16decode", args, NAMES, 1, out));
    const std::string_view text = QV_TRY(bytes_arg(*out[0], true));
    const bool casefold = out[1] && out[1]->is(Kind::Bool) && out[1]->bool_value();
    auto digit = [&](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (casefold && c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    // Digits are checked before the length, so "ABG" reports the bad digit and not the odd length.
    // Past this loop digit cannot return -1.
    for (char c : text) {
        if (digit(c) < 0) return fail(binascii_error("Non-base16 digit found"));
    }
    // The loop below reads text[i + 1] for each even i, which needs an even length.
    if (text.size() % 2) return fail(binascii_error("Odd-length string"));
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); i += 2)
        bytes += static_cast<char>(digit(text[i]) << 4 | digit(text[i + 1]));
    return value::make_bytes(bytes);
}

constexpr Function BASE64_FUNCTIONS[] = {
    {{"base64", "b64encode"}, b64encode},
    {{"base64", "b64decode"}, b64decode},
    {{"base64", "standard_b64encode"}, b64encode},
    {{"base64", "standard_b64decode"}, b64decode},
    {{"base64", "urlsafe_b64encode"}, urlsafe_b64encode},
    {{"base64", "urlsafe_b64decode"}, urlsafe_b64decode},
    {{"base64", "b16encode"}, b16encode},
    {{"base64", "b16decode"}, b16decode},
};

} // namespace

const Module BASE64_MODULE{"base64", BASE64_FUNCTIONS};

} // namespace quorvane::eval::modules

// base64: the standard and URL-safe Base64 alphabets, Base32 and Base16, with the binascii.Error
// texts CPython's decoder gives for bad input; Ascii85 and Base85 are base64_85's.
#include <algorithm>
#include <cctype>

#include "eval/api/arguments.hpp"
#include "eval/api/signature.hpp"
#include "eval/classes/builtin_bases.hpp"
#include "eval/exceptions/exception_types.hpp"
#include "eval/modules/base64/base64_85.hpp"
#include "eval/modules/modules.hpp"
#include "eval/operators.hpp"
#include "objects/bytes_object.hpp"
#include "objects/exception_value.hpp"
#include "objects/str_object.hpp"
#include "runtime/memory.hpp"
#include "text/fill.hpp"
#include "text/unicode.hpp"
#include "text/value_text.hpp"

namespace quorvane::eval::modules::base64 {

namespace {

// Implements the Python base64 functions on evaluator values. Each wrapper binds its arguments,
// gets a view of the input bytes, runs a codec and returns the result as bytes. encode64,
// decode64, encode32 and decode32 do the bit work with an alphabet passed in, where a character's
// index is its value; Base16 is handled inside its own wrappers. For alternative Base64 characters
// the encoders change the alphabet, while the decoders rewrite the text to the standard one.
// BASE64_FUNCTIONS ties the names to the functions, the base-85 ones included, and BASE64_MODULE
// publishes them.
constexpr std::string_view STANDARD =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

EvalError binascii_error(std::string message) {
    // This yields a bare error, so callers returning a Result wrap it in fail(), unlike
    // value::raise_error, whose result they return directly.
    return value::raise_new(Exc::BinasciiError, std::move(message));
}

// The bytes of a bytes-like argument; `text` also accepts an ASCII str, as the decoders do.
Result<std::string_view> bytes_arg(const Value& given, bool text) {
    const Value& v = classes::without_body(given);
    // The eval:: qualifier is needed: inside this namespace the plain name finds this two-argument
    // function instead.
    if (bytes_like(v)) return eval::bytes_arg(v);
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

// The bytes of an argument of binascii's own (encodebytes and decodebytes).
Result<std::string_view> buffer_arg(const Value& given) {
    const Value& v = classes::without_body(given);
    if (bytes_like(v)) return eval::bytes_arg(v);
    return value::raise_error(Exc::TypeError,
                              fill("expected bytes-like object, not {}", value::type_name(given)));
}

// The two characters standing for '+' and '/', None for those; AssertionError with their repr
// for any other count, as CPython asserts it.
Result<std::optional<std::string>> altchars_arg(const Value* altchars, bool text) {
    // Without a value the caller keeps the standard '+' and '/'.
    if (!altchars || altchars->is_none()) return std::nullopt;
    const std::string_view alt = QV_TRY(bytes_arg(*altchars, text));
    // The assertion shows the argument as it was read: bytes and bytearrays as they are,
    // others as bytes.
    if (alt.size() != 2) {
        const Value& given = classes::without_body(*altchars);
        const bool kept = given.is(Kind::Bytes) || given.is(Kind::ByteArray);
        return value::raise_error(
            Exc::AssertionError,
            QV_TRY(value::repr(kept ? given : QV_TRY(value::make_bytes(alt)))));
    }
    return std::string(alt);
}

// `text` with the characters of `alt` read as '+' and '/', as CPython translates them.
Result<std::string> translated(std::string_view text, std::string_view alt) {
    QV_TRY(value::check_room(text.size() + value::STR_BASE));
    std::string out(text);
    value::ChunkWork work;
    for (std::size_t i = 0; i < out.size(); ++i) {
        QV_TRY(work.at(i));
        char& c = out[i];
        // The second character is tested first, so if both are the same it reads as '/'. A literal
        // '+' or '/' in the text that is not in `alt` stays as it is and still decodes.
        if (c == alt[1])
            c = '/';
        else if (c == alt[0])
            c = '+';
    }
    return out;
}

// Every encoder and decoder here checks room for its whole output first and charges its walk
// over the input as it goes.
Result<std::string> encode64(std::string_view data, std::string_view abc) {
    // The exact length, since padding fills the last quad: one byte gives 4 characters, four bytes
    // give 8.
    const std::size_t size = (data.size() + 2) / 3 * 4;
    QV_TRY(value::check_room(size + value::STR_BASE));
    std::string out;
    out.reserve(size);
    value::ChunkWork work;
    for (std::size_t i = 0; i < data.size(); i += 3) {
        QV_TRY(work.at(i));
        // Bytes present in this group; it also sets how many characters carry data, n + 1, the
        // rest being '='.
        const std::size_t n = std::min<std::size_t>(3, data.size() - i);
        std::uint32_t chunk = 0;
        for (std::size_t j = 0; j < 3; ++j)
            chunk = chunk << 8 | (j < n ? static_cast<unsigned char>(data[i + j]) : 0u);
        // The single byte 'A' gives chunk 0x410000, whose top two sextets are both 16, so the
        // output is "QQ==".
        for (std::size_t j = 0; j < 4; ++j) out += j <= n ? abc[(chunk >> (18 - 6 * j)) & 63] : '=';
    }
    return out;
}

// CPython's lenient decoder: characters outside the alphabet are skipped, a complete pad ends
// the input, and an unfinished quad is an error.
Result<std::string> decode64(std::string_view text, std::string_view abc, bool strict = false) {
    if (strict && text.starts_with('=')) return fail(binascii_error("Leading padding not allowed"));
    QV_TRY(value::check_room(text.size() / 4 * 3 + value::STR_BASE));
    std::string out;
    out.reserve(text.size() / 4 * 3);
    // The value of each character of the alphabet, -1 for the others.
    int digits[256];
    std::fill(std::begin(digits), std::end(digits), -1);
    for (std::size_t k = 0; k < abc.size(); ++k)
        digits[static_cast<unsigned char>(abc[k])] = static_cast<int>(k);
    value::ChunkWork work;
    // `quad` counts the data characters of the current group, `pads` the '=' seen since the last
    // data character, and `bits` gathers six bits for each data character.
    int quad = 0, pads = 0;
    std::uint32_t bits = 0;
    std::size_t data_chars = 0;
    bool padding = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        QV_TRY(work.at(i));
        const char c = text[i];
        if (c == '=') {
            padding = true;
            // `pads` grows only once the quad has two characters, because && stops before the
            // increment; an earlier '=' is passed over. "QQ=" reaches 2 + 1 and goes on, "QQ=="
            // reaches 4 and ends the input.
            if (quad >= 2 && quad + ++pads >= 4) {
                if (strict && i + 1 < text.size())
                    return fail(binascii_error("Excess data after padding"));
                // The bits of the padded quad: one byte after two characters, two after three.
                if (quad == 2) out += static_cast<char>(bits >> 4);
                // Two characters hold 12 bits, of which the low 4 are filler: "QQ" is 1040, and
                // 1040 >> 4 is 65, 'A'. Three hold 18 bits with 2 of filler.
                if (quad == 3) {
                    out += static_cast<char>(bits >> 10);
                    out += static_cast<char>(bits >> 2);
                }
                // Marks the group as finished, so the checks after the loop pass. Text after the
                // pad is ignored when not strict: "QQ==QQ==" decodes to one byte.
                quad = 0;
                break;
            }
            continue;
        }
        const int v = digits[static_cast<unsigned char>(c)];
        if (v < 0) {
            if (strict) return fail(binascii_error("Only base64 data is allowed"));
            continue;
        }
        // In strict mode no data may follow an '=', even one that did not complete a pad.
        if (strict && padding) return fail(binascii_error("Discontinuous padding not allowed"));
        ++data_chars;
        // A data character cancels the '=' before it: "QQ=Q=" is read as three characters and one
        // pad.
        pads = 0;
        bits = bits << 6 | static_cast<std::uint32_t>(v);
        // Four characters make 24 bits, written as three bytes from the top; the casts keep the
        // low eight bits of each shift.
        if (++quad == 4) {
            out += static_cast<char>(bits >> 16);
            out += static_cast<char>(bits >> 8);
            out += static_cast<char>(bits);
            quad = 0;
            bits = 0;
        }
    }
    // One leftover character holds only six bits, less than a byte, so no padding could complete
    // it; this gets its own message with the count of data characters.
    if (quad == 1)
        return fail(binascii_error(fill("Invalid base64-encoded string: number of data characters "
                                        "({}) cannot be 1 more than a multiple of 4",
                                        data_chars)));
    // Two or three characters remain without enough '=': missing padding is an error even in the
    // lenient mode.
    if (quad != 0) return fail(binascii_error("Incorrect padding"));
    return out;
}

Result<Value> b64encode(const Args& args) {
    static constexpr Signature B64ENCODE{"b64encode", "s, altchars=None", Wording::Python};
    const Bound<2> out = QV_TRY(bind<2>(B64ENCODE, args));
    const std::string_view data = QV_TRY(bytes_arg(*out[0], false));
    std::string abc(STANDARD);
    // Indexes 62 and 63 are where the alphabet holds '+' and '/'; altchars_arg has already made
    // sure there are exactly two replacements.
    if (const auto alt = QV_TRY(altchars_arg(out[1], false))) abc.replace(62, 2, *alt);
    return value::make_bytes(QV_TRY(encode64(data, abc)));
}

// b64decode(s, altchars=None, validate=False).
Result<Value> b64decode(const Args& args) {
    static constexpr Signature B64DECODE{"b64decode", "s, altchars=None, validate=False",
                                         Wording::Python};
    const Bound<3> out = QV_TRY(bind<3>(B64DECODE, args));
    // An owned copy, since the translated text may take its place below.
    std::string text(QV_TRY(bytes_arg(*out[0], true)));
    if (const auto alt = QV_TRY(altchars_arg(out[1], true))) text = QV_TRY(translated(text, *alt));
    // Always the standard alphabet: alternative characters were already turned into '+' and '/'
    // above.
    const std::string_view abc = STANDARD;
    // An argument not given means lenient, and truthy is then not called.
    const bool strict = out[2] && QV_TRY(truthy(*out[2]));
    return value::make_bytes(QV_TRY(decode64(text, abc, strict)));
}

// standard_b64encode(s) and standard_b64decode(s): b64encode and b64decode of one argument,
// under their own names.
Result<Value> standard_b64encode(const Args& args) {
    static constexpr Signature SIG{"standard_b64encode", "s", Wording::Python};
    const Value& s = *QV_TRY(one(SIG, args));
    return value::make_bytes(QV_TRY(encode64(QV_TRY(bytes_arg(s, false)), STANDARD)));
}

Result<Value> standard_b64decode(const Args& args) {
    static constexpr Signature SIG{"standard_b64decode", "s", Wording::Python};
    const Value& s = *QV_TRY(one(SIG, args));
    return value::make_bytes(QV_TRY(decode64(QV_TRY(bytes_arg(s, true)), STANDARD)));
}

Result<Value> urlsafe_b64encode(const Args& args) {
    static constexpr Signature SIG{"urlsafe_b64encode", "s", Wording::Python};
    const Value& s = *QV_TRY(one(SIG, args));
    std::string abc(STANDARD);
    // Only the last two values differ from the standard alphabet; padding is still written.
    abc[62] = '-';
    abc[63] = '_';
    return value::make_bytes(QV_TRY(encode64(QV_TRY(bytes_arg(s, false)), abc)));
}

Result<Value> urlsafe_b64decode(const Args& args) {
    static constexpr Signature SIG{"urlsafe_b64decode", "s", Wording::Python};
    const Value& s = *QV_TRY(one(SIG, args));
    // '-' becomes '+' and '_' becomes '/' before the standard lenient decoder runs, so missing
    // padding is an error here too.
    return value::make_bytes(
        QV_TRY(decode64(QV_TRY(translated(QV_TRY(bytes_arg(s, true)), "-_")), STANDARD)));
}

Result<Value> b16encode(const Args& args) {
    static constexpr Signature SIG{"b16encode", "s", Wording::Python};
    const Value& s = *QV_TRY(one(SIG, args));
    static constexpr char DIGITS[] = "0123456789ABCDEF";
    const std::string_view data = QV_TRY(bytes_arg(s, false));
    QV_TRY(value::check_room(2 * data.size() + value::STR_BASE));
    std::string out;
    out.reserve(2 * data.size());
    value::ChunkWork work;
    for (std::size_t i = 0; i < data.size(); ++i) {
        QV_TRY(work.at(i));
        const char c = data[i];
        // High half first, then low: 0x4A gives "4A". The cast to unsigned keeps bytes from 0x80
        // up from giving a negative index.
        out += DIGITS[static_cast<unsigned char>(c) >> 4];
        out += DIGITS[static_cast<unsigned char>(c) & 15];
    }
    return value::make_bytes(out);
}

// b16decode(s, casefold=False): upper-case digits only unless casefold.
Result<Value> b16decode(const Args& args) {
    static constexpr Signature B16DECODE{"b16decode", "s, casefold=False", Wording::Python};
    const Bound<2> out = QV_TRY(bind<2>(B16DECODE, args));
    const std::string_view text = QV_TRY(bytes_arg(*out[0], true));
    const bool casefold = out[1] && QV_TRY(truthy(*out[1]));
    // Gives the value of a hex digit or -1; lower case counts only when `casefold` was truthy.
    auto digit = [&](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (casefold && c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    value::ChunkWork work;
    // A full pass over the digits comes before the length check, so "0G1" reports the bad digit,
    // not its odd length. It also means that digit() cannot return -1 in the second loop.
    for (std::size_t i = 0; i < text.size(); ++i) {
        QV_TRY(work.at(i));
        if (digit(text[i]) < 0) return fail(binascii_error("Non-base16 digit found"));
    }
    if (text.size() % 2) return fail(binascii_error("Odd-length string"));
    QV_TRY(value::check_room(text.size() / 2 + value::STR_BASE));
    std::string bytes;
    bytes.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        // Offset by the first pass, so the positions given to `work` go on rising.
        QV_TRY(work.at(text.size() + i));
        bytes += static_cast<char>(digit(text[i]) << 4 | digit(text[i + 1]));
    }
    return value::make_bytes(bytes);
}

// Base32 of RFC 4648 in one of its two alphabets: eight characters per five bytes, "="
// padding a last short group.
Result<std::string> encode32(std::string_view data, std::string_view abc) {
    // Length with padding, in whole groups of eight: one byte gives 8, six bytes give 16.
    const std::size_t size = (data.size() + 4) / 5 * 8;
    QV_TRY(value::check_room(size + value::STR_BASE));
    std::string out;
    out.reserve(size);
    value::ChunkWork work;
    for (std::size_t i = 0; i < data.size(); i += 5) {
        QV_TRY(work.at(i));
        // Five bytes are 40 bits, more than a 32-bit integer holds.
        std::uint64_t group = 0;
        for (std::size_t k = 0; k < 5; ++k)
            group =
                group << 8 | (i + k < data.size() ? static_cast<unsigned char>(data[i + k]) : 0);
        // The shift binds tighter than &, so each step takes five bits, the highest first. A short
        // group also writes eight characters here; its surplus ones are overwritten below.
        for (int k = 7; k >= 0; --k) out += abc[group >> (5 * k) & 31];
    }
    // Indexed by the bytes in the last group. One byte is 8 bits and needs two characters, leaving
    // six pads; four bytes need seven, leaving one. Index 0 means a whole group or no input.
    static constexpr std::size_t PADS[] = {0, 6, 4, 3, 1};
    const std::size_t pads = PADS[data.size() % 5];
    // Swaps the trailing characters for '=' without changing the length: "a" ends as "ME======".
    out.replace(out.size() - pads, pads, pads, '=');
    return out;
}

Result<std::string> decode32(std::string text, std::string_view abc) {
    // The length is checked with its padding, so unpadded text is refused unless it happens to
    // fill whole groups.
    if (text.size() % 8) return fail(binascii_error("Incorrect padding"));
    // Only trailing '=' are stripped and counted; one further inside stays in the text and fails
    // as a digit that is not in the alphabet.
    const std::size_t length = text.size();
    while (!text.empty() && text.back() == '=') text.pop_back();
    const std::size_t pads = length - text.size();
    QV_TRY(value::check_room(length / 8 * 5 + value::STR_BASE));
    std::string out;
    out.reserve(length / 8 * 5);
    std::uint64_t group = 0;
    value::ChunkWork work;
    for (std::size_t i = 0; i < text.size(); i += 8) {
        QV_TRY(work.at(i));
        // Declared outside the loop because the last group's bits are needed again after it.
        group = 0;
        for (std::size_t k = i; k < std::min(i + 8, text.size()); ++k) {
            const std::size_t v = abc.find(text[k]);
            if (v == std::string_view::npos) return fail(binascii_error("Non-base32 digit found"));
            group = group << 5 | v;
        }
        // For a padded last group these five bytes are misaligned, since its digits were not
        // shifted up; they are replaced below.
        for (int k = 4; k >= 0; --k) out += static_cast<char>(group >> (8 * k) & 255);
    }
    // Only these counts match a whole number of bytes. The check comes after the loop, so a bad
    // digit is reported before a bad pad count.
    if (pads != 0 && pads != 1 && pads != 3 && pads != 4 && pads != 6)
        return fail(binascii_error("Incorrect padding"));
    if (pads && !out.empty()) {
        // Moves the digits to where they would stand in a full group, then drops the five
        // provisional bytes.
        group <<= 5 * pads;
        out.resize(out.size() - 5);
        // Whole bytes among the real digits: pads of 1, 3, 4 and 6 keep 4, 3, 2 and 1. "MFRA===="
        // has four pads, so 23 / 8 = 2 bytes remain, "ab".
        const std::size_t kept = (43 - 5 * pads) / 8;
        for (std::size_t k = 0; k < kept; ++k)
            out += static_cast<char>(group >> (8 * (4 - k)) & 255);
    }
    return out;
}

constexpr std::string_view BASE32 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";
constexpr std::string_view BASE32_HEX = "0123456789ABCDEFGHIJKLMNOPQRSTUV";

Result<Value> b32encode(const Args& args) {
    static constexpr Signature SIG{"b32encode", "s", Wording::Python};
    const Value& s = *QV_TRY(one(SIG, args));
    // Uses the memoryview wording for a wrong type, unlike b64encode, which goes through
    // bytes_arg.
    return value::make_bytes(QV_TRY(encode32(QV_TRY(base64_encoder_input(s)), BASE32)));
}

Result<Value> b32hexencode(const Args& args) {
    static constexpr Signature SIG{"b32hexencode", "s", Wording::Python};
    const Value& s = *QV_TRY(one(SIG, args));
    return value::make_bytes(QV_TRY(encode32(QV_TRY(base64_encoder_input(s)), BASE32_HEX)));
}

// b32decode(s, casefold=False, map01=None) and b32hexdecode(s, casefold=False).
template <bool Hex>
Result<Value> b32decode(const Args& args) {
    // The hex form has no map01 parameter, as '0' and '1' are digits of its own alphabet.
    static constexpr Signature B32DECODE =
        Hex ? Signature{"b32hexdecode", "s, casefold=False", Wording::Python}
            : Signature{"b32decode", "s, casefold=False, map01=None", Wording::Python};
    const Bound<3> out = QV_TRY(bind<3>(B32DECODE, args));
    const std::string_view given = QV_TRY(bytes_arg(*out[0], true));
    QV_TRY(value::check_room(given.size() + value::STR_BASE));
    std::string text(given);
    value::ChunkWork work;
    if (out[2] && !out[2]->is_none()) {
        const std::string_view map01 = QV_TRY(bytes_arg(*out[2], true));
        if (map01.size() != 1) return value::raise_error(Exc::AssertionError, "");
        for (char& c : text) {
            QV_TRY(work.at(static_cast<std::size_t>(&c - text.data())));
            // '0' always becomes 'O', while '1' becomes whichever character the caller gave,
            // usually 'I' or 'L'.
            if (c == '0')
                c = 'O';
            else if (c == '1')
                c = map01[0];
        }
    }
    // Runs after the mapping, so a lower-case map01 is raised too: 'l' works together with
    // casefold, and without it fails as a digit outside the alphabet.
    if (out[1] && QV_TRY(truthy(*out[1]))) {
        for (char& c : text) {
            QV_TRY(work.at(text.size() + static_cast<std::size_t>(&c - text.data())));
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    return value::make_bytes(QV_TRY(decode32(std::move(text), Hex ? BASE32_HEX : BASE32)));
}

// encodebytes(s): Base64 in lines of 76 characters, each ended by a newline.
Result<Value> encodebytes(const Args& args) {
    static constexpr Signature SIG{"encodebytes", "s", Wording::Python};
    const Value& s = *QV_TRY(one(SIG, args));
    const std::string_view data = QV_TRY(buffer_arg(s));
    // Characters plus one newline for each started line: 58 bytes give 80 + 2 = 82. Empty input
    // gives no line at all.
    const std::size_t size = (data.size() + 2) / 3 * 4 + (data.size() + 56) / 57;
    QV_TRY(value::check_room(size + value::STR_BASE));
    std::string out;
    out.reserve(size);
    value::ChunkWork work;
    // 57 bytes make exactly 76 characters, and as a multiple of 3 they leave '=' only on the last
    // line.
    for (std::size_t i = 0; i < data.size(); i += 57) {
        QV_TRY(work.at(i));
        out += QV_TRY(encode64(data.substr(i, 57), STANDARD));
        out += '\n';
    }
    return value::make_bytes(out);
}

Result<Value> decodebytes(const Args& args) {
    static constexpr Signature SIG{"decodebytes", "s", Wording::Python};
    const Value& s = *QV_TRY(one(SIG, args));
    // The lenient decoder skips the newlines that encodebytes writes. buffer_arg takes no str,
    // unlike the argument check of b64decode.
    return value::make_bytes(QV_TRY(decode64(QV_TRY(buffer_arg(s)), STANDARD)));
}

// Each entry pairs a module and function name with its implementation; a new function must be
// added here to be published. The two Base32 decoders are instances of one template.
constexpr Function BASE64_FUNCTIONS[] = {
    {{"base64", "b32encode"}, b32encode},
    {{"base64", "b32decode"}, b32decode<false>},
    {{"base64", "b32hexencode"}, b32hexencode},
    {{"base64", "b32hexdecode"}, b32decode<true>},
    {{"base64", "encodebytes"}, encodebytes},
    {{"base64", "decodebytes"}, decodebytes},
    {{"base64", "b64encode"}, b64encode},
    {{"base64", "b64decode"}, b64decode},
    {{"base64", "standard_b64encode"}, standard_b64encode},
    {{"base64", "standard_b64decode"}, standard_b64decode},
    {{"base64", "urlsafe_b64encode"}, urlsafe_b64encode},
    {{"base64", "urlsafe_b64decode"}, urlsafe_b64decode},
    {{"base64", "b16encode"}, b16encode},
    {{"base64", "b16decode"}, b16decode},
    {{"base64", "a85encode"}, a85encode},
    {{"base64", "a85decode"}, a85decode},
    {{"base64", "b85encode"}, b85encode},
    {{"base64", "b85decode"}, b85decode},
};

} // namespace

Result<std::string_view> base64_decoder_input(const Value& given) {
    // Makes the file-local argument check available to the base-85 decoders, with an ASCII str
    // allowed.
    return bytes_arg(given, true);
}

const Module BASE64_MODULE{"base64", BASE64_FUNCTIONS};

} // namespace quorvane::eval::modules::base64

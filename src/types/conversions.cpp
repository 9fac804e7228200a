// Text and byte conversions of ints, bytes and complex numbers: int(text, base), int.to_bytes,
// int.from_bytes, bytes.fromhex and complex(text).
#include <gmp.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "numeric/bigint_gmp.hpp"
#include "numeric/bigint_work.hpp"
#include "numeric/float_text.hpp"
#include "numeric/number_text.hpp"
#include "objects/bytes_object.hpp"
#include "objects/exception_value.hpp"
#include "objects/list_body.hpp"
#include "objects/tuple.hpp"
#include "runtime/memory.hpp"
#include "text/fill.hpp"
#include "text/number_ascii.hpp"
#include "text/short_decimal.hpp"
#include "text/str_repr.hpp"
#include "text/unicode.hpp"
#include "text/value_text.hpp"
#include "types/int_bytes.hpp"
#include "types/support.hpp"

namespace quorvane::types {

using namespace detail;
using value::raise_error;

namespace {

// Converts between text or bytes and numbers, in both directions for ints and bytes. Integer paths
// go through GMP, and the input's size is tested against the integer limit first where a cheap
// lower bound allows it, so oversized input fails early. Complex text passes through a chain:
// mapping to ASCII, the underscore check, then complex_parts, which splits it into literals with
// float_prefix and parses each with read_float. Scans over long text report their progress to a
// ChunkWork as they go, and an error from it ends the conversion.
bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The length of the float literal at the start of `s` (sign, digits with underscores, point,
// exponent, inf, infinity, nan); 0 when there is none. The walk charges the bytes it reads.
Result<std::size_t> float_prefix(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    auto word = [&](std::string_view w) {
        if (s.size() - i < w.size()) return false;
        for (std::size_t k = 0; k < w.size(); ++k)
            if (std::tolower(static_cast<unsigned char>(s[i + k])) != w[k]) return false;
        return true;
    };
    // The longer word is tried first: matching "inf" in "infinityj" would leave "inityj" behind,
    // and the text would be refused.
    if (word("infinity")) return i + 8;
    if (word("inf") || word("nan")) return i + 3;
    value::ChunkWork work;
    auto digits = [&]() -> Result<bool> {
        const std::size_t start = i;
        while (i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == '_'))
            QV_TRY(work.at(++i));
        return i > start;
    };
    // Digits on either side of the point are enough, so "1." and ".5" count while "." alone gives
    // 0.
    bool any = QV_TRY(digits());
    if (i < s.size() && s[i] == '.') {
        ++i;
        any = QV_TRY(digits()) || any;
    }
    if (!any) return 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        // An exponent mark without digits is not part of the literal: for "1e+" the walk returns
        // to the "e" and the length is 1.
        std::size_t save = i++;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        if (!QV_TRY(digits())) i = save;
    }
    return i;
}

std::unexpected<EvalError> int_limit_error(std::uint64_t limit) {
    return raise_error(Exc::OverflowError, fill("int exceeds max_int_bits limit ({} bits)", limit));
}

} // namespace

Result<void> check_int_bytes(std::string_view bytes, bool little, bool is_signed) {
    if (bytes.empty()) return {};
    const auto top = static_cast<unsigned char>(little ? bytes.back() : bytes.front());
    const char sign = is_signed && (top & 0x80) ? '\xff' : '\0';
    // Leading bytes that only repeat the sign add nothing to the value, so they are not counted.
    // Big-endian 00 00 01 00 keeps 2 bytes and must have at least 9 bits, which is the size of
    // 256. When all bytes are filler, both forms give 0.
    const std::size_t kept =
        little ? bytes.find_last_not_of(sign) + 1
               : bytes.size() - std::min(bytes.find_first_not_of(sign), bytes.size());
    // The int has at least one bit more than eight for each byte after the first of these.
    if (kept > 0 && (kept - 1) * 8 + 1 > max_int_bits()) return int_limit_error(max_int_bits());
    return {};
}

namespace {

Result<std::optional<double>> read_float(std::string_view s) {
    // Emptiness is tested first, because front and back need at least one character.
    if (s.empty() || s.front() == '_' || s.back() == '_') return std::nullopt;
    return text::parse_float_text(s, true);
}

} // namespace

// Reads an int in stages, cheapest first: a short decimal path, then the full parse, then a size
// estimate, then plain 64-bit arithmetic or GMP. Each check must come before the work it bounds.
Result<Value> int_from_text(std::string_view text, int base, bool from_bytes) {
    if (base != 0 && (base < 2 || base > 36))
        return raise_error(Exc::ValueError, "int() base must be >= 2 and <= 36, or 0");
    // The parse keeps the digits: room for them is checked before it runs.
    QV_TRY(value::check_room(text.size()));
    // The limit must be at least 64 bits here, so that no 64-bit result can exceed it without
    // being noticed.
    if (base == 10 && max_int_bits() >= 64)
        if (const auto v = text::short_decimal_int(text)) return Value::from_int(*v);
    const std::optional<text::IntText> parsed =
        QV_TRY(text::parse_int_text(text, base, from_bytes));
    // CPython shows the first 200 characters of the repr ("%.200R").
    const auto invalid = [&] {
        return raise_error(Exc::ValueError, fill("invalid literal for int() with base {}: {}", base,
                                                 text::repr_head(text, from_bytes, 200)));
    };
    if (!parsed) return invalid();
    const std::size_t n = parsed->digits.size();
    // The base comes from the parse from here on, since the argument may be 0, which log2 and the
    // digit arithmetic cannot use.
    const int b = parsed->base;
    // b & (b - 1) is zero for 2, 4, 8, 16 and 32 alone; other bases face the digit check. It runs
    // before the validity test, so its error wins over the invalid-literal one.
    if ((b & (b - 1)) != 0) QV_TRY(value::check_text_digits(n));
    if (!parsed->valid) return invalid();
    // Refused before GMP reads it when the value could pass the integer size limit.
    const std::uint64_t limit = max_int_bits();
    // n digits with a nonzero first one are worth at least b^(n-1), so this is a lower bound: 101
    // hex digits give 400 bits. Values near the limit pass here and are left to
    // int_from_mpz_limited below.
    const double bits = static_cast<double>(n - 1) * std::log2(static_cast<double>(b));
    if (bits > static_cast<double>(limit)) return int_limit_error(limit);
    // Twelve digits of any base fit 63 bits: read without GMP.
    if (n <= 12 && limit >= 64) {
        std::int64_t v = 0;
        for (const char c : parsed->digits) {
            // Setting bit 0x20 folds letters to lower case, so "F" and "f" both give 15, and "2F"
            // in base 16 reads as 2 * 16 + 15 = 47.
            const int digit = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
            v = v * b + digit;
        }
        return Value::from_int(parsed->negative ? -v : v);
    }
    // Digits of a base that is no power of two are read by products GMP cannot stop: their
    // time is charged before, as the digits of str() are.
    if ((b & (b - 1)) != 0)
        QV_TRY(
            value::charge_work_time(value::decimal_text_work_ns(static_cast<std::uint64_t>(bits))));
    value::Mpz z;
    mpz_set_str(z.z, parsed->digits.c_str(), b);
    // The digits were read as a magnitude; the sign is applied last.
    if (parsed->negative) mpz_neg(z.z, z.z);
    return value::int_from_mpz_limited(z.z, limit);
}

Result<Value> int_to_bytes(const Value& v, std::int64_t length, bool little, bool is_signed) {
    // Refused before the cast to unsigned below, which would turn a negative length into a huge
    // one.
    if (length < 0) return raise_error(Exc::ValueError, "length argument must be non-negative");
    value::Mpz x;
    value::value_to_mpz(v, x.z);
    if (!is_signed && mpz_sgn(x.z) < 0)
        return raise_error(Exc::OverflowError, "can't convert negative int to unsigned");
    const std::uint64_t bits = static_cast<std::uint64_t>(length) * 8;
    // Signed values need room for the sign bit: -2^(8n-1) <= x < 2^(8n-1).
    value::Mpz bound;
    // The first power of two out of range: for one byte 128 when signed, 256 when unsigned. Zero
    // length is treated apart when signed, because bits - 1 would wrap around; only 0 fits in no
    // bytes, in either mode.
    mpz_setbit(bound.z, is_signed ? (bits == 0 ? 0 : bits - 1) : bits);
    value::Mpz low;
    mpz_neg(low.z, bound.z);
    const bool fits = is_signed
                          ? (bits == 0 ? mpz_sgn(x.z) == 0
                                       : mpz_cmp(x.z, bound.z) < 0 && mpz_cmp(x.z, low.z) >= 0)
                          : mpz_cmp(x.z, bound.z) < 0;
    if (!fits) return raise_error(Exc::OverflowError, "int too big to convert");
    QV_TRY(check_room(24 + static_cast<std::uint64_t>(length)));
    // mpz_export writes the magnitude and drops the sign, so a negative value is first moved to
    // its two's complement: -2 in one byte becomes 256 - 2 = 254, or FE.
    if (mpz_sgn(x.z) < 0) {
        value::Mpz wrap;
        mpz_setbit(wrap.z, bits);
        mpz_add(x.z, x.z, wrap.z);
    }
    std::string out(static_cast<std::size_t>(length), '\0');
    std::size_t count = 0;
    // Exporting the least significant byte first leaves the zero padding at the high end, whatever
    // the length. 258 in four bytes gives 02 01 00 00, and the reversal below makes it 00 00 01 02
    // for big-endian.
    if (mpz_sgn(x.z) != 0) mpz_export(out.data(), &count, -1, 1, 0, 0, x.z);
    if (!little) std::reverse(out.begin(), out.end());
    return value::make_bytes(out);
}

Result<Value> int_from_bytes(const Value& source, bool little, bool is_signed) {
    std::string bytes;
    // Bytes past the integer size limit are refused before they are copied and read.
    if (source.is(Kind::Bytes) || source.is(Kind::ByteArray)) {
        const std::string_view given = source.is(Kind::Bytes)
                                           ? value::bytes_view(source)
                                           : source.as<value::ByteArrayBody>()->bytes;
        QV_TRY(check_int_bytes(given, little, is_signed));
    }
    switch (source.kind()) {
    case Kind::Bytes: bytes = value::bytes_view(source); break;
    case Kind::ByteArray: bytes = source.as<value::ByteArrayBody>()->bytes; break;
    case Kind::List:
    case Kind::Tuple: {
        const std::span<const Value> items =
            source.is(Kind::Tuple) ? value::tuple_items(source)
                                   : std::span<const Value>(value::list_body(source)->items);
        for (const Value& item : items) {
            const auto b = small_int(item);
            if (!b) {
                // A big int is an integer, only out of range, so it gets the ValueError and not
                // the TypeError meant for other kinds.
                if (unwrap_enum(item).is(Kind::BigInt))
                    return raise_error(Exc::ValueError, "bytes must be in range(0, 256)");
                return raise_error(Exc::TypeError,
                                   fill("'{}' object cannot be interpreted as an integer",
                                        value::type_name(item)));
            }
            if (*b < 0 || *b > 255)
                return raise_error(Exc::ValueError, "bytes must be in range(0, 256)");
            bytes.push_back(static_cast<char>(*b));
        }
        break;
    }
    default:
        return raise_error(Exc::TypeError,
                           fill("cannot convert '{}' object to bytes", value::type_name(source)));
    }
    value::Mpz x;
    // The third argument to mpz_import is the order of the bytes: -1 for least significant first,
    // 1 for most. Empty input skips the import and leaves zero.
    if (!bytes.empty()) mpz_import(x.z, bytes.size(), little ? -1 : 1, 1, 0, 0, bytes.data());
    if (is_signed && !bytes.empty() &&
        (static_cast<unsigned char>(little ? bytes.back() : bytes.front()) & 0x80)) {
        // The import read the bytes as unsigned; with the sign bit set, taking away 2^(8n) gives
        // the negative value. FE reads as 254, then 254 - 256 = -2. This undoes the wrap in
        // int_to_bytes.
        value::Mpz wrap;
        mpz_setbit(wrap.z, bytes.size() * 8);
        mpz_sub(x.z, x.z, wrap.z);
    }
    return value::int_from_mpz(x.z);
}

// Reads pairs of hex digits, with whitespace allowed between pairs but not inside one. Everything
// passed over before a failure is ASCII, so the reported position is right in characters even when
// the offending character takes several bytes.
Result<Value> bytes_fromhex(std::string_view text) {
    std::string out;
    std::size_t position = 0; // in characters
    std::size_t i = 0;
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    auto fail_at = [&](std::size_t at) {
        return raise_error(
            Exc::ValueError,
            fill("non-hexadecimal number found in fromhex() arg at position {}", at));
    };
    while (i < text.size()) {
        if (is_space(text[i])) {
            while (i < text.size() && is_space(text[i])) ++i, ++position;
            if (i >= text.size()) break;
        }
        const int top = digit(text[i]);
        if (top < 0) return fail_at(position);
        ++i, ++position;
        // A missing second digit fails like a bad one, at the position just past the text: "abc"
        // reports 3, while "a b" reports 1.
        const int bottom = i < text.size() ? digit(text[i]) : -1;
        if (bottom < 0) return fail_at(position);
        ++i, ++position;
        out.push_back(static_cast<char>(top * 16 + bottom));
    }
    return value::make_bytes(out);
}

namespace {

// An underscore is read only between two digits, checked over the whole text (spaces and
// parentheses included) before the literal is parsed, as CPython does for every number.
Result<bool> underscores_between_digits(std::string_view s) {
    value::ChunkWork work;
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    for (std::size_t i = s.find('_'); i != std::string_view::npos; i = s.find('_', i + 1)) {
        QV_TRY(work.at(i));
        // The bounds tests come before the neighbours are read. "1_000" passes; "1__0" fails
        // because the first underscore is followed by another.
        if (i == 0 || !digit(s[i - 1]) || i + 1 == s.size() || !digit(s[i + 1])) return false;
    }
    // Accounts for the stretch after the last underscore, or for the whole text when there is
    // none.
    QV_TRY(work.at(s.size()));
    return true;
}

Result<std::optional<std::pair<double, double>>> complex_parts(std::string_view s) {
    auto trim = [](std::string_view t) -> Result<std::string_view> {
        value::ChunkWork work;
        std::size_t walked = 0;
        while (!t.empty() && is_space(t.front())) {
            t.remove_prefix(1);
            QV_TRY(work.at(++walked));
        }
        while (!t.empty() && is_space(t.back())) {
            t.remove_suffix(1);
            QV_TRY(work.at(++walked));
        }
        return t;
    };
    s = QV_TRY(trim(s));
    // One pair of parentheses is removed, with the spaces inside it. In "((1))" the inner pair
    // stays and no literal is found, so the text is refused.
    if (s.size() >= 2 && s.front() == '(' && s.back() == ')')
        s = QV_TRY(trim(s.substr(1, s.size() - 2)));
    if (s.empty()) return std::nullopt;
    auto is_j = [](char c) { return c == 'j' || c == 'J'; };
    const std::size_t n = QV_TRY(float_prefix(s));
    if (n == 0) {
        // "j", "+j", "-j".
        std::size_t i = 0;
        double sign = 1.0;
        // s is not empty here, so s[0] exists. "-j" has no digits and stands for -1j; a lone sign
        // fails the length test below before s[i] is read.
        if (s[0] == '+' || s[0] == '-') sign = s[i++] == '-' ? -1.0 : 1.0;
        if (i + 1 == s.size() && is_j(s[i])) return std::pair{0.0, sign};
        return std::nullopt;
    }
    const auto x = QV_TRY(read_float(s.substr(0, n)));
    if (!x) return std::nullopt;
    std::string_view rest = s.substr(n);
    if (rest.empty()) return std::pair{*x, 0.0};
    if (rest.size() == 1 && is_j(rest[0])) return std::pair{0.0, *x};
    // A second term must start with its own sign right after the first, so "1 +2j" is refused for
    // its inner space.
    if (rest[0] != '+' && rest[0] != '-') return std::nullopt;
    // The sign belongs to the second literal: in "1-2j" the rest is "-2j", m is 2 and y is -2.
    const std::size_t m = QV_TRY(float_prefix(rest));
    if (m == 0) {
        // A sign and j without digits mean a unit imaginary part, as in "1+j".
        if (rest.size() == 2 && is_j(rest[1])) return std::pair{*x, rest[0] == '-' ? -1.0 : 1.0};
        return std::nullopt;
    }
    const auto y = QV_TRY(read_float(rest.substr(0, m)));
    // Exactly one j must follow the second number, so "1+2" and "1+2jx" both fail. The size test
    // also guarantees that rest[m] exists.
    if (!y || rest.size() != m + 1 || !is_j(rest[m])) return std::nullopt;
    return std::pair{*x, *y};
}

} // namespace

Result<std::pair<double, double>> complex_from_text(std::string_view given) {
    // The parse may copy the text: room for that is checked before it runs.
    QV_TRY(value::check_room(given.size()));
    std::string_view s = given;
    // Declared outside the branch because s becomes a view of it and is used until the end.
    std::string mapped;
    if (!unicode::is_ascii(s)) {
        mapped = QV_TRY(text::ascii_number_text(s));
        s = mapped;
    }
    if (!QV_TRY(underscores_between_digits(s))) {
        // The error quotes the text as given, not its mapped form, and the room for that repr is
        // checked before it is built.
        QV_TRY(value::check_room(text::repr_str_size(given)));
        return raise_error(Exc::ValueError,
                           fill("could not convert string to complex: {}", text::repr_str(given)));
    }
    if (auto parts = QV_TRY(complex_parts(s))) return *parts;
    return raise_error(Exc::ValueError, "complex() arg is a malformed string");
}

} // namespace quorvane::types

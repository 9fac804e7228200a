#include "numeric/float_text.hpp"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "runtime/memory.hpp"
#include "text/number_ascii.hpp"
#include "text/short_decimal.hpp"
#include "text/unicode.hpp"

namespace quorvane::text {

namespace {

// The decimal digits of a finite double, as David Gay's dtoa gives them: no leading or
// trailing zeros (zero itself is "0"), the value being 0.DIGITS * 10^decpt.
struct Digits {
    std::string digits;
    int decpt = 0;
};

enum class DigitMode {
    Shortest,    // the shortest digits that read back as the same double
    Significant, // `count` significant digits, correctly rounded
    Fixed,       // `count` digits after the point, correctly rounded
};

void strip_trailing_zeros(std::string& digits) {
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
}

// Reads the "d.ddde+XX" form of to_chars into digits and the point position.
Digits from_scientific(const char* first, const char* last) {
    Digits out;
    const char* p = first;
    for (; p != last && *p != 'e'; ++p) {
        if (*p != '.') out.digits.push_back(*p);
    }
    int exponent = 0;
    if (p != last) std::from_chars(p + (p[1] == '+' ? 2 : 1), last, exponent);
    out.decpt = exponent + 1;
    return out;
}

Digits decimal_digits(double magnitude, DigitMode mode, int count) {
    if (magnitude == 0.0) return {"0", 1};
    Digits out;
    switch (mode) {
    case DigitMode::Shortest: {
        char buffer[32];
        const auto result =
            std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
        out = from_scientific(buffer, result.ptr);
        break;
    }
    case DigitMode::Significant: {
        std::vector<char> buffer(static_cast<std::size_t>(count) + 16);
        const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                          std::chars_format::scientific, count - 1);
        out = from_scientific(buffer.data(), result.ptr);
        break;
    }
    case DigitMode::Fixed: {
        std::vector<char> buffer(static_cast<std::size_t>(count) + 330);
        const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                          std::chars_format::fixed, count);
        int integer_digits = 0;
        bool seen_point = false;
        for (const char* p = buffer.data(); p != result.ptr; ++p) {
            if (*p == '.') {
                seen_point = true;
                continue;
            }
            if (!seen_point) ++integer_digits;
            if (out.digits.empty() && *p == '0') {
                --integer_digits;
                continue;
            }
            out.digits.push_back(*p);
        }
        out.decpt = integer_digits;
        // Rounded away entirely: dtoa gives no digits and places the point after the last
        // requested one.
        if (out.digits.empty()) out.decpt = -count;
        break;
    }
    }
    strip_trailing_zeros(out.digits);
    if (out.digits.empty() && mode != DigitMode::Fixed) out.digits = "0";
    return out;
}

void append_exponent(std::string& out, char letter, int exponent) {
    out.push_back(letter);
    out.push_back(exponent < 0 ? '-' : '+');
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10) out.push_back('0');
    char buffer[12];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
    out.append(buffer, result.ptr);
}

// PyOS_double_to_string's layout of the digits: pads with zeros on either side of the digit
// string, places the point, and switches to exponent form by the code's rules.
void append_formatted(std::string& out, double value, char code, int precision, unsigned flags) {
    const bool upper = code == 'E' || code == 'F' || code == 'G';
    const char lower_code = upper ? static_cast<char>(code - 'A' + 'a') : code;
    const bool always_sign = flags & FLOAT_SIGN;
    const bool add_dot_0 = flags & FLOAT_ADD_DOT_0;
    const bool alternate = flags & FLOAT_ALT;
    bool negative = std::signbit(value);

    if (!std::isfinite(value)) {
        if (std::isnan(value)) {
            negative = false;
        }
        if (negative) {
            out.push_back('-');
        } else if (always_sign) {
            out.push_back('+');
        }
        out.append(std::isnan(value) ? (upper ? "NAN" : "nan") : (upper ? "INF" : "inf"));
        return;
    }

    precision = std::max(precision, 0);
    // Fixed notation with no flag is the correctly rounded text that std::to_chars writes.
    if ((lower_code == 'f') && !(flags & (FLOAT_SIGN | FLOAT_ALT | FLOAT_NO_NEG_0))) {
        char buffer[128];
        const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                                std::chars_format::fixed, precision);
        if (error == std::errc()) {
            out.append(buffer, end);
            return;
        }
    }
    DigitMode mode = DigitMode::Shortest;
    switch (lower_code) {
    case 'e':
        mode = DigitMode::Significant;
        ++precision;
        break;
    case 'f': mode = DigitMode::Fixed; break;
    case 'g':
        mode = DigitMode::Significant;
        if (precision == 0) precision = 1;
        break;
    default: precision = 0; break;
    }
    const Digits d = decimal_digits(std::fabs(value), mode, precision);
    const std::string& digits = d.digits;
    const long digits_len = static_cast<long>(digits.size());
    long decpt = d.decpt;
    if ((flags & FLOAT_NO_NEG_0) && negative && (digits.empty() || digits == "0")) {
        negative = false;
    }

    bool use_exp = false;
    long vdigits_end = digits_len;
    switch (lower_code) {
    case 'e':
        use_exp = true;
        vdigits_end = precision;
        break;
    case 'f': vdigits_end = decpt + precision; break;
    case 'g':
        if (decpt <= -4 || decpt > (add_dot_0 ? precision - 1 : precision)) use_exp = true;
        if (alternate) vdigits_end = precision;
        break;
    default:
        // repr switches to exponent form at 1e16.
        if (decpt <= -4 || decpt > 16) use_exp = true;
        break;
    }
    long exponent = 0;
    if (use_exp) {
        exponent = decpt - 1;
        decpt = 1;
    }
    const long vdigits_start = decpt <= 0 ? decpt - 1 : 0;
    if (!use_exp && add_dot_0) {
        vdigits_end = std::max(vdigits_end, decpt + 1);
    } else {
        vdigits_end = std::max(vdigits_end, decpt);
    }

    if (negative) {
        out.push_back('-');
    } else if (always_sign) {
        out.push_back('+');
    }
    if (decpt <= 0) {
        out.append(static_cast<std::size_t>(decpt - vdigits_start), '0');
        out.push_back('.');
        out.append(static_cast<std::size_t>(-decpt), '0');
    } else {
        out.append(static_cast<std::size_t>(-vdigits_start), '0');
    }
    if (0 < decpt && decpt <= digits_len) {
        out.append(digits, 0, static_cast<std::size_t>(decpt));
        out.push_back('.');
        out.append(digits, static_cast<std::size_t>(decpt));
    } else {
        out.append(digits);
    }
    if (digits_len < decpt) {
        out.append(static_cast<std::size_t>(decpt - digits_len), '0');
        out.push_back('.');
        out.append(static_cast<std::size_t>(vdigits_end - decpt), '0');
    } else {
        out.append(static_cast<std::size_t>(vdigits_end - digits_len), '0');
    }
    if (out.back() == '.' && !alternate) out.pop_back();
    if (use_exp) append_exponent(out, upper ? 'E' : 'e', static_cast<int>(exponent));
}

bool is_ascii_space(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// The text without ASCII whitespace at both ends, walked a piece at a time.
Result<std::string_view> strip_ascii_space(std::string_view text) {
    value::ChunkWork work;
    std::size_t start = 0;
    while (start < text.size() && is_ascii_space(text[start])) QV_TRY(work.at(++start));
    std::size_t end = text.size();
    while (end > start && is_ascii_space(text[end - 1])) {
        --end;
        QV_TRY(work.at(start + text.size() - end));
    }
    return text.substr(start, end - start);
}

bool equals_ignoring_case(std::string_view text, std::string_view lower_word) {
    if (text.size() != lower_word.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lower_word[i]) return false;
    }
    return true;
}

// Underscores are allowed only between two digits; they are dropped.
Result<std::optional<std::string>> without_underscores(std::string_view text) {
    value::ChunkWork work;
    std::string out;
    out.reserve(text.size());
    char prev = '\0';
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '_') {
            if (!is_digit(prev)) return std::nullopt;
        } else {
            if (prev == '_' && !is_digit(c)) return std::nullopt;
            out.push_back(c);
        }
        prev = c;
        QV_TRY(work.at(i));
    }
    if (prev == '_') return std::nullopt;
    return out;
}

// The end of the run of bytes from `from` that `keep` accepts, walked a piece at a time with
// the walk charged to `work`.
template <typename Keep>
Result<std::size_t> run_end(std::string_view text, std::size_t from, value::ChunkWork& work,
                            Keep keep) {
    while (from < text.size()) {
        const std::size_t stop = std::min(text.size(), from + value::WORK_PIECE);
        std::size_t i = from;
        while (i < stop && keep(text[i])) ++i;
        QV_TRY(work.at(i));
        if (i < stop) return i;
        from = i;
    }
    return from;
}

// A decimal float after the sign: digits, an optional point and digits (at least one digit in
// all), an optional exponent.
struct DecimalParts {
    std::string_view whole;
    std::string_view fraction;
    // The exponent, its magnitude saturated far past the range of doubles.
    long long exponent = 0;
};

// The parts of `text` by that grammar; none when it does not follow it.
Result<std::optional<DecimalParts>> decimal_parts(std::string_view text) {
    value::ChunkWork work;
    DecimalParts out;
    std::size_t i = QV_TRY(run_end(text, 0, work, is_digit));
    out.whole = text.substr(0, i);
    if (i < text.size() && text[i] == '.') {
        const std::size_t end = QV_TRY(run_end(text, i + 1, work, is_digit));
        out.fraction = text.substr(i + 1, end - i - 1);
        i = end;
    }
    if (out.whole.empty() && out.fraction.empty()) return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negative_exponent = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            negative_exponent = text[i++] == '-';
        const std::size_t end = QV_TRY(run_end(text, i, work, is_digit));
        if (end == i) return std::nullopt;
        // Its leading zeros are walked again, charged by a walk of their own.
        value::ChunkWork zeros;
        const std::size_t first =
            QV_TRY(run_end(text.substr(0, end), i, zeros, [](char c) { return c == '0'; }));
        for (const char c : text.substr(first, std::min<std::size_t>(end - first, 12)))
            out.exponent = out.exponent * 10 + (c - '0');
        if (end - first > 12) out.exponent = 1'000'000'000'000;
        if (negative_exponent) out.exponent = -out.exponent;
        i = end;
    }
    if (i != text.size()) return std::nullopt;
    return out;
}

// Significant digits kept of a long decimal text: the correctly rounded double of a decimal
// depends on at most 768 of them, and on whether any digit past them is nonzero.
inline constexpr std::size_t KEPT_DIGITS = 800;

// The parts written as "0.DIGITSeN" with at most KEPT_DIGITS significant digits and a 1 after
// them when a dropped digit is nonzero: the same double, read without walking the long text
// again. "0" when no digit is nonzero.
Result<std::string> shortened_decimal(const DecimalParts& parts) {
    value::ChunkWork work;
    const auto zero = [](char c) { return c == '0'; };
    // The value is 0.DIGITS * 10^(point + exponent).
    long long point = static_cast<long long>(parts.whole.size());
    std::string_view whole = parts.whole;
    std::string_view fraction = parts.fraction;
    const std::size_t leading = QV_TRY(run_end(whole, 0, work, zero));
    whole.remove_prefix(leading);
    point -= static_cast<long long>(leading);
    if (whole.empty()) {
        const std::size_t zeros = QV_TRY(run_end(fraction, 0, work, zero));
        if (zeros == fraction.size()) return std::string("0");
        fraction.remove_prefix(zeros);
        point -= static_cast<long long>(zeros);
    }
    std::string out = "0.";
    const std::size_t from_whole = std::min(whole.size(), KEPT_DIGITS);
    out.append(whole.substr(0, from_whole));
    const std::size_t from_fraction = std::min(fraction.size(), KEPT_DIGITS - from_whole);
    out.append(fraction.substr(0, from_fraction));
    whole.remove_prefix(from_whole);
    fraction.remove_prefix(from_fraction);
    if (QV_TRY(run_end(whole, 0, work, zero)) < whole.size() ||
        QV_TRY(run_end(fraction, 0, work, zero)) < fraction.size())
        out.push_back('1');
    out.push_back('e');
    out.append(std::to_string(point + parts.exponent));
    return out;
}

// Rounds m * 2^exponent (m != 0; `sticky` when nonzero bits lie below m) to the nearest double,
// ties to even; infinity when it is too large.
double round_to_double(std::uint64_t m, long exponent, bool sticky) {
    const int shift_up = std::countl_zero(m);
    m <<= shift_up;
    exponent -= shift_up;
    const long top_exp = exponent + 64; // value < 2^top_exp
    if (top_exp > 1024) return std::numeric_limits<double>::infinity();
    const long lsb = std::max(top_exp, -1021L) - 53; // exponent of the last kept bit
    const long drop = lsb - exponent;                // at least 11
    if (drop > 64) return 0.0;
    std::uint64_t kept;
    std::uint64_t rest;
    std::uint64_t half;
    if (drop == 64) {
        kept = 0, rest = m, half = std::uint64_t{1} << 63;
    } else {
        kept = m >> drop, rest = m & ((std::uint64_t{1} << drop) - 1),
        half = std::uint64_t{1} << (drop - 1);
    }
    if (rest > half || (rest == half && (sticky || (kept & 1)))) ++kept;
    return std::ldexp(static_cast<double>(kept), static_cast<int>(lsb));
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

void append_float_repr(std::string& out, double value) {
    append_formatted(out, value, 'r', 0, FLOAT_ADD_DOT_0);
}

std::string float_repr(double value) {
    std::string out;
    append_float_repr(out, value);
    return out;
}

std::string format_double(double value, char code, int precision, unsigned flags) {
    std::string out;
    append_formatted(out, value, code, precision, flags);
    return out;
}

std::string complex_repr(double real, double imag) {
    std::string out;
    // A real part of +0.0 (not -0.0) is left out, with the parentheses.
    if (real == 0.0 && !std::signbit(real)) {
        append_formatted(out, imag, 'r', 0, 0);
        out.push_back('j');
        return out;
    }
    out.push_back('(');
    append_formatted(out, real, 'r', 0, 0);
    append_formatted(out, imag, 'r', 0, FLOAT_SIGN);
    out.append("j)");
    return out;
}

Result<std::optional<double>> parse_float_text(std::string_view text, bool from_bytes) {
    if (const auto d = short_decimal_float(text)) return *d;
    // A str with nothing to map (and bytes) is read where it lies.
    std::string mapped;
    std::string_view ascii = text;
    if (!from_bytes && !unicode::is_ascii(text)) {
        mapped = QV_TRY(ascii_number_text(text));
        ascii = mapped;
    }
    std::string_view body = QV_TRY(strip_ascii_space(ascii));
    std::string cleaned;
    if (body.find('_') != std::string_view::npos) {
        auto stripped = QV_TRY(without_underscores(body));
        if (!stripped) return std::nullopt;
        cleaned = std::move(*stripped);
        body = cleaned;
    }
    bool negative = false;
    if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }
    const double sign = negative ? -1.0 : 1.0;
    if (equals_ignoring_case(body, "inf") || equals_ignoring_case(body, "infinity")) {
        return sign * std::numeric_limits<double>::infinity();
    }
    if (equals_ignoring_case(body, "nan")) {
        return std::copysign(std::numeric_limits<double>::quiet_NaN(), sign);
    }
    const std::optional<DecimalParts> parts = QV_TRY(decimal_parts(body));
    if (!parts) return std::nullopt;
    // A long text is read as its short equivalent.
    std::string shortened;
    if (body.size() > KEPT_DIGITS) {
        shortened = QV_TRY(shortened_decimal(*parts));
        body = shortened;
    }
    double value = 0.0;
    const auto result =
        std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // Infinity when the first nonzero digit stands before the point, else zero.
        const std::string shortest = QV_TRY(shortened_decimal(*parts));
        const bool at_least_one =
            shortest != "0" && std::stoll(shortest.substr(shortest.find('e') + 1)) > 0;
        value = at_least_one ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (result.ec != std::errc() || result.ptr != body.data() + body.size()) {
        return std::nullopt;
    }
    return sign * value;
}

Result<std::expected<double, FloatHexError>> float_from_hex(std::string_view text) {
    using Parsed = std::expected<double, FloatHexError>;
    const std::string_view body = QV_TRY(strip_ascii_space(text));

    std::string_view rest = body;
    bool negative = false;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    const double sign = negative ? -1.0 : 1.0;
    if (equals_ignoring_case(rest, "inf") || equals_ignoring_case(rest, "infinity")) {
        return sign * std::numeric_limits<double>::infinity();
    }
    if (equals_ignoring_case(rest, "nan")) {
        return std::copysign(std::numeric_limits<double>::quiet_NaN(), sign);
    }
    if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
        rest.remove_prefix(2);
    }

    // The coefficient's significant hex digits: the first 16 exactly, the rest folded into a
    // sticky flag; `exponent` makes the value mantissa * 2^exponent.
    std::uint64_t mantissa = 0;
    int kept_digits = 0;
    bool sticky = false;
    long exponent = 0;
    std::size_t digits = 0;
    std::size_t k = 0;
    const auto take_digit = [&](int value, bool fraction) {
        ++digits;
        if (kept_digits == 0 && value == 0) {
            if (fraction) exponent -= 4;
            return;
        }
        if (kept_digits < 16) {
            mantissa = (mantissa << 4) | static_cast<std::uint64_t>(value);
            ++kept_digits;
            if (fraction) exponent -= 4;
        } else {
            sticky = sticky || value != 0;
            if (!fraction) exponent += 4;
        }
    };
    // The walks charge the digits they read.
    value::ChunkWork work;
    for (; k < rest.size() && hex_value(rest[k]) >= 0; ++k) {
        take_digit(hex_value(rest[k]), false);
        QV_TRY(work.at(k));
    }
    if (k < rest.size() && rest[k] == '.') {
        for (++k; k < rest.size() && hex_value(rest[k]) >= 0; ++k) {
            take_digit(hex_value(rest[k]), true);
            QV_TRY(work.at(k));
        }
    }
    if (digits == 0) return Parsed(std::unexpected(FloatHexError::Invalid));
    long power = 0;
    if (k < rest.size() && (rest[k] == 'p' || rest[k] == 'P')) {
        ++k;
        bool negative_power = false;
        if (k < rest.size() && (rest[k] == '+' || rest[k] == '-')) {
            negative_power = rest[k] == '-';
            ++k;
        }
        if (k == rest.size() || !is_digit(rest[k]))
            return Parsed(std::unexpected(FloatHexError::Invalid));
        for (; k < rest.size() && is_digit(rest[k]); ++k) {
            if (power < (1L << 40)) power = power * 10 + (rest[k] - '0');
            QV_TRY(work.at(k));
        }
        if (negative_power) power = -power;
    }
    if (k != rest.size()) return Parsed(std::unexpected(FloatHexError::Invalid));
    if (mantissa == 0) return sign * 0.0;
    // Far outside the double range either way; keeps the sum below from overflowing.
    if (power > (1L << 30)) return Parsed(std::unexpected(FloatHexError::Overflow));
    if (power < -(1L << 30)) return sign * 0.0;
    const double magnitude = round_to_double(mantissa, exponent + power, sticky);
    if (std::isinf(magnitude)) return Parsed(std::unexpected(FloatHexError::Overflow));
    return sign * magnitude;
}

std::string float_to_hex(double value) {
    if (!std::isfinite(value)) return float_repr(value);
    const auto bits = std::bit_cast<std::uint64_t>(value);
    std::string out = std::signbit(value) ? "-0x" : "0x";
    if (value == 0.0) return out + "0.0p+0";
    const auto biased = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    out.push_back(biased == 0 ? '0' : '1');
    out.push_back('.');
    static constexpr char HEX[] = "0123456789abcdef";
    for (int shift = 48; shift >= 0; shift -= 4) out.push_back(HEX[(fraction >> shift) & 0xF]);
    const int exponent = biased == 0 ? -1022 : biased - 1023;
    out.push_back('p');
    out.push_back(exponent < 0 ? '-' : '+');
    out.append(std::to_string(exponent < 0 ? -exponent : exponent));
    return out;
}

} // namespace quorvane::text

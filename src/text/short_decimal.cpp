#include "text/short_decimal.hpp"

namespace quorvane::text {

namespace {

// The whitespace int() and float() skip in ASCII text: space and \t \n \v \f \r.
bool is_number_space(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// The text between its surrounding whitespace, and whether it starts with a minus sign (a
// sign is taken off).
struct Signed {
    std::string_view body;
    bool negative = false;
};

Signed trimmed(std::string_view text) {
    std::size_t start = 0, end = text.size();
    while (start < end && is_number_space(text[start])) ++start;
    while (end > start && is_number_space(text[end - 1])) --end;
    Signed out{text.substr(start, end - start)};
    if (!out.body.empty() && (out.body.front() == '+' || out.body.front() == '-')) {
        out.negative = out.body.front() == '-';
        out.body.remove_prefix(1);
    }
    return out;
}

// The longest text these readers look at: a longer one is left to the full parses, which walk
// it a piece at a time with check points between.
constexpr std::size_t SHORT_TEXT = 64;

// Powers of ten up to 10^15, each an exact double.
constexpr double POWERS_OF_TEN[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                    1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

} // namespace

std::optional<std::int64_t> short_decimal_int(std::string_view text) {
    if (text.size() > SHORT_TEXT) return std::nullopt;
    const Signed s = trimmed(text);
    if (s.body.empty() || s.body.size() > 18) return std::nullopt;
    std::int64_t value = 0;
    for (const char c : s.body) {
        if (!is_digit(c)) return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return s.negative ? -value : value;
}

std::optional<double> short_decimal_float(std::string_view text) {
    if (text.size() > SHORT_TEXT) return std::nullopt;
    const Signed s = trimmed(text);
    // The digits make an integer below 10^15 < 2^53 and the point divides it by at most
    // 10^15: two exact doubles, whose one correctly rounded quotient is the correctly rounded
    // value of the text, as the full parse gives it.
    std::uint64_t mantissa = 0;
    std::size_t digits = 0, point = s.body.size();
    for (std::size_t i = 0; i < s.body.size(); ++i) {
        const char c = s.body[i];
        if (is_digit(c)) {
            mantissa = mantissa * 10 + static_cast<unsigned>(c - '0');
            ++digits;
        } else if (c == '.' && point == s.body.size()) {
            point = i;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0 || digits > 15) return std::nullopt;
    const std::size_t fraction = point == s.body.size() ? 0 : s.body.size() - point - 1;
    const double value = static_cast<double>(mantissa) / POWERS_OF_TEN[fraction];
    return s.negative ? -value : value;
}

} // namespace quorvane::text

/*
 * Formats a span by picking the largest unit it reaches and working in integers alone, so no digit
 * is lost to rounding.
 */
#include "tools/duration_text.hpp"

#include <cstdint>

namespace quorvane::tools {

namespace {

// `whole` and `fraction` / 10^digits, the fraction's trailing zeros (and a bare point) dropped.
void append_decimal(std::string& out, std::uint64_t whole, std::uint64_t fraction, int digits) {
    out += std::to_string(whole);
    if (fraction == 0) return;
    std::string text = std::to_string(fraction);
    // Puts back the leading zeros that the number lost: 1 s and 50,000,000 ns give "50000000",
    // padded to "050000000" and trimmed to "05", so "1.05s". The trimming ends because the
    // fraction is not zero here.
    text.insert(0, static_cast<std::size_t>(digits) - text.size(), '0');
    while (text.back() == '0') text.pop_back();
    out += '.';
    out += text;
}

} // namespace

std::string duration_text(const Duration& d) {
    std::string out;
    const std::uint64_t n = d.nanoseconds;
    if (d.seconds > 0) {
        append_decimal(out, d.seconds, n, 9);
        out += "s";
    } else if (n >= 1'000'000) {
        append_decimal(out, n / 1'000'000, n % 1'000'000, 6);
        out += "ms";
    } else if (n >= 1'000) {
        append_decimal(out, n / 1'000, n % 1'000, 3);
        out += "\u00b5s";
    } else {
        out += std::to_string(n);
        out += "ns";
    }
    return out;
}

} // namespace quorvane::tools

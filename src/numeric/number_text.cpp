/*
 * Turns integer text into a sign, a base and bare digits, and writes 64-bit integers as text.
 * Parsing moves one index forward over spaces, sign, prefix, digits and spaces again, each stage
 * starting where the last one stopped. Long runs are read in pieces, so the work is charged as the
 * walk goes, and a failed charge ends the parse with its error. Refused text is not such an error:
 * it gives an empty optional, or digits marked not valid.
 */
#include "numeric/number_text.hpp"

#include <algorithm>

#include "numeric/bigint.hpp"
#include "runtime/memory.hpp"
#include "text/number_ascii.hpp"
#include "text/unicode.hpp"

namespace quorvane::text {

namespace {

bool is_ascii_space(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The result 99 is above every base up to 36, so the single test against the base rejects both
// non-digits and digits too large for it.
int digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return 99;
}

// Moves `i` past ASCII whitespace, a piece at a time.
Result<void> skip_spaces(std::string_view text, std::size_t& i, value::ChunkWork& work) {
    while (i < text.size() && is_ascii_space(text[i])) {
        const std::size_t stop = std::min(text.size(), i + value::WORK_PIECE);
        while (i < stop && is_ascii_space(text[i])) ++i;
        QV_TRY(work.at(i));
    }
    return {};
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

Result<std::optional<IntText>> parse_int_text(std::string_view text, int base, bool from_bytes) {
    if (base != 0 && (base < 2 || base > 36)) return std::nullopt;
    // Declared outside the branch because `text` becomes a view into it and is read until the end.
    std::string mapped;
    if (!from_bytes && !unicode::is_ascii(text)) {
        mapped = QV_TRY(ascii_number_text(text));
        text = mapped;
    }
    std::size_t i = 0;
    // Reading past the end gives '\0', which matches no sign, digit or marker, so the lookahead
    // needs no length checks.
    const auto at = [&](std::size_t k) { return k < text.size() ? text[k] : '\0'; };
    value::ChunkWork work;
    QV_TRY(skip_spaces(text, i, work));
    IntText out;
    if (at(i) == '+' || at(i) == '-') {
        out.negative = at(i) == '-';
        ++i;
    }
    // In base 0 a leading 0 without a prefix is allowed only for zero ("00", "0_0").
    bool zero_only = false;
    if (base == 0) {
        const char marker = lower(at(i + 1));
        if (at(i) != '0') {
            base = 10;
        } else if (marker == 'x') {
            base = 16;
        } else if (marker == 'o') {
            base = 8;
        } else if (marker == 'b') {
            base = 2;
        } else {
            // The index stays on the 0, which is then read as a digit: "00" gives the digits "00".
            zero_only = true;
            base = 10;
        }
    }
    // Base 0 has only picked its base so far; the prefix is skipped here, for given bases too.
    // "0b1" in base 16 keeps all three characters as digits.
    if (at(i) == '0') {
        const char marker = lower(at(i + 1));
        if ((base == 16 && marker == 'x') || (base == 8 && marker == 'o') ||
            (base == 2 && marker == 'b')) {
            i += 2;
            // The digit loop refuses an underscore before the first digit, so the one in "0x_1f"
            // is skipped here; "0x__1f" still fails.
            if (at(i) == '_') ++i;
        }
    }
    out.base = base;
    out.digits.reserve(text.size() - std::min(i, text.size()));
    char prev = '\0';
    while (i < text.size()) {
        if (text[i] == '_') {
            // No leading, doubled or trailing underscore.
            if (prev == '_' || prev == '\0') return std::nullopt;
            prev = text[i++];
            continue;
        }
        // A run of digits is copied whole, a piece at a time.
        const std::size_t stop = std::min(text.size(), i + value::WORK_PIECE);
        std::size_t run = i;
        while (run < stop && digit_value(text[run]) < base) ++run;
        if (run == i) break;
        out.digits.append(text.substr(i, run - i));
        prev = text[run - 1];
        i = run;
        QV_TRY(work.at(i));
    }
    if (prev == '_' || out.digits.empty()) return std::nullopt;
    QV_TRY(skip_spaces(text, i, work));
    // More digits than base 10 allows are refused before validity matters.
    const std::size_t limit = value::int_max_str_digits();
    // With a limit of 4300, "012" in base 0 is not valid, but a longer run of digits stays valid
    // here so that the caller's count refuses it first. A limit of 0 means no such exception.
    out.valid = i == text.size() && !(zero_only && (limit == 0 || out.digits.size() <= limit) &&
                                      out.digits.find_first_not_of('0') != std::string::npos);
    return out;
}

std::string int64_to_text(std::int64_t value, int base, bool prefix) {
    static constexpr char DIGITS[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    // Negating as unsigned keeps the lowest value defined: its magnitude is 2^63, which int64
    // cannot hold.
    std::uint64_t magnitude =
        value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value) : value;
    // Base 2 needs at most 64 digits; sign and prefix go straight to `out`.
    char buffer[64];
    char* end = buffer + sizeof buffer;
    char* p = end;
    // Digits come out lowest first, so they fill the buffer backwards; the body runs once even for
    // 0, giving "0".
    do {
        *--p = DIGITS[magnitude % static_cast<unsigned>(base)];
        magnitude /= static_cast<unsigned>(base);
    } while (magnitude != 0);
    std::string out;
    if (value < 0) out.push_back('-');
    if (prefix) {
        switch (base) {
        case 2: out.append("0b"); break;
        case 8: out.append("0o"); break;
        case 16: out.append("0x"); break;
        default: break;
        }
    }
    out.append(p, end);
    return out;
}

} // namespace quorvane::text

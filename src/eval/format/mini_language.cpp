/*
 * Turns the text of a format spec into a FormatSpec and lays out text and numbers by it.
 * parse_spec validates the grammar and fills in the defaults of the kind; a formatter then calls
 * check_spec_limits before it pads anything, since the layout functions do not check the width
 * themselves. Plain text goes to append_aligned. A rendered number is cut by split_number and
 * passed to append_number, which uses group_digits for separators and zero fill. The functions
 * share no state beyond the spec passed between them.
 */
#include "eval/format/mini_language.hpp"

#include <algorithm>
#include <span>
#include <vector>

#include "objects/exception_value.hpp"
#include "objects/str_object.hpp"
#include "text/fill.hpp"
#include "text/unicode.hpp"

namespace quorvane::eval::format {

namespace {

bool is_align(char32_t c) {
    return c == '<' || c == '>' || c == '=' || c == '^';
}

// CPython reads width and precision as runs of decimal digits of any script.
Result<std::int64_t> read_integer(std::span<const char32_t> chars, std::size_t& pos,
                                  bool& consumed) {
    // `consumed` separates "no digits" from a written zero, since both return 0. The caller needs
    // this to keep an absent width at -1 and to refuse a '.' without digits.
    std::int64_t accumulator = 0;
    consumed = false;
    while (pos < chars.size()) {
        const char32_t ch = chars[pos];
        // ASCII is settled without a table lookup; only characters from 0x80 up are looked up as
        // digits of other scripts.
        const int digit = ch >= '0' && ch <= '9' ? static_cast<int>(ch - '0')
                          : ch < 0x80            ? -1
                                                 : unicode::decimal_value(ch);
        if (digit < 0) break;
        // Tests before multiplying, so the signed value never overflows. With 922337203685477580
        // read so far, a further 7 gives exactly INT64_MAX and is accepted, while an 8 is refused.
        if (accumulator > (INT64_MAX - digit) / 10)
            return value::raise_error(Exc::ValueError, "Too many decimal digits in format string");
        accumulator = accumulator * 10 + digit;
        consumed = true;
        ++pos;
    }
    return accumulator;
}

std::string char_text(char32_t c) {
    std::string out;
    unicode::append_utf8(out, c);
    return out;
}

// A character in a message: itself when printable ASCII, else its hex code.
std::string code_text(char32_t c) {
    // Space is left out of the plain range, so it shows as \x20 rather than as a blank between
    // quotes.
    if (c > 32 && c < 128) return std::string(1, static_cast<char>(c));
    return fill("\\x{}", [&] {
        static constexpr char HEX[] = "0123456789abcdef";
        std::string hex;
        // Builds the hex from the low digit up, inserting at the front: 0xE9 gives "9", then "e9".
        // The empty test makes code 0 yield one "0".
        for (char32_t v = c; v != 0 || hex.empty(); v >>= 4) hex.insert(hex.begin(), HEX[v & 15]);
        return hex;
    }());
}

// Shared by both orders, ",_" and "_,", so they fail with the same message.
EvalError comma_and_underscore() {
    return value::raise_new(Exc::ValueError, "Cannot specify both ',' and '_'.");
}

} // namespace

// named_format_error rebuilds this error to recognise it, so the message must depend on nothing
// but the code and the type name.
EvalError unknown_format_code(char32_t type, std::string_view type_name) {
    return value::raise_new(
        Exc::ValueError,
        fill("Unknown format code '{}' for object of type '{}'", code_text(type), type_name));
}

// One pass from left to right: every part is optional but their order is fixed. In "*>+8,.2f" the
// fill is '*', the alignment '>', the sign '+', the width 8, the separator ',', the precision 2
// and the type 'f'.
Result<FormatSpec> parse_spec(std::string_view spec, char32_t default_type, char32_t default_align,
                              std::string_view type_name) {
    // Specs are short: their characters are read into place, a vector only for a long one.
    constexpr std::size_t FEW = 24;
    char32_t few[FEW];
    std::vector<char32_t> many;
    std::size_t end = 0;
    // `end` counts characters while `i` counts bytes and is moved on inside the body, by one for
    // ASCII or by decode for a longer sequence.
    for (std::size_t i = 0; i < spec.size(); ++end) {
        const auto byte = static_cast<unsigned char>(spec[i]);
        const char32_t ch = byte < 0x80 ? (++i, byte) : unicode::decode(spec, i);
        if (end < FEW) {
            few[end] = ch;
            continue;
        }
        // On the 25th character the first 24 are copied over, so the vector holds the whole spec
        // and not just its tail.
        if (many.empty()) many.assign(few, few + FEW);
        many.push_back(ch);
    }
    const std::span<const char32_t> c =
        end <= FEW ? std::span<const char32_t>(few, end) : std::span<const char32_t>(many);
    FormatSpec f;
    f.align = default_align;
    f.type = default_type;
    std::size_t pos = 0;

    // The second character is tested first because a fill may itself be an alignment character:
    // "<>5" fills with '<' and aligns right.
    if (end >= 2 && is_align(c[1])) {
        f.align = c[1];
        f.fill = char_text(c[0]);
        f.fill_specified = f.align_specified = true;
        pos = 2;
    } else if (end >= 1 && is_align(c[0])) {
        f.align = c[0];
        f.align_specified = true;
        pos = 1;
    }
    if (pos < end && (c[pos] == '+' || c[pos] == '-' || c[pos] == ' '))
        f.sign = static_cast<char>(c[pos++]);
    if (pos < end && c[pos] == 'z') {
        f.no_neg_0 = true;
        ++pos;
    }
    if (pos < end && c[pos] == '#') {
        f.alternate = true;
        ++pos;
    }
    // A leading zero means zero fill, and sign-aware padding for the kinds aligned right.
    if (!f.fill_specified && pos < end && c[pos] == '0') {
        // "05" on -42 gives "-0042", as '=' puts the zeros after the sign. A written alignment is
        // kept, so "<05" pads with zeros on the right. After an explicit fill this branch is
        // skipped and the zero is read as part of the width.
        f.fill = "0";
        if (!f.align_specified && default_align == '>') f.align = '=';
        ++pos;
    }
    bool consumed = false;
    const std::int64_t width = QV_TRY(read_integer(c, pos, consumed));
    if (consumed) f.width = width;
    if (pos < end && c[pos] == ',') {
        f.thousands = ',';
        ++pos;
    }
    if (pos < end && c[pos] == '_') {
        if (f.thousands) return fail(comma_and_underscore());
        f.thousands = '_';
        ++pos;
    }
    if (pos < end && c[pos] == ',' && f.thousands == '_') return fail(comma_and_underscore());
    if (pos < end && c[pos] == '.') {
        ++pos;
        // read_integer resets `consumed`, so digits found for the width do not count as a
        // precision.
        const std::int64_t precision = QV_TRY(read_integer(c, pos, consumed));
        if (!consumed)
            return value::raise_error(Exc::ValueError, "Format specifier missing precision");
        f.precision = precision;
    }
    // At most one character may remain, the type code. Whether that code suits the kind is left to
    // the formatter.
    if (end - pos > 1)
        return value::raise_error(
            Exc::ValueError,
            fill("Invalid format specifier '{}' for object of type '{}'", spec, type_name));
    if (end - pos == 1) f.type = c[pos];

    // Runs after the type is settled because the separator's validity depends on it. A str's
    // default 's' lands in the refusal, so "," fails for a str.
    if (f.thousands) {
        switch (f.type) {
        case 'd':
        case 'e':
        case 'f':
        case 'g':
        case 'E':
        case 'G':
        case '%':
        case 'F':
        case 0: break;
        case 'b':
        case 'o':
        case 'x':
        case 'X':
            // Only '_' may group these bases, in fours; ',' falls through to the error.
            if (f.thousands == '_') {
                f.group = 4;
                break;
            }
            [[fallthrough]];
        default:
            return value::raise_error(Exc::ValueError, fill("Cannot specify '{}' with '{}'.",
                                                            f.thousands, code_text(f.type)));
        }
    }
    return f;
}

// Absent parts are -1 and pass. A width of 10000 is accepted and 10001 refused.
Result<void> check_spec_limits(const FormatSpec& spec) {
    if (spec.width > MAX_FORMAT_WIDTH)
        return fail(error::ErrorKind::LimitExceeded,
                    fill("format width {} exceeds maximum ({})", spec.width, MAX_FORMAT_WIDTH));
    if (spec.precision > MAX_FORMAT_WIDTH)
        return fail(
            error::ErrorKind::LimitExceeded,
            fill("format precision {} exceeds maximum ({})", spec.precision, MAX_FORMAT_WIDTH));
    return {};
}

// `length` must be in code points, because the byte size of non-ASCII text would make the padding
// too short. Text wider than the field is written whole.
void append_aligned(std::string& out, std::string_view text, std::uint64_t length,
                    const FormatSpec& spec) {
    const std::uint64_t width = spec.width < 0 ? 0 : static_cast<std::uint64_t>(spec.width);
    const std::uint64_t pad = width > length ? width - length : 0;
    std::uint64_t left = 0;
    if (spec.align == '>')
        left = pad;
    else if (spec.align == '^')
        left = pad / 2;
    for (std::uint64_t i = 0; i < left; ++i) out += std::string_view(spec.fill);
    out += text;
    for (std::uint64_t i = left; i < pad; ++i) out += std::string_view(spec.fill);
}

// Collects groups from the right, each as a count of zeros and a slice of digits. "1234" with
// min_width 8, ',' and groups of 3 gives "234", then "001", then a lone "0": the result
// "0,001,234" has 9 characters, because 8 would start with the separator.
std::string group_digits(std::string_view digits, std::int64_t min_width, char separator,
                         int group) {
    std::int64_t remaining = static_cast<std::int64_t>(digits.size());
    min_width = std::max<std::int64_t>(0, min_width);
    std::vector<std::pair<std::int64_t, std::string_view>> groups;
    if (separator) {
        for (;;) {
            // The floor of 1 ensures that each group has at least one character, even when the
            // digits have run out.
            const std::int64_t l =
                std::min<std::int64_t>(group, std::max({remaining, min_width, std::int64_t{1}}));
            const std::int64_t chars = std::min(remaining, l);
            groups.push_back({l - chars, digits.substr(static_cast<std::size_t>(remaining - chars),
                                                       static_cast<std::size_t>(chars))});
            remaining -= chars;
            min_width -= l;
            if (remaining <= 0 && min_width <= 0) break;
            // The separator before the next group takes up one column of the width.
            min_width -= 1;
        }
    } else {
        const std::int64_t l = std::max({remaining, min_width, std::int64_t{1}});
        groups.push_back({l - remaining, digits});
    }
    std::string out;
    // The groups were stored lowest first, so they are written in reverse.
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
        if (it != groups.rbegin()) out += separator;
        out.append(static_cast<std::size_t>(it->first), '0');
        out += it->second;
    }
    return out;
}

// The parts are views into `text`, which must outlive them. "-1.5e+07" gives digits "1" and
// remainder "5e+07"; "inf" gives no digits and the remainder "inf".
NumberParts split_number(std::string_view text) {
    NumberParts parts;
    std::size_t pos = 0;
    if (!text.empty() && text[0] == '-') {
        parts.negative = true;
        pos = 1;
    }
    const std::size_t start = pos;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos;
    parts.digits = text.substr(start, pos - start);
    if (pos < text.size() && text[pos] == '.') {
        parts.has_decimal = true;
        ++pos;
    }
    parts.remainder = text.substr(pos);
    return parts;
}

// A '-' in the spec adds nothing here, as a negative number shows its sign anyway.
void append_number(std::string& out, const NumberParts& parts, const FormatSpec& spec) {
    char sign = 0;
    if (parts.negative)
        sign = '-';
    else if (spec.sign == '+' || spec.sign == ' ')
        sign = spec.sign;
    const std::int64_t non_digits = (sign ? 1 : 0) +
                                    static_cast<std::int64_t>(parts.prefix.size()) +
                                    (parts.has_decimal ? 1 : 0) +
                                    static_cast<std::int64_t>(value::utf8_length(parts.remainder));
    // Zero fill is made inside the grouping, so the added zeros get separators too. An absent
    // width gives a negative value, which group_digits raises to 0.
    const std::int64_t min_width =
        spec.fill == "0" && spec.align == '=' ? spec.width - non_digits : 0;
    // group_digits writes at least one character, so without this test "inf" would gain a "0" in
    // front.
    const std::string grouped =
        parts.digits.empty() ? std::string()
                             : group_digits(parts.digits, min_width, spec.thousands, spec.group);
    // Measured after grouping. Zeros already added leave nothing to pad, and a grouped text one
    // longer than asked gives a negative value, which adds no fill.
    const std::int64_t padding =
        spec.width - (non_digits + static_cast<std::int64_t>(grouped.size()));
    std::int64_t left = 0, inner = 0, right = 0;
    if (padding > 0) {
        switch (spec.align) {
        case '<': right = padding; break;
        case '^':
            left = padding / 2;
            right = padding - left;
            break;
        // The fill goes between the prefix and the digits: -42 with "*=8" gives "-*****42".
        case '=': inner = padding; break;
        default: left = padding; break;
        }
    }
    for (std::int64_t i = 0; i < left; ++i) out += std::string_view(spec.fill);
    if (sign) out += sign;
    out += parts.prefix;
    for (std::int64_t i = 0; i < inner; ++i) out += std::string_view(spec.fill);
    out += grouped;
    if (parts.has_decimal) out += '.';
    out += parts.remainder;
    for (std::int64_t i = 0; i < right; ++i) out += std::string_view(spec.fill);
}

} // namespace quorvane::eval::format

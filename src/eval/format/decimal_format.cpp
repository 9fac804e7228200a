// Decimal.__format__: exact decimal rendering (no float in between), rounding by the mode of the
// context in force and writing its capitals, with the decimal module's own grammar for the
// format string.
#include <algorithm>
#include <vector>

#include "eval/format/access.hpp"
#include "eval/format/mini_language.hpp"
#include "numeric/bigint.hpp"
#include "numeric/decimal_arith.hpp"
#include "objects/exception_value.hpp"
#include "objects/number_objects.hpp"
#include "objects/str_object.hpp"
#include "text/fill.hpp"
#include "text/unicode.hpp"
#include "text/value_text.hpp"

namespace quorvane::eval::format {

namespace {

// Holds the parsed format string; the defaults describe an empty one. A precision of -1 means none
// was given, which differs from 0, and a type of 0 means no letter was given. The fill is kept as
// UTF-8 text because one fill character may take several bytes.
struct DecimalSpec {
    std::string fill = " ";
    char32_t align = '>';
    char sign = '-';
    bool no_neg_0 = false;
    bool zeropad = false;
    std::int64_t width = 0;
    bool thousands = false;
    std::int64_t precision = -1;
    char type = 0;
};

EvalError invalid_spec() {
    return value::raise_new(Exc::ValueError, "invalid format string");
}

bool is_align(char32_t c) {
    return c == '<' || c == '>' || c == '=' || c == '^';
}

// Reads the parts in one fixed order: fill and alignment, sign, z, 0, width, comma, precision,
// type. A part out of order is left unread, and the final check that pos reached the end refuses
// it.
Result<DecimalSpec> parse_decimal_spec(std::string_view text) {
    std::vector<char32_t> c;
    // Works on code points, not bytes, so that a fill character outside ASCII still leaves its
    // alignment at c[1].
    for (std::size_t i = 0; i < text.size();) c.push_back(unicode::decode(text, i));
    const std::size_t end = c.size();
    DecimalSpec s;
    std::size_t pos = 0;
    bool aligned = false;
    // The second character is tested first, so "<<5" reads as fill '<', alignment '<' and width 5.
    // Testing c[0] first would take the fill for the alignment.
    if (end >= 2 && is_align(c[1])) {
        s.fill.clear();
        unicode::append_utf8(s.fill, c[0]);
        s.align = c[1];
        aligned = true;
        pos = 2;
    } else if (end >= 1 && is_align(c[0])) {
        s.align = c[0];
        aligned = true;
        pos = 1;
    }
    if (pos < end && (c[pos] == '+' || c[pos] == '-' || c[pos] == ' '))
        s.sign = static_cast<char>(c[pos++]);
    if (pos < end && c[pos] == 'z') {
        s.no_neg_0 = true;
        ++pos;
    }
    if (pos < end && c[pos] == '0') {
        // Zero padding already decides where the padding goes, so it is refused next to an
        // explicit alignment: "010" parses, "<010" does not.
        if (aligned) return fail(invalid_spec());
        s.zeropad = true;
        ++pos;
    }
    // Returns false and leaves `out` alone when no digit is next, which lets the width be optional
    // while the caller refuses a '.' with nothing after it.
    auto read_digits = [&](std::int64_t& out) -> Result<bool> {
        if (pos >= end || c[pos] < '0' || c[pos] > '9') return false;
        out = 0;
        while (pos < end && c[pos] >= '0' && c[pos] <= '9') {
            // Stops before out * 10 + 9 could pass INT64_MAX, so a very long run of digits fails
            // instead of overflowing.
            if (out > (INT64_MAX - 9) / 10) return fail(invalid_spec());
            out = out * 10 + static_cast<std::int64_t>(c[pos++] - '0');
        }
        return true;
    };
    // The first zero was taken as the padding flag, so a zero here is a second one: "05" is flag
    // and width 5, "005" is refused.
    if (pos < end && c[pos] == '0') return fail(invalid_spec());
    std::int64_t width = 0;
    if (QV_TRY(read_digits(width))) s.width = width;
    if (pos < end && c[pos] == ',') {
        s.thousands = true;
        ++pos;
    }
    if (pos < end && c[pos] == '.') {
        ++pos;
        std::int64_t precision = 0;
        if (!QV_TRY(read_digits(precision))) return fail(invalid_spec());
        s.precision = precision;
    }
    if (pos < end) {
        const char32_t t = c[pos];
        if (t == 'e' || t == 'E' || t == 'f' || t == 'F' || t == 'g' || t == 'G' || t == 'n' ||
            t == '%') {
            s.type = static_cast<char>(t);
            ++pos;
        }
    }
    if (pos != end) return fail(invalid_spec());
    // These types count significant digits, and a number has at least one, so ".0g" acts as ".1g".
    // For e, f and % the precision counts places after the point, and 0 stays 0.
    if (s.precision == 0 && (s.type == 0 || s.type == 'g' || s.type == 'G' || s.type == 'n'))
        s.precision = 1;
    if (s.type == 'n') {
        if (s.thousands) return fail(invalid_spec());
    }
    // The limits once the format text is known to be valid: an invalid one is refused as CPython
    // does.
    if (s.width > MAX_FORMAT_WIDTH)
        return fail(error::ErrorKind::LimitExceeded,
                    fill("format width {} exceeds maximum ({})", s.width, MAX_FORMAT_WIDTH));
    if (s.precision > MAX_FORMAT_WIDTH)
        return fail(
            error::ErrorKind::LimitExceeded,
            fill("format precision {} exceeds maximum ({})", s.precision, MAX_FORMAT_WIDTH));
    return s;
}

// A finite decimal as sign, coefficient digits (no leading zeros; "0" for zero) and exponent.
struct Finite {
    bool negative = false;
    std::string digits;
    std::int64_t exp = 0;
    bool zero() const { return digits == "0"; }
    // The exponent of the leading digit: digits "1234" with exp -2 is 12.34, and -2 + 4 - 1 gives
    // 1, as in 1.234e1.
    std::int64_t adjusted() const { return exp + static_cast<std::int64_t>(digits.size()) - 1; }
};

bool all_zeros(const std::string& d, std::size_t from) {
    return std::all_of(d.begin() + static_cast<std::ptrdiff_t>(std::min(from, d.size())), d.end(),
                       [](char ch) { return ch == '0'; });
}

// Rounding away the digits from `keep` on by `mode`: 1 to round the kept digits up, 0 when
// nothing nonzero is dropped, -1 to truncate.
int round_change(const std::string& d, std::size_t keep, bool negative, decimal::Rounding mode) {
    // This also covers `keep` at or past the end of the digits, so the reads of d[keep] below stay
    // in range.
    if (all_zeros(d, keep)) return 0;
    // The dropped part against one half of the last kept unit.
    const int half = d[keep] != '5' ? (d[keep] > '5' ? 1 : -1) : (all_zeros(d, keep + 1) ? 0 : 1);
    // With nothing kept the last digit counts as 0, which is even: HalfEven takes 0.5 to 0. With
    // "1250" and keep 2 the tie leaves 12, while "1350" goes up to 14.
    const int last = keep == 0 ? 0 : d[keep - 1] - '0';
    bool up = false;
    switch (mode) {
    case decimal::Rounding::Up: up = true; break;
    case decimal::Rounding::Down: up = false; break;
    case decimal::Rounding::Ceiling: up = !negative; break;
    case decimal::Rounding::Floor: up = negative; break;
    case decimal::Rounding::HalfUp: up = half >= 0; break;
    case decimal::Rounding::HalfDown: up = half > 0; break;
    case decimal::Rounding::HalfEven: up = half > 0 || (half == 0 && last % 2 == 1); break;
    case decimal::Rounding::ZeroFiveUp: up = last == 0 || last == 5; break;
    }
    return up ? 1 : -1;
}

// Adds one to a decimal digit string, carrying through nines: "1299" becomes "1300". When every
// digit is 9 the result is one digit longer, "999" to "1000", which round_significant has to allow
// for.
std::string increment(std::string digits) {
    std::size_t i = digits.size();
    while (i > 0) {
        if (digits[i - 1] != '9') {
            ++digits[i - 1];
            return digits;
        }
        digits[--i] = '0';
    }
    return "1" + digits;
}

// The value with exponent `exp`, padding with zeros or rounding away digits by `mode`.
Finite rescale(Finite v, std::int64_t exp, decimal::Rounding mode) {
    if (v.zero()) {
        v.exp = exp;
        return v;
    }
    if (v.exp >= exp) {
        v.digits.append(static_cast<std::size_t>(v.exp - exp), '0');
        v.exp = exp;
        return v;
    }
    // The number of leading digits that survive. For 12.345 (digits "12345", exp -3) and a target
    // of -2 it is 5 - 3 + 2 = 4, so "1234" is kept and "5" decides the rounding.
    std::int64_t keep = static_cast<std::int64_t>(v.digits.size()) + v.exp - exp;
    if (keep < 0) {
        // Far below the last kept place: rounds like a digit 1 one place further down.
        v.digits = "1";
        v.exp = exp - 1;
        keep = 0;
    }
    const int change = round_change(v.digits, static_cast<std::size_t>(keep), v.negative, mode);
    std::string coefficient = v.digits.substr(0, static_cast<std::size_t>(keep));
    // Gives increment a digit to work on when nothing was kept, so 0.7 rounded up to a whole
    // number becomes "1".
    if (coefficient.empty()) coefficient = "0";
    if (change == 1) coefficient = increment(coefficient);
    const std::size_t nonzero = coefficient.find_first_not_of('0');
    v.digits = nonzero == std::string::npos ? "0" : coefficient.substr(nonzero);
    v.exp = exp;
    return v;
}

// The value rounded to `places` significant digits by `mode`.
Finite round_significant(const Finite& v, std::int64_t places, decimal::Rounding mode) {
    if (v.zero()) return v;
    Finite out = rescale(v, v.adjusted() + 1 - places, mode);
    // Rounding up can carry into a new leading digit. 9.99 to 2 places first gives "100" with exp
    // -1, three digits; the second pass, aimed at the new leading digit, makes it "10" with exp 0.
    if (out.adjusted() != v.adjusted()) out = rescale(out, out.adjusted() + 1 - places, mode);
    return out;
}

// Inserts separators every three digits with zero padding to `min_width`, as the decimal
// module does.
std::string group(const std::string& digits, std::int64_t min_width, bool thousands) {
    return group_digits(digits, std::max<std::int64_t>(min_width, 1), thousands ? ',' : 0, 3);
}

void append_align(std::string& out, const std::string& sign, const std::string& body,
                  const DecimalSpec& s) {
    // The width counts characters, not bytes. The sign is ASCII, so its byte size serves.
    const std::int64_t length = static_cast<std::int64_t>(sign.size() + value::utf8_length(body));
    const std::int64_t pad = std::max<std::int64_t>(0, s.width - length);
    std::string padding;
    for (std::int64_t i = 0; i < pad; ++i) padding += s.fill;
    auto fill_count = [&](std::int64_t n) {
        std::string part;
        for (std::int64_t i = 0; i < n; ++i) part += s.fill;
        return part;
    };
    switch (s.align) {
    case '<': out += sign + body + padding; break;
    case '=': out += sign + padding + body; break;
    // An odd count puts the extra fill on the right: 5 becomes 2 before and 3 after.
    case '^': out += fill_count(pad / 2) + sign + body + fill_count(pad - pad / 2); break;
    default: out += padding + sign + body; break;
    }
}

std::string sign_text(bool negative, const DecimalSpec& s) {
    if (negative) return "-";
    if (s.sign == '+' || s.sign == ' ') return std::string(1, s.sign);
    return "";
}

} // namespace

// Turns the value into digits and an exponent, rounds those, then picks where the point goes and
// splits the digits there. Sign, exponent, grouping and padding come last, as each depends on the
// rounded digits.
Result<std::string> format_decimal(const Value& v, std::string_view spec_text) {
    DecimalSpec s = QV_TRY(parse_decimal_spec(spec_text));
    const auto* d = v.as<value::DecimalObject>();
    std::string out;
    if (value::is_nan_kind(d->decimal_kind) || d->decimal_kind == value::DecimalKind::PosInf ||
        d->decimal_kind == value::DecimalKind::NegInf) {
        // The special text as str() writes it, its sign apart.
        std::string body;
        value::write_decimal(body, d->coefficient, d->scale, d->decimal_kind);
        const bool negative = body.starts_with('-');
        if (negative) body.erase(0, 1);
        // Precision, grouping and zero padding are not applied to NaN and infinities; the width
        // still is, so "06" pads inf with spaces.
        if (s.type == '%') body += '%';
        append_align(out, sign_text(negative, s), body, s);
        return out;
    }

    Finite x;
    x.digits = d->coefficient.is(Kind::BigInt) ? value::bigint_to_string(d->coefficient)
                                               : std::to_string(d->coefficient.int_value());
    if (!x.digits.empty() && x.digits[0] == '-') {
        x.negative = true;
        x.digits.erase(0, 1);
    }
    // An integer coefficient of zero has no sign, so negative zero is known by its kind.
    if (d->decimal_kind == value::DecimalKind::NegZero) x.negative = true;
    x.exp = -d->scale;

    const decimal::DecimalContext context = decimal::current_context();
    const decimal::Rounding mode = context.rounding;
    char type = s.type;
    if (type == 0) type = context.capitals ? 'G' : 'g';
    const bool locale_n = type == 'n';
    if (type == 'n') type = 'g';
    // Multiplies by 100 exactly by moving the exponent: 0.125 (exp -3) becomes 12.5 (exp -1). It
    // must precede rounding, since the precision applies to the percentage.
    if (type == '%') x.exp += 2;

    const std::int64_t precision = s.precision;
    if (type == 'f' || type == 'F' || type == '%') {
        // Fixed notation writes every digit up to the point: refuse what the memory limit
        // could never hold before building it.
        const __int128 lead = static_cast<__int128>(x.exp) + static_cast<__int128>(x.digits.size());
        // Computed in 128 bits because exponent and lengths could overflow 64 when added, then
        // capped so that the cast to size_t cannot wrap.
        const __int128 size = (lead < 0 ? -lead : lead) + static_cast<__int128>(x.digits.size()) +
                              std::max<std::int64_t>(precision, 0);
        QV_TRY(check_text_size(size > static_cast<__int128>(SIZE_MAX / 2)
                                   ? SIZE_MAX / 2
                                   : static_cast<std::size_t>(size)));
    }
    if (precision >= 0) {
        // Type e has one digit before the point, hence precision + 1 significant digits. The
        // general types round only when there are too many digits, so they never gain trailing
        // zeros.
        if (type == 'e' || type == 'E')
            x = round_significant(x, precision + 1, mode);
        else if (type == 'f' || type == 'F' || type == '%')
            x = rescale(x, -precision, mode);
        else if (static_cast<std::int64_t>(x.digits.size()) > precision)
            x = round_significant(x, precision, mode);
    }
    // A zero with a positive exponent would otherwise be written as a row of zeros. Plain 0 as a
    // percentage arrives here with exp 2 and is brought back to "0%".
    if (x.zero() && x.exp > 0 && (type == 'f' || type == 'F' || type == '%'))
        x = rescale(x, 0, mode);
    // Decided after rounding, so -0.001 with "z.2f" gives 0.00, while ".2f" keeps the minus.
    const bool negative = x.zero() && s.no_neg_0 ? false : x.negative;

    // Where the point falls, counted from the start of the digits; dotplace is where it will be
    // written, and the gap between them becomes the printed exponent.
    const std::int64_t leftdigits = x.exp + static_cast<std::int64_t>(x.digits.size());
    std::int64_t dotplace = 1;
    if (type == 'e' || type == 'E')
        dotplace = x.zero() && precision >= 0 ? 1 - precision : 1;
    else if (type == 'f' || type == 'F' || type == '%')
        dotplace = leftdigits;
    else if (x.exp <= 0 && leftdigits > -6)
        dotplace = leftdigits;

    std::string intpart, fracpart;
    const auto n = static_cast<std::int64_t>(x.digits.size());
    // Three cases: the point lies before the digits ("5" at -2 gives 0.005), beyond them ("1" at 4
    // gives 1000), or within or at an edge ("1234" at 2 gives 12.34).
    if (dotplace < 0) {
        intpart = "0";
        fracpart = std::string(static_cast<std::size_t>(-dotplace), '0') + x.digits;
    } else if (dotplace > n) {
        intpart = x.digits + std::string(static_cast<std::size_t>(dotplace - n), '0');
    } else {
        intpart = x.digits.substr(0, static_cast<std::size_t>(dotplace));
        if (intpart.empty()) intpart = "0";
        fracpart = x.digits.substr(static_cast<std::size_t>(dotplace));
    }
    const std::int64_t exp = leftdigits - dotplace;

    const std::string sign = sign_text(negative, s);
    if (!fracpart.empty()) fracpart = "." + fracpart;
    if (exp != 0 || type == 'e' || type == 'E') {
        fracpart += (type == 'E' || type == 'G') ? 'E' : 'e';
        fracpart += exp < 0 ? '-' : '+';
        fracpart += std::to_string(exp < 0 ? -exp : exp);
    }
    if (type == '%') fracpart += '%';
    // Zero padding fills the integer part with what the sign, fraction, exponent and percent sign
    // leave of the width. For -1.5 with "08.2f" that is 8 - 3 - 1 = 4, giving -0001.50.
    const std::int64_t min_width =
        s.zeropad ? s.width - static_cast<std::int64_t>(fracpart.size() + sign.size()) : 0;
    intpart = group(intpart, min_width, s.thousands && !locale_n);
    append_align(out, sign, intpart + fracpart, s);
    return out;
}

} // namespace quorvane::eval::format

// The int, float and complex presentations of the format mini-language.
#include <cmath>
#include <gmp.h>

#include "eval/format/mini_language.hpp"
#include "numeric/bigint_gmp.hpp"
#include "numeric/bigint_work.hpp"
#include "numeric/float_text.hpp"
#include "numeric/number_text.hpp"
#include "objects/exception_value.hpp"
#include "objects/str_object.hpp"
#include "text/unicode.hpp"
#include "text/value_text.hpp"

namespace quorvane::eval::format {

namespace {

// The digits of |v| in `base`, lower case.
std::string magnitude_digits(const Value& v, int base) {
    // The buffer has two bytes more than mpz_sizeinbase reports, for a minus sign and the closing
    // NUL. That size can be one digit too large in base 10, so the string is cut back to the first
    // NUL afterwards.
    if (v.is(Kind::BigInt)) {
        const __mpz_struct* z = value::bigint_mpz(v);
        std::string out(mpz_sizeinbase(z, base) + 2, '\0');
        mpz_get_str(out.data(), base, z);
        out.resize(std::char_traits<char>::length(out.c_str()));
        if (!out.empty() && out[0] == '-') out.erase(0, 1);
        return out;
    }
    const std::int64_t i = v.is(Kind::Bool) ? (v.bool_value() ? 1 : 0) : v.int_value();
    std::string text = text::int64_to_text(i, base);
    // The sign is cut from the text instead of negating the number, because the magnitude of
    // INT64_MIN does not fit in an int64.
    if (!text.empty() && text[0] == '-') text.erase(0, 1);
    return text;
}

bool is_negative(const Value& v) {
    if (v.is(Kind::BigInt)) return value::bigint_sign(v) < 0;
    return v.is(Kind::Int) && v.int_value() < 0;
}

Result<std::string> format_char(const Value& v, const FormatSpec& spec) {
    // The refusals run in a fixed order: sign, '#', then the size of the value. A spec with
    // several faults therefore reports the sign first. A precision has already been refused by
    // format_int_value.
    if (spec.sign)
        return value::raise_error(Exc::ValueError,
                                  "Sign not allowed with integer format specifier 'c'");
    if (spec.alternate)
        return value::raise_error(
            Exc::ValueError, "Alternate form (#) not allowed with integer format specifier 'c'");
    if (v.is(Kind::BigInt))
        return value::raise_error(Exc::OverflowError, "Python int too large to convert to C long");
    const std::int64_t code = v.is(Kind::Bool) ? (v.bool_value() ? 1 : 0) : v.int_value();
    if (code < 0 || code > 0x10FFFF)
        return value::raise_error(Exc::OverflowError, "%c arg not in range(0x110000)");
    QV_TRY(check_spec_limits(spec));
    std::string ch;
    unicode::append_utf8(ch, static_cast<char32_t>(code));
    NumberParts parts;
    // The character goes in as the remainder, leaving sign, prefix and digits unset, so
    // append_number only has the layout to apply.
    parts.remainder = ch;
    std::string out;
    append_number(out, parts, spec);
    return out;
}

} // namespace

// Callers pass a Bool, Int or BigInt, as every other kind would reach the default branch and be
// read as a big int. A big int beyond the range of double shows up as infinity and becomes an
// OverflowError.
Result<double> int_to_double(const Value& v) {
    switch (v.kind()) {
    case Kind::Bool: return v.bool_value() ? 1.0 : 0.0;
    case Kind::Int: return static_cast<double>(v.int_value());
    default: {
        const double d = value::bigint_to_double(v);
        if (std::isinf(d))
            return value::raise_error(Exc::OverflowError, "int too large to convert to float");
        return d;
    }
    }
}

// The type is settled before anything else. Float types leave through format_float inside the
// switch, so the precision and 'z' refusals below never touch them: 5 with '.2f' gives 5.00. A
// type of 0 is rejected as unknown, so callers must name 'd' themselves.
Result<std::string> format_int_value(const Value& v, const FormatSpec& spec) {
    int base = 10;
    switch (spec.type) {
    case 'b': base = 2; break;
    case 'o': base = 8; break;
    case 'x':
    case 'X': base = 16; break;
    case 'c':
    case 'd':
    case 'n': break;
    case 'e':
    case 'E':
    case 'f':
    case 'F':
    case 'g':
    case 'G':
    case '%': return format_float(QV_TRY(int_to_double(v)), spec, value::type_name(v));
    default: return fail(unknown_format_code(spec.type, value::type_name(v)));
    }
    if (spec.precision != -1)
        return value::raise_error(Exc::ValueError,
                                  "Precision not allowed in integer format specifier");
    if (spec.no_neg_0)
        return value::raise_error(
            Exc::ValueError, "Negative zero coercion (z) not allowed in integer format specifier");
    // This branch comes before the limit check because format_char makes that check itself, after
    // its own refusals.
    if (spec.type == 'c') return format_char(v, spec);
    QV_TRY(check_spec_limits(spec));

    // The digits of a big int are charged as str() and hex() charge them.
    if (v.is(Kind::BigInt)) QV_TRY(value::charge_bigint_text(v, base));
    std::string digits = magnitude_digits(v, base);
    std::string prefix;
    // With '#', 255 as 'x' has the digits ff and the prefix 0x. As 'X' both are raised to capitals
    // below, giving 0XFF.
    if (spec.alternate && base != 10) prefix = base == 2 ? "0b" : base == 8 ? "0o" : "0x";
    if (spec.type == 'X') {
        for (char& ch : digits)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        if (!prefix.empty()) prefix = "0X";
    }
    NumberParts parts;
    // The sign travels apart from the digits, which is why magnitude_digits drops it; otherwise it
    // would end up behind the prefix.
    parts.negative = is_negative(v);
    parts.prefix = prefix;
    parts.digits = digits;
    FormatSpec layout = spec;
    if (spec.type == 'n') layout.thousands = 0; // no locale: 'n' never groups
    std::string out;
    append_number(out, parts, layout);
    return out;
}

// The type is reduced to one that format_double takes: none becomes 'r' or 'g', 'n' becomes 'g'
// and '%' becomes 'f'. The text is then split and laid out by append_number.
Result<std::string> format_float(double x, const FormatSpec& spec, std::string_view type_name) {
    char type = 0;
    switch (spec.type) {
    case 0:
    case 'e':
    case 'E':
    case 'f':
    case 'F':
    case 'g':
    case 'G':
    case 'n':
    case '%': type = static_cast<char>(spec.type); break;
    default: return fail(unknown_format_code(spec.type, type_name));
    }
    QV_TRY(check_spec_limits(spec));
    unsigned flags = 0;
    if (spec.alternate) flags |= text::FLOAT_ALT;
    if (spec.no_neg_0) flags |= text::FLOAT_NO_NEG_0;
    int default_precision = 6;
    if (type == 0) {
        // No type: repr without a precision, else 'g' keeping at least one decimal.
        flags |= text::FLOAT_ADD_DOT_0;
        type = 'r';
        default_precision = 0;
    }
    if (type == 'n') type = 'g';
    bool percent = false;
    if (type == '%') {
        type = 'f';
        // With '.1%', 0.256 is scaled to 25.6 and printed as 25.6%.
        x *= 100;
        percent = true;
    }
    int precision = static_cast<int>(spec.precision);
    // A missing precision takes the default. A given one turns 'r' into 'g', while FLOAT_ADD_DOT_0
    // stays set from above.
    if (spec.precision < 0)
        precision = default_precision;
    else if (type == 'r')
        type = 'g';
    std::string body = text::format_double(x, type, precision, flags);
    // The percent sign joins the body before the split, so padding is laid out around it and not
    // between it and the digits.
    if (percent) body += '%';
    FormatSpec layout = spec;
    // This tests spec.type because the local type was already rewritten from 'n' to 'g'.
    if (spec.type == 'n') layout.thousands = 0;
    std::string out;
    append_number(out, split_number(body), layout);
    return out;
}

// Each part is first formatted without width or alignment, then the joined text is aligned once as
// a whole. '%' is not among the accepted types.
Result<std::string> format_complex(double real, double imag, const FormatSpec& spec) {
    char type = 0;
    switch (spec.type) {
    case 0:
    case 'e':
    case 'E':
    case 'f':
    case 'F':
    case 'g':
    case 'G':
    case 'n': type = static_cast<char>(spec.type); break;
    default: return fail(unknown_format_code(spec.type, "complex"));
    }
    if (spec.fill == "0")
        return value::raise_error(Exc::ValueError,
                                  "Zero padding is not allowed in complex format specifier");
    if (spec.align == '=')
        return value::raise_error(Exc::ValueError,
                                  "'=' alignment flag is not allowed in complex format specifier");
    QV_TRY(check_spec_limits(spec));
    unsigned flags = 0;
    if (spec.alternate) flags |= text::FLOAT_ALT;
    if (spec.no_neg_0) flags |= text::FLOAT_NO_NEG_0;
    int default_precision = 6;
    bool skip_real = false;
    bool parens = false;
    if (type == 0) {
        // Like str(): the real part only when it is not +0, and then in parentheses.
        type = 'r';
        default_precision = 0;
        // The signbit test is needed because -0.0 compares equal to 0.0. A real part of +0 is left
        // out, while -0.0 is kept and brings the parentheses.
        if (real == 0.0 && !std::signbit(real))
            skip_real = true;
        else
            parens = true;
    }
    if (type == 'n') type = 'g';
    int precision = static_cast<int>(spec.precision);
    if (spec.precision < 0)
        precision = default_precision;
    else if (type == 'r')
        type = 'g';
    const std::string re_text = text::format_double(real, type, precision, flags);
    const std::string im_text = text::format_double(imag, type, precision, flags);

    // The copy clears fill, alignment and width, which would otherwise pad the real and imaginary
    // parts separately.
    FormatSpec part = spec;
    part.fill = "";
    part.align = '<';
    part.width = -1;
    if (spec.type == 'n') part.thousands = 0;
    std::string body;
    if (parens) body += '(';
    if (!skip_real) {
        append_number(body, split_number(re_text), part);
        // The imaginary part must show its sign once a real part precedes it, as in 1+2j. When the
        // real part is skipped, the sign option of the spec applies to the imaginary part instead.
        part.sign = '+';
    }
    append_number(body, split_number(im_text), part);
    body += 'j';
    if (parens) body += ')';
    std::string out;
    // The original spec is used here, so the width covers the parentheses and the 'j' too.
    append_aligned(out, body, value::utf8_length(body), spec);
    return out;
}

} // namespace quorvane::eval::format

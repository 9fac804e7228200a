// The parsed form of a field's format string ("[[fill]align][sign][z][#][0][width][,|_][.prec]
// [type]") and the renderers the builtin kinds share. Internal to the formatting code.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "objects/error.hpp"

namespace quorvane::eval::format {

// The largest width and precision a format string may ask for.
inline constexpr std::int64_t MAX_FORMAT_WIDTH = 10000;

// The fill of a field: one character as UTF-8 (none for the parts of a complex number), kept
// inline so that a parsed spec is plain data a compiled field can keep.
struct FillText {
    char bytes[4] = {' ', 0, 0, 0};
    std::uint8_t size = 1;

    FillText& operator=(std::string_view text) {
        size = static_cast<std::uint8_t>(text.size() < 4 ? text.size() : 4);
        for (std::uint8_t i = 0; i < size; ++i) bytes[i] = text[i];
        return *this;
    }
    operator std::string_view() const { return {bytes, size}; }
    bool operator==(std::string_view text) const { return std::string_view(*this) == text; }
};

struct FormatSpec {
    FillText fill;
    char32_t align = 0; // '<', '>', '^', '=' (0 before parsing)
    bool fill_specified = false;
    bool align_specified = false;
    char sign = 0; // '+', '-', ' ' or 0
    bool no_neg_0 = false;
    bool alternate = false;
    std::int64_t width = -1;
    char thousands = 0; // ',', '_' or 0
    int group = 3;      // digits per group: 4 for '_' with b, o, x, X
    std::int64_t precision = -1;
    char32_t type = 0; // 0 when absent
};

// Parses `spec` for a value of type `type_name`, filling absent parts with the defaults of the
// kind, as CPython's formatters do.
Result<FormatSpec> parse_spec(std::string_view spec, char32_t default_type, char32_t default_align,
                              std::string_view type_name);
// Refuses a width or precision past the format limit. Each formatter asks once the format text has
// passed its own checks, so a format text that CPython refuses is refused with its error, and
// before any text is made.
Result<void> check_spec_limits(const FormatSpec& spec);

// ValueError "Unknown format code '{}' for object of type '{}'".
EvalError unknown_format_code(char32_t type, std::string_view type_name);

// Pads `text` (of `length` code points) to the width by the alignment ('=' acts as '<').
void append_aligned(std::string& out, std::string_view text, std::uint64_t length,
                    const FormatSpec& spec);

// A number laid out as [sign][prefix][digits][.][remainder] with CPython's padding, zero fill
// and digit grouping. `digits` are ASCII decimal (or base) digits; `remainder` follows the
// point (or the digits when there is no point).
struct NumberParts {
    bool negative = false;
    std::string_view prefix;
    std::string_view digits;
    bool has_decimal = false;
    std::string_view remainder;
};
void append_number(std::string& out, const NumberParts& parts, const FormatSpec& spec);
// Splits a rendered number (such as "-1.5e+07" or "inf") into its parts.
NumberParts split_number(std::string_view text);

// Inserts `separator` every `group` digits from the right, padding with zeros on the left to
// at least `min_width` characters (the result may be one longer, never starting with a
// separator). With no separator only the zero padding applies.
std::string group_digits(std::string_view digits, std::int64_t min_width, char separator,
                         int group);

// The builtin formatters by kind.
Result<std::string> format_int_value(const Value& v, const FormatSpec& spec);
Result<std::string> format_float(double x, const FormatSpec& spec, std::string_view type_name);
Result<std::string> format_complex(double real, double imag, const FormatSpec& spec);
Result<std::string> format_decimal(const Value& v, std::string_view spec);

// A double as the float renderers need it, or OverflowError "int too large to convert to float".
Result<double> int_to_double(const Value& v);

} // namespace quorvane::eval::format

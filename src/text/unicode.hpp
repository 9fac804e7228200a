// Code points of the system's text. Strings are generalized UTF-8: a lone surrogate
// (U+D800..U+DFFF) is kept as its 3-byte sequence, as CPython's str can hold one. Character
// properties follow the Unicode version of CPython 3.11 (14.0): code points assigned later
// count as unassigned.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvane::unicode {

inline constexpr char32_t REPLACEMENT = 0xFFFD;

// Decodes the code point starting at `pos` and moves `pos` past it. A malformed or truncated
// sequence yields REPLACEMENT and advances one byte, so no input reads out of bounds.
char32_t decode(std::string_view text, std::size_t& pos);
void append_utf8(std::string& out, char32_t code_point);

std::size_t code_point_count(std::string_view text);
bool is_ascii(std::string_view text);
// The largest code point of the text (0 for empty text): what CPython's storage width follows.
char32_t max_code_point(std::string_view text);

// Python's two-letter general categories (unicodedata.category).
enum class GeneralCategory : std::uint8_t {
    Lu,
    Ll,
    Lt,
    Lm,
    Lo,
    Mn,
    Mc,
    Me,
    Nd,
    Nl,
    No,
    Pc,
    Pd,
    Ps,
    Pe,
    Pi,
    Pf,
    Po,
    Sm,
    Sc,
    Sk,
    So,
    Zs,
    Zl,
    Zp,
    Cc,
    Cf,
    Cs,
    Co,
    Cn,
};

GeneralCategory general_category(char32_t code_point);
std::string_view category_name(GeneralCategory category);
// str.isprintable: not Cc, Cf, Cs, Co, Cn, Zl, Zp, nor Zs other than the ASCII space.
bool is_printable(char32_t code_point);
// str.isspace for an ASCII character: tab to carriage return and the four separators to space.
inline bool is_ascii_space(unsigned char c) {
    return (c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x20);
}
bool is_space_beyond_ascii(char32_t code_point);
// str.isspace: bidirectional class WS, B or S, or category Zs. ASCII is answered in line, as
// splits and strips ask of every character.
inline bool is_space(char32_t code_point) {
    return code_point < 0x80 ? is_ascii_space(static_cast<unsigned char>(code_point))
                             : is_space_beyond_ascii(code_point);
}
// A line boundary as str.splitlines splits at ("\r\n" being "\r" then "\n").
inline bool is_line_break(char32_t c) {
    switch (c) {
    case '\n':
    case '\r':
    case 0x0B:
    case 0x0C:
    case 0x1C:
    case 0x1D:
    case 0x1E:
    case 0x85:
    case 0x2028:
    case 0x2029: return true;
    default: return false;
    }
}
// The value of a decimal digit (category Nd) of any script, or -1.
int decimal_value(char32_t code_point);
// ICU may know a newer Unicode version than CPython 3.11's 14.0.
bool assigned_after_14(char32_t code_point);
// The character a Unicode name or name alias denotes, in any letter case, as `\N{...}`
// resolves it.
std::optional<char32_t> code_point_by_name(std::string_view name);
// The formal Unicode name of a character, as unicodedata.name gives it, if it has one.
std::optional<std::string> character_name(char32_t code_point);

} // namespace quorvane::unicode

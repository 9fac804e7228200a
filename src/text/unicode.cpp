/*
 * Reads and writes generalized UTF-8 and answers questions about characters from ICU's tables.
 * Walks over text go through decode, which moves the caller's position forward by at least one
 * byte per call, so a loop to the end of the text finishes on malformed input too. The property
 * functions turn ICU's answers into Python's, with assigned_after_14 taking out characters newer
 * than Unicode 14. Nothing is kept between calls.
 */
#include "text/unicode.hpp"

#include <cstdint>
#include <cstring>

#include <unicode/uchar.h>

namespace quorvane::unicode {

// The lead byte is read without a bounds check, so `pos` must be below text.size().
char32_t decode(std::string_view text, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    std::size_t length;
    char32_t code_point;
    char32_t minimum;
    // C0 and C1 could only begin overlong forms of ASCII, and F5 to FF only values past U+10FFFF,
    // so they count as malformed.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code_point = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code_point = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code_point = lead & 0x07, minimum = 0x10000;
    } else {
        ++pos;
        return REPLACEMENT;
    }
    // `pos` is below the size here, so the subtraction cannot wrap.
    if (text.size() - pos < length) {
        ++pos;
        return REPLACEMENT;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = byte(pos + i);
        if ((next & 0xC0) != 0x80) {
            // Only the lead byte is passed over, so a valid character after it is still read: E2
            // 41 gives REPLACEMENT and then 'A'.
            ++pos;
            return REPLACEMENT;
        }
        code_point = (code_point << 6) | (next & 0x3F);
    }
    // Overlong forms fail the minimum (E0 80 80 gives 0, below 0x800), and F4 90 80 80 gives
    // 0x110000. Surrogates pass: ED A0 80 is U+D800.
    if (code_point < minimum || code_point > 0x10FFFF) {
        ++pos;
        return REPLACEMENT;
    }
    pos += length;
    return code_point;
}

// The value must be at most 0x10FFFF, which is not checked here. Surrogates take the three-byte
// form, which decode reads back.
void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Every code point of the text has one byte that is no continuation byte (10xxxxxx): the
// continuation bytes are counted eight at a time and taken from the size.
std::size_t code_point_count(std::string_view text) {
    std::size_t continuations = 0, i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t block;
        std::memcpy(&block, text.data() + i, 8);
        // One bit at the top of each continuation byte, summed into the top byte.
        const std::uint64_t marks = (block & ~(block << 1) & 0x8080808080808080ULL) >> 7;
        // The multiplication adds the eight bytes of 0 or 1 into the top byte; the sum is at most
        // 8, so nothing overflows, and byte order does not matter.
        continuations += (marks * 0x0101010101010101ULL) >> 56;
    }
    for (; i < text.size(); ++i)
        continuations += (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
    return text.size() - continuations;
}

// Eight bytes at a time, to the first block with a high bit set.
bool is_ascii(std::string_view text) {
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t block;
        std::memcpy(&block, text.data() + i, 8);
        if (block & 0x8080808080808080ULL) return false;
    }
    for (; i < text.size(); ++i) {
        if (static_cast<unsigned char>(text[i]) >= 0x80) return false;
    }
    return true;
}

char32_t max_code_point(std::string_view text) {
    char32_t widest = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = decode(text, pos);
        if (c > widest) widest = c;
    }
    return widest;
}

// ICU gives an unassigned code point the age 0.0, so the answer for one is false and
// general_category finds it unassigned by its type.
bool assigned_after_14(char32_t c) {
    UVersionInfo age;
    u_charAge(static_cast<UChar32>(c), age);
    return age[0] > 14;
}

GeneralCategory general_category(char32_t c) {
    using G = GeneralCategory;
    if (c > 0x10FFFF) return G::Cn;
    const auto type = static_cast<UCharCategory>(u_charType(static_cast<UChar32>(c)));
    if (type != U_UNASSIGNED && type != U_PRIVATE_USE_CHAR && type != U_SURROGATE && c >= 0x80 &&
        assigned_after_14(c)) {
        return G::Cn;
    }
    switch (type) {
    case U_UPPERCASE_LETTER: return G::Lu;
    case U_LOWERCASE_LETTER: return G::Ll;
    case U_TITLECASE_LETTER: return G::Lt;
    case U_MODIFIER_LETTER: return G::Lm;
    case U_OTHER_LETTER: return G::Lo;
    case U_NON_SPACING_MARK: return G::Mn;
    case U_COMBINING_SPACING_MARK: return G::Mc;
    case U_ENCLOSING_MARK: return G::Me;
    case U_DECIMAL_DIGIT_NUMBER: return G::Nd;
    case U_LETTER_NUMBER: return G::Nl;
    case U_OTHER_NUMBER: return G::No;
    case U_CONNECTOR_PUNCTUATION: return G::Pc;
    case U_DASH_PUNCTUATION: return G::Pd;
    case U_START_PUNCTUATION: return G::Ps;
    case U_END_PUNCTUATION: return G::Pe;
    case U_INITIAL_PUNCTUATION: return G::Pi;
    case U_FINAL_PUNCTUATION: return G::Pf;
    case U_OTHER_PUNCTUATION: return G::Po;
    case U_MATH_SYMBOL: return G::Sm;
    case U_CURRENCY_SYMBOL: return G::Sc;
    case U_MODIFIER_SYMBOL: return G::Sk;
    case U_OTHER_SYMBOL: return G::So;
    case U_SPACE_SEPARATOR: return G::Zs;
    case U_LINE_SEPARATOR: return G::Zl;
    case U_PARAGRAPH_SEPARATOR: return G::Zp;
    case U_CONTROL_CHAR: return G::Cc;
    case U_FORMAT_CHAR: return G::Cf;
    case U_SURROGATE: return G::Cs;
    case U_PRIVATE_USE_CHAR: return G::Co;
    default: return G::Cn;
    }
}

// The names stand in the order of GeneralCategory, whose value is the index; both lists must
// change together.
std::string_view category_name(GeneralCategory category) {
    static constexpr std::string_view NAMES[] = {
        "Lu", "Ll", "Lt", "Lm", "Lo", "Mn", "Mc", "Me", "Nd", "Nl", "No", "Pc", "Pd", "Ps", "Pe",
        "Pi", "Pf", "Po", "Sm", "Sc", "Sk", "So", "Zs", "Zl", "Zp", "Cc", "Cf", "Cs", "Co", "Cn",
    };
    return NAMES[static_cast<std::size_t>(category)];
}

bool is_printable(char32_t c) {
    // The ASCII space is printable by this range, while the other Zs characters, such as U+00A0,
    // are refused below.
    if (c < 0x80) return c >= 0x20 && c < 0x7F;
    using G = GeneralCategory;
    switch (general_category(c)) {
    case G::Cc:
    case G::Cf:
    case G::Cs:
    case G::Co:
    case G::Cn:
    case G::Zl:
    case G::Zp:
    case G::Zs: return false;
    default: return true;
    }
}

bool is_space_beyond_ascii(char32_t c) {
    if (c > 0x10FFFF) return false;
    if (u_charType(static_cast<UChar32>(c)) == U_SPACE_SEPARATOR) return true;
    // The direction catches spaces outside Zs: U+0085 is a block separator, though its category is
    // Cc.
    switch (u_charDirection(static_cast<UChar32>(c))) {
    case U_WHITE_SPACE_NEUTRAL:
    case U_BLOCK_SEPARATOR:
    case U_SEGMENT_SEPARATOR: return !assigned_after_14(c);
    default: return false;
    }
}

int decimal_value(char32_t c) {
    if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
    if (c < 0x80 || c > 0x10FFFF) return -1;
    // Only decimal digits pass: U+0663 gives 3, while the superscript two, U+00B2, has another
    // numeric type and gives -1.
    if (u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_NUMERIC_TYPE) != U_NT_DECIMAL) {
        return -1;
    }
    if (assigned_after_14(c)) return -1;
    return u_charDigitValue(static_cast<UChar32>(c));
}

} // namespace quorvane::unicode

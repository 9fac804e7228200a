/*
 * Classifies code points for identifiers, normalises names through ICU and converts between UTF-8
 * and code points. ASCII is settled by plain comparisons, and other code points go to ICU's
 * property tables. The functions share no state; the two that write text append to the caller's
 * string and keep what it already holds.
 */
#include "parser/identifier.hpp"

#include "text/unicode.hpp"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace quorvane::parser {

namespace {

bool ascii_letter(char32_t cp) {
    // Setting bit 0x20 folds upper case onto lower: 'A' (0x41) becomes 0x61. The neighbours stay
    // outside the range, as '@' becomes 0x60 and '[' becomes 0x7B.
    return (cp | 0x20) >= 'a' && (cp | 0x20) <= 'z';
}

} // namespace

// Characters assigned after Unicode 14.0 are not letters yet for CPython 3.11. ASCII, the
// text of most names (and of long ones made from data), is answered without the tables.
bool is_xid_start(char32_t cp) {
    if (cp < 0x80) return cp == '_' || ascii_letter(cp);
    return u_hasBinaryProperty(static_cast<UChar32>(cp), UCHAR_XID_START) &&
           !unicode::assigned_after_14(cp);
}

bool is_xid_continue(char32_t cp) {
    if (cp < 0x80) return cp == '_' || ascii_letter(cp) || (cp >= '0' && cp <= '9');
    return u_hasBinaryProperty(static_cast<UChar32>(cp), UCHAR_XID_CONTINUE) &&
           !unicode::assigned_after_14(cp);
}

void nfkc_normalize(std::string_view text, std::string& out) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfkc = icu::Normalizer2::getNFKCInstance(status);
    // When ICU cannot supply or apply the normaliser, the name is appended as it was written, so
    // the caller gets text in either case.
    if (U_FAILURE(status)) {
        out.append(text);
        return;
    }
    icu::UnicodeString source = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    icu::UnicodeString normal = nfkc->normalize(source, status);
    if (U_FAILURE(status)) {
        out.append(text);
        return;
    }
    normal.toUTF8String(out);
}

// Precondition: i is inside text, because the lead byte is read without a bounds check. A return
// of 0 may still have changed cp, so the length must be tested first. Example: E2 82 AC gives
// 0x2000 | 0x80 | 0x2C = 0x20AC and length 3.
int decode_utf8(std::string_view text, std::size_t i, char32_t& cp) {
    auto byte = [&](std::size_t k) -> unsigned { return static_cast<unsigned char>(text[k]); };
    unsigned c = byte(i);
    std::size_t n = text.size();
    if (c < 0x80) {
        cp = c;
        return 1;
    }
    auto cont = [&](std::size_t k) { return k < n && (byte(k) & 0xC0) == 0x80; };
    // Leads C0 and C1 are left out because they could only encode values below 0x80, so this
    // branch needs no later check for overlong forms.
    if (c >= 0xC2 && c <= 0xDF) {
        if (!cont(i + 1)) return 0;
        cp = ((c & 0x1F) << 6) | (byte(i + 1) & 0x3F);
        return 2;
    }
    if (c >= 0xE0 && c <= 0xEF) {
        if (!cont(i + 1) || !cont(i + 2)) return 0;
        cp = ((c & 0x0F) << 12) | ((byte(i + 1) & 0x3F) << 6) | (byte(i + 2) & 0x3F);
        // Refuses overlong forms (E0 80 80 would be 0) and the surrogate range.
        if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!cont(i + 1) || !cont(i + 2) || !cont(i + 3)) return 0;
        cp = ((c & 0x07) << 18) | ((byte(i + 1) & 0x3F) << 12) | ((byte(i + 2) & 0x3F) << 6) |
             (byte(i + 3) & 0x3F);
        // F4 90 80 80 would give 0x110000, just past the last code point, so the lead byte alone
        // is not enough.
        if (cp < 0x10000 || cp > 0x10FFFF) return 0;
        return 4;
    }
    return 0;
}

// The value picks the length, so the output is the shortest form: 0xE9 becomes C3 A9. A surrogate
// written here is not read back by decode_utf8, which returns 0 for it.
void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

} // namespace quorvane::parser

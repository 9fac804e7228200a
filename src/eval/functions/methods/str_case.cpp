// The str methods of case mapping and character classification, by CPython's rules over the
// Unicode properties ICU provides: full case mappings, title case, the final-sigma rule.
#include <unicode/ucasemap.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "eval/api/core.hpp"
#include "eval/functions/methods/method_table.hpp"
#include "eval/functions/methods/str_text.hpp"
#include "parser/identifier.hpp"
#include "runtime/check_point.hpp"
#include "runtime/memory.hpp"
#include "runtime/symbol_names.hpp"
#include "text/unicode.hpp"

namespace quorvane::eval::functions::methods {

namespace {

// Text is read one code point at a time from UTF-8 by two families of methods. The mapping methods
// meet in convert, which handles pure ASCII upper, lower and casefold byte by byte and sends the
// rest to convert_code_points, where a Mapping is picked for each character. The predicates walk
// the text and stop at the first character that settles the answer. Both lean on per-character
// helpers that answer Latin-1 from tables built on first use and ask ICU beyond them. Long loops
// report their position to a ChunkWork, which can end them with an error.
enum class Mapping { Upper, Lower, Title, Fold };

// The full mapping of one code point past ASCII, appended as UTF-8, as ICU gives it.
void append_mapped_by_icu(std::string& out, char32_t c, Mapping how) {
    if (c >= 0xD800 && c <= 0xDFFF) { // lone surrogates have no case
        // A lone surrogate goes straight back out, since it cannot be part of well-formed UTF-16
        // input for ICU.
        unicode::append_utf8(out, c);
        return;
    }
    UChar src[2];
    int32_t n = 0;
    // Writes one unit for a code point up to U+FFFF and a surrogate pair above it, so n ends as 1
    // or 2. The length is passed on explicitly, so src needs no terminator.
    U16_APPEND_UNSAFE(src, n, c);
    UChar dest[16];
    UErrorCode err = U_ZERO_ERROR;
    int32_t m = 0;
    switch (how) {
    case Mapping::Upper: m = u_strToUpper(dest, 16, src, n, "", &err); break;
    case Mapping::Lower: m = u_strToLower(dest, 16, src, n, "", &err); break;
    // The default folding leaves out the Turkic treatment of dotted and dotless i. It is still a
    // full folding: U+00DF becomes "ss".
    case Mapping::Fold: m = u_strFoldCase(dest, 16, src, n, U_FOLD_CASE_DEFAULT, &err); break;
    case Mapping::Title: {
        // One title-casing map per thread, closed with the thread.
        struct MapCloser {
            void operator()(UCaseMap* m) const { ucasemap_close(m); }
        };
        // The map is per thread because ucasemap_toTitle takes it non-const and may change it, so
        // threads must not share one. The options make ICU treat the input as a single segment and
        // title-case its first character where it stands, without searching for a word start.
        thread_local std::unique_ptr<UCaseMap, MapCloser> map([] {
            UErrorCode e = U_ZERO_ERROR;
            return ucasemap_open("", U_TITLECASE_WHOLE_STRING | U_TITLECASE_NO_BREAK_ADJUSTMENT,
                                 &e);
        }());
        // If opening failed, map stays null for the life of the thread. The error set here leads
        // to the fallback below, which keeps the character unchanged.
        if (map)
            m = ucasemap_toTitle(map.get(), dest, 16, src, n, &err);
        else
            err = U_MEMORY_ALLOCATION_ERROR;
        break;
    }
    }
    // ICU returns the length it needed even when dest was too short, so m is tested before it is
    // used as a bound. On failure the character is kept as it was, not dropped.
    if (U_FAILURE(err) || m > 16) {
        unicode::append_utf8(out, c);
        return;
    }
    for (int32_t i = 0; i < m;) {
        UChar32 d;
        // U16_NEXT joins a surrogate pair into one code point. Encoding the units separately would
        // give two surrogates in place of one character.
        U16_NEXT(dest, i, m, d);
        unicode::append_utf8(out, static_cast<char32_t>(d));
    }
}

// The mappings of the Latin-1 code points, asked of ICU once: most text past ASCII is there.
struct Latin1Mapped {
    // Four bytes are enough for Latin-1: U+00DF gives "SS", two bytes, and U+00FF gives U+0178,
    // also two. The copy into this array has no bounds check, so a wider range of code points
    // would need a larger array. There is no terminator; size tells how much is valid.
    char text[4];
    std::uint8_t size;
};
using Latin1Table = std::array<std::array<Latin1Mapped, 256>, 4>;
// The function-local static is initialized once, even when several threads arrive together, and is
// only read after that.
const Latin1Table& latin1_mapped() {
    static const Latin1Table TABLE = [] {
        Latin1Table table{};
        // The 4 here and in Latin1Table must match the number of Mapping values, whose numeric
        // order is the table's first index. Entries below 0x80 stay at size 0, so append_mapped
        // has to deal with ASCII before it looks here.
        for (int how = 0; how < 4; ++how)
            for (char32_t c = 0x80; c < 0x100; ++c) {
                std::string mapped;
                append_mapped_by_icu(mapped, c, static_cast<Mapping>(how));
                Latin1Mapped& entry = table[how][c];
                entry.size = static_cast<std::uint8_t>(mapped.size());
                std::memcpy(entry.text, mapped.data(), mapped.size());
            }
        return table;
    }();
    return TABLE;
}

// The full mapping of one code point, appended as UTF-8.
void append_mapped(std::string& out, char32_t c, Mapping how) {
    if (c < 0x80) {
        char ch = static_cast<char>(c);
        // For a single ASCII letter title case equals upper case, and folding equals lower case,
        // so two directions cover the four mappings.
        bool up = how == Mapping::Upper || how == Mapping::Title;
        // The ASCII cases lie 32 apart: 'a' is 97 and 'A' is 65. Other ASCII characters pass
        // through unchanged.
        if (up && ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
        if (!up && ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch + 32);
        out.push_back(ch);
        return;
    }
    if (c < 0x100) {
        const Latin1Mapped& entry = latin1_mapped()[static_cast<int>(how)][c];
        out.append(entry.text, entry.size);
        return;
    }
    append_mapped_by_icu(out, c, how);
}

// Characters that Unicode 15 made lowercase (Other_Lowercase); CPython 3.11's 14.0 has them
// uncased.
bool lowercase_since_15(char32_t c) {
    return c == 0x10FC || (c >= 0xA7F2 && c <= 0xA7F4) || c == 0xAB69 ||
           unicode::assigned_after_14(c);
}

// Takes the ICU property and removes the characters that would make the answer differ from
// CPython's older tables. The same exclusion is used for lowercase, so the two properties stay
// consistent.
bool is_cased_by_icu(char32_t c) {
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_CASED) && !lowercase_since_15(c);
}
// Only newly assigned characters are excluded here, because the other exceptions in
// lowercase_since_15 concern lowercase alone.
bool is_upper_by_icu(char32_t c) {
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_UPPERCASE) &&
           !unicode::assigned_after_14(c);
}
bool is_lower_by_icu(char32_t c) {
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_LOWERCASE) && !lowercase_since_15(c);
}

// The case properties of the Latin-1 code points, asked of ICU once.
enum : std::uint8_t { LATIN1_CASED = 1, LATIN1_UPPER = 2, LATIN1_LOWER = 4 };
const std::array<std::uint8_t, 256>& latin1_case() {
    static const std::array<std::uint8_t, 256> TABLE = [] {
        std::array<std::uint8_t, 256> table{};
        // The table must be filled through the _by_icu functions. is_cased, is_upper and is_lower
        // read this very table for c < 0x100, so calling them here would re-enter the static's
        // initialization.
        for (char32_t c = 0; c < 0x100; ++c)
            table[c] = static_cast<std::uint8_t>((is_cased_by_icu(c) ? LATIN1_CASED : 0) |
                                                 (is_upper_by_icu(c) ? LATIN1_UPPER : 0) |
                                                 (is_lower_by_icu(c) ? LATIN1_LOWER : 0));
        return table;
    }();
    return TABLE;
}

bool is_cased(char32_t c) {
    if (c < 0x100) return latin1_case()[c] & LATIN1_CASED;
    return is_cased_by_icu(c);
}
// Needed only when a capital sigma's surroundings are examined, so it has no Latin-1 table.
bool is_case_ignorable(char32_t c) {
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_CASE_IGNORABLE);
}
bool is_upper(char32_t c) {
    if (c < 0x100) return latin1_case()[c] & LATIN1_UPPER;
    return is_upper_by_icu(c);
}
bool is_lower(char32_t c) {
    if (c < 0x100) return latin1_case()[c] & LATIN1_LOWER;
    return is_lower_by_icu(c);
}
// ASCII has no titlecase letters, so the category lookup is skipped for it. Titlecase letters are
// single characters such as U+01C5, which are neither uppercase nor lowercase.
bool is_titlecase(char32_t c) {
    return c >= 0x80 && unicode::general_category(c) == unicode::GeneralCategory::Lt;
}

// The code point before byte `pos` of UTF-8 text (pos > 0), moving `pos` to its first byte.
char32_t decode_before(std::string_view text, std::size_t& pos) {
    // UTF-8 continuation bytes have the form 10xxxxxx, so the loop backs up until it meets a lead
    // byte. For the bytes 61 C3 A9 with pos 3, start goes from 2 to 1 and U+00E9 is decoded.
    std::size_t start = pos - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    // pos is stored before decoding because decode moves the offset it is given forward past the
    // character.
    pos = start;
    return unicode::decode(text, start);
}

// Lowercase of the code point `c` at bytes [start, end) of the text, with capital sigma turned
// final at the end of a cased word.
void append_lower_at(std::string& out, std::string_view text, char32_t c, std::size_t start,
                     std::size_t end) {
    // Capital sigma is the one character whose lowercase depends on its neighbours here; any other
    // goes to the plain mapping.
    if (c != 0x03A3) return append_mapped(out, c, Mapping::Lower);
    auto cased_before = [&] {
        // Case-ignorable characters, such as an apostrophe or a combining accent, are stepped
        // over. The first other character decides, and reaching the start of the text means no
        // cased letter came before.
        for (std::size_t pos = start; pos > 0;) {
            const char32_t b = decode_before(text, pos);
            if (is_case_ignorable(b)) continue;
            return is_cased(b);
        }
        return false;
    };
    auto cased_after = [&] {
        // end is already past the sigma, so the search begins with the next character. Running out
        // of text counts as nothing cased after it.
        for (std::size_t pos = end; pos < text.size();) {
            const char32_t a = unicode::decode(text, pos);
            if (is_case_ignorable(a)) continue;
            return is_cased(a);
        }
        return false;
    };
    // Final sigma needs a cased letter before and none after: "ΑΣ" ends in U+03C2, while "ΑΣΑ" and
    // a lone "Σ" get U+03C3.
    unicode::append_utf8(out, cased_before() && !cased_after() ? 0x03C2 : 0x03C3);
}

std::string_view self_text(const Value& self) {
    return value::str_view(self);
}

// How much a mapped text grows between checks of its buffer against the memory limit.
constexpr std::size_t ROOM_CHECK_BYTES = 16 * 1024;

// These are operations on a whole str, unlike Mapping, which applies to one character. Swap, Title
// and Capitalize choose among mappings as they go.
enum class Convert { Upper, Lower, Fold, Swap, Title, Capitalize };

// The mapping of text by code point: the text is walked in place; the result, which a mapping
// may make longer than the text, is held against the memory limit as it grows. Out of line, so
// the ASCII maps of convert stay short.
[[gnu::noinline]] Result<Value> convert_code_points(const Value& self, std::string_view text,
                                                    Convert how) {
    std::string out;
    // The input size is only a first estimate. Upper-casing U+0390, two bytes, gives three code
    // points in six bytes, which is why the loop checks the room again.
    QV_TRY(value::reserve_checked(out, text.size(), value::STR_BASE));
    bool previous_cased = false;
    value::ChunkWork work;
    std::size_t next_room_check = ROOM_CHECK_BYTES;
    for (std::size_t pos = 0; pos < text.size();) {
        QV_TRY(work.at(pos));
        // The next check is set from the size actually reached, so the cost of checking is spread
        // over about ROOM_CHECK_BYTES of new output.
        if (out.size() >= next_room_check) [[unlikely]] {
            QV_TRY(value::keep_text_room(out));
            next_room_check = out.size() + ROOM_CHECK_BYTES;
        }
        // decode advances pos past the character, so its first byte is remembered for the sigma
        // rule and for Capitalize.
        const std::size_t start = pos;
        const char32_t c = unicode::decode(text, pos);
        switch (how) {
        case Convert::Upper: append_mapped(out, c, Mapping::Upper); break;
        case Convert::Lower: append_lower_at(out, text, c, start, pos); break;
        case Convert::Fold: append_mapped(out, c, Mapping::Fold); break;
        case Convert::Swap:
            // Titlecase letters and uncased characters match neither test and are copied as they
            // are. Lowering goes through append_lower_at, so swapping also yields final sigmas.
            if (is_upper(c))
                append_lower_at(out, text, c, start, pos);
            else if (is_lower(c))
                append_mapped(out, c, Mapping::Upper);
            else
                unicode::append_utf8(out, c);
            break;
        case Convert::Title:
            // A word starts at any cased character that follows an uncased one. In "they're" the
            // apostrophe clears the flag, so the r is title-cased too and the result is "They'Re".
            if (previous_cased)
                append_lower_at(out, text, c, start, pos);
            else
                append_mapped(out, c, Mapping::Title);
            // The flag comes from the source character, not from what was written for it.
            previous_cased = is_cased(c);
            break;
        case Convert::Capitalize:
            // Only the first code point starts at byte 0. It gets its title form rather than its
            // upper form: U+01C6 becomes U+01C5, not U+01C4.
            if (start == 0)
                append_mapped(out, c, Mapping::Title);
            else
                append_lower_at(out, text, c, start, pos);
            break;
        }
    }
    // When nothing changed, the original value is returned and no new str is made.
    if (out == text) return self;
    return new_str(out);
}

Result<Value> convert(const Value& self, const Args& args, std::string_view qualname, Convert how) {
    QV_TRY(check({qualname, 0, 0, Wording::Exact}, args));
    std::string_view text = self_text(self);
    // Only these three treat a character without regard to its position, so they can run on bytes.
    // The ascii flag ensures that one byte is one character and that the result has the same size.
    if ((how == Convert::Upper || how == Convert::Lower || how == Convert::Fold) &&
        value::str_object(self)->ascii) {
        // ASCII text maps byte by byte, straight into the new str.
        const char from = how == Convert::Upper ? 'a' : 'A';
        auto changes = [from](char c) { return c >= from && c <= from + 25; };
        const auto first = std::find_if(text.begin(), text.end(), changes);
        // Also taken for empty text, where find_if returns end at once.
        if (first == text.end()) return self;
        // Byte size and length in characters are the same number for ASCII, so it is passed for
        // both.
        Value out = QV_TRY(value::make_str_for_writing(text.size(), text.size()));
        char* at = out.as<value::StrObject>()->data();
        // The prefix before the first change is copied in bulk: "abcDEF".lower() copies 3 bytes
        // and maps only the last 3.
        const std::size_t kept = static_cast<std::size_t>(first - text.begin());
        std::memcpy(at, text.data(), kept);
        value::ChunkWork work;
        // Work is reported once per block, which keeps the inner loop free of calls that can fail.
        // An error here abandons the partly written str, which nobody else has seen.
        for (std::size_t block = kept; block < text.size(); block += value::WORK_CHUNK) {
            QV_TRY(work.at(block));
            const std::size_t end = std::min(text.size(), block + value::WORK_CHUNK);
            for (std::size_t i = block; i < end; ++i)
                at[i] = changes(text[i]) ? static_cast<char>(text[i] ^ 32) : text[i];
        }
        return out;
    }
    return convert_code_points(self, text, how);
}

Result<Value> str_upper(const Value& self, const Args& args) {
    return convert(self, args, "str.upper", Convert::Upper);
}
Result<Value> str_lower(const Value& self, const Args& args) {
    return convert(self, args, "str.lower", Convert::Lower);
}
Result<Value> str_casefold(const Value& self, const Args& args) {
    return convert(self, args, "str.casefold", Convert::Fold);
}
Result<Value> str_swapcase(const Value& self, const Args& args) {
    return convert(self, args, "str.swapcase", Convert::Swap);
}
Result<Value> str_title(const Value& self, const Args& args) {
    return convert(self, args, "str.title", Convert::Title);
}
Result<Value> str_capitalize(const Value& self, const Args& args) {
    return convert(self, args, "str.capitalize", Convert::Capitalize);
}

bool is_alpha(char32_t c) {
    // Setting bit 32 maps 'A'..'Z' onto 'a'..'z', and the neighbours stay outside: '@' becomes 96
    // and '[' becomes 123.
    if (c < 0x80) return (c | 32) >= 'a' && (c | 32) <= 'z';
    switch (unicode::general_category(c)) {
    case unicode::GeneralCategory::Lu:
    case unicode::GeneralCategory::Ll:
    case unicode::GeneralCategory::Lt:
    case unicode::GeneralCategory::Lm:
    case unicode::GeneralCategory::Lo: return true;
    default: return false;
    }
}
// decimal_value is negative for a character that is no decimal digit, so zero itself must pass.
bool is_decimal(char32_t c) {
    return unicode::decimal_value(c) >= 0;
}
// Feeds isdigit and isnumeric. U+00B2, superscript two, has the digit type and passes both;
// U+00BD, one half, has the numeric type and passes only isnumeric.
int numeric_type(char32_t c) {
    if (unicode::assigned_after_14(c)) return U_NT_NONE;
    return u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_NUMERIC_TYPE);
}
bool is_digit(char32_t c) {
    int t = numeric_type(c);
    return t == U_NT_DECIMAL || t == U_NT_DIGIT;
}
bool is_numeric(char32_t c) {
    return numeric_type(c) != U_NT_NONE;
}
// The number tests matter beside is_alpha: U+2167, a Roman numeral, is no letter by category but
// is numeric, so it passes.
bool is_alnum(char32_t c) {
    return is_alpha(c) || is_decimal(c) || is_digit(c) || is_numeric(c);
}

// True when the text is not empty and every character passes.
Result<Value> every(const Value& self, const Args& args, std::string_view qualname,
                    bool (*test)(char32_t)) {
    QV_TRY(check({qualname, 0, 0, Wording::Exact}, args));
    std::string_view text = self_text(self);
    if (text.empty()) return Value::from_bool(false);
    // The answers for Latin-1 code points are kept as they are found: -1 not yet asked.
    std::array<std::int8_t, 256> latin1;
    // The cache belongs to one call because its answers hold only for the test passed in. Repeated
    // Latin-1 characters then cost an array read instead of a property lookup.
    latin1.fill(-1);
    value::ChunkWork work;
    for (std::size_t pos = 0; pos < text.size();) {
        QV_TRY(work.at(pos));
        const char32_t c = unicode::decode(text, pos);
        if (c < 0x100) {
            if (latin1[c] < 0) latin1[c] = test(c) ? 1 : 0;
            if (!latin1[c]) return Value::from_bool(false);
        } else if (!test(c)) {
            return Value::from_bool(false);
        }
    }
    return Value::from_bool(true);
}

Result<Value> str_isalpha(const Value& self, const Args& args) {
    return every(self, args, "str.isalpha", is_alpha);
}
Result<Value> str_isdecimal(const Value& self, const Args& args) {
    return every(self, args, "str.isdecimal", is_decimal);
}
Result<Value> str_isdigit(const Value& self, const Args& args) {
    return every(self, args, "str.isdigit", is_digit);
}
Result<Value> str_isnumeric(const Value& self, const Args& args) {
    return every(self, args, "str.isnumeric", is_numeric);
}
Result<Value> str_isalnum(const Value& self, const Args& args) {
    return every(self, args, "str.isalnum", is_alnum);
}
Result<Value> str_isspace(const Value& self, const Args& args) {
    return every(self, args, "str.isspace", unicode::is_space);
}

// Has its own loop because empty text answers true here, where every answers false.
Result<Value> str_isprintable(const Value& self, const Args& args) {
    QV_TRY(check({"str.isprintable", 0, 0, Wording::Exact}, args));
    std::string_view text = self_text(self);
    value::ChunkWork work;
    for (std::size_t pos = 0; pos < text.size();) {
        QV_TRY(work.at(pos));
        if (!unicode::is_printable(unicode::decode(text, pos))) return Value::from_bool(false);
    }
    return Value::from_bool(true);
}

Result<Value> str_isidentifier(const Value& self, const Args& args) {
    QV_TRY(check({"str.isidentifier", 0, 0, Wording::Exact}, args));
    std::string_view text = self_text(self);
    // Besides giving the answer for empty text, this guarantees a character for the first call of
    // next, which does not check the end.
    if (text.empty()) return Value::from_bool(false);
    // ASCII text is read a byte at a time, without decoding.
    const bool ascii = value::str_object(self)->ascii;
    auto next = [&](std::size_t& pos) -> char32_t {
        // The cast keeps the byte from being sign-extended when widened. Both branches move pos
        // past the character read.
        return ascii ? static_cast<unsigned char>(text[pos++]) : unicode::decode(text, pos);
    };
    std::size_t pos = 0;
    // The first character faces the stricter test: "a1" passes, while "1a" fails here although a
    // digit may continue a name.
    if (!parser::is_xid_start(next(pos))) return Value::from_bool(false);
    value::ChunkWork work;
    while (pos < text.size()) {
        QV_TRY(work.at(pos));
        if (!parser::is_xid_continue(next(pos))) return Value::from_bool(false);
    }
    return Value::from_bool(true);
}

// isupper and islower: some cased character, none of the other case and no titlecase letter.
Result<Value> case_test(const Value& self, const Args& args, std::string_view qualname,
                        bool upper) {
    QV_TRY(check({qualname, 0, 0, Wording::Exact}, args));
    std::string_view text = self_text(self);
    bool cased = false;
    value::ChunkWork work;
    for (std::size_t pos = 0; pos < text.size();) {
        QV_TRY(work.at(pos));
        char32_t c = unicode::decode(text, pos);
        // One character of the opposite case, or a titlecase letter, settles the answer as false
        // for isupper and islower alike.
        if ((upper ? is_lower(c) : is_upper(c)) || is_titlecase(c)) return Value::from_bool(false);
        // Uncased characters neither fail nor count, so "A1" is upper but "1" is not.
        if (upper ? is_upper(c) : is_lower(c)) cased = true;
    }
    return Value::from_bool(cased);
}

Result<Value> str_isupper(const Value& self, const Args& args) {
    return case_test(self, args, "str.isupper", true);
}
Result<Value> str_islower(const Value& self, const Args& args) {
    return case_test(self, args, "str.islower", false);
}

Result<Value> str_istitle(const Value& self, const Args& args) {
    QV_TRY(check({"str.istitle", 0, 0, Wording::Exact}, args));
    std::string_view text = self_text(self);
    // previous_cased tells whether the last character was cased; cased records that one was seen
    // at all, so "123" and empty text give false.
    bool cased = false, previous_cased = false;
    value::ChunkWork work;
    for (std::size_t pos = 0; pos < text.size();) {
        QV_TRY(work.at(pos));
        char32_t c = unicode::decode(text, pos);
        if (is_upper(c) || is_titlecase(c)) {
            // An uppercase or titlecase letter may only start a word, so "HEllo" fails at the E.
            if (previous_cased) return Value::from_bool(false);
            previous_cased = cased = true;
        } else if (is_lower(c)) {
            // A lowercase letter must follow a cased one. "They're" fails at the r, because the
            // apostrophe ended the word, while "They'Re" passes.
            if (!previous_cased) return Value::from_bool(false);
            previous_cased = cased = true;
        } else {
            previous_cased = false;
        }
    }
    return Value::from_bool(cased);
}

} // namespace

// The functions above have internal linkage and are reached only through these entries, so a new
// method also needs a line here.
void add_str_case_methods(MethodTable& t) {
    t.add(Kind::String, SYM_upper, str_upper);
    t.add(Kind::String, SYM_lower, str_lower);
    t.add(Kind::String, SYM_casefold, str_casefold);
    t.add(Kind::String, SYM_swapcase, str_swapcase);
    t.add(Kind::String, SYM_title, str_title);
    t.add(Kind::String, SYM_capitalize, str_capitalize);
    t.add(Kind::String, SYM_isalpha, str_isalpha);
    t.add(Kind::String, SYM_isdecimal, str_isdecimal);
    t.add(Kind::String, SYM_isdigit, str_isdigit);
    t.add(Kind::String, SYM_isnumeric, str_isnumeric);
    t.add(Kind::String, SYM_isalnum, str_isalnum);
    t.add(Kind::String, SYM_isspace, str_isspace);
    t.add(Kind::String, SYM_isprintable, str_isprintable);
    t.add(Kind::String, SYM_isidentifier, str_isidentifier);
    t.add(Kind::String, SYM_isupper, str_isupper);
    t.add(Kind::String, SYM_islower, str_islower);
    t.add(Kind::String, SYM_istitle, str_istitle);
}

} // namespace quorvane::eval::functions::methods

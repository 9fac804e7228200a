#include "text/unicode.hpp"

#include <algorithm>
#include <iterator>
#include <unicode/uchar.h>

namespace quorvane::unicode {

namespace {

struct NameAlias {
    std::string_view name;
    char32_t code_point;
};

// ICU knows the correction aliases only; Python also resolves the control, abbreviation,
// alternate and figment ones (`\N{LF}`, `\N{NBSP}`, `\N{BOM}`).
constexpr NameAlias NAME_ALIASES[] = {
#include "text/unicode_name_aliases.inc"
};

std::optional<char32_t> alias_code_point(const std::string& upper) {
    const auto* end = std::end(NAME_ALIASES);
    const auto* found = std::lower_bound(
        std::begin(NAME_ALIASES), end, upper,
        [](const NameAlias& alias, const std::string& key) { return alias.name < key; });
    if (found == end || found->name != upper) return std::nullopt;
    return found->code_point;
}

// Python names the CJK unified ideographs and the Hangul syllables by rule, in capitals only,
// and leaves the Tangut ideographs without names.
bool named_by_rule(std::string_view upper) {
    return upper.starts_with("CJK UNIFIED IDEOGRAPH-") || upper.starts_with("HANGUL SYLLABLE ");
}

bool is_tangut_ideograph(char32_t c) {
    return (c >= 0x17000 && c <= 0x187F7) || (c >= 0x18D00 && c <= 0x18D08);
}

} // namespace

std::optional<char32_t> code_point_by_name(std::string_view name) {
    std::string upper(name);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c == '\0') return std::nullopt;
    }
    if (named_by_rule(upper) && upper != name) return std::nullopt;
    std::optional<char32_t> found = alias_code_point(upper);
    if (!found) {
        UErrorCode status = U_ZERO_ERROR;
        const UChar32 c = u_charFromName(U_UNICODE_CHAR_NAME, upper.c_str(), &status);
        if (U_SUCCESS(status) && c >= 0) found = static_cast<char32_t>(c);
    }
    if (found && (assigned_after_14(*found) || is_tangut_ideograph(*found))) return std::nullopt;
    return found;
}

std::optional<std::string> character_name(char32_t c) {
    if (c > 0x10FFFF || assigned_after_14(c) || is_tangut_ideograph(c)) return std::nullopt;
    char name[128];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n =
        u_charName(static_cast<UChar32>(c), U_UNICODE_CHAR_NAME, name, sizeof name, &status);
    if (U_FAILURE(status) || n <= 0) return std::nullopt;
    return std::string(name, static_cast<std::size_t>(n));
}

} // namespace quorvane::unicode

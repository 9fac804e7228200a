// The escapes of a template are Python's: \n and the other character escapes, \0 and octal
// characters, \1 to \99 and \g<...> for groups; any other ASCII letter is a bad escape.
#include "eval/modules/re/re_template.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "eval/modules/re/re_syntax.hpp"
#include "objects/exception_value.hpp"
#include "text/fill.hpp"
#include "text/number_ascii.hpp"
#include "text/str_repr.hpp"
#include "text/unicode.hpp"

namespace quorvane::eval::modules::re {

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
bool is_octal(char c) {
    return c >= '0' && c <= '7';
}

// The digits of the group number int() reads from a name: spaces around it, a plus sign,
// underscores between digits and the decimal digits of any script are taken ("+1", " 1 ",
// "1_0"), leading zeros dropped; none for anything else, a negative number included.
Result<std::optional<std::string>> group_number(std::string_view name) {
    // `s` is a view into `ascii`, so that string must live until the digits are collected.
    const std::string ascii = QV_TRY(text::ascii_number_text(name));
    std::string_view s = ascii;
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    std::string digits;
    // A lone "0" is replaced by the next digit, so "007" goes through "0" and "0" to "7", while
    // "10" stays "10". An underscore passes just between two digits: "_1", "1_" and "1__0" all
    // give none.
    for (std::size_t k = 0; k < s.size(); ++k) {
        if (is_digit(s[k])) {
            if (digits != "0")
                digits += s[k];
            else
                digits = std::string(1, s[k]);
        } else if (!(s[k] == '_' && k > 0 && is_digit(s[k - 1]) && k + 1 < s.size() &&
                     is_digit(s[k + 1]))) {
            return std::nullopt;
        }
    }
    // No digit was read: the name was spaces alone or a single plus sign.
    if (digits.empty()) return std::nullopt;
    return digits;
}

} // namespace

Result<Template> parse(std::string_view repl, std::uint32_t groups,
                       const std::vector<std::pair<std::string, std::uint32_t>>& named) {
    // The list starts with one empty piece, so out.back() is valid from the first character on.
    // put_group closes the current piece and opens the next: "a\1b" gives {"a", 1} and {"b", -1}.
    // The last piece keeps group -1, even when its literal is empty.
    Template out(1);
    auto error = [&](std::size_t at, std::string_view message) {
        return fail(re::error_at(repl, at, message));
    };
    auto put_group = [&](std::int64_t g) {
        out.back().group = g;
        out.emplace_back();
    };
    for (std::size_t i = 0; i < repl.size(); ++i) {
        const char c = repl[i];
        if (c != '\\') {
            out.back().literal += c;
            continue;
        }
        const std::size_t at = i;
        if (i + 1 == repl.size()) return error(at, "bad escape (end of pattern)");
        const char e = repl[++i];
        if (e == 'g') {
            if (i + 1 >= repl.size() || repl[i + 1] != '<') return error(i + 1, "missing <");
            const std::size_t name_at = i + 2;
            const std::size_t close = repl.find('>', name_at);
            if (close == std::string_view::npos)
                return error(name_at, "missing >, unterminated name");
            const std::string_view name = repl.substr(name_at, close - name_at);
            if (name.empty()) return error(name_at, "missing group name");
            // Left on the '>' because the loop's own ++i then steps past it.
            i = close;
            // An identifier is looked up among the names; anything else has to read as a group
            // number.
            if (!re::is_identifier(name)) {
                const std::optional<std::string> number = QV_TRY(group_number(name));
                if (!number) {
                    std::string shown;
                    text::append_repr_str(shown, name);
                    return error(name_at, fill("bad character in group name {}", shown));
                }
                // The length is tested first because std::stoull throws on a number too large for
                // it. Ten digits fit, and a longer number is above any 32-bit group count. Group
                // 0, the whole match, passes.
                if (number->size() > 10 || std::stoull(*number) > groups)
                    return error(name_at, fill("invalid group reference {}", *number));
                put_group(static_cast<std::int64_t>(std::stoull(*number)));
                continue;
            }
            const auto found = std::find_if(named.begin(), named.end(),
                                            [&](const auto& n) { return n.first == name; });
            // An unknown name is an IndexError, unlike the other failures here, which are
            // re.error.
            if (found == named.end())
                return value::raise_error(Exc::IndexError, fill("unknown group name '{}'", name));
            put_group(found->second);
            continue;
        }
        // Takes up to two more octal digits: \012 gives 1, then 1 * 8 + 2 = 10, a newline. The
        // largest, \077, is 63, so a single char is still valid UTF-8.
        if (e == '0') {
            unsigned v = 0;
            for (int k = 0; k < 2 && i + 1 < repl.size() && is_octal(repl[i + 1]); ++k)
                v = v * 8 + static_cast<unsigned>(repl[++i] - '0');
            out.back().literal += static_cast<char>(v);
            continue;
        }
        if (is_digit(e)) {
            // Three octal digits are a character whatever the group count, so this test must come
            // before the group reference: \101 is 64 + 0 + 1 = 65, "A".
            if (is_octal(e) && i + 2 < repl.size() && is_octal(repl[i + 1]) &&
                is_octal(repl[i + 2])) {
                const unsigned v = static_cast<unsigned>(e - '0') * 64 +
                                   static_cast<unsigned>(repl[i + 1] - '0') * 8 +
                                   static_cast<unsigned>(repl[i + 2] - '0');
                // Reached when the first digit is 4 to 7: \400 is 256.
                if (v > 0377)
                    return error(at, fill("octal escape value {} outside of range 0-0o377",
                                          repl.substr(at, 4)));
                i += 2;
                // Values from 128 to 255 need two bytes in UTF-8, so a plain char would break the
                // text.
                unicode::append_utf8(out.back().literal, v);
                continue;
            }
            std::uint32_t g = static_cast<std::uint32_t>(e - '0');
            // At most two digits are read: \189 is group 18 followed by a literal 9.
            if (i + 1 < repl.size() && is_digit(repl[i + 1]))
                g = g * 10 + static_cast<std::uint32_t>(repl[++i] - '0');
            if (g > groups) return error(at + 1, fill("invalid group reference {}", g));
            put_group(g);
            continue;
        }
        switch (e) {
        case 'n': out.back().literal += '\n'; continue;
        case 't': out.back().literal += '\t'; continue;
        case 'r': out.back().literal += '\r'; continue;
        case 'f': out.back().literal += '\f'; continue;
        case 'v': out.back().literal += '\v'; continue;
        case 'a': out.back().literal += '\a'; continue;
        case 'b': out.back().literal += '\b'; continue;
        case '\\': out.back().literal += '\\'; continue;
        default: break;
        }
        if ((e >= 'a' && e <= 'z') || (e >= 'A' && e <= 'Z'))
            return error(at, fill("bad escape \\{}", e));
        // Before anything but an ASCII letter or digit the backslash is kept, so "\." stays two
        // characters.
        out.back().literal += '\\';
        out.back().literal += e;
    }
    return out;
}

} // namespace quorvane::eval::modules::re

// re: regular expressions of str patterns on PCRE2 in UTF mode, with Python's flags, its
// positions in code points, its rules for empty matches, and its replacement templates.
// Methods of patterns and matches are module functions bound to the receiver.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <cctype>

#include "eval/builtin_bases.hpp"
#include "eval/exception_types.hpp"
#include "eval/functions/builtins_support.hpp"
#include "eval/functions/call.hpp"
#include "eval/modules/modules.hpp"
#include "objects/dict_body.hpp"
#include "objects/exception_value.hpp"
#include "objects/list_body.hpp"
#include "objects/records.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "runtime/memory.hpp"
#include "text/fill.hpp"
#include "text/unicode.hpp"
#include "text/value_text.hpp"

namespace quorvane::value {

// The compiled program of a pattern.
struct CompiledPattern {
    // Owned by this struct and freed with it; pcre2_code_free accepts null. Patterns reach it
    // through the shared_ptr made in compile_pattern, and a copy of the struct itself would free
    // the same code twice.
    pcre2_code* code = nullptr;
    ~CompiledPattern() { pcre2_code_free(code); }
};

} // namespace quorvane::value

namespace quorvane::eval::modules {

namespace {

using value::MatchGroup;
using value::ReMatchObject;
using value::RePatternObject;

// Separate bits, combined with |. They are the numbers scripts see through re_constant and the
// `flags` attribute, so they must keep Python's values; compile_pattern maps them to PCRE2's
// options.
constexpr std::int64_t IGNORECASE = 2, MULTILINE = 8, DOTALL = 16, UNICODE = 32, VERBOSE = 64,
                       ASCII = 256;

EvalError re_error(std::string message) {
    return value::raise_new(Exc::ReError, std::move(message));
}

// Python's `\Z` is PCRE2's `\z`; everything else of the syntax the two share.
std::string translate(std::string_view pattern) {
    std::string out;
    // An escape is copied as a pair, so the second backslash of an escaped backslash cannot start
    // a new escape: `\\Z` stays as it is, while `\Z` becomes `\z`. PCRE2's own `\Z` would also
    // match before a final newline. The length does not change, so PCRE2's error offsets fit the
    // given pattern too.
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '\\' && i + 1 < pattern.size()) {
            out += '\\';
            out += pattern[i + 1] == 'Z' ? 'z' : pattern[i + 1];
            ++i;
            continue;
        }
        out += pattern[i];
    }
    return out;
}

Result<Value> compile_pattern(const Value& given, std::int64_t flags) {
    const Value& pattern = without_body(given);
    // A compiled pattern comes back as it is, which lets split, sub and subn serve both as module
    // functions and as methods with the pattern bound as first argument. Its flags are fixed by
    // then, so any non-zero flags are refused.
    if (pattern.is(Kind::RePattern)) {
        if (flags != 0)
            return value::raise_error(Exc::ValueError,
                                      "cannot process flags argument with a compiled pattern");
        return pattern;
    }
    if (!pattern.is(Kind::String))
        return value::raise_error(Exc::TypeError,
                                  "first argument must be string or compiled pattern");
    const std::string source = translate(value::name_text(pattern));
    // Patterns and subjects are always read as UTF-8, so offsets handed to PCRE2 must fall on
    // code-point boundaries. PCRE2_UCP makes \w, \d, \s and \b follow Unicode properties; the
    // ASCII flag leaves it out.
    std::uint32_t options = PCRE2_UTF;
    if (!(flags & ASCII)) options |= PCRE2_UCP;
    if (flags & IGNORECASE) options |= PCRE2_CASELESS;
    if (flags & MULTILINE) options |= PCRE2_MULTILINE;
    if (flags & DOTALL) options |= PCRE2_DOTALL;
    if (flags & VERBOSE) options |= PCRE2_EXTENDED;
    int code = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* compiled = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(source.data()), source.size(),
                                         options, &code, &offset, nullptr);
    // PCRE2 reports a bad pattern by a null result and fills in `code` and `offset`, which become
    // the text of re.error.
    if (!compiled) {
        PCRE2_UCHAR message[256];
        pcre2_get_error_message(code, message, sizeof message);
        return fail(re_error(fill("{} at position {}", reinterpret_cast<char*>(message), offset)));
    }
    auto* p = QV_TRY(value::new_object<RePatternObject>(64 + source.size()));
    p->pattern = pattern;
    // UNICODE is recorded unless ASCII was asked for, so `flags` reads as in Python: 2 becomes 34,
    // while 258 (ASCII with IGNORECASE) stays 258.
    p->flags = static_cast<std::uint32_t>(flags | (flags & ASCII ? 0 : UNICODE));
    p->compiled = std::make_shared<value::CompiledPattern>();
    p->compiled->code = compiled;
    return Value::adopt(Kind::RePattern, p);
}

// Byte offsets of a UTF-8 text and their code-point positions (the same in ASCII text).
std::size_t code_points_before(std::string_view text, std::size_t byte) {
    // Counts from the start of the text each time, so the cost grows with `byte`. In "éa" the "a"
    // is at byte 2 and position 1.
    return unicode::code_point_count(text.substr(0, byte));
}

std::size_t byte_of(std::string_view text, std::size_t code_point) {
    // In ASCII text the two offsets are equal and nothing is walked. This branch does not clamp,
    // so a caller must pass a position within the text, as range_args ensures for pos and endpos.
    if (unicode::is_ascii(text)) return code_point;
    std::size_t pos = 0;
    for (std::size_t i = 0; i < code_point && pos < text.size(); ++i) unicode::decode(text, pos);
    return pos;
}

// The order matters: p_search uses the value as an index into its list of method names.
enum class Anchor : std::uint8_t { None, Start, Full };

// One match from byte `start`, or none.
Result<std::optional<Value>> match_at(const Value& pattern, const Value& string, std::size_t start,
                                      std::size_t end, Anchor anchor, std::uint32_t extra = 0) {
    const auto* p = pattern.as<RePatternObject>();
    const std::string_view text = value::name_text(string);
    // Sized from the pattern, so there is room for each of its groups and pcre2_match does not
    // return 0 for a vector that is too small.
    pcre2_match_data* md = pcre2_match_data_create_from_pattern(p->compiled->code, nullptr);
    std::uint32_t options = extra;
    if (anchor != Anchor::None) options |= PCRE2_ANCHORED;
    // Full sets both options. The end is enforced during matching, so PCRE2 backtracks to reach
    // it: `a|ab` fully matches "ab" although its first branch stops after "a".
    if (anchor == Anchor::Full) options |= PCRE2_ENDANCHORED;
    // `end` is passed as the subject length, so `$` matches there and lookahead sees nothing
    // beyond it. `start` is an offset into the whole text, so lookbehind and \b still see what
    // stands before it and `^` does not match there unless MULTILINE allows it. The resulting
    // offsets count from the start of the text.
    const int rc = pcre2_match(p->compiled->code, reinterpret_cast<PCRE2_SPTR>(text.data()), end,
                               start, options, md, nullptr);
    // No match is an ordinary result and gives an empty optional. Any other negative code, such as
    // a match limit being reached, becomes a RuntimeError.
    if (rc < 0) {
        pcre2_match_data_free(md);
        if (rc == PCRE2_ERROR_NOMATCH) return std::nullopt;
        return value::raise_error(Exc::RuntimeError, "regular expression could not be matched");
    }
    std::uint32_t count = 0;
    pcre2_pattern_info(p->compiled->code, PCRE2_INFO_CAPTURECOUNT, &count);
    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(md);
    auto* m = QV_TRY(value::new_object<ReMatchObject>(64 + 16 * count));
    for (std::uint32_t i = 0; i <= count; ++i) {
        // `rc` is one more than the highest group that was set. For `(a)|(b)` on "a" it is 2, so
        // group 2 is dropped by the first test; on "b" it is 3 and group 1 is found by
        // PCRE2_UNSET. Both leave an empty entry, so `groups` has count + 1 entries and can be
        // indexed by group number.
        if (static_cast<int>(i) >= rc || ov[2 * i] == PCRE2_UNSET) {
            m->groups.emplace_back(std::nullopt);
            continue;
        }
        // The text is copied and the positions are turned into code points here, so nothing refers
        // to the match data once it is freed below.
        m->groups.push_back(MatchGroup{
            std::string(text.substr(ov[2 * i], ov[2 * i + 1] - ov[2 * i])),
            code_points_before(text, ov[2 * i]), code_points_before(text, ov[2 * i + 1])});
    }
    pcre2_match_data_free(md);
    std::uint32_t names = 0, entry_size = 0;
    PCRE2_SPTR table = nullptr;
    pcre2_pattern_info(p->compiled->code, PCRE2_INFO_NAMECOUNT, &names);
    pcre2_pattern_info(p->compiled->code, PCRE2_INFO_NAMEENTRYSIZE, &entry_size);
    pcre2_pattern_info(p->compiled->code, PCRE2_INFO_NAMETABLE, &table);
    for (std::uint32_t i = 0; i < names; ++i) {
        // An entry of PCRE2's name table is the group number in two bytes, high byte first, then
        // the name ending in a zero byte. Bytes 0 and 3 give group 3.
        const PCRE2_SPTR e = table + i * entry_size;
        m->named.emplace_back(reinterpret_cast<const char*>(e + 2), (e[0] << 8) | e[1]);
    }
    // PCRE2 keeps its table in alphabetical order; sorting by number lets groupdict list the names
    // in the order of their groups.
    std::sort(m->named.begin(), m->named.end(),
              [](const auto& a, const auto& b) { return a.second < b.second; });
    // The subject is kept because match_start_byte and match_end_byte need it to turn the stored
    // positions back into bytes.
    m->string = string;
    m->pattern = pattern;
    m->pos = code_points_before(text, start);
    m->endpos = code_points_before(text, end);
    return Value::adopt(Kind::ReMatch, m);
}

// The byte end of a match's group 0.
std::size_t match_end_byte(const Value& match) {
    // Group 0 is set in every match that match_at returns, so it is read without a test. The
    // stored end is in code points and is converted back, since slicing the text needs bytes.
    const auto* m = match.as<ReMatchObject>();
    return byte_of(value::name_text(m->string), m->groups[0]->end);
}
std::size_t match_start_byte(const Value& match) {
    const auto* m = match.as<ReMatchObject>();
    return byte_of(value::name_text(m->string), m->groups[0]->start);
}

// Every match from left to right; after an empty match the next may not be empty at the same
// place, as Python finds them.
Result<std::vector<Value>> all_matches(const Value& pattern, const Value& string,
                                       std::size_t count = 0, std::size_t pos = 0,
                                       std::size_t end = std::string_view::npos) {
    const std::string_view text = value::name_text(string);
    end = std::min(end, text.size());
    std::vector<Value> out;
    // Set after an empty match, so the next search starts at the same byte but may not be empty
    // there. `a*` on "baac" gives "" at 0, "aa" at 1, "" at 3 and "" at 4. Without it the loop
    // would find the first empty match forever.
    bool after_empty = false;
    // `pos` may equal `end`, since an empty match at the very end counts. A `count` of 0 means no
    // limit.
    while (pos <= end && (count == 0 || out.size() < count)) {
        auto m = QV_TRY(match_at(pattern, string, pos, end, Anchor::None,
                                 after_empty ? PCRE2_NOTEMPTY_ATSTART : 0));
        if (!m) {
            // After an empty match, a failed search is tried again one code point further on
            // without the restriction. decode moves `pos` by a whole code point, because a start
            // inside a UTF-8 sequence is an error to PCRE2.
            if (!after_empty || pos >= end) break;
            unicode::decode(text, pos);
            after_empty = false;
            continue;
        }
        // This `end` is the match's own and hides the range limit for the rest of the loop body;
        // `pos = end` below relies on that.
        const std::size_t start = match_start_byte(*m), end = match_end_byte(*m);
        out.push_back(*m);
        after_empty = start == end;
        pos = end;
    }
    return out;
}

struct Call {
    Value pattern;
    Value string;
};

Result<std::int64_t> flags_arg(const std::optional<Value>& v) {
    if (!v) return 0;
    return functions::index_value(*v);
}

// Passes str only. The error names the type of the value as it was given, before without_body.
Result<Value> string_arg(const Value& v) {
    const Value& text = without_body(v);
    if (!text.is(Kind::String))
        return value::raise_error(
            Exc::TypeError,
            fill("expected string or bytes-like object, got '{}'", value::type_name(v)));
    return text;
}

// (pattern, string, flags=0) of the module functions, or (self, string, pos, endpos) of a
// pattern's method when the first argument is a compiled pattern bound as the receiver.
Result<Value> search_of(std::string_view name, Anchor anchor, Args args) {
    static constexpr std::string_view NAMES[] = {"pattern", "string", "flags"};
    std::optional<Value> out[3];
    // The number passed to bind_args is how many leading arguments are required. With 2, out[0]
    // and out[1] are set and can be read without a test, while out[2] stays empty when flags is
    // left out.
    QV_TRY(functions::bind_args(name, args, NAMES, 2, out));
    const Value pattern = QV_TRY(compile_pattern(*out[0], QV_TRY(flags_arg(out[2]))));
    const Value string = QV_TRY(string_arg(*out[1]));
    const std::string_view text = value::name_text(string);
    auto m = QV_TRY(match_at(pattern, string, 0, text.size(), anchor));
    return m ? std::move(*m) : Value();
}

Result<Value> search(Args args) {
    return search_of("search", Anchor::None, args);
}
Result<Value> match(Args args) {
    return search_of("match", Anchor::Start, args);
}
Result<Value> fullmatch(Args args) {
    return search_of("fullmatch", Anchor::Full, args);
}

// Compiling an already compiled pattern without flags gives back the same pattern.
Result<Value> compile(Args args) {
    static constexpr std::string_view NAMES[] = {"pattern", "flags"};
    std::optional<Value> out[2];
    QV_TRY(functions::bind_args("compile", args, NAMES, 1, out));
    return compile_pattern(*out[0], QV_TRY(flags_arg(out[1])));
}

// A group's value: its text, or None when it took no part in the match.
Result<Value> group_value(const ReMatchObject& m, std::size_t i) {
    if (!m.groups[i]) return Value();
    return value::make_str(m.groups[i]->text);
}

Result<std::size_t> group_index(const ReMatchObject& m, const Value& given) {
    const Value& g = without_body(given);
    // A string is looked up as a name even when it consists of digits, so "1" does not mean group
    // 1. Integers, with True as 1, must lie within the groups; a negative or too large one is an
    // IndexError, as is an unknown name.
    if (g.is(Kind::String)) {
        for (const auto& [name, index] : m.named) {
            if (name == value::name_text(g)) return index;
        }
        return value::raise_error(Exc::IndexError, "no such group");
    }
    if (g.is(Kind::Int) || g.is(Kind::Bool)) {
        const std::int64_t i = g.int_value();
        if (i >= 0 && static_cast<std::size_t>(i) < m.groups.size())
            return static_cast<std::size_t>(i);
    }
    return value::raise_error(Exc::IndexError, "no such group");
}

Result<Value> findall_of(const std::vector<Value>& matches);

Result<Value> findall(Args args) {
    static constexpr std::string_view NAMES[] = {"pattern", "string", "flags"};
    std::optional<Value> out[3];
    QV_TRY(functions::bind_args("findall", args, NAMES, 2, out));
    const Value pattern = QV_TRY(compile_pattern(*out[0], QV_TRY(flags_arg(out[2]))));
    return findall_of(QV_TRY(all_matches(pattern, QV_TRY(string_arg(*out[1])))));
}

// What findall gives for the matches: the texts, the one group, or tuples of the groups.
Result<Value> findall_of(const std::vector<Value>& matches) {
    std::vector<Value> items;
    for (const Value& mv : matches) {
        const auto& m = *mv.as<ReMatchObject>();
        // `groups` includes group 0, so a size of 1 means no capture groups and a size of 2 means
        // exactly one. A group that took no part gives "" here, not None: `(a)|(b)` on "ab" gives
        // ("a", "") and ("", "b").
        if (m.groups.size() == 1) {
            items.push_back(QV_TRY(value::make_str(m.groups[0]->text)));
        } else if (m.groups.size() == 2) {
            items.push_back(QV_TRY(value::make_str(m.groups[1] ? m.groups[1]->text : "")));
        } else {
            std::vector<Value> t;
            for (std::size_t i = 1; i < m.groups.size(); ++i)
                t.push_back(QV_TRY(value::make_str(m.groups[i] ? m.groups[i]->text : "")));
            items.push_back(QV_TRY(value::make_tuple(std::move(t))));
        }
    }
    return value::make_list(std::move(items));
}

Result<Value> finditer(Args args) {
    static constexpr std::string_view NAMES[] = {"pattern", "string", "flags"};
    std::optional<Value> out[3];
    QV_TRY(functions::bind_args("finditer", args, NAMES, 2, out));
    const Value pattern = QV_TRY(compile_pattern(*out[0], QV_TRY(flags_arg(out[2]))));
    // All matches are found before the generator is made, so a matching error is raised by the
    // call itself and not during iteration.
    return value::make_lazy(value::LazyKind::Generator,
                            QV_TRY(all_matches(pattern, QV_TRY(string_arg(*out[1])))));
}

// Expands a replacement template: \1, \g<1>, \g<name> and the character escapes.
Result<std::string> expand(std::string_view repl, const ReMatchObject& m) {
    std::string out;
    for (std::size_t i = 0; i < repl.size(); ++i) {
        const char c = repl[i];
        if (c != '\\' || i + 1 == repl.size()) {
            out += c;
            continue;
        }
        const char e = repl[++i];
        auto put_group = [&](std::size_t g) -> Result<void> {
            if (g >= m.groups.size())
                return fail(re_error(fill("invalid group reference {} at position {}", g, i - 1)));
            // A group that exists but took no part in the match adds nothing.
            if (m.groups[g]) out += m.groups[g]->text;
            return {};
        };
        if (e >= '0' && e <= '9') {
            std::size_t g = static_cast<std::size_t>(e - '0');
            if (i + 1 < repl.size() && repl[i + 1] >= '0' && repl[i + 1] <= '9')
                g = g * 10 + static_cast<std::size_t>(repl[++i] - '0');
            QV_TRY(put_group(g));
            continue;
        }
        if (e == 'g' && i + 1 < repl.size() && repl[i + 1] == '<') {
            const std::size_t close = repl.find('>', i + 2);
            if (close == std::string_view::npos)
                return fail(re_error(fill("missing >, unterminated name at position {}", i + 1)));
            const std::string_view name = repl.substr(i + 2, close - i - 2);
            std::optional<std::size_t> index;
            if (!name.empty() &&
                std::all_of(name.begin(), name.end(), [](char d) { return d >= '0' && d <= '9'; }))
                index = std::stoul(std::string(name));
            // A name that is not a number gets its index here; if neither way finds one, the error
            // is an IndexError and not re.error.
            for (const auto& [n, g] : m.named) {
                if (n == name) index = g;
            }
            if (!index)
                return value::raise_error(Exc::IndexError, fill("unknown group name '{}'", name));
            QV_TRY(put_group(*index));
            // Left on the '>' for the loop's ++i to step past.
            i = close;
            continue;
        }
        switch (e) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'f': out += '\f'; break;
        case 'v': out += '\v'; break;
        case 'a': out += '\a'; break;
        case 'b': out += '\b'; break;
        case '\\': out += '\\'; break;
        // Unknown ASCII letters are refused so that a mistyped escape does not pass as text.
        // Before other characters the backslash stays in the output.
        default:
            if ((e >= 'a' && e <= 'z') || (e >= 'A' && e <= 'Z'))
                return fail(re_error(fill("bad escape \\{} at position {}", e, i - 1)));
            out += '\\';
            out += e;
        }
    }
    return out;
}

// sub and subn(pattern, repl, string, count=0, flags=0).
Result<std::pair<std::string, std::int64_t>> substitute(std::string_view name, Args args) {
    static constexpr std::string_view NAMES[] = {"pattern", "repl", "string", "count", "flags"};
    std::optional<Value> out[5];
    QV_TRY(functions::bind_args(name, args, NAMES, 3, out));
    // When called as a method, the bound pattern arrives as the first argument, and non-zero flags
    // are then refused by compile_pattern.
    const Value pattern = QV_TRY(compile_pattern(*out[0], QV_TRY(flags_arg(out[4]))));
    const Value string = QV_TRY(string_arg(*out[2]));
    const std::int64_t count = out[3] ? QV_TRY(functions::index_value(*out[3])) : 0;
    const std::string_view text = value::name_text(string);
    const Value& repl = without_body(*out[1]);
    // Checked before any matching, so a replacement that is neither str nor callable fails even
    // when the pattern matches nothing.
    if (!repl.is(Kind::String)) {
        auto callable = functions::b_callable(Args{std::span<const Value>(&repl, 1), {}});
        if (!callable || !callable->bool_value())
            return value::raise_error(
                Exc::TypeError, fill("expected str instance, {} found", value::type_name(repl)));
    }
    std::string result;
    // `last` is the byte where the previous match ended. Replacing `b` by "X" in "abc" copies "a"
    // from 0 to 1, adds "X", sets `last` to 2, and the tail after the loop adds "c".
    std::size_t last = 0;
    std::int64_t n = 0;
    // The whole list of matches exists before the first replacement, so calls to a callable `repl`
    // cannot disturb the search.
    for (const Value& mv :
         QV_TRY(all_matches(pattern, string, count > 0 ? static_cast<std::size_t>(count) : 0))) {
        const std::size_t start = match_start_byte(mv), end = match_end_byte(mv);
        result.append(text.substr(last, start - last));
        if (repl.is(Kind::String)) {
            result += QV_TRY(expand(value::name_text(repl), *mv.as<ReMatchObject>()));
        } else {
            // A callable gets the match as its single argument and must return a str; other
            // results, None included, are refused.
            const Value r =
                QV_TRY(functions::call_value(repl, Args{std::span<const Value>(&mv, 1), {}}));
            if (!r.is(Kind::String))
                return value::raise_error(
                    Exc::TypeError, fill("expected str instance, {} found", value::type_name(r)));
            result += value::name_text(r);
        }
        last = end;
        ++n;
    }
    result.append(text.substr(last));
    return std::pair{std::move(result), n};
}

Result<Value> sub(Args args) {
    auto [text, n] = QV_TRY(substitute("sub", args));
    return value::make_str(text);
}

Result<Value> subn(Args args) {
    auto [text, n] = QV_TRY(substitute("subn", args));
    // The same work as sub, with the number of replacements beside the text.
    return value::make_tuple({QV_TRY(value::make_str(text)), Value::from_int(n)});
}

// split(pattern, string, maxsplit=0, flags=0): the groups of each separator are kept.
Result<Value> split(Args args) {
    static constexpr std::string_view NAMES[] = {"pattern", "string", "maxsplit", "flags"};
    std::optional<Value> out[4];
    QV_TRY(functions::bind_args("split", args, NAMES, 2, out));
    const Value pattern = QV_TRY(compile_pattern(*out[0], QV_TRY(flags_arg(out[3]))));
    const Value string = QV_TRY(string_arg(*out[1]));
    const std::int64_t maxsplit = out[2] ? QV_TRY(functions::index_value(*out[2])) : 0;
    // A negative maxsplit means no split at all. It has to be caught here, since the cast to
    // std::size_t below would turn it into a huge limit, and 0 already means no limit to
    // all_matches.
    if (maxsplit < 0) return value::make_list({string});
    const std::string_view text = value::name_text(string);
    std::vector<Value> items;
    std::size_t last = 0;
    for (const Value& mv :
         QV_TRY(all_matches(pattern, string, static_cast<std::size_t>(maxsplit)))) {
        const auto& m = *mv.as<ReMatchObject>();
        const std::size_t start = match_start_byte(mv), end = match_end_byte(mv);
        // Each match adds the text since the previous one, then its groups, with None for those
        // that took no part: `(,)` on "a,b" gives "a", ",", "b". Empty matches split too, so `x*`
        // on "axbc" gives "", "a", "", "b", "c", "".
        items.push_back(QV_TRY(value::make_str(text.substr(last, start - last))));
        for (std::size_t g = 1; g < m.groups.size(); ++g)
            items.push_back(QV_TRY(group_value(m, g)));
        last = end;
    }
    items.push_back(QV_TRY(value::make_str(text.substr(last))));
    return value::make_list(std::move(items));
}

Result<Value> escape(Args args) {
    QV_TRY(functions::exactly_one("escape", args));
    const Value& v = QV_TRY(string_arg(args.positional[0]));
    std::string out;
    for (char c : value::name_text(v)) {
        // The cast keeps std::isalnum defined, as it must not be given a negative value. Bytes
        // from 0x80 up belong to multi-byte UTF-8 sequences and are copied untouched; a backslash
        // between them would break the character. "a.b_é" becomes "a\.b_é".
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x80 && !std::isalnum(u) && c != '_') out += '\\';
        out += c;
    }
    return value::make_str(out);
}

// ---- methods of pattern values: (pattern, string, pos=0, endpos=len(string)) ----

struct Range {
    // `start` and `end` are byte offsets into `string`, with start <= end, ready for match_at and
    // all_matches.
    Value pattern;
    Value string;
    std::size_t start;
    std::size_t end;
};

// The byte range of pos and endpos, clamped to the string as Python clamps them.
Result<Range> range_args(std::string_view name, Args args) {
    static constexpr std::string_view NAMES[] = {"self", "string", "pos", "endpos"};
    std::optional<Value> out[4];
    QV_TRY(functions::bind_args(name, args, NAMES, 2, out));
    const Value string = QV_TRY(string_arg(*out[1]));
    const std::string_view text = value::name_text(string);
    // pos and endpos are code points, so they are clamped against the code-point length and turned
    // into bytes last: in "éab", pos 1 is byte 2.
    const auto length = static_cast<std::int64_t>(unicode::code_point_count(text));
    auto clamp = [&](const std::optional<Value>& v, std::int64_t fallback) -> Result<std::int64_t> {
        if (!v) return fallback;
        const std::int64_t i = QV_TRY(functions::index_value(*v));
        return std::clamp<std::int64_t>(i < 0 ? 0 : i, 0, length);
    };
    const std::int64_t pos = QV_TRY(clamp(out[2], 0));
    // endpos is raised to pos when it is smaller, because PCRE2 reports an error for a start
    // beyond the subject length.
    const std::int64_t endpos = std::max(pos, QV_TRY(clamp(out[3], length)));
    return Range{*out[0], string, byte_of(text, static_cast<std::size_t>(pos)),
                 byte_of(text, static_cast<std::size_t>(endpos))};
}

template <Anchor A>
Result<Value> p_search(Args args) {
    static constexpr std::string_view NAMES[] = {"search", "match", "fullmatch"};
    // The name is picked by the value of `A`. The first argument is used as a compiled pattern
    // without a check; re_attribute puts it there by binding.
    const Range r = QV_TRY(range_args(NAMES[static_cast<int>(A)], args));
    auto m = QV_TRY(match_at(r.pattern, r.string, r.start, r.end, A));
    return m ? std::move(*m) : Value();
}

Result<Value> p_finditer(Args args) {
    const Range r = QV_TRY(range_args("finditer", args));
    return value::make_lazy(value::LazyKind::Generator,
                            QV_TRY(all_matches(r.pattern, r.string, 0, r.start, r.end)));
}

Result<Value> p_findall(Args args) {
    const Range r = QV_TRY(range_args("findall", args));
    return findall_of(QV_TRY(all_matches(r.pattern, r.string, 0, r.start, r.end)));
}

// ---- methods of match values ----

const ReMatchObject& match_of(Args args) {
    // Reads the receiver without testing its kind. It holds because re_attribute binds the match
    // as the first argument, which is also why the user's own arguments start at positional[1].
    return *args.positional[0].as<ReMatchObject>();
}

Result<Value> m_group(Args args) {
    const auto& m = match_of(args);
    // The count includes the receiver: one argument means group 0, two mean a single group given
    // as a plain value, and more give a tuple in the order asked for.
    if (args.positional.size() <= 2) {
        const std::size_t i =
            args.positional.size() == 2 ? QV_TRY(group_index(m, args.positional[1])) : 0;
        return group_value(m, i);
    }
    std::vector<Value> t;
    for (std::size_t k = 1; k < args.positional.size(); ++k)
        t.push_back(QV_TRY(group_value(m, QV_TRY(group_index(m, args.positional[k])))));
    return value::make_tuple(std::move(t));
}

Result<Value> m_groups(Args args) {
    const auto& m = match_of(args);
    // Unlike findall, a group without a match gives this default, None unless the caller passes
    // another, and not "".
    const Value fallback = args.positional.size() > 1 ? args.positional[1] : Value();
    std::vector<Value> t;
    for (std::size_t i = 1; i < m.groups.size(); ++i)
        t.push_back(m.groups[i] ? QV_TRY(value::make_str(m.groups[i]->text)) : fallback);
    return value::make_tuple(std::move(t));
}

Result<Value> m_groupdict(Args args) {
    const auto& m = match_of(args);
    const Value fallback = args.positional.size() > 1 ? args.positional[1] : Value();
    Value d = QV_TRY(value::make_dict());
    // `named` is sorted by group number, so the entries are added in that order.
    for (const auto& [name, g] : m.named)
        QV_TRY(
            value::dict_set(*value::dict_body(d), QV_TRY(value::make_str(name)),
                            m.groups[g] ? QV_TRY(value::make_str(m.groups[g]->text)) : fallback));
    return d;
}

Result<std::pair<std::int64_t, std::int64_t>> span_of(Args args) {
    const auto& m = match_of(args);
    const std::size_t i =
        args.positional.size() > 1 ? QV_TRY(group_index(m, args.positional[1])) : 0;
    // A group that exists but took no part has the span (-1, -1); an unknown group has already
    // failed in group_index. Otherwise the stored positions are returned, counted in code points.
    if (!m.groups[i]) return std::pair<std::int64_t, std::int64_t>{-1, -1};
    return std::pair{static_cast<std::int64_t>(m.groups[i]->start),
                     static_cast<std::int64_t>(m.groups[i]->end)};
}

Result<Value> m_start(Args args) {
    return Value::from_int(QV_TRY(span_of(args)).first);
}
Result<Value> m_end(Args args) {
    return Value::from_int(QV_TRY(span_of(args)).second);
}
Result<Value> m_span(Args args) {
    const auto [a, b] = QV_TRY(span_of(args));
    return value::make_tuple({Value::from_int(a), Value::from_int(b)});
}

Result<Value> m_expand(Args args) {
    // The count includes the receiver, so 2 means exactly one template.
    if (args.positional.size() != 2 || !args.positional[1].is(Kind::String))
        return value::raise_error(Exc::TypeError, "expand() takes a template string");
    return value::make_str(QV_TRY(expand(value::name_text(args.positional[1]), match_of(args))));
}

// re_attribute finds a method by cutting the first six characters, "Match.", from these names, so
// each entry must keep that prefix.
constexpr Function MATCH_METHODS[] = {
    {{"re", "Match.group"}, m_group},
    {{"re", "Match.groups"}, m_groups},
    {{"re", "Match.groupdict"}, m_groupdict},
    {{"re", "Match.start"}, m_start},
    {{"re", "Match.end"}, m_end},
    {{"re", "Match.span"}, m_span},
    {{"re", "Match.expand"}, m_expand},
};

// The prefix "Pattern." is cut as eight characters in re_attribute. split is the module function
// itself, which works because compile_pattern accepts a compiled pattern.
constexpr Function PATTERN_METHODS[] = {
    {{"re", "Pattern.search"}, p_search<Anchor::None>},
    {{"re", "Pattern.match"}, p_search<Anchor::Start>},
    {{"re", "Pattern.fullmatch"}, p_search<Anchor::Full>},
    {{"re", "Pattern.findall"}, p_findall},
    {{"re", "Pattern.finditer"}, p_finditer},
    {{"re", "Pattern.split"}, split},
};

Result<std::optional<Value>> re_constant(std::string_view name) {
    static constexpr std::pair<std::string_view, std::int64_t> FLAGS[] = {
        {"I", IGNORECASE}, {"IGNORECASE", IGNORECASE}, {"M", MULTILINE}, {"MULTILINE", MULTILINE},
        {"S", DOTALL},     {"DOTALL", DOTALL},         {"X", VERBOSE},   {"VERBOSE", VERBOSE},
        {"A", ASCII},      {"ASCII", ASCII},           {"U", UNICODE},   {"UNICODE", UNICODE},
    };
    // Short and long names give the same number. Names that are neither a flag nor `error` give an
    // empty optional.
    for (const auto& [n, v] : FLAGS) {
        if (n == name) return Value::from_int(v);
    }
    if (name == "error") return exc_type_value(Exc::ReError);
    return std::nullopt;
}

// The order is relied on: re_attribute takes sub and subn by their indexes 6 and 7, so new entries
// belong after them.
constexpr Function RE_FUNCTIONS[] = {
    {{"re", "compile"}, compile}, {{"re", "search"}, search},
    {{"re", "match"}, match},     {{"re", "fullmatch"}, fullmatch},
    {{"re", "findall"}, findall}, {{"re", "finditer"}, finditer},
    {{"re", "sub"}, sub},         {{"re", "subn"}, subn},
    {{"re", "split"}, split},     {{"re", "escape"}, escape},
};

} // namespace

// Attributes of match and pattern values: data, or a method bound to the value.
Result<std::optional<Value>> re_attribute(const Value& v, std::string_view name) {
    if (v.is(Kind::ReMatch)) {
        const auto* m = v.as<ReMatchObject>();
        if (name == "string") return m->string;
        if (name == "re") return m->pattern;
        if (name == "pos") return Value::from_int(static_cast<std::int64_t>(m->pos));
        if (name == "endpos") return Value::from_int(static_cast<std::int64_t>(m->endpos));
        if (name == "lastindex") {
            for (std::size_t i = m->groups.size(); i-- > 1;) {
                if (m->groups[i]) return Value::from_int(static_cast<std::int64_t>(i));
            }
            return Value();
        }
        for (const Function& f : MATCH_METHODS) {
            // The match is bound as first argument, so m.group(1) reaches m_group with the match
            // and 1.
            if (f.names.second.substr(6) == name)
                return value::make_partial(function_value(f), {v}, {});
        }
        return std::nullopt;
    }
    // Whatever is not a match is read as a pattern, so callers must pass values of these two kinds
    // only.
    const auto* p = v.as<RePatternObject>();
    if (name == "pattern") return p->pattern;
    if (name == "flags") return Value::from_int(p->flags);
    if (name == "groups") {
        std::uint32_t count = 0;
        pcre2_pattern_info(p->compiled->code, PCRE2_INFO_CAPTURECOUNT, &count);
        return Value::from_int(count);
    }
    for (const Function& f : PATTERN_METHODS) {
        if (f.names.second.substr(8) == name)
            return value::make_partial(function_value(f), {v}, {});
    }
    // These two are taken from the module's table by position, since PATTERN_METHODS has no entry
    // for them.
    if (name == "sub" || name == "subn") {
        const Function* f = name == "sub" ? &RE_FUNCTIONS[6] : &RE_FUNCTIONS[7];
        return value::make_partial(function_value(*f), {v}, {});
    }
    return std::nullopt;
}

const Module RE_MODULE{"re", RE_FUNCTIONS, re_constant};

} // namespace quorvane::eval::modules

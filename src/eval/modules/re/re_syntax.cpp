// One left-to-right pass over the pattern. Escapes become engine forms that mean exactly what
// Python means (\v is a vertical tab, \Z the very end, \uXXXX a character); groups are
// numbered here and named ones recorded, so the engine sees only plain groups and numbered
// back references; quantifiers are checked for "nothing to repeat" and "multiple repeat".
#include "eval/modules/re/re_syntax.hpp"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <optional>
#include <unordered_map>

#include "eval/modules/re/re_engine.hpp"
#include "objects/exception_value.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "runtime/state.hpp"
#include "text/fill.hpp"
#include "text/str_repr.hpp"
#include "text/unicode.hpp"
#include "text/value_text.hpp"

namespace quorvane::eval::modules::re {

namespace {

EvalError re_error_with(std::string text, std::string_view message, Value pattern, Value pos,
                        Value lineno, Value colno) {
    auto made = value::new_exception(Exc::ReError, text);
    if (!made) return made.error();
    auto msg = value::make_str(message);
    if (!msg) return msg.error();
    auto& symbols = state::current().symbols;
    auto& attrs = value::exception_object(*made)->attrs;
    attrs.set(symbols.intern("msg"), *msg);
    attrs.set(symbols.intern("pattern"), pattern);
    attrs.set(symbols.intern("pos"), pos);
    attrs.set(symbols.intern("lineno"), lineno);
    attrs.set(symbols.intern("colno"), colno);
    return EvalError::raise(*made);
}

} // namespace

EvalError re_error(std::string_view message) {
    return re_error_with(std::string(message), message, Value(), Value(), Value(), Value());
}

EvalError re_error_given(const Value& message, const Value& pattern, const Value& pos) {
    auto text = value::str(message);
    if (!text) return text.error();
    std::string shown = *text;
    if (!pattern.is_none() && pos.is(Kind::Int))
        shown = fill("{} at position {}", shown, pos.int_value());
    const bool positioned = shown != *text;
    EvalError e = re_error_with(shown, *text, pattern, pos, Value(), Value());
    if (!e.is_exception()) return e;
    auto* object = value::exception_object(e.value());
    object->attrs.set(state::current().symbols.intern("msg"), message);
    // Without a position the message is the exception's argument as it was given.
    if (!positioned) {
        auto args = value::make_tuple({message});
        if (!args) return args.error();
        object->args = std::move(*args);
    }
    return e;
}

EvalError re_error_at(std::string_view message, std::string_view pattern, std::size_t pos) {
    // Line and column as CPython counts them: code points, lines split at "\n" only.
    std::size_t line = 1, column = pos + 1, at = 0;
    for (std::size_t cp = 0; cp < pos && at < pattern.size(); ++cp) {
        if (pattern[at] == '\n') {
            ++line;
            column = pos - cp;
        }
        unicode::decode(pattern, at);
    }
    std::string text = fill("{} at position {}", message, pos);
    if (pattern.find('\n') != std::string_view::npos)
        text += fill(" (line {}, column {})", line, column);
    auto source = value::make_str(pattern);
    if (!source) return source.error();
    return re_error_with(std::move(text), message, *source,
                         Value::from_int(static_cast<std::int64_t>(pos)),
                         Value::from_int(static_cast<std::int64_t>(line)),
                         Value::from_int(static_cast<std::int64_t>(column)));
}

EvalError error_at(std::string_view pattern, std::size_t byte, std::string_view message) {
    return re_error_at(message, pattern, unicode::code_point_count(pattern.substr(0, byte)));
}

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
bool is_octal(char c) {
    return c >= '0' && c <= '7';
}
int hex_value(char c) {
    if (is_digit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
bool is_ascii_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

bool is_identifier(std::string_view name) {
    if (name.empty()) return false;
    std::size_t pos = 0;
    bool first = true;
    while (pos < name.size()) {
        const char32_t c = unicode::decode(name, pos);
        const bool letter =
            c == '_' || (c < 0x80 ? is_ascii_letter(static_cast<char>(c))
                                  : unicode::general_category(c) <= unicode::GeneralCategory::Nl);
        const bool digit = c < 0x80 ? is_digit(static_cast<char>(c)) : false;
        if (!(letter || (!first && digit))) return false;
        first = false;
    }
    return true;
}

namespace {

// The engine's escape of a code point.
std::string code_point_escape(char32_t c) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "\\x{%x}", static_cast<unsigned>(c));
    return digits;
}

// The characters Python's str.isspace() accepts, as the inside of a class.
constexpr std::string_view UNICODE_SPACES =
    "\\t-\\r\\x1c-\\x20\\x85\\xa0\\x{1680}\\x{2000}-\\x{200a}\\x{2028}\\x{2029}\\x{202f}"
    "\\x{205f}\\x{3000}";
// Every other character, for \S inside a class, where no set can be negated.
constexpr std::string_view UNICODE_NON_SPACES =
    "\\x00-\\x08\\x0e-\\x1b\\x21-\\x84\\x86-\\x9f\\x{a1}-\\x{167f}\\x{1681}-\\x{1fff}"
    "\\x{200b}-\\x{2027}\\x{202a}-\\x{202e}\\x{2030}-\\x{205e}\\x{2060}-\\x{2fff}"
    "\\x{3001}-\\x{10ffff}";

// Letters Python's case-insensitive matching takes as one where the engine does not: the four
// forms of i, and two Greek letters with their compatibility forms. Each set is listed with
// the inside of a class holding it.
struct FoldSet {
    std::u32string_view letters;
    std::string_view inside;
};
constexpr FoldSet FOLD_SETS[] = {
    {U"Ii\u0130\u0131", "Ii\\x{130}\\x{131}"},
    {U"\u0390\u1fd3", "\\x{390}\\x{1fd3}"},
    {U"\u03b0\u1fe3", "\\x{3b0}\\x{1fe3}"},
};

// What came last, for the checks of quantifiers.
enum class Last : std::uint8_t { Nothing, Atom, Repeat, RepeatModified };

// The least and the most characters a part of the pattern matches, capped as CPython's parser
// caps them, so that look-behinds can be checked for a fixed width as CPython checks them.
// MAXREPEAT is the bound of an unbounded repeat; MAXWIDTH (CPython's 2^64) is held as the
// largest 64-bit value; a look-behind may reach back at most MAXCODE characters.
constexpr std::uint64_t MAXREPEAT = 4294967295;
constexpr std::uint64_t MAXCODE = 4294967295;
constexpr std::uint64_t MAXWIDTH = UINT64_MAX;
// Groups open at once, at most, as CPython's parser holds them from the top of a script.
constexpr std::size_t MAX_NESTING = 495;
// The engine's bound of a counted repeat and of the reach of one look-behind.
constexpr std::uint64_t ENGINE_MAX = 65535;
struct Width {
    std::uint64_t lo = 0, hi = 0;
};
std::uint64_t capped(unsigned __int128 n) {
    return n > MAXWIDTH ? MAXWIDTH : static_cast<std::uint64_t>(n);
}
Width plus(Width a, Width b) {
    return {capped(static_cast<unsigned __int128>(a.lo) + b.lo),
            capped(static_cast<unsigned __int128>(a.hi) + b.hi)};
}

// An open group as the widths see it: look-arounds match no width of their own, and a
// conditional group without a "no" branch may match nothing.
enum class GroupKind : std::uint8_t { Plain, Ahead, Behind, Conditional };
struct Frame {
    GroupKind kind = GroupKind::Plain;
    std::size_t source_at = 0; // where its text starts in the engine's pattern
    // The length of its opening, "(" or "(?:", for a group that a wide repeat may see through
    // (0 for any other).
    std::size_t open_length = 0;
    std::size_t atoms = 0;            // items of the current alternative
    std::uint32_t groups_at_open = 0; // capture groups opened before it, itself included
    // The items of a look-behind's alternative: where each starts in the engine's pattern and
    // the width it matches, so that one reaching back past the engine's limit can be split.
    std::vector<std::pair<std::size_t, std::uint64_t>> items;
    bool opened_lookbehind = false; // the outermost look-behind
    bool alternatives = false;      // a '|' was seen
    Width done;                     // the alternatives before the current one
    Width seq;                      // the current alternative before its last item
    Width last;                     // its last item, which a quantifier repeats

    Width total() const {
        const Width here = plus(seq, last);
        if (!alternatives) return kind == GroupKind::Conditional ? Width{0, here.hi} : here;
        return {std::min(done.lo, here.lo), std::max(done.hi, here.hi)};
    }
};

class Translator {
public:
    Translator(std::string_view pattern, std::int64_t flags, bool bytes)
        : p_(pattern), flags_(flags), bytes_(bytes) {
        verbose_.push_back((flags & VERBOSE) != 0);
        frames_.emplace_back();
        out_.parents.push_back(0);
        group_widths_.emplace_back();
    }

    Result<Translated> run() {
        while (i_ < p_.size()) QV_TRY(step());
        if (!opens_.empty())
            return fail(error_at(p_, opens_.back(), "missing ), unterminated subpattern"));
        for (const auto& [g, at] : forward_) {
            if (g > groups_) return fail(error(at, fill("invalid group reference {}", g)));
        }
        // CPython checks look-behinds when it compiles the parsed pattern, after every error
        // of the syntax, and names no position.
        if (lookbehind_error_) return fail(re_error(lookbehind_error_));
        out_.groups = groups_;
        out_.flags = flags_;
        std::string prefix;
        if (flags_ & IGNORECASE) prefix += 'i';
        if (flags_ & MULTILINE) prefix += 'm';
        if (flags_ & DOTALL) prefix += 's';
        if (flags_ & VERBOSE) prefix += 'x';
        if (!prefix.empty()) {
            prefix = "(?" + prefix + ")";
            out_.source.insert(0, prefix);
            out_.origin.insert(out_.origin.begin(), prefix.size(), 0);
        }
        return std::move(out_);
    }

private:
    EvalError error(std::size_t byte, std::string_view message) const {
        return error_at(p_, byte, message);
    }

    void emit(std::string_view s, std::size_t from) {
        out_.source += s;
        if (from < counted_byte_) counted_byte_ = counted_cp_ = 0;
        counted_cp_ += unicode::code_point_count(p_.substr(counted_byte_, from - counted_byte_));
        counted_byte_ = from;
        out_.origin.insert(out_.origin.end(), s.size(), static_cast<std::uint32_t>(counted_cp_));
    }
    void emit_code_point(char32_t c, std::size_t from) { emit(code_point_escape(c), from); }

    Result<void> step() {
        const std::size_t at = i_;
        const char c = p_[i_];
        item_start_ = out_.source.size();
        if (verbose_.back()) {
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
                ++i_;
                return {};
            }
            if (c == '#') {
                while (i_ < p_.size() && p_[i_] != '\n') ++i_;
                return {};
            }
        }
        switch (c) {
        case '\\': return escape();
        case '[': return char_class();
        case '(': return open_group();
        case ')': {
            if (opens_.empty()) return fail(error(at, "unbalanced parenthesis"));
            close_frame(open_groups_.back());
            opens_.pop_back();
            open_groups_.pop_back();
            verbose_.pop_back();
            emit(")", at);
            ++i_;
            last_ = Last::Atom;
            return {};
        }
        case '|': {
            Frame& f = frames_.back();
            if (f.kind == GroupKind::Conditional && f.alternatives)
                return fail(error(at, "conditional backref with more than two branches"));
            const Width here = plus(f.seq, f.last);
            f.done = f.alternatives
                         ? Width{std::min(f.done.lo, here.lo), std::max(f.done.hi, here.hi)}
                         : here;
            f.alternatives = true;
            f.seq = f.last = {};
            f.items.clear();
            f.atoms = 0;
            emit("|", at);
            ++i_;
            last_ = Last::Nothing;
            return {};
        }
        case '*': return repeat({"*", 1, 0, MAXREPEAT});
        case '+': return repeat({"+", 1, 1, MAXREPEAT});
        case '?': return repeat({"?", 1, 0, 1});
        case '{': {
            auto q = QV_TRY(braces());
            if (q) return repeat(*q);
            emit("\\{", at);
            ++i_;
            last_ = Last::Atom;
            atom(1);
            return {};
        }
        case '^':
        case '$':
            emit(std::string(1, c), at);
            ++i_;
            last_ = Last::Nothing;
            atom(0);
            return {};
        default: {
            std::size_t next = i_;
            const char32_t code = unicode::decode(p_, next);
            if (c == '}' || c == ']')
                emit(std::string("\\") + c, at);
            else if (const FoldSet* set = fold_set(code); set && folds_unicode_case())
                emit(fill("[{}]", set->inside), at);
            else
                emit(p_.substr(i_, next - i_), at);
            i_ = next;
            last_ = Last::Atom;
            atom(1);
            return {};
        }
        }
    }

    // Whether the pattern ignores case the way Python's Unicode matching does, with the sets
    // of FOLD_SETS.
    bool folds_unicode_case() const { return (flags_ & IGNORECASE) && !ascii(); }
    // Whether \d, \s and \w are ASCII's: with the ASCII flag, and always on bytes.
    bool ascii() const { return bytes_ || (flags_ & ASCII); }
    // The set of FOLD_SETS holding `c`, or none.
    static const FoldSet* fold_set(char32_t c) {
        for (const FoldSet& set : FOLD_SETS)
            if (set.letters.find(c) != std::u32string_view::npos) return &set;
        return nullptr;
    }
    // Marks the sets of FOLD_SETS that the range lo..hi reaches.
    static void mark_folds(bool* folded, char32_t lo, char32_t hi) {
        for (std::size_t k = 0; k < std::size(FOLD_SETS); ++k)
            for (char32_t c : FOLD_SETS[k].letters) folded[k] = folded[k] || (lo <= c && c <= hi);
    }

    // A reference to group `g` at i_, inside a look-behind that defines it: CPython's error.
    Result<void> check_lookbehind_reference(std::uint32_t g) const {
        if (lookbehind_groups_ && g >= *lookbehind_groups_)
            return fail(
                error(i_, "cannot refer to group defined in the same lookbehind subpattern"));
        return {};
    }

    // An item of the current alternative matching `w` characters.
    void atom(Width w) {
        Frame& f = frames_.back();
        closed_group_.reset();
        f.seq = plus(f.seq, f.last);
        f.last = w;
        ++f.atoms;
        last_start_ = item_start_;
        if (f.kind == GroupKind::Behind) f.items.emplace_back(item_start_, w.lo);
    }
    void atom(std::uint64_t n) { atom(Width{n, n}); }

    // The group of capture number `group` (0: none) closes: its width goes to the enclosing one.
    void close_frame(std::uint32_t group) {
        const Frame f = frames_.back();
        frames_.pop_back();
        const Width w = f.total();
        if (f.kind == GroupKind::Behind && !lookbehind_error_) {
            if (w.lo > MAXCODE)
                lookbehind_error_ = "looks too much behind";
            else if (w.lo != w.hi)
                lookbehind_error_ = "look-behind requires fixed-width pattern";
            else if (w.lo > ENGINE_MAX && !f.alternatives)
                split_lookbehind(f);
        }
        if (f.kind == GroupKind::Behind && f.opened_lookbehind) lookbehind_groups_.reset();
        if (group) group_widths_[group] = w;
        one_character_group_.reset();
        if (f.open_length && !f.alternatives && f.atoms == 1 && w.lo == 1 && w.hi == 1 &&
            out_.source[f.source_at + f.open_length] != '(')
            one_character_group_ = {f.source_at, out_.source.substr(f.source_at + f.open_length),
                                    group != 0};
        item_start_ = f.source_at;
        atom(f.kind == GroupKind::Ahead || f.kind == GroupKind::Behind ? Width{} : w);
        closed_group_ = ClosedGroup{f.source_at, group != 0, groups_ > f.groups_at_open};
    }

    // The engine looks behind at most ENGINE_MAX characters per assertion, but an assertion
    // inside a look-behind counts apart: `(?<=AB)` is written `(?<=(?<=A)B)`, with B of at most
    // ENGINE_MAX characters, and A split again. The items of the look-behind `f` give the
    // places to cut; one item wider than the limit stays whole.
    void split_lookbehind(const Frame& f) {
        const std::size_t body = f.source_at + 4; // after "(?<=" or "(?<!"
        std::vector<std::size_t> cuts;            // where each piece after the first starts
        std::uint64_t width = 0;
        for (std::size_t k = f.items.size(); k-- > 0;) {
            if (width + f.items[k].second > ENGINE_MAX && width > 0) {
                cuts.push_back(f.items[k + 1].first);
                width = 0;
            }
            width += f.items[k].second;
        }
        if (cuts.empty()) return;
        std::reverse(cuts.begin(), cuts.end());
        std::string nested;
        std::size_t start = body;
        for (std::size_t cut : cuts) {
            nested = "(?<=" + nested + out_.source.substr(start, cut - start) + ")";
            start = cut;
        }
        nested = out_.source.substr(f.source_at, 4) + nested + out_.source.substr(start);
        replace_from(f.source_at, nested);
    }

    // Replaces the engine's pattern from `start` on by `text`; its bytes map to the pattern
    // position of the first byte replaced.
    void replace_from(std::size_t start, const std::string& text) {
        const std::uint32_t origin = start < out_.origin.size() ? out_.origin[start]
                                     : out_.origin.empty()      ? 0
                                                                : out_.origin.back();
        out_.source.replace(start, std::string::npos, text);
        out_.origin.resize(start);
        out_.origin.resize(out_.source.size(), origin);
    }

    // A quantifier: `length` pattern bytes, written `text` for the engine, repeating from
    // `min` to `max` times.
    struct Quantifier {
        std::string text;
        std::size_t length;
        std::uint64_t min, max;
    };

    Result<void> repeat(const Quantifier& q) {
        const std::size_t at = i_;
        const bool modifier = q.text.size() == 1 && (q.text[0] == '?' || q.text[0] == '+');
        if (last_ == Last::Nothing) return fail(error(at, "nothing to repeat"));
        if (last_ == Last::RepeatModified || (last_ == Last::Repeat && !modifier))
            return fail(error(at, "multiple repeat"));
        bool one_character = false;
        if (last_ != Last::Repeat) {
            Frame& f = frames_.back();
            Width& w = f.last;
            one_character = w.lo == 1 && w.hi == 1 &&
                            (out_.source[last_start_] != '(' ||
                             (one_character_group_ && one_character_group_->at == last_start_));
            repeated_ = w;
            const bool unbounded = q.max == MAXREPEAT && w.hi != 0;
            w = {capped(static_cast<unsigned __int128>(w.lo) * q.min),
                 unbounded ? MAXWIDTH : capped(static_cast<unsigned __int128>(w.hi) * q.max)};
            if (f.kind == GroupKind::Behind && !f.items.empty()) f.items.back().second = w.lo;
        }
        const bool too_many = q.min > ENGINE_MAX || (q.max != MAXREPEAT && q.max > ENGINE_MAX);
        if (last_ == Last::Atom && too_many && one_character) return wide_repeat(q);
        if (last_ == Last::Atom && too_many) return wide_group_repeat(q);
        last_ = last_ == Last::Repeat ? Last::RepeatModified : Last::Repeat;
        emit(q.text, at);
        i_ += q.length;
        return {};
    }

    // A counted repeat of one character past the engine's bound, written as repeats the
    // engine takes that try the counts in the same order; a '?' or '+' after it is read with
    // it, since it must reach every repeat written.
    Result<void> wide_repeat(const Quantifier& q) {
        const std::size_t after = i_ + q.length;
        const char modifier =
            after < p_.size() && (p_[after] == '?' || p_[after] == '+') ? p_[after] : '\0';
        const bool group = out_.source[last_start_] == '(';
        // A group of one character repeats as that character, the group itself kept for the
        // last time when it captures.
        const std::string x = group ? one_character_group_->body : out_.source.substr(last_start_);
        const std::optional<std::string> capture =
            group && one_character_group_->captures ? std::optional(out_.source.substr(last_start_))
                                                    : std::nullopt;
        Frame& f = frames_.back();
        if (f.kind == GroupKind::Behind && q.min == q.max && !f.items.empty() && !capture) {
            // In a look-behind each block is an item of its own, so that the look-behind can be
            // split between them.
            f.items.pop_back();
            std::string blocks;
            for (std::uint64_t n = q.min; n > 0; n -= std::min(n, ENGINE_MAX)) {
                f.items.emplace_back(last_start_ + blocks.size(), std::min(n, ENGINE_MAX));
                blocks += exact_repeat(x, std::min(n, ENGINE_MAX));
            }
            replace_from(last_start_, blocks);
            i_ = after;
            last_ = Last::Repeat;
            return {};
        }
        std::string text = single_path_repeat(x, capture, q, modifier == '?' ? "?" : "");
        if (modifier == '+') text = "(?>" + text + ")";
        replace_from(last_start_, text);
        i_ = after + (modifier ? 1 : 0);
        last_ = modifier ? Last::RepeatModified : Last::Repeat;
        return {};
    }

    // `x` repeated as `q` asks, for an x that matches in one way at most wherever it is tried, so
    // that only the count orders the tries. With a capture, the last repeat is the group's:
    // x{m,n} is x{m-1} x{0,n-m} (x).
    static std::string single_path_repeat(const std::string& x,
                                          const std::optional<std::string>& capture,
                                          const Quantifier& q, std::string_view order) {
        const std::uint64_t min = capture && q.min > 0 ? q.min - 1 : q.min;
        const std::uint64_t max = capture && q.max != MAXREPEAT ? q.max - 1 : q.max;
        std::string text = exact_repeat(x, min);
        text +=
            max == MAXREPEAT ? x + "*" + std::string(order) : optional_repeat(x, max - min, order);
        if (capture) text += *capture;
        if (capture && q.min == 0) text = fill("(?:{})?{}", text, order);
        return text;
    }

    // Whether the engine's text of an item matches in one way at most: it holds no alternative
    // and no quantifier, outside of sets and escapes (`\x{e9}` and `\g{1}` among them).
    static bool single_path(std::string_view x) {
        for (std::size_t k = 0; k < x.size(); ++k) {
            const char c = x[k];
            if (c == '\\') {
                ++k;
                if (k + 1 < x.size() && (x[k] == 'x' || x[k] == 'g') && x[k + 1] == '{')
                    k = std::min(x.find('}', k), x.size());
                continue;
            }
            if (c == '[') {
                for (++k; k < x.size() && x[k] != ']'; ++k)
                    if (x[k] == '\\') ++k;
                continue;
            }
            if (c == '|' || c == '*' || c == '+' || c == '{' || (c == '?' && x[k - 1] != '('))
                return false;
        }
        return true;
    }

    // A counted repeat past the engine's bound of an item that is not one character: a group or
    // a back reference. Its repeats are written as exact repeats the engine takes, which try
    // what the one repeat would in the same order: `x{n}` as `(?:x{a}){b}` with a * b = n when n
    // has such factors (the engine keeps every group of x one group), else as blocks of x in a
    // row; `x{m,}` as `x{m}x*`; `x{m,n}` as `x{m}x{0,n-m}`. A capturing group captures its last
    // repeat: `(y){m,n}` is `(?:y){m-1}(y){1,n-m+1}`. What cannot be written so (groups inside
    // a group written twice, a range wider than the bound) is refused.
    Result<void> wide_group_repeat(const Quantifier& q) {
        const std::size_t at = i_;
        const std::size_t after = i_ + q.length;
        const char modifier =
            after < p_.size() && (p_[after] == '?' || p_[after] == '+') ? p_[after] : '\0';
        const std::string x = out_.source.substr(last_start_);
        const bool group = closed_group_ && closed_group_->at == last_start_;
        const bool captures = group && closed_group_->captures;
        const bool inner = group && closed_group_->inner;
        const std::string_view order = modifier == '?' ? "?" : "";
        std::optional<std::string> text;
        if (q.min == q.max) {
            for (std::uint64_t a = (q.min + ENGINE_MAX - 1) / ENGINE_MAX; a <= ENGINE_MAX; ++a) {
                if (q.min % a == 0 && q.min / a <= ENGINE_MAX) {
                    text = fill("(?:{}{{{}}}){{{}}}", x, a, q.min / a);
                    break;
                }
            }
        }
        // x without its capture, to be written more than once.
        const std::string plain = captures ? "(?:" + x.substr(1) : x;
        const bool range_fits = q.max == MAXREPEAT || q.max - q.min <= ENGINE_MAX;
        if (!text && !inner && range_fits) {
            if (!captures) {
                text = exact_repeat(plain, q.min);
                if (q.max == MAXREPEAT)
                    *text += x + "*" + std::string(order);
                else if (q.max > q.min)
                    *text += fill("{}{{0,{}}}{}", x, q.max - q.min, order);
            } else {
                text = exact_repeat(plain, q.min - 1);
                if (q.max == MAXREPEAT)
                    *text += x + "+" + std::string(order);
                else
                    *text += q.max == q.min ? x : fill("{}{{1,{}}}{}", x, q.max - q.min + 1, order);
            }
        }
        if (!text && !inner && repeated_.lo > 0 && single_path(x))
            text = single_path_repeat(plain, captures ? std::optional(x) : std::nullopt, q, order);
        if (!text) return fail(error(at, "cannot repeat this group that many times"));
        if (modifier == '+') text = "(?>" + *text + ")";
        replace_from(last_start_, *text);
        i_ = after + (modifier ? 1 : 0);
        last_ = modifier ? Last::RepeatModified : Last::Repeat;
        return {};
    }

    // `x` exactly `n` times.
    static std::string exact_repeat(const std::string& x, std::uint64_t n) {
        if (n <= ENGINE_MAX) return n == 0 ? "" : n == 1 ? x : fill("{}{{{}}}", x, n);
        return exact_repeat(fill("(?:{}{{{}}})", x, ENGINE_MAX), n / ENGINE_MAX) +
               exact_repeat(x, n % ENGINE_MAX);
    }

    // `x` from 0 to `n` times, greedy, or lazy for an `order` of "?". Of n = q * ENGINE_MAX + r,
    // the counts of q blocks come first (then r more at most), and then those of fewer blocks
    // (with up to ENGINE_MAX - 1 more), so the counts come in the order x{0,n} tries them.
    static std::string optional_repeat(const std::string& x, std::uint64_t n,
                                       std::string_view order) {
        if (n <= ENGINE_MAX) return n == 0 ? "" : fill("{}{{0,{}}}{}", x, n, order);
        const std::string block = fill("(?:{}{{{}}})", x, ENGINE_MAX);
        const std::uint64_t q = n / ENGINE_MAX;
        const std::string all = exact_repeat(block, q) + optional_repeat(x, n % ENGINE_MAX, order);
        const std::string fewer =
            optional_repeat(block, q - 1, order) + optional_repeat(x, ENGINE_MAX - 1, order);
        return order == "?" ? fill("(?:{}|{})", fewer, all) : fill("(?:{}|{})", all, fewer);
    }

    // `{m}`, `{m,}`, `{,n}` or `{m,n}` at i_: the engine's quantifier, or none when the braces
    // are literal.
    Result<std::optional<Quantifier>> braces() {
        std::size_t j = i_ + 1;
        const std::size_t lo_at = j;
        while (j < p_.size() && is_digit(p_[j])) ++j;
        const std::string_view lo = p_.substr(lo_at, j - lo_at);
        std::string_view hi;
        bool comma = false;
        if (j < p_.size() && p_[j] == ',') {
            comma = true;
            const std::size_t hi_at = ++j;
            while (j < p_.size() && is_digit(p_[j])) ++j;
            hi = p_.substr(hi_at, j - hi_at);
        }
        if (j >= p_.size() || p_[j] != '}' || (lo.empty() && !comma)) return std::nullopt;
        auto number = [&](std::string_view digits) -> Result<std::uint64_t> {
            if (digits.size() > 10 || std::stoull(std::string(digits)) > 4294967295ULL - 1)
                return value::raise_error(Exc::OverflowError, "the repetition number is too large");
            return std::stoull(std::string(digits));
        };
        const std::uint64_t min = lo.empty() ? 0 : QV_TRY(number(lo));
        if (!hi.empty() && QV_TRY(number(hi)) < min)
            return fail(error(lo_at, "min repeat greater than max repeat"));
        const std::uint64_t max = !comma ? min : hi.empty() ? MAXREPEAT : QV_TRY(number(hi));
        std::string q = "{" + std::to_string(min);
        if (comma) q += "," + std::string(hi);
        q += "}";
        return Quantifier{q, j + 1 - i_, min, max};
    }

    Result<void> open_group() {
        const std::size_t at = i_;
        // CPython's parser recurses for each group and reaches its recursion limit past this
        // many open ones.
        if (opens_.size() >= MAX_NESTING)
            return value::raise_error(Exc::RecursionError, "maximum recursion depth exceeded");
        ++i_;
        if (i_ < p_.size() && p_[i_] == '*') return fail(error(i_, "nothing to repeat"));
        if (i_ >= p_.size() || p_[i_] != '?') {
            push(at, "(", new_group());
            return {};
        }
        ++i_;
        if (i_ >= p_.size()) return fail(error(i_, "unexpected end of pattern"));
        const char c = p_[i_];
        switch (c) {
        case ':':
        case '=':
        case '!':
        case '>':
            ++i_;
            push(at, std::string("(?") + c);
            return {};
        case '#': {
            const std::size_t close = p_.find(')', i_);
            if (close == std::string_view::npos)
                return fail(error(at, "missing ), unterminated comment"));
            i_ = close + 1;
            return {};
        }
        case '<':
            if (i_ + 1 < p_.size() && (p_[i_ + 1] == '=' || p_[i_ + 1] == '!')) {
                push(at, std::string("(?<") + p_[i_ + 1]);
                i_ += 2;
                return {};
            }
            if (i_ + 1 >= p_.size()) return fail(error(i_ + 1, "unexpected end of pattern"));
            return fail(error(at + 1, unknown_extension(2)));
        case 'P': return python_group(at);
        case '(': return conditional(at);
        default: return inline_flags(at);
        }
    }

    std::string unknown_extension(std::size_t length) const {
        std::size_t end = i_;
        for (std::size_t k = 1; k < length && end < p_.size(); ++k) unicode::decode(p_, end);
        if (end < p_.size()) unicode::decode(p_, end);
        return "unknown extension ?" + std::string(p_.substr(i_, end - i_));
    }

    // A new capture group, written inside the innermost open one.
    std::uint32_t new_group() {
        std::uint32_t parent = 0;
        for (std::uint32_t g : open_groups_)
            if (g) parent = g;
        out_.parents.push_back(parent);
        group_widths_.emplace_back();
        return ++groups_;
    }

    void push(std::size_t at, const std::string& text, std::uint32_t group = 0) {
        Frame f;
        f.source_at = out_.source.size();
        f.groups_at_open = groups_;
        if (text == "(" || text == "(?:") f.open_length = text.size();
        emit(text, at);
        if (text.starts_with("(?<=") || text.starts_with("(?<!")) {
            f.kind = GroupKind::Behind;
            if (!lookbehind_groups_) {
                lookbehind_groups_ = groups_ + 1;
                f.opened_lookbehind = true;
            }
        } else if (text.starts_with("(?=") || text.starts_with("(?!"))
            f.kind = GroupKind::Ahead;
        else if (text.starts_with("(?("))
            f.kind = GroupKind::Conditional;
        frames_.push_back(f);
        opens_.push_back(at);
        open_groups_.push_back(group);
        verbose_.push_back(verbose_.back());
        last_ = Last::Nothing;
    }

    // The name between i_ and `close` (exclusive), after `open` was read.
    Result<std::string_view> group_name(char close) {
        const std::size_t start = i_;
        const std::size_t end = p_.find(close, i_);
        if (end == std::string_view::npos) {
            if (close == '>') return fail(error(start, "missing >, unterminated name"));
            return fail(error(start, "missing ), unterminated name"));
        }
        const std::string_view name = p_.substr(start, end - start);
        if (name.empty()) return fail(error(start, "missing group name"));
        i_ = end + 1;
        return name;
    }

    // CPython names a bad group name by its repr.
    EvalError bad_group_name(std::size_t at, std::string_view name) const {
        std::string shown;
        text::append_repr_str(shown, name);
        return error(at, fill("bad character in group name {}", shown));
    }

    std::optional<std::uint32_t> group_of(std::string_view name) const {
        const auto found = group_numbers_.find(std::string(name));
        if (found == group_numbers_.end()) return std::nullopt;
        return found->second;
    }

    Result<void> python_group(std::size_t at) {
        ++i_; // P
        if (i_ < p_.size() && p_[i_] == '<') {
            ++i_;
            const std::size_t name_at = i_;
            const std::string_view name = QV_TRY(group_name('>'));
            if (!is_identifier(name)) return fail(bad_group_name(name_at, name));
            if (auto was = group_of(name))
                return fail(error(name_at, fill("redefinition of group name '{}' as group {}; "
                                                "was group {}",
                                                name, groups_ + 1, *was)));
            const std::uint32_t g = new_group();
            out_.named.emplace_back(std::string(name), g);
            group_numbers_.emplace(std::string(name), g);
            push(at, "(", g);
            return {};
        }
        if (i_ < p_.size() && p_[i_] == '=') {
            ++i_;
            const std::size_t name_at = i_;
            const std::string_view name = QV_TRY(group_name(')'));
            if (!is_identifier(name)) return fail(bad_group_name(name_at, name));
            const auto g = group_of(name);
            if (!g) return fail(error(name_at, fill("unknown group name '{}'", name)));
            if (std::find(open_groups_.begin(), open_groups_.end(), *g) != open_groups_.end())
                return fail(error(name_at, "cannot refer to an open group"));
            QV_TRY(check_lookbehind_reference(*g));
            emit(fill("(?:\\g{{{}}})", *g), at);
            last_ = Last::Atom;
            atom(group_widths_[*g]);
            return {};
        }
        if (i_ >= p_.size()) return fail(error(i_, "unexpected end of pattern"));
        --i_;
        return fail(error(at + 1, unknown_extension(2)));
    }

    // (?(id)yes|no) and (?(name)yes|no).
    Result<void> conditional(std::size_t at) {
        ++i_;
        const std::size_t name_at = i_;
        const std::string_view name = QV_TRY(group_name(')'));
        std::uint32_t g = 0;
        if (std::all_of(name.begin(), name.end(), is_digit)) {
            if (name.find_first_not_of('0') == std::string_view::npos)
                return fail(error(name_at, "bad group number"));
            if (name.size() > 9)
                return fail(error(name_at, "invalid group reference " + std::string(name)));
            g = static_cast<std::uint32_t>(std::stoul(std::string(name)));
            forward_.emplace_back(g, name_at); // may name a later group: checked at the end
        } else {
            if (!is_identifier(name)) return fail(bad_group_name(name_at, name));
            const auto found = group_of(name);
            if (!found) return fail(error(name_at, fill("unknown group name '{}'", name)));
            g = *found;
        }
        QV_TRY(check_lookbehind_reference(g));
        push(at, fill("(?({})", g));
        return {};
    }

    // (?aiLmsux), (?aiLmsux-imsx:...) and (?aiLmsux:...).
    Result<void> inline_flags(std::size_t at) {
        std::int64_t on = 0, off = 0;
        bool turning_off = false;
        auto flag_of = [](char c) -> std::int64_t {
            switch (c) {
            case 'a': return ASCII;
            case 'i': return IGNORECASE;
            case 'L': return LOCALE;
            case 'm': return MULTILINE;
            case 's': return DOTALL;
            case 'u': return UNICODE;
            case 'x': return VERBOSE;
            default: return 0;
            }
        };
        for (;;) {
            if (i_ >= p_.size()) return fail(error(i_, "missing -, : or )"));
            const char c = p_[i_];
            if (c == ')' || c == ':') break;
            if (c == '-') {
                if (turning_off) return fail(error(i_, "unknown flag"));
                turning_off = true;
                ++i_;
                if (i_ >= p_.size()) return fail(error(i_, "missing flag"));
                if (!flag_of(p_[i_]))
                    return fail(
                        error(i_, is_ascii_letter(p_[i_]) ? "unknown flag" : "missing flag"));
                continue;
            }
            const std::int64_t f = flag_of(c);
            if (!f) {
                if (on == 0 && !turning_off) return fail(error(at + 1, unknown_extension(1)));
                return fail(error(i_, is_ascii_letter(c) ? "unknown flag" : "missing -, : or )"));
            }
            ++i_;
            if (f == LOCALE && !bytes_)
                return fail(error(i_, "bad inline flags: cannot use 'L' flag with a str pattern"));
            if (f == UNICODE && bytes_)
                return fail(
                    error(i_, "bad inline flags: cannot use 'u' flag with a bytes pattern"));
            if (turning_off) {
                if (f & (ASCII | UNICODE | LOCALE))
                    return fail(
                        error(i_, "bad inline flags: cannot turn off flags 'a', 'u' and 'L'"));
                off |= f;
            } else {
                on |= f;
                if (std::popcount(static_cast<std::uint64_t>(on & (ASCII | UNICODE | LOCALE))) > 1)
                    return fail(
                        error(i_, "bad inline flags: flags 'a', 'u' and 'L' are incompatible"));
            }
        }
        if (on & off) return fail(error(i_, "bad inline flags: flag turned on and off"));
        if (p_[i_] == ')') {
            if (turning_off) return fail(error(i_, "missing :"));
            if (!out_.source.empty() || !opens_.empty())
                return fail(error(at, "global flags not at the start of the expression"));
            ++i_;
            flags_ |= on;
            if (on & VERBOSE) verbose_.back() = true;
            return {};
        }
        ++i_;
        std::string text = "(?";
        for (const auto& [letter, f] :
             {std::pair{'i', IGNORECASE}, {'m', MULTILINE}, {'s', DOTALL}, {'x', VERBOSE}})
            if (on & f) text += letter;
        if (off) {
            text += '-';
            for (const auto& [letter, f] :
                 {std::pair{'i', IGNORECASE}, {'m', MULTILINE}, {'s', DOTALL}, {'x', VERBOSE}})
                if (off & f) text += letter;
        }
        text += ':';
        push(at, text);
        if (on & VERBOSE) verbose_.back() = true;
        if (off & VERBOSE) verbose_.back() = false;
        return {};
    }

    Result<void> char_class() {
        const std::size_t at = i_;
        std::string text = "[";
        ++i_;
        if (i_ < p_.size() && p_[i_] == '^') {
            text += '^';
            ++i_;
        }
        bool first = true;
        bool folded[std::size(FOLD_SETS)] = {}; // the sets of FOLD_SETS the class reaches
        for (;;) {
            if (i_ >= p_.size()) return fail(error(at, "unterminated character set"));
            if (p_[i_] == ']' && !first) break;
            first = false;
            const std::size_t from = i_;
            std::optional<char32_t> lo;
            text += QV_TRY(class_item(lo));
            // A range: an item, '-' and an item that is not the closing bracket.
            if (i_ + 1 >= p_.size() || p_[i_] != '-' || p_[i_ + 1] == ']') {
                if (lo) mark_folds(folded, *lo, *lo);
                continue;
            }
            ++i_;
            const std::size_t to = i_;
            std::optional<char32_t> hi;
            const std::string last = QV_TRY(class_item(hi));
            if (!lo || !hi || *hi < *lo)
                return fail(
                    error(from, fill("bad character range {}-{}", p_.substr(from, to - 1 - from),
                                     p_.substr(to, i_ - to))));
            text += '-';
            text += last;
            mark_folds(folded, *lo, *hi);
        }
        ++i_;
        for (std::size_t k = 0; k < std::size(FOLD_SETS); ++k)
            if (folded[k] && folds_unicode_case()) text += FOLD_SETS[k].inside;
        text += ']';
        emit(text, at);
        last_ = Last::Atom;
        atom(1);
        return {};
    }

    // One character or escape of a set, for the engine; `c` is the character it stands for, none
    // for a class such as \\d.
    Result<std::string> class_item(std::optional<char32_t>& c) {
        if (p_[i_] == '\\') return class_escape(c);
        std::size_t next = i_;
        c = unicode::decode(p_, next);
        std::string text = p_[i_] == '[' || p_[i_] == ']' || p_[i_] == '-' ? "\\" : "";
        text += p_.substr(i_, next - i_);
        i_ = next;
        return text;
    }

    Result<std::string> class_escape(std::optional<char32_t>& c) {
        const std::size_t at = i_;
        if (i_ + 1 >= p_.size()) return fail(error(at, "bad escape (end of pattern)"));
        const char e = p_[i_ + 1];
        i_ += 2;
        switch (e) {
        case 'd':
        case 'D':
        case 's':
        case 'S':
        case 'w':
        case 'W':
        case 'n':
        case 't':
        case 'r':
        case 'f':
        case 'a': {
            static constexpr std::string_view CONTROLS = "\n\t\r\f\a";
            const std::size_t k = std::string_view("ntrfa").find(e);
            if (k != std::string_view::npos) c = static_cast<char32_t>(CONTROLS[k]);
            if (e == 's' && !ascii()) return std::string(UNICODE_SPACES);
            if (e == 'S' && !ascii()) return std::string(UNICODE_NON_SPACES);
            return std::string("\\") + e;
        }
        case 'b': c = 8; return std::string("\\x08");
        case 'v': c = 11; return std::string("\\x0b");
        default: break;
        }
        if (auto ch = QV_TRY(character_escape(at, e))) {
            c = *ch;
            return code_point_escape(*ch);
        }
        if (is_digit(e)) {
            if (!is_octal(e)) return fail(error(at, fill("bad escape \\{}", e)));
            i_ -= 1;
            c = QV_TRY(octal(at));
            return code_point_escape(*c);
        }
        if (is_ascii_letter(e)) return fail(error(at, fill("bad escape \\{}", e)));
        i_ -= 1;
        std::size_t next = i_;
        c = unicode::decode(p_, next);
        std::string text(p_.substr(i_, next - i_));
        i_ = next;
        return static_cast<unsigned char>(e) < 0x80 ? "\\" + text : text;
    }

    // Up to three octal digits from i_ (the escape began at `at`).
    Result<std::uint32_t> octal(std::size_t at) {
        std::uint32_t v = 0;
        for (int k = 0; k < 3 && i_ < p_.size() && is_octal(p_[i_]); ++k)
            v = v * 8 + static_cast<std::uint32_t>(p_[i_++] - '0');
        if (v > 0377)
            return fail(error(at, fill("octal escape value {} outside of range 0-0o377",
                                       p_.substr(at, i_ - at))));
        return v;
    }

    // \x, \u, \U and \N{...}: the character, or none for another escape. i_ is past the
    // escape letter.
    Result<std::optional<char32_t>> character_escape(std::size_t at, char e) {
        if (e == 'x' || (!bytes_ && (e == 'u' || e == 'U'))) {
            const std::size_t digits = e == 'x' ? 2 : e == 'u' ? 4 : 8;
            std::uint32_t v = 0;
            std::size_t k = 0;
            while (k < digits && i_ < p_.size() && hex_value(p_[i_]) >= 0) {
                v = v * 16 + static_cast<std::uint32_t>(hex_value(p_[i_++]));
                ++k;
            }
            if (k < digits)
                return fail(error(at, fill("incomplete escape {}", p_.substr(at, i_ - at))));
            if (v > 0x10FFFF) return fail(error(at, fill("bad escape {}", p_.substr(at, i_ - at))));
            return static_cast<char32_t>(v);
        }
        if (e == 'N' && !bytes_) {
            if (i_ >= p_.size() || p_[i_] != '{') return fail(error(i_, "missing {"));
            const std::size_t close = p_.find('}', i_);
            if (close == i_ + 1 || (close == std::string_view::npos && i_ + 1 == p_.size()))
                return fail(error(i_ + 1, "missing character name"));
            if (close == std::string_view::npos)
                return fail(error(i_ + 1, "missing }, unterminated name"));
            const std::string_view name = p_.substr(i_ + 1, close - i_ - 1);
            i_ = close + 1;
            auto c = unicode::code_point_by_name(name);
            if (!c) return fail(error(at, fill("undefined character name '{}'", name)));
            return *c;
        }
        return std::nullopt;
    }

    Result<void> escape() {
        const std::size_t at = i_;
        if (i_ + 1 >= p_.size()) return fail(error(at, "bad escape (end of pattern)"));
        const char e = p_[i_ + 1];
        i_ += 2;
        last_ = Last::Atom;
        switch (e) {
        case 'A':
        case 'b':
        case 'B':
        case 'Z': atom(0); break;
        default: atom(1); break;
        }
        switch (e) {
        case 's':
        case 'S':
            // Python's whitespace, which is not the engine's: it holds \x1c to \x1f, and not
            // U+180E.
            if (!ascii()) {
                emit(fill(e == 's' ? "[{}]" : "[^{}]", UNICODE_SPACES), at);
                return {};
            }
            emit(std::string("\\") + e, at);
            return {};
        case 'd':
        case 'D':
        case 'w':
        case 'W':
        case 'n':
        case 't':
        case 'r':
        case 'f':
        case 'a': emit(std::string("\\") + e, at); return {};
        case 'v': emit("\\x0b", at); return {};
        case 'A':
        case 'b':
        case 'B':
            emit(std::string("\\") + e, at);
            last_ = Last::Nothing;
            return {};
        case 'Z':
            emit("\\z", at);
            last_ = Last::Nothing;
            return {};
        default: break;
        }
        if (auto c = QV_TRY(character_escape(at, e))) {
            emit_code_point(*c, at);
            return {};
        }
        if (e == '0') {
            i_ -= 1;
            emit_code_point(QV_TRY(octal(at)), at);
            return {};
        }
        if (is_digit(e)) {
            // Three octal digits are a character; otherwise one or two digits refer to a group.
            if (is_octal(e) && i_ + 1 < p_.size() && is_octal(p_[i_]) && is_octal(p_[i_ + 1])) {
                i_ -= 1;
                emit_code_point(QV_TRY(octal(at)), at);
                return {};
            }
            std::uint32_t g = static_cast<std::uint32_t>(e - '0');
            if (i_ < p_.size() && is_digit(p_[i_]))
                g = g * 10 + static_cast<std::uint32_t>(p_[i_++] - '0');
            if (g > groups_) return fail(error(at + 1, fill("invalid group reference {}", g)));
            if (std::find(open_groups_.begin(), open_groups_.end(), g) != open_groups_.end())
                return fail(error(at, "cannot refer to an open group"));
            QV_TRY(check_lookbehind_reference(g));
            frames_.back().last = {};
            emit(fill("(?:\\g{{{}}})", g), at);
            atom(group_widths_[g]);
            return {};
        }
        if (is_ascii_letter(e)) return fail(error(at, fill("bad escape \\{}", e)));
        i_ -= 1;
        std::size_t next = i_;
        unicode::decode(p_, next);
        const std::string text(p_.substr(i_, next - i_));
        i_ = next;
        emit(static_cast<unsigned char>(e) < 0x80 ? "\\" + text : text, at);
        return {};
    }

    std::string_view p_;
    std::int64_t flags_;
    bool bytes_; // a bytes pattern: ASCII classes, no \u, \U or \N{...}
    std::size_t i_ = 0;
    Translated out_;
    std::uint32_t groups_ = 0;
    // The named groups' numbers by name: a pattern may name many thousands.
    std::unordered_map<std::string, std::uint32_t> group_numbers_;
    std::vector<std::size_t> opens_;         // byte positions of the open parentheses
    std::vector<std::uint32_t> open_groups_; // their capture group numbers (0: none)
    std::vector<std::pair<std::uint32_t, std::size_t>> forward_; // conditions' groups
    std::vector<bool> verbose_;                                  // verbose mode, per open group
    Last last_ = Last::Nothing;
    std::vector<Frame> frames_;              // the whole pattern, then each open group
    std::vector<Width> group_widths_;        // of each closed capture group, by number
    const char* lookbehind_error_ = nullptr; // raised once the whole pattern is read
    // The first group written inside the outermost open look-behind, which no reference inside
    // it may name.
    std::optional<std::uint32_t> lookbehind_groups_;
    std::size_t counted_byte_ = 0, counted_cp_ = 0; // code points before a byte, for `origin`
    std::size_t item_start_ = 0; // where the item read by this step starts in `out_.source`
    std::size_t last_start_ = 0; // where the last item starts, which a quantifier repeats
    // The group closed last when it holds one item of one character: where it starts, that
    // item's text, and whether the group captures.
    struct OneCharacterGroup {
        std::size_t at;
        std::string body;
        bool captures;
    };
    std::optional<OneCharacterGroup> one_character_group_;
    // The group closed last, while it is the last item: where it starts, whether it captures,
    // and whether groups that capture are written inside it.
    struct ClosedGroup {
        std::size_t at;
        bool captures;
        bool inner;
    };
    std::optional<ClosedGroup> closed_group_;
    Width repeated_; // the width of the item the last quantifier repeats, once
};

} // namespace

// What a translation holds at its peak for each byte of the pattern: its PCRE2 text, each
// byte's origin and the groups' tables, measured on patterns of millions of groups.
constexpr std::uint64_t TRANSLATION_BYTES = 12;

Result<Translated> translate(std::string_view pattern, std::int64_t flags, bool bytes) {
    // Room for the translation is checked before it is built, and a long pattern's time is
    // counted before its translation and compile begin.
    QV_TRY(re::check_room(pattern.size() * TRANSLATION_BYTES));
    QV_TRY(re::charge_compile(pattern.size()));
    return Translator(pattern, flags, bytes).run();
}

} // namespace quorvane::eval::modules::re

// One left-to-right pass over the pattern. Escapes become engine forms that mean exactly what
// Python means (\v is a vertical tab, \Z the very end, \uXXXX a character); groups are
// numbered here and named ones recorded, so the engine sees only plain groups and numbered
// back references; quantifiers are checked for "nothing to repeat" and "multiple repeat".
#include "eval/modules/re_syntax.hpp"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "objects/exception_value.hpp"
#include "text/fill.hpp"
#include "text/unicode.hpp"

namespace quorvane::eval::modules::re_syntax {

// Turns a byte offset into a count of code points, so a reported position counts characters. In
// "é(" the parenthesis is at byte 2 and is reported at position 1.
EvalError error_at(std::string_view pattern, std::size_t byte, std::string_view message) {
    const std::size_t pos = unicode::code_point_count(pattern.substr(0, byte));
    return value::raise_new(Exc::ReError, fill("{} at position {}", message, pos));
}

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
bool is_octal(char c) {
    return c >= '0' && c <= '7';
}
// Returns -1 for a character that is not a hex digit, which character_escape uses to stop reading.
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

// An empty name is refused, and so is an ASCII digit in first place: "a1" passes, "1a" does not.
bool is_identifier(std::string_view name) {
    if (name.empty()) return false;
    std::size_t pos = 0;
    bool first = true;
    while (pos < name.size()) {
        const char32_t c = unicode::decode(name, pos);
        // Beyond ASCII the test compares enumerators with <=, so it depends on the order in which
        // GeneralCategory declares them. Reordering that enum would change which names are
        // accepted.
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
    // The longest text a 32-bit value can give is 12 characters and the terminator, so 16 bytes
    // are enough.
    char digits[16];
    std::snprintf(digits, sizeof digits, "\\x{%x}", static_cast<unsigned>(c));
    return digits;
}

// What came last, for the checks of quantifiers.
enum class Last : std::uint8_t { Nothing, Atom, Repeat, RepeatModified };

// Holds a cursor into the pattern and the output built so far. step() looks at one character and
// hands over to a handler, which either moves i_ past what it read or returns an error. The
// pattern is kept as a view, so its text must outlive the object.
class Translator {
public:
    Translator(std::string_view pattern, std::int64_t flags) : p_(pattern), flags_(flags) {
        // This entry stands for the pattern outside all groups. It keeps verbose_ one longer than
        // opens_, so verbose_.back() is valid even when no group is open.
        verbose_.push_back((flags & VERBOSE) != 0);
    }

    // Meant to be called once per object: the result is moved out of out_ at the end.
    Result<Translated> run() {
        while (i_ < p_.size()) QV_TRY(step());
        // The last entry is the innermost group still open, so "(a(b" is reported at position 2.
        if (!opens_.empty())
            return fail(error_at(p_, opens_.back(), "missing ), unterminated subpattern"));
        // Conditions may use the number of a group that opens later, so they can be checked only
        // when the final count is known. "(?(1)a|b)(c)" passes, while "(?(2)a|b)(c)" fails here.
        for (const auto& [g, at] : forward_) {
            if (g > groups_) return fail(error(at, fill("invalid group reference {}", g)));
        }
        out_.groups = groups_;
        out_.flags = flags_;
        std::string prefix;
        // Built from flags_ after the pass, so that global inline flags found in the pattern are
        // included along with those of the caller.
        if (flags_ & IGNORECASE) prefix += 'i';
        if (flags_ & MULTILINE) prefix += 'm';
        if (flags_ & DOTALL) prefix += 's';
        if (flags_ & VERBOSE) prefix += 'x';
        if (!prefix.empty()) {
            prefix = "(?" + prefix + ")";
            out_.source.insert(0, prefix);
            // The origin list has one entry per byte of source. The prefix has no place in the
            // pattern, so its bytes get position 0 and the later entries stay aligned.
            out_.origin.insert(out_.origin.begin(), prefix.size(), 0);
        }
        return std::move(out_);
    }

private:
    EvalError error(std::size_t byte, std::string_view message) const {
        return error_at(p_, byte, message);
    }

    // Appends engine text and, for each of its bytes, the code point position of pattern byte
    // `from`. For "é+" the two bytes of "é" get 0 and "+" gets 1.
    void emit(std::string_view s, std::size_t from) {
        out_.source += s;
        // Counting resumes from the previous call, which avoids rescanning the pattern for each
        // piece. An offset behind the last one restarts the count from zero, since the subtraction
        // below needs from >= counted_byte_.
        if (from < counted_byte_) counted_byte_ = counted_cp_ = 0;
        counted_cp_ += unicode::code_point_count(p_.substr(counted_byte_, from - counted_byte_));
        counted_byte_ = from;
        out_.origin.insert(out_.origin.end(), s.size(), static_cast<std::uint32_t>(counted_cp_));
    }
    void emit_code_point(char32_t c, std::size_t from) { emit(code_point_escape(c), from); }

    Result<void> step() {
        const std::size_t at = i_;
        const char c = p_[i_];
        // Skipped whitespace and comments leave last_ alone, so in verbose mode "a +" still
        // repeats the "a".
        if (verbose_.back()) {
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
                ++i_;
                return {};
            }
            // Stops at the newline without consuming it; the next step drops it as whitespace. A
            // comment may also run to the end of the pattern.
            if (c == '#') {
                while (i_ < p_.size() && p_[i_] != '\n') ++i_;
                return {};
            }
        }
        switch (c) {
        case '\\': return escape();
        case '[': return char_class();
        case '(': return open_group();
        case ')':
            if (opens_.empty()) return fail(error(at, "unbalanced parenthesis"));
            // The three stacks are popped together, as push() fills them together. Dropping the
            // verbose entry brings back the mode of the enclosing group.
            opens_.pop_back();
            open_groups_.pop_back();
            verbose_.pop_back();
            emit(")", at);
            ++i_;
            // A closed group counts as one atom, so "(ab)*" is accepted.
            last_ = Last::Atom;
            return {};
        case '|':
            emit("|", at);
            ++i_;
            // A new branch starts with nothing to repeat, so "a|*" is refused.
            last_ = Last::Nothing;
            return {};
        case '*':
        case '+':
        case '?': return repeat(std::string(1, c), 1);
        case '{': {
            auto q = QV_TRY(braces());
            // Without a valid count the brace is an ordinary character and is escaped to keep the
            // engine from reading a quantifier. Just the brace is consumed and the rest is read as
            // usual: "a{x}" becomes "a\{x\}".
            if (q) return repeat(q->first, q->second);
            emit("\\{", at);
            ++i_;
            last_ = Last::Atom;
            return {};
        }
        case '^':
        case '$':
            emit(std::string(1, c), at);
            ++i_;
            // Anchors cannot be repeated, so "^*" fails with "nothing to repeat".
            last_ = Last::Nothing;
            return {};
        default: {
            std::size_t next = i_;
            // Moves `next` past the whole character, so a multi-byte one is copied in one piece.
            unicode::decode(p_, next);
            if (c == '}' || c == ']')
                emit(std::string("\\") + c, at);
            else
                emit(p_.substr(i_, next - i_), at);
            i_ = next;
            last_ = Last::Atom;
            return {};
        }
        }
    }

    // A quantifier of `length` pattern bytes, written `text` for the engine.
    Result<void> repeat(const std::string& text, std::size_t length) {
        const std::size_t at = i_;
        // A "?" or "+" straight after a quantifier changes how it matches and is not a second
        // quantifier. Brace quantifiers are longer than one character, so they never count as
        // modifiers.
        const bool modifier = text.size() == 1 && (text[0] == '?' || text[0] == '+');
        if (last_ == Last::Nothing) return fail(error(at, "nothing to repeat"));
        if (last_ == Last::RepeatModified || (last_ == Last::Repeat && !modifier))
            return fail(error(at, "multiple repeat"));
        // One modifier is allowed per quantifier: "a*?" goes from Atom to Repeat to
        // RepeatModified. A further "?" is then refused, as is the second star of "a**".
        last_ = last_ == Last::Repeat ? Last::RepeatModified : Last::Repeat;
        emit(text, at);
        i_ += length;
        return {};
    }

    // `{m}`, `{m,}`, `{,n}` or `{m,n}` at i_: the engine's quantifier text and the length of
    // the source, or none when the braces are literal.
    Result<std::optional<std::pair<std::string, std::size_t>>> braces() {
        // Works on its own index and leaves i_ alone, so the caller can still treat the brace as a
        // literal.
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
        // "{}", "{3" and "{x}" are literal text. "{,}" does count as a quantifier, with a minimum
        // of 0 and no maximum.
        if (j >= p_.size() || p_[j] != '}' || (lo.empty() && !comma)) return std::nullopt;
        auto number = [&](std::string_view digits) -> Result<std::uint64_t> {
            // The length is tested first: ten digits fit in 64 bits, so std::stoull cannot go out
            // of range. The largest count accepted is 4294967294.
            if (digits.size() > 10 || std::stoull(std::string(digits)) > 4294967295ULL - 1)
                return value::raise_error(Exc::OverflowError, "the repetition number is too large");
            return std::stoull(std::string(digits));
        };
        const std::uint64_t min = lo.empty() ? 0 : QV_TRY(number(lo));
        // An absent maximum means no limit, so there is nothing to compare.
        if (!hi.empty() && QV_TRY(number(hi)) < min)
            return fail(error(lo_at, "min repeat greater than max repeat"));
        // The minimum is always written out, so "{,5}" becomes "{0,5}". The length returned is
        // that of the pattern text, 4 here, because that is what repeat() must skip.
        std::string q = "{" + std::to_string(min);
        if (comma) q += "," + std::string(hi);
        q += "}";
        return std::pair{q, j + 1 - i_};
    }

    Result<void> open_group() {
        const std::size_t at = i_;
        ++i_;
        if (i_ < p_.size() && p_[i_] == '*') return fail(error(i_, "nothing to repeat"));
        if (i_ >= p_.size() || p_[i_] != '?') {
            // Numbers are given when a group opens, so they follow the order of the opening
            // parentheses: in "((a)b)" the outer group is 1 and the inner one 2.
            ++groups_;
            push(at, "(", groups_);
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
            // No group number is passed, so push() records 0 and these forms do not shift the
            // numbering of captures.
            push(at, std::string("(?") + c);
            return {};
        case '#': {
            // A comment ends at the first ")", even one after a backslash. It emits nothing and
            // leaves last_ alone, so "a(?#note)*" still repeats the "a".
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
            return fail(error(at + 1, unknown_extension(2)));
        case 'P': return python_group(at);
        case '(': return conditional(at);
        default: return inline_flags(at);
        }
    }

    // Quotes up to `length` whole characters from i_, fewer at the end of the pattern. With i_ on
    // the "<" of "(?<a", a length of 2 gives "unknown extension ?<a".
    std::string unknown_extension(std::size_t length) const {
        std::size_t end = i_;
        for (std::size_t k = 1; k < length && end < p_.size(); ++k) unicode::decode(p_, end);
        if (end < p_.size()) unicode::decode(p_, end);
        return "unknown extension ?" + std::string(p_.substr(i_, end - i_));
    }

    // Opens a group in the output and on all three stacks, which must keep matching entries for
    // ")" to pop. `at` is the byte of the opening parenthesis.
    void push(std::size_t at, const std::string& text, std::uint32_t group = 0) {
        emit(text, at);
        opens_.push_back(at);
        open_groups_.push_back(group);
        // A group starts in the verbose mode of the one around it; inline_flags may change the new
        // entry afterwards.
        verbose_.push_back(verbose_.back());
        last_ = Last::Nothing;
    }

    // The name between i_ and `close` (exclusive), after `open` was read.
    Result<std::string_view> group_name(char close) {
        // On success i_ moves past the closing character and the result is a view into the
        // pattern. An empty name is an error, so callers receive at least one character.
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

    std::optional<std::uint32_t> group_of(std::string_view name) const {
        for (const auto& [n, g] : out_.named) {
            if (n == name) return g;
        }
        return std::nullopt;
    }

    Result<void> python_group(std::size_t at) {
        ++i_; // P
        if (i_ < p_.size() && p_[i_] == '<') {
            ++i_;
            const std::size_t name_at = i_;
            const std::string_view name = QV_TRY(group_name('>'));
            if (!is_identifier(name))
                return fail(error(name_at, fill("bad character in group name '{}'", name)));
            // Counted before the check for duplicates because the message gives the number the new
            // group would have had: "(?P<a>x)(?P<a>y)" reports group 2 and "was group 1".
            ++groups_;
            if (auto was = group_of(name))
                return fail(error(name_at, fill("redefinition of group name '{}' as group {}; "
                                                "was group {}",
                                                name, groups_, *was)));
            // Recorded while the group is still open, so a reference from inside it finds the name
            // and gets the "open group" error, not "unknown group name".
            out_.named.emplace_back(std::string(name), groups_);
            push(at, "(", groups_);
            return {};
        }
        if (i_ < p_.size() && p_[i_] == '=') {
            ++i_;
            const std::size_t name_at = i_;
            const std::string_view name = QV_TRY(group_name(')'));
            if (!is_identifier(name))
                return fail(error(name_at, fill("bad character in group name '{}'", name)));
            const auto g = group_of(name);
            if (!g) return fail(error(name_at, fill("unknown group name '{}'", name)));
            if (std::find(open_groups_.begin(), open_groups_.end(), *g) != open_groups_.end())
                return fail(error(name_at, "cannot refer to an open group"));
            // The braces mark where the number ends, so a digit after the reference stays a
            // literal: "(?P<a>x)(?P=a)1" becomes "(x)(?:\g{1})1".
            emit(fill("(?:\\g{{{}}})", *g), at);
            last_ = Last::Atom;
            return {};
        }
        if (i_ >= p_.size()) return fail(error(i_, "unexpected end of pattern"));
        // Steps back onto the "P" so that the message quotes it, as in "unknown extension ?Pz".
        --i_;
        return fail(error(at + 1, unknown_extension(2)));
    }

    // (?(id)yes|no) and (?(name)yes|no).
    Result<void> conditional(std::size_t at) {
        ++i_;
        const std::size_t name_at = i_;
        const std::string_view name = QV_TRY(group_name(')'));
        std::uint32_t g = 0;
        // group_name has already refused an empty name, so a match here means at least one digit.
        if (std::all_of(name.begin(), name.end(), is_digit)) {
            if (name.find_first_not_of('0') == std::string_view::npos)
                return fail(error(name_at, "bad group number"));
            // Nine digits give at most 999999999, so the conversion and the cast below cannot
            // overflow.
            if (name.size() > 9)
                return fail(error(name_at, "invalid group reference " + std::string(name)));
            g = static_cast<std::uint32_t>(std::stoul(std::string(name)));
            forward_.emplace_back(g, name_at); // may name a later group: checked at the end
        } else {
            if (!is_identifier(name))
                return fail(error(name_at, fill("bad character in group name '{}'", name)));
            // Unlike a number, a name must belong to a group that has already been opened.
            const auto found = group_of(name);
            if (!found) return fail(error(name_at, fill("unknown group name '{}'", name)));
            g = *found;
        }
        // The engine gets the number even when the pattern used a name: "(?P<q>x)(?(q)y|z)"
        // becomes "(x)(?(1)y|z)".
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
                continue;
            }
            const std::int64_t f = flag_of(c);
            if (!f) {
                // If no flag has been read yet, this is no flag group at all, so "(?z)" is an
                // unknown extension. In "(?iz)" the "z" is an unknown flag.
                if (on == 0 && !turning_off) return fail(error(at + 1, unknown_extension(1)));
                return fail(error(i_, is_ascii_letter(c) ? "unknown flag" : "missing -, : or )"));
            }
            ++i_;
            if (f == LOCALE)
                return fail(error(i_, "bad inline flags: cannot use 'L' flag with a str pattern"));
            if (turning_off) {
                if (f & (ASCII | UNICODE))
                    return fail(
                        error(i_, "bad inline flags: cannot turn off flags 'a', 'u' and 'L'"));
                off |= f;
            } else {
                on |= f;
                // Tested after the new flag is added, so the clash is found in either order.
                if ((on & ASCII) && (on & UNICODE))
                    return fail(
                        error(i_, "bad inline flags: flags 'a', 'u' and 'L' are incompatible"));
            }
        }
        if (on & off) return fail(error(i_, "bad inline flags: flag turned on and off"));
        if (p_[i_] == ')') {
            if (turning_off) return fail(error(i_, "missing :"));
            // Empty output is the test for "at the start". Comments, skipped whitespace and
            // earlier global flags emit nothing, so "(?i)(?m)a" is accepted while "a(?i)" is not.
            if (!out_.source.empty() || !opens_.empty())
                return fail(error(at, "global flags not at the start of the expression"));
            ++i_;
            // Nothing is emitted here; run() writes the merged flags as a prefix once the pass is
            // over.
            flags_ |= on;
            // No group is open at this point, so this sets the outermost entry and holds for the
            // rest of the pattern.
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
        // Must come after push(), which added this group's own entry. Set earlier, the change
        // would fall on the enclosing group and outlast the ")".
        if (on & VERBOSE) verbose_.back() = true;
        if (off & VERBOSE) verbose_.back() = false;
        return {};
    }

    Result<void> char_class() {
        const std::size_t at = i_;
        // The set is gathered here and emitted in one call, so all its bytes share the position of
        // the opening bracket.
        std::string text = "[";
        ++i_;
        if (i_ < p_.size() && p_[i_] == '^') {
            text += '^';
            ++i_;
        }
        // A "]" in first place, also after "^", is a member and does not close the set: "[]a]"
        // becomes "[\]a]", and "[]" is unterminated.
        bool first = true;
        for (;;) {
            if (i_ >= p_.size()) return fail(error(at, "unterminated character set"));
            const char c = p_[i_];
            if (c == ']' && !first) break;
            first = false;
            if (c == '\\') {
                text += QV_TRY(class_escape());
                continue;
            }
            std::size_t next = i_;
            unicode::decode(p_, next);
            // Escaped so that the engine takes both brackets as plain members of the set.
            if (c == '[' || c == ']') text += '\\';
            text += p_.substr(i_, next - i_);
            i_ = next;
        }
        ++i_;
        text += ']';
        emit(text, at);
        last_ = Last::Atom;
        return {};
    }

    // Returns the text and leaves emitting to char_class. The rules differ from escape(): there
    // are no anchors or back references inside a set.
    Result<std::string> class_escape() {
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
        case 'a': return std::string("\\") + e;
        // Inside a set \b is the backspace character, not a word boundary.
        case 'b': return std::string("\\x08");
        case 'v': return std::string("\\x0b");
        default: break;
        }
        if (auto c = QV_TRY(character_escape(at, e))) return code_point_escape(*c);
        if (is_digit(e)) {
            if (!is_octal(e)) return fail(error(at, fill("bad escape \\{}", e)));
            // Steps back onto the first digit, which octal() has to read. A number here is always
            // a character, so "[\1]" holds code point 1.
            i_ -= 1;
            return code_point_escape(QV_TRY(octal(at)));
        }
        if (is_ascii_letter(e)) return fail(error(at, fill("bad escape \\{}", e)));
        // Back to the escaped character, which may be the first byte of a longer one; decode then
        // finds its end.
        i_ -= 1;
        std::size_t next = i_;
        unicode::decode(p_, next);
        std::string text(p_.substr(i_, next - i_));
        i_ = next;
        // ASCII punctuation keeps its backslash and so stays literal; a non-ASCII character is
        // passed on without one.
        return static_cast<unsigned char>(e) < 0x80 ? "\\" + text : text;
    }

    // Up to three octal digits from i_ (the escape began at `at`).
    Result<std::uint32_t> octal(std::size_t at) {
        // "\101" gives 1*64 + 0*8 + 1 = 65, the letter A. Three digits can reach 0777, which is
        // 511, hence the range check after the loop.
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
        if (e == 'x' || e == 'u' || e == 'U') {
            // The digit count is exact, so "\x4" is an incomplete escape. Eight hex digits just
            // fill 32 bits, so v cannot overflow before the range check.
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
        if (e == 'N') {
            if (i_ >= p_.size() || p_[i_] != '{') return fail(error(i_, "missing {"));
            const std::size_t close = p_.find('}', i_);
            // The second test catches "\N{}", where the closing brace follows at once.
            if (close == std::string_view::npos || close == i_ + 1)
                return fail(error(i_, "missing character name"));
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
        // The usual outcome is set first; the cases for anchors and boundaries put it back to
        // Nothing, so "\b*" is refused.
        last_ = Last::Atom;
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
            // The zero counts as one of the three octal digits: "\012" is code point 10, and in
            // "\0123" the "3" is a separate literal.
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
            // At most two digits are read, so "\18" means group 18, while in "\119" the "9" is a
            // literal after group 11.
            std::uint32_t g = static_cast<std::uint32_t>(e - '0');
            if (i_ < p_.size() && is_digit(p_[i_]))
                g = g * 10 + static_cast<std::uint32_t>(p_[i_++] - '0');
            // A back reference must name a group that has already been opened, so this check need
            // not wait for the end as the one for conditions does.
            if (g > groups_) return fail(error(at + 1, fill("invalid group reference {}", g)));
            // g is at least 1 here, since "\0" was handled above, so it cannot match the 0 kept
            // for groups that do not capture.
            if (std::find(open_groups_.begin(), open_groups_.end(), g) != open_groups_.end())
                return fail(error(at, "cannot refer to an open group"));
            emit(fill("(?:\\g{{{}}})", g), at);
            return {};
        }
        if (is_ascii_letter(e)) return fail(error(at, fill("bad escape \\{}", e)));
        i_ -= 1;
        std::size_t next = i_;
        unicode::decode(p_, next);
        const std::string text(p_.substr(i_, next - i_));
        i_ = next;
        // Keeping the backslash matters in verbose mode, where the engine also gets the x flag: an
        // escaped space or "#" must stay a literal.
        emit(static_cast<unsigned char>(e) < 0x80 ? "\\" + text : text, at);
        return {};
    }

    std::string_view p_;
    // Starts as the caller's flags and gains the global inline ones.
    std::int64_t flags_;
    // Byte offset of the next unread character.
    std::size_t i_ = 0;
    Translated out_;
    // Captures opened so far, which is also the number of the newest one.
    std::uint32_t groups_ = 0;
    std::vector<std::size_t> opens_;         // byte positions of the open parentheses
    std::vector<std::uint32_t> open_groups_; // their capture group numbers (0: none)
    std::vector<std::pair<std::uint32_t, std::size_t>> forward_; // conditions' groups
    std::vector<bool> verbose_;                                  // verbose mode, per open group
    Last last_ = Last::Nothing;
    std::size_t counted_byte_ = 0, counted_cp_ = 0; // code points before a byte, for `origin`
};

} // namespace

// Each call uses a new Translator, because run() leaves its state used up.
Result<Translated> translate(std::string_view pattern, std::int64_t flags) {
    return Translator(pattern, flags).run();
}

} // namespace quorvane::eval::modules::re_syntax

// datetime.strptime as CPython's _strptime does it in the C locale: the format becomes the
// same regular expression (each directive a named group, whitespace `\s+`, matched ignoring
// case), matched from the start with the same backtracking, and the groups are read into a
// date as _strptime reads them, with its messages.
#include <unicode/uchar.h>

#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "eval/api/arguments.hpp"
#include "eval/api/signature.hpp"
#include "eval/modules/datetime/datetime_fields.hpp"
#include "eval/modules/datetime/datetime_parsing.hpp"
#include "objects/datetime_value.hpp"
#include "objects/exception_value.hpp"
#include "objects/str_object.hpp"
#include "runtime/memory.hpp"
#include "runtime/state.hpp"
#include "text/fill.hpp"
#include "text/unicode.hpp"
#include "text/value_text.hpp"

namespace quorvane::eval::modules::datetime {

namespace {

using Text = std::u32string;
using value::CivilDate;

// The regular expression of each directive, as _strptime's TimeRE holds it for the C locale.
struct Directive {
    char name;
    std::string_view regex;
    // Counts inner groups too: `%z` has two inside its own, hence 3. In "%z%H" the `H` group is
    // therefore number 4, which is the number a redefinition message has to show.
    int groups; // capturing groups in the regex
};

// Each regex must keep the shape `(?P<x>...)`, since add_group cuts six characters off the front
// and one off the back. Apart from `f` and `z`, a body may use only plain characters, `\d`,
// one-range brackets and `|`, which is all that alternatives_of reads. The order of the
// alternatives is the order in which the match tries them.
constexpr Directive DIRECTIVES[] = {
    {'d', R"((?P<d>3[0-1]|[1-2]\d|0[1-9]|[1-9]| [1-9]))", 1},
    {'f', R"((?P<f>[0-9]{1,6}))", 1},
    {'H', R"((?P<H>2[0-3]|[0-1]\d|\d))", 1},
    {'I', R"((?P<I>1[0-2]|0[1-9]|[1-9]))", 1},
    {'G', R"((?P<G>\d\d\d\d))", 1},
    {'j', R"((?P<j>36[0-6]|3[0-5]\d|[1-2]\d\d|0[1-9]\d|00[1-9]|[1-9]\d|0[1-9]|[1-9]))", 1},
    {'m', R"((?P<m>1[0-2]|0[1-9]|[1-9]))", 1},
    {'M', R"((?P<M>[0-5]\d|\d))", 1},
    {'S', R"((?P<S>6[0-1]|[0-5]\d|\d))", 1},
    {'U', R"((?P<U>5[0-3]|[0-4]\d|\d))", 1},
    {'W', R"((?P<W>5[0-3]|[0-4]\d|\d))", 1},
    {'w', R"((?P<w>[0-6]))", 1},
    {'u', R"((?P<u>[1-7]))", 1},
    {'V', R"((?P<V>5[0-3]|0[1-9]|[1-4]\d|\d))", 1},
    {'y', R"((?P<y>\d\d))", 1},
    {'Y', R"((?P<Y>\d\d\d\d))", 1},
    {'z', R"((?P<z>[+-]\d\d:?[0-5]\d(:?[0-5]\d(\.\d{1,6})?)?|(?-i:Z)))", 3},
    {'A', "(?P<A>wednesday|thursday|saturday|tuesday|monday|friday|sunday)", 1},
    {'a', "(?P<a>mon|tue|wed|thu|fri|sat|sun)", 1},
    {'B',
     "(?P<B>september|february|november|december|january|october|august|march|april|june|july|"
     "may)",
     1},
    {'b', "(?P<b>jan|feb|mar|apr|may|jun|jul|aug|sep|oct|nov|dec)", 1},
    {'p', "(?P<p>am|pm)", 1},
    {'Z', "(?P<Z>utc|gmt)", 1},
};

// The C locale's composite directives, expanded as formats of their own.
std::string_view composite(char32_t name) {
    // The expansions use only directives of the table above and none of these three names, so
    // compile_format calls itself one level deep for them and cannot meet a bad directive there.
    switch (name) {
    case 'c': return "%a %b %d %H:%M:%S %Y";
    case 'x': return "%m/%d/%y";
    case 'X': return "%H:%M:%S";
    default: return {};
    }
}

const Directive* directive_of(char32_t name) {
    for (const Directive& d : DIRECTIVES)
        if (static_cast<char32_t>(d.name) == name) return &d;
    return nullptr;
}

// One position of an alternative: a digit of any script (`\d`), an ASCII range, or a character
// compared ignoring case.
struct Atom {
    // Digit takes decimal digits of other scripts too, while Range compares code points, so
    // `[1-2]\d` wants an ASCII first digit but not an ASCII second one.
    enum class Kind : std::uint8_t { Digit, Range, Char } kind;
    // For Char, `low` holds the character itself; `high` has a meaning only for Range.
    char32_t low = 0, high = 0;
};
using Alternative = std::vector<Atom>;

enum class ItemKind : std::uint8_t { Literal, Space, Group };

struct Item {
    ItemKind kind;
    char32_t ch = 0;                       // the literal, or the group's directive
    // Left empty for `%f` and `%z`, whose ends item_ends works out in code of its own.
    std::vector<Alternative> alternatives; // of a group, in the regex's order
    Item(ItemKind k, char32_t c = 0) : kind(k), ch(c) {}
};

struct Compiled {
    std::vector<Item> items;
    // The match never runs this text: it walks `items`. The pattern serves to count positions for
    // the redefinition message and to measure memory, so it has to grow in step with the items.
    Text pattern; // the regular expression's text: group positions in its errors count in it
    int groups = 0;
    // The directives seen so far, each with its group number; a repeated one is found here.
    std::vector<std::pair<char32_t, int>> names;
    std::optional<std::string> redefinition; // re.error of a directive given twice
};

// "3[0-1]|[1-2]\d" as its alternatives.
std::vector<Alternative> alternatives_of(std::string_view body) {
    // Starts with one empty alternative so that `out.back()` is valid from the first character; a
    // `|` opens the next.
    std::vector<Alternative> out(1);
    for (std::size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (c == '|') {
            out.emplace_back();
        } else if (c == '\\' && i + 1 < body.size() && body[i + 1] == 'd') {
            out.back().push_back({Atom::Kind::Digit});
            ++i;
        } else if (c == '[' && i + 4 < body.size()) {
            // For "[0-1]" the bounds sit at offsets 1 and 3 from the bracket, and the index then
            // moves to the closing bracket at offset 4.
            out.back().push_back({Atom::Kind::Range, static_cast<char32_t>(body[i + 1]),
                                  static_cast<char32_t>(body[i + 3])});
            i += 4;
        } else {
            out.back().push_back({Atom::Kind::Char, static_cast<char32_t>(c)});
        }
    }
    return out;
}

bool is_regex_special(char32_t c) {
    // The ASCII test must come before the narrowing to `char`: U+012A would otherwise be cut to
    // 0x2A and pass for `*`.
    return c < 128 &&
           std::string_view("\\.^$*+?(){}[]|").find(static_cast<char>(c)) != std::string_view::npos;
}

void append_ascii(Text& out, std::string_view s) {
    for (char c : s) out += static_cast<char32_t>(c);
}

// Four bytes a character, held against the memory limit before they are made.
Result<Text> decode_text(std::string_view s) {
    // Counts code points rather than bytes, because the decoded text takes one `char32_t` for each
    // code point.
    QV_TRY(value::check_room(unicode::code_point_count(s) * sizeof(char32_t)));
    Text out;
    for (std::size_t pos = 0; pos < s.size();) out += unicode::decode(s, pos);
    return out;
}

std::string encode_text(const Text& s, std::size_t from = 0, std::size_t to = Text::npos) {
    std::string out;
    for (std::size_t i = from; i < s.size() && i < to; ++i) unicode::append_utf8(out, s[i]);
    return out;
}

// What a compiled format holds (its pattern and its items, each with its alternatives), checked
// against the memory limit as it grows, with an operation a step: a long format is refused
// before its pattern is made.
Result<void> check_compiled(const Compiled& c) {
    QV_TRY(state::current().increment_ops());
    // A group's alternatives: a dozen names of a few letters at most.
    constexpr std::size_t GROUP_HELD = 2048;
    // Capacity is what the vectors have really reserved, which can exceed their size. The
    // alternatives live in separate allocations that `sizeof(Item)` does not see, so a fixed
    // allowance for each group stands in for them.
    return value::check_room(c.pattern.capacity() * sizeof(char32_t) +
                             c.items.capacity() * sizeof(Item) +
                             static_cast<std::size_t>(c.groups) * GROUP_HELD);
}

// The literal text between directives, already escaped: `\s+` is whitespace, `\X` the
// character X.
Result<void> add_literals(Compiled& c, const Text& text) {
    if (c.redefinition) return {};
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A long literal run has no directive to trigger the check in compile_format, so it is
        // made here once every 1024 characters.
        if ((i & 1023) == 1023) QV_TRY(check_compiled(c));
        if (text[i] == '\\' && i + 1 < text.size()) {
            // This can only be whitespace of the format. A backslash the user wrote was doubled by
            // the escaping, so a format holding `\s+` arrives as `\\s\+` and is read as the three
            // literals `\`, `s` and `+`.
            if (text.compare(i, 3, U"\\s+") == 0) {
                c.items.emplace_back(ItemKind::Space);
                i += 2;
                continue;
            }
            // Steps onto the escaped character and takes it as it is, so the backslash appears in
            // the pattern but not among the items.
            c.items.emplace_back(ItemKind::Literal, text[++i]);
            continue;
        }
        c.items.emplace_back(ItemKind::Literal, text[i]);
    }
    c.pattern += text;
    return {};
}

// Past a redefinition the format is only read for its directives: the match will not run, and
// the error tells the first redefinition only.
void add_group(Compiled& c, const Directive& d) {
    if (c.redefinition) return;
    // The number this group would get, one past the groups counted so far, including those nested
    // in an earlier `%z`.
    const int number = c.groups + 1;
    for (const auto& [name, earlier] : c.names) {
        if (name == static_cast<char32_t>(d.name)) {
            // The 4 skips `(?P<`, so the position is that of the name in the new group. For "%d%d"
            // the first group's text is 41 characters long, which gives "redefinition of group
            // name 'd' as group 2; was group 1 at position 45".
            c.redefinition = fill("redefinition of group name '{}' as group {}; was group {} at "
                                  "position {}",
                                  d.name, number, earlier, c.pattern.size() + 4);
        }
    }
    c.names.emplace_back(static_cast<char32_t>(d.name), number);
    c.groups += d.groups;
    Item item{ItemKind::Group, static_cast<char32_t>(d.name)};
    if (d.name != 'f' && d.name != 'z') {
        // Drops `(?P<x>` and the final parenthesis: `(?P<p>am|pm)` has 12 characters, and the 5
        // from index 6 on are `am|pm`.
        const std::string_view body = d.regex.substr(6, d.regex.size() - 7);
        item.alternatives = alternatives_of(body);
    }
    c.items.push_back(std::move(item));
    append_ascii(c.pattern, d.regex);
}

// TimeRE.pattern: regex characters escaped, whitespace runs made `\s+`, then each `%X`
// replaced by its directive. The bad directive's character, or '\0' for a trailing '%'.
Result<std::optional<char32_t>> compile_format(Compiled& c, const Text& format) {
    Text escaped;
    QV_TRY(value::check_room(2 * format.size() * sizeof(char32_t)));
    for (std::size_t i = 0; i < format.size(); ++i) {
        // A run of whitespace becomes a single `\s+`, so the amount and kind of whitespace in the
        // format do not matter, only that there is some.
        if (unicode::is_space(format[i])) {
            while (i + 1 < format.size() && unicode::is_space(format[i + 1])) ++i;
            escaped += U"\\s+";
            continue;
        }
        if (is_regex_special(format[i])) escaped += '\\';
        escaped += format[i];
    }
    // `start` is the first character of the escaped format not yet consumed. Searching on from it
    // keeps the second `%` of "%%" from being taken as the beginning of another directive.
    std::size_t start = 0;
    for (std::size_t at = escaped.find('%'); at != Text::npos; at = escaped.find('%', start)) {
        QV_TRY(add_literals(c, escaped.substr(start, at - start)));
        QV_TRY(check_compiled(c));
        // The literals before the `%` are already added, but that does no harm: the caller gives
        // up on the compiled format once a character is returned.
        if (at + 1 >= escaped.size()) return U'\0';
        const char32_t name = escaped[at + 1];
        start = at + 2;
        if (name == '%') {
            if (!c.redefinition) c.items.emplace_back(ItemKind::Literal, '%');
            c.pattern += '%';
        } else if (const Directive* d = directive_of(name)) {
            add_group(c, *d);
        } else if (!composite(name).empty()) {
            // The expansion goes into the same Compiled, so group numbers run on and repeats are
            // noticed across it: "%c %Y" gives `Y` twice and ends as a redefinition.
            QV_TRY(compile_format(c, QV_TRY(decode_text(composite(name)))));
        } else {
            return name;
        }
    }
    QV_TRY(add_literals(c, escaped.substr(start)));
    return std::nullopt;
}

bool same_ignoring_case(char32_t a, char32_t b) {
    // The lower-case mapping is one code point to one, so a case-insensitive match has the same
    // length as the name it matched; name_index relies on this when it compares lengths.
    return a == b || u_tolower(static_cast<UChar32>(a)) == u_tolower(static_cast<UChar32>(b));
}

bool is_ascii_digit(char32_t c) {
    return c >= '0' && c <= '9';
}

bool atom_matches(const Atom& a, char32_t c) {
    switch (a.kind) {
    // A negative value marks a character that is not a decimal digit.
    case Atom::Kind::Digit: return unicode::decimal_value(c) >= 0;
    case Atom::Kind::Range: return c >= a.low && c <= a.high;
    case Atom::Kind::Char: return same_ignoring_case(a.low, c);
    }
    return false;
}

// The ends of `%z` at `pos`, in the order the regex tries them:
// [+-]\d\d:?[0-5]\d(:?[0-5]\d(\.\d{1,6})?)?|Z
void offset_ends(const Text& t, std::size_t pos, std::vector<std::size_t>& out) {
    // "+05:30:15.25" at position 0 gives the ends 12, 11, 9 and 6: both fraction digits, one
    // digit, seconds without fraction, then hours and minutes only.
    const std::size_t n = t.size();
    auto digit = [&](std::size_t i) { return i < n && unicode::decimal_value(t[i]) >= 0; };
    // A two-digit number from 00 to 59, of which the first digit must be ASCII.
    auto sixty = [&](std::size_t i) {
        return i + 1 < n && t[i] >= '0' && t[i] <= '5' && digit(i + 1);
    };
    if (pos < n && (t[pos] == '+' || t[pos] == '-') && digit(pos + 1) && digit(pos + 2)) {
        const std::size_t after_hours = pos + 3;
        // Having the colon is tried before leaving it out, as the greedy `:?` does. The inner loop
        // repeats this for the seconds.
        for (int colon = 1; colon >= 0; --colon) {
            if (colon && !(after_hours < n && t[after_hours] == ':')) continue;
            const std::size_t minutes = after_hours + colon;
            if (!sixty(minutes)) continue;
            const std::size_t after_minutes = minutes + 2;
            for (int colon2 = 1; colon2 >= 0; --colon2) {
                if (colon2 && !(after_minutes < n && t[after_minutes] == ':')) continue;
                const std::size_t seconds = after_minutes + colon2;
                if (!sixty(seconds)) continue;
                const std::size_t after_seconds = seconds + 2;
                if (after_seconds < n && t[after_seconds] == '.') {
                    std::size_t run = 0;
                    while (run < 6 && digit(after_seconds + 1 + run)) ++run;
                    // Longest fraction first, and never an end straight after the point, since
                    // `\d{1,6}` needs a digit.
                    for (; run >= 1; --run) out.push_back(after_seconds + 1 + run);
                }
                out.push_back(after_seconds);
            }
            out.push_back(after_minutes);
        }
    }
    // Compared exactly, because `(?-i:Z)` turns off case folding: a lower-case `z` is no offset.
    if (pos < n && t[pos] == 'Z') out.push_back(pos + 1);
}

// Where the item may end when it starts at `pos`, most preferred first.
std::vector<std::size_t> item_ends(const Item& item, const Text& t, std::size_t pos) {
    // An empty result means that the item cannot match here, and the match then backs up to an
    // earlier item.
    std::vector<std::size_t> out;
    const std::size_t n = t.size();
    switch (item.kind) {
    case ItemKind::Literal:
        if (pos < n && same_ignoring_case(item.ch, t[pos])) out.push_back(pos + 1);
        break;
    case ItemKind::Space: {
        std::size_t end = pos;
        while (end < n && unicode::is_space(t[end])) ++end;
        // The longest run comes first, and `end > pos` demands at least one space, so whitespace
        // in the format never matches nothing.
        for (; end > pos; --end) out.push_back(end);
        break;
    }
    case ItemKind::Group:
        if (item.ch == 'f') {
            std::size_t run = 0;
            while (run < 6 && pos + run < n && is_ascii_digit(t[pos + run])) ++run;
            for (; run >= 1; --run) out.push_back(pos + run);
        } else if (item.ch == 'z') {
            offset_ends(t, pos, out);
        } else {
            // An alternative has a fixed length, so it adds one end at most. `%m` on "12" gives 2
            // from `1[0-2]` and then 1 from `[1-9]`, the shorter reading being kept for
            // backtracking.
            for (const Alternative& alt : item.alternatives) {
                std::size_t i = 0;
                while (i < alt.size() && pos + i < n && atom_matches(alt[i], t[pos + i])) ++i;
                if (i == alt.size()) out.push_back(pos + i);
            }
        }
        break;
    }
    return out;
}

// The half-open range [start, end) of the decoded text that a directive took, counted in code
// points.
struct Capture {
    char32_t name;
    std::size_t start, end;
};

// re.match: the first way, in the regex's order of preference, that every item matches from
// the start; the groups it took and where the match ended. A start that failed for an item
// fails again, so each (item, position) is tried once.
Result<std::optional<std::pair<std::vector<Capture>, std::size_t>>> match(const Compiled& c,
                                                                          const Text& t) {
    // One item's attempt from `pos`. `next` is the end to try after the current one, so the end in
    // use is `ends[next - 1]`.
    struct Choice {
        std::size_t pos;
        std::vector<std::size_t> ends;
        std::size_t next = 0;
    };
    std::vector<Choice> stack;
    std::unordered_set<std::uint64_t> failed;
    // One more than the length, because an item can also start at the very end of the text. That
    // keeps `item * width + pos` different for each pair.
    const std::uint64_t width = t.size() + 1;
    std::size_t pos = 0;
    while (true) {
        // The stack holds one choice for each item matched so far, so its depth is the index of
        // the next item.
        const std::size_t item = stack.size();
        if (item == c.items.size()) break;
        QV_TRY(state::current().increment_ops());
        // The choices and the failed starts held, checked against the memory limit as they grow.
        if ((item & 1023) == 1023)
            QV_TRY(value::check_room(item * (sizeof(Choice) + 2 * sizeof(std::size_t)) +
                                     failed.size() * 4 * sizeof(std::uint64_t)));
        if (!failed.contains(item * width + pos))
            stack.push_back({pos, item_ends(c.items[item], t, pos)});
        else
            stack.push_back({pos, {}});
        // Drops the choices that have no ends left. Their starts can be marked as failed for good
        // because nothing in these items depends on how a position was reached. "%H%M" on "12"
        // shows the backing up: `%H` first takes 12, `%M` finds nothing at the end, `%H` falls
        // back to 1 and `%M` reads 2.
        while (!stack.empty() && stack.back().next == stack.back().ends.size()) {
            failed.insert((stack.size() - 1) * width + stack.back().pos);
            stack.pop_back();
        }
        // Even the first item has run out of ends, so no way through the format exists.
        if (stack.empty()) return std::nullopt;
        pos = stack.back().ends[stack.back().next++];
    }
    std::vector<Capture> captures;
    for (std::size_t i = 0; i < stack.size(); ++i) {
        if (c.items[i].kind == ItemKind::Group)
            captures.push_back({c.items[i].ch, stack[i].pos, stack[i].ends[stack[i].next - 1]});
    }
    return std::make_optional(std::make_pair(std::move(captures), pos));
}

// The range must hold decimal digits only: another character would add a negative value. Digits of
// other scripts count by their value.
std::int64_t number_of(const Text& t, std::size_t from, std::size_t to) {
    std::int64_t n = 0;
    for (std::size_t i = from; i < to; ++i) n = n * 10 + unicode::decimal_value(t[i]);
    return n;
}

// The result is used in differences, or added to a day count and given to checked_ordinal, which
// must count from the same day.
std::int64_t ordinal_of(CivilDate d) {
    return value::days_from_civil(d);
}

// Monday 0 of the date's weekday.
std::int64_t weekday_of(CivilDate d) {
    return value::weekday(d);
}

// Monday comes first to agree with the weekday numbering used in build. The three-letter names are
// prefixes of these, so no second list is needed.
constexpr std::string_view WEEKDAYS_FULL[] = {"monday", "tuesday",  "wednesday", "thursday",
                                              "friday", "saturday", "sunday"};
constexpr std::string_view MONTHS_FULL[] = {"january",   "february", "march",    "april",
                                            "may",       "june",     "july",     "august",
                                            "september", "october",  "november", "december"};

// The position of the matched name in its list (names match ignoring case).
std::int64_t name_index(const Text& t, const Capture& cap, std::span<const std::string_view> names,
                        std::size_t prefix) {
    // A `prefix` of 0 compares whole names, 3 the abbreviated ones.
    const std::size_t len = cap.end - cap.start;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string_view name = prefix ? names[i].substr(0, prefix) : names[i];
        if (name.size() != len) continue;
        bool same = true;
        for (std::size_t k = 0; k < len && same; ++k)
            same = same_ignoring_case(static_cast<char32_t>(name[k]), t[cap.start + k]);
        if (same) return static_cast<std::int64_t>(i);
    }
    // Not reached after a match, as the regex accepts just the names in the list.
    return 0;
}

struct Parsed {
    // Optional because build must tell a directive that was not given from one that gave zero.
    // `weekday` counts from Monday 0, `julian` from 1, and `gmtoff` is in seconds.
    std::optional<std::int64_t> year, iso_year, iso_week, week_of_year, weekday, julian, gmtoff;
    // What a format leaves out falls back to the first of January at midnight.
    std::int64_t month = 1, day = 1, hour = 0, minute = 0, second = 0, fraction = 0;
    bool week_starts_monday = false;
    // Microseconds, with the same sign as the offset.
    std::int64_t gmtoff_fraction = 0;
    std::string zone; // the text %Z read, which names the zone of an offset read by %z
};

Result<void> read_offset(const Text& whole, const Capture& cap, Parsed& p) {
    // A copy, so that the colons can be removed and the digits then stand at fixed places.
    Text z = whole.substr(cap.start, cap.end - cap.start);
    if (z == U"Z") {
        p.gmtoff = 0;
        return {};
    }
    // Index 3 follows the sign and the two hour digits; the regex ensures that there are at least
    // five characters.
    if (z[3] == ':') {
        z.erase(3, 1);
        if (z.size() > 5) {
            // A colon after the hours calls for one before the seconds. "+05:30:15" is now
            // "+0530:15" and passes, while "+05:3015" has become "+053015", with a digit at index
            // 5, and is refused.
            if (z[5] != ':')
                return value::raise_error(
                    Exc::ValueError,
                    fill("Inconsistent use of : in {}", encode_text(whole, cap.start, cap.end)));
            z.erase(5, 1);
        }
    }
    const std::int64_t hours = number_of(z, 1, 3), minutes = number_of(z, 3, 5);
    const std::int64_t seconds =
        z.size() > 5 ? number_of(z, 5, std::min<std::size_t>(7, z.size())) : 0;
    std::int64_t gmtoff = hours * 3600 + minutes * 60 + seconds;
    std::int64_t fraction = 0;
    // In "+053015.25" the fraction starts at index 8. Its 2 digits give 25, and four
    // multiplications by 10 make that 250000 microseconds.
    if (z.size() > 8) {
        const std::size_t digits = z.size() - 8;
        fraction = number_of(z, 8, z.size());
        for (std::size_t i = digits; i < 6; ++i) fraction *= 10;
    }
    // The fraction carries the sign as well: for "-00:00:00.5" the seconds are 0 and only -500000
    // microseconds keep the minus.
    if (z[0] == '-') gmtoff = -gmtoff, fraction = -fraction;
    p.gmtoff = gmtoff;
    p.gmtoff_fraction = fraction;
    return {};
}

Result<Parsed> read_groups(const Text& t, const std::vector<Capture>& caps) {
    Parsed p;
    // Looked up before the other groups, since `%p` may stand after the `%I` whose hour it
    // changes. It has no effect on `%H`.
    std::optional<Capture> ampm;
    for (const Capture& cap : caps)
        if (cap.name == 'p') ampm = cap;
    for (const Capture& cap : caps) {
        // `d` is left out because its text may begin with a space, which number_of cannot read.
        const bool numeric =
            std::string_view("fHIGjmMSUWwuVyY").find(static_cast<char>(cap.name)) !=
            std::string_view::npos;
        const std::int64_t n = numeric ? number_of(t, cap.start, cap.end) : 0;
        switch (cap.name) {
        // 68 becomes 2068 and 69 becomes 1969. `%y` and `%Y` fill the same field, so the later one
        // in the format wins.
        case 'y': p.year = n <= 68 ? n + 2000 : n + 1900; break;
        case 'Y': p.year = n; break;
        case 'G': p.iso_year = n; break;
        case 'm': p.month = n; break;
        case 'B': p.month = name_index(t, cap, MONTHS_FULL, 0) + 1; break;
        case 'b': p.month = name_index(t, cap, MONTHS_FULL, 3) + 1; break;
        // The comparison adds 1 when the day is written with a leading space, so " 7" is read from
        // its second character.
        case 'd': p.day = number_of(t, cap.start + (t[cap.start] == ' '), cap.end); break;
        case 'H': p.hour = n; break;
        case 'I': {
            p.hour = n;
            // Without `%p` the hour counts as morning: 12 becomes 0. With PM, 12 stays 12 and 1
            // becomes 13.
            const bool pm = ampm && same_ignoring_case(U'p', t[ampm->start]);
            if (!pm && p.hour == 12) p.hour = 0;
            if (pm && p.hour != 12) p.hour += 12;
            break;
        }
        case 'M': p.minute = n; break;
        case 'S': p.second = n; break;
        case 'f': {
            std::int64_t f = n;
            // Pads on the right to six digits: "25" means 250000 microseconds.
            for (std::size_t i = cap.end - cap.start; i < 6; ++i) f *= 10;
            p.fraction = f;
            break;
        }
        case 'A': p.weekday = name_index(t, cap, WEEKDAYS_FULL, 0); break;
        case 'a': p.weekday = name_index(t, cap, WEEKDAYS_FULL, 3); break;
        // `%w` counts from Sunday 0 and `%u` from Monday 1; both are turned into Monday 0, so
        // Sunday is 6.
        case 'w': p.weekday = n == 0 ? 6 : n - 1; break;
        case 'u': p.weekday = n - 1; break;
        case 'j': p.julian = n; break;
        case 'U':
        case 'W':
            p.week_of_year = n;
            p.week_starts_monday = cap.name == 'W';
            break;
        case 'V': p.iso_week = n; break;
        case 'z': QV_TRY(read_offset(t, cap, p)); break;
        case 'Z': p.zone = encode_text(t, cap.start, cap.end); break;
        default: break;
        }
    }
    return p;
}

// The day of the year from a %U or %W week and a weekday.
std::int64_t julian_from_week(std::int64_t first_weekday, std::int64_t week, std::int64_t day,
                              bool starts_monday) {
    // Weeks of `%U` begin on Sunday, so both weekdays are renumbered to Sunday 0 first.
    if (!starts_monday) {
        first_weekday = (first_weekday + 1) % 7;
        day = (day + 1) % 7;
    }
    // The days before the first full week. 2024 starts on a Monday: under `%U` that leaves 6 days,
    // so Monday of week 1 is day 1 + 6 + 0 + 1 = 8, the 8th of January.
    const std::int64_t week0_length = (7 - first_weekday) % 7;
    // Can be zero or negative, when the weekday falls before the first of January; build moves
    // such a day into the previous year.
    if (week == 0) return 1 + day - first_weekday;
    return 1 + week0_length + 7 * (week - 1) + day;
}

// The datetime the groups give, computed as _strptime computes it.
Result<Value> build(Parsed p) {
    // The ISO directives are checked before a default year is filled in, because afterwards a
    // missing `%Y` could no longer be told from a given one.
    if (!p.year && p.iso_year) {
        if (!p.iso_week || !p.weekday)
            return value::raise_error(Exc::ValueError,
                                      "ISO year directive '%G' must be used with the ISO week "
                                      "directive '%V' and a weekday directive ('%A', '%a', "
                                      "'%w', or '%u').");
        if (p.julian)
            return value::raise_error(Exc::ValueError,
                                      "Day of the year directive '%j' is not compatible with ISO "
                                      "year directive '%G'. Use '%Y' instead.");
    } else if (!p.week_of_year && p.iso_week) {
        if (!p.weekday)
            return value::raise_error(Exc::ValueError,
                                      "ISO week directive '%V' must be used with the ISO year "
                                      "directive '%G' and a weekday directive ('%A', '%a', "
                                      "'%w', or '%u').");
        return value::raise_error(Exc::ValueError,
                                  "ISO week directive '%V' is incompatible with the year "
                                  "directive '%Y'. Use the ISO year '%G' instead.");
    }
    bool leap_year_fix = false;
    // 1900 has no 29 February, so the leap year 1904 stands in for the steps below, and the year
    // is set back to 1900 after them.
    if (!p.year && p.month == 2 && p.day == 29) {
        p.year = 1904;
        leap_year_fix = true;
    } else if (!p.year) {
        p.year = 1900;
    }
    std::int64_t year = *p.year;
    // A weekday counts only together with a week number. On its own it is read but not compared
    // with the date, and a `%j` in the format takes precedence over the week.
    if (!p.julian && p.weekday) {
        if (p.week_of_year) {
            const CivilDate jan1 = QV_TRY(checked_civil(year, 1, 1));
            p.julian = julian_from_week(weekday_of(jan1), *p.week_of_year, *p.weekday,
                                        p.week_starts_monday);
        } else if (p.iso_year && p.iso_week) {
            const CivilDate jan4 = QV_TRY(checked_civil(*p.iso_year, 1, 4));
            // 4 January is always in ISO week 1, so its weekday fixes the offset. For Monday of
            // week 1 of 2020, 4 January is a Saturday: the correction is 5 + 1 + 3 = 9 and the
            // ordinal 7 + 0 + 1 - 9 = -1.
            const std::int64_t correction = weekday_of(jan4) + 1 + 3;
            std::int64_t ordinal = *p.iso_week * 7 + *p.weekday + 1 - correction;
            std::int64_t iso_year = *p.iso_year;
            if (ordinal < 1) {
                // Adding the first of January of this year and subtracting that of the year before
                // adds the length of the earlier year. The -1 for 2020 becomes 364 in 2019, which
                // is 30 December.
                ordinal += ordinal_of(QV_TRY(checked_civil(iso_year, 1, 1)));
                --iso_year;
                ordinal -= ordinal_of(QV_TRY(checked_civil(iso_year, 1, 1)));
            }
            year = iso_year;
            p.julian = ordinal;
        }
        // Week 0 can reach back into the previous year: Sunday of `%U` week 0 in 2024 is day 0,
        // which becomes day 365 of 2023.
        if (p.julian && *p.julian <= 0) {
            --year;
            *p.julian += is_leap(year) ? 366 : 365;
        }
    }
    std::int64_t month = p.month, day = p.day;
    if (p.julian) {
        // A day of the year replaces month and day altogether. Going through the day count also
        // carries over the year's end: day 366 of 2023 is 1 January 2024.
        const std::int64_t jan1 = ordinal_of(QV_TRY(checked_civil(year, 1, 1)));
        const CivilDate d = QV_TRY(checked_ordinal(*p.julian - 1 + jan1));
        year = d.year, month = d.month, day = d.day;
    } else {
        QV_TRY(checked_civil(year, month, day));
    }
    if (leap_year_fix) year = 1900;
    Value tz;
    if (p.gmtoff) {
        // The range check runs on the whole offset in microseconds. The zone is then made again to
        // attach the `%Z` text, with 0 standing for no name.
        tz = QV_TRY(checked_timezone(*p.gmtoff * value::US_PER_SECOND + p.gmtoff_fraction));
        tz = QV_TRY(value::new_timezone(
            value::timezone_us(tz), p.zone.empty() ? 0 : QV_TRY(value::intern_zone_name(p.zone))));
    }
    const CivilDate d = QV_TRY(checked_civil(year, month, day));
    // The regex of `%S` lets 60 and 61 through, so the time still has to be checked here.
    const std::int64_t us = QV_TRY(checked_clock(p.hour, p.minute, p.second, p.fraction));
    // Without `%z` the result has no zone, even if `%Z` matched a name.
    if (!p.gmtoff) return value::make_datetime(d, us);
    return value::make_datetime(d, us, QV_TRY(value::hold_zone(tz)));
}

} // namespace

Result<Value> datetime_strptime(const Args& args) {
    QV_TRY(check({"strptime", 2, 2, Wording::Takes}, args));
    for (std::size_t i = 0; i < 2; ++i) {
        if (!args.positional[i].is(Kind::String))
            return value::raise_error(Exc::TypeError,
                                      fill("strptime() argument {} must be str, not {}", i + 1,
                                           argument_type_name(args.positional[i])));
    }
    const Value& data = args.positional[0];
    const Value& format = args.positional[1];
    Compiled compiled;
    if (const auto bad =
            QV_TRY(compile_format(compiled, QV_TRY(decode_text(value::str_view(format)))))) {
        // compile_format uses the zero character for a `%` with nothing after it.
        if (*bad == U'\0')
            return value::raise_error(Exc::ValueError,
                                      fill("stray % in format '{}'", value::str_view(format)));
        std::string name;
        // A special character or whitespace after the `%` was escaped first, so "%." is seen as
        // `%\.` and the name found is the backslash. The message then shows `%`.
        unicode::append_utf8(name, *bad == '\\' ? U'%' : *bad);
        return value::raise_error(Exc::ValueError, fill("'{}' is a bad directive in format '{}'",
                                                        name, value::str_view(format)));
    }
    // Raised before the data is looked at, but after the whole format was read, so a bad directive
    // further on is reported instead.
    if (compiled.redefinition) return value::raise_error(Exc::ReError, *compiled.redefinition);
    const Text text = QV_TRY(decode_text(value::str_view(data)));
    const auto found = QV_TRY(match(compiled, text));
    if (!found)
        return value::raise_error(Exc::ValueError,
                                  fill("time data {} does not match format {}",
                                       QV_TRY(value::repr(data)), QV_TRY(value::repr(format))));
    // The match is tied to the start of the text only, so leftovers are found here: "2024x" with
    // "%Y" leaves "x".
    if (found->second != text.size())
        return value::raise_error(Exc::ValueError, fill("unconverted data remains: {}",
                                                        encode_text(text, found->second)));
    return build(QV_TRY(read_groups(text, found->first)));
}

} // namespace quorvane::eval::modules::datetime

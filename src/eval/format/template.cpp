// string.Template substitution: "$$", "$name" and "${name}" with ASCII identifiers, names
// found among the keywords first and then in the mapping, values inserted as str().
#include <algorithm>
#include <optional>

#include "eval/format.hpp"
#include "eval/format/access.hpp"
#include "objects/exception_value.hpp"
#include "objects/str_object.hpp"
#include "runtime/memory.hpp"
#include "runtime/symbol.hpp"
#include "text/fill.hpp"
#include "text/unicode.hpp"
#include "text/value_text.hpp"

namespace quorvane::eval::format {

namespace {

// Plain ASCII comparisons, so a byte of a multi-byte character never counts as part of a name, and
// the scans below can go byte by byte.
bool is_ident_start(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool is_ident_char(char c) {
    return is_ident_start(c) || (c >= '0' && c <= '9');
}

bool is_line_break(char32_t c) {
    return c == '\n' || c == '\r' || c == 0x0B || c == 0x0C || c == 0x1C || c == 0x1D ||
           c == 0x1E || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// ValueError naming the line and column (of the character after the "$"), as str.splitlines
// counts lines.
EvalError invalid_placeholder(std::string_view tmpl, std::size_t after_dollar) {
    std::uint64_t index = 0, line = 1, line_start = 0;
    for (std::size_t pos = 0; pos < after_dollar;) {
        const char32_t c = unicode::decode(tmpl, pos);
        ++index;
        // A "\r\n" pair is two characters but one line break, so the "\n" is stepped over here;
        // left to the next round it would count a second line.
        if (c == '\r' && pos < after_dollar && tmpl[pos] == '\n') {
            ++pos;
            ++index;
        }
        if (is_line_break(c)) {
            ++line;
            line_start = index;
        }
    }
    return value::raise_new(Exc::ValueError, fill("Invalid placeholder in string: line {}, col {}",
                                                  line, index - line_start));
}

class Substitution {
public:
    Substitution(Args args, bool safe) : args_(args), safe_(safe) {}

    // The text of `name`, or nothing when a safe substitution leaves it in place.
    Result<std::optional<std::string>> lookup(std::string_view name) {
        if (const value::Heap* heap = value::current_heap(); heap && heap->symbols) {
            for (const Kwarg& kw : args_.keywords)
                if (heap->symbols->text(kw.name) == name)
                    return std::optional<std::string>(QV_TRY(value::str(kw.value)));
        }
        const Value key = QV_TRY(value::make_str(name));
        if (args_.positional.empty()) {
            // An empty optional is not an empty string: for the first the caller puts the
            // placeholder back, for the second it inserts nothing.
            if (safe_) return std::optional<std::string>();
            return fail(EvalError::raise(QV_TRY(value::key_error(key))));
        }
        auto found = get_item(args_.positional[0], key);
        if (!found) {
            // Only a KeyError counts as a missing name; whatever else the mapping raises is passed
            // on, even in a safe substitution.
            if (safe_ && is_error_of(found.error(), "KeyError"))
                return std::optional<std::string>();
            return fail(std::move(found).error());
        }
        return std::optional<std::string>(QV_TRY(value::str(*found)));
    }

private:
    Args args_;
    bool safe_;
};

} // namespace

Result<std::string> template_substitute(std::string_view tmpl, Args args, bool safe) {
    // The positionals hold just the mapping, while the message counts the template object too,
    // hence the + 1: two positionals are reported as 3 given.
    if (args.positional.size() > 1)
        return value::raise_error(
            Exc::TypeError,
            fill("Template.{}() takes from 1 to 2 positional arguments but {} were given",
                 safe ? "safe_substitute" : "substitute", args.positional.size() + 1));
    Substitution names(args, safe);
    std::string out;
    std::size_t pos = 0;
    while (pos < tmpl.size()) {
        const std::size_t dollar = tmpl.find('$', pos);
        if (dollar == std::string_view::npos) {
            out += tmpl.substr(pos);
            break;
        }
        out += tmpl.substr(pos, dollar - pos);
        pos = dollar + 1;
        if (pos < tmpl.size() && tmpl[pos] == '$') {
            out += '$';
            ++pos;
            continue;
        }
        std::size_t name_start = pos;
        bool braced = false;
        // Braces count only when the whole form is there: an identifier start after "{" and a "}"
        // right after the name. "${a b}" fails this and, as "{" starts no identifier, drops to the
        // invalid case below.
        if (pos + 1 < tmpl.size() && tmpl[pos] == '{' && is_ident_start(tmpl[pos + 1])) {
            std::size_t end = pos + 1;
            while (end < tmpl.size() && is_ident_char(tmpl[end])) ++end;
            if (end < tmpl.size() && tmpl[end] == '}') {
                braced = true;
                name_start = pos + 1;
            }
        }
        if (braced || (pos < tmpl.size() && is_ident_start(tmpl[pos]))) {
            std::size_t end = name_start;
            while (end < tmpl.size() && is_ident_char(tmpl[end])) ++end;
            const std::string_view name = tmpl.substr(name_start, end - name_start);
            // For "${ab}x" name_start is 2 and end is 4, so after is 5, past the brace; for "$ab
            // x" end and after are both 3.
            const std::size_t after = braced ? end + 1 : end;
            const std::optional<std::string> text = QV_TRY(names.lookup(name));
            if (text) {
                out += *text;
                // Literal pieces cannot outgrow the template but inserted values can, so the size
                // is checked after each insertion.
                QV_TRY(check_text_size(out.size()));
            } else {
                out += tmpl.substr(dollar, after - dollar);
            }
            pos = after;
            continue;
        }
        if (!safe) return fail(invalid_placeholder(tmpl, pos));
        // pos stays just after the "$", so what follows it is read again as ordinary text.
        out += '$';
    }
    return out;
}

TemplateNames template_names(std::string_view tmpl) {
    TemplateNames out;
    // A bad placeholder clears valid and the scan goes on from just after its "$". In "${$x}" the
    // first "$" is invalid, yet x is still collected.
    for (std::size_t pos = tmpl.find('$'); pos != std::string_view::npos;
         pos = tmpl.find('$', pos)) {
        ++pos;
        if (pos < tmpl.size() && tmpl[pos] == '$') {
            ++pos;
            continue;
        }
        const bool braced = pos < tmpl.size() && tmpl[pos] == '{';
        std::size_t start = braced ? pos + 1 : pos;
        std::size_t end = start;
        if (end < tmpl.size() && is_ident_start(tmpl[end]))
            while (end < tmpl.size() && is_ident_char(tmpl[end])) ++end;
        if (end == start || (braced && (end >= tmpl.size() || tmpl[end] != '}'))) {
            out.valid = false;
            continue;
        }
        const std::string name(tmpl.substr(start, end - start));
        // Names keep the order of their first appearance: "$b $a $b" gives b, then a.
        if (std::find(out.names.begin(), out.names.end(), name) == out.names.end())
            out.names.push_back(name);
        pos = braced ? end + 1 : end;
    }
    return out;
}

} // namespace quorvane::eval::format

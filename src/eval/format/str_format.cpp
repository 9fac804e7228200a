// str.format and str.format_map, following CPython's template grammar: literal text with
// doubled braces, replacement fields "{name!conv:spec}" whose name is an argument index or
// keyword followed by ".attr" and "[key]" steps, and a format part that may hold nested fields.
#include "eval/format/format.hpp"

#include <algorithm>
#include <cstring>
#include <optional>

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

// Where field names find their values: the call's arguments, or format_map's mapping.
struct Source {
    Args args;
    const Value* mapping = nullptr;
};

// Automatic ("{}") and manual ("{0}") numbering may not be mixed in one template.
struct AutoNumber {
    enum class State { Init, Auto, Manual } state = State::Init;
    std::int64_t next = 0;
};

// How deep format parts may nest fields: "{:{}}" is allowed, "{:{:{}}}" is not.
constexpr int MAX_RECURSION = 2;

std::unexpected<EvalError> value_error(std::string message) {
    return value::raise_error(Exc::ValueError, std::move(message));
}

// A field-name part read as an index: -1 when empty or not all decimal digits.
Result<std::int64_t> read_index(std::string_view text) {
    if (text.empty()) return -1;
    std::int64_t accumulator = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const int digit = unicode::decimal_value(unicode::decode(text, pos));
        if (digit < 0) return -1;
        if (accumulator > (INT64_MAX - digit) / 10)
            return value_error("Too many decimal digits in format string");
        accumulator = accumulator * 10 + digit;
    }
    return accumulator;
}

Result<Value> keyword_value(std::string_view name, const Source& src) {
    if (src.mapping) {
        const Value key = QV_TRY(value::make_str(name));
        return get_item(*src.mapping, key);
    }
    if (const value::Heap* heap = value::current_heap(); heap && heap->symbols) {
        for (const Kwarg& kw : src.args.keywords)
            if (heap->symbols->text(kw.name) == name) return kw.value;
    }
    const Value key = QV_TRY(value::make_str(name));
    return fail(EvalError::raise(QV_TRY(value::key_error(key))));
}

// The object a field name selects: the argument, then its attribute and item steps.
Result<Value> field_object(std::string_view name, const Source& src, AutoNumber& numbering) {
    const std::size_t first_end = name.find_first_of(".[");
    const std::string_view first = name.substr(0, first_end);
    std::string_view rest = first_end == std::string_view::npos ? "" : name.substr(first_end);

    std::int64_t index = QV_TRY(read_index(first));
    const bool empty = first.empty();
    if (empty || index != -1) {
        if (numbering.state == AutoNumber::State::Init)
            numbering.state = empty ? AutoNumber::State::Auto : AutoNumber::State::Manual;
        if (numbering.state == AutoNumber::State::Manual && empty)
            return value_error(
                "cannot switch from manual field specification to automatic field numbering");
        if (numbering.state == AutoNumber::State::Auto && !empty)
            return value_error(
                "cannot switch from automatic field numbering to manual field specification");
        if (empty) index = numbering.next++;
    }

    Value obj;
    if (index == -1) {
        obj = QV_TRY(keyword_value(first, src));
    } else {
        if (src.mapping) return value_error("Format string contains positional fields");
        if (static_cast<std::uint64_t>(index) >= src.args.positional.size())
            return value::raise_error(
                Exc::IndexError,
                fill("Replacement index {} out of range for positional args tuple", index));
        obj = src.args.positional[static_cast<std::size_t>(index)];
    }

    while (!rest.empty()) {
        QV_TRY(value::charge_work(1));
        const char step = rest[0];
        rest.remove_prefix(1);
        std::string_view part;
        if (step == '.') {
            const std::size_t end = rest.find_first_of(".[");
            part = rest.substr(0, end);
            rest = end == std::string_view::npos ? "" : rest.substr(end);
        } else if (step == '[') {
            const std::size_t end = rest.find(']');
            if (end == std::string_view::npos) return value_error("Missing ']' in format string");
            part = rest.substr(0, end);
            rest = rest.substr(end + 1);
        } else {
            return value_error("Only '.' or '[' may follow ']' in format field specifier");
        }
        const std::int64_t key_index = step == '[' ? QV_TRY(read_index(part)) : -1;
        if (part.empty()) return value_error("Empty attribute in format string");
        if (step == '.') {
            obj = QV_TRY(get_attribute(obj, part));
        } else if (key_index == -1) {
            obj = QV_TRY(get_item(obj, QV_TRY(value::make_str(part))));
        } else {
            obj = QV_TRY(get_item(obj, Value::from_int(key_index)));
        }
    }
    return obj;
}

Result<Value> convert_value(const Value& v, char32_t conversion) {
    switch (conversion) {
    case 's': return value::make_str(QV_TRY(value::str(v)));
    case 'r': return value::make_str(QV_TRY(value::repr(v)));
    case 'a': return value::make_str(QV_TRY(ascii_text(v)));
    default: break;
    }
    if (conversion > 32 && conversion < 127)
        return value_error(fill("Unknown conversion specifier {}", static_cast<char>(conversion)));
    std::string hex;
    for (char32_t c = conversion; c != 0 || hex.empty(); c >>= 4)
        hex.insert(hex.begin(), "0123456789abcdef"[c & 15]);
    return value_error(fill("Unknown conversion specifier \\x{}", hex));
}

Result<void> build(std::string& out, std::string_view s, const Source& src, int depth,
                   AutoNumber& numbering, std::optional<Value>* whole = nullptr);

// One replacement field starting after its "{"; `pos` moves past its "}". A value of a user
// class formats through format_object, whose result is kept in `formatted` when it is no plain
// str: a template of this one field gives it back as it is.
Result<void> field(std::string& out, std::string_view s, std::size_t& pos, const Source& src,
                   int depth, AutoNumber& numbering, std::optional<Value>& formatted) {
    const std::size_t name_start = pos;
    char c = 0;
    while (pos < s.size()) {
        c = s[pos++];
        if (c == '{') return value_error("unexpected '{' in field name");
        if (c == '[') {
            while (pos < s.size() && s[pos] != ']') ++pos;
            continue;
        }
        if (c == '}' || c == ':' || c == '!') break;
    }
    if (c != '}' && c != ':' && c != '!') return value_error("expected '}' before end of string");
    const std::string_view name = s.substr(name_start, pos - 1 - name_start);
    char32_t conversion = 0;
    std::string_view spec;
    bool nested = false;
    if (c == '!' || c == ':') {
        bool done = false;
        if (c == '!') {
            if (pos >= s.size())
                return value_error("end of string while looking for conversion specifier");
            conversion = unicode::decode(s, pos);
            if (pos < s.size()) {
                const char after = s[pos++];
                if (after == '}')
                    done = true;
                else if (after != ':')
                    return value_error("expected ':' after conversion specifier");
            }
        }
        if (!done) {
            const std::size_t spec_start = pos;
            int count = 1;
            for (;;) {
                if (pos >= s.size()) return value_error("unmatched '{' in format spec");
                const char ch = s[pos++];
                if (ch == '{') {
                    nested = true;
                    ++count;
                } else if (ch == '}' && --count == 0) {
                    break;
                }
            }
            spec = s.substr(spec_start, pos - 1 - spec_start);
        }
    }

    Value obj = QV_TRY(field_object(name, src, numbering));
    if (conversion) obj = QV_TRY(convert_value(obj, conversion));
    std::string expanded;
    if (nested) {
        QV_TRY(build(expanded, spec, src, depth - 1, numbering));
        spec = expanded;
    }
    // A str with no spec is its own text, appended without a copy.
    if (spec.empty() && obj.is(Kind::String)) return append_text(out, value::str_view(obj));
    if (has_user_class(obj)) {
        Value result = QV_TRY(format_object(obj, spec));
        QV_TRY(append_text(out, value::str_view(data_value(result))));
        if (!result.is(Kind::String)) formatted = std::move(result);
        return {};
    }
    const std::string text = QV_TRY(format_value(obj, spec));
    return append_text(out, text, text.capacity());
}

// The next '{' or '}' at or after `pos`, found with two byte scans a chunk at a time and the
// walk charged, so a long literal is read quickly and meets the time limit.
Result<std::size_t> next_brace(std::string_view s, std::size_t pos, value::ChunkWork& work) {
    while (pos < s.size()) {
        const std::size_t size = std::min(s.size() - pos, value::WORK_CHUNK);
        const char* base = s.data() + pos;
        const auto* open = static_cast<const char*>(std::memchr(base, '{', size));
        const std::size_t before = open ? static_cast<std::size_t>(open - base) : size;
        if (const auto* close = static_cast<const char*>(std::memchr(base, '}', before)))
            return pos + static_cast<std::size_t>(close - base);
        if (open) return pos + before;
        pos += size;
        QV_TRY(work.at(pos));
    }
    return std::string_view::npos;
}

Result<void> build(std::string& out, std::string_view s, const Source& src, int depth,
                   AutoNumber& numbering, std::optional<Value>* whole) {
    if (depth <= 0) return value_error("Max string recursion exceeded");
    std::size_t pos = 0;
    value::ChunkWork work;
    while (pos < s.size()) {
        const std::size_t brace = QV_TRY(next_brace(s, pos, work));
        if (brace == std::string_view::npos) {
            QV_TRY(append_text(out, s.substr(pos)));
            break;
        }
        QV_TRY(append_text(out, s.substr(pos, brace - pos)));
        const char c = s[brace];
        pos = brace + 1;
        const bool at_end = pos >= s.size();
        if (c == '}' && (at_end || s[pos] != '}'))
            return value_error("Single '}' encountered in format string");
        if (c == '{' && at_end) return value_error("Single '{' encountered in format string");
        if (s[pos] == c) {
            out += c;
            ++pos;
            continue;
        }
        // Each field is a step of the loop, charged as an operation (which reads the clock and
        // the cancellation), so a template of many fields meets the limits.
        QV_TRY(value::charge_work(1));
        std::optional<Value> formatted;
        QV_TRY(field(out, s, pos, src, depth, numbering, formatted));
        if (whole && brace == 0 && pos == s.size()) *whole = std::move(formatted);
    }
    return {};
}

// The result of a template: the value of its one field when it is nothing else and formatted
// to no plain str, else the text built.
Result<Value> made(std::string& out, std::optional<Value>& whole) {
    if (whole) return std::move(*whole);
    return value::make_str(out);
}

} // namespace

Result<std::string> format_field(const Value& v, char32_t conversion, std::string_view spec) {
    if (!conversion) return format_value(v, spec);
    return format_value(QV_TRY(convert_value(v, conversion)), spec);
}

Result<Value> str_format(std::string_view tmpl, const Args& args) {
    std::string out;
    AutoNumber numbering;
    std::optional<Value> whole;
    QV_TRY(build(out, tmpl, Source{args, nullptr}, MAX_RECURSION, numbering, &whole));
    return made(out, whole);
}

Result<Value> str_format_map(std::string_view tmpl, const Value& mapping) {
    std::string out;
    AutoNumber numbering;
    std::optional<Value> whole;
    QV_TRY(build(out, tmpl, Source{Args{}, &mapping}, MAX_RECURSION, numbering, &whole));
    return made(out, whole);
}

} // namespace quorvane::eval::format

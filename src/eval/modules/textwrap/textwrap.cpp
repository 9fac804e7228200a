// textwrap: dedent and indent, line by line as CPython's textwrap does them.
#include "eval/api/core.hpp"
#include "eval/api/signature.hpp"
#include "eval/classes/builtin_bases.hpp"
#include "eval/functions/call.hpp"
#include "eval/modules/modules.hpp"
#include "eval/modules/textwrap/textwrap_wrap.hpp"
#include "eval/operators.hpp"
#include "objects/exception_value.hpp"
#include "objects/str_object.hpp"
#include "runtime/check_point.hpp"
#include "text/fill.hpp"
#include "text/lines.hpp"
#include "text/unicode.hpp"
#include "text/value_text.hpp"

namespace quorvane::eval::modules::textwrap {

namespace {

// The text of dedent, which CPython hands to re.sub first.
Result<std::string_view> dedent_text(const Value& given) {
    const Value& v = classes::without_body(given);
    if (v.is(Kind::String)) return value::name_text(v);
    if (v.is(Kind::Bytes) || v.is(Kind::ByteArray) || v.is(Kind::MemoryView))
        return value::raise_error(Exc::TypeError,
                                  "cannot use a string pattern on a bytes-like object");
    return value::raise_error(Exc::TypeError, fill("expected string or bytes-like object, got '{}'",
                                                   value::type_name(given)));
}

// The text of indent, whose lines CPython takes with text.splitlines(True).
Result<std::string_view> indent_text(const Value& given) {
    const Value& v = classes::without_body(given);
    if (v.is(Kind::String)) return value::name_text(v);
    return value::raise_error(Exc::AttributeError, fill("'{}' object has no attribute 'splitlines'",
                                                        value::type_name(given)));
}

// Each line a walk steps costs about as much as this many bytes of it: a text of many short
// lines is charged its lines.
constexpr std::size_t LINE_WORK = 128;

// Calls `fn` with each line of a text, its "\n" included when it has one; stops at the first
// failure. The lines are views: a text of many short lines costs nothing more.
template <typename Fn>
Result<void> for_each_line(std::string_view text, Fn&& fn) {
    value::ChunkWork work;
    std::size_t start = 0;
    for (std::size_t lines = 1; start < text.size(); ++lines) {
        std::size_t end = text.find('\n', start);
        end = end == std::string_view::npos ? text.size() : end + 1;
        QV_TRY(fn(text.substr(start, end - start)));
        QV_TRY(work.at(end + lines * LINE_WORK));
        start = end;
    }
    return {};
}

// True when `line.strip()` leaves something: a character that is not whitespace.
bool has_text(std::string_view line) {
    for (std::size_t pos = 0; pos < line.size();)
        if (!unicode::is_space(unicode::decode(line, pos))) return true;
    return false;
}

// A line of only spaces and tabs (before its "\n"), which dedent empties.
bool blank_line(std::string_view line) {
    const std::string_view body = line.ends_with('\n') ? line.substr(0, line.size() - 1) : line;
    return !body.empty() && body.find_first_not_of(" \t") == std::string_view::npos;
}

// Appends to a result after checking there is room for it, so a text built line by line is
// refused when it would pass the memory limit, not after.
Result<void> append_checked(std::string& out, std::string_view a, std::string_view b = {}) {
    QV_TRY(ensure_room(value::STR_BASE + out.size() + a.size() + b.size()));
    QV_TRY(value::append_text_checked(out, a));
    return value::append_text_checked(out, b);
}

// dedent(text): lines of only spaces and tabs become empty, then the margin common to the
// other lines is removed.
Result<Value> dedent(const Args& args) {
    static constexpr Signature DEDENT{"dedent", "text", Wording::Python};
    const std::string_view text = QV_TRY(dedent_text(*QV_TRY(one(DEDENT, args))));
    std::optional<std::string_view> margin;
    QV_TRY(for_each_line(text, [&](std::string_view line) -> Result<void> {
        const std::size_t n = line.find_first_not_of(" \t");
        if (blank_line(line) || n == std::string_view::npos || line[n] == '\n') return {};
        const std::string_view indent = line.substr(0, n);
        if (!margin || margin->starts_with(indent)) {
            margin = indent;
        } else if (!indent.starts_with(*margin)) {
            std::size_t i = 0;
            while (i < margin->size() && i < indent.size() && (*margin)[i] == indent[i]) ++i;
            margin = margin->substr(0, i);
        }
        return {};
    }));
    std::string out; // no longer than the text
    QV_TRY(for_each_line(text, [&](std::string_view line) -> Result<void> {
        if (blank_line(line))
            return value::append_text_checked(out, line.ends_with('\n') ? "\n" : "");
        return value::append_text_checked(
            out, margin && line.starts_with(*margin) ? line.substr(margin->size()) : line);
    }));
    return value::make_str(out);
}

// indent(text, prefix, predicate=None): the prefix before every line that is not blank, or
// that the predicate accepts.
Result<Value> indent(const Args& args) {
    static constexpr Signature INDENT{"indent", "text, prefix, predicate=None", Wording::Python};
    const Bound<3> out = QV_TRY(bind<3>(INDENT, args));
    const std::string_view text = QV_TRY(indent_text(*out[0]));
    const Value& prefix_arg = classes::without_body(*out[1]);
    const std::string_view prefix =
        prefix_arg.is(Kind::String) ? value::name_text(prefix_arg) : std::string_view();
    const bool has_predicate = out[2] && !out[2]->is_none();
    // Calls `fn(line, prefixed)` for each line of text.splitlines(True), the walk charged.
    auto each_line = [&](auto&& fn) -> Result<void> {
        value::ChunkWork work, line_work;
        for (std::size_t start = 0, lines = 1; start < text.size(); ++lines) {
            const std::size_t end = QV_TRY(text::line_at(text, start, work)).next;
            QV_TRY(line_work.at(lines * LINE_WORK));
            const std::string_view line = text.substr(start, end - start);
            bool add;
            if (has_predicate) {
                const Value v = QV_TRY(value::make_str(line));
                add = QV_TRY(truthy(QV_TRY(
                    functions::call_value(*out[2], Args{std::span<const Value>(&v, 1), {}}))));
            } else {
                add = has_text(line);
            }
            QV_TRY(fn(line, add));
            start = end;
        }
        return {};
    };
    std::string result;
    // Without a predicate the size of the result is known before it is built, and a result
    // past the memory limit is refused before any of it is.
    if (!has_predicate && prefix_arg.is(Kind::String)) {
        std::uint64_t prefixed = 0;
        QV_TRY(each_line([&](std::string_view, bool add) -> Result<void> {
            prefixed += add;
            return {};
        }));
        const std::uint64_t size = text.size() + prefixed * prefix.size();
        QV_TRY(ensure_room(value::STR_BASE + size));
        result.reserve(size);
    }
    QV_TRY(each_line([&](std::string_view line, bool add) -> Result<void> {
        // The prefix is added as `prefix + line`.
        if (add && !prefix_arg.is(Kind::String))
            return value::raise_error(Exc::TypeError,
                                      fill("unsupported operand type(s) for +: '{}' and 'str'",
                                           value::type_name(*out[1])));
        return append_checked(result, add ? prefix : std::string_view(), line);
    }));
    return value::make_str(result);
}

constexpr Function TEXTWRAP_FUNCTIONS[] = {
    {{"textwrap", "dedent"}, dedent},
    {{"textwrap", "indent"}, indent},
};

} // namespace

const Module TEXTWRAP_MODULE{"textwrap", TEXTWRAP_FUNCTIONS, textwrap_filler};

} // namespace quorvane::eval::modules::textwrap

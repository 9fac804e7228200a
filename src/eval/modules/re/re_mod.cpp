// re: regular expressions of str and bytes patterns, with Python's flags, its positions in code
// points, its rules for empty matches, and its replacement templates. Methods of patterns and
// matches are module functions: bound to the receiver when read, called on it by kind.
#include <algorithm>
#include <array>
#include <cctype>

#include "eval/api/arguments.hpp"
#include "eval/api/python_method.hpp"
#include "eval/builtins/item_loop.hpp"
#include "eval/classes/builtin_bases.hpp"
#include "eval/exceptions/exception_types.hpp"
#include "eval/functions/builtins_support.hpp"
#include "eval/functions/call.hpp"
#include "eval/functions/methods/method_table.hpp"
#include "eval/in_place.hpp"
#include "eval/iterate.hpp"
#include "eval/modules/collections/user_collections.hpp"
#include "eval/modules/modules.hpp"
#include "eval/modules/re/re_debug.hpp"
#include "eval/modules/re/re_engine.hpp"
#include "eval/modules/re/re_flags.hpp"
#include "eval/modules/re/re_scanner.hpp"
#include "eval/modules/re/re_syntax.hpp"
#include "eval/modules/re/re_template.hpp"
#include "objects/bytes_object.hpp"
#include "objects/callable_wrappers.hpp"
#include "objects/dict_body.hpp"
#include "objects/exception_value.hpp"
#include "objects/lazy_iterator.hpp"
#include "objects/list_body.hpp"
#include "objects/re_objects.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "objects/value_key.hpp"
#include "runtime/check_point.hpp"
#include "runtime/memory.hpp"
#include "runtime/state.hpp"
#include "text/fill.hpp"
#include "text/unicode.hpp"
#include "text/value_text.hpp"
#include "types/types.hpp"

namespace quorvane::eval::modules::re {

namespace {

using re::Anchor;
using re::check_room;
using re::Matcher;
using re::Positions;
using value::MatchGroup;
using value::ReMatchObject;
using value::RePatternObject;

// A bytes text as UTF-8 with one code point per byte, the form the translation reads.
std::string latin1_to_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes) unicode::append_utf8(out, static_cast<unsigned char>(c));
    return out;
}

// The bytes of such a text (every code point below 256); `origin`, one entry per byte of
// `text`, keeps the entries of each character's first byte.
std::string utf8_to_latin1(std::string_view text, std::vector<std::uint32_t>* origin = nullptr) {
    std::string out;
    out.reserve(text.size());
    std::vector<std::uint32_t> kept;
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (origin) kept.push_back((*origin)[pos]);
        out += static_cast<char>(unicode::decode(text, pos));
    }
    if (origin) *origin = std::move(kept);
    return out;
}

// A re.error raised for a bytes pattern or template carries it as bytes in `pattern`.
EvalError with_bytes_pattern(EvalError e, std::string_view bytes) {
    if (!e.is_exception() ||
        value::builtin_kind(*value::exception_object(e.value())) != Exc::ReError)
        return e;
    auto source = value::make_bytes(bytes);
    if (!source) return source.error();
    value::exception_object(e.value())->attrs.set(state::current().symbols.intern("pattern"),
                                                  *source);
    return e;
}

// `source` translated for the engine (a bytes pattern's as bytes), its flags checked once it is
// read, with its global inline flags, as CPython checks them.
Result<Translated> translated_source(std::string_view source, std::int64_t flags, bool bytes) {
    const std::string text = bytes ? latin1_to_utf8(source) : std::string();
    const std::string_view read = bytes ? std::string_view(text) : source;
    auto translated = translate(read, flags, bytes);
    if (!translated)
        return fail(bytes ? with_bytes_pattern(translated.error(), source)
                          : std::move(translated.error()));
    Translated t = std::move(*translated);
    const std::int64_t all_given = t.flags;
    if (bytes && (all_given & UNICODE))
        return value::raise_error(Exc::ValueError, "cannot use UNICODE flag with a bytes pattern");
    if (!bytes && (all_given & LOCALE))
        return value::raise_error(Exc::ValueError, "cannot use LOCALE flag with a str pattern");
    if ((all_given & ASCII) && (all_given & UNICODE))
        return value::raise_error(Exc::ValueError, "ASCII and UNICODE flags are incompatible");
    if ((all_given & ASCII) && (all_given & LOCALE))
        return value::raise_error(Exc::ValueError, "ASCII and LOCALE flags are incompatible");
    if (bytes) t.source = utf8_to_latin1(t.source, &t.origin);
    return t;
}

// The program of a pattern's source, with the flags the pattern then reports.
struct Program {
    std::shared_ptr<value::CompiledPattern> compiled;
    std::int64_t all_flags;
};

Result<Program> compile_source(std::string_view source, std::int64_t flags, bool bytes) {
    const std::string text = bytes ? latin1_to_utf8(source) : std::string();
    const std::string_view read = bytes ? std::string_view(text) : source;
    Translated t = QV_TRY(translated_source(source, flags, bytes));
    const std::int64_t given_flags = t.flags;
    auto compiled = re::compile(std::move(t), read, bytes);
    if (!compiled)
        return fail(bytes ? with_bytes_pattern(std::move(compiled.error()), source)
                          : std::move(compiled.error()));
    const std::int64_t all =
        bytes ? given_flags : given_flags | (given_flags & ASCII ? 0 : UNICODE);
    return Program{std::move(*compiled), all};
}

// The pattern objects compiled in this interpreter by source and flags, oldest first, so that
// compiling a pattern again gives the same object, as CPython's cache does. It is a dict of the
// interpreter's, so the programs it keeps are charged to its account.
constexpr std::string_view PATTERN_CACHE_KEY = "re.__patterns__";
constexpr std::size_t PATTERN_CACHE_SIZE = 512;

Result<Value> pattern_cache() {
    state::InterpreterState& s = state::current();
    for (const auto& [kept, table] : s.module_classes) {
        if (kept == PATTERN_CACHE_KEY) return table;
    }
    Value table = QV_TRY(value::make_dict());
    s.module_classes.emplace_back(std::string(PATTERN_CACHE_KEY), table);
    return table;
}

Result<Value> new_pattern(const Value& pattern, std::int64_t flags) {
    const bool bytes = pattern.is(Kind::Bytes);
    const std::string_view source = bytes ? value::bytes_view(pattern) : value::name_text(pattern);
    const Program entry = QV_TRY(compile_source(source, flags, bytes));
    // A pattern value is charged its program, which may be large, as it holds it.
    auto* p = QV_TRY(value::new_object<RePatternObject>(64 + source.size() + entry.compiled->size));
    p->pattern = pattern;
    p->flags = static_cast<std::uint32_t>(entry.all_flags);
    p->compiled = entry.compiled;
    return Value::adopt(Kind::RePattern, p);
}

Result<Value> compile_pattern(const Value& given, std::int64_t flags) {
    const Value& pattern = classes::without_body(given);
    if (pattern.is(Kind::RePattern)) {
        if (flags != 0)
            return value::raise_error(Exc::ValueError,
                                      "cannot process flags argument with a compiled pattern");
        return pattern;
    }
    // re's cache of compiled patterns is a dict: an unhashable pattern is refused as such.
    if (!pattern.is(Kind::String) && !pattern.is(Kind::Bytes)) QV_TRY(value::hash_value(pattern));
    if (!pattern.is(Kind::String) && !pattern.is(Kind::Bytes))
        return value::raise_error(Exc::TypeError,
                                  "first argument must be string or compiled pattern");
    // As CPython, a pattern compiled for its listing is kept in no cache: each compile prints.
    if (flags & DEBUG) {
        Result<Value> compiled = new_pattern(pattern, flags);
        // A look-behind of no fixed width is refused once the pattern is read: CPython lists
        // the tree it read first.
        if (!compiled && compiled.error().is_exception() &&
            QV_TRY(value::exception_message(compiled.error().value())) ==
                "look-behind requires fixed-width pattern")
            QV_TRY(print_debug(pattern, flags, true));
        if (compiled) QV_TRY(print_debug(pattern, flags));
        return compiled;
    }
    const Value cache = QV_TRY(pattern_cache());
    value::DictBody& kept = *value::dict_body(cache);
    const Value key = QV_TRY(value::make_tuple({pattern, Value::from_int(flags)}));
    if (value::DictEntry* hit = QV_TRY(value::dict_find(kept, key))) return hit->value;
    const Value compiled = QV_TRY(new_pattern(pattern, flags));
    if (kept.size() >= PATTERN_CACHE_SIZE) value::dict_pop_end(kept, false);
    QV_TRY(value::dict_set(kept, key, compiled));
    return compiled;
}

value::CompiledPattern& program_of(const Value& pattern) {
    return *pattern.as<RePatternObject>()->compiled;
}

// The searched value and the text the engine runs over: a str, or for a bytes pattern the
// bytes of a bytes-like value, copied so that a replacement function cannot change them.
struct Subject {
    Value given; // what Match.string shows
    Value text;  // a String or a Bytes
    bool bytes = false;
    std::string_view view() const {
        return bytes ? value::bytes_view(text) : value::name_text(text);
    }
    // A str whose flag says it is ASCII: positions are byte offsets.
    bool ascii() const { return text.is(Kind::String) && value::str_object(text)->ascii; }
};

// A str, or bytes for a bytes pattern.
Result<Value> text_value(bool bytes, std::string_view text) {
    return bytes ? value::make_bytes(text) : value::make_str(text);
}

// Up to this many groups of a match keep their spans between the charge and the copies.
constexpr std::uint32_t FEW_GROUPS = 16;

// The match value of the matcher's last match, charged the copies of its groups' texts before
// they are made.
Result<Value> build_match(const Value& pattern, const Subject& string, Matcher& m,
                          std::size_t start, std::size_t end) {
    const auto& program = program_of(pattern);
    const std::uint32_t count = program.groups + 1;
    // A plain record, so that the array is not cleared: only its first `count` places are
    // filled and read.
    struct KeptSpan {
        std::size_t first, second;
        bool set;
    };
    KeptSpan spans[FEW_GROUPS];
    const bool few = count <= FEW_GROUPS;
    std::uint64_t texts = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto s = m.span(i);
        if (few) spans[i] = s ? KeptSpan{s->first, s->second, true} : KeptSpan{0, 0, false};
        if (s) texts += m.text().substr(s->first, s->second - s->first).size();
    }
    auto* out = QV_TRY(value::new_object<ReMatchObject>(64 + 48 * program.groups + texts));
    out->groups.reserve(count);
    // A re.Scanner's phrase closes last: its group is the lastindex.
    out->last_group = program.phrases ? m.mark() + 1 : 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto s = !few           ? m.span(i)
                       : spans[i].set ? std::optional(std::pair(spans[i].first, spans[i].second))
                                      : std::nullopt;
        if (!s) {
            out->groups.emplace_back(std::nullopt);
            continue;
        }
        // Filled in place: a group built aside and moved in would be read back whole right
        // after its fields were stored one by one.
        MatchGroup& group = *out->groups.emplace_back(std::in_place);
        group.text.assign(m.text().substr(s->first, s->second - s->first));
        group.start = m.positions(s->first);
        group.end = m.positions(s->second);
    }
    out->named = program.named;
    out->string = string.given;
    out->bytes = string.bytes;
    out->pattern = pattern;
    out->pos = m.positions(start);
    out->endpos = m.positions(end);
    return Value::adopt(Kind::ReMatch, out);
}

// One match from byte `start`, or none.
Result<std::optional<Value>> match_at(const Value& pattern, const Subject& string,
                                      std::size_t start, std::size_t end, Anchor anchor) {
    value::CompiledPattern& program = program_of(pattern);
    if (re::makes_program(program, anchor)) {
        QV_TRY(re::charge_compile(program.source.size()));
        QV_TRY(value::charge_object(pattern.object(), program.size));
    }
    Matcher m(program, string.view(), anchor, string.ascii());
    if (!QV_TRY(m.find(start, end))) return std::nullopt;
    return QV_TRY(build_match(pattern, string, m, start, end));
}

// Every match from left to right, each handed to `each` while the matcher holds it; after an
// empty match the next may not be empty at the same place, as Python finds them. Stops after
// `count` matches (0: all).
template <typename Each>
Result<void> walk(Matcher& m, std::size_t pos, std::size_t end, std::size_t count, Each each) {
    const std::string_view text = m.text();
    bool after_empty = false;
    std::size_t found = 0;
    while (pos <= end && (count == 0 || found < count)) {
        if (!QV_TRY(m.find(pos, end, after_empty))) {
            if (!after_empty || pos >= end) break;
            if (m.bytes())
                ++pos;
            else
                unicode::decode(text, pos);
            after_empty = false;
            continue;
        }
        const auto [start, stop] = *m.span(0);
        QV_TRY(each(start, stop));
        ++found;
        after_empty = start == stop;
        pos = stop;
    }
    return {};
}

// Adds an item to a result being gathered, which must fit the memory limit as the list it
// becomes will be charged.
Result<void> gather(std::vector<Value>& items, Value item) {
    items.push_back(std::move(item));
    return builtins::check_gathered_room(value::current_heap(), items.size());
}

// The match values of a whole walk.
Result<std::vector<Value>> all_matches(const Value& pattern, const Subject& string,
                                       std::size_t count = 0, std::size_t pos = 0,
                                       std::size_t end = std::string_view::npos) {
    const std::string_view text = string.view();
    end = std::min(end, text.size());
    Matcher m(program_of(pattern), text, Anchor::None, string.ascii());
    std::vector<Value> out;
    QV_TRY(walk(m, pos, end, count, [&](std::size_t, std::size_t) -> Result<void> {
        return gather(out, QV_TRY(build_match(pattern, string, m, pos, end)));
    }));
    return out;
}

// CPython combines the flags with its own with `&`, which only ints and int-like values take.
Result<std::int64_t> flags_arg(const Value* v) {
    if (!v) return 0;
    if (!v->is(Kind::Int) && !v->is(Kind::Bool) && !v->is(Kind::BigInt) &&
        !QV_TRY(types::index_int(*v)))
        return value::raise_error(
            Exc::TypeError,
            fill("unsupported operand type(s) for &: '{}' and 'RegexFlag'", value::type_name(*v)));
    return index_arg(*v);
}

// The arguments of a pattern's or a match's method after the receiver.
Args after_receiver(const Args& args) {
    return {args.positional.subspan(1), args.keywords};
}

// CPython's TypeError for a pattern or a template that is neither str nor bytes.
std::unexpected<EvalError> not_decodable(const Value& v) {
    return value::raise_error(
        Exc::TypeError,
        fill("decoding to str: need a bytes-like object, {} found", value::type_name(v)));
}

// The searched argument: a str for a str pattern, a bytes-like value for a bytes one.
Result<Subject> string_arg(const Value& pattern, const Value& v) {
    const Value& given = classes::without_body(v);
    const bool bytes = program_of(pattern).bytes;
    if (given.is(Kind::String)) {
        if (bytes)
            return value::raise_error(Exc::TypeError,
                                      "cannot use a bytes pattern on a string-like object");
        return Subject{given, given, false};
    }
    if (!bytes_like(given))
        return value::raise_error(
            Exc::TypeError,
            fill("expected string or bytes-like object, got '{}'", value::type_name(v)));
    if (!bytes)
        return value::raise_error(Exc::TypeError,
                                  "cannot use a string pattern on a bytes-like object");
    if (given.is(Kind::Bytes)) return Subject{given, given, true};
    return Subject{given, QV_TRY(value::make_bytes(QV_TRY(bytes_arg(given)))), true};
}

} // namespace

Result<void> check_searched(const Value& pattern, const Value& string) {
    QV_TRY(string_arg(pattern, string));
    return {};
}

namespace {

// (pattern, string, flags=0) of the module functions, or (self, string, pos, endpos) of a
// pattern's method when the first argument is a compiled pattern bound as the receiver.
Result<Value> search_of(std::string_view name, Anchor anchor, const Args& args) {
    static constexpr Signature SEARCH_FUNCTION{"search", "pattern, string, flags=0",
                                               Wording::Python};
    const Bound<3> out = QV_TRY(bind<3>(SEARCH_FUNCTION.renamed(name), args));
    const Value pattern = QV_TRY(compile_pattern(*out[0], QV_TRY(flags_arg(out[2]))));
    const Subject string = QV_TRY(string_arg(pattern, *out[1]));
    auto m = QV_TRY(match_at(pattern, string, 0, string.view().size(), anchor));
    return m ? std::move(*m) : Value();
}

Result<Value> search(const Args& args) {
    return search_of("search", Anchor::None, args);
}
Result<Value> match(const Args& args) {
    return search_of("match", Anchor::Start, args);
}
Result<Value> fullmatch(const Args& args) {
    return search_of("fullmatch", Anchor::Full, args);
}

Result<Value> compile(const Args& args) {
    static constexpr Signature COMPILE{"compile", "pattern, flags=0", Wording::Python};
    const Bound<2> out = QV_TRY(bind<2>(COMPILE, args));
    return compile_pattern(*out[0], QV_TRY(flags_arg(out[1])));
}

// _scanner_pattern(phrases, flags): re.Scanner's phrases as one pattern, as CPython combines
// them: phrase k is group k + 1 and the groups of each phrase keep their own numbers (the
// engine's branch reset), each alternative marking its phrase. Its source is None. Under DEBUG
// each phrase's tree is listed as it is read.
Result<Value> scanner_pattern(const Args& args) {
    const std::vector<Value> phrases = QV_TRY(collect(args.positional[0]));
    const std::int64_t flags = QV_TRY(flags_arg(&args.positional[1]));
    const bool bytes = !phrases.empty() && classes::without_body(phrases[0]).is(Kind::Bytes);
    Translated all;
    all.flags = flags & ~DEBUG;
    all.source = "(?|";
    for (std::size_t k = 0; k < phrases.size(); ++k) {
        const Value& phrase = classes::without_body(phrases[k]);
        if (!phrase.is(bytes ? Kind::Bytes : Kind::String))
            return value::raise_error(Exc::TypeError,
                                      bytes ? "cannot use a string pattern on a bytes-like object"
                                            : "cannot use a bytes pattern on a string-like object");
        const std::string_view source =
            bytes ? value::bytes_view(phrase) : value::name_text(phrase);
        const Translated t = QV_TRY(translated_source(source, flags, bytes));
        if (flags & DEBUG) QV_TRY(print_debug(phrase, flags, true));
        all.source += fill("{}(*MARK:{})(?:{})", k ? "|" : "", k, t.source);
        all.groups = std::max(all.groups, t.groups);
    }
    all.source += ')';
    all.parents.assign(all.groups + 1, 0);
    auto compiled = QV_TRY(re::compile(std::move(all), "", bytes));
    compiled->groups = static_cast<std::uint32_t>(phrases.size());
    compiled->phrases = static_cast<std::uint32_t>(phrases.size());
    auto* p = QV_TRY(value::new_object<RePatternObject>(64 + compiled->size));
    p->flags = static_cast<std::uint32_t>(flags);
    p->compiled = std::move(compiled);
    return Value::adopt(Kind::RePattern, p);
}

// _match_pos(match, pos): a match just made, reporting `pos` as the position its search began.
Result<Value> match_pos(const Args& args) {
    args.positional[0].as<ReMatchObject>()->pos =
        static_cast<std::uint64_t>(args.positional[1].int_value());
    return args.positional[0];
}

// A group's value: its text, or None when it took no part in the match.
Result<Value> group_value(const ReMatchObject& m, std::size_t i) {
    if (!m.groups[i]) return Value();
    // A group's span counts the code points of its text.
    const MatchGroup& g = *m.groups[i];
    const std::string_view text = g.text;
    return m.bytes ? value::make_bytes(text) : value::make_str_sized(text, g.end - g.start);
}

Result<std::size_t> group_index(const ReMatchObject& m, const Value& given) {
    const Value& g = classes::without_body(given);
    if (g.is(Kind::String)) {
        for (const auto& [name, index] : *m.named) {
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

// What findall gives for one match: the text, the one group, or a tuple of the groups.
Result<Value> found_item(const Matcher& m, std::uint32_t groups) {
    auto text = [&](std::uint32_t i) { return text_value(m.bytes(), m.group_text(i)); };
    if (groups <= 1) return text(groups);
    std::vector<Value> t;
    t.reserve(groups);
    for (std::uint32_t i = 1; i <= groups; ++i) t.push_back(QV_TRY(text(i)));
    return value::make_tuple(std::move(t));
}

Result<Value> findall_in(const Value& pattern, const Subject& string, std::size_t pos,
                         std::size_t end) {
    const std::string_view text = string.view();
    Matcher m(program_of(pattern), text, Anchor::None, string.ascii());
    const std::uint32_t groups = program_of(pattern).groups;
    std::vector<Value> items;
    QV_TRY(
        walk(m, pos, std::min(end, text.size()), 0, [&](std::size_t, std::size_t) -> Result<void> {
            return gather(items, QV_TRY(found_item(m, groups)));
        }));
    return value::make_list(std::move(items));
}

Result<Value> findall(const Args& args) {
    static constexpr Signature FINDALL{"findall", "pattern, string, flags=0", Wording::Python};
    const Bound<3> out = QV_TRY(bind<3>(FINDALL, args));
    const Value pattern = QV_TRY(compile_pattern(*out[0], QV_TRY(flags_arg(out[2]))));
    return findall_in(pattern, QV_TRY(string_arg(pattern, *out[1])), 0, std::string_view::npos);
}

Result<Value> finditer(const Args& args) {
    static constexpr Signature FINDITER{"finditer", "pattern, string, flags=0", Wording::Python};
    const Bound<3> out = QV_TRY(bind<3>(FINDITER, args));
    const Value pattern = QV_TRY(compile_pattern(*out[0], QV_TRY(flags_arg(out[2]))));
    return value::make_lazy(value::LazyKind::CallableIterator,
                            QV_TRY(all_matches(pattern, QV_TRY(string_arg(pattern, *out[1])))));
}

// Appends a template's expansion, `group(i)` giving the text of group i: each piece is copied
// with the check points of a long copy and grows the buffer only as far as the memory limit
// allows, and every CHECKED_STEPS pieces are a check point, so a template of many references to
// a long group meets the time limit, cancellation and the memory limit as it is expanded.
template <typename GroupText>
Result<void> expand_into(std::string& out, const re::Template& t, GroupText&& group) {
    for (std::size_t i = 0; i < t.size(); ++i) {
        QV_TRY(value::check_step(i));
        QV_TRY(value::append_text_checked(out, t[i].literal));
        if (t[i].group >= 0)
            QV_TRY(value::append_text_checked(out, group(static_cast<std::uint32_t>(t[i].group))));
    }
    return {};
}

// A replacement template (a str, or a bytes-like value) read for the pattern's groups; a bytes
// template is read as text of one code point per byte, and its pieces are bytes again.
Result<re::Template> template_of(const Value& pattern, const Value& repl) {
    const auto& program = program_of(pattern);
    if (repl.is(Kind::String))
        return re::parse(value::name_text(repl), program.groups, *program.named);
    const std::string_view data = QV_TRY(bytes_arg(repl));
    auto parsed = re::parse(latin1_to_utf8(data), program.groups, *program.named);
    if (!parsed) return fail(with_bytes_pattern(std::move(parsed.error()), data));
    for (auto& piece : *parsed) piece.literal = utf8_to_latin1(piece.literal);
    return parsed;
}

bool is_text(const Value& v) {
    return v.is(Kind::String) || bytes_like(v);
}

// CPython joins the pieces of a result as str or bytes, whichever the pattern is, and names the
// first piece of the other kind.
std::unexpected<EvalError> not_joinable(bool bytes, std::size_t item, const Value& piece) {
    return value::raise_error(
        Exc::TypeError, fill(bytes ? "sequence item {}: expected a bytes-like object, {} found"
                                   : "sequence item {}: expected str instance, {} found",
                             item, value::type_name(piece)));
}

// A template of the other kind than the pattern fails where CPython's join fails: in sub, a
// template without groups is itself piece `item` of the result; otherwise it is joined with the
// groups' texts, and fails at its first literal (and gives the groups' text when it has none).
Result<void> check_foreign(const re::Template& t, bool bytes, std::optional<std::size_t> item,
                           const Value& repl) {
    std::size_t slot = 0;
    bool groups = false;
    std::optional<std::size_t> literal;
    for (const auto& piece : t) {
        if (!piece.literal.empty() && !literal)
            literal = slot++;
        else if (!piece.literal.empty())
            ++slot;
        if (piece.group >= 0) {
            groups = true;
            ++slot;
        }
    }
    if (!groups && item) return not_joinable(bytes, *item, repl);
    if (!literal) return {};
    const Value piece = QV_TRY(text_value(!repl.is(Kind::String), ""));
    return not_joinable(bytes, *literal, piece);
}

// CPython joins the expansion of a template with the empty slice of the searched value, which a
// memoryview cannot do.
std::unexpected<EvalError> no_join() {
    return value::raise_error(Exc::AttributeError, "'memoryview' object has no attribute 'join'");
}

bool has_groups(const re::Template& t) {
    return std::any_of(t.begin(), t.end(), [](const auto& piece) { return piece.group >= 0; });
}

// The text of sub and subn, and the number of matches replaced: `count` of them at most (all for
// 0, none when negative). With nothing replaced an exact str or bytes is its own result, as in
// CPython, and a long text is not copied.
Result<std::pair<Value, std::int64_t>> substitute(const Value& pattern, const Value& given,
                                                  const Value& target, const Value* limit) {
    // A replacement neither text nor callable is refused before the string is looked at.
    const Value& repl = classes::without_body(given);
    if (!is_text(repl)) {
        auto callable = functions::b_callable(Args{std::span<const Value>(&repl, 1), {}});
        if (!callable || !callable->bool_value()) return not_decodable(repl);
    }
    const Subject string = QV_TRY(string_arg(pattern, target));
    const bool bytes = string.bytes;
    const std::int64_t count = limit ? QV_TRY(index_arg(*limit)) : 0;
    const std::string_view text = string.view();
    std::optional<re::Template> tmpl;
    bool foreign = false; // a template of the other kind
    bool joined = false;  // a template with groups, which CPython expands by a join
    if (is_text(repl)) {
        tmpl = QV_TRY(template_of(pattern, repl));
        foreign = repl.is(Kind::String) == bytes;
        joined = has_groups(*tmpl);
    }
    auto unchanged = [&]() -> Result<std::pair<Value, std::int64_t>> {
        if (string.given.is(Kind::String) || string.given.is(Kind::Bytes))
            return std::pair{string.given, std::int64_t{0}};
        return std::pair{QV_TRY(text_value(bytes, text)), std::int64_t{0}};
    };
    if (count < 0) return unchanged();
    Matcher m(program_of(pattern), text, Anchor::None, string.ascii());
    std::string result;
    std::size_t last = 0, checked = 0;
    std::size_t items = 0; // the pieces CPython would have joined so far
    std::int64_t n = 0;
    QV_TRY(walk(m, 0, text.size(), static_cast<std::size_t>(count),
                [&](std::size_t start, std::size_t end) -> Result<void> {
                    if (start > last) ++items;
                    QV_TRY(value::append_text_checked(result, text.substr(last, start - last)));
                    if (tmpl) {
                        if (joined && string.given.is(Kind::MemoryView)) return no_join();
                        if (foreign) QV_TRY(check_foreign(*tmpl, bytes, items, repl));
                        QV_TRY(expand_into(result, *tmpl,
                                           [&](std::uint32_t g) { return m.group_text(g); }));
                        ++items;
                    } else {
                        const Value mv = QV_TRY(build_match(pattern, string, m, 0, text.size()));
                        const Value got = QV_TRY(
                            functions::call_value(repl, Args{std::span<const Value>(&mv, 1), {}}));
                        // None replaces the match by nothing, as CPython's sub allows.
                        const Value& r = classes::without_body(got);
                        if (!r.is_none()) {
                            if (bytes ? !bytes_like(r) : !r.is(Kind::String))
                                return not_joinable(bytes, items, got);
                            QV_TRY(value::append_text_checked(result, bytes ? QV_TRY(bytes_arg(r))
                                                                            : value::name_text(r)));
                            ++items;
                        }
                    }
                    if (result.size() > checked + 65536) {
                        QV_TRY(value::keep_text_room(result));
                        checked = result.size();
                    }
                    last = end;
                    ++n;
                    return {};
                }));
    if (n == 0) return unchanged();
    QV_TRY(value::append_text_checked(result, text.substr(last)));
    return std::pair{QV_TRY(text_value(bytes, result)), n};
}

// The result of sub (the pattern's kind of text) or subn (a tuple of it and the count).
Result<Value> substituted(bool with_count, std::pair<Value, std::int64_t> done) {
    if (!with_count) return std::move(done.first);
    return value::make_tuple({std::move(done.first), Value::from_int(done.second)});
}

// sub and subn(pattern, repl, string, count=0, flags=0).
template <bool WithCount>
Result<Value> sub(const Args& args) {
    static constexpr Signature SUB{WithCount ? "subn" : "sub",
                                   "pattern, repl, string, count=0, flags=0", Wording::Python};
    const Bound<5> out = QV_TRY(bind<5>(SUB, args));
    const Value pattern = QV_TRY(compile_pattern(*out[0], QV_TRY(flags_arg(out[4]))));
    return substituted(WithCount, QV_TRY(substitute(pattern, *out[1], *out[2], out[3])));
}

// Pattern.sub and Pattern.subn(repl, string, count=0).
template <bool WithCount>
Result<Value> p_sub(const Args& args) {
    static constexpr Signature SUB{WithCount ? "subn" : "sub", "repl, string, count=0",
                                   Wording::Keywords};
    const Bound<3> out = QV_TRY(bind<3>(SUB, after_receiver(args)));
    const Value& pattern = args.positional[0];
    return substituted(WithCount, QV_TRY(substitute(pattern, *out[0], *out[1], out[2])));
}

// The pieces of `target` between the matches of `pattern`, `limit` splits at most (all for 0,
// none when negative); the groups of each separator are kept.
Result<Value> split_by(const Value& pattern, const Value& target, const Value* limit) {
    const Subject string = QV_TRY(string_arg(pattern, target));
    const bool bytes = string.bytes;
    const std::int64_t maxsplit = limit ? QV_TRY(index_arg(*limit)) : 0;
    const std::string_view text = string.view();
    if (maxsplit < 0) return value::make_list({QV_TRY(text_value(bytes, text))});
    const std::uint32_t groups = program_of(pattern).groups;
    Matcher m(program_of(pattern), text, Anchor::None, string.ascii());
    std::vector<Value> items;
    std::size_t last = 0;
    QV_TRY(walk(m, 0, text.size(), static_cast<std::size_t>(maxsplit),
                [&](std::size_t start, std::size_t end) -> Result<void> {
                    QV_TRY(
                        gather(items, QV_TRY(text_value(bytes, text.substr(last, start - last)))));
                    for (std::uint32_t g = 1; g <= groups; ++g)
                        QV_TRY(gather(items, m.span(g) ? QV_TRY(text_value(bytes, m.group_text(g)))
                                                       : Value()));
                    last = end;
                    return {};
                }));
    items.push_back(QV_TRY(text_value(bytes, text.substr(last))));
    return value::make_list(std::move(items));
}

// split(pattern, string, maxsplit=0, flags=0).
Result<Value> split(const Args& args) {
    static constexpr Signature SPLIT{"split", "pattern, string, maxsplit=0, flags=0",
                                     Wording::Python};
    const Bound<4> out = QV_TRY(bind<4>(SPLIT, args));
    const Value pattern = QV_TRY(compile_pattern(*out[0], QV_TRY(flags_arg(out[3]))));
    return split_by(pattern, *out[1], out[2]);
}

// Pattern.split(string, maxsplit=0).
Result<Value> p_split(const Args& args) {
    static constexpr Signature SPLIT{"split", "string, maxsplit=0", Wording::Keywords};
    const Bound<2> out = QV_TRY(bind<2>(SPLIT, after_receiver(args)));
    return split_by(args.positional[0], *out[0], out[1]);
}

// re.purge(): forgets the compiled patterns kept for reuse.
Result<Value> purge(const Args& args) {
    static constexpr Signature PURGE{"purge", "", Wording::Python};
    QV_TRY(check(PURGE, args));
    value::dict_clear(*value::dict_body(QV_TRY(pattern_cache())));
    return Value();
}

// A backslash before each character that has a meaning in a pattern, as Python escapes; a
// bytes-like value gives bytes.
Result<Value> escape(const Args& args) {
    static constexpr Signature ESCAPE{"escape", "pattern", Wording::Python};
    const Value& given = *QV_TRY(one(ESCAPE, args));
    const Value& v = classes::without_body(given);
    if (!is_text(v)) return not_decodable(given);
    const bool bytes = !v.is(Kind::String);
    static constexpr auto SPECIAL = [] {
        std::array<bool, 256> table{};
        for (char c : std::string_view("()[]{}?*+-|^$\\.&~# \t\n\r\v\f"))
            table[static_cast<unsigned char>(c)] = true;
        return table;
    }();
    const std::string_view text = bytes ? QV_TRY(bytes_arg(v)) : value::name_text(v);
    QV_TRY(value::check_room(text.size()));
    std::string out;
    out.reserve(text.size());
    // Runs of plain bytes are copied whole; the walk is charged a chunk at a time and the
    // output checked against the memory limit as it grows.
    value::ChunkWork work;
    std::size_t room_at = 16 * value::WORK_CHUNK;
    for (std::size_t pos = 0; pos < text.size();) {
        QV_TRY(work.at(pos));
        if (out.size() >= room_at) {
            QV_TRY(value::keep_text_room(out));
            room_at = out.size() + 16 * value::WORK_CHUNK;
        }
        const std::size_t stop = std::min(text.size(), pos + value::WORK_CHUNK);
        std::size_t run = pos;
        while (run < stop && !SPECIAL[static_cast<unsigned char>(text[run])]) ++run;
        out.append(text.substr(pos, run - pos));
        for (pos = run; pos < stop && SPECIAL[static_cast<unsigned char>(text[pos])]; ++pos) {
            out += '\\';
            out += text[pos];
        }
    }
    return text_value(bytes, out);
}

// ---- methods of pattern values: (pattern, string, pos=0, endpos=len(string)) ----

struct Range {
    Value pattern;
    Subject string;
    std::size_t start;
    std::size_t end;
};

// The byte range of pos and endpos, clamped to the string as Python clamps them.
Result<Range> range_args(std::string_view name, const Args& args) {
    static constexpr Signature RANGE{"search", "string, pos=0, endpos=sys.maxsize",
                                     Wording::Keywords};
    const Bound<3> out = QV_TRY(bind<3>(RANGE.renamed(name), after_receiver(args)));
    const Subject string = QV_TRY(string_arg(args.positional[0], *out[0]));
    const std::string_view text = string.view();
    const auto length =
        static_cast<std::int64_t>(string.bytes                   ? text.size()
                                  : string.text.is(Kind::String) ? value::str_length(string.text)
                                                                 : unicode::code_point_count(text));
    auto clamp = [&](const Value* v, std::int64_t fallback) -> Result<std::int64_t> {
        if (!v) return fallback;
        const std::int64_t i = QV_TRY(index_arg(*v, true));
        return std::clamp<std::int64_t>(i < 0 ? 0 : i, 0, length);
    };
    const std::int64_t pos = QV_TRY(clamp(out[1], 0));
    const std::int64_t endpos = std::max(pos, QV_TRY(clamp(out[2], length)));
    const Positions positions(text,
                              string.bytes || static_cast<std::size_t>(length) == text.size());
    return Range{args.positional[0], string, positions.byte_of(static_cast<std::size_t>(pos)),
                 positions.byte_of(static_cast<std::size_t>(endpos))};
}

template <Anchor A>
Result<Value> p_search(const Args& args) {
    static constexpr std::string_view NAMES[] = {"search", "match", "fullmatch"};
    const Range r = QV_TRY(range_args(NAMES[static_cast<int>(A)], args));
    auto m = QV_TRY(match_at(r.pattern, r.string, r.start, r.end, A));
    return m ? std::move(*m) : Value();
}

Result<Value> p_finditer(const Args& args) {
    const Range r = QV_TRY(range_args("finditer", args));
    return value::make_lazy(value::LazyKind::CallableIterator,
                            QV_TRY(all_matches(r.pattern, r.string, 0, r.start, r.end)));
}

Result<Value> p_findall(const Args& args) {
    const Range r = QV_TRY(range_args("findall", args));
    return findall_in(r.pattern, r.string, r.start, r.end);
}

// ---- methods of match values ----

const ReMatchObject& match_of(const Args& args) {
    return *args.positional[0].as<ReMatchObject>();
}

Result<Value> m_group(const Args& args) {
    QV_TRY(check(Signature::any_positional("Match.group"), args));
    const auto& m = match_of(args);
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

// The value groups() and groupdict() give a group that took no part: `default`, or None.
Result<Value> default_arg(std::string_view name, const Args& args) {
    static constexpr Signature DEFAULT{"groups", "default=None", Wording::Keywords};
    const Bound<1> out = QV_TRY(bind<1>(DEFAULT.renamed(name), after_receiver(args)));
    return out[0] ? *out[0] : Value();
}

Result<Value> m_groups(const Args& args) {
    const auto& m = match_of(args);
    const Value fallback = QV_TRY(default_arg("groups", args));
    // The groups of a pattern of a few are gathered on the stack.
    if (m.groups.size() <= FEW_GROUPS) {
        InPlace<Value, FEW_GROUPS> t;
        for (std::size_t i = 1; i < m.groups.size(); ++i)
            t.push(m.groups[i] ? QV_TRY(group_value(m, i)) : fallback);
        return value::make_tuple_moving(t.moving());
    }
    std::vector<Value> t;
    t.reserve(m.groups.size() - 1);
    for (std::size_t i = 1; i < m.groups.size(); ++i)
        t.push_back(m.groups[i] ? QV_TRY(group_value(m, i)) : fallback);
    return value::make_tuple(std::move(t));
}

Result<Value> m_groupdict(const Args& args) {
    const auto& m = match_of(args);
    const Value fallback = QV_TRY(default_arg("groupdict", args));
    Value d = QV_TRY(value::make_dict());
    for (const auto& [name, g] : *m.named)
        QV_TRY(value::dict_set(*value::dict_body(d), QV_TRY(value::make_str(name)),
                               m.groups[g] ? QV_TRY(group_value(m, g)) : fallback));
    return d;
}

// start, end and span(group=0).
Result<std::pair<std::int64_t, std::int64_t>> span_of(std::string_view name, const Args& args) {
    const Args rest = after_receiver(args);
    QV_TRY(check(Signature(name, 0, 1, Wording::Expected), rest));
    const auto& m = match_of(args);
    const std::size_t i = rest.positional.empty() ? 0 : QV_TRY(group_index(m, rest.positional[0]));
    if (!m.groups[i]) return std::pair<std::int64_t, std::int64_t>{-1, -1};
    return std::pair{static_cast<std::int64_t>(m.groups[i]->start),
                     static_cast<std::int64_t>(m.groups[i]->end)};
}

Result<Value> m_start(const Args& args) {
    return Value::from_int(QV_TRY(span_of("Match.start", args)).first);
}
Result<Value> m_end(const Args& args) {
    return Value::from_int(QV_TRY(span_of("Match.end", args)).second);
}
Result<Value> m_span(const Args& args) {
    const auto [a, b] = QV_TRY(span_of("Match.span", args));
    return value::make_tuple({Value::from_int(a), Value::from_int(b)});
}

Result<Value> m_expand(const Args& args) {
    static constexpr Signature EXPAND{"expand", "template", Wording::Keywords};
    const Value& given = *QV_TRY(one(EXPAND, after_receiver(args)));
    const Value& text = classes::without_body(given);
    if (!is_text(text)) return not_decodable(given);
    const auto& m = match_of(args);
    const auto t = QV_TRY(template_of(m.pattern, text));
    if (m.string.is(Kind::MemoryView)) return no_join();
    if (text.is(Kind::String) == m.bytes) QV_TRY(check_foreign(t, m.bytes, std::nullopt, text));
    std::string out;
    QV_TRY(expand_into(out, t, [&](std::uint32_t g) -> std::string_view {
        return m.groups[g] ? std::string_view(m.groups[g]->text) : std::string_view();
    }));
    // The expansion is joined by the searched value's kind: a bytearray gives a bytearray.
    if (m.string.is(Kind::ByteArray)) return value::make_bytearray(std::move(out));
    return text_value(m.bytes, out);
}

constexpr Function MATCH_METHODS[] = {
    {{"re", "Match.group"}, m_group},
    {{"re", "Match.groups"}, m_groups},
    {{"re", "Match.groupdict"}, m_groupdict},
    {{"re", "Match.start"}, m_start},
    {{"re", "Match.end"}, m_end},
    {{"re", "Match.span"}, m_span},
    {{"re", "Match.expand"}, m_expand},
};

constexpr Function PATTERN_METHODS[] = {
    {{"re", "Pattern.search"}, p_search<Anchor::None>},
    {{"re", "Pattern.match"}, p_search<Anchor::Start>},
    {{"re", "Pattern.fullmatch"}, p_search<Anchor::Full>},
    {{"re", "Pattern.findall"}, p_findall},
    {{"re", "Pattern.finditer"}, p_finditer},
    {{"re", "Pattern.split"}, p_split},
    {{"re", "Pattern.sub"}, p_sub<false>},
    {{"re", "Pattern.subn"}, p_sub<true>},
    {{"re", "Pattern.scanner"}, pattern_scanner},
};

// A method of a match or a pattern called on it: the module function with the receiver first,
// as the bound partial would call it, without making one.
Result<Value> call_on_receiver(const Function& method, const Value& self, const Args& args) {
    constexpr std::size_t FEW = 6;
    const std::size_t n = args.positional.size() + 1;
    if (n > FEW) [[unlikely]] {
        std::vector<Value> many;
        many.reserve(n);
        many.push_back(self);
        many.insert(many.end(), args.positional.begin(), args.positional.end());
        return call_module_function(function_value(method), Args{many, args.keywords});
    }
    // Only the places the call fills are made and let go.
    InPlace<Value, FEW> few;
    few.push(self);
    for (const Value& v : args.positional) few.push(v);
    return call_module_function(function_value(method), Args{few.view(), args.keywords});
}

// The method of a name in a table of methods (at compile time: the kind tables are built by
// position).
template <std::size_t N>
constexpr std::size_t method_index(const Function (&methods)[N], std::string_view name) {
    for (std::size_t i = 0; i < N; ++i)
        if (methods[i].names.second.substr(methods[i].names.second.find('.') + 1) == name) return i;
    return N;
}

template <std::size_t I>
Result<Value> match_method(const Value& self, const Args& args) {
    static_assert(I < std::size(MATCH_METHODS), "no such match method");
    return call_on_receiver(MATCH_METHODS[I], self, args);
}
template <std::size_t I>
Result<Value> pattern_method(const Value& self, const Args& args) {
    static_assert(I < std::size(PATTERN_METHODS), "no such pattern method");
    return call_on_receiver(PATTERN_METHODS[I], self, args);
}

Result<std::optional<Value>> re_constant(std::string_view name) {
    if (auto flag = QV_TRY(re_flag(name))) return flag;
    if (auto scanner = QV_TRY(re_scanner_class(name))) return scanner;
    if (name == "error") return exc_type_value(Exc::ReError);
    return std::nullopt;
}

// re.Pattern and re.Match name the types of compiled patterns and matches; only compile and
// the searches make them.
template <int Which>
Result<Value> no_instances(const Args&) {
    return value::raise_error(Exc::TypeError, Which == 0 ? "cannot create 're.Pattern' instances"
                                                         : "cannot create 're.Match' instances");
}

constexpr Function RE_FUNCTIONS[] = {
    {{"re", "compile"}, compile},
    {{"re", "search"}, search},
    {{"re", "match"}, match},
    {{"re", "fullmatch"}, fullmatch},
    {{"re", "findall"}, findall},
    {{"re", "finditer"}, finditer},
    {{"re", "sub"}, sub<false>},
    {{"re", "subn"}, sub<true>},
    {{"re", "split"}, split},
    {{"re", "escape"}, escape},
    {{"re", "purge"}, purge},
    {{"re", "_scanner_pattern"}, scanner_pattern, {}, true},
    {{"re", "_match_pos"}, match_pos, {}, true},
    {{"re", "Pattern"}, no_instances<0>, "re.Pattern"},
    {{"re", "Match"}, no_instances<1>, "re.Match"},
};

// The group that closed last in the match, CPython's lastindex; 0 for none. Of the groups that
// matched, the one ending last; of those ending together, the enclosing one, which closes after
// the groups inside it, or else the later one.
std::uint32_t last_closed(const ReMatchObject& m) {
    if (m.last_group) return m.last_group;
    const std::vector<std::uint32_t>& parents = program_of(m.pattern).parents;
    auto inside = [&](std::uint32_t g, std::uint32_t outer) {
        while (g && g < parents.size()) {
            g = parents[g];
            if (g == outer) return true;
        }
        return false;
    };
    std::uint32_t best = 0;
    for (std::uint32_t g = 1; g < m.groups.size(); ++g) {
        if (!m.groups[g]) continue;
        if (!best || m.groups[g]->end > m.groups[best]->end ||
            (m.groups[g]->end == m.groups[best]->end && !inside(g, best)))
            best = g;
    }
    return best;
}

} // namespace

Result<Value> new_re_error(const Args& given) {
    static constexpr Signature INIT{"error.__init__", "self, msg, pattern=None, pos=None",
                                    Wording::Python};
    const auto [self, msg, pattern_arg, pos_arg] = QV_TRY(bind_method<4>(INIT, Value(), given));
    const Value pattern = pattern_arg ? *pattern_arg : Value();
    const Value pos = pos_arg ? *pos_arg : Value();
    if (!pattern.is_none() && !pos.is_none() && !pos.is(Kind::Int) && !pos.is(Kind::Bool))
        return value::raise_error(
            Exc::TypeError,
            fill("%d format: a real number is required, not {}", value::type_name(pos)));
    EvalError e = pattern.is(Kind::String) && (pos.is(Kind::Int) || pos.is(Kind::Bool)) &&
                          pos.int_value() >= 0 && msg->is(Kind::String)
                      ? re_error_at(value::name_text(*msg), value::name_text(pattern),
                                    static_cast<std::size_t>(pos.int_value()))
                      : re_error_given(*msg, pattern, pos);
    if (!e.is_exception()) return fail(std::move(e));
    return e.value();
}

// Attributes of match and pattern values: data, or a method bound to the value.
Result<std::optional<Value>> re_attribute(const Value& v, std::string_view name) {
    if (v.is(Kind::ReMatch)) {
        const auto* m = v.as<ReMatchObject>();
        if (name == "string") return m->string;
        if (name == "re") return m->pattern;
        if (name == "pos") return Value::from_int(static_cast<std::int64_t>(m->pos));
        if (name == "endpos") return Value::from_int(static_cast<std::int64_t>(m->endpos));
        if (name == "regs") {
            std::vector<Value> spans;
            for (const auto& g : m->groups) {
                const std::int64_t a = g ? static_cast<std::int64_t>(g->start) : -1;
                const std::int64_t b = g ? static_cast<std::int64_t>(g->end) : -1;
                spans.push_back(
                    QV_TRY(value::make_tuple({Value::from_int(a), Value::from_int(b)})));
            }
            return QV_TRY(value::make_tuple(std::move(spans)));
        }
        if (name == "lastindex" || name == "lastgroup") {
            const std::uint32_t last = last_closed(*m);
            if (!last) return Value();
            if (name == "lastindex") return Value::from_int(last);
            for (const auto& [group_name, g] : *m->named)
                if (g == last) return QV_TRY(value::make_str(group_name));
            return Value();
        }
        for (const Function& f : MATCH_METHODS) {
            if (f.names.second.substr(6) == name)
                return value::make_partial(function_value(f), {v}, {});
        }
        return std::nullopt;
    }
    const auto* p = v.as<RePatternObject>();
    if (name == "pattern") return p->pattern;
    if (name == "flags") return Value::from_int(p->flags);
    if (name == "groupindex") {
        Value d = QV_TRY(value::make_dict());
        for (const auto& [group_name, g] : *p->compiled->named)
            QV_TRY(value::dict_set(*value::dict_body(d), QV_TRY(value::make_str(group_name)),
                                   Value::from_int(g)));
        return collections::make_mappingproxy(d);
    }
    if (name == "groups") return Value::from_int(p->compiled->groups);
    for (const Function& f : PATTERN_METHODS) {
        if (f.names.second.substr(8) == name)
            return value::make_partial(function_value(f), {v}, {});
    }
    return std::nullopt;
}

const Module RE_MODULE{"re", RE_FUNCTIONS, re_constant};

} // namespace quorvane::eval::modules::re

namespace quorvane::eval::functions::methods {

void add_re_methods(MethodTable& t) {
    using modules::re::MATCH_METHODS;
    using modules::re::method_index;
    using modules::re::PATTERN_METHODS;
#define QV_MATCH_METHOD(name)                                                                      \
    t.add(Kind::ReMatch, SYM_##name,                                                               \
          modules::re::match_method<modules::re::method_index(modules::re::MATCH_METHODS, #name)>)
#define QV_PATTERN_METHOD(name)                                                                    \
    t.add(Kind::RePattern, SYM_##name,                                                             \
          modules::re::pattern_method<modules::re::method_index(modules::re::PATTERN_METHODS,      \
                                                                #name)>)
    QV_MATCH_METHOD(group);
    QV_MATCH_METHOD(groups);
    QV_MATCH_METHOD(groupdict);
    QV_MATCH_METHOD(start);
    QV_MATCH_METHOD(end);
    QV_MATCH_METHOD(span);
    QV_MATCH_METHOD(expand);
    QV_PATTERN_METHOD(search);
    QV_PATTERN_METHOD(match);
    QV_PATTERN_METHOD(fullmatch);
    QV_PATTERN_METHOD(findall);
    QV_PATTERN_METHOD(finditer);
    QV_PATTERN_METHOD(split);
    QV_PATTERN_METHOD(sub);
    QV_PATTERN_METHOD(subn);
    QV_PATTERN_METHOD(scanner);
#undef QV_MATCH_METHOD
#undef QV_PATTERN_METHOD
}

} // namespace quorvane::eval::functions::methods

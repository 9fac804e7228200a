// json: dumps and loads with the text CPython's json module writes and the errors it raises
// (JSONDecodeError "Expecting value: line 1 column 1 (char 0)"). There is no file access, so
// dump and load are not offered.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "eval/api/arguments.hpp"
#include "eval/api/core.hpp"
#include "eval/api/python_method.hpp"
#include "eval/classes/builtin_bases.hpp"
#include "eval/exceptions/exception_types.hpp"
#include "eval/functions/call.hpp"
#include "eval/functions/methods/str_text.hpp"
#include "eval/internal.hpp"
#include "eval/iterate.hpp"
#include "eval/modules/library/library_source.hpp"
#include "eval/modules/modules.hpp"
#include "eval/operators.hpp"
#include "objects/bytes_object.hpp"
#include "objects/cycle.hpp"
#include "objects/dict_body.hpp"
#include "objects/exception_value.hpp"
#include "objects/list_body.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "objects/value_convert.hpp"
#include "runtime/check_point.hpp"
#include "runtime/memory.hpp"
#include "runtime/stack.hpp"
#include "runtime/state.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"
#include "text/unicode.hpp"
#include "text/value_text.hpp"
#include "tools/resolver.hpp"
#include "types/support.hpp"
#include "types/types.hpp"

namespace quorvane::eval::modules {

namespace {

// ---- writing ----

struct WriteOptions {
    bool skipkeys = false;
    bool ensure_ascii = true;
    bool allow_nan = true;
    bool sort_keys = false;
    std::optional<std::string> indent;
    std::string item_separator = ", ";
    std::string key_separator = ": ";
    // With an indent, CPython's pure-Python encoder runs, which takes separators that are not
    // str as they are: the item separator is added to each container's line break when a
    // non-empty container begins, the key separator is a piece of the text joined at the end.
    std::optional<Value> item_separator_value;
    std::optional<Value> key_separator_value;
    Value default_fn;
};

// "\u00e9": a UTF-16 unit in four lower-case hex digits.
void write_escape(std::string& out, std::uint32_t unit) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    const char escape[6] = {'\\',
                            'u',
                            DIGITS[(unit >> 12) & 15],
                            DIGITS[(unit >> 8) & 15],
                            DIGITS[(unit >> 4) & 15],
                            DIGITS[unit & 15]};
    out.append(escape, 6);
}

// A long string is charged as it is written, an operation for every TEXT_BYTES_PER_OPERATION
// bytes, in steps of TEXT_CHUNK bytes: it meets the time limit and cancellation as a loop would,
// and the text so far is held against the memory limit.
constexpr std::size_t TEXT_CHUNK = 1 << 16;
constexpr std::size_t TEXT_BYTES_PER_OPERATION = 16;

// A byte written as it is: printable ASCII but the quote and the backslash, and without
// ensure_ascii the bytes of every non-ASCII character.
inline bool plain_json_byte(char c, bool ensure_ascii) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 0x20 && u <= 0x7e && c != '"' && c != '\\') || (u >= 0x80 && !ensure_ascii);
}

Result<void> write_string(std::string& out, std::string_view text, bool ensure_ascii) {
    out += '"';
    std::size_t pos = 0, charged_to = TEXT_CHUNK;
    while (pos < text.size()) {
        if (pos >= charged_to) [[unlikely]] {
            QV_TRY(state::current().charge_ops(TEXT_CHUNK / TEXT_BYTES_PER_OPERATION));
            QV_TRY(value::text_step(value::current_heap(), out));
            charged_to += TEXT_CHUNK;
        }
        // A run of plain bytes is copied at once, up to the next
        // charge.
        const std::size_t stop = std::min(text.size(), charged_to);
        std::size_t end = pos;
        while (end < stop && plain_json_byte(text[end], ensure_ascii)) ++end;
        if (end > pos) {
            out.append(text.data() + pos, end - pos);
            pos = end;
            continue;
        }
        const char32_t c = unicode::decode(text, pos);
        switch (c) {
        case '"': out += "\\\""; continue;
        case '\\': out += "\\\\"; continue;
        case '\n': out += "\\n"; continue;
        case '\r': out += "\\r"; continue;
        case '\t': out += "\\t"; continue;
        case '\b': out += "\\b"; continue;
        case '\f': out += "\\f"; continue;
        default: break;
        }
        if (c < 0x20 || (ensure_ascii && c > 0x7e)) {
            if (c < 0x10000) {
                write_escape(out, c);
            } else {
                const std::uint32_t v = c - 0x10000;
                write_escape(out, 0xd800 | (v >> 10));
                write_escape(out, 0xdc00 | (v & 0x3ff));
            }
            continue;
        }
        unicode::append_utf8(out, c);
    }
    out += '"';
    return {};
}

Result<void> write_float(std::string& out, double d, const WriteOptions& o) {
    if (std::isfinite(d)) {
        out += QV_TRY(value::repr(Value::from_float(d)));
        return {};
    }
    if (!o.allow_nan)
        return value::raise_error(Exc::ValueError,
                                  "Out of range float values are not JSON compliant");
    out += std::isnan(d) ? "NaN" : (d > 0 ? "Infinity" : "-Infinity");
    return {};
}

class Writer {
public:
    explicit Writer(const WriteOptions& o) : o_(o) {}

    Result<void> write(std::string& out, const Value& v, std::size_t depth) {
        return grow_stack([&] { return write_here(out, v, depth); });
    }

    // The TypeError of joining the pieces CPython's encoder made, when one is not a str.
    Result<void> check_pieces() const {
        if (!bad_piece_) return {};
        return value::raise_error(Exc::TypeError,
                                  fill("sequence item {}: expected str instance, {} found",
                                       bad_piece_->first, bad_piece_->second));
    }

private:
    // Room for a piece that may be long (a joint, a line break with a huge indent) is made
    // before it is written, beside what the writer holds.
    Result<void> append_piece(std::string& out, std::string_view piece) {
        QV_TRY(value::reserve_checked(out, out.size() + piece.size(), value::STR_BASE + held_));
        return value::append_text_checked(out, piece);
    }

    Result<void> newline(std::string& out, std::size_t depth) {
        const std::size_t indent = o_.indent->size();
        if (depth > (SIZE_MAX - 1) / std::max<std::size_t>(indent, 1))
            return value::check_room(UINT64_MAX);
        QV_TRY(
            value::reserve_checked(out, out.size() + 1 + depth * indent, value::STR_BASE + held_));
        out += '\n';
        for (std::size_t i = 0; i < depth; ++i) QV_TRY(value::append_text_checked(out, *o_.indent));
        return {};
    }

    // What goes between the items of a non-empty container at `depth`: the item separator and,
    // with an indent, the line break, added as CPython's encoder adds them when the container
    // begins (an item separator that is not a str fails there with the addition's error).
    Result<std::string> joint(std::size_t depth) {
        if (!o_.indent) return o_.item_separator;
        std::string line;
        QV_TRY(newline(line, depth));
        if (!o_.item_separator_value) return o_.item_separator + line;
        const Value joined = QV_TRY(
            binary_op(ast::Operator::Add, *o_.item_separator_value, QV_TRY(value::make_str(line))));
        if (!joined.is(Kind::String))
            return value::raise_error(
                Exc::TypeError,
                fill("can only concatenate str (not \"{}\") to str", value::type_name(joined)));
        return std::string(value::name_text(joined));
    }

    // Whether CPython's encoder writes `v` as an item of a list in the piece of its separator:
    // str, None, bool, int and float (and instances of their subclasses).
    static bool inline_item(const Value& v) {
        const Value& plain = v.is(Kind::EnumMember) ? types::detail::unwrap_enum(v) : v;
        const Value* body = classes::builtin_body(plain);
        switch ((body ? *body : plain).kind()) {
        case Kind::String:
        case Kind::None:
        case Kind::Bool:
        case Kind::Int:
        case Kind::BigInt:
        case Kind::Float: return true;
        default: return false;
        }
    }

    // The text of a key, or none when it is to be skipped.
    Result<std::optional<std::string>> key_text(const Value& k) {
        switch (k.kind()) {
        case Kind::String: return std::string(value::name_text(k));
        case Kind::Bool: return std::string(k.bool_value() ? "true" : "false");
        case Kind::None: return std::string("null");
        case Kind::Int:
        case Kind::BigInt: return QV_TRY(value::repr(k));
        case Kind::Float: {
            std::string out;
            QV_TRY(write_float(out, k.float_value(), o_));
            return out;
        }
        case Kind::EnumMember:
            if (const Value& plain = types::detail::unwrap_enum(k); !plain.is(Kind::EnumMember))
                return key_text(plain);
            [[fallthrough]];
        default:
            if (const Value* body = classes::builtin_body(k)) return key_text(*body);
            if (o_.skipkeys) return std::nullopt;
            return value::raise_error(
                Exc::TypeError,
                fill("keys must be str, int, float, bool or None, not {}", value::type_name(k)));
        }
    }

    static Result<void> too_deep() {
        return value::raise_error(Exc::RecursionError,
                                  "maximum recursion depth exceeded while encoding a JSON object");
    }

    // Containers are entered once at a time: a container met again inside itself is a cycle.
    Result<void> enter(const Value& v) {
        if (!active_.insert(v.object()).second)
            return value::raise_error(Exc::ValueError, "Circular reference detected");
        return {};
    }

    Result<void> write_sequence(std::string& out, std::span<const Value> items, std::size_t depth) {
        if (items.empty()) {
            out += "[]";
            ++pieces_;
            return {};
        }
        cycle::DepthGuard level;
        if (!level.ok()) return too_deep();
        const std::string between = QV_TRY(joint(depth + 1));
        held_ += between.size();
        out += '[';
        if (o_.indent) QV_TRY(newline(out, depth + 1));
        for (std::size_t i = 0; i < items.size(); ++i) {
            QV_TRY(value::text_step(heap_, out, held_));
            if (i) QV_TRY(append_piece(out, between));
            if (!inline_item(items[i])) ++pieces_;
            QV_TRY(write(out, items[i], depth + 1));
        }
        if (o_.indent) QV_TRY(newline(out, depth));
        held_ -= between.size();
        out += ']';
        pieces_ += o_.indent ? 2 : 1;
        return {};
    }

    // An instance of a list or tuple subclass, read as CPython's encoder reads a sequence that
    // is not exactly a list or tuple: through its own iterator, after its truth with an indent.
    Result<void> write_subclass_sequence(std::string& out, const Value& v, std::size_t depth) {
        QV_TRY(enter(v));
        // The items are gathered as a list of them is, against the limits.
        const bool read = !o_.indent || QV_TRY(truthy(v));
        const std::vector<Value> items = read ? QV_TRY(collect(v)) : std::vector<Value>();
        if (read && items.empty() && o_.indent) {
            // The indenting encoder writes the opening bracket with the first item: a true
            // sequence that gives none has only its closing line.
            QV_TRY(newline(out, depth));
            out += ']';
            pieces_ += 2;
        } else {
            QV_TRY(write_sequence(out, items, depth));
        }
        active_.erase(v.object());
        return {};
    }

    // An instance of a dict subclass with body `body`, read as CPython's encoder reads a dict
    // that is not exactly one: its items() (sorted as pairs for sort_keys), once its dict has
    // entries, or with an indent once it is true.
    Result<void> write_subclass_object(std::string& out, const Value& v, const Value& body,
                                       std::size_t depth) {
        QV_TRY(enter(v));
        std::vector<std::pair<Value, Value>> entries;
        const bool read = o_.indent ? QV_TRY(truthy(v)) : value::dict_body(body)->size() != 0;
        if (read) {
            const Value got =
                QV_TRY(functions::call_value(QV_TRY(get_attribute(v, SYM_items)), Args{}));
            std::vector<Value> items = QV_TRY(collect(got));
            if (o_.sort_keys) QV_TRY(types::sort_values(items, Value(), false));
            for (const Value& pair : items) {
                if (o_.indent) {
                    entries.push_back(QV_TRY(unpack_pair(pair)));
                    continue;
                }
                if (!pair.is(Kind::Tuple) || value::tuple_items(pair).size() != 2)
                    return value::raise_error(Exc::ValueError, "items must return 2-tuples");
                entries.emplace_back(value::tuple_items(pair)[0], value::tuple_items(pair)[1]);
            }
        }
        QV_TRY(write_entries(out, entries, !read, depth));
        active_.erase(v.object());
        return {};
    }

    Result<void> write_object(std::string& out, const Value& d, std::size_t depth) {
        std::vector<std::pair<Value, Value>> entries;
        std::size_t pos = 0;
        const value::DictEntry* e;
        while (value::dict_next(*value::dict_body(d), pos, e))
            entries.emplace_back(e->key, e->value);
        if (o_.sort_keys && !entries.empty()) {
            std::vector<Value> keys;
            for (const auto& [k, v] : entries) keys.push_back(k);
            QV_TRY(types::sort_values(keys, Value(), false));
            // Each key finds its value in the dict again (keys are distinct there); one a sort
            // comparison took out of it is looked for among the entries read before.
            std::vector<std::pair<Value, Value>> sorted;
            sorted.reserve(keys.size());
            for (const Value& k : keys) {
                if (const value::DictEntry* e = QV_TRY(value::dict_find(*value::dict_body(d), k));
                    e && e->key.same_payload(k)) {
                    sorted.emplace_back(k, e->value);
                    continue;
                }
                for (const auto& entry : entries)
                    if (entry.first.same_payload(k)) {
                        sorted.push_back(entry);
                        break;
                    }
            }
            entries = std::move(sorted);
        }
        return write_entries(out, entries, entries.empty(), depth);
    }

    // The entries of a dict, or "{}" when it is `empty`.
    Result<void> write_entries(std::string& out, std::span<const std::pair<Value, Value>> entries,
                               bool empty, std::size_t depth) {
        if (empty) {
            out += "{}";
            ++pieces_;
            return {};
        }
        cycle::DepthGuard level;
        if (!level.ok()) return too_deep();
        // The first line is begun before any key is read, as CPython begins it: a dict whose
        // keys are all skipped still has it.
        const std::string between = QV_TRY(joint(depth + 1));
        held_ += between.size();
        out += '{';
        if (o_.indent) QV_TRY(newline(out, depth + 1));
        pieces_ += o_.indent ? 2 : 1;
        bool first = true;
        for (const auto& [k, v] : entries) {
            QV_TRY(value::text_step(heap_, out, held_));
            const auto text = QV_TRY(key_text(k));
            if (!text) continue;
            if (!first) {
                QV_TRY(append_piece(out, between));
                ++pieces_;
            }
            first = false;
            QV_TRY(write_string(out, *text, o_.ensure_ascii));
            if (o_.key_separator_value && !bad_piece_)
                bad_piece_.emplace(pieces_ + 1, value::type_name(*o_.key_separator_value));
            out += o_.key_separator;
            pieces_ += 2;
            QV_TRY(write(out, v, depth + 1));
        }
        if (o_.indent) QV_TRY(newline(out, depth));
        held_ -= between.size();
        out += '}';
        pieces_ += o_.indent ? 2 : 1;
        return {};
    }

    Result<void> write_here(std::string& out, const Value& v0, std::size_t depth) {
        const Value v = QV_TRY(tools::resolve(v0));
        if (inline_item(v)) ++pieces_;
        switch (v.kind()) {
        case Kind::None: out += "null"; return {};
        case Kind::Bool: out += v.bool_value() ? "true" : "false"; return {};
        case Kind::Int: {
            char digits[24];
            const auto written = std::to_chars(digits, digits + sizeof digits, v.int_value());
            out.append(digits, written.ptr);
            return {};
        }
        case Kind::BigInt: out += QV_TRY(value::repr(v)); return {};
        case Kind::Float: return write_float(out, v.float_value(), o_);
        case Kind::String: return write_string(out, value::name_text(v), o_.ensure_ascii);
        case Kind::List:
        case Kind::Tuple: {
            QV_TRY(enter(v));
            const std::vector<Value> items = v.is(Kind::List)
                                                 ? value::list_body(v)->items
                                                 : std::vector<Value>(value::tuple_items(v).begin(),
                                                                      value::tuple_items(v).end());
            QV_TRY(write_sequence(out, items, depth));
            active_.erase(v.object());
            return {};
        }
        case Kind::Dict:
        case Kind::OrderedDict:
        case Kind::Counter:
        case Kind::DefaultDict: {
            QV_TRY(enter(v));
            QV_TRY(write_object(out, v, depth));
            active_.erase(v.object());
            return {};
        }
        case Kind::EnumMember: {
            // IntEnum and str-mixin members are written as their values.
            const Value& plain = types::detail::unwrap_enum(v);
            if (!plain.is(Kind::EnumMember)) return write_here(out, plain, depth);
            break;
        }
        default:
            // Instances of classes deriving from the types JSON writes are written as their
            // values; any other is refused, or given to `default`, as itself.
            if (const Value* body = classes::builtin_body(v)) {
                switch (body->kind()) {
                case Kind::String:
                case Kind::Int:
                case Kind::BigInt:
                case Kind::Float: return write_here(out, *body, depth);
                case Kind::List:
                case Kind::Tuple: return write_subclass_sequence(out, v, depth);
                case Kind::Dict:
                case Kind::OrderedDict:
                case Kind::DefaultDict:
                case Kind::Counter: return write_subclass_object(out, v, *body, depth);
                default: break;
                }
            }
            break;
        }
        if (o_.default_fn.is_none())
            return value::raise_error(
                Exc::TypeError,
                fill("Object of type {} is not JSON serializable", value::short_type_name(v)));
        if (v.is_object()) QV_TRY(enter(v));
        const Value replaced =
            QV_TRY(functions::call_value(o_.default_fn, Args{std::span<const Value>(&v, 1), {}}));
        QV_TRY(write(out, replaced, depth));
        if (v.is_object()) active_.erase(v.object());
        return {};
    }

    const WriteOptions& o_;
    const value::Heap* heap_ = value::current_heap();
    // Bytes the writer holds beside the text: its copy of the indent, the joints of the open
    // containers (each as large as its indentation).
    std::uint64_t held_ = o_.indent ? o_.indent->size() : 0;
    std::unordered_set<const value::Object*> active_;
    // The pieces CPython's encoder would have made so far, and the first that is not a str
    // (its place and type name).
    std::size_t pieces_ = 0;
    std::optional<std::pair<std::size_t, std::string>> bad_piece_;
};

Result<bool> flag(const Value* v, bool fallback) {
    if (!v) return fallback;
    return truthy(*v);
}

// CPython's dumps and loads pass the keywords they do not name to the encoder or decoder class,
// whose __init__ refuses them once the call's own arguments are bound: `named` are kept in
// `kept`, and the first other is the one refused.
struct Keywords {
    std::vector<Kwarg> kept;
    std::optional<std::string_view> other;
};
Keywords split_keywords(const Args& args, std::span<const std::string_view> named) {
    Keywords out;
    for (const Kwarg& k : args.keywords) {
        const std::string_view name = keyword_text(k.name);
        if (std::find(named.begin(), named.end(), name) != named.end())
            out.kept.push_back(k);
        else if (!out.other)
            out.other = name;
    }
    return out;
}
std::unexpected<EvalError> unexpected_keyword(std::string_view cls, std::string_view name) {
    return value::raise_error(
        Exc::TypeError, fill("{}.__init__() got an unexpected keyword argument '{}'", cls, name));
}

// json.JSONEncoder, whose encode() is dumps() with the encoder's options, so that a subclass's
// default() serves the values dumps cannot write; and dumps(obj, cls=...) as CPython's, which
// hands every option (and any further keyword) to the class.
const library::LibrarySource ENCODER_SOURCE = R"py(
def encoder():
    from json import dumps

    def _make_iterencode(encode):
        def _iterencode(o, _current_indent_level):
            yield encode(o)
        return _iterencode

    class JSONEncoder:
        item_separator = ', '
        key_separator = ': '

        def __init__(self, *, skipkeys=False, ensure_ascii=True, check_circular=True,
                     allow_nan=True, sort_keys=False, indent=None, separators=None,
                     default=None):
            self.skipkeys = skipkeys
            self.ensure_ascii = ensure_ascii
            self.check_circular = check_circular
            self.allow_nan = allow_nan
            self.sort_keys = sort_keys
            self.indent = indent
            if separators is not None:
                self.item_separator, self.key_separator = separators
            elif indent is not None:
                self.item_separator = ','
            if default is not None:
                self.default = default

        def default(self, o):
            raise TypeError(f'Object of type {o.__class__.__name__} '
                            f'is not JSON serializable')

        def encode(self, o):
            return dumps(o, skipkeys=self.skipkeys, ensure_ascii=self.ensure_ascii,
                         check_circular=self.check_circular, allow_nan=self.allow_nan,
                         indent=self.indent,
                         separators=(self.item_separator, self.key_separator),
                         default=self.default, sort_keys=self.sort_keys)

        # The text in one piece: a list when asked for in one shot, else a generator, as
        # CPython's encoder gives.
        def iterencode(self, o, _one_shot=False):
            if _one_shot and self.indent is None:
                return [self.encode(o)]
            return _make_iterencode(self.encode)(o, 0)

    def dumps_with_class(obj, *, skipkeys=False, ensure_ascii=True, check_circular=True,
                         allow_nan=True, cls=None, indent=None, separators=None,
                         default=None, sort_keys=False, **kw):
        return cls(skipkeys=skipkeys, ensure_ascii=ensure_ascii,
                   check_circular=check_circular, allow_nan=allow_nan, indent=indent,
                   separators=separators, default=default, sort_keys=sort_keys,
                   **kw).encode(obj)

    JSONEncoder.__module__ = 'json.encoder'
    return {'JSONEncoder': JSONEncoder, 'dumps_with_class': dumps_with_class}
)py";

Result<Value> encoder_part(std::string_view name) {
    static const library::LibraryKey KEY{"json.encoder"};
    auto found = QV_TRY(library::library_member(KEY, "encoder", ENCODER_SOURCE, name));
    return *found;
}

// dumps(obj, *, skipkeys, ensure_ascii, check_circular, allow_nan, cls, indent, separators,
// default, sort_keys).
Result<Value> dumps(const Args& args) {
    for (const Kwarg& k : args.keywords) {
        if (keyword_text(k.name) == "cls" && !k.value.is_none())
            return functions::call_value(QV_TRY(encoder_part("dumps_with_class")), args);
    }
    static constexpr Signature DUMPS{"dumps",
                                     "obj, *, skipkeys=False, ensure_ascii=True, "
                                     "check_circular=True, allow_nan=True, cls=None, indent=None, "
                                     "separators=None, default=None, sort_keys=False",
                                     Wording::Python};
    static constexpr std::string_view NAMED[] = {
        "obj", "skipkeys", "ensure_ascii", "check_circular", "allow_nan",
        "cls", "indent",   "separators",   "default",        "sort_keys"};
    const Keywords keywords = split_keywords(args, NAMED);
    Bound<10> out = QV_TRY(bind<10>(DUMPS, Args{args.positional, keywords.kept}));
    if (keywords.other) return unexpected_keyword("JSONEncoder", *keywords.other);
    WriteOptions o;
    o.skipkeys = QV_TRY(flag(out[1], false));
    o.ensure_ascii = QV_TRY(flag(out[2], true));
    o.allow_nan = QV_TRY(flag(out[4], true));
    o.sort_keys = QV_TRY(flag(out[9], false));
    if (out[6]) out[6] = &classes::without_body(*out[6]);
    if (out[6] && !out[6]->is_none()) {
        if (out[6]->is(Kind::String)) {
            o.indent = std::string(value::name_text(*out[6]));
        } else {
            // A space repeated `indent` times, as CPython makes it (with its errors).
            const Value space = QV_TRY(value::make_str(" "));
            o.indent = std::string(
                value::name_text(QV_TRY(binary_op(ast::Operator::Mult, space, *out[6]))));
        }
        o.item_separator = ",";
    }
    if (out[7] && !out[7]->is_none()) {
        // Unpacked as `item_separator, key_separator = separators`; the encoder takes the two
        // texts as its arguments 6 and 5 and checks them unless a lone str is written.
        auto walk = Walk::start(*out[7]);
        if (!walk) return fail(cannot_unpack(*out[7], std::move(walk).error()));
        Value pair[2];
        std::size_t n = 0;
        Value extra;
        while (n < 2 && QV_TRY(walk->next(pair[n]))) ++n;
        if (n < 2) return fail(not_enough_values(2, n));
        if (QV_TRY(walk->next(extra))) return fail(too_many_values(2));
        for (Value& text : pair) text = classes::without_body(text);
        if (o.indent) {
            if (!pair[0].is(Kind::String)) o.item_separator_value = pair[0];
            if (!pair[1].is(Kind::String)) o.key_separator_value = pair[1];
        } else if (!classes::without_body(*out[0]).is(Kind::String)) {
            for (const auto& [text, position] : {std::pair{&pair[1], 5}, std::pair{&pair[0], 6}})
                if (!text->is(Kind::String))
                    return value::raise_error(Exc::TypeError,
                                              fill("make_encoder() argument {} must be str, not {}",
                                                   position, argument_type_name(*text)));
        }
        if (pair[0].is(Kind::String)) o.item_separator = std::string(value::name_text(pair[0]));
        if (pair[1].is(Kind::String)) o.key_separator = std::string(value::name_text(pair[1]));
    }
    if (out[8]) o.default_fn = *out[8];
    std::string text;
    Writer writer(o);
    QV_TRY(writer.write(text, *out[0], 0));
    QV_TRY(writer.check_pieces());
    return value::make_str(text);
}

// ---- reading ----

// JSONDecodeError "{msg}: line {} column {} (char {})", positions in code points, with the
// attributes msg, doc, pos, lineno and colno a caller recovers with.
EvalError decode_error(const Value& document, std::string_view msg, std::size_t byte_pos) {
    const std::string_view doc = value::name_text(document);
    std::size_t line = 1, column = 1, chars = 0;
    for (std::size_t i = 0; i < byte_pos && i < doc.size();) {
        const char c = doc[i];
        unicode::decode(doc, i);
        ++chars;
        if (c == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    auto made = value::new_exception(
        Exc::JSONDecodeError, fill("{}: line {} column {} (char {})", msg, line, column, chars));
    if (!made) return made.error();
    auto& symbols = state::current().symbols;
    auto& attrs = value::exception_object(*made)->attrs;
    auto text = value::make_str(msg);
    if (!text) return text.error();
    attrs.set(symbols.intern("msg"), *text);
    attrs.set(symbols.intern("doc"), document);
    attrs.set(symbols.intern("pos"), Value::from_int(static_cast<std::int64_t>(chars)));
    attrs.set(symbols.intern("lineno"), Value::from_int(static_cast<std::int64_t>(line)));
    attrs.set(symbols.intern("colno"), Value::from_int(static_cast<std::int64_t>(column)));
    return EvalError::raise(*made);
}

// What loads calls instead of building the default values.
struct Hooks {
    Value object_hook;
    Value object_pairs_hook;
    Value parse_float;
    Value parse_int;
    Value parse_constant;
    bool strict = true; // control characters are refused inside strings
};

Result<Value> call_hook(const Value& hook, const Value& arg) {
    return functions::call_value(hook, Args{std::span<const Value>(&arg, 1), {}});
}

class Reader {
public:
    Reader(const Value& document, std::string_view doc, const Hooks& hooks)
        : document_(document), doc_(doc), hooks_(hooks),
          ascii_(document.is(Kind::String) && value::str_object(document)->ascii) {}

    Result<Value> document() {
        skip_space();
        Value v = QV_TRY(value_at());
        skip_space();
        if (pos_ != doc_.size()) return fail(decode_error(document_, "Extra data", pos_));
        return v;
    }

private:
    void skip_space() {
        while (pos_ < doc_.size() && (doc_[pos_] == ' ' || doc_[pos_] == '\t' ||
                                      doc_[pos_] == '\n' || doc_[pos_] == '\r'))
            ++pos_;
    }

    bool take(std::string_view word) {
        if (doc_.substr(pos_, word.size()) != word) return false;
        pos_ += word.size();
        return true;
    }

    Result<Value> value_at() {
        if (++values_ % VALUES_PER_OPERATION == 0) QV_TRY(value::charge_work(1));
        return grow_stack([&] { return value_here(); });
    }

    Result<Value> value_here() {
        if (pos_ >= doc_.size()) return fail(decode_error(document_, "Expecting value", pos_));
        const char c = doc_[pos_];
        if (c == '"') return string_at();
        if (c == '{' || c == '[') {
            // CPython's decoder recurses into containers, up to the recursion limit.
            cycle::DepthGuard depth;
            if (!depth.ok())
                return value::raise_error(
                    Exc::RecursionError,
                    fill("maximum recursion depth exceeded while decoding a JSON {} from a "
                         "unicode string",
                         c == '{' ? "object" : "array"));
            return c == '{' ? object_at() : array_at();
        }
        if (take("null")) return Value();
        if (take("true")) return Value::from_bool(true);
        if (take("false")) return Value::from_bool(false);
        for (const auto& [word, number] :
             {std::pair{"NaN", std::nan("")}, {"Infinity", HUGE_VAL}, {"-Infinity", -HUGE_VAL}}) {
            if (!take(word)) continue;
            if (hooks_.parse_constant.is_none()) return Value::from_float(number);
            return call_hook(hooks_.parse_constant, QV_TRY(value::make_str(word)));
        }
        return number_at();
    }

    Result<Value> number_at() {
        const std::size_t start = pos_;
        std::size_t p = pos_;
        bool integral = true;
        auto digits = [&] {
            const std::size_t from = p;
            while (p < doc_.size() && doc_[p] >= '0' && doc_[p] <= '9') ++p;
            return p - from;
        };
        if (p < doc_.size() && doc_[p] == '-') ++p;
        if (p < doc_.size() && doc_[p] == '0') {
            ++p;
        } else if (digits() == 0) {
            return fail(decode_error(document_, "Expecting value", start));
        }
        if (p + 1 < doc_.size() && doc_[p] == '.' && doc_[p + 1] >= '0' && doc_[p + 1] <= '9') {
            ++p;
            digits();
            integral = false;
        }
        if (p < doc_.size() && (doc_[p] == 'e' || doc_[p] == 'E')) {
            std::size_t q = p + 1;
            if (q < doc_.size() && (doc_[q] == '+' || doc_[q] == '-')) ++q;
            if (q < doc_.size() && doc_[q] >= '0' && doc_[q] <= '9') {
                p = q;
                digits();
                integral = false;
            }
        }
        pos_ = p;
        const std::string_view text = doc_.substr(start, p - start);
        const Value& hook = integral ? hooks_.parse_int : hooks_.parse_float;
        if (!hook.is_none()) return call_hook(hook, QV_TRY(value::make_str(text)));
        // A long integer goes through int() as in CPython, with its limit of digits.
        if (integral && text.size() > 18) return types::int_from_text(text, 10);
        return value::json_number(text);
    }

    Result<std::uint32_t> hex4(std::size_t at) {
        if (at + 4 > doc_.size())
            return fail(decode_error(document_, "Invalid \\uXXXX escape", at - 1));
        std::uint32_t u = 0;
        for (std::size_t i = at; i < at + 4; ++i) {
            const char c = doc_[i];
            u <<= 4;
            if (c >= '0' && c <= '9')
                u |= static_cast<std::uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                u |= static_cast<std::uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                u |= static_cast<std::uint32_t>(c - 'A' + 10);
            else
                return fail(decode_error(document_, "Invalid \\uXXXX escape", at - 1));
        }
        return u;
    }

    // The end of the run of plain characters from `at`: the first quote, backslash or control
    // character, or the end. The walk of a string from `start` is charged a chunk at a time.
    Result<std::size_t> plain_run(std::size_t at, std::size_t start, value::ChunkWork& work) const {
        while (at < doc_.size()) {
            const std::size_t stop = std::min(doc_.size(), at + value::WORK_CHUNK);
            for (; at < stop; ++at) {
                const auto c = static_cast<unsigned char>(doc_[at]);
                if (c == '"' || c == '\\' || c < 0x20) return at;
            }
            QV_TRY(work.at(at - start));
        }
        return at;
    }

    // A string without escapes is its text in the document; as CPython's decoder does, equal
    // keys of objects are one str (`memo`).
    Result<Value> string_at(std::unordered_map<std::string_view, Value>* memo = nullptr) {
        const std::size_t start = pos_++;
        value::ChunkWork work;
        const std::size_t run = QV_TRY(plain_run(pos_, start, work));
        if (run < doc_.size() && doc_[run] == '"') {
            const std::string_view text = doc_.substr(pos_, run - pos_);
            pos_ = run + 1;
            if (memo) {
                auto [at, fresh] = memo->try_emplace(text);
                if (fresh) at->second = QV_TRY(plain_str(text));
                return at->second;
            }
            return plain_str(text);
        }
        std::string out(doc_.substr(pos_, run - pos_));
        pos_ = run;
        while (true) {
            QV_TRY(work.at(pos_ - start));
            if (pos_ >= doc_.size())
                return fail(decode_error(document_, "Unterminated string starting at", start));
            const char c = doc_[pos_];
            if (c == '"') {
                ++pos_;
                return value::make_str(out);
            }
            if (static_cast<unsigned char>(c) < 0x20 && hooks_.strict)
                return fail(decode_error(document_, "Invalid control character at", pos_));
            if (c != '\\') {
                const std::size_t end = std::max(QV_TRY(plain_run(pos_, start, work)), pos_ + 1);
                out.append(doc_.substr(pos_, end - pos_));
                pos_ = end;
                continue;
            }
            if (pos_ + 1 >= doc_.size())
                return fail(decode_error(document_, "Unterminated string starting at", start));
            const char e = doc_[pos_ + 1];
            pos_ += 2;
            switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                std::uint32_t u = QV_TRY(hex4(pos_));
                pos_ += 4;
                if (u >= 0xd800 && u < 0xdc00 && doc_.substr(pos_, 2) == "\\u") {
                    const std::uint32_t low = QV_TRY(hex4(pos_ + 2));
                    if (low >= 0xdc00 && low < 0xe000) {
                        u = 0x10000 + ((u - 0xd800) << 10) + (low - 0xdc00);
                        pos_ += 6;
                    }
                }
                unicode::append_utf8(out, static_cast<char32_t>(u));
                break;
            }
            default: return fail(decode_error(document_, "Invalid \\escape", pos_ - 2));
            }
        }
    }

    Result<Value> array_at() {
        ++pos_;
        Value list = QV_TRY(value::make_list());
        skip_space();
        if (pos_ < doc_.size() && doc_[pos_] == ']') {
            ++pos_;
            return list;
        }
        while (true) {
            skip_space();
            QV_TRY(value::list_append(*value::list_body(list), QV_TRY(value_at())));
            skip_space();
            if (pos_ < doc_.size() && doc_[pos_] == ']') {
                ++pos_;
                return list;
            }
            if (pos_ >= doc_.size() || doc_[pos_] != ',')
                return fail(decode_error(document_, "Expecting ',' delimiter", pos_));
            ++pos_;
        }
    }

    // The object's value: the pairs hook's result, the object hook's, or the dict.
    Result<Value> finish_object(Value dict, std::vector<Value> pairs) {
        if (!hooks_.object_pairs_hook.is_none())
            return call_hook(hooks_.object_pairs_hook, QV_TRY(value::make_list(std::move(pairs))));
        if (!hooks_.object_hook.is_none()) return call_hook(hooks_.object_hook, dict);
        return dict;
    }

    Result<Value> object_at() {
        ++pos_;
        Value dict = QV_TRY(value::make_dict());
        std::vector<Value> pairs;
        const bool keep_pairs = !hooks_.object_pairs_hook.is_none();
        skip_space();
        if (pos_ < doc_.size() && doc_[pos_] == '}') {
            ++pos_;
            return finish_object(std::move(dict), std::move(pairs));
        }
        while (true) {
            skip_space();
            if (pos_ >= doc_.size() || doc_[pos_] != '"')
                return fail(decode_error(
                    document_, "Expecting property name enclosed in double quotes", pos_));
            Value key = QV_TRY(string_at(&keys_));
            skip_space();
            if (pos_ >= doc_.size() || doc_[pos_] != ':')
                return fail(decode_error(document_, "Expecting ':' delimiter", pos_));
            ++pos_;
            skip_space();
            Value item = QV_TRY(value_at());
            if (keep_pairs)
                pairs.push_back(QV_TRY(value::make_tuple({std::move(key), std::move(item)})));
            else
                QV_TRY(value::dict_set(*value::dict_body(dict), std::move(key), std::move(item)));
            skip_space();
            if (pos_ < doc_.size() && doc_[pos_] == '}') {
                ++pos_;
                return finish_object(std::move(dict), std::move(pairs));
            }
            if (pos_ >= doc_.size() || doc_[pos_] != ',')
                return fail(decode_error(document_, "Expecting ',' delimiter", pos_));
            ++pos_;
        }
    }

    Result<Value> plain_str(std::string_view text) const {
        return ascii_ ? value::make_str_sized(text, text.size()) : value::make_str(text);
    }

    const Value& document_;
    std::string_view doc_;
    const Hooks& hooks_;
    bool ascii_;
    std::size_t pos_ = 0;
    // The values read, charged one operation per VALUES_PER_OPERATION: a document of millions
    // of small values is one call.
    static constexpr std::size_t VALUES_PER_OPERATION = 8;
    std::size_t values_ = 0;
    std::unordered_map<std::string_view, Value> keys_; // the keys read, by their text
};

// The encoding of a JSON document given as bytes, as CPython's json.detect_encoding reads it:
// a byte-order mark, else the zero bytes of an ASCII first character in UTF-16 or UTF-32.
std::string_view detect_encoding(std::string_view b) {
    auto starts = [&](std::string_view prefix) { return b.starts_with(prefix); };
    using namespace std::string_view_literals;
    if (starts("\x00\x00\xFE\xFF"sv) || starts("\xFF\xFE\x00\x00"sv)) return "utf-32";
    if (starts("\xFE\xFF"sv) || starts("\xFF\xFE"sv)) return "utf-16";
    if (starts("\xEF\xBB\xBF"sv)) return "utf-8-sig";
    if (b.size() >= 4) {
        if (!b[0]) return b[1] ? "utf-16-be" : "utf-32-be";
        if (!b[1]) return b[2] || b[3] ? "utf-16-le" : "utf-32-le";
    } else if (b.size() == 2) {
        if (!b[0]) return "utf-16-be";
        if (!b[1]) return "utf-16-le";
    }
    return "utf-8";
}

// loads(s, *, cls, object_hook, parse_float, parse_int, parse_constant, object_pairs_hook,
// strict): s is a str, or UTF-8 bytes.
Result<Value> loads(const Args& args) {
    static constexpr Signature LOADS{"loads",
                                     "s, *, cls=None, object_hook=None, parse_float=None, "
                                     "parse_int=None, parse_constant=None, "
                                     "object_pairs_hook=None, strict=True",
                                     Wording::Python};
    static constexpr std::string_view NAMED[] = {"s",
                                                 "cls",
                                                 "object_hook",
                                                 "parse_float",
                                                 "parse_int",
                                                 "parse_constant",
                                                 "object_pairs_hook",
                                                 "strict"};
    const Keywords keywords = split_keywords(args, NAMED);
    const Bound<8> out = QV_TRY(bind<8>(LOADS, Args{args.positional, keywords.kept}));
    if (keywords.other) return unexpected_keyword("JSONDecoder", *keywords.other);
    const Value& s = classes::without_body(*out[0]);
    // Bytes are decoded in the encoding they show, without their byte-order mark; a str may not
    // begin with one.
    static constexpr std::string_view BOM = "\xEF\xBB\xBF";
    Value document;
    if (s.is(Kind::String)) {
        if (value::name_text(s).starts_with(BOM))
            return fail(decode_error(s, "Unexpected UTF-8 BOM (decode using utf-8-sig)", 0));
        document = s;
    } else if (s.is(Kind::Bytes) || s.is(Kind::ByteArray)) {
        std::string_view bytes = s.is(Kind::Bytes)
                                     ? value::bytes_view(s)
                                     : std::string_view(s.as<value::ByteArrayBody>()->bytes);
        std::string_view encoding = detect_encoding(bytes);
        if (encoding == "utf-8-sig") {
            bytes.remove_prefix(BOM.size());
            encoding = "utf-8";
        }
        document = QV_TRY(functions::methods::decode_bytes(bytes, encoding, "surrogatepass"));
    } else
        return value::raise_error(Exc::TypeError,
                                  fill("the JSON object must be str, bytes or bytearray, not {}",
                                       value::short_type_name(*out[0])));
    Hooks hooks;
    Value* slots[] = {&hooks.object_hook, &hooks.parse_float, &hooks.parse_int,
                      &hooks.parse_constant, &hooks.object_pairs_hook};
    for (std::size_t i = 0; i < 5; ++i) {
        if (out[i + 2]) *slots[i] = *out[i + 2];
    }
    if (out[7]) hooks.strict = QV_TRY(truthy(*out[7]));
    return Reader(document, value::name_text(document), hooks).document();
}

Result<std::optional<Value>> json_constant(std::string_view name) {
    if (name == "JSONDecodeError") return exc_type_value(Exc::JSONDecodeError);
    if (name == "JSONEncoder") return QV_TRY(encoder_part(name));
    return std::nullopt;
}

constexpr Function JSON_FUNCTIONS[] = {
    {{"json", "dumps"}, dumps},
    {{"json", "loads"}, loads},
};

} // namespace

Result<Value> new_json_decode_error(const Args& given) {
    static constexpr Signature INIT{"JSONDecodeError.__init__", "self, msg, doc, pos",
                                    Wording::Python};
    const auto [self, msg, doc_arg, pos] = QV_TRY(bind_method<4>(INIT, Value(), given));
    const Value args[] = {*msg, *doc_arg, *pos};
    const Value& doc = classes::without_body(args[1]);
    if (!doc.is(Kind::String) || !args[2].is(Kind::Int) || args[2].int_value() < 0)
        return value::raise_error(Exc::TypeError,
                                  "JSONDecodeError() takes a str document and an int position");
    // The position counts code points; the error is built from a byte offset.
    const std::string_view text = value::name_text(doc);
    std::size_t byte = 0;
    for (std::int64_t n = args[2].int_value(); n > 0 && byte < text.size(); --n)
        unicode::decode(text, byte);
    EvalError e = decode_error(doc, QV_TRY(value::str(args[0])), byte);
    if (!e.is_exception()) return fail(std::move(e));
    return e.value();
}

const Module JSON_MODULE{"json", JSON_FUNCTIONS, json_constant};

} // namespace quorvane::eval::modules

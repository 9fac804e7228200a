/*
 * Produces the text repr() and str() give for a value, and the type names that messages show.
 * write_repr and write_str resolve a pending proxy, offer values of user classes to the hooks, and
 * then write the built-in text by kind. Kinds that hold other values go through a depth guard to a
 * writer of their own, which calls write_repr again for what it holds; the rest are written by
 * write_leaf_repr. The whole walk appends to one string, and a failure stops it with the text so
 * far left there. type_name serves the writers as well as outside callers.
 */
#include "text/value_text.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <vector>

#include "numeric/bigint.hpp"
#include "numeric/bigint_work.hpp"
#include "numeric/decimal_arith.hpp"
#include "numeric/float_text.hpp"
#include "objects/array_body.hpp"
#include "objects/bytes_object.hpp"
#include "objects/callable_wrappers.hpp"
#include "objects/chainmap_body.hpp"
#include "objects/chainmap_view.hpp"
#include "objects/class_object.hpp"
#include "objects/cycle.hpp"
#include "objects/datetime_value.hpp"
#include "objects/deque_body.hpp"
#include "objects/descriptor_objects.hpp"
#include "objects/dict_body.hpp"
#include "objects/exception_value.hpp"
#include "objects/function_object.hpp"
#include "objects/generator_object.hpp"
#include "objects/hash_digest.hpp"
#include "objects/iterator_object.hpp"
#include "objects/lazy_iterator.hpp"
#include "objects/lazy_proxy_object.hpp"
#include "objects/list_body.hpp"
#include "objects/name_pair.hpp"
#include "objects/number_objects.hpp"
#include "objects/range_slice.hpp"
#include "objects/re_objects.hpp"
#include "objects/set_body.hpp"
#include "objects/slots.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "objects/value_equal.hpp"
#include "objects/value_hooks.hpp"
#include "objects/value_key.hpp"
#include "runtime/check_point.hpp"
#include "runtime/memory.hpp"
#include "runtime/stack.hpp"
#include "text/fill.hpp"
#include "text/slot_wrappers.hpp"
#include "text/str_repr.hpp"
#include "text/unicode.hpp"
#include "types/array_items.hpp"
#include "types/types.hpp"

namespace quorvane::value {

namespace {

// The text of sys.stdin, sys.stdout and sys.stderr, the markers the sys module gives for its
// streams, as CPython shows its text streams; empty for other names.
std::string_view stream_text(std::string_view name) {
    if (name == "sys.stdout")
        return "<_io.TextIOWrapper name='<stdout>' mode='w' encoding='utf-8'>";
    if (name == "sys.stderr")
        return "<_io.TextIOWrapper name='<stderr>' mode='w' encoding='utf-8'>";
    if (name == "sys.stdin") return "<_io.TextIOWrapper name='<stdin>' mode='r' encoding='utf-8'>";
    return {};
}

} // namespace

namespace {

// An object's address as CPython shows it in default reprs: its id in hexadecimal.
void write_address(std::string& out, const Value& v, std::string_view lead = " at 0x") {
    out += lead;
    char hex[16];
    // The mask clears the top bit, so the number prints without a sign and fits the 16 hexadecimal
    // digits of the buffer. to_chars writes no terminator, so the digits are appended by their end
    // pointer.
    const auto id = identity_number(v) & INT64_MAX;
    out.append(hex, std::to_chars(hex, hex + sizeof hex, id, 16).ptr);
}

// type's own methods that are no slots (`type.mro`): method descriptors, unbound.
bool is_type_method(const BoundMethodObject& m) {
    const std::string_view method = m.method;
    // The receiver has to be `type` itself: with `int` as the receiver, `mro` is a bound method
    // and is left to the later tests of write_bound_method_repr.
    return m.function.is_none() &&
           (method == "mro" || method == "__instancecheck__" || method == "__subclasscheck__") &&
           m.receiver.is(Kind::BuiltinName) && name_text(m.receiver) == "type";
}

// For an instance or an exception type_name gives the name of its own class, which is no key for
// is_slot_method; what these have as slot wrappers is what is_object_slot lists.
bool is_slot_wrapper(const Value& receiver, std::string_view method) {
    if (!receiver.is(Kind::Instance) && !receiver.is(Kind::Exception))
        return is_slot_method(type_name(receiver), method);
    return is_object_slot(method);
}

// A str or bytes longer than this has the length of its repr found first, and refused before
// it is written when that passes the memory limit: the repr may be several times the text.
constexpr std::size_t LONG_TEXT = 64 * 1024;

// The repr of a str or bytes longer than LONG_TEXT, made in pieces of about LONG_TEXT bytes (cut
// between code points of a str): its length is found first and held against the memory limit,
// and each pass over the text is charged as work while it goes.
Result<void> append_long_repr(std::string& out, std::string_view text, bool bytes,
                              bool bytearray = false) {
    // The quote comes from the whole text, before it is cut. A piece alone could choose
    // differently: with a single quote in the first piece and a double quote in the second, the
    // first would pick double quotes, while the whole text takes single ones.
    const char quote = text::repr_quote(text);
    // Runs twice, once to measure and once to write. Both passes cut at the same places and use
    // the same escapes, so the measured size is the size written.
    auto each_piece = [&](auto&& piece) -> Result<void> {
        value::ChunkWork work;
        for (std::size_t pos = 0; pos < text.size();) {
            QV_TRY(work.at(pos));
            std::size_t end = std::min(text.size(), pos + LONG_TEXT);
            // Moves the cut past continuation bytes, so that a str's character is not split into
            // two malformed halves. Bytes can be cut anywhere, since each one is escaped by
            // itself.
            while (!bytes && end < text.size() &&
                   (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
                ++end;
            piece(text.substr(pos, end - pos));
            pos = end;
        }
        return work.at(text.size());
    };
    // The quotes take two bytes, and the b prefix of bytes a third.
    std::size_t size = bytes ? 3 : 2;
    QV_TRY(each_piece([&](std::string_view p) {
        size += bytes ? text::repr_bytes_body_size(p, quote, bytearray)
                      : text::repr_str_body_size(p, quote);
    }));
    // `out` may already hold the text of outer containers, so the reservation is for that text and
    // this repr together. It comes before the first byte is written, so a refusal leaves `out` as
    // it was.
    QV_TRY(reserve_checked(out, out.size() + size));
    if (bytes) out.push_back('b');
    out.push_back(quote);
    QV_TRY(each_piece([&](std::string_view p) {
        if (bytes)
            text::append_repr_bytes_body(out, p, quote, bytearray);
        else
            text::append_repr_str_body(out, p, quote);
    }));
    out.push_back(quote);
    return {};
}

constexpr std::string_view REPR_TOO_DEEP =
    "maximum recursion depth exceeded while getting the repr of an object";
constexpr std::string_view STR_TOO_DEEP =
    "maximum recursion depth exceeded while getting the str of an object";

// One level of a text walk into the values a value holds. Every kind whose text holds other
// values writes them through here: the level is counted against the recursion limit as
// CPython's frames would be, failing with `too_deep`; it is charged as an operation, so a walk
// over shared substructure (an exception holding the level below twice) meets the limits as
// it goes; and the walk continues on a fresh stack segment when the current one runs low.
template <typename F>
Result<void> nested_text(std::string_view too_deep, F&& write) {
    // The guard lives until `write` has returned, so the level stays counted while everything
    // nested below it is written.
    cycle::DepthGuard depth;
    if (!depth.ok()) return raise_error(Exc::RecursionError, std::string(too_deep));
    QV_TRY(depth.charge(1));
    return grow_stack(std::forward<F>(write));
}

// Null when there is no current heap, or when the heap has no hooks. Callers test the table first
// and then the hook they want, since either may be absent.
const ValueHooks* hooks() {
    const Heap* h = current_heap();
    return h ? h->hooks : nullptr;
}

// The items must stay in place for the whole call, because write_repr may run user code. Callers
// pass a tuple's items or a vector that user code cannot reach, not the storage of a list that can
// change.
Result<void> write_items(std::string& out, std::span<const Value> items) {
    const Heap* h = current_heap();
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Comes before each item, so a container of very many small values can be stopped between
        // two of them and not only at its end.
        QV_TRY(text_step(h, out));
        if (i) out += ", ";
        QV_TRY(write_repr(out, items[i]));
    }
    return {};
}

// The elements are copied out first: writing one may run user code that changes the container.
Result<void> write_dict_entries(std::string& out, const DictBody& d) {
    std::vector<std::pair<Value, Value>> entries;
    entries.reserve(d.size());
    std::size_t pos = 0;
    const DictEntry* e;
    while (dict_next(d, pos, e)) entries.emplace_back(e->key, e->value);
    // The dict is not read again from here on: a key's or a value's repr may insert into it or
    // clear it, while `entries` still holds what is left to write.
    const Heap* h = current_heap();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        QV_TRY(text_step(h, out));
        if (i) out += ", ";
        QV_TRY(write_repr(out, entries[i].first));
        out += ": ";
        QV_TRY(write_repr(out, entries[i].second));
    }
    return {};
}

// Gives the elements in the order of the set's table. The callers test the returned vector for
// emptiness and write from it, so they do not go back to a set that user code may have changed.
std::vector<Value> set_elements(const SetBody& s) {
    std::vector<Value> items;
    items.reserve(s.table.size());
    std::size_t pos = 0;
    const Value* item;
    while (set_next(s, pos, item)) items.push_back(*item);
    return items;
}

std::string_view class_name(const Value& cls) {
    return cls.as<ClassObject>()->name;
}

// The part after the last dot of a dotted builtin name ("json.decoder.JSONDecodeError").
std::string_view short_name(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? name : name.substr(dot + 1);
}

// Each keyword starts with a comma, so something must already stand inside the parentheses: the
// function of a partial, or the method name of a methodcaller. Names are written bare and values
// as reprs, as in `, key=1`.
Result<void> write_keywords(std::string& out, const std::vector<std::pair<Value, Value>>& kw) {
    for (const auto& [name, value] : kw) {
        out += ", ";
        out += name_text(name);
        out += '=';
        QV_TRY(write_repr(out, value));
    }
    return {};
}

Result<void> write_datetime_str(std::string& out, const Value& v) {
    write_date(out, datetime_date(v));
    out += ' ';
    write_time_of_day(out, datetime_us(v));
    // A datetime without an offset ends after its time of day. Finding the offset can fail, and
    // the date and time are then already in `out`.
    if (const auto offset = QV_TRY(utc_offset(v))) write_tz_offset(out, *offset);
    return {};
}

// ", s, us" as datetime and time reprs add them.
void write_seconds_parts(std::string& out, std::int64_t us_of_day) {
    const std::int64_t s = us_of_day / US_PER_SECOND % 60;
    const std::int64_t micro = us_of_day % US_PER_SECOND;
    // Zero seconds are written when microseconds follow, or the microseconds would stand in the
    // seconds' place: 0 seconds and 5 microseconds give `, 0, 5`, 30 seconds alone give `, 30`,
    // and a full minute gives nothing.
    if (s || micro) out += fill(", {}", s);
    if (micro) out += fill(", {}", micro);
}

void write_pattern_flags(std::string& out, std::uint32_t flags, bool str_pattern) {
    static constexpr std::array<std::pair<std::uint32_t, std::string_view>, 8> NAMES = {{
        {1, "re.TEMPLATE"},
        {2, "re.IGNORECASE"},
        {4, "re.LOCALE"},
        {8, "re.MULTILINE"},
        {16, "re.DOTALL"},
        {32, "re.UNICODE"},
        {64, "re.VERBOSE"},
        {128, "re.DEBUG"},
    }};
    // For a str pattern with flags 34 this leaves 2, and only re.IGNORECASE is shown. A bytes
    // pattern keeps the bit.
    if (str_pattern) flags &= ~32u; // UNICODE is the default of str patterns
    std::string text;
    for (auto [bit, name] : NAMES) {
        if (flags & bit) {
            if (!text.empty()) text += '|';
            text += name;
            // Each named bit is taken out, so what remains after the loop and the ASCII test is
            // the bits without a name.
            flags &= ~bit;
        }
    }
    // ASCII is handled after the table, so it follows the other names: 266 is 256 + 8 + 2 and
    // gives `re.IGNORECASE|re.MULTILINE|re.ASCII`.
    if (flags & 256) {
        if (!text.empty()) text += '|';
        text += "re.ASCII";
        flags &= ~256u;
    }
    // Bits without a name are kept visible as one hexadecimal number: 512 alone gives `0x200`.
    if (flags) {
        if (!text.empty()) text += '|';
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%x", flags);
        text += hex;
    }
    // The comma belongs to the flags, so a pattern with none to show ends right after its text:
    // `re.compile('a')`.
    if (!text.empty()) out += ", " + text;
}

// The order of two counts that compare without user code: numbers, or two strs.
std::optional<int> compare_counts(const Value& a, const Value& b) {
    if (a.is(Kind::String) && b.is(Kind::String)) {
        const int c = str_view(a).compare(str_view(b));
        // Brings the result to -1, 0 or 1. Comparing the bytes of UTF-8 gives the order of the
        // code points, which is how Python orders strs.
        return (c > 0) - (c < 0);
    }
    return compare_numbers(a, b);
}

// Counter shows its entries by count, highest first, as most_common() orders them; counts
// that do not compare with each other leave insertion order, as CPython falls back to it.
Result<void> write_counter(std::string& out, const DictBody& d) {
    std::vector<std::pair<Value, Value>> entries;
    std::size_t pos = 0;
    const DictEntry* e;
    while (dict_next(d, pos, e)) entries.emplace_back(e->key, e->value);
    bool comparable = true;
    for (const auto& entry : entries) {
        // The first count stands for all of them: a str there orders only with strs, a number only
        // with numbers. One empty answer must rule out the sort, because its comparison
        // dereferences the result without testing it.
        if (!compare_counts(entries.front().second, entry.second)) comparable = false;
    }
    if (comparable) {
        std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
            // The arguments are swapped to put higher counts first, and the stable sort keeps
            // equal counts in insertion order: a:1, b:3, c:1 is shown as b, a, c.
            return *compare_counts(b.second, a.second) < 0;
        });
    }
    out += "Counter({";
    const Heap* h = current_heap();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        QV_TRY(text_step(h, out));
        if (i) out += ", ";
        QV_TRY(write_repr(out, entries[i].first));
        out += ": ";
        QV_TRY(write_repr(out, entries[i].second));
    }
    out += "})";
    return {};
}

Result<void> write_exception_repr(std::string& out, const Value& v) {
    const auto* e = exception_object(v);
    // The class is shown without its module. The arguments are written as a list of items and not
    // as a tuple's repr, so a single one has no trailing comma: `ValueError('x')`.
    out += short_name(exception_type_name(*e));
    out += '(';
    QV_TRY(write_items(out, tuple_items(e->args)));
    out += ')';
    return {};
}

void write_enum_name(std::string& out, const EnumMemberObject& m) {
    out += class_name(m.cls);
    out += '.';
    out += m.name;
}

// The text of the containers of the less common kinds, apart from write_container_body so that
// nested lists, dicts and sets stack small frames.
[[gnu::noinline]] Result<void> write_other_container(std::string& out, const Value& v) {
    // Called with the mark against self-reference already set, by write_container_body for the
    // containers and by write_view_repr for views, except for a view without a heap. A kind that
    // is not listed writes nothing.
    switch (v.kind()) {
    case Kind::OrderedDict: {
        const DictBody& d = *dict_body(v);
        if (d.size() == 0) {
            out += "OrderedDict()";
            return {};
        }
        // Copied out for the same reason as in write_dict_entries. The entries are written as
        // pairs in a list here, so that function cannot be used: {1: 2} gives `OrderedDict([(1,
        // 2)])`.
        std::vector<std::pair<Value, Value>> entries;
        std::size_t pos = 0;
        const DictEntry* e;
        while (dict_next(d, pos, e)) entries.emplace_back(e->key, e->value);
        out += "OrderedDict([";
        const Heap* h = current_heap();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            QV_TRY(text_step(h, out));
            if (i) out += ", ";
            out += '(';
            QV_TRY(write_repr(out, entries[i].first));
            out += ", ";
            QV_TRY(write_repr(out, entries[i].second));
            out += ')';
        }
        out += "])";
        return {};
    }
    case Kind::Counter:
        if (dict_body(v)->size() == 0) {
            out += "Counter()";
            return {};
        }
        return write_counter(out, *dict_body(v));
    case Kind::DefaultDict: {
        const auto* d = static_cast<const DefaultDictBody*>(dict_body(v));
        out += "defaultdict(";
        // The factory's repr may run user code, and the entries are copied only after it, so they
        // show the dict as that code left it.
        QV_TRY(write_repr(out, d->factory));
        out += ", {";
        QV_TRY(write_dict_entries(out, *d));
        out += "})";
        return {};
    }
    case Kind::DictView: {
        if (dict_view_chain(v)) {
            // KeysView(ChainMap({...})): the view names the mapping it reads.
            out += type_name(v);
            out += '(';
            QV_TRY(write_repr(out, chain_view_map(v)));
            out += ')';
            return {};
        }
        const DictBody& d = *dict_body(v);
        const DictViewKind view = dict_view_kind(v);
        std::vector<std::pair<Value, Value>> entries;
        std::size_t pos = 0;
        const DictEntry* e;
        while (dict_next(d, pos, e)) entries.emplace_back(e->key, e->value);
        out += type_name(v);
        out += "([";
        const Heap* h = current_heap();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            QV_TRY(text_step(h, out));
            if (i) out += ", ";
            // The three kinds of view share the loop. For {1: 2}, items write both halves in
            // parentheses, `dict_items([(1, 2)])`, keys skip the value, `dict_keys([1])`, and
            // values skip the key, `dict_values([2])`.
            if (view == DictViewKind::Items) out += '(';
            if (view != DictViewKind::Values) QV_TRY(write_repr(out, entries[i].first));
            if (view == DictViewKind::Items) out += ", ";
            if (view != DictViewKind::Keys) QV_TRY(write_repr(out, entries[i].second));
            if (view == DictViewKind::Items) out += ')';
        }
        out += "])";
        return {};
    }
    case Kind::Deque: {
        const auto* d = v.as<DequeBody>();
        // A copy, both because user code may change the deque during the walk and because
        // write_items needs the items in one contiguous block.
        const std::vector<Value> items(d->items.begin(), d->items.end());
        out += "deque([";
        QV_TRY(write_items(out, items));
        out += ']';
        // Shown only for a bounded deque, after the closing bracket: `deque([1, 2], maxlen=3)`.
        if (d->maxlen) out += fill(", maxlen={}", *d->maxlen);
        out += ')';
        return {};
    }
    case Kind::ChainMap: {
        const std::vector<Value> maps = chain_maps(v);
        out += "ChainMap(";
        QV_TRY(write_items(out, maps));
        out += ')';
        return {};
    }
    default: return {};
    }
}

// A view met again inside its own text is written ..., its dict in full: the views in
// progress are kept by the heap apart from the dict's mark, by dict and kind of view.
Result<void> write_view_repr(std::string& out, const Value& v) {
    Heap* h = current_heap();
    // Without a heap there is no list of open views to search, so the view is written without the
    // check.
    if (!h) return write_other_container(out, v);
    const std::pair<const Object*, std::uint16_t> view{v.object(), v.aux16()};
    auto& open = h->views_in_repr;
    if (std::find(open.begin(), open.end(), view) != open.end()) {
        out += "...";
        return {};
    }
    open.push_back(view);
    // The result is held and not passed to QV_TRY, so that the view is taken off the list on
    // failure as well. If it stayed, the next repr of the same view would show only `...`. Views
    // opened meanwhile have been popped by then, so the last entry is this one.
    Result<void> written = write_other_container(out, v);
    open.pop_back();
    return written;
}

// Containers whose text nests: a self-containing one is written as [...], {...} or ..., a
// defaultdict met again with its factory before the {...} its dict part writes, and very deep
// nesting fails as CPython's recursion limit makes it fail.
Result<void> write_container_body(std::string& out, const Value& v) {
    // Views branch off before the guard because a view's object is its dict: the guard would take
    // the dict's own mark, and a dict met inside its view would be cut to `{...}`.
    if (v.is(Kind::DictView)) return write_view_repr(out, v);
    cycle::ReprGuard guard(v.object());
    if (!guard.entered()) {
        // Reached when the container is already being written further up. For a list that holds 1
        // and itself, the outer call writes the brackets and the 1, and the inner one ends here:
        // `[1, [...]]`.
        switch (v.kind()) {
        case Kind::List: out += "[...]"; break;
        case Kind::Deque: out += "[...]"; break;
        case Kind::Set: out += "set(...)"; break;
        case Kind::ChainMap:
        case Kind::OrderedDict: out += "..."; break;
        case Kind::DefaultDict:
            out += "defaultdict(";
            QV_TRY(write_repr(out, static_cast<const DefaultDictBody*>(dict_body(v))->factory));
            out += ", {...})";
            break;
        default: out += "{...}"; break;
        }
        return {};
    }
    switch (v.kind()) {
    case Kind::List: {
        // A copy, since write_items keeps a span over the items, and an append to the list by a
        // user's repr could move its storage away under that span.
        const std::vector<Value> items = list_body(v)->items;
        out += '[';
        QV_TRY(write_items(out, items));
        out += ']';
        return {};
    }
    case Kind::Dict:
        out += '{';
        QV_TRY(write_dict_entries(out, *dict_body(v)));
        out += '}';
        return {};
    case Kind::Set: {
        const std::vector<Value> items = set_elements(*set_body(v));
        // An empty set needs its own text, because `{}` is the repr of an empty dict.
        if (items.empty()) {
            out += "set()";
            return {};
        }
        out += '{';
        QV_TRY(write_items(out, items));
        out += '}';
        return {};
    }
    default: return write_other_container(out, v);
    }
}

// The kinds whose text holds no other value, or only values of bounded depth (a range's ints, a
// datetime's tzinfo); the others are write_plain_repr's.
[[gnu::noinline]] Result<void> write_leaf_repr(std::string& out, const Value& v) {
    switch (v.kind()) {
    case Kind::None: out += "None"; return {};
    case Kind::NotImplemented: out += "NotImplemented"; return {};
    case Kind::Ellipsis: out += "Ellipsis"; return {};
    case Kind::Bool: out += v.bool_value() ? "True" : "False"; return {};
    case Kind::Int: out += std::to_string(v.int_value()); return {};
    case Kind::BigInt:
        // The charge comes before the conversion, so an int with a huge number of digits can be
        // refused before the work of making them is done.
        QV_TRY(charge_bigint_text(v));
        append_bigint(out, v);
        return {};
    case Kind::Float: text::append_float_repr(out, v.float_value()); return {};
    case Kind::Complex: {
        const auto* c = v.as<ComplexObject>();
        out += text::complex_repr(c->real, c->imag);
        return {};
    }
    case Kind::String:
        // Up to LONG_TEXT the repr is written straight into `out`. Only longer text pays for the
        // extra pass that measures it.
        if (str_view(v).size() > LONG_TEXT) return append_long_repr(out, str_view(v), false);
        text::append_repr_str(out, str_view(v));
        return {};
    case Kind::Bytes:
        if (bytes_view(v).size() > LONG_TEXT) return append_long_repr(out, bytes_view(v), true);
        text::append_repr_bytes(out, bytes_view(v));
        return {};
    case Kind::ByteArray:
        out += "bytearray(";
        // The last argument asks for the bytearray rule on single quotes. The bytes it's are
        // quoted with double quotes, and the single quote is still escaped: `bytearray(b"it\'s")`.
        if (v.as<ByteArrayBody>()->bytes.size() > LONG_TEXT)
            QV_TRY(append_long_repr(out, v.as<ByteArrayBody>()->bytes, true, true));
        else
            text::append_repr_bytes(out, v.as<ByteArrayBody>()->bytes, true);
        out += ')';
        return {};
    case Kind::MemoryView:
        out += "<memory";
        write_address(out, v);
        out += '>';
        return {};
    case Kind::StringIO:
        out += "<_io.StringIO object";
        write_address(out, v);
        out += '>';
        return {};
    case Kind::Array: {
        const ArrayBody& a = *array_body(v);
        out += fill("array('{}'", a.code);
        // An empty array shows its type code alone, `array('i')`, for the code u as well.
        if (a.size() != 0) {
            out += ", ";
            if (a.code == 'u') {
                // The units are joined first and quoted as one str, so that the quote is chosen
                // for the whole text: `array('u', 'ab')`.
                std::string joined;
                for (std::size_t i = 0; i < a.size(); ++i) {
                    const std::uint64_t unit = array_bits(a, i);
                    // Must come before append_utf8, which does not check its argument and would
                    // encode a larger unit as nonsense.
                    if (unit > 0x10FFFF) return fail(types::not_a_character(unit));
                    unicode::append_utf8(joined, static_cast<char32_t>(unit));
                }
                text::append_repr_str(out, joined);
            } else {
                // The items are numbers: writing them runs no code that could change the array.
                const Heap* h = current_heap();
                out += '[';
                for (std::size_t i = 0; i < a.size(); ++i) {
                    QV_TRY(text_step(h, out));
                    if (i) out += ", ";
                    QV_TRY(write_repr(out, QV_TRY(types::array_stored(a, i))));
                }
                out += ']';
            }
        }
        out += ')';
        return {};
    }
    case Kind::Function:
    case Kind::Lambda:
        out += fill("<function {}", v.as<FunctionObject>()->qualname);
        write_address(out, v);
        out += '>';
        return {};
    case Kind::Coroutine: {
        const Value& f = v.as<CoroutineObject>()->function;
        // A coroutine that has no function object shows an empty name in place of a qualified one.
        out += fill("<coroutine object {}",
                    f.is_object() ? f.as<FunctionObject>()->qualname.view() : std::string_view());
        write_address(out, v);
        out += '>';
        return {};
    }
    case Kind::Range: {
        const auto* r = v.as<RangeObject>();
        out += "range(";
        QV_TRY(write_repr(out, types::range_bound(*r, 0)));
        out += ", ";
        QV_TRY(write_repr(out, types::range_bound(*r, 1)));
        const Value step = types::range_bound(*r, 2);
        // The start is written even when it is 0, and the step only when it is not 1: range(5)
        // gives `range(0, 5)`, and a step of 2 gives `range(0, 5, 2)`. A step that is no small int
        // cannot be read by int_value, so the kind is tested first.
        if (!step.is(Kind::Int) || step.int_value() != 1) {
            out += ", ";
            QV_TRY(write_repr(out, step));
        }
        out += ')';
        return {};
    }
    case Kind::ExceptionMethod: {
        const auto* m = v.as<ExceptionMethodObject>();
        out += fill("<built-in method {} of {} object>", m->method,
                    exception_type_name(*exception_object(m->exception)));
        return {};
    }
    case Kind::LazyProxy:
        out += fill("<LazyProxy tool={}>", v.as<LazyProxyObject>()->tool_name);
        return {};
    case Kind::Lazy:
        out += fill("<{} object", lazy_type_name(v.as<LazyObject>()->lazy_kind));
        write_address(out, v);
        out += '>';
        return {};
    case Kind::Generator:
        out += fill("<generator object {}", v.as<GeneratorObject>()->qualname());
        write_address(out, v);
        out += '>';
        return {};
    case Kind::AsyncGenerator:
        out += fill("<async_generator object {}",
                    v.as<AsyncGeneratorObject>()->body.as<GeneratorObject>()->qualname());
        write_address(out, v);
        out += '>';
        return {};
    case Kind::AsyncGenStep:
        out += fill("<{} object", type_name(v));
        write_address(out, v);
        out += '>';
        return {};
    case Kind::Type: {
        const std::string_view name = name_text(v);
        // The streams are tested first, or the last branch would show them as classes named
        // sys.stdout and so on.
        if (const std::string_view stream = stream_text(name); !stream.empty()) {
            out += stream;
            return {};
        }
        // typing's classes (Generic, Protocol, Annotated, the Supports* protocols) show as
        // classes, its other names and unpacked forms (*Ts) as themselves.
        const bool typing_class = name == "typing.Generic" || name == "typing.Protocol" ||
                                  name == "typing.Annotated" || name.starts_with("typing._") ||
                                  name.starts_with("typing.Supports");
        // Aliases with brackets, such as `list[int]`, show as they are written even without a
        // typing prefix, while a plain `list` goes on to the class form.
        if ((name.starts_with("typing.") && !typing_class) ||
            name.find('[') != std::string_view::npos || name.starts_with('*')) {
            out += name;
        } else {
            // The classes written in Python in CPython's library carry their module.
            const std::string_view module = name == "Counter" || name == "ChainMap" ? "collections."
                                            : name == "Fraction"                    ? "fractions."
                                                                                    : "";
            out += fill("<class '{}{}'>", module, name);
        }
        return {};
    }
    case Kind::Class: {
        const auto* c = v.as<ClassObject>();
        // Both flag kinds are tested before the general enum test, which would also accept them
        // and write `<enum ...>`.
        if (c->enum_kind == EnumKind::Flag || c->enum_kind == EnumKind::IntFlag)
            out += fill("<flag '{}'>", c->name);
        else if (c->enum_kind)
            out += fill("<enum '{}'>", c->name);
        else if (c->module == "builtins")
            out += fill("<class '{}'>", c->qualname); // as CPython names its builtin types
        else
            out += fill("<class '{}.{}'>", c->module, c->qualname);
        return {};
    }
    case Kind::Module: out += fill("<module '{}'>", name_text(v)); return {};
    case Kind::Instance: {
        // object.__repr__: the qualified class name, and for an address the object's id.
        const auto* c = v.as<InstanceObject>()->cls.as<ClassObject>();
        // Reached for an instance only when the hook asked by write_repr is absent or wrote
        // nothing, or when plain_repr is called directly.
        out += '<';
        if (c->module != "builtins") {
            out += c->module;
            out += '.';
        }
        out += c->qualname;
        out += " object";
        write_address(out, v);
        out += '>';
        return {};
    }
    case Kind::LruCache:
        out += "<functools._lru_cache_wrapper object";
        write_address(out, v);
        out += '>';
        return {};
    case Kind::SingleDispatch:
        out += fill("<function {}", dispatcher_qualname(*v.as<SingleDispatchObject>()));
        write_address(out, v);
        out += '>';
        return {};
    case Kind::ModuleFunction: {
        // The hook is asked first because a module function may stand for a class, such as
        // datetime.date, and must then be shown as one.
        if (const ValueHooks* h = hooks(); h && h->module_class_name) {
            if (auto cls = h->module_class_name(v)) {
                out += fill("<class '{}'>", *cls);
                return {};
            }
        }
        // A value that is an object holds its two names itself; any other points to a static pair.
        // Both give the module first and the name second.
        const auto [module, name] =
            v.is_object() ? std::pair<std::string_view, std::string_view>(
                                v.as<NamePairObject>()->first, v.as<NamePairObject>()->second)
                          : std::pair(v.static_names()->first, v.static_names()->second);
        // A class method ("date.fromisoformat") is bound to its class: a bound method of a class
        // CPython writes in Python, a builtin method of a type object of one in C.
        if (const std::size_t dot = name.rfind('.'); dot != std::string_view::npos) {
            const std::string_view cls = name.substr(0, dot);
            if (is_python_class(fill("{}.{}", module, cls))) {
                out += fill("<bound method {} of <class '{}.{}'>>", name, module, cls);
                return {};
            }
            out += fill("<built-in method {} of type object", name.substr(dot + 1));
            write_address(out, v);
            out += '>';
            return {};
        }
        out += fill("<built-in function {}>", name);
        return {};
    }
    case Kind::Date: {
        const CivilDate d = date_of(v);
        out += fill("datetime.date({}, {}, {})", d.year, d.month, d.day);
        return {};
    }
    case Kind::DateTime: {
        const CivilDate d = datetime_date(v);
        const std::int64_t us = datetime_us(v);
        // The hour and the minute are written even at midnight, as CPython does;
        // write_seconds_parts then adds the smaller parts only as needed.
        out += fill("datetime.datetime({}, {}, {}, {}, {}", d.year, d.month, d.day,
                    us / US_PER_SECOND / 3600, us / US_PER_SECOND / 60 % 60);
        write_seconds_parts(out, us);
        // The fold goes before the tzinfo here and after it in the Time case below. CPython's two
        // types differ in the same way, so the orders should not be made alike.
        if (value_fold(v)) out += ", fold=1";
        if (datetime_aware(v)) {
            out += ", tzinfo=";
            QV_TRY(write_repr(out, tzinfo_of(v)));
        }
        out += ')';
        return {};
    }
    case Kind::Time: {
        const std::int64_t us = time_us(v);
        out +=
            fill("datetime.time({}, {}", us / US_PER_SECOND / 3600, us / US_PER_SECOND / 60 % 60);
        write_seconds_parts(out, us);
        if (datetime_aware(v)) {
            out += ", tzinfo=";
            QV_TRY(write_repr(out, tzinfo_of(v)));
        }
        if (value_fold(v)) out += ", fold=1";
        out += ')';
        return {};
    }
    case Kind::TimeDelta: out += timedelta_repr(timedelta_us(v)); return {};
    case Kind::TimeZone: out += timezone_repr(timezone_us(v), zone_name(v)); return {};
    case Kind::HashDigest: {
        const auto* h = v.as<HashDigestBody>();
        if (h->params.empty()) {
            out += fill("<{} {} object", h->algorithm, hash_type_name(*h));
            write_address(out, v, " @ 0x");
        } else {
            out += fill("<{} object", hash_type_name(*h));
            write_address(out, v, " at 0x");
        }
        out += '>';
        return {};
    }
    case Kind::ReMatch: {
        const auto* m = v.as<ReMatchObject>();
        // Without a group 0 there is no span or text to show, so the test must come before the
        // group is dereferenced.
        if (m->groups.empty() || !m->groups[0]) {
            out += "<re.Match object>";
            return {};
        }
        const MatchGroup& g = *m->groups[0];
        out += fill("<re.Match object; span=({}, {}), match=", g.start, g.end);
        // The kind of the searched string decides between a str and a bytes literal, as in
        // `<re.Match object; span=(0, 2), match='ab'>`.
        if (m->string.is(Kind::String))
            text::append_repr_str(out, g.text);
        else
            text::append_repr_bytes(out, g.text);
        out += '>';
        return {};
    }
    case Kind::RePattern: {
        const auto* p = v.as<RePatternObject>();
        out += "re.compile(";
        QV_TRY(write_repr(out, p->pattern));
        // The kind of the pattern is passed on because only a str pattern has UNICODE as its
        // default, which is then left out.
        write_pattern_flags(out, p->flags, p->pattern.is(Kind::String));
        out += ')';
        return {};
    }
    case Kind::Super:
    case Kind::SuperClass: {
        const auto* s = v.as<SuperObject>();
        const Value& r = s->receiver;
        // The defining class may be a user's class, which carries its name in its ClassObject, or
        // a builtin, for which name_text gives it.
        const std::string_view defining = s->defining_class.is(Kind::Class)
                                              ? class_name(s->defining_class)
                                              : value::name_text(s->defining_class);
        // No receiver means an unbound super, such as `super(C)`, whose second part CPython shows
        // as NULL.
        if (r.is_none()) {
            out += fill("<super: <class '{}'>, NULL>", defining);
            return {};
        }
        const std::string_view receiver_class = r.is(Kind::Instance)
                                                    ? class_name(r.as<InstanceObject>()->cls)
                                                : r.is(Kind::Class) ? class_name(r)
                                                                    : python_type_name(r);
        out += fill("<super: <class '{}'>, <{} object>>", defining, receiver_class);
        return {};
    }
    case Kind::Decimal: {
        const auto* d = v.as<DecimalObject>();
        out += "Decimal('";
        // The exponent letter follows the current decimal context, so the same value may show as
        // `1E+5` or as `1e+5`.
        write_decimal(out, d->coefficient, d->scale, d->decimal_kind,
                      decimal::current_context().capitals);
        out += "')";
        return {};
    }
    case Kind::Fraction: {
        const auto* f = v.as<FractionObject>();
        out += "Fraction(";
        QV_TRY(write_repr(out, f->numerator));
        out += ", ";
        QV_TRY(write_repr(out, f->denominator));
        out += ')';
        return {};
    }
    case Kind::BuiltinTypeMethod: {
        const auto [type, method] =
            v.is_object() ? std::pair<std::string_view, std::string_view>(
                                v.as<NamePairObject>()->first, v.as<NamePairObject>()->second)
                          : std::pair(v.static_names()->first, v.static_names()->second);
        // A class or static method shows as bound to its type.
        if (is_type_bound_method(method)) {
            // Bound to the type itself, whose address it shows.
            out += fill("<built-in method {} of type object", method);
            write_address(
                out, is_builtin_type_name(type) ? Value::static_name(Kind::BuiltinName, type) : v);
            out += '>';
            return {};
        }
        // The type shown is the one that defines the method, not the one it was read from:
        // `int.__init__` gives `<slot wrapper '__init__' of 'object' objects>`.
        if (is_slot_method(type, method))
            out += fill("<slot wrapper '{}' of '{}' objects>", method, defining_type(type, method));
        else
            out += fill("<method '{}' of '{}' objects>", method, defining_type(type, method));
        return {};
    }
    case Kind::BuiltinName: {
        const std::string_view name = name_text(v);
        // Builtin types and builtin functions share this kind, and the name alone tells them
        // apart: `int` is a class, `len` a function.
        if (is_builtin_type_name(name))
            out += fill("<class '{}'>", name);
        else
            out += fill("<built-in function {}>", name);
        return {};
    }
    case Kind::ToolName: out += fill("<tool {}>", name_text(v)); return {};
    case Kind::ExceptionType: out += fill("<class '{}'>", name_text(v)); return {};
    case Kind::UnboundClassMethod: {
        const auto* m = v.as<UnboundClassMethodObject>();
        if (m->function.is(Kind::Function)) {
            out += fill("<function {}>", m->function.as<FunctionObject>()->qualname);
        } else {
            out += fill("<function {}.{}>", class_name(m->cls), m->method);
        }
        return {};
    }
    // The kinds that write_plain_repr sends to other writers do not come here. A new kind that is
    // added to neither switch has an empty repr.
    default: return {};
    }
}

[[gnu::noinline]] Result<void> write_tuple_repr(std::string& out, const Value& v) {
    const std::span<const Value> items = tuple_items(v);
    // The empty tuple is answered before the guard, as it holds nothing that could lead back to
    // it.
    if (items.empty()) {
        out += "()";
        return {};
    }
    // A tuple met again inside its own text (through a list it holds) is written (...).
    cycle::ReprGuard guard(v.object());
    if (!guard.entered()) {
        out += "(...)";
        return {};
    }
    out += '(';
    QV_TRY(write_items(out, items));
    // A tuple of one item needs the comma, because `(1)` is only the number in parentheses.
    if (items.size() == 1) out += ',';
    out += ')';
    return {};
}

// No mark against self-reference is set here. A cycle that runs through a frozenset ends at
// another container that sets one, or at the recursion limit counted by nested_text.
[[gnu::noinline]] Result<void> write_frozenset_repr(std::string& out, const Value& v) {
    const std::vector<Value> items = set_elements(*set_body(v));
    if (items.empty()) {
        out += "frozenset()";
        return {};
    }
    out += "frozenset({";
    QV_TRY(write_items(out, items));
    out += "})";
    return {};
}

// All three parts are written, those left out as None: `slice(None, 3, None)`.
[[gnu::noinline]] Result<void> write_slice_repr(std::string& out, const Value& v) {
    const auto* s = v.as<SliceObject>();
    out += "slice(";
    QV_TRY(write_repr(out, s->start));
    out += ", ";
    QV_TRY(write_repr(out, s->stop));
    out += ", ";
    QV_TRY(write_repr(out, s->step));
    out += ')';
    return {};
}

[[gnu::noinline]] Result<void> write_iterator_repr(std::string& out, const Value& v) {
    const auto* it = v.as<IteratorObject>();
    // For a count the object's `source` is the number written first and its `function` is the
    // step, despite the name: `count(5, 2)`. A float step of 1.0 is still shown, since only ints
    // and True can be hidden.
    if (it->name == BuiltinIterName::Count) {
        out += "count(";
        QV_TRY(write_repr(out, it->source));
        // A step that is an int equal to 1, True among them, is not shown.
        const bool unit = (it->function.is(Kind::Int) && it->function.int_value() == 1) ||
                          (it->function.is(Kind::Bool) && it->function.bool_value());
        if (!unit) {
            out += ", ";
            QV_TRY(write_repr(out, it->function));
        }
        out += ')';
    } else if (it->name == BuiltinIterName::Repeat) {
        out += "repeat(";
        QV_TRY(write_repr(out, it->source));
        // A negative size stands for a repeat without a limit, which shows the value alone;
        // otherwise the number follows, as in `repeat('a', 3)`.
        if (it->expected_size >= 0) out += fill(", {}", it->expected_size);
        out += ')';
    } else {
        out += fill("<{} object", type_name(v));
        write_address(out, v);
        out += '>';
    }
    return {};
}

[[gnu::noinline]] Result<void> write_partial_repr(std::string& out, const Value& v) {
    // A partial met again inside its own text is written ...
    cycle::ReprGuard guard(v.object());
    if (!guard.entered()) {
        out += "...";
        return {};
    }
    const auto* p = v.as<PartialObject>();
    out += "functools.partial(";
    QV_TRY(write_repr(out, p->function));
    for (const Value& arg : p->args) {
        out += ", ";
        QV_TRY(write_repr(out, arg));
    }
    // The order is the function, the positional arguments and then the keywords, as in the call
    // that made the partial.
    QV_TRY(write_keywords(out, p->keywords));
    out += ')';
    return {};
}

[[gnu::noinline]] Result<void> write_getter_repr(std::string& out, const Value& v) {
    const auto* g = v.as<OperatorGetterObject>();
    switch (g->getter) {
    case GetterKind::Item:
        out += "operator.itemgetter(";
        QV_TRY(write_items(out, g->items));
        break;
    case GetterKind::Attr:
        out += "operator.attrgetter(";
        for (std::size_t i = 0; i < g->paths.size(); ++i) {
            if (i) out += ", ";
            // A path is kept split at its dots. It is joined again before quoting, so that a and b
            // give the one literal `'a.b'`.
            std::string dotted;
            for (std::size_t j = 0; j < g->paths[i].size(); ++j) {
                if (j) dotted += '.';
                dotted += g->paths[i][j];
            }
            text::append_repr_str(out, dotted);
        }
        break;
    case GetterKind::Method:
        out += "operator.methodcaller(";
        // The method name is quoted like a str, and the arguments follow it:
        // `operator.methodcaller('f', 1, k=2)`.
        text::append_repr_str(out, g->method);
        for (const Value& arg : g->items) {
            out += ", ";
            QV_TRY(write_repr(out, arg));
        }
        QV_TRY(write_keywords(out, g->kwargs));
        break;
    }
    out += ')';
    return {};
}

[[gnu::noinline]] Result<void> write_enum_member_repr(std::string& out, const Value& v) {
    const auto* m = v.as<EnumMemberObject>();
    out += '<';
    out += class_name(m->cls);
    // A member without a name, such as a combination of flags, shows its class alone, `<Perm: 3>`,
    // where a named one gives `<Color.RED: 1>`.
    if (!m->name.empty()) {
        out += '.';
        out += m->name;
    }
    out += ": ";
    QV_TRY(write_repr(out, m->value));
    out += '>';
    return {};
}

[[gnu::noinline]] Result<void> write_descriptor_repr(std::string& out, const Value& v) {
    const auto* p = v.as<PropertyObject>();
    // One object type serves properties, generated methods, slot members, and static and class
    // methods. The `descriptor` field tells which it is and so which other fields matter; the
    // static and class methods are what is left for the end.
    if (p->descriptor == DescriptorKind::Property) {
        out += p->cached ? "<functools.cached_property object" : "<property object";
        write_address(out, v);
        out += '>';
        return {};
    }
    if (p->descriptor == DescriptorKind::Generated || p->descriptor == DescriptorKind::Member) {
        const Heap* h = current_heap();
        // The name is stored as a symbol that only the heap's table can turn into text, so without
        // a heap or a table a question mark stands in for it.
        const std::string_view name = h && h->symbols ? h->symbols->text(p->name) : "?";
        if (is_weakref_member(*p))
            out += fill("<attribute '{}' of '{}' objects>", name, class_name(p->owner));
        else if (p->descriptor == DescriptorKind::Member)
            out += fill("<member '{}' of '{}' objects>", name, class_name(p->owner));
        else {
            out += fill("<function {}.{}", p->owner.as<ClassObject>()->qualname, name);
            write_address(out, v);
            out += '>';
        }
        return {};
    }
    out += p->descriptor == DescriptorKind::StaticMethod ? "<staticmethod(" : "<classmethod(";
    // For a static or class method the `getter` field holds the wrapped callable. Its repr goes
    // through write_repr and may itself nest, which is why this writer runs as a level of the
    // walk.
    QV_TRY(write_repr(out, p->getter));
    out += ")>";
    return {};
}

// The tests go from narrow to wide, and their order matters: slots and descriptors read from a
// class, then method-wrappers, then builtin methods without a function, and last methods bound
// from a function. The early cases would also satisfy the later test for a missing function.
// type_name asks the same helpers for this kind, so a change to one needs a look at the other.
[[gnu::noinline]] Result<void> write_bound_method_repr(std::string& out, const Value& v) {
    const auto* m = v.as<BoundMethodObject>();
    // object's slot methods read through an instance, or stored in its class
    // (`__hash__ = object.__hash__`), are method wrappers.
    const bool stored = m->function.is(Kind::BoundMethod) &&
                        m->function.as<BoundMethodObject>()->function.is_none();
    if (const auto owner = slot_owner_of_class(*m)) {
        out += fill("<slot wrapper '{}' of '{}' objects>", m->method, *owner);
        return {};
    }
    if (is_type_method(*m)) {
        out += fill("<method '{}' of 'type' objects>", m->method);
        return {};
    }
    if (const auto owner = method_descriptor_owner(*m)) {
        out += fill("<method '{}' of '{}' objects>", m->method, *owner);
        return {};
    }
    if ((m->function.is_none() || stored) && is_slot_wrapper(m->receiver, m->method)) {
        out += fill("<method-wrapper '{}' of {} object", m->method, type_name(m->receiver));
        // The address is that of the receiver and not of the method object, so reading `x.__add__`
        // twice gives the same text.
        write_address(out, m->receiver);
        out += '>';
        return {};
    }
    if (m->function.is_none()) {
        // A class or static method read through a value is bound to its type (`{}.fromkeys`).
        const bool of_type = is_type_bound_method(m->method);
        out += fill("<built-in method {} of {} object", m->method,
                    of_type ? "type" : type_name(m->receiver));
        // An exception class's __new__ may be its base's (KeyError's is LookupError's).
        const auto slot = m->receiver.is(Kind::ExceptionType) ? slot_identity(v) : std::nullopt;
        // When either lookup finds nothing, as for a method whose slot belongs to no exception
        // class, the address falls back to the receiver's own.
        const auto owner = slot ? find_exc(slot->owner) : std::nullopt;
        write_address(out, owner ? exc_type_value(*owner) : m->receiver);
        out += '>';
        return {};
    }
    // A method bound from an lru_cache wrapper shows the wrapped function's name, a generated
    // one (a dataclass's, a named tuple's) its class's qualified name and its own, and one
    // bound from any other callable (a builtin type's method) its attribute name.
    const Value* fn = &m->function;
    // Looks through one cache wrapper only, and just for the name; the receiver written below is
    // the one the method is bound to.
    if (fn->is(Kind::LruCache)) fn = &fn->as<LruCacheObject>()->function;
    const bool user = fn->is(Kind::Function) || fn->is(Kind::Lambda);
    const auto* generated = fn->is(Kind::Property) ? fn->as<PropertyObject>() : nullptr;
    if (generated && generated->descriptor == DescriptorKind::Generated)
        out += fill("<bound method {}.{} of ", generated->owner.as<ClassObject>()->qualname,
                    m->method);
    else
        out +=
            fill("<bound method {} of ", user ? std::string_view(fn->as<FunctionObject>()->qualname)
                                              : std::string_view(m->method));
    // The receiver is written in full, so a bound method can nest as deeply as a container can.
    QV_TRY(write_repr(out, m->receiver));
    out += '>';
    return {};
}
// The text of a value that holds others at any depth is written by a function of its kind, so
// that a walk down nested values stacks the frames of those functions alone: the frame of the
// function writing every other kind is far larger (the more so under the sanitizers).
// Every kind that holds other values is written as one level of the walk, through the one
// depth guard: nested values start deep in the evaluator's recursion and go as deep as the
// recursion limit lets them.
Result<void> write_plain_repr(std::string& out, const Value& v) {
    const auto level = [&](Result<void> (*write)(std::string&, const Value&)) {
        return nested_text(REPR_TOO_DEEP, [&] { return write(out, v); });
    };
    switch (v.kind()) {
    case Kind::List:
    case Kind::Dict:
    case Kind::OrderedDict:
    case Kind::Counter:
    case Kind::DefaultDict:
    case Kind::DictView:
    case Kind::Deque:
    case Kind::Set:
    case Kind::ChainMap: return level(write_container_body);
    case Kind::Tuple: return level(write_tuple_repr);
    case Kind::Frozenset: return level(write_frozenset_repr);
    case Kind::Slice: return level(write_slice_repr);
    case Kind::BuiltinIter: return level(write_iterator_repr);
    case Kind::Partial: return level(write_partial_repr);
    case Kind::OperatorGetter: return level(write_getter_repr);
    case Kind::EnumMember: return level(write_enum_member_repr);
    case Kind::Property: return level(write_descriptor_repr);
    case Kind::BoundMethod: return level(write_bound_method_repr);
    case Kind::Exception: return level(write_exception_repr);
    default: return write_leaf_repr(out, v);
    }
}

// Tells whether the user hooks are worth asking. A class counts only when it has a metaclass,
// which could define its own text, and an exception only when its type is a class made by the user
// and not a builtin one.
bool has_user_class(const Value& v) {
    if (v.is(Kind::Class)) return !v.as<ClassObject>()->metaclass.is_none();
    return v.is(Kind::Instance) || v.is(Kind::EnumMember) ||
           (v.is(Kind::Exception) && exception_object(v)->type.is(Kind::Class));
}

} // namespace

// Leaves out the proxy step and the user hook for `v` itself, so a hook can ask for the built-in
// text without being called again for the same value. Values inside `v` are still written by
// write_repr, hooks included.
Result<std::string> plain_repr(const Value& v) {
    std::string out;
    QV_TRY(write_plain_repr(out, v));
    return out;
}

Result<void> write_repr(std::string& out, const Value& v) {
    if (v.is(Kind::LazyProxy)) {
        const Value resolved = QV_TRY(resolve_pending(v));
        // The function calls itself only when a proxy has become something else. One that is still
        // pending is written as a proxy by write_leaf_repr, so this cannot loop.
        if (!resolved.is(Kind::LazyProxy)) return write_repr(out, resolved);
    }
    if (has_user_class(v)) {
        if (const ValueHooks* h = hooks(); h && h->user_repr) {
            // True means the hook has written the text. False means it has none for this value,
            // and the built-in form follows.
            if (QV_TRY(h->user_repr(out, v))) return {};
        }
    }
    return write_plain_repr(out, v);
}

Result<void> write_str(std::string& out, const Value& v) {
    if (v.is(Kind::LazyProxy)) {
        const Value resolved = QV_TRY(resolve_pending(v));
        if (!resolved.is(Kind::LazyProxy)) return write_str(out, resolved);
    }
    if (has_user_class(v)) {
        if (const ValueHooks* h = hooks(); h && h->user_str) {
            if (QV_TRY(h->user_str(out, v))) return {};
        }
    }
    switch (v.kind()) {
    case Kind::String: out += str_view(v); return {};
    case Kind::Exception:
        // The message may be made from the exception's arguments, which can hold further
        // exceptions, so it counts as a level and fails with the wording for str, not for repr.
        return nested_text(STR_TOO_DEEP, [&]() -> Result<void> {
            out += QV_TRY(exception_message(v));
            return {};
        });
    case Kind::EnumMember: {
        const auto* m = v.as<EnumMemberObject>();
        // Members of a (str, Enum), (int, Enum) or (float, Enum) class show their names, as
        // Enum's do.
        const bool mixin = m->cls.as<ClassObject>()->enum_mixin;
        switch (m->enum_kind) {
        case EnumKind::Float:
        case EnumKind::Int:
        case EnumKind::Str:
            if (mixin) {
                write_enum_name(out, *m);
                return {};
            }
            // Without the mixin mark these members read as their values, so an int member of value
            // 1 gives `1`. write_str is used and not write_repr, so that a str value comes without
            // quotes.
            return write_str(out, m->value);
        case EnumKind::IntFlag: return write_str(out, m->value);
        case EnumKind::Plain:
        case EnumKind::Flag:
            // A combination of flags has no name of its own and shows its value in parentheses, as
            // in `Perm(3)`, where a named member gives `Color.RED`.
            if (m->name.empty()) {
                out += class_name(m->cls);
                out += '(';
                QV_TRY(write_repr(out, m->value));
                out += ')';
            } else {
                write_enum_name(out, *m);
            }
            return {};
        }
        return {};
    }
    case Kind::Date: write_date(out, date_of(v)); return {};
    case Kind::DateTime: return write_datetime_str(out, v);
    case Kind::Time:
        write_time_of_day(out, time_us(v));
        if (const auto offset = QV_TRY(utc_offset(v))) write_tz_offset(out, *offset);
        return {};
    case Kind::TimeDelta: write_timedelta(out, timedelta_us(v)); return {};
    case Kind::TimeZone:
        // Zero means the timezone has no name of its own. It is then called UTC, with its offset
        // added only when that is not zero.
        if (zone_name(v) != 0) {
            out += zone_name_text(zone_name(v));
            return {};
        }
        out += "UTC";
        if (timezone_us(v) != 0) write_tz_offset(out, timezone_us(v));
        return {};
    case Kind::Decimal: {
        const auto* d = v.as<DecimalObject>();
        write_decimal(out, d->coefficient, d->scale, d->decimal_kind,
                      decimal::current_context().capitals);
        return {};
    }
    case Kind::Fraction: {
        const auto* f = v.as<FractionObject>();
        QV_TRY(write_repr(out, f->numerator));
        // A denominator of 1 is dropped, so 3/1 gives `3`, while three quarters give `3/4`. The
        // repr keeps both numbers.
        if (!(f->denominator.is(Kind::Int) && f->denominator.int_value() == 1)) {
            out += '/';
            QV_TRY(write_repr(out, f->denominator));
        }
        return {};
    }
    // For every other kind str is the same as repr. The proxy and hook steps run again there, so a
    // user class without its own str can still give its repr.
    default: return write_repr(out, v);
    }
}

// The text is built in a local string, so on failure the half-written part is dropped and the
// caller gets the error alone.
Result<std::string> repr(const Value& v) {
    std::string out;
    QV_TRY(write_repr(out, v));
    return out;
}

Result<std::string> str(const Value& v) {
    std::string out;
    QV_TRY(write_str(out, v));
    return out;
}

// A finite value is the coefficient times ten to the power of minus `scale`: 12345 with scale 2 is
// 123.45. The coefficient carries the sign, except for zero and the special kinds, whose sign is
// in `kind`.
void write_decimal(std::string& out, const Value& coefficient, std::int64_t scale, DecimalKind kind,
                   bool capitals) {
    std::string digits = coefficient.is(Kind::BigInt) ? bigint_to_string(coefficient)
                                                      : std::to_string(coefficient.int_value());
    switch (kind) {
    case DecimalKind::PosInf: out += "Infinity"; return;
    case DecimalKind::NegInf: out += "-Infinity"; return;
    case DecimalKind::Nan:
    case DecimalKind::NegNan:
    case DecimalKind::SNan:
    case DecimalKind::NegSNan:
        if (kind == DecimalKind::NegNan || kind == DecimalKind::NegSNan) out += '-';
        if (kind == DecimalKind::SNan || kind == DecimalKind::NegSNan) out += 's';
        out += "NaN";
        // The digits of a NaN are its payload, shown right after the name as in `NaN123`; 0 means
        // there is none.
        if (digits != "0") out += digits;
        return;
    default: break;
    }
    // An integer zero has no sign, so negative zero is known only by its kind. For other values
    // the minus is taken off the digits below, since they are counted and cut by position.
    bool negative = kind == DecimalKind::NegZero;
    if (digits.starts_with('-')) {
        negative = true;
        digits.erase(0, 1);
    }
    if (negative) out += '-';
    const auto n = static_cast<std::int64_t>(digits.size());
    // The number of digits to the left of the point: 12345 with scale 2 gives 5 - 2 = 3. Zero or
    // less means that zeros are needed after the point.
    const std::int64_t before_point = n - scale;
    // An exponent is used when the scale is negative or the value is very small. Coefficient 1
    // with scale 6 gives -5 and is still written `0.000001`; scale 7 gives -6 and becomes `1E-7`.
    if (scale < 0 || before_point < -5) {
        // The exponent for one digit before the point: 12 with scale -3 has 2 + 3 = 5 digits
        // before the point, so the exponent is 4 and the text `1.2E+4`.
        const std::int64_t adjusted = before_point - 1;
        out += digits[0];
        if (n > 1) {
            out += '.';
            out.append(digits, 1);
        }
        out += capitals ? 'E' : 'e';
        out += adjusted < 0 ? '-' : '+';
        out += std::to_string(adjusted < 0 ? -adjusted : adjusted);
    } else if (scale == 0) {
        out += digits;
    } else if (before_point < 1) {
        out += "0.";
        // Fills the gap between the point and the first digit: 5 with scale 2 gives -1, so one
        // zero is added and the text is `0.05`.
        out.append(static_cast<std::size_t>(-before_point), '0');
        out += digits;
    } else {
        out.append(digits, 0, static_cast<std::size_t>(before_point));
        out += '.';
        out.append(digits, static_cast<std::size_t>(before_point));
    }
}

namespace {

// The type of a type value as CPython names it: a generic alias's, a typing form's, or type.
std::string_view type_value_type_name(std::string_view name) {
    if (!stream_text(name).empty()) return "_io.TextIOWrapper";
    // Names with brackets are settled first, because `typing.List[int]` also has the plain typing
    // prefix tested below and would be taken for `typing.List`. Within the block, the special
    // aliases come before the general one for the same reason.
    if (name.find('[') != std::string_view::npos) {
        if (name.starts_with("collections.abc.Callable[")) return "_CallableGenericAlias";
        if (!name.starts_with("typing.")) return "types.GenericAlias";
        if (name.starts_with("typing.Union[") || name.starts_with("typing.Optional["))
            return "_UnionGenericAlias";
        if (name.starts_with("typing.Callable[")) return "_CallableGenericAlias";
        if (name.starts_with("typing.Literal[")) return "_LiteralGenericAlias";
        if (name.starts_with("typing.Annotated[")) return "_AnnotatedAlias";
        return "_GenericAlias";
    }
    if (name.starts_with("collections.abc.")) return "ABCMeta";
    if (!name.starts_with("typing.")) return "type";
    static constexpr std::string_view SPECIAL_GENERIC_ALIASES[] = {
        "List",           "Dict",        "Set",           "FrozenSet",       "Deque",
        "DefaultDict",    "OrderedDict", "Counter",       "ChainMap",        "Type",
        "Iterable",       "Iterator",    "Sequence",      "MutableSequence", "Mapping",
        "MutableMapping", "AbstractSet", "MutableSet",    "Collection",      "Container",
        "Hashable",       "Sized",       "Reversible",    "Generator",       "AsyncGenerator",
        "Coroutine",      "Awaitable",   "AsyncIterable", "AsyncIterator",   "KeysView",
        "ItemsView",      "ValuesView",  "MappingView",   "ContextManager",  "AsyncContextManager",
        "Pattern",        "Match",       "ByteString"};
    // Drops `typing.`, seven characters long, which the test above has shown to be there. The
    // lists below hold bare names.
    const std::string_view bare = name.substr(7);
    const auto among = [&](const auto& names) {
        return std::find(std::begin(names), std::end(names), bare) != std::end(names);
    };
    if (is_special_form(bare)) return "_SpecialForm";
    if (among(SPECIAL_GENERIC_ALIASES)) return "_SpecialGenericAlias";
    if (bare == "Literal") return "_LiteralSpecialForm";
    if (bare == "Callable") return "_CallableType";
    if (bare == "Tuple") return "_TupleType";
    if (bare == "Any") return "_AnyMeta";
    if (bare == "Protocol") return "_ProtocolMeta";
    return "type";
}

// The class of an instance as CPython's messages name it: the classes the library writes in
// Python where CPython has C types carry their module, as those types' names do.
std::string_view instance_type_name(const Value& cls) {
    static constexpr std::array<std::array<std::string_view, 3>, 22> C_TYPES = {{
        {"_struct", "Struct", "_struct.Struct"},
        {"datetime", "tzinfo", "datetime.tzinfo"},
        {"decimal", "Context", "decimal.Context"},
        {"functools", "KeyWrapper", "functools.KeyWrapper"},
        {"types", "UnionType", "types.UnionType"},
        {"itertools", "chain", "itertools.chain"},
        {"itertools", "islice", "itertools.islice"},
        {"itertools", "accumulate", "itertools.accumulate"},
        {"itertools", "starmap", "itertools.starmap"},
        {"itertools", "takewhile", "itertools.takewhile"},
        {"itertools", "dropwhile", "itertools.dropwhile"},
        {"itertools", "filterfalse", "itertools.filterfalse"},
        {"itertools", "compress", "itertools.compress"},
        {"itertools", "pairwise", "itertools.pairwise"},
        {"itertools", "zip_longest", "itertools.zip_longest"},
        {"itertools", "product", "itertools.product"},
        {"itertools", "permutations", "itertools.permutations"},
        {"itertools", "combinations", "itertools.combinations"},
        {"itertools", "combinations_with_replacement", "itertools.combinations_with_replacement"},
        {"itertools", "_grouper", "itertools._grouper"},
        {"itertools", "groupby", "itertools.groupby"},
        {"itertools", "_tee", "itertools._tee"},
    }};
    const auto* c = cls.as<ClassObject>();
    for (const auto& [module, name, type] : C_TYPES) {
        // Both the name and the module must match, so a user's own class named `chain` keeps its
        // bare name.
        if (c->name == name && c->module == module) return type;
    }
    return c->name;
}

} // namespace

// The result is a view, either of a constant or of a name held by the value or its class, so it
// must not be kept after the value is gone. Whether a module is included follows CPython:
// `collections.deque`, but plain `Counter`.
std::string_view type_name(const Value& v) {
    switch (v.kind()) {
    case Kind::None: return "NoneType";
    case Kind::NotImplemented: return "NotImplementedType";
    case Kind::Ellipsis: return "ellipsis";
    case Kind::Bool: return "bool";
    case Kind::Int:
    case Kind::BigInt: return "int";
    case Kind::Float: return "float";
    case Kind::Complex: return "complex";
    case Kind::String: return "str";
    case Kind::Bytes: return "bytes";
    case Kind::ByteArray: return "bytearray";
    case Kind::MemoryView: return "memoryview";
    case Kind::StringIO: return "_io.StringIO";
    case Kind::List: return "list";
    case Kind::Array: return "array.array";
    case Kind::Tuple: return "tuple";
    case Kind::Dict: return "dict";
    case Kind::OrderedDict: return "collections.OrderedDict";
    case Kind::DictView: {
        static constexpr std::string_view NAMES[] = {"dict_keys", "dict_values", "dict_items"};
        static constexpr std::string_view ORDERED_NAMES[] = {"odict_keys", "odict_values",
                                                             "odict_items"};
        static constexpr std::string_view CHAIN_NAMES[] = {"KeysView", "ValuesView", "ItemsView"};
        // The three lists are indexed by DictViewKind and must follow its order: keys, values,
        // items. Views of a ChainMap are picked out before the choice between ordered and plain
        // dicts.
        if (dict_view_chain(v)) return CHAIN_NAMES[static_cast<int>(dict_view_kind(v))];
        return (dict_view_ordered(v) ? ORDERED_NAMES : NAMES)[static_cast<int>(dict_view_kind(v))];
    }
    case Kind::Set: return "set";
    case Kind::Frozenset: return "frozenset";
    case Kind::Function:
    case Kind::Lambda:
    case Kind::SingleDispatch:
    case Kind::UnboundClassMethod: return "function";
    case Kind::Coroutine: return "coroutine";
    case Kind::Range: return "range";
    case Kind::Slice: return "slice";
    // A module's exception classes are named without their module, as CPython makes them.
    case Kind::Exception: return short_name(exception_type_name(*exception_object(v)));
    case Kind::LazyProxy: return "LazyProxy";
    case Kind::Lazy: return lazy_type_name(v.as<LazyObject>()->lazy_kind);
    case Kind::Generator: return "generator";
    case Kind::AsyncGenerator: return "async_generator";
    case Kind::AsyncGenStep: {
        static constexpr std::string_view NAMES[] = {
            "async_generator_asend", "async_generator_athrow", "async_generator_athrow",
            "anext_awaitable", "coroutine_wrapper"};
        // The mode is the index, so the list follows the order of the modes; two of them share the
        // athrow name.
        return NAMES[static_cast<int>(v.as<AsyncGenStepObject>()->mode)];
    }
    case Kind::BuiltinIter: {
        const auto name = static_cast<BuiltinIterName>(v.aux16());
        // CPython walks a range with a bound beyond 64 bits by its longrange_iterator.
        if (const Value& source = v.as<IteratorObject>()->source;
            name == BuiltinIterName::RangeIterator && source.is(Kind::Range) &&
            source.as<RangeObject>()->wide)
            return "longrange_iterator";
        return builtin_iter_type_name(name);
    }
    case Kind::Type: return type_value_type_name(name_text(v));
    case Kind::Class:
        // The type of a class is its metaclass when that is a user's class; in other cases the
        // answer is `type`.
        if (const Value& meta = v.as<ClassObject>()->metaclass; meta.is(Kind::Class))
            return class_name(meta);
        return "type";
    case Kind::ExceptionType: return "type";
    case Kind::Module: return "module";
    case Kind::Instance: return instance_type_name(v.as<InstanceObject>()->cls);
    case Kind::Partial: return "functools.partial";
    case Kind::OperatorGetter: {
        static constexpr std::string_view NAMES[] = {"operator.itemgetter", "operator.attrgetter",
                                                     "operator.methodcaller"};
        // Indexed by GetterKind, in the order item, attribute, method.
        return NAMES[static_cast<int>(v.as<OperatorGetterObject>()->getter)];
    }
    case Kind::LruCache: return "functools._lru_cache_wrapper";
    case Kind::ModuleFunction:
        // A module function standing for a class (datetime.date) is a type; ChainMap and
        // Fraction are abstract base classes' subclasses, of ABCMeta.
        if (const ValueHooks* h = hooks(); h && h->module_class_name) {
            if (const auto cls = h->module_class_name(v))
                return *cls == "collections.ChainMap" || *cls == "fractions.Fraction" ? "ABCMeta"
                                                                                      : "type";
        }
        // The class methods of the library's classes written in Python are bound methods.
        if (const std::string_view own = v.is_object()
                                             ? std::string_view(v.as<NamePairObject>()->second)
                                             : v.static_names()->second;
            own.starts_with("Fraction.") || own.starts_with("Counter.") ||
            own.starts_with("ChainMap."))
            return "method";
        return "builtin_function_or_method";
    case Kind::ToolName:
    case Kind::ExceptionMethod: return "builtin_function_or_method";
    case Kind::Date: return "datetime.date";
    case Kind::DateTime: return "datetime.datetime";
    case Kind::Time: return "datetime.time";
    case Kind::TimeDelta: return "datetime.timedelta";
    case Kind::TimeZone: return "datetime.timezone";
    case Kind::HashDigest: return hash_type_name(*v.as<HashDigestBody>());
    case Kind::Deque: return "collections.deque";
    case Kind::DefaultDict: return "collections.defaultdict";
    case Kind::ChainMap: return "ChainMap";
    case Kind::EnumMember: return class_name(v.as<EnumMemberObject>()->cls);
    case Kind::ReMatch: return "re.Match";
    case Kind::RePattern: return "re.Pattern";
    case Kind::Super:
    case Kind::SuperClass: return "super";
    case Kind::Property:
        switch (v.as<PropertyObject>()->descriptor) {
        case DescriptorKind::Property:
            return v.as<PropertyObject>()->cached ? "cached_property" : "property";
        case DescriptorKind::StaticMethod: return "staticmethod";
        case DescriptorKind::ClassMethod: return "classmethod";
        case DescriptorKind::Generated: return "function";
        case DescriptorKind::Member:
            return is_weakref_member(*v.as<PropertyObject>()) ? "getset_descriptor"
                                                              : "member_descriptor";
        }
        return "property";
    case Kind::Counter: return "Counter";
    case Kind::Decimal: return "decimal.Decimal";
    case Kind::Fraction: return "Fraction";
    case Kind::BoundMethod: {
        const auto* m = v.as<BoundMethodObject>();
        // A method with a function is an ordinary bound method. The tests below are for builtin
        // methods, which have none, and go from those read from a class to those read through a
        // value.
        if (!m->function.is_none()) return "method";
        if (slot_owner_of_class(*m)) return "wrapper_descriptor";
        if (is_type_method(*m) || method_descriptor_owner(*m)) return "method_descriptor";
        return is_slot_wrapper(m->receiver, m->method) ? "method-wrapper"
                                                       : "builtin_function_or_method";
    }
    case Kind::BuiltinTypeMethod: {
        const std::string_view method = v.is_object()
                                            ? std::string_view(v.as<NamePairObject>()->second)
                                            : v.static_names()->second;
        // Tested before the slot question, as write_leaf_repr does, so that a method such as
        // `__new__` counts as bound to its type in the name and in the repr alike.
        if (is_type_bound_method(method)) return "builtin_function_or_method";
        const std::string_view type = v.is_object()
                                          ? std::string_view(v.as<NamePairObject>()->first)
                                          : v.static_names()->first;
        return is_slot_method(type, method) ? "wrapper_descriptor" : "method_descriptor";
    }
    case Kind::BuiltinName:
        return is_builtin_type_name(name_text(v)) ? "type" : "builtin_function_or_method";
    }
    // The switch has no default, so a compiler that checks switches over enums can report a kind
    // that was left out; this answer is the fallback for one.
    return "object";
}

// Expects the name without its `typing.` prefix, as type_value_type_name passes it.
bool is_special_form(std::string_view bare) {
    static constexpr std::string_view SPECIAL_FORMS[] = {
        "Union",         "Optional",    "ClassVar",    "Final", "NoReturn",
        "TypeAlias",     "Concatenate", "TypeGuard",   "Never", "Self",
        "LiteralString", "Required",    "NotRequired", "Unpack"};
    return std::find(std::begin(SPECIAL_FORMS), std::end(SPECIAL_FORMS), bare) !=
           std::end(SPECIAL_FORMS);
}

// The same three classes are also written out in the Type case of write_leaf_repr and, as name
// prefixes, in type_name, so a class added here must be added there too.
bool is_python_class(std::string_view dotted) {
    return dotted == "collections.ChainMap" || dotted == "collections.Counter" ||
           dotted == "fractions.Fraction";
}

// Gives a name only for values that are classes, and none for everything else, a builtin function
// such as `len` included. The string is a copy, so it outlives the value.
std::optional<std::string> class_refusal_name(const Value& v) {
    switch (v.kind()) {
    case Kind::Class: return std::string(instance_type_name(v));
    case Kind::ExceptionType: return std::string(short_name(name_text(v)));
    case Kind::BuiltinName:
        if (is_builtin_type_name(name_text(v))) return std::string(name_text(v));
        return std::nullopt;
    case Kind::ModuleFunction: {
        const ValueHooks* h = hooks();
        auto cls = h && h->module_class_name ? h->module_class_name(v) : std::nullopt;
        // The classes CPython writes in Python are named without their module.
        if (cls && is_python_class(*cls)) return std::string(short_name(*cls));
        return cls;
    }
    default: return std::nullopt;
    }
}

std::string_view short_type_name(const Value& v) {
    const std::string_view name = type_name(v);
    // Without a dot, rfind gives npos, and adding 1 wraps it to 0, so the whole name is kept;
    // `collections.deque` becomes `deque`.
    return name.substr(name.rfind('.') + 1);
}

// For a type, module or class this is the value's own name and not that of its type: a class C
// gives `C`, where type_name gives `type` or its metaclass.
std::string_view python_type_name(const Value& v) {
    switch (v.kind()) {
    case Kind::Type:
    case Kind::Module: return name_text(v);
    case Kind::Class: return v.as<ClassObject>()->name;
    default: return type_name(v);
    }
}

// Decides by the method name alone, whatever type it was read from, so a name belongs here only if
// it is a class or static method on each builtin type that has it.
bool is_type_bound_method(std::string_view method) {
    return method == "fromkeys" || method == "fromhex" || method == "maketrans" ||
           method == "from_bytes" || method == "__class_getitem__" || method == "__new__" ||
           method == "__prepare__" || method == "__getformat__";
}

// The name must match exactly, without a module. write_leaf_repr, type_name and class_refusal_name
// all rely on this list, so a builtin type missing from it would be shown as a function.
bool is_builtin_type_name(std::string_view name) {
    static constexpr std::string_view NAMES[] = {
        "int",         "str",         "set",       "zip",       "map",       "bool",
        "list",        "dict",        "type",      "float",     "bytes",     "tuple",
        "range",       "slice",       "super",     "object",    "filter",    "complex",
        "reversed",    "property",    "bytearray", "frozenset", "enumerate", "memoryview",
        "classmethod", "staticmethod"};
    for (std::string_view n : NAMES) {
        if (n == name) return true;
    }
    return false;
}

} // namespace quorvane::value

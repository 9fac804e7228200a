// Membership, length and live iteration over the builtin kinds: lists are walked by index as
// CPython walks them, dicts, sets and deques refuse to go on after a change of size.
#include <cmath>
#include <vector>

#include "numeric/bigint.hpp"
#include "numeric/decimal_arith.hpp"
#include "objects/array_body.hpp"
#include "objects/bytes_object.hpp"
#include "objects/chainmap_body.hpp"
#include "objects/chainmap_view.hpp"
#include "objects/class_object.hpp"
#include "objects/cycle.hpp"
#include "objects/deque_body.hpp"
#include "objects/dict_body.hpp"
#include "objects/exception_value.hpp"
#include "objects/lazy_iterator.hpp"
#include "objects/list_body.hpp"
#include "objects/number_objects.hpp"
#include "objects/one_char_str.hpp"
#include "objects/range_slice.hpp"
#include "objects/set_body.hpp"
#include "objects/str_object.hpp"
#include "objects/stringio_body.hpp"
#include "objects/tuple.hpp"
#include "objects/value_equal.hpp"
#include "objects/value_hooks.hpp"
#include "runtime/memory.hpp"
#include "text/fill.hpp"
#include "text/search.hpp"
#include "text/value_text.hpp"
#include "types/array_items.hpp"
#include "types/chainmap.hpp"
#include "types/memoryview.hpp"
#include "types/support.hpp"

namespace quorvane::types {

using namespace detail;
using value::raise_error;

namespace {

// Compares the items with the needle in order, one operation charged per item compared. The
// same object, ints, floats, strs and tuples of them are decided in place (no program code can
// run for them); anything else compares. `items` reads the list live by index, as CPython does:
// an __eq__ may change the list.
template <typename Items>
Result<bool> scan_items(const Items& items, const Value& needle) {
    std::size_t i = 0;
    bool found = false;
    if (needle.is(Kind::Int)) {
        // Int items against an int needle by their payloads, up to an item of another kind.
        const std::int64_t n = needle.int_value();
        while (!found && i < items.size() && items[i].is(Kind::Int))
            found = items[i++].int_value() == n;
    }
    while (!found && i < items.size()) {
        const Value& live = items[i++];
        if (const int quick = value::quick_equal(live, needle); quick >= 0) {
            found = quick != 0;
            continue;
        }
        const Value item = live; // held while an __eq__ runs
        Result<bool> equal = element_equal(item, needle);
        if (!equal) {
            QV_TRY(charge_work(i));
            return equal;
        }
        found = *equal;
    }
    QV_TRY(charge_work(i));
    return found;
}

Result<bool> scan(std::span<const Value> items, const Value& needle) {
    return scan_items(items, needle);
}

// The deque's items in place; a comparison that moved them fails the walk, as CPython's does.
Result<bool> scan_deque(const value::DequeBody& d, const Value& needle) {
    const std::uint64_t state = d.state;
    const std::size_t n = d.items.size();
    QV_TRY(charge_work(n));
    for (std::size_t i = 0; i < n; ++i) {
        const Value item = d.items[i];
        if (value::is_same(item, needle) || QV_TRY(element_equal(item, needle))) return true;
        if (d.state != state) return value::deque_mutated();
    }
    return false;
}

Result<bool> scan_list(const value::ListBody& body, const Value& needle) {
    return scan_items(body.items, needle);
}

// Items are read one by one, as CPython reads them: a 'u' unit that is no character fails
// where it stands. An int needle against the items of an integer code compares their values
// without making any.
Result<bool> scan_array(const value::ArrayBody& a, const Value& needle) {
    std::size_t i = 0;
    bool found = false;
    if (needle.is(Kind::Int) && a.code != 'u' && a.code != 'f' && a.code != 'd' && a.code != 'L' &&
        a.code != 'Q') {
        const std::int64_t n = needle.int_value();
        for (; !found && i < a.size(); ++i) found = QV_TRY(array_read(a, i)).int_value() == n;
    }
    while (!found && i < a.size()) {
        const Value item = QV_TRY(array_read(a, i++));
        if (const int quick = value::quick_equal(item, needle); quick >= 0) {
            found = quick != 0;
            continue;
        }
        Result<bool> equal = element_equal(item, needle);
        if (!equal) {
            QV_TRY(charge_work(i));
            return equal;
        }
        found = *equal;
    }
    QV_TRY(charge_work(i));
    return found;
}

// The int a Decimal, Fraction or complex number equals, through which a range finds it (CPython
// compares such a value with each element in turn); nothing when it equals no int.
Result<std::optional<Value>> equal_int(const Value& n) {
    switch (n.kind()) {
    case Kind::Fraction: {
        const auto* f = n.as<value::FractionObject>();
        if (f->denominator.is(Kind::Int) && f->denominator.int_value() == 1) return f->numerator;
        return std::nullopt;
    }
    case Kind::Complex: {
        const auto* c = n.as<value::ComplexObject>();
        if (c->imag != 0.0) return std::nullopt;
        return Value::from_float(c->real);
    }
    case Kind::Decimal: {
        const value::DecimalKind k = n.as<value::DecimalObject>()->decimal_kind;
        if (value::is_nan_kind(k) || k == value::DecimalKind::PosInf ||
            k == value::DecimalKind::NegInf)
            return std::nullopt;
        Value i = QV_TRY(decimal::decimal_to_int(n));
        if (!QV_TRY(value::values_equal(i, n))) return std::nullopt;
        return i;
    }
    default: return std::nullopt;
    }
}

Result<bool> range_contains(const value::RangeObject& r, const Value& needle) {
    __int128 x;
    const Value& n = unwrap_enum(needle);
    if (n.is(Kind::Decimal) || n.is(Kind::Fraction) || n.is(Kind::Complex)) {
        if (auto i = QV_TRY(equal_int(n))) return range_contains(r, *i);
        return false;
    }
    if (r.wide) return QV_TRY(range_find(r, n)).has_value();
    if (const auto i = small_int(n)) {
        x = *i;
    } else if (n.is(Kind::BigInt)) {
        return false; // every element of a range of 64-bit bounds fits 64 bits
    } else if (n.is(Kind::Float)) {
        const double d = n.float_value();
        if (!(d == std::trunc(d)) || d >= 9.3e18 || d <= -9.3e18) return false;
        x = static_cast<__int128>(d);
    } else {
        // Other kinds are compared with each element; no element is equal to them.
        return false;
    }
    const __int128 span = x - r.start;
    if (r.step > 0 ? (x < r.start || x >= r.stop) : (x > r.start || x <= r.stop)) return false;
    return span % r.step == 0;
}

std::int64_t live_size(const Value& v) {
    switch (v.kind()) {
    case Kind::Set:
    case Kind::Frozenset: return static_cast<std::int64_t>(value::set_body(v)->table.size());
    case Kind::Deque: return static_cast<std::int64_t>(v.as<value::DequeBody>()->items.size());
    default: return static_cast<std::int64_t>(value::dict_body(v)->size());
    }
}

} // namespace

bool ordered_walk(const Value& v) {
    return v.is(Kind::OrderedDict) ||
           (v.is(Kind::DictView) && value::dict_view_ordered(v) && !value::dict_view_chain(v));
}

std::int64_t walk_stamp(const Value& v) {
    if (ordered_walk(v)) return static_cast<std::int64_t>(value::dict_body(v)->mutations);
    if (v.is(Kind::Deque)) return static_cast<std::int64_t>(v.as<value::DequeBody>()->state);
    return live_size(v);
}

EvalError ordered_dict_mutated() {
    return raise_error(Exc::RuntimeError, "OrderedDict mutated during iteration").error();
}

namespace {

// The text a needle stands for in a str: a str, a str enum member's value, the text of an
// instance of a str subclass; null for anything else.
const Value* str_needle(const Value& needle) {
    const Value& v = unwrap_enum(needle);
    if (v.is(Kind::String)) return &v;
    if (v.is(Kind::Instance)) {
        const Value& body = v.as<value::InstanceObject>()->body;
        if (body.is(Kind::String)) return &body;
    }
    return nullptr;
}

// `needle in view` of a ChainMap's view, as the views of Mapping answer: a key by the chain's
// `in`, a (key, value) pair by the chain's lookup of the key.
Result<bool> chain_view_contains(const Value& view, const Value& needle) {
    const Value chain = value::chain_view_map(view);
    switch (value::dict_view_kind(view)) {
    case value::DictViewKind::Keys: return chain_contains(chain, needle);
    case value::DictViewKind::Items: {
        if (!needle.is(Kind::Tuple) || value::tuple_items(needle).size() != 2) return false;
        const Value pair = needle;
        const auto found = QV_TRY(chain_lookup(chain, value::tuple_items(pair)[0]));
        return found && QV_TRY(element_equal(*found, value::tuple_items(pair)[1]));
    }
    case value::DictViewKind::Values: break;
    }
    return contains(QV_TRY(value::view_contents(view)), needle);
}

} // namespace

Result<bool> contains(const Value& container, const Value& needle) {
    switch (container.kind()) {
    case Kind::String: {
        const Value* text = str_needle(needle);
        if (!text)
            return raise_error(Exc::TypeError,
                               fill("'in <string>' requires string as left operand, not {}",
                                    value::type_name(needle)));
        return QV_TRY(text::find(value::str_view(container), value::str_view(*text))) !=
               std::string_view::npos;
    }
    case Kind::MemoryView: {
        // A view has no containment of its own: its items are compared one by one.
        const value::MemoryViewObject* m = QV_TRY(usable_view(container));
        for (std::int64_t i = 0; i < m->count; ++i)
            if (QV_TRY(element_equal(QV_TRY(view_item(*m, i)), needle))) return true;
        return false;
    }
    case Kind::Bytes:
    case Kind::ByteArray: {
        const std::string_view hay = *buffer_bytes(container);
        if (const auto sub = buffer_bytes(needle))
            return QV_TRY(text::find(hay, *sub)) != std::string_view::npos;
        if (const auto i = small_int(needle)) {
            if (*i < 0 || *i > 255)
                return raise_error(Exc::ValueError, "byte must be in range(0, 256)");
            return hay.find(static_cast<char>(*i)) != std::string_view::npos;
        }
        if (unwrap_enum(needle).is(Kind::BigInt))
            return raise_error(Exc::ValueError, "byte must be in range(0, 256)");
        if (needle.is(Kind::Instance)) {
            if (auto i = QV_TRY(index_int(needle))) return contains(container, *i);
        }
        return raise_error(Exc::TypeError, fill("a bytes-like object is required, not '{}'",
                                                value::type_name(needle)));
    }
    case Kind::List: return scan_list(*value::list_body(container), needle);
    case Kind::Array: return scan_array(*value::array_body(container), needle);
    case Kind::Tuple: return scan(value::tuple_items(container), needle);
    case Kind::Deque: return scan_deque(*container.as<value::DequeBody>(), needle);
    case Kind::Dict:
    case Kind::OrderedDict:
    case Kind::Counter:
    case Kind::DefaultDict:
        return QV_TRY(value::dict_find(*value::dict_body(container), needle)) != nullptr;
    case Kind::ChainMap: return chain_contains(container, needle);
    case Kind::Set:
    case Kind::Frozenset: {
        // A set looks itself up as the frozenset of its elements, as CPython does.
        if (needle.is(Kind::Set)) {
            const Value frozen = QV_TRY(value::set_copy(*value::set_body(needle), Kind::Frozenset));
            return value::set_contains(*value::set_body(container), frozen);
        }
        return value::set_contains(*value::set_body(container), needle);
    }
    case Kind::DictView: {
        if (value::dict_view_chain(container)) return chain_view_contains(container, needle);
        value::DictBody& d = *value::dict_body(container);
        switch (value::dict_view_kind(container)) {
        case value::DictViewKind::Keys: return QV_TRY(value::dict_find(d, needle)) != nullptr;
        case value::DictViewKind::Items: {
            if (!needle.is(Kind::Tuple) || value::tuple_items(needle).size() != 2) return false;
            const auto pair = value::tuple_items(needle);
            const value::DictEntry* e = QV_TRY(value::dict_find(d, pair[0]));
            if (!e) return false;
            const Value stored = e->value;
            return element_equal(stored, pair[1]);
        }
        case value::DictViewKind::Values: {
            std::vector<Value> values;
            std::size_t pos = 0;
            const value::DictEntry* e;
            while (value::dict_next(d, pos, e)) values.push_back(e->value);
            return scan(values, needle);
        }
        }
        return false;
    }
    case Kind::Range: return range_contains(*container.as<value::RangeObject>(), needle);
    case Kind::Lazy: {
        Iteration it = QV_TRY(start_iteration(container));
        while (auto item = QV_TRY(it.next())) {
            if (QV_TRY(element_equal(*item, needle))) return true;
        }
        return false;
    }
    case Kind::EnumMember:
        if (const Value* text = enum_text(container)) return contains(*text, needle);
        [[fallthrough]];
    default:
        return raise_error(Exc::TypeError, fill("argument of type '{}' is not iterable",
                                                value::type_name(container)));
    }
}

Result<std::int64_t> len(const Value& v) {
    switch (v.kind()) {
    case Kind::String: return static_cast<std::int64_t>(value::str_length(v));
    case Kind::Bytes:
    case Kind::ByteArray: return static_cast<std::int64_t>(buffer_bytes(v)->size());
    case Kind::MemoryView: return QV_TRY(usable_view(v))->count;
    case Kind::List: return static_cast<std::int64_t>(value::list_body(v)->items.size());
    case Kind::Array: return static_cast<std::int64_t>(value::array_body(v)->size());
    case Kind::Tuple: return static_cast<std::int64_t>(value::tuple_items(v).size());
    case Kind::DictView:
        if (value::dict_view_chain(v)) return len(QV_TRY(value::view_contents(v)));
        return live_size(v);
    case Kind::Dict:
    case Kind::OrderedDict:
    case Kind::Counter:
    case Kind::DefaultDict:
    case Kind::Set:
    case Kind::Frozenset:
    case Kind::Deque: return live_size(v);
    case Kind::ChainMap: return chain_size(v);
    case Kind::Range: {
        const auto* r = v.as<value::RangeObject>();
        const unsigned __int128 n = range_size(*r);
        if (n > INT64_MAX)
            return raise_error(Exc::OverflowError, "Python int too large to convert to C ssize_t");
        return static_cast<std::int64_t>(n);
    }
    default:
        return raise_error(Exc::TypeError,
                           fill("object of type '{}' has no len()", value::type_name(v)));
    }
}

EvalError set_changed_size() {
    return raise_error(Exc::RuntimeError, "Set changed size during iteration").error();
}

EvalError dict_keys_changed() {
    return raise_error(Exc::RuntimeError, "dictionary keys changed during iteration").error();
}

EvalError dict_changed_size() {
    return raise_error(Exc::RuntimeError, "dictionary changed size during iteration").error();
}

Result<Iteration> start_iteration(const Value& v) {
    Iteration it;
    it.iterable = v;
    switch (v.kind()) {
    case Kind::String:
    case Kind::Bytes:
    case Kind::ByteArray:
    case Kind::MemoryView:
    case Kind::List:
    case Kind::Array:
    case Kind::Tuple:
    case Kind::Range:
    case Kind::Lazy:
    case Kind::Generator: return it;
    case Kind::DictView:
        // A ChainMap's view walks the keys the maps held when the walk began, as ChainMap's
        // own iterator does.
        if (value::dict_view_chain(v)) it.iterable = QV_TRY(value::view_contents(v));
        it.expected_size = walk_stamp(it.iterable);
        if (!ordered_walk(it.iterable)) it.left = live_size(it.iterable);
        return it;
    case Kind::Dict:
    case Kind::Counter:
    case Kind::DefaultDict:
        it.expected_size = walk_stamp(v);
        it.left = live_size(v);
        return it;
    case Kind::OrderedDict:
    case Kind::Set:
    case Kind::Frozenset: it.expected_size = walk_stamp(v); return it;
    case Kind::Deque:
        // The length it began with, which its length hint counts down from.
        it.expected_size = walk_stamp(v);
        it.left = live_size(v);
        return it;
    case Kind::ChainMap:
        it.iterable = QV_TRY(chain_keys(v));
        it.expected_size = live_size(it.iterable);
        return it;
    case Kind::StringIO:
        // The iterator protocol of io's base class words it with a full stop.
        if (v.as<value::StringIoBody>()->closed)
            return raise_error(Exc::ValueError, "I/O operation on closed file.");
        return it;
    case Kind::EnumMember:
        if (const Value* text = enum_text(v)) return start_iteration(*text);
        [[fallthrough]];
    default:
        return raise_error(Exc::TypeError,
                           fill("'{}' object is not iterable", value::type_name(v)));
    }
}

Result<std::optional<Value>> Iteration::next() {
    using Out = std::optional<Value>;
    const Value& v = iterable;
    switch (v.kind()) {
    case Kind::String: {
        const value::StrObject& s = *value::str_object(v);
        auto p = static_cast<std::uint64_t>(position);
        if (p >= s.size) return Out();
        if (const auto lead = static_cast<unsigned char>(s.data()[p]); lead < 0x80) {
            if (value::Object* shared = value::made_one_char(value::current_heap(), lead)) {
                position = static_cast<std::int64_t>(p + 1);
                return Out(Value::share(Kind::String, shared));
            }
        }
        std::uint64_t end = p + 1;
        while (end < s.size && (static_cast<unsigned char>(s.data()[end]) & 0xC0) == 0x80) ++end;
        position = static_cast<std::int64_t>(end);
        return Out(QV_TRY(value::make_str_sized(s.view().substr(p, end - p), 1)));
    }
    case Kind::MemoryView: {
        const value::MemoryViewObject* m = QV_TRY(usable_view(v));
        if (position >= m->count) return Out();
        return Out(QV_TRY(view_item(*m, position++)));
    }
    case Kind::Bytes:
    case Kind::ByteArray: {
        const std::string_view b = *buffer_bytes(v);
        if (static_cast<std::uint64_t>(position) >= b.size()) return Out();
        return Out(Value::from_int(static_cast<unsigned char>(b[position++])));
    }
    case Kind::List: {
        const auto& items = value::list_body(v)->items;
        if (static_cast<std::uint64_t>(position) >= items.size()) return Out();
        return Out(items[static_cast<std::size_t>(position++)]);
    }
    case Kind::Array: {
        const value::ArrayBody& a = *value::array_body(v);
        if (static_cast<std::uint64_t>(position) >= a.size()) return Out();
        return Out(QV_TRY(array_read(a, static_cast<std::size_t>(position++))));
    }
    case Kind::Tuple: {
        const auto items = value::tuple_items(v);
        if (static_cast<std::uint64_t>(position) >= items.size()) return Out();
        return Out(items[static_cast<std::size_t>(position++)]);
    }
    case Kind::Range: {
        const auto* r = v.as<value::RangeObject>();
        if (static_cast<unsigned __int128>(position) >= range_size(*r)) return Out();
        return Out(QV_TRY(range_element(*r, static_cast<unsigned __int128>(position++))));
    }
    case Kind::Lazy: {
        auto* lazy = v.as<value::LazyObject>();
        if (lazy->position >= lazy->items.size()) return Out();
        return Out(lazy->items[lazy->position++]);
    }
    case Kind::Set:
    case Kind::Frozenset: {
        const value::SetBody& s = *value::set_body(v);
        if (live_size(v) != expected_size) {
            expected_size = -1;
            return std::unexpected(set_changed_size());
        }
        std::size_t pos = static_cast<std::size_t>(position);
        const Value* item;
        if (!value::set_next(s, pos, item)) return Out();
        position = static_cast<std::int64_t>(pos);
        return Out(*item);
    }
    case Kind::Generator: return value::heap_of(v.object())->hooks->generator_next(v);
    case Kind::StringIO: {
        // Lines from the current position, as readline gives them.
        const Value line = QV_TRY(value::stringio_readline(*v.as<value::StringIoBody>(), -1));
        if (value::str_length(line) == 0) return Out();
        return Out(line);
    }
    case Kind::Deque: {
        const auto& items = v.as<value::DequeBody>()->items;
        // A walk that met a change has nothing left to hint, and fails at each step after.
        if (walk_stamp(v) != expected_size) {
            if (left >= 0) position = left;
            return value::deque_mutated();
        }
        if (static_cast<std::uint64_t>(position) >= items.size()) return Out();
        return Out(items[static_cast<std::size_t>(position++)]);
    }
    default: {
        const value::DictBody& d = *value::dict_body(v);
        if (left == ENDED) return Out();
        if (walk_stamp(v) != expected_size) {
            expected_size = -1;
            if (ordered_walk(v)) return std::unexpected(ordered_dict_mutated());
            return std::unexpected(dict_changed_size());
        }
        std::size_t pos = static_cast<std::size_t>(position);
        const value::DictEntry* e;
        if (!value::dict_next(d, pos, e)) return Out();
        if (left == 0) {
            left = ENDED;
            return std::unexpected(dict_keys_changed());
        }
        if (left > 0) --left;
        position = static_cast<std::int64_t>(pos);
        // An OrderedDict's walk steps to the next key as it gives one: given its last, it has
        // ended, whatever changes come after.
        const value::DictEntry* after;
        if (std::size_t ahead = pos; ordered_walk(v) && !value::dict_next(d, ahead, after))
            left = ENDED;
        if (v.is(Kind::DictView)) {
            switch (value::dict_view_kind(v)) {
            case value::DictViewKind::Values: return Out(e->value);
            case value::DictViewKind::Items: {
                Value pair[2] = {e->key, e->value};
                return Out(QV_TRY(value::reuse_tuple(last_pair, pair)));
            }
            case value::DictViewKind::Keys: break;
            }
        }
        return Out(e->key);
    }
    }
}

} // namespace quorvane::types

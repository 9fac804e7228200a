#include "eval/builtins/builtin_iterators.hpp"
#include "eval/builtins/builtin_step.hpp"

#include <array>

#include "eval/functions/builtins.hpp"
#include "eval/functions/call.hpp"
#include "eval/functions/nested_call.hpp"
#include "eval/internal.hpp"
#include "eval/iterate.hpp"
#include "eval/operators.hpp"
#include "eval/protocol/protocol.hpp"
#include "objects/chainmap_view.hpp"
#include "objects/deque_body.hpp"
#include "objects/dict_body.hpp"
#include "objects/exception_value.hpp"
#include "objects/iterator_object.hpp"
#include "objects/list_body.hpp"
#include "objects/one_char_str.hpp"
#include "objects/range_slice.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "objects/value_equal.hpp"
#include "runtime/memory.hpp"
#include "runtime/state.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"
#include "tools/resolver.hpp"
#include "types/types.hpp"

namespace quorvane::eval::builtins {

using value::BuiltinIterName;
using value::IteratorObject;
using Out = std::optional<Value>;

namespace {

// The iterator's type, by the kind of what it walks.
std::optional<BuiltinIterName> walk_name(const Value& v) {
    switch (v.kind()) {
    case Kind::List: return BuiltinIterName::ListIterator;
    case Kind::ByteArray: return BuiltinIterName::BytearrayIterator;
    case Kind::Tuple: return BuiltinIterName::TupleIterator;
    case Kind::String:
        return value::str_object(v)->ascii ? BuiltinIterName::StrAsciiIterator
                                           : BuiltinIterName::StrIterator;
    case Kind::Bytes: return BuiltinIterName::BytesIterator;
    case Kind::Range: return BuiltinIterName::RangeIterator;
    case Kind::Set:
    case Kind::Frozenset: return BuiltinIterName::SetIterator;
    case Kind::Dict:
    case Kind::Counter:
    case Kind::DefaultDict: return BuiltinIterName::DictKeyIterator;
    case Kind::OrderedDict: return BuiltinIterName::OdictIterator;
    case Kind::DictView:
        // An OrderedDict's views walk with its own iterator, whatever they give.
        if (types::ordered_walk(v)) return BuiltinIterName::OdictIterator;
        switch (value::dict_view_kind(v)) {
        case value::DictViewKind::Keys: return BuiltinIterName::DictKeyIterator;
        case value::DictViewKind::Values: return BuiltinIterName::DictValueIterator;
        case value::DictViewKind::Items: return BuiltinIterName::DictItemIterator;
        }
        break;
    case Kind::Deque: return BuiltinIterName::DequeIterator;
    case Kind::Array: return BuiltinIterName::ArrayIterator;
    case Kind::MemoryView: return BuiltinIterName::MemoryIterator;
    default: break;
    }
    return std::nullopt;
}

// A finished iterator lets go of what it walked and stays finished.
Out finish(IteratorObject& it) {
    it.exhausted = true;
    it.source = Value();
    it.function = Value();
    it.parts.clear();
    return Out();
}

// IndexError and StopIteration end a walk by __getitem__; other failures pass.
Result<Out> item_at(IteratorObject& it, std::int64_t index) {
    auto item = get_item(it.source, Value::from_int(index));
    if (item) return Out(std::move(*item));
    if (protocol::is_raised(item.error(), Exc::IndexError) ||
        protocol::is_raised(item.error(), Exc::StopIteration))
        return finish(it);
    return fail(item.error());
}

// The next character of a reversed walk over a str of other than ASCII, found back from the
// byte offset the walk keeps in `expected_size`; none when the walk keeps no such offset (a
// walk over anything else, or one whose offset is not at a character's end).
Result<Out> step_str_back(IteratorObject& it) {
    if (!it.source.is(Kind::String) || value::str_object(it.source)->ascii) return Out();
    const std::string_view text = value::str_view(it.source);
    const auto end = static_cast<std::size_t>(it.expected_size);
    if (it.expected_size <= 0 || end > text.size() ||
        (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80))
        return Out();
    std::size_t lead = end - 1;
    while (lead > 0 && (static_cast<unsigned char>(text[lead]) & 0xC0) == 0x80) --lead;
    Value c = QV_TRY(value::make_str(text.substr(lead, end - lead)));
    it.expected_size = static_cast<std::int64_t>(lead);
    --it.position;
    return Out(std::move(c));
}

// A range's walk keeps its range at the end, as CPython's range iterators do: __setstate__ may
// move it back.
Result<Out> step_range(IteratorObject& it) {
    const auto* r = it.source.as<value::RangeObject>();
    // A forward walk of a range of int64 bounds ends at the first element past its stop, with
    // no length to work out.
    if (!r->wide && !it.reverse) [[likely]] {
        const __int128 v = static_cast<__int128>(r->start) +
                           static_cast<__int128>(it.position) * static_cast<__int128>(r->step);
        if (r->step > 0 ? v >= r->stop : v <= r->stop) return Out();
        ++it.position;
        return Out(Value::from_int(static_cast<std::int64_t>(v)));
    }
    const unsigned __int128 n = types::range_size(*r);
    const auto pos = static_cast<unsigned __int128>(it.position);
    if (pos >= n) return Out();
    ++it.position;
    return Out(QV_TRY(types::range_element(*r, it.reverse ? n - 1 - pos : pos)));
}

Result<Out> step_dict_reverse(IteratorObject& it) {
    const value::DictBody& d = *value::dict_body(it.source);
    if (it.left == types::Iteration::ENDED) return finish(it);
    if (types::walk_stamp(it.source) != it.expected_size) {
        it.expected_size = -1;
        if (types::ordered_walk(it.source)) return std::unexpected(types::ordered_dict_mutated());
        return std::unexpected(types::dict_changed_size());
    }
    const auto part =
        it.source.is(Kind::DictView) ? value::dict_view_kind(it.source) : value::DictViewKind::Keys;
    while (it.position > 0) {
        const value::DictEntry& e = d.entries[static_cast<std::size_t>(--it.position)];
        if (e.hash == value::DELETED_HASH) continue;
        // As the forward walk of an OrderedDict: given its first key, it has ended.
        if (types::ordered_walk(it.source)) {
            auto before = static_cast<std::size_t>(it.position);
            while (before > d.first && d.entries[before - 1].hash == value::DELETED_HASH) --before;
            if (before <= d.first) it.left = types::Iteration::ENDED;
        }
        switch (part) {
        case value::DictViewKind::Values: return Out(e.value);
        case value::DictViewKind::Items: return Out(QV_TRY(value::make_tuple({e.key, e.value})));
        case value::DictViewKind::Keys: return Out(e.key);
        }
    }
    return finish(it);
}

// A walk that has handed out every item ends whatever changed since, as CPython's reversed
// deque iterator asks its count before the deque's state.
Result<Out> step_deque_reverse(IteratorObject& it) {
    const auto& items = it.source.as<value::DequeBody>()->items;
    if (it.position < 0) return finish(it);
    if (types::walk_stamp(it.source) != it.expected_size) {
        it.position = -1;
        return value::deque_mutated();
    }
    return Out(items[static_cast<std::size_t>(it.position--)]);
}

// `function(*items)` as call_value calls it. A builtin of the table is called straight, as
// call_builtin calls it for arguments that are no pending tool results.
[[gnu::always_inline]] inline Result<Value> call_on_items(const Value& function,
                                                          std::span<const Value> items) {
    const Args args{items, {}};
    if (function.is(Kind::BuiltinName) && !tools::any_pending(args)) {
        if (const functions::BuiltinFn fn = functions::builtin_function(function)) [[likely]]
            return fn(args);
    }
    return functions::call_value(function, args);
}

// Whether stepping the iterator steps or calls another value it wraps.
bool wraps_another(const Value& iterator) {
    if (!iterator.is(Kind::BuiltinIter)) return !iterator.is(Kind::Lazy);
    switch (iterator.as<IteratorObject>()->name) {
    case BuiltinIterName::Map:
    case BuiltinIterName::Filter:
    case BuiltinIterName::Zip:
    case BuiltinIterName::Enumerate:
    case BuiltinIterName::Cycle:
    case BuiltinIterName::CallableIterator: return true;
    default: return false;
    }
}

// Into `out`, the next item of `iterator`, one of the iterators a map, filter, zip,
// enumerate or cycle wraps; false at its end. A list or tuple iterator is read in place and a
// generator is resumed directly (it counts its own call level); the step of an iterator that
// wraps others in turn is a nested call.
Result<bool> step_into(const Value& iterator, Value& out) {
    if (quick_builtin_item(iterator, out)) return true;
    if (iterator.is(Kind::Generator)) return functions::generator_step(iterator, out);
    Out item = wraps_another(iterator)
                   ? QV_TRY(functions::nested_call([&] { return next_item(iterator); }))
                   : QV_TRY(next_item(iterator));
    if (!item) return false;
    out = std::move(*item);
    return true;
}

// zip(strict=True) when argument `i` (from 0) ran out: the arguments before it gave an item
// this round, so a later one is shorter; when the first ran out, any other that still gives
// one is longer.
Result<Out> zip_strict_end(IteratorObject& it, std::size_t i) {
    auto arguments = [](std::size_t n) {
        return n == 1 ? std::string("argument 1") : fill("arguments 1-{}", n);
    };
    if (i > 0)
        return value::raise_error(
            Exc::ValueError, fill("zip() argument {} is shorter than {}", i + 1, arguments(i)));
    Value item;
    for (std::size_t j = 1; j < it.parts.size(); ++j) {
        if (QV_TRY(step_into(it.parts[j], item)))
            return value::raise_error(
                Exc::ValueError, fill("zip() argument {} is longer than {}", j + 1, arguments(j)));
    }
    return Out();
}

// The arguments of a map over up to this many iterables are stepped into a local array, so
// each call allocates nothing.
constexpr std::size_t INLINE_MAP_ROW = 4;

// map_into over more than one iterable: their items stepped into a row.
[[gnu::noinline]] Result<bool> map_row_into(IteratorObject& it, Value& out) {
    const std::size_t n = it.parts.size();
    std::array<Value, INLINE_MAP_ROW> inline_row;
    std::vector<Value> long_row;
    if (n > INLINE_MAP_ROW) long_row.resize(n);
    const std::span<Value> row =
        n > INLINE_MAP_ROW ? std::span<Value>(long_row) : std::span<Value>(inline_row.data(), n);
    for (std::size_t i = 0; i < n; ++i)
        if (!QV_TRY(step_into(it.parts[i], row[i]))) return false;
    out = QV_TRY(call_on_items(it.function, row));
    return true;
}

// Into `out`, the function's value at the next item of each iterable; false once one ends. A
// map over one iterable, the common one, steps into a single value.
Result<bool> map_into(IteratorObject& it, Value& out) {
    if (it.parts.size() != 1) return map_row_into(it, out);
    Value item;
    if (!quick_builtin_item(it.parts[0], item) && !QV_TRY(step_into(it.parts[0], item)))
        return false;
    out = QV_TRY(call_on_items(it.function, {&item, 1}));
    return true;
}

// Into `out`, the next item that the function (or truth, without one) keeps; false at the end.
Result<bool> filter_into(IteratorObject& it, Value& out) {
    Value item;
    while (QV_TRY(step_into(it.parts[0], item))) {
        bool keep;
        if (it.function.is_none()) {
            keep = QV_TRY(truthy(item));
        } else {
            const Value verdict = QV_TRY(call_on_items(it.function, {&item, 1}));
            keep = QV_TRY(truthy(verdict));
        }
        if (keep) {
            out = std::move(item);
            return true;
        }
    }
    return false;
}

Result<Out> step_map(IteratorObject& it) {
    Value out;
    if (!QV_TRY(map_into(it, out))) return Out();
    return Out(std::move(out));
}

Result<Out> step_filter(IteratorObject& it) {
    Value out;
    if (!QV_TRY(filter_into(it, out))) return Out();
    return Out(std::move(out));
}

// Zip and enumerate keep their last result tuple in `source` and refill it when the consumer
// has let it go, as CPython does.
// Rows of up to this many items are built without a vector.
constexpr std::size_t INLINE_ROW = 4;

// Into `out`, the tuple `items` make, in the one zip or enumerate keeps (`kept`) when the consumer
// has let it go: its items swapped for the new ones and its charge moved by the difference of
// their inline sizes; else a new tuple, kept from now on.
Result<void> refill_into(Value& kept, std::span<Value> items, Value& out) {
    // The consumer's last item, about to be replaced, is let go first: a loop that stepped into
    // the same place holds no other reference to it.
    if (out.is(Kind::Tuple) && out.same_payload(kept)) out = Value();
    if (kept.is(Kind::Tuple) && kept.object()->refs == 1 &&
        kept.as<value::TupleObject>()->size == items.size()) [[likely]] {
        value::TupleObject* t = kept.as<value::TupleObject>();
        std::int64_t delta = 0;
        for (std::size_t i = 0; i < items.size(); ++i)
            delta += static_cast<std::int64_t>(value::inline_size(items[i])) -
                     static_cast<std::int64_t>(value::inline_size(t->items()[i]));
        if (delta != 0) QV_TRY(value::recharge_object(t, delta));
        for (std::size_t i = 0; i < items.size(); ++i) t->items()[i].swap(items[i]);
        out = kept;
        return {};
    }
    out = QV_TRY(value::reuse_tuple(kept, items));
    return {};
}

Result<bool> zip_into(IteratorObject& it, Value& out) {
    const std::size_t n = it.parts.size();
    if (n == 0) return false;
    Value inline_row[INLINE_ROW];
    std::vector<Value> wide;
    if (n > INLINE_ROW) wide.resize(n);
    Value* row = n > INLINE_ROW ? wide.data() : inline_row;
    for (std::size_t i = 0; i < n; ++i) {
        if (!QV_TRY(step_into(it.parts[i], row[i]))) {
            if (!it.strict) return false;
            Out end = QV_TRY(zip_strict_end(it, i));
            if (!end) return false;
            out = std::move(*end);
            return true;
        }
    }
    QV_TRY(refill_into(it.source, std::span<Value>(row, n), out));
    return true;
}

} // namespace

bool is_pair_zip(const Value& iterator) {
    if (!iterator.is(Kind::BuiltinIter)) return false;
    const IteratorObject& it = *iterator.as<IteratorObject>();
    return it.name == BuiltinIterName::Zip && !it.exhausted && !it.strict && it.parts.size() == 2;
}

Result<bool> zip_pair_into(const Value& iterator, Value& first, Value& second) {
    IteratorObject& it = *iterator.as<IteratorObject>();
    Result<bool> r = step_into(it.parts[0], first);
    if (r && *r) r = step_into(it.parts[1], second);
    // As step_builtin_into, a StopIteration raised by a step ends the pairs.
    if (!r && protocol::is_raised(r.error(), Exc::StopIteration)) [[unlikely]]
        return false;
    return r;
}

namespace {

// The count and the next item of an enumerate into `count` and `item`, its count stepped on;
// false at the end of its iterable.
Result<bool> enumerate_pair(IteratorObject& it, Value& count, Value& item) {
    if (!QV_TRY(step_into(it.parts[0], item))) return false;
    count = it.function;
    if (std::int64_t next;
        it.function.is(Kind::Int) && !__builtin_add_overflow(it.function.int_value(), 1, &next))
        it.function = Value::from_int(next);
    else
        it.function = QV_TRY(binary_op(ast::Operator::Add, count, Value::from_int(1)));
    return true;
}

Result<bool> enumerate_into(IteratorObject& it, Value& out) {
    Value pair[2];
    if (!QV_TRY(enumerate_pair(it, pair[0], pair[1]))) return false;
    QV_TRY(refill_into(it.source, pair, out));
    return true;
}

Result<Out> step_zip(IteratorObject& it) {
    Value out;
    if (!QV_TRY(zip_into(it, out))) return Out();
    return Out(std::move(out));
}

Result<Out> step_enumerate(IteratorObject& it) {
    Value out;
    if (!QV_TRY(enumerate_into(it, out))) return Out();
    return Out(std::move(out));
}

// iter(f, sentinel): f() until it returns something equal to the sentinel (the sentinel on the
// left of ==) or raises StopIteration. Like the other endless sources (count, repeat, cycle),
// each step is an operation, so a consumer that never stops meets the operation limit.
Result<Out> step_callable(IteratorObject& it) {
    QV_TRY(state::current().increment_ops());
    auto result = functions::call_value(it.source, Args{});
    if (!result) {
        if (protocol::is_raised(result.error(), Exc::StopIteration)) return finish(it);
        return fail(result.error());
    }
    if (value::is_same(it.function, *result) || QV_TRY(value::values_equal(it.function, *result)))
        return finish(it);
    return Out(std::move(*result));
}

Result<Out> step_cycle(IteratorObject& it) {
    if (!it.source.is_none()) {
        Value item;
        if (QV_TRY(step_into(it.source, item))) {
            QV_TRY(value::charge_object(&it, value::ITERATOR_PART + value::inline_size(item)));
            it.parts.push_back(item);
            return Out(std::move(item));
        }
        it.source = Value();
    }
    if (it.parts.empty()) return finish(it);
    QV_TRY(state::current().increment_ops());
    const Value& item = it.parts[static_cast<std::size_t>(it.position)];
    it.position = (it.position + 1) % static_cast<std::int64_t>(it.parts.size());
    return Out(item);
}

} // namespace

bool is_pair_iterator(const Value& iterator) {
    if (is_pair_zip(iterator)) return true;
    return iterator.is(Kind::BuiltinIter) &&
           iterator.as<IteratorObject>()->name == BuiltinIterName::Enumerate;
}

Result<bool> pair_into(const Value& iterator, Value& first, Value& second) {
    IteratorObject& it = *iterator.as<IteratorObject>();
    if (it.name == BuiltinIterName::Zip) return zip_pair_into(iterator, first, second);
    if (it.exhausted) return false;
    Result<bool> r = enumerate_pair(it, first, second);
    if (!r && protocol::is_raised(r.error(), Exc::StopIteration)) [[unlikely]]
        return false;
    return r;
}

namespace {

Result<Value> walk_iterator(const Value& iterable, std::optional<BuiltinIterName> name) {
    if (!name) {
        if (iterable.is(Kind::ChainMap))
            return builtin_iterator(QV_TRY(types::start_iteration(iterable)).iterable);
        return value::raise_error(Exc::TypeError,
                                  fill("'{}' object is not iterable", value::type_name(iterable)));
    }
    IteratorObject* it = QV_TRY(value::new_iterator(*name));
    Value out = value::iterator_value(it);
    if (iterable.is(Kind::Range)) {
        it->source = iterable;
        return out;
    }
    types::Iteration walk = QV_TRY(types::start_iteration(iterable));
    it->source = std::move(walk.iterable);
    it->position = walk.position;
    it->expected_size = walk.expected_size;
    it->left = walk.left;
    return out;
}

} // namespace

Result<Value> builtin_iterator(const Value& iterable) {
    return walk_iterator(iterable, walk_name(iterable));
}

Result<Value> subclass_body_iterator(const Value& body) {
    if (body.is(Kind::String)) return walk_iterator(body, BuiltinIterName::StrIterator);
    return make_iterator(body);
}

Result<std::optional<Value>> builtin_reverse_iterator(const Value& sequence) {
    BuiltinIterName name;
    std::int64_t start = 0, size = -1;
    switch (sequence.kind()) {
    case Kind::List:
        name = BuiltinIterName::ListReverseIterator;
        start = static_cast<std::int64_t>(value::list_body(sequence)->items.size()) - 1;
        break;
    case Kind::Range: {
        IteratorObject* it = QV_TRY(value::new_iterator(BuiltinIterName::RangeIterator));
        it->source = sequence;
        it->reverse = true;
        return Out(value::iterator_value(it));
    }
    case Kind::Dict:
    case Kind::OrderedDict:
    case Kind::Counter:
    case Kind::DefaultDict:
    case Kind::DictView: {
        // The views of a ChainMap are not reversible.
        if (sequence.is(Kind::DictView) && value::dict_view_chain(sequence)) return Out();
        const value::DictBody& d = *value::dict_body(sequence);
        name = BuiltinIterName::DictReverseKeyIterator;
        if (sequence.is(Kind::DictView) &&
            value::dict_view_kind(sequence) == value::DictViewKind::Values)
            name = BuiltinIterName::DictReverseValueIterator;
        if (sequence.is(Kind::DictView) &&
            value::dict_view_kind(sequence) == value::DictViewKind::Items)
            name = BuiltinIterName::DictReverseItemIterator;
        // An OrderedDict walks backwards with its own iterator type, whatever it gives.
        if (types::ordered_walk(sequence)) name = BuiltinIterName::OdictIterator;
        start = static_cast<std::int64_t>(d.entries.size());
        size = types::walk_stamp(sequence);
        break;
    }
    case Kind::Deque: {
        name = BuiltinIterName::DequeReverseIterator;
        size = types::walk_stamp(sequence);
        start = static_cast<std::int64_t>(sequence.as<value::DequeBody>()->items.size()) - 1;
        break;
    }
    case Kind::Tuple:
    case Kind::String:
    case Kind::Bytes:
    case Kind::ByteArray:
    case Kind::MemoryView:
    case Kind::Array:
        name = BuiltinIterName::Reversed;
        start = QV_TRY(types::len(sequence)) - 1;
        // A str of other than ASCII is walked back by its bytes: `size` is where the character
        // before the next one given ends.
        if (sequence.is(Kind::String) && !value::str_object(sequence)->ascii)
            size = static_cast<std::int64_t>(value::str_view(sequence).size());
        break;
    default: return Out();
    }
    IteratorObject* it = QV_TRY(value::new_iterator(name));
    it->source = sequence;
    it->position = start;
    it->expected_size = size;
    it->reverse = name == BuiltinIterName::OdictIterator;
    return Out(value::iterator_value(it));
}

Result<Value> sequence_iterator(const Value& object) {
    IteratorObject* it = QV_TRY(value::new_iterator(BuiltinIterName::SeqIterator));
    it->source = object;
    return value::iterator_value(it);
}

Result<Value> reverse_sequence_iterator(const Value& object, std::int64_t length) {
    IteratorObject* it = QV_TRY(value::new_iterator(BuiltinIterName::Reversed));
    it->source = object;
    it->position = length - 1;
    return value::iterator_value(it);
}

Result<Value> make_count(Value start, Value step) {
    auto is_number = [](const Value& v) {
        switch (v.kind()) {
        case Kind::Bool:
        case Kind::Int:
        case Kind::BigInt:
        case Kind::Float:
        case Kind::Complex:
        case Kind::Decimal:
        case Kind::Fraction:
        case Kind::Instance: return true;
        default: return false;
        }
    };
    if (!is_number(start) || !is_number(step))
        return value::raise_error(Exc::TypeError, "a number is required");
    // Counting in integers starts from an int, as CPython's integer counter does.
    if (start.is(Kind::Bool) && (step.is(Kind::Int) || step.is(Kind::Bool)))
        start = Value::from_int(start.bool_value());
    IteratorObject* it = QV_TRY(value::new_iterator(BuiltinIterName::Count));
    it->source = std::move(start);
    it->function = std::move(step);
    return value::iterator_value(it);
}

Result<Value> make_cycle(const Value& iterable) {
    Value source = QV_TRY(make_iterator(iterable));
    IteratorObject* it = QV_TRY(value::new_iterator(BuiltinIterName::Cycle));
    it->source = std::move(source);
    return value::iterator_value(it);
}

Result<Value> make_repeat(Value object, std::int64_t times) {
    IteratorObject* it = QV_TRY(value::new_iterator(BuiltinIterName::Repeat));
    it->source = std::move(object);
    it->expected_size = times;
    return value::iterator_value(it);
}

Result<std::optional<Value>> step_builtin_iterator(const Value& iterator) {
    IteratorObject& it = *iterator.as<IteratorObject>();
    if (it.exhausted) return Out();
    switch (it.name) {
    case BuiltinIterName::RangeIterator: return step_range(it);
    case BuiltinIterName::ListIterator: {
        const auto& items = value::list_body(it.source)->items;
        if (static_cast<std::uint64_t>(it.position) >= items.size()) return finish(it);
        return Out(items[static_cast<std::size_t>(it.position++)]);
    }
    case BuiltinIterName::TupleIterator: {
        const auto items = value::tuple_items(it.source);
        if (static_cast<std::uint64_t>(it.position) >= items.size()) return finish(it);
        return Out(items[static_cast<std::size_t>(it.position++)]);
    }
    case BuiltinIterName::StrAsciiIterator:
        // An ASCII character is the heap's shared one-char str, read in place; the end and every
        // other character take the general walk.
        if (const value::StrObject& s = *value::str_object(it.source);
            static_cast<std::uint64_t>(it.position) < s.size) {
            const auto lead = static_cast<unsigned char>(s.data()[it.position]);
            if (value::Object* shared =
                    lead < 0x80 ? value::made_one_char(value::current_heap(), lead) : nullptr) {
                ++it.position;
                return Out(Value::share(Kind::String, shared));
            }
        }
        [[fallthrough]];
    case BuiltinIterName::BytearrayIterator:
    case BuiltinIterName::StrIterator:
    case BuiltinIterName::BytesIterator:
    case BuiltinIterName::SetIterator:
    case BuiltinIterName::DictKeyIterator:
    case BuiltinIterName::DictValueIterator:
    case BuiltinIterName::DictItemIterator:
    case BuiltinIterName::DequeIterator:
    case BuiltinIterName::ArrayIterator:
    case BuiltinIterName::MemoryIterator:
    case BuiltinIterName::OdictIterator: {
        if (it.reverse) return step_dict_reverse(it);
        types::Iteration walk{std::move(it.source), it.position, it.expected_size, Value(),
                              it.left};
        auto item = walk.next();
        it.source = std::move(walk.iterable);
        it.position = walk.position;
        it.expected_size = walk.expected_size;
        it.left = walk.left;
        if (!item) return fail(item.error());
        // A deque's walk keeps its deque at the end, as CPython's, which reports a change made
        // after the end at the next step.
        if (!*item) return it.name == BuiltinIterName::DequeIterator ? Out() : finish(it);
        return item;
    }
    case BuiltinIterName::SeqIterator: {
        Out item = QV_TRY(item_at(it, it.position));
        if (item) ++it.position;
        return item;
    }
    case BuiltinIterName::ListReverseIterator: {
        const auto& items = value::list_body(it.source)->items;
        if (it.position < 0 || static_cast<std::uint64_t>(it.position) >= items.size())
            return finish(it);
        return Out(items[static_cast<std::size_t>(it.position--)]);
    }
    case BuiltinIterName::Reversed: {
        if (it.position < 0) return finish(it);
        if (Out item = QV_TRY(step_str_back(it))) return item;
        Out item = QV_TRY(item_at(it, it.position));
        if (item) --it.position;
        return item;
    }
    case BuiltinIterName::DictReverseKeyIterator:
    case BuiltinIterName::DictReverseValueIterator:
    case BuiltinIterName::DictReverseItemIterator: return step_dict_reverse(it);
    case BuiltinIterName::DequeReverseIterator: return step_deque_reverse(it);
    case BuiltinIterName::Map: return step_map(it);
    case BuiltinIterName::Filter: return step_filter(it);
    case BuiltinIterName::Zip: return step_zip(it);
    case BuiltinIterName::Enumerate: return step_enumerate(it);
    case BuiltinIterName::CallableIterator: return step_callable(it);
    case BuiltinIterName::Count: {
        QV_TRY(state::current().increment_ops());
        Value item = it.source;
        it.source = QV_TRY(binary_op(ast::Operator::Add, item, it.function));
        return Out(std::move(item));
    }
    case BuiltinIterName::Repeat:
        QV_TRY(state::current().increment_ops());
        if (it.expected_size == 0) return Out();
        if (it.expected_size > 0) --it.expected_size;
        return Out(it.source);
    case BuiltinIterName::Cycle: return step_cycle(it);
    }
    return Out();
}

namespace {

// Into `item`, the next entry's part of a forward walk over a dict's entries, when the dict
// has kept its size; false with nothing done otherwise (the end and a changed dict take the
// general step).
bool dict_part_into(IteratorObject& it, Value& item) {
    const value::DictBody& d = *value::dict_body(it.source);
    if (it.reverse || static_cast<std::int64_t>(d.size()) != it.expected_size) return false;
    auto pos = static_cast<std::size_t>(it.position);
    const value::DictEntry* e;
    if (!value::dict_next(d, pos, e)) return false;
    it.position = static_cast<std::int64_t>(pos);
    item = it.name == BuiltinIterName::DictValueIterator ? e->value : e->key;
    return true;
}

[[gnu::always_inline]] inline Result<bool> step_builtin_raw(const Value& iterator, Value& item) {
    IteratorObject& it = *iterator.as<IteratorObject>();
    if (!it.exhausted) {
        switch (it.name) {
        case BuiltinIterName::ListIterator:
        case BuiltinIterName::TupleIterator:
        case BuiltinIterName::StrAsciiIterator:
            if (quick_builtin_item(iterator, item)) return true;
            break;
        case BuiltinIterName::RangeIterator: {
            // A forward walk of a range of int64 bounds, as step_range steps it.
            const auto* r = it.source.as<value::RangeObject>();
            if (r->wide || it.reverse) break;
            const __int128 v = static_cast<__int128>(r->start) +
                               static_cast<__int128>(it.position) * static_cast<__int128>(r->step);
            if (r->step > 0 ? v >= r->stop : v <= r->stop) break;
            ++it.position;
            item = Value::from_int(static_cast<std::int64_t>(v));
            return true;
        }
        case BuiltinIterName::ListReverseIterator: {
            const auto& items = value::list_body(it.source)->items;
            if (it.position < 0 || static_cast<std::uint64_t>(it.position) >= items.size()) break;
            item = items[static_cast<std::size_t>(it.position--)];
            return true;
        }
        case BuiltinIterName::DictKeyIterator:
        case BuiltinIterName::DictValueIterator:
            if (dict_part_into(it, item)) return true;
            break;
        case BuiltinIterName::Zip: return zip_into(it, item);
        case BuiltinIterName::Enumerate: return enumerate_into(it, item);
        case BuiltinIterName::Map: return map_into(it, item);
        case BuiltinIterName::Filter: return filter_into(it, item);
        default: break;
        }
    }
    Out next = QV_TRY(step_builtin_iterator(iterator));
    if (!next) return false;
    item = std::move(*next);
    return true;
}

} // namespace

std::size_t map_items_left(const Value& iterator) {
    if (!iterator.is(Kind::BuiltinIter)) return 0;
    const IteratorObject& map = *iterator.as<IteratorObject>();
    if (map.exhausted || map.name != BuiltinIterName::Map || map.parts.size() != 1 ||
        !map.parts[0].is(Kind::BuiltinIter))
        return 0;
    const IteratorObject& it = *map.parts[0].as<IteratorObject>();
    if (it.exhausted) return 0;
    std::size_t size;
    switch (it.name) {
    case BuiltinIterName::ListIterator: size = value::list_body(it.source)->items.size(); break;
    case BuiltinIterName::TupleIterator: size = value::tuple_items(it.source).size(); break;
    case BuiltinIterName::StrAsciiIterator: size = value::str_object(it.source)->size; break;
    default: return 0;
    }
    const auto at = static_cast<std::size_t>(it.position);
    return at < size ? size - at : 0;
}

// A StopIteration that the step raises (from a function a map or filter calls, or a wrapped
// iterator's step) ends the walk, as CPython's consumers take an iterator step failing with it.
Result<bool> step_builtin_into(const Value& iterator, Value& item) {
    Result<bool> r = step_builtin_raw(iterator, item);
    if (!r && protocol::is_raised(r.error(), Exc::StopIteration)) [[unlikely]]
        return false;
    return r;
}

} // namespace quorvane::eval::builtins

// Concatenation and repetition of str, bytes, bytearray, list, tuple, array and deque, checked
// against the repetition limits and the memory limit before the result is built; the set
// operators in CPython's table order; dict merging; Counter arithmetic.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "objects/array_body.hpp"
#include "objects/bulk_copy.hpp"
#include "objects/bytes_object.hpp"
#include "objects/chainmap_body.hpp"
#include "objects/chainmap_view.hpp"
#include "objects/deque_body.hpp"
#include "objects/dict_body.hpp"
#include "objects/exception_value.hpp"
#include "objects/list_body.hpp"
#include "objects/sequence_view.hpp"
#include "objects/set_body.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "objects/value_equal.hpp"
#include "runtime/memory.hpp"
#include "text/fill.hpp"
#include "types/chainmap.hpp"
#include "types/memoryview.hpp"
#include "types/support.hpp"

namespace quorvane::types::detail {

namespace {

using error::ErrorKind;
using value::raise_error;

// Caps on the result of a repetition: bytes for str, bytes and bytearray, elements for list,
// tuple, array and deque. A result of exactly the limit is still allowed.
constexpr std::uint64_t MAX_REPEAT_BYTES = 104'857'600;
constexpr std::uint64_t MAX_REPEAT_ITEMS = 10'000'000;

// Whatever is not bytes is read as a bytearray body, so callers check is_bytes_like first.
std::string_view bytes_of(const Value& v) {
    if (v.is(Kind::Bytes)) return value::bytes_view(v);
    return v.as<value::ByteArrayBody>()->bytes;
}

bool is_bytes_like(const Value& v) {
    return v.is(Kind::Bytes) || v.is(Kind::ByteArray);
}

// Any model that is not a tuple gives a list; repeat relies on this for its empty results.
Result<Value> make_like(const Value& model, std::vector<Value> items) {
    switch (model.kind()) {
    case Kind::Tuple: return value::make_tuple(std::move(items));
    default: return value::make_list(std::move(items));
    }
}

// The left operand decides the type of a bytes result: bytes + bytearray is bytes, and bytearray +
// bytes is a bytearray. A pair that no branch accepts gives NotImplemented, not an error.
Result<Value> concat(const Value& a, const Value& b) {
    if (a.is(Kind::String) && b.is(Kind::String)) return str_concat(a, b);
    if (is_bytes_like(a) && buffer_bytes(b)) {
        const std::string_view x = bytes_of(a);
        // A memoryview on the right is read through usable_view, so a view that it refuses raises
        // here instead of being copied.
        const std::string_view y =
            b.is(Kind::MemoryView) ? view_bytes(*QV_TRY(usable_view(b))) : *buffer_bytes(b);
        QV_TRY(check_room(value::STR_BASE + x.size() + y.size()));
        Value out = a.is(Kind::ByteArray)
                        ? QV_TRY(value::make_bytearray_for_writing(x.size() + y.size()))
                        : QV_TRY(value::make_bytes_for_writing(x.size() + y.size()));
        // The buffer has exactly x.size() + y.size() bytes, and the one writer is used for both
        // parts, so x must be written before y.
        value::CheckedWriter writer(a.is(Kind::ByteArray)
                                        ? out.as<value::ByteArrayBody>()->bytes.data()
                                        : out.as<value::BytesObject>()->data());
        QV_TRY(writer.write(x));
        QV_TRY(writer.write(y));
        return out;
    }
    if (a.is(Kind::Array) && b.is(Kind::Array)) {
        // The items are joined as raw bytes, which only makes sense when both sides have the same
        // typecode. A mismatch raises at once instead of giving NotImplemented.
        if (value::array_typecode(a) != value::array_typecode(b))
            return raise_error(Exc::TypeError, "bad argument type for built-in operation");
        const std::string_view x = value::array_body(a)->bytes, y = value::array_body(b)->bytes;
        QV_TRY(check_room(value::LIST_BASE + x.size() + y.size()));
        std::string out;
        out.reserve(x.size() + y.size());
        out.append(x).append(y);
        return value::make_array(value::array_typecode(a), std::move(out));
    }
    // A list and a tuple do not mix: both sides must be of the same kind, which sequence_concat
    // then takes from the left operand.
    const bool lists =
        (a.is(Kind::List) && b.is(Kind::List)) || (a.is(Kind::Tuple) && b.is(Kind::Tuple));
    if (!lists) return Value::not_implemented();
    return sequence_concat(a, b);
}

// A negative count repeats zero times, as in Python. A count that small_int gives no value for is
// refused with OverflowError, even when the sequence is empty.
Result<std::uint64_t> repeat_count(const Value& count_value) {
    const std::optional<std::int64_t> small = small_int(count_value);
    if (!small) return value::index_size_refused(Exc::OverflowError, count_value);
    return *small < 0 ? 0 : static_cast<std::uint64_t>(*small);
}

// Fills `size` bytes (a whole number of units) with copies of `unit`, doubling what is written
// so far: a long repetition of a short unit is a few block copies, not one per unit. The copies
// meet check points as they go, so a long result meets them as it fills.
Result<void> write_repeated(char* out, std::string_view unit, std::uint64_t size) {
    // This also covers an empty unit, whose total is always 0. Without it the loop below would
    // start at done = 0 with nothing to copy and never advance.
    if (size == 0) return {};
    QV_TRY(value::copy_text_checked(out, unit));
    // With a unit of 3 bytes and a size of 15, done goes 3, 6, 12, 15. The source is always the
    // start of out and n is at most done, so source and target never overlap.
    for (std::uint64_t done = unit.size(); done < size;) {
        const std::uint64_t n = std::min(done, size - done);
        QV_TRY(value::copy_text_checked(out + done, std::string_view(out, n)));
        done += n;
    }
    return {};
}

// Measures the result first, tests it against the limit for its kind and then against the memory
// limit, and only then allocates. Callers pass only kinds that is_repeatable accepts, so what is
// left after the text, bytes and array branches is a list or a tuple.
Result<Value> repeat(const Value& seq, const Value& count_value) {
    const std::uint64_t count = QV_TRY(repeat_count(count_value));
    // Multiplies in 128 bits and saturates: a unit of 8 with a count of 2^62 would wrap to 0 in 64
    // bits, but becomes UINT64_MAX here and so fails the limit tests.
    auto total = [count](std::uint64_t unit) {
        unsigned __int128 n = static_cast<unsigned __int128>(unit) * count;
        return n > UINT64_MAX ? UINT64_MAX : static_cast<std::uint64_t>(n);
    };
    if (seq.is(Kind::String) || is_bytes_like(seq)) {
        const bool text = seq.is(Kind::String);
        const std::string_view unit = text ? value::str_view(seq) : bytes_of(seq);
        const std::uint64_t size = total(unit.size());
        if (size > MAX_REPEAT_BYTES)
            return fail(ErrorKind::LimitExceeded,
                        fill("{} repetition would create {} bytes (limit: {})",
                             text ? "string" : "bytes", size, MAX_REPEAT_BYTES));
        // A str is immutable, so one repetition can be the same object. A bytearray must get
        // storage of its own even for a count of 1.
        if (text && count == 1) return seq;
        QV_TRY(check_room(value::STR_BASE + size));
        if (text) {
            // The new str is told both its size in bytes and its length, and the two grow by the
            // same count.
            Value out = QV_TRY(value::make_str_for_writing(size, value::str_length(seq) * count));
            QV_TRY(write_repeated(out.as<value::StrObject>()->data(), unit, size));
            return out;
        }
        if (!seq.is(Kind::ByteArray)) {
            Value out = QV_TRY(value::make_bytes_for_writing(size));
            QV_TRY(write_repeated(out.as<value::BytesObject>()->data(), unit, size));
            return out;
        }
        Value out = QV_TRY(value::make_bytearray_for_writing(size));
        QV_TRY(write_repeated(out.as<value::ByteArrayBody>()->bytes.data(), unit, size));
        return out;
    }
    if (seq.is(Kind::Array)) {
        const value::ArrayBody& a = *value::array_body(seq);
        // Counted in elements for the limit and turned into bytes by itemsize below: 1000 elements
        // of 8 bytes pass as 1000 and allocate 8000.
        const std::uint64_t size = total(a.size());
        if (size > MAX_REPEAT_ITEMS)
            return fail(ErrorKind::LimitExceeded,
                        fill("array repetition would create {} elements (limit: {})", size,
                             MAX_REPEAT_ITEMS));
        QV_TRY(check_room(value::LIST_BASE + size * a.itemsize));
        std::string out = value::unfilled_text(size * a.itemsize);
        QV_TRY(write_repeated(out.data(), a.bytes, out.size()));
        return value::make_array(a.code, std::move(out));
    }
    const std::span<const Value> unit = value::sequence_view(seq);
    const std::uint64_t size = total(unit.size());
    if (size > MAX_REPEAT_ITEMS)
        return fail(ErrorKind::LimitExceeded,
                    fill("{} repetition would create {} elements (limit: {})",
                         seq.is(Kind::Tuple) ? "tuple" : "list", size, MAX_REPEAT_ITEMS));
    // Only a tuple can be handed back as itself. A list times 1 must be a new list, or a change to
    // one would show in the other.
    if (seq.is(Kind::Tuple) && count == 1) return seq;
    QV_TRY(check_room(value::LIST_BASE + value::LIST_SLOT * size));
    // An empty sequence stays empty whatever the count, so the builders below are not called with
    // an empty unit and a possibly huge count.
    if (unit.empty()) return make_like(seq, {});
    return seq.is(Kind::Tuple) ? value::make_tuple_repeated(unit, count)
                               : value::make_list_repeated(unit, count);
}

// A bounded deque keeps only the last maxlen items of a repetition, so only those count
// against the limits, however large the count.
Result<Value> deque_repeat(const Value& d, const Value& count_value) {
    const auto* body = d.as<value::DequeBody>();
    const std::uint64_t count = QV_TRY(repeat_count(count_value));
    const std::uint64_t unit = body->items.size();
    // Kept in 128 bits because the starting offset below needs the exact product even when it does
    // not fit in 64.
    const unsigned __int128 total = static_cast<unsigned __int128>(unit) * count;
    std::uint64_t kept = total > UINT64_MAX ? UINT64_MAX : static_cast<std::uint64_t>(total);
    // Applied before the limit test, so a huge count passes when maxlen is small. Without a
    // maxlen, a saturated product fails that test.
    if (body->maxlen && kept > *body->maxlen) kept = *body->maxlen;
    if (kept > MAX_REPEAT_ITEMS)
        return fail(
            ErrorKind::LimitExceeded,
            fill("deque repetition would create {} elements (limit: {})", kept, MAX_REPEAT_ITEMS));
    QV_TRY(check_room(value::LIST_BASE + value::LIST_SLOT * kept));
    std::vector<Value> out;
    out.reserve(kept);
    // Finds the item on which the kept tail starts. For items a, b, c repeated 4 times with maxlen
    // 5, total is 12 and first is (12 - 5) % 3 = 1, which gives b, c, a, b, c. The test for an
    // empty deque avoids a modulo by zero; kept is 0 then, so no item is read.
    const std::uint64_t first = unit == 0 ? 0 : static_cast<std::uint64_t>((total - kept) % unit);
    std::uint64_t at = first;
    // The position in the source lives outside the lambda, so it carries over from one block to
    // the next.
    QV_TRY(value::in_blocks(kept, [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            out.push_back(body->items[at]);
            if (++at == unit) at = 0;
        }
    }));
    return value::make_deque(std::move(out), body->maxlen);
}

// The result takes maxlen from the left operand; the right one's is ignored. Memory is checked for
// both lengths in full, because every item is gathered before make_deque gets the maxlen.
Result<Value> deque_concat(const Value& a, const Value& b) {
    if (!b.is(Kind::Deque)) return Value::not_implemented();
    const auto* x = a.as<value::DequeBody>();
    const auto* y = b.as<value::DequeBody>();
    QV_TRY(check_room(value::LIST_BASE + value::LIST_SLOT * (x->items.size() + y->items.size())));
    std::vector<Value> out;
    out.reserve(x->items.size() + y->items.size());
    for (const auto* items : {&x->items, &y->items})
        QV_TRY(value::in_blocks(items->size(), [&](std::size_t from, std::size_t to) {
            out.insert(out.end(), items->begin() + static_cast<std::ptrdiff_t>(from),
                       items->begin() + static_cast<std::ptrdiff_t>(to));
        }));
    return value::make_deque(std::move(out), x->maxlen);
}

// Deques are left out because deque_binary repeats them, with maxlen taken into account.
bool is_repeatable(const Value& v) {
    switch (v.kind()) {
    case Kind::String:
    case Kind::Bytes:
    case Kind::ByteArray:
    case Kind::List:
    case Kind::Tuple:
    case Kind::Array: return true;
    default: return false;
    }
}

// A keys or items view as the set of its elements; sets stay themselves.
Result<Value> as_set(const Value& view) {
    // Only a dict view is converted. Any other value passes through unchecked, so set_binary
    // depends on being called with sets or views.
    if (!view.is(Kind::DictView)) return view;
    const Value v = QV_TRY(value::view_contents(view));
    std::vector<Value> items;
    const value::DictBody& d = *value::dict_body(v);
    std::size_t pos = 0;
    const value::DictEntry* e;
    // A keys view gives the bare keys; otherwise each entry becomes a (key, value) tuple.
    const bool keys = value::dict_view_kind(v) == value::DictViewKind::Keys;
    while (value::dict_next(d, pos, e)) {
        if (keys)
            items.push_back(e->key);
        else
            items.push_back(QV_TRY(value::make_tuple({e->key, e->value})));
    }
    return value::make_set_from(Kind::Set, items);
}

// A missing key counts as 0, so counter_binary can combine both sides without a special case. The
// const_cast is there because dict_find takes a non-const body.
Result<Value> count_of(const value::DictBody& d, const Value& key) {
    value::DictBody& body = const_cast<value::DictBody&>(d);
    const value::DictEntry* e = QV_TRY(value::dict_find(body, key));
    return e ? e->value : Value::from_int(0);
}

// Counts can be values other than ints, so the comparison can fail, and callers must pass that
// error on.
Result<bool> positive(const Value& count) {
    return element_order(CompareOp::Gt, count, Value::from_int(0));
}

// Turns NotImplemented into the TypeError for the operand pair. A count has to be a real value
// here, or NotImplemented would be stored in the result as if it were one.
Result<Value> number_op(ArithOp op, const Value& a, const Value& b) {
    Value r = QV_TRY(binary_op(op, a, b));
    if (r.is(Kind::NotImplemented)) return std::unexpected(binary_type_error(op, a, b));
    return r;
}

Result<bool> number_less(const Value& a, const Value& b) {
    const Value r = QV_TRY(compare(CompareOp::Lt, a, b));
    if (r.is(Kind::NotImplemented)) return std::unexpected(compare_type_error(CompareOp::Lt, a, b));
    return r.bool_value();
}

// Copies the pairs out in iteration order, so that callers walk their own list and hold no
// position in the dict while they look up and store entries.
std::vector<std::pair<Value, Value>> entries_of(const value::DictBody& d) {
    std::vector<std::pair<Value, Value>> out;
    std::size_t pos = 0;
    const value::DictEntry* e;
    while (value::dict_next(d, pos, e)) out.emplace_back(e->key, e->value);
    return out;
}

// Works in two passes: first each key of a, with b's count or 0, then the keys found only in b.
// Every operator keeps positive results only.
Result<Value> counter_binary(ArithOp op, const Value& a, const Value& b) {
    if (op != ArithOp::Add && op != ArithOp::Sub && op != ArithOp::BitOr && op != ArithOp::BitAnd)
        return Value::not_implemented();
    const value::DictBody& x = *value::dict_body(a);
    const value::DictBody& y = *value::dict_body(b);
    Value out = QV_TRY(value::make_dict(Kind::Counter));
    value::DictBody& result = *value::dict_body(out);
    for (const auto& [key, count] : entries_of(x)) {
        const Value other = QV_TRY(count_of(y, key));
        Value n;
        switch (op) {
        case ArithOp::Add: n = QV_TRY(number_op(ArithOp::Add, count, other)); break;
        case ArithOp::Sub: n = QV_TRY(number_op(ArithOp::Sub, count, other)); break;
        // `|` takes the larger count and `&` the smaller. On a tie, `|` keeps the left value and
        // `&` the right one, which shows when equal counts have different types, such as 1 and
        // 1.0.
        case ArithOp::BitOr: n = QV_TRY(number_less(count, other)) ? other : count; break;
        default: n = QV_TRY(number_less(count, other)) ? count : other; break;
        }
        if (QV_TRY(positive(n))) QV_TRY(value::dict_set(result, key, n));
    }
    // A key found only in b would give the smaller of 0 and its count, which is never positive, so
    // the second pass has nothing to add.
    if (op == ArithOp::BitAnd) return out;
    for (const auto& [key, count] : entries_of(y)) {
        // Tests against a and not against the result: a key that the first pass dropped as not
        // positive must not come back with b's count alone.
        if (QV_TRY(value::dict_find(const_cast<value::DictBody&>(x), key))) continue;
        // Subtracting a negative count from a missing one gives a positive: {a: 3, b: 1} - {a: 1,
        // b: 2, c: -4} yields a = 2 and c = 4, while b comes to -1 and is dropped.
        if (op == ArithOp::Sub) {
            if (QV_TRY(number_less(count, Value::from_int(0))))
                QV_TRY(value::dict_set(result, key,
                                       QV_TRY(number_op(ArithOp::Sub, Value::from_int(0), count))));
        } else if (QV_TRY(positive(count))) {
            // Reached for `+` and `|`, where combining a positive count with an absent 0 gives the
            // count itself.
            QV_TRY(value::dict_set(result, key, count));
        }
    }
    return out;
}

// ChainMap is not in this group, so code that meets one has to handle it before calling dict_body.
bool is_dict_like(Kind k) {
    return k == Kind::Dict || k == Kind::OrderedDict || k == Kind::DefaultDict ||
           k == Kind::Counter;
}

bool is_derived_dict(const Value& v) {
    return v.is(Kind::OrderedDict) || v.is(Kind::DefaultDict);
}

// The entries a mapping shows: a ChainMap's keys in its iteration order (last map first),
// each with the value of the first map holding it. None when a map is no builtin dict.
Result<std::optional<std::vector<std::pair<Value, Value>>>> mapping_entries(const Value& m) {
    using Entries = std::optional<std::vector<std::pair<Value, Value>>>;
    if (is_dict_like(m.kind())) return Entries(entries_of(*value::dict_body(m)));
    if (!m.is(Kind::ChainMap)) return Entries();
    // Looks at this level only: a nested ChainMap is accepted, and chain_contents is left to
    // resolve it.
    for (const Value& map : value::chain_maps(m)) {
        if (!is_dict_like(map.kind()) && !map.is(Kind::ChainMap)) return Entries();
    }
    return Entries(entries_of(*value::dict_body(QV_TRY(chain_contents(m)))));
}

Result<Value> copy_of_dict(const Value& m) {
    // A defaultdict is built separately because its copy must keep the default factory, which
    // make_dict has no argument for.
    Value out = m.is(Kind::DefaultDict)
                    ? QV_TRY(value::make_defaultdict(m.as<value::DefaultDictBody>()->factory))
                    : QV_TRY(value::make_dict(m.kind()));
    QV_TRY(value::dict_merge(*value::dict_body(out), *value::dict_body(m), value::copy_kind(m)));
    return out;
}

// ChainMap | mapping: a copy whose first map (itself copied) takes the other's entries.
// mapping | ChainMap: a ChainMap of one dict, the other's entries overwritten by the chain's.
Result<Value> chainmap_or(const Value& a, const Value& b) {
    // Both sides are read into lists before anything is written, so the merge also works when the
    // two operands share a map.
    const auto x = QV_TRY(mapping_entries(a));
    const auto y = QV_TRY(mapping_entries(b));
    if (!x || !y) return Value::not_implemented();
    if (a.is(Kind::ChainMap)) {
        std::vector<Value> maps = value::chain_maps(a);
        // With no maps in the chain, maps[0] below would read past the end of the vector.
        if (maps.empty()) return value::raise_error(Exc::IndexError, "list index out of range");
        // Replaced by its copy before any write, so the operand's own first map stays unchanged.
        // The other maps go into the new chain as they are.
        maps[0] = QV_TRY(copy_of_dict(maps[0]));
        value::DictBody& first = *value::dict_body(maps[0]);
        // The first map takes them through its update(): a Counter adds the counts.
        const bool counts = maps[0].is(Kind::Counter);
        for (const auto& [k, v] : *y) {
            // A first map that is a Counter with a = 2, merged with {a: 3, b: 1}, ends with a = 5
            // and b = 1. Any other kind simply takes the new value, so a would be 3.
            const value::DictEntry* had = counts ? QV_TRY(value::dict_find(first, k)) : nullptr;
            QV_TRY(value::dict_set(first, k,
                                   had ? QV_TRY(number_op(ArithOp::Add, had->value, v)) : v));
        }
        return value::make_chainmap(std::move(maps));
    }
    Value merged = QV_TRY(value::make_dict(Kind::Dict));
    value::DictBody& d = *value::dict_body(merged);
    // The order matters: the chain's entries go in second and win, so {a: 1, b: 2} | ChainMap({b:
    // 3}) holds one dict with a = 1 and b = 3.
    for (const auto& [k, v] : *x) QV_TRY(value::dict_set(d, k, v));
    for (const auto& [k, v] : *y) QV_TRY(value::dict_set(d, k, v));
    return value::make_chainmap({merged});
}

} // namespace

Result<Value> sequence_binary(ArithOp op, const Value& a, const Value& b) {
    if (op == ArithOp::Add) return concat(a, b);
    if (op != ArithOp::Mul) return Value::not_implemented();
    // Repetition works with the count on either side, and repeat always gets the sequence first.
    // Two sequences, or a sequence and a float, fall through to NotImplemented.
    if (is_repeatable(a) && is_int_like(b)) return repeat(a, b);
    if (is_repeatable(b) && is_int_like(a)) return repeat(b, a);
    return Value::not_implemented();
}

// Addition needs a deque on the left, and deque_concat then checks the right side. Multiplication
// takes the count on either side.
Result<Value> deque_binary(ArithOp op, const Value& a, const Value& b) {
    if (op == ArithOp::Add && a.is(Kind::Deque)) return deque_concat(a, b);
    if (op != ArithOp::Mul) return Value::not_implemented();
    if (a.is(Kind::Deque) && is_int_like(b)) return deque_repeat(a, b);
    if (b.is(Kind::Deque) && is_int_like(a)) return deque_repeat(b, a);
    return Value::not_implemented();
}

Result<Value> set_binary(ArithOp op, const Value& a0, const Value& b0) {
    // The switch below treats its default case as symmetric difference, so every other operator
    // has to be turned away here.
    if (op != ArithOp::Sub && op != ArithOp::BitOr && op != ArithOp::BitAnd &&
        op != ArithOp::BitXor)
        return Value::not_implemented();
    // s & s is a copy of s, laid out as s.
    if (op == ArithOp::BitAnd && a0.same_payload(b0) &&
        (a0.is(Kind::Set) || a0.is(Kind::Frozenset)))
        return value::set_copy(*value::set_body(a0), a0.kind());
    // a and b must live until the end of the function: for a view they own the newly built set
    // that x or y refers to.
    const Value a = QV_TRY(as_set(a0));
    const Value b = QV_TRY(as_set(b0));
    const value::SetBody& x = *value::set_body(a);
    const value::SetBody& y = *value::set_body(b);
    // Uses both tables together, because how many elements the result will have is known only once
    // they have been compared.
    QV_TRY(check_room(value::SET_BASE + value::SET_ENTRY * (x.table.size() + y.table.size())));
    // A view's operators build a set, whichever side the view is on.
    const bool frozen = a0.is(Kind::Frozenset) && !b0.is(Kind::DictView);
    // Otherwise the left operand decides: frozenset | set is a frozenset and set | frozenset a
    // set, while a frozenset minus a keys view is a plain set.
    Value out = QV_TRY(value::make_set(frozen ? Kind::Frozenset : Kind::Set));
    value::SetBody& r = *value::set_body(out);
    // The table operators report only an int status, so an error raised while comparing two
    // elements is stored here through eq and returned after the switch.
    std::optional<EvalError> failure;
    const value::SetEq eq{&failure};
    int status = 0;
    switch (op) {
    case ArithOp::Sub: status = pyset::set_difference(x.table, y.table, r.table, eq); break;
    case ArithOp::BitOr: status = pyset::set_union(x.table, y.table, r.table, eq); break;
    case ArithOp::BitAnd: status = pyset::set_intersection(x.table, y.table, r.table, eq); break;
    default: status = pyset::set_symmetric_difference(x.table, y.table, r.table, eq); break;
    }
    if (status < 0 && failure) return std::unexpected(std::move(*failure));
    // The operators filled r.table directly, so this step has to follow them before the set is
    // returned. If it fails, its error is returned in place of the set.
    QV_TRY(value::set_recharge_from(r, x, y));
    return out;
}

Result<Value> mapping_binary(ArithOp op, const Value& a, const Value& b) {
    // Comes first because a Counter is also dict-like, and its own `|` keeps the larger count
    // instead of letting the right side overwrite. ChainMap comes next, since the dict-like test
    // below would refuse it.
    if (a.is(Kind::Counter) && b.is(Kind::Counter)) return counter_binary(op, a, b);
    if (op == ArithOp::BitOr && (a.is(Kind::ChainMap) || b.is(Kind::ChainMap)))
        return chainmap_or(a, b);
    if (op != ArithOp::BitOr || !is_dict_like(a.kind()) || !is_dict_like(b.kind()))
        return Value::not_implemented();
    // The result takes the kind whose operator answers: OrderedDict and defaultdict define
    // their own on either side; a Counter leaves `|` with a dict to dict's, which builds a dict.
    const Value& model =
        a.is(Kind::Dict) || a.is(Kind::Counter) ? (is_derived_dict(b) ? b : Value()) : a;
    Value out;
    // The default factory comes from the model, so dict | defaultdict takes the right operand's.
    // When neither side supplies a model, as with Counter | dict, the plain Dict branch applies.
    if (model.is(Kind::DefaultDict))
        out = QV_TRY(value::make_defaultdict(model.as<value::DefaultDictBody>()->factory));
    else
        out =
            QV_TRY(value::make_dict(model.is(Kind::OrderedDict) ? Kind::OrderedDict : Kind::Dict));
    value::DictBody& r = *value::dict_body(out);
    // dict's `|` copies its left operand as dict.copy() does; the others call their type with it.
    const value::MergeKind first =
        out.is(Kind::Dict) ? value::MergeKind::Copy : value::merge_kind(out, a);
    // The left operand goes in before the right, so that the right one's value wins for a shared
    // key, as with Python's dict `|`: {a: 1, b: 2} | {b: 3} gives b = 3.
    QV_TRY(value::dict_merge(r, *value::dict_body(a), first));
    QV_TRY(value::dict_merge(r, *value::dict_body(b), value::merge_kind(out, b)));
    return out;
}

// For a Counter with a = 2, b = -3 and c = 0, Pos gives a = 2, and any other operator gives b = 3.
// A zero count is dropped either way.
Result<Value> numeric_unary(UnaryOp op, const Value& v) {
    if (!v.is(Kind::Counter)) return number_unary(op, v);
    Value out = QV_TRY(value::make_dict(Kind::Counter));
    value::DictBody& r = *value::dict_body(out);
    for (const auto& [key, count] : entries_of(*value::dict_body(v))) {
        if (op == UnaryOp::Pos) {
            if (QV_TRY(positive(count))) QV_TRY(value::dict_set(r, key, count));
        } else if (QV_TRY(number_less(count, Value::from_int(0)))) {
            QV_TRY(value::dict_set(r, key,
                                   QV_TRY(number_op(ArithOp::Sub, Value::from_int(0), count))));
        }
    }
    return out;
}

} // namespace quorvane::types::detail

namespace quorvane::types {

Result<Value> str_concat(const Value& a, const Value& b) {
    const std::string_view x = value::str_view(a), y = value::str_view(b);
    // An empty side costs no allocation, because the other operand is returned as it is. Both
    // values must already be known to be str.
    if (x.empty()) return b;
    if (y.empty()) return a;
    QV_TRY(value::check_room(value::STR_BASE + x.size() + y.size()));
    // Written straight into the new str.
    Value out = QV_TRY(value::make_str_for_writing(x.size() + y.size(),
                                                   value::str_length(a) + value::str_length(b)));
    // The writer goes on from where x ended, so both writes together fill the buffer exactly.
    value::CheckedWriter writer(out.as<value::StrObject>()->data());
    QV_TRY(writer.write(x));
    QV_TRY(writer.write(y));
    return out;
}

// Only the kind of a is examined, so the caller must make sure that both are lists or both tuples,
// as concat does. The result is built by a joining function even when one side is empty.
Result<Value> sequence_concat(const Value& a, const Value& b) {
    const std::span<const Value> x = value::sequence_view(a), y = value::sequence_view(b);
    QV_TRY(value::check_room(value::LIST_BASE + value::LIST_SLOT * (x.size() + y.size())));
    return a.is(Kind::Tuple) ? value::make_tuple_joined(x, y) : value::make_list_joined(x, y);
}

} // namespace quorvane::types

// Equality and ordering of builtin values: numbers exactly across the tower, text by code
// point, sequences lexicographically, sets by inclusion, dates and times chronologically.
#include "types/compare.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "numeric/bigint.hpp"
#include "numeric/decimal_arith.hpp"
#include "objects/bytes_object.hpp"
#include "objects/chainmap_view.hpp"
#include "objects/cycle.hpp"
#include "objects/datetime_value.hpp"
#include "objects/deque_body.hpp"
#include "objects/dict_body.hpp"
#include "objects/exception_value.hpp"
#include "objects/list_body.hpp"
#include "objects/range_slice.hpp"
#include "objects/sequence_view.hpp"
#include "objects/set_body.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "objects/value_equal.hpp"
#include "objects/value_hooks.hpp"
#include "runtime/memory.hpp"
#include "runtime/stack.hpp"
#include "types/array_items.hpp"
#include "types/memoryview.hpp"
#include "types/support.hpp"

namespace quorvane::types {

using namespace detail;

namespace {

bool has_user_class(const Value& v) {
    return v.is(Kind::Instance) || v.is(Kind::Class) ||
           (v.is(Kind::Exception) && value::exception_object(v)->type.is(Kind::Class)) ||
           (v.is(Kind::EnumMember) && !is_int_like(v) && !unwrap_enum(v).is(Kind::String));
}

bool apply(CompareOp op, int c) {
    switch (op) {
    case CompareOp::Eq: return c == 0;
    case CompareOp::Ne: return c != 0;
    case CompareOp::Lt: return c < 0;
    case CompareOp::Le: return c <= 0;
    case CompareOp::Gt: return c > 0;
    case CompareOp::Ge: return c >= 0;
    }
    return false;
}

bool is_real(const Value& v) {
    return is_int_like(v) || v.is(Kind::Float) || v.is(Kind::Decimal) || v.is(Kind::Fraction);
}

bool is_bytes(const Value& v) {
    return v.is(Kind::Bytes) || v.is(Kind::ByteArray);
}

// A buffer a bytearray orders with: any bytes-like value but a released view.
bool live_buffer(const Value& v) {
    if (v.is(Kind::MemoryView)) return !v.as<value::MemoryViewObject>()->released;
    return buffer_bytes(v).has_value();
}

// The order of two texts or buffers; a long walk is charged and meets a check point.
Result<int> buffers_order(std::string_view x, std::string_view y) {
    const int c = value::text_order(x, y);
    if (value::long_texts(x.size(), y.size())) QV_TRY(charge_work(0));
    return c;
}

// Bytes order with bytes and bytearrays, a bytearray with any buffer (an array, a memoryview)
// by its bytes, as CPython's bytearray compares buffers.
bool bytes_ordered(const Value& a, const Value& b) {
    if (is_bytes(a) && is_bytes(b)) return true;
    return (a.is(Kind::ByteArray) && live_buffer(b)) || (b.is(Kind::ByteArray) && live_buffer(a));
}

bool same_sequence_kind(const Value& a, const Value& b) {
    const Kind k = a.kind();
    return k == b.kind() &&
           (k == Kind::List || k == Kind::Tuple || k == Kind::Array || k == Kind::Deque);
}

// One level of an ordering walk that may order items which are containers again: counted
// against the recursion limit as CPython's nested comparisons are, on growable stack.
template <typename F>
auto order_level(F&& walk) -> decltype(walk()) {
    cycle::DepthGuard depth;
    if (!depth.ok()) return value::compare_too_deep();
    return grow_stack(std::forward<F>(walk));
}

// Tuples and lists compare in place, item by item, as CPython's do: the first unequal pair
// decides, with the result of its own comparison, else the lengths. The items are read again
// at each step (`views` gives both), as their __eq__ may change a list while it is compared.
template <typename Views>
Result<Value> order_items_here(CompareOp op, Views views) {
    {
        const auto [xs, ys] = views();
        QV_TRY(charge_work(std::min(xs.size(), ys.size())));
    }
    for (std::size_t i = 0;; ++i) {
        const auto [xs, ys] = views();
        const std::size_t nx = xs.size(), ny = ys.size();
        if (i >= nx || i >= ny) return Value::from_bool(apply(op, (nx > ny) - (nx < ny)));
        const Value& p = xs[i];
        const Value& q = ys[i];
        if (p.is(Kind::Int) && q.is(Kind::Int)) {
            const std::int64_t m = p.int_value(), n = q.int_value();
            if (m != n) return Value::from_bool(apply(op, (m > n) - (m < n)));
            continue;
        }
        // Two floats: equal when the same value (a NaN is equal to itself only as the same
        // object); a NaN orders false.
        if (p.is(Kind::Float) && q.is(Kind::Float)) {
            const double m = p.float_value(), n = q.float_value();
            if (m == n || p.same_payload(q)) continue;
            if (std::isnan(m) || std::isnan(n)) return Value::from_bool(false);
            return Value::from_bool(apply(op, m > n ? 1 : -1));
        }
        // Held while the items' methods run: they may drop the list's references to them.
        const Value x = p, y = q;
        if (!QV_TRY(element_equal(x, y))) return element_order_result(op, x, y);
    }
}

Result<Value> live_order_here(CompareOp op, const Value& a, const Value& b) {
    return order_items_here(op, [&] {
        return std::pair{value::sequence_view(a), value::sequence_view(b)};
    });
}
Result<Value> live_order(CompareOp op, const Value& a, const Value& b) {
    return order_level([&] { return live_order_here(op, a, b); });
}

// Arrays compare item by item as they are read, the first unequal pair deciding, else the
// lengths. Two 'u' arrays compare their units as the platform's signed 4-byte wchar_t, as
// CPython compares their buffers.
Result<bool> array_order(CompareOp op, const value::ArrayBody& a, const value::ArrayBody& b) {
    const std::size_t n = std::min(a.size(), b.size());
    const int by_size = (a.size() > b.size()) - (a.size() < b.size());
    if (a.code == 'u' && b.code == 'u') {
        for (std::size_t i = 0; i < n; ++i) {
            const auto p = value::array_load<std::int32_t>(a, i),
                       q = value::array_load<std::int32_t>(b, i);
            if (p != q) return apply(op, (p > q) - (p < q));
        }
        return apply(op, by_size);
    }
    QV_TRY(charge_work(n));
    for (std::size_t i = 0; i < n; ++i) {
        const Value x = QV_TRY(array_read(a, i)), y = QV_TRY(array_read(b, i));
        if (!QV_TRY(value::values_equal(x, y))) return element_order(op, x, y);
    }
    return apply(op, by_size);
}

// Deques item by item as they stand, the deciding pair giving the truth of its order, as
// CPython's deque does.
Result<Value> sequence_order(CompareOp op, const Value& a, const Value& b) {
    if (a.is(Kind::Tuple) || a.is(Kind::List)) return live_order(op, a, b);
    if (a.is(Kind::Array))
        return Value::from_bool(
            QV_TRY(array_order(op, *value::array_body(a), *value::array_body(b))));
    return order_level([&]() -> Result<Value> {
        const value::DequeStop stop =
            QV_TRY(value::deque_compare_walk(*a.as<value::DequeBody>(), *b.as<value::DequeBody>()));
        if (stop.more_a && stop.more_b)
            return Value::from_bool(QV_TRY(element_order(op, stop.a, stop.b)));
        return Value::from_bool(apply(op, int(stop.more_a) - int(stop.more_b)));
    });
}

bool is_setlike(const Value& v) {
    return v.is(Kind::Set) || v.is(Kind::Frozenset) ||
           (v.is(Kind::DictView) && value::dict_view_kind(v) != value::DictViewKind::Values);
}

bool is_items_view(const Value& v) {
    return v.is(Kind::DictView) && value::dict_view_kind(v) == value::DictViewKind::Items;
}

// Whether `key` paired with `value` is in the items view `view`: the key is looked up and the
// values compared, so the value needs no hash.
Result<bool> pair_in_items(const Value& view, const Value& key, const Value& value) {
    const Value d = QV_TRY(value::view_contents(view));
    const value::DictEntry* found = QV_TRY(value::dict_find(*value::dict_body(d), key));
    if (!found) return false;
    const Value held = found->value;
    return value::is_same(held, value) || QV_TRY(value::values_equal(held, value));
}

// `item in y` for a set-like `y`, by its own membership test.
Result<bool> setlike_contains(const Value& y, const Value& item) {
    if (is_items_view(y)) {
        if (!item.is(Kind::Tuple) || value::tuple_items(item).size() != 2) return false;
        return pair_in_items(y, value::tuple_items(item)[0], value::tuple_items(item)[1]);
    }
    if (y.is(Kind::DictView)) {
        const Value d = QV_TRY(value::view_contents(y));
        return QV_TRY(value::dict_find(*value::dict_body(d), item)) != nullptr;
    }
    return value::set_contains(*value::set_body(y), item);
}

} // namespace

Result<bool> all_contained_in(const Value& x, const Value& y) {
    Iteration walk = QV_TRY(start_iteration(x));
    while (const auto element = QV_TRY(walk.next())) {
        QV_TRY(charge_work(1));
        if (!QV_TRY(setlike_contains(y, *element))) return false;
    }
    return true;
}

namespace {

Result<std::size_t> setlike_size(const Value& v) {
    if (!v.is(Kind::DictView)) return value::set_body(v)->table.size();
    return value::dict_body(QV_TRY(value::view_contents(v)))->size();
}

// The order of two set-likes of which one is a dict view, as CPython's views compare.
Result<bool> view_order(CompareOp op, const Value& a, const Value& b) {
    const std::size_t nx = QV_TRY(setlike_size(a)), ny = QV_TRY(setlike_size(b));
    switch (op) {
    case CompareOp::Lt: return nx < ny && QV_TRY(all_contained_in(a, b));
    case CompareOp::Le: return nx <= ny && QV_TRY(all_contained_in(a, b));
    case CompareOp::Gt: return nx > ny && QV_TRY(all_contained_in(b, a));
    case CompareOp::Ge: return nx >= ny && QV_TRY(all_contained_in(b, a));
    case CompareOp::Eq: return nx == ny && QV_TRY(all_contained_in(a, b));
    case CompareOp::Ne: return !(nx == ny && QV_TRY(all_contained_in(a, b)));
    }
    return false;
}

} // namespace

Result<bool> set_order(CompareOp op, const Value& a, const Value& b) {
    if (a.is(Kind::DictView) || b.is(Kind::DictView)) return view_order(op, a, b);
    const value::SetBody& x = *value::set_body(a);
    const value::SetBody& y = *value::set_body(b);
    const std::size_t nx = x.table.size(), ny = y.table.size();
    switch (op) {
    case CompareOp::Lt: return nx < ny && QV_TRY(value::set_is_subset(x, y));
    case CompareOp::Le: return nx <= ny && QV_TRY(value::set_is_subset(x, y));
    case CompareOp::Gt: return nx > ny && QV_TRY(value::set_is_subset(y, x));
    case CompareOp::Ge: return nx >= ny && QV_TRY(value::set_is_subset(y, x));
    case CompareOp::Eq: return nx == ny && QV_TRY(value::set_is_subset(x, y));
    case CompareOp::Ne: return !(nx == ny && QV_TRY(value::set_is_subset(x, y)));
    }
    return false;
}

namespace {

// Counters order as multisets (missing keys count as zero): <= when every count is at most the
// other's, < when also unequal; each count compared as Counter's methods do, short-circuiting.
Result<bool> counts_all(CompareOp op, const Value& a, const Value& b) {
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<Value> keys;
        std::size_t pos = 0;
        const value::DictEntry* e;
        while (value::dict_next(*value::dict_body(pass == 0 ? a : b), pos, e))
            keys.push_back(e->key);
        QV_TRY(charge_work(keys.size()));
        for (const Value& key : keys) {
            const value::DictEntry* x = QV_TRY(value::dict_find(*value::dict_body(a), key));
            const value::DictEntry* y = QV_TRY(value::dict_find(*value::dict_body(b), key));
            const Value cx = x ? x->value : Value::from_int(0);
            const Value cy = y ? y->value : Value::from_int(0);
            if (!QV_TRY(element_order(op, cx, cy))) return false;
        }
    }
    return true;
}

Result<bool> counter_order(CompareOp op, const Value& a, const Value& b) {
    const bool strict = op == CompareOp::Lt || op == CompareOp::Gt;
    const CompareOp each =
        op == CompareOp::Lt || op == CompareOp::Le ? CompareOp::Le : CompareOp::Ge;
    if (!QV_TRY(order_level([&] { return counts_all(each, a, b); }))) return false;
    return !strict || !QV_TRY(value::values_equal(a, b));
}

// A chronological key of a date or time value; none when the two have no common order.
Result<std::optional<std::pair<__int128, __int128>>> time_keys(const Value& a, const Value& b) {
    using Keys = std::optional<std::pair<__int128, __int128>>;
    // A datetime is a date to CPython, but the two refuse to be ordered.
    if ((a.is(Kind::Date) && b.is(Kind::DateTime)) || (a.is(Kind::DateTime) && b.is(Kind::Date)))
        return value::raise_error(Exc::TypeError,
                                  "can't compare datetime.datetime to datetime.date");
    if (a.kind() != b.kind()) return Keys();
    switch (a.kind()) {
    case Kind::Date:
        return Keys(
            {value::days_from_civil(value::date_of(a)), value::days_from_civil(value::date_of(b))});
    case Kind::TimeDelta: return Keys({value::timedelta_us(a), value::timedelta_us(b)});
    case Kind::Time:
    case Kind::DateTime: {
        const value::ClockKeys keys = QV_TRY(value::clock_keys(a, b, false));
        if (keys.mixed)
            return value::raise_error(
                Exc::TypeError, a.is(Kind::Time)
                                    ? "can't compare offset-naive and offset-aware times"
                                    : "can't compare offset-naive and offset-aware datetimes");
        return Keys({keys.a, keys.b});
    }
    default: return Keys();
    }
}

// Values views have no equality of their own (each view is a new object in CPython).
bool values_view(const Value& v) {
    return v.is(Kind::DictView) && value::dict_view_kind(v) == value::DictViewKind::Values;
}

Result<Value> equality(CompareOp op, const Value& a, const Value& b) {
    bool equal;
    if (values_view(a) || values_view(b))
        equal = false;
    else if (is_setlike(a) && is_setlike(b) && (a.is(Kind::DictView) || b.is(Kind::DictView)))
        equal = QV_TRY(set_order(CompareOp::Eq, a, b));
    else
        equal = QV_TRY(value::values_equal(a, b));
    return Value::from_bool(op == CompareOp::Eq ? equal : !equal);
}

} // namespace

namespace detail {

Result<bool> element_equal(const Value& a, const Value& b) {
    if (value::is_same(a, b)) return true;
    if (values_view(a) || values_view(b)) return false;
    return value::values_equal(a, b);
}

Result<bool> element_order(CompareOp op, const Value& a, const Value& b) {
    if (has_user_class(a) || has_user_class(b)) {
        const value::Heap* h = value::current_heap();
        if (h && h->hooks && h->hooks->user_order) {
            if (op == CompareOp::Eq) return element_equal(a, b);
            if (op == CompareOp::Ne) return !QV_TRY(element_equal(a, b));
            return h->hooks->user_order(op, a, b);
        }
    }
    const Value r = QV_TRY(compare(op, a, b));
    if (r.is(Kind::NotImplemented)) return std::unexpected(compare_type_error(op, a, b));
    if (r.is(Kind::Bool)) return r.bool_value();
    // Tuples and lists give their elements' results, of any value.
    const value::Heap* h = value::current_heap();
    if (h && h->hooks && h->hooks->user_truth) return h->hooks->user_truth(r);
    return value::is_truthy(r);
}

Result<Value> element_order_result(CompareOp op, const Value& a, const Value& b) {
    if (has_user_class(a) || has_user_class(b)) {
        const value::Heap* h = value::current_heap();
        if (h && h->hooks && h->hooks->user_order_result) {
            if (op == CompareOp::Eq) return Value::from_bool(QV_TRY(element_equal(a, b)));
            if (op == CompareOp::Ne) return Value::from_bool(!QV_TRY(element_equal(a, b)));
            return h->hooks->user_order_result(op, a, b);
        }
    }
    const Value r = QV_TRY(compare(op, a, b));
    if (r.is(Kind::NotImplemented)) return std::unexpected(compare_type_error(op, a, b));
    return r;
}

} // namespace detail

Result<Value> tuple_items_order(CompareOp op, std::span<const Value> a, std::span<const Value> b) {
    return order_level([&] { return order_items_here(op, [&] { return std::pair{a, b}; }); });
}

Result<Value> compare(CompareOp op, const Value& a0, const Value& b0) {
    if (a0.is(Kind::LazyProxy) || b0.is(Kind::LazyProxy)) [[unlikely]] {
        const Value x = QV_TRY(value::resolve_pending(a0)), y = QV_TRY(value::resolve_pending(b0));
        if (!x.is(Kind::LazyProxy) && !y.is(Kind::LazyProxy)) return compare(op, x, y);
    }
    const Value& a = unwrap_enum(a0);
    const Value& b = unwrap_enum(b0);
    if (has_user_class(a) || has_user_class(b)) return Value::not_implemented();
    if (op == CompareOp::Eq || op == CompareOp::Ne) return equality(op, a, b);
    if (a.kind() == b.kind() && (a.is(Kind::Tuple) || a.is(Kind::List))) {
        if (value::is_same(a, b))
            return Value::from_bool(op == CompareOp::Le || op == CompareOp::Ge);
        return live_order(op, a, b);
    }
    if (is_real(a) && is_real(b)) {
        if (a.is(Kind::Decimal) || b.is(Kind::Decimal))
            QV_TRY(decimal::decimal_order_signals(a, b));
        const std::optional<int> c = value::compare_numbers(a, b);
        return Value::from_bool(c && apply(op, *c));
    }
    if (a.is(Kind::String) && b.is(Kind::String))
        return Value::from_bool(
            apply(op, QV_TRY(buffers_order(value::str_view(a), value::str_view(b)))));
    if (bytes_ordered(a, b))
        return Value::from_bool(
            apply(op, QV_TRY(buffers_order(*buffer_bytes(a), *buffer_bytes(b)))));
    if (is_bytes(a)) return Value::not_implemented();
    if (same_sequence_kind(a, b)) {
        // An array's items are new values at each read, so a NaN in it is unequal to itself.
        if (value::is_same(a, b) && !a.is(Kind::Array))
            return Value::from_bool(op == CompareOp::Le || op == CompareOp::Ge);
        return sequence_order(op, a, b);
    }
    if (a.is(Kind::Slice) && b.is(Kind::Slice)) {
        // Slices order as the tuples of their start, stop and step.
        auto parts = [](const Value& v) {
            const auto* s = v.as<value::SliceObject>();
            return value::make_tuple({s->start, s->stop, s->step});
        };
        return live_order(op, QV_TRY(parts(a)), QV_TRY(parts(b)));
    }
    if (is_setlike(a) && is_setlike(b)) return Value::from_bool(QV_TRY(set_order(op, a, b)));
    if (a.is(Kind::Counter) && b.is(Kind::Counter))
        return Value::from_bool(QV_TRY(counter_order(op, a, b)));
    if (const auto keys = QV_TRY(time_keys(a, b))) {
        const auto [x, y] = *keys;
        return Value::from_bool(apply(op, (x > y) - (x < y)));
    }
    return Value::not_implemented();
}

} // namespace quorvane::types

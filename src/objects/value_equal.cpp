#include "objects/value_equal.hpp"

#include <gmp.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "numeric/bigint_gmp.hpp"
#include "numeric/decimal_arith.hpp"
#include "objects/bytes_object.hpp"
#include "objects/chainmap_body.hpp"
#include "objects/chainmap_view.hpp"
#include "objects/class_object.hpp"
#include "objects/cycle.hpp"
#include "objects/datetime_value.hpp"
#include "objects/deque_body.hpp"
#include "objects/descriptor_objects.hpp"
#include "objects/dict_body.hpp"
#include "objects/exception_value.hpp"
#include "objects/list_body.hpp"
#include "objects/name_pair.hpp"
#include "objects/number_objects.hpp"
#include "objects/range_slice.hpp"
#include "objects/re_objects.hpp"
#include "objects/set_body.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "objects/union_text.hpp"
#include "objects/value_hooks.hpp"
#include "objects/value_key.hpp"
#include "runtime/check_point.hpp"
#include "runtime/memory.hpp"
#include "runtime/stack.hpp"
#include "text/slot_wrappers.hpp"
#include "types/array_items.hpp"
#include "types/chainmap.hpp"
#include "types/memoryview.hpp"
#include "types/types.hpp"

namespace quorvane::value {

namespace {

// Int-like enum members compare as their values.
const Value& unwrap_enum(const Value& v) {
    const Value* p = &v;
    while (p->is(Kind::EnumMember)) {
        const auto* m = p->as<EnumMemberObject>();
        if (m->enum_kind == EnumKind::Plain || m->enum_kind == EnumKind::Flag) break;
        p = &m->value;
    }
    return *p;
}

enum class NumClass { None, Int, Float, Rational };

NumClass num_class(const Value& v) {
    switch (v.kind()) {
    case Kind::Bool:
    case Kind::Int:
    case Kind::BigInt: return NumClass::Int;
    case Kind::Float: return NumClass::Float;
    case Kind::Decimal:
    case Kind::Fraction: return NumClass::Rational;
    default: return NumClass::None;
    }
}

std::int64_t small_int(const Value& v) {
    return v.is(Kind::Bool) ? v.bool_value() : v.int_value();
}

int sign_of(int c) {
    return (c > 0) - (c < 0);
}

int compare_i64_double(std::int64_t i, double d) {
    if (d >= 9223372036854775808.0) return -1;
    if (d < -9223372036854775808.0) return 1;
    const double t = std::trunc(d);
    const auto ti = static_cast<std::int64_t>(t);
    if (i != ti) return i < ti ? -1 : 1;
    const double frac = d - t;
    return frac > 0 ? -1 : frac < 0 ? 1 : 0;
}

// A finite int, float or Fraction as an exact rational; false for NaN and infinities (`infinity`
// gets their sign).
bool to_rational(const Value& v, mpq_t out, int& infinity) {
    infinity = 0;
    switch (v.kind()) {
    case Kind::Bool:
    case Kind::Int: mpq_set_si(out, small_int(v), 1); return true;
    case Kind::BigInt: mpq_set_z(out, bigint_mpz(v)); return true;
    case Kind::Float: {
        const double d = v.float_value();
        if (std::isinf(d)) infinity = d > 0 ? 1 : -1;
        if (!std::isfinite(d)) return false;
        mpq_set_d(out, d);
        return true;
    }
    case Kind::Fraction: {
        const auto* f = v.as<FractionObject>();
        value_to_mpz(f->numerator, mpq_numref(out));
        value_to_mpz(f->denominator, mpq_denref(out));
        mpq_canonicalize(out);
        return true;
    }
    default: return false;
    }
}

std::optional<int> compare_rational(const Value& a, const Value& b) {
    mpq_t qa, qb;
    mpq_init(qa);
    mpq_init(qb);
    int ia, ib;
    const bool fa = to_rational(a, qa, ia);
    const bool fb = to_rational(b, qb, ib);
    std::optional<int> out;
    if (fa && fb)
        out = sign_of(mpq_cmp(qa, qb));
    else if (!fa && !fb && ia != 0 && ib != 0)
        out = sign_of(ia - ib);
    else if (!fa && fb && ia != 0)
        out = ia;
    else if (fa && !fb && ib != 0)
        out = -ib;
    mpq_clear(qa);
    mpq_clear(qb);
    return out;
}

bool is_complex(const Value& v) {
    return v.is(Kind::Complex);
}

bool has_user_class(const Value& v) {
    return v.is(Kind::Instance) || v.is(Kind::EnumMember) ||
           (v.is(Kind::Exception) && exception_object(v)->type.is(Kind::Class)) ||
           (v.is(Kind::Class) && v.as<ClassObject>()->metaclass.is(Kind::Class));
}

// The common items first, then the lengths: a tuple compares its items even when the lengths
// differ, as CPython's tuple does; a list or deque of another length (see below) is unequal at
// once.
Result<bool> items_equal(std::span<const Value> a, std::span<const Value> b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (is_same(a[i], b[i])) continue;
        if (!QV_TRY(values_equal(a[i], b[i]))) return false;
    }
    return a.size() == b.size();
}

// Two distinct tuples of these items.
Result<bool> tuple_equal(std::span<const Value> a, std::span<const Value> b) {
    cycle::DepthGuard depth;
    if (!depth.ok()) return compare_too_deep();
    QV_TRY(depth.charge(a.size()));
    return items_equal(a, b);
}

Result<bool> dicts_equal(DictBody& a, DictBody& b, bool ordered) {
    if (a.size() != b.size()) return false;
    if (ordered) {
        std::size_t pa = 0, pb = 0;
        const DictEntry* ea;
        const DictEntry* eb;
        while (dict_next(a, pa, ea) && dict_next(b, pb, eb)) {
            const Value ka = ea->key, va = ea->value, kb = eb->key, vb = eb->value;
            if (!is_same(ka, kb) && !QV_TRY(values_equal(ka, kb))) return false;
            if (!is_same(va, vb) && !QV_TRY(values_equal(va, vb))) return false;
        }
        return true;
    }
    // `a` is walked live, as CPython walks it: each entry is read afresh after the comparisons
    // before it, which may change either dict.
    for (std::size_t pos = a.first; pos < a.entries.size(); ++pos) {
        if (a.entries[pos].hash == DELETED_HASH) continue;
        // Held while code of the program runs: it may remove them from the dicts.
        const Value key = a.entries[pos].key, mine = a.entries[pos].value;
        const DictEntry* other = QV_TRY(dict_find_hashed(b, key, a.entries[pos].hash));
        if (!other) return false;
        const Value theirs = other->value;
        if (!is_same(mine, theirs) && !QV_TRY(values_equal(mine, theirs))) return false;
    }
    return true;
}

// Counters compare as Counter.__eq__ does, a missing key counting as zero: `a[k] == b[k]` for
// each key of `a`, then of `b`, each walked live (a comparison that changes the size of the
// counter walked fails the walk, as its iterator does).
Result<bool> counters_equal(DictBody& a, DictBody& b) {
    const auto count = [](DictBody& d, const Value& key) -> Result<Value> {
        const DictEntry* e = QV_TRY(dict_find(d, key));
        return e ? e->value : Value::from_int(0);
    };
    for (DictBody* walked : {&a, &b}) {
        const std::size_t size = walked->size();
        std::size_t pos = 0, steps = 0;
        const DictEntry* e;
        while (dict_next(*walked, pos, e)) {
            QV_TRY(check_step(steps++));
            const Value key = e->key;
            const Value mine = QV_TRY(count(a, key));
            const Value theirs = QV_TRY(count(b, key));
            if (!QV_TRY(values_equal(mine, theirs))) return false;
            if (walked->size() != size) return std::unexpected(types::dict_changed_size());
        }
    }
    return true;
}

Result<bool> sets_equal(SetBody& a, SetBody& b) {
    return a.table.size() == b.table.size() && QV_TRY(set_is_subset(a, b));
}

Result<bool> builtin_equal(const Value& a, const Value& b);

// Keys and items views are set-like: equal to a set or such a view of as many elements, each of
// its own found in the other, whichever side the view is on (CPython's views compare so).
Result<bool> view_equal(const Value& view, const Value& other) {
    if (dict_view_chain(view)) return view_equal(QV_TRY(view_contents(view)), other);
    if (other.is(Kind::DictView) && dict_view_chain(other))
        return view_equal(view, QV_TRY(view_contents(other)));
    // A values view equals nothing: each view is a new object in CPython.
    if (dict_view_kind(view) == DictViewKind::Values) return false;
    std::size_t size;
    if (other.is(Kind::Set) || other.is(Kind::Frozenset))
        size = set_body(other)->table.size();
    else if (other.is(Kind::DictView) && dict_view_kind(other) != DictViewKind::Values)
        size = dict_body(other)->size();
    else
        return false;
    return dict_body(view)->size() == size && QV_TRY(types::all_contained_in(view, other));
}

// A ChainMap equals any mapping with the same merged contents (Mapping.__eq__).
Result<bool> chainmap_equal(const Value& a, const Value& b) {
    if (is_same(a, b)) return true;
    const bool mappings = (a.is(Kind::ChainMap) || is_dict_kind(a.kind())) &&
                          (b.is(Kind::ChainMap) || is_dict_kind(b.kind()));
    if (!mappings) return false;
    cycle::DepthGuard depth;
    if (!depth.ok()) return compare_too_deep();
    const Value x = a.is(Kind::ChainMap) ? QV_TRY(types::chain_contents(a)) : a;
    const Value y = b.is(Kind::ChainMap) ? QV_TRY(types::chain_contents(b)) : b;
    return dicts_equal(*dict_body(x), *dict_body(y), false);
}

std::pair<std::string_view, std::string_view> pair_of(const Value& v) {
    if (v.is_object()) return {v.as<NamePairObject>()->first, v.as<NamePairObject>()->second};
    return {v.static_names()->first, v.static_names()->second};
}

// Whether `a` and `b` are one builtin slot or method read from classes (`int.__str__` and
// `object.__str__`), which CPython's types hold once.
bool same_slot(const Value& a, const Value& b) {
    if (!b.is(Kind::BuiltinTypeMethod) && !b.is(Kind::BoundMethod)) return false;
    // A slot is one name: the names tell most pairs apart before their owners are found.
    const auto method = [](const Value& v) -> std::string_view {
        return v.is(Kind::BoundMethod) ? std::string_view(v.as<BoundMethodObject>()->method)
                                       : pair_of(v).second;
    };
    if (method(a) != method(b)) return false;
    // Two reads of one type's slot (`C.__init__` and `object.__init__` are both object's): one
    // object when they are a slot at all.
    if (a.is(Kind::BoundMethod) && b.is(Kind::BoundMethod)) {
        const auto* x = a.as<BoundMethodObject>();
        const auto* y = b.as<BoundMethodObject>();
        if (x->function.is_none() && y->function.is_none() && is_same(x->receiver, y->receiver))
            return slot_identity(a).has_value();
    }
    const auto slot = slot_identity(a);
    return slot && slot == slot_identity(b);
}

// Two texts or buffers byte for byte; a long walk is charged and meets a check point.
Result<bool> buffers_equal(std::string_view x, std::string_view y) {
    const bool equal = text_equal(x, y);
    if (long_texts(x.size(), y.size())) QV_TRY(charge_work(0));
    return equal;
}

Result<bool> builtin_equal(const Value& a, const Value& b) {
    if (is_number(a) && is_number(b)) {
        if (is_complex(a) || is_complex(b)) {
            auto parts = [](const Value& v) -> std::pair<Value, double> {
                if (v.is(Kind::Complex)) {
                    const auto* c = v.as<ComplexObject>();
                    return {Value::from_float(c->real), c->imag};
                }
                return {v, 0.0};
            };
            auto [ra, ia] = parts(a);
            auto [rb, ib] = parts(b);
            const std::optional<int> c = compare_numbers(ra, rb);
            return c && *c == 0 && ia == ib;
        }
        if (a.is(Kind::Decimal) || b.is(Kind::Decimal))
            QV_TRY(decimal::decimal_equality_signals(a, b));
        const std::optional<int> c = compare_numbers(a, b);
        return c && *c == 0;
    }
    const bool same_object = a.is_object() && b.is_object() && a.object() == b.object();
    if (a.is(Kind::ChainMap) || b.is(Kind::ChainMap)) return chainmap_equal(a, b);
    switch (a.kind()) {
    case Kind::String: return b.is(Kind::String) && QV_TRY(buffers_equal(str_view(a), str_view(b)));
    case Kind::Bytes:
    case Kind::ByteArray: {
        auto bytes = [](const Value& v) -> std::optional<std::string_view> {
            if (v.is(Kind::Bytes)) return bytes_view(v);
            if (v.is(Kind::ByteArray)) return std::string_view(v.as<ByteArrayBody>()->bytes);
            return std::nullopt;
        };
        if (b.is(Kind::MemoryView)) return types::view_equal(b, a);
        // A bytearray equals any buffer of the same bytes, an array's in machine form.
        if (a.is(Kind::ByteArray) && b.is(Kind::Array))
            return buffers_equal(*bytes(a), array_body(b)->bytes);
        const auto x = bytes(a), y = bytes(b);
        return x && y && QV_TRY(buffers_equal(*x, *y));
    }
    case Kind::MemoryView: return types::view_equal(a, b);
    case Kind::Array: {
        if (b.is(Kind::ByteArray))
            return buffers_equal(array_body(a)->bytes, b.as<ByteArrayBody>()->bytes);
        if (b.is(Kind::MemoryView)) return types::view_equal(b, a);
        if (!b.is(Kind::Array)) return false;
        // No identity shortcut: the items are new values at each read, a NaN unequal to itself.
        const ArrayBody &x = *array_body(a), &y = *array_body(b);
        if (x.size() != y.size()) return false;
        cycle::DepthGuard depth;
        if (!depth.ok()) return compare_too_deep();
        QV_TRY(depth.charge(x.size()));
        // Items of one integer or 'u' code are equal when their machine forms are.
        if (x.code == y.code && x.code != 'f' && x.code != 'd') return x.bytes == y.bytes;
        for (std::size_t i = 0; i < x.size(); ++i) {
            const Value p = QV_TRY(types::array_read(x, i)), q = QV_TRY(types::array_read(y, i));
            if (!QV_TRY(values_equal(p, q))) return false;
        }
        return true;
    }
    case Kind::List: {
        if (!b.is(Kind::List)) return false;
        if (same_object) return true;
        cycle::DepthGuard depth;
        if (!depth.ok()) return compare_too_deep();
        const ListBody &x = *list_body(a), &y = *list_body(b);
        if (x.items.size() != y.items.size()) return false;
        QV_TRY(depth.charge(x.items.size()));
        // Walked live, as CPython walks them: a comparison may change either list, and the
        // sizes then decide once one of them is passed.
        std::size_t i = 0;
        for (; i < x.items.size() && i < y.items.size(); ++i) {
            const Value p = x.items[i], q = y.items[i];
            if (is_same(p, q)) continue;
            if (!QV_TRY(values_equal(p, q))) break;
        }
        if (i < x.items.size() && i < y.items.size()) return false;
        return x.items.size() == y.items.size();
    }
    case Kind::Tuple:
        if (!b.is(Kind::Tuple)) return false;
        if (same_object) return true;
        return tuple_equal(tuple_items(a), tuple_items(b));
    case Kind::Deque: {
        if (!b.is(Kind::Deque)) return false;
        if (same_object) return true;
        cycle::DepthGuard depth;
        if (!depth.ok()) return compare_too_deep();
        const DequeBody &x = *a.as<DequeBody>(), &y = *b.as<DequeBody>();
        if (x.items.size() != y.items.size()) return false;
        const DequeStop stop = QV_TRY(deque_compare_walk(x, y));
        // CPython's deque asks the unequal pair once more for the answer.
        if (stop.more_a && stop.more_b) return values_equal(stop.a, stop.b);
        return stop.more_a == stop.more_b;
    }
    case Kind::Dict:
    case Kind::OrderedDict:
    case Kind::Counter:
    case Kind::DefaultDict: {
        const Kind bk = b.kind();
        if (bk != Kind::Dict && bk != Kind::OrderedDict && bk != Kind::Counter &&
            bk != Kind::DefaultDict)
            return false;
        if (same_object) return true;
        cycle::DepthGuard depth;
        if (!depth.ok()) return compare_too_deep();
        QV_TRY(depth.charge(dict_body(a)->size()));
        if (a.is(Kind::Counter) && bk == Kind::Counter)
            return counters_equal(*dict_body(a), *dict_body(b));
        const bool ordered = a.is(Kind::OrderedDict) && bk == Kind::OrderedDict;
        return dicts_equal(*dict_body(a), *dict_body(b), ordered);
    }
    case Kind::DictView: return view_equal(a, b);
    case Kind::Set:
    case Kind::Frozenset:
        if (b.is(Kind::DictView)) return view_equal(b, a);
        if (!b.is(Kind::Set) && !b.is(Kind::Frozenset)) return false;
        if (same_object) return true;
        return sets_equal(*set_body(a), *set_body(b));
    case Kind::Range:
        return b.is(Kind::Range) && types::range_equal(*a.as<RangeObject>(), *b.as<RangeObject>());
    case Kind::Slice: {
        if (!b.is(Kind::Slice)) return false;
        if (same_object) return true;
        cycle::DepthGuard depth;
        if (!depth.ok()) return compare_too_deep();
        QV_TRY(depth.charge(3));
        const auto* x = a.as<SliceObject>();
        const auto* y = b.as<SliceObject>();
        const Value xs[] = {x->start, x->stop, x->step};
        const Value ys[] = {y->start, y->stop, y->step};
        return items_equal(xs, ys);
    }
    case Kind::RePattern: {
        // Patterns of the same text and flags are equal, as CPython compares them.
        if (!b.is(Kind::RePattern)) return false;
        const auto* x = a.as<RePatternObject>();
        const auto* y = b.as<RePatternObject>();
        if (x->flags != y->flags || x->pattern.kind() != y->pattern.kind()) return false;
        // re.Scanner's combined patterns have no text: each is equal to itself.
        if (x->pattern.is_none()) return x == y;
        return x->pattern.is(Kind::Bytes) ? bytes_view(x->pattern) == bytes_view(y->pattern)
                                          : str_view(x->pattern) == str_view(y->pattern);
    }
    case Kind::Date:
    case Kind::TimeDelta: return a.same_payload(b);
    // Zones with one offset are equal whatever their names.
    case Kind::TimeZone: return b.is(Kind::TimeZone) && timezone_us(a) == timezone_us(b);
    case Kind::Time:
    case Kind::DateTime: {
        if (!b.is(a.kind())) return false;
        const ClockKeys keys = QV_TRY(clock_keys(a, b, true));
        return !keys.mixed && keys.a == keys.b;
    }
    case Kind::Type:
        return b.is(Kind::Type) &&
               (name_text(a) == name_text(b) || union_key(name_text(a)) == union_key(name_text(b)));
    case Kind::Module:
    case Kind::BuiltinName:
    case Kind::ToolName:
    case Kind::ExceptionType: return b.is(a.kind()) && name_text(a) == name_text(b);
    case Kind::ModuleFunction: return b.is(a.kind()) && pair_of(a) == pair_of(b);
    case Kind::BuiltinTypeMethod: return same_slot(a, b);
    case Kind::BoundMethod: {
        if (const auto slot = slot_identity(a)) return slot == slot_identity(b);
        if (!b.is(Kind::BoundMethod)) return false;
        const auto* x = a.as<BoundMethodObject>();
        const auto* y = b.as<BoundMethodObject>();
        return is_same(x->receiver, y->receiver) && is_same(x->function, y->function) &&
               x->method == y->method;
    }
    case Kind::ExceptionMethod: {
        if (!b.is(Kind::ExceptionMethod)) return false;
        const auto* x = a.as<ExceptionMethodObject>();
        const auto* y = b.as<ExceptionMethodObject>();
        return is_same(x->exception, y->exception) && x->method == y->method;
    }
    case Kind::UnboundClassMethod: {
        if (!b.is(Kind::UnboundClassMethod)) return false;
        return is_same(a.as<UnboundClassMethodObject>()->function,
                       b.as<UnboundClassMethodObject>()->function);
    }
    default: return is_same(a, b);
    }
}

Result<bool> values_equal_here(const Value& a, const Value& b);

} // namespace

std::unexpected<EvalError> compare_too_deep() {
    return raise_error(Exc::RecursionError, "maximum recursion depth exceeded in comparison");
}

bool is_number(const Value& v) {
    const Value& u = unwrap_enum(v);
    return num_class(u) != NumClass::None || u.is(Kind::Complex);
}

std::optional<int> compare_numbers(const Value& a0, const Value& b0) {
    const Value& a = unwrap_enum(a0);
    const Value& b = unwrap_enum(b0);
    const NumClass ca = num_class(a), cb = num_class(b);
    if (ca == NumClass::None || cb == NumClass::None) return std::nullopt;
    if (ca == NumClass::Int && cb == NumClass::Int) {
        const bool big_a = a.is(Kind::BigInt), big_b = b.is(Kind::BigInt);
        if (!big_a && !big_b) {
            const std::int64_t x = small_int(a), y = small_int(b);
            return (x > y) - (x < y);
        }
        if (big_a && big_b) return bigint_compare(a, b);
        return big_a ? bigint_compare_i64(a, small_int(b)) : -bigint_compare_i64(b, small_int(a));
    }
    if (ca == NumClass::Float && cb == NumClass::Float) {
        const double x = a.float_value(), y = b.float_value();
        if (std::isnan(x) || std::isnan(y)) return std::nullopt;
        return (x > y) - (x < y);
    }
    if (ca == NumClass::Int && cb == NumClass::Float) {
        const double d = b.float_value();
        if (std::isnan(d)) return std::nullopt;
        return a.is(Kind::BigInt) ? bigint_compare_double(a, d)
                                  : compare_i64_double(small_int(a), d);
    }
    if (ca == NumClass::Float && cb == NumClass::Int) {
        const std::optional<int> c = compare_numbers(b, a);
        if (!c) return c;
        return -*c;
    }
    // Decimals compare by their adjusted exponents first, never building 10^exponent.
    if (a.is(Kind::Decimal) || b.is(Kind::Decimal)) return decimal::decimal_compare(a, b);
    return compare_rational(a, b);
}

bool is_truthy(const Value& v) {
    switch (v.kind()) {
    case Kind::None: return false;
    case Kind::NotImplemented: return true;
    case Kind::Bool: return v.bool_value();
    case Kind::Int: return v.int_value() != 0;
    case Kind::BigInt: return true;
    case Kind::Float: return v.float_value() != 0.0;
    case Kind::Complex: {
        const auto* c = v.as<ComplexObject>();
        return c->real != 0.0 || c->imag != 0.0;
    }
    case Kind::String: return str_length(v) != 0;
    case Kind::Bytes: return !bytes_view(v).empty();
    case Kind::ByteArray: return !v.as<ByteArrayBody>()->bytes.empty();
    case Kind::List: return !list_body(v)->items.empty();
    case Kind::Array: return !array_body(v)->bytes.empty();
    case Kind::Tuple: return !tuple_items(v).empty();
    case Kind::DictView:
        if (dict_view_chain(v)) return is_truthy(chain_view_map(v));
        return dict_body(v)->size() != 0;
    case Kind::Dict:
    case Kind::OrderedDict:
    case Kind::Counter:
    case Kind::DefaultDict: return dict_body(v)->size() != 0;
    case Kind::Set:
    case Kind::Frozenset: return !set_body(v)->table.empty();
    case Kind::Range: {
        const auto* r = v.as<RangeObject>();
        if (r->wide) return types::range_size(*r) != 0;
        return r->step > 0 ? r->start < r->stop : r->start > r->stop;
    }
    case Kind::MemoryView: {
        const auto* m = v.as<MemoryViewObject>();
        return !m->released && m->count > 0;
    }
    case Kind::EnumMember: {
        // Plain enum members are true (Enum defines no __bool__); Flag members and the
        // int- and str-based ones follow their value.
        const auto* m = v.as<EnumMemberObject>();
        return m->enum_kind == EnumKind::Plain || is_truthy(m->value);
    }
    case Kind::Deque: return !v.as<DequeBody>()->items.empty();
    case Kind::ChainMap: {
        // A chain that holds itself is false at the depth limit.
        cycle::DepthGuard depth;
        if (!depth.ok()) return false;
        for (const Value& map : chain_maps(v)) {
            if (is_truthy(map)) return true;
        }
        return false;
    }
    case Kind::TimeDelta: return timedelta_us(v) != 0;
    case Kind::Decimal: {
        const auto* d = v.as<DecimalObject>();
        if (d->decimal_kind == DecimalKind::Normal) return is_truthy(d->coefficient);
        return d->decimal_kind != DecimalKind::NegZero;
    }
    case Kind::Fraction: return is_truthy(v.as<FractionObject>()->numerator);
    default: return true;
    }
}

int quick_tuples_equal(const Value& a, const Value& b, int depth) {
    // Nested tuples deeper than this take the full comparison, with its depth guard.
    constexpr int MAX_QUICK_DEPTH = 4;
    if (depth >= MAX_QUICK_DEPTH) return -1;
    // As CPython's tuple comparison: the common items in order, then the lengths. An item only
    // the full comparison decides comes before any verdict of a later one.
    const std::span<const Value> x = tuple_items(a), y = tuple_items(b);
    // Nested tuples of more items take the full comparison too, which charges what it visits:
    // the work done here without a charge stays a small multiple of the outer tuple's length.
    constexpr std::size_t MAX_QUICK_NESTED = 4;
    if (depth > 0 && std::max(x.size(), y.size()) > MAX_QUICK_NESTED) return -1;
    const std::size_t common = std::min(x.size(), y.size());
    for (std::size_t i = 0; i < common; ++i) {
        const int r = quick_equal(x[i], y[i], depth + 1);
        if (r != 1) return r;
    }
    return x.size() == y.size();
}

bool is_same(const Value& a, const Value& b) {
    // The kind takes part: a dict view holds the body of its dict, yet is another object.
    if (a.same_payload(b)) return true;
    if (a.kind() == b.kind() && is_empty_singleton(a) && is_empty_singleton(b)) return true;
    // Types, modules and builtins are one object per name, however the value was made.
    switch (a.kind()) {
    case Kind::Type:
    case Kind::Module:
    case Kind::BuiltinName:
    case Kind::ExceptionType: return b.is(a.kind()) && name_text(a) == name_text(b);
    case Kind::ModuleFunction: return b.is(a.kind()) && pair_of(a) == pair_of(b);
    case Kind::BuiltinTypeMethod:
    case Kind::BoundMethod: return same_slot(a, b);
    default: return false;
    }
}

Result<bool> values_equal(const Value& a, const Value& b) {
    if (a.is(Kind::LazyProxy) || b.is(Kind::LazyProxy)) [[unlikely]] {
        const Value x = QV_TRY(resolve_pending(a)), y = QV_TRY(resolve_pending(b));
        if (!x.is(Kind::LazyProxy) && !y.is(Kind::LazyProxy)) return values_equal(x, y);
    }
    // Comparisons of nested containers may start deep in the evaluator's recursion.
    if (a.is_object() && b.is_object()) return grow_stack([&] { return values_equal_here(a, b); });
    return values_equal_here(a, b);
}

Result<bool> tuple_items_equal(std::span<const Value> a, std::span<const Value> b) {
    return grow_stack([&] { return tuple_equal(a, b); });
}

namespace {

Result<bool> values_equal_here(const Value& a, const Value& b) {
    if (has_user_class(a) || has_user_class(b)) {
        if (const Heap* h = current_heap(); h && h->hooks && h->hooks->user_eq) {
            const std::optional<bool> r = QV_TRY(h->hooks->user_eq(a, b));
            if (r) return *r;
        }
        const Value& x = unwrap_enum(a);
        const Value& y = unwrap_enum(b);
        if (has_user_class(x) || has_user_class(y)) return is_same(x, y);
        return builtin_equal(x, y);
    }
    return builtin_equal(a, b);
}

} // namespace

} // namespace quorvane::value

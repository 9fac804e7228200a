// Range arithmetic on exact integers: ranges whose bounds pass 64 bits, lengths beyond 2^63 - 1,
// slices and positions computed as CPython computes them on its long objects. Ranges of 64-bit
// bounds keep their fast paths in the item access and iteration code.
#include <cmath>
#include <cstdint>

#include "numeric/bigint_gmp.hpp"
#include "objects/exception_value.hpp"
#include "objects/pyhash.hpp"
#include "objects/range_slice.hpp"
#include "objects/value_hooks.hpp"
#include "objects/value_key.hpp"
#include "runtime/memory.hpp"
#include "text/fill.hpp"
#include "types/support.hpp"

namespace quorvane::types {

using namespace detail;
using value::Mpz;
using value::raise_error;

namespace {

constexpr std::string_view BAD_SLICE_INDEX =
    "slice indices must be integers or None or have an __index__ method";

// The three bounds of `r` as mpz integers.
struct Bounds {
    // Both kinds of range are copied into mpz integers, so the functions below need one form of
    // arithmetic and can compare a wide range with a 64-bit one.
    Mpz start, stop, step;
    explicit Bounds(const value::RangeObject& r) {
        // A wide range keeps its bounds in wide_bounds alone; its 64-bit fields are the zeros
        // make_range left there.
        if (r.wide) {
            value::value_to_mpz(r.wide_bounds[0], start.z);
            value::value_to_mpz(r.wide_bounds[1], stop.z);
            value::value_to_mpz(r.wide_bounds[2], step.z);
        } else {
            mpz_set_si(start.z, r.start);
            mpz_set_si(stop.z, r.stop);
            mpz_set_si(step.z, r.step);
        }
    }
};

// Counts the elements as (span - 1) / stride + 1, a division rounded up. range(0, 10, 3) gives 9 /
// 3 + 1 = 4, for 0, 3, 6 and 9. The step must not be 0, which would end in a division by zero.
void length_of(const Bounds& b, mpz_t out) {
    const bool up = mpz_sgn(b.step.z) > 0;
    if (up ? mpz_cmp(b.start.z, b.stop.z) >= 0 : mpz_cmp(b.start.z, b.stop.z) <= 0) {
        mpz_set_ui(out, 0);
        return;
    }
    Mpz span, stride;
    if (up) {
        mpz_sub(span.z, b.stop.z, b.start.z);
        mpz_set(stride.z, b.step.z);
    } else {
        // A falling range is turned into a rising one of the same length, so that both operands
        // are positive: range(10, 0, -4) gives 9 / 4 + 1 = 3, for 10, 6 and 2.
        mpz_sub(span.z, b.start.z, b.stop.z);
        mpz_neg(stride.z, b.step.z);
    }
    mpz_sub_ui(span.z, span.z, 1);
    mpz_tdiv_q(out, span.z, stride.z);
    mpz_add_ui(out, out, 1);
}

Result<Value> int_of(mpz_t z) {
    return value::int_from_mpz(z);
}

// An index-like value (int, bool, int enum member, an instance with __index__) as an mpz;
// false when it is none of these.
Result<bool> index_mpz(const Value& v, mpz_t out) {
    if (value::value_to_mpz(v, out)) return true;
    if (v.is(Kind::Instance)) {
        const value::Heap* h = value::current_heap();
        // Instances are asked through the heap's hook. Without a heap or a hook, or when the hook
        // has no answer, the value counts as not index-like; an error from the hook is passed on.
        if (h && h->hooks && h->hooks->user_index) {
            if (auto i = QV_TRY(h->hooks->user_index(v))) return value::value_to_mpz(*i, out);
        }
    }
    return false;
}

// One bound of a slice resolved against `length` as CPython's _PySlice_GetLongIndices does.
Result<void> slice_bound(const Value& v, const mpz_t length, bool backwards, bool is_start,
                         mpz_t out) {
    // The limits are 0 and length going forward, -1 and length - 1 going backwards. `lower` is set
    // only for the second case, as a new Mpz is 0. The -1 stands for "before position 0", without
    // which a backward slice could not include the first element.
    Mpz lower, upper;
    if (backwards) {
        mpz_set_si(lower.z, -1);
        mpz_sub_ui(upper.z, length, 1);
    } else {
        mpz_set(upper.z, length);
    }
    if (v.is_none()) {
        // None means the end the walk starts from or the end it runs to. With length 5, a forward
        // slice gets 0 and 5, a backward one 4 and -1.
        mpz_set(out, backwards == is_start ? upper.z : lower.z);
        return {};
    }
    if (!QV_TRY(index_mpz(v, out)))
        return raise_error(Exc::TypeError, std::string(BAD_SLICE_INDEX));
    // The length is added once. With length 5, -7 becomes -2 and is raised to the lower limit. A
    // negative index stays below length after the addition, so only the other branch needs the
    // upper limit.
    if (mpz_sgn(out) < 0) {
        mpz_add(out, out, length);
        if (mpz_cmp(out, lower.z) < 0) mpz_set(out, lower.z);
    } else if (mpz_cmp(out, upper.z) > 0) {
        mpz_set(out, upper.z);
    }
    return {};
}

// Bools, enum members and objects with __index__ fail this test and take the mpz path in
// range_slice, which can convert them.
bool small_slice_part(const Value& v) {
    return v.is_none() || v.is(Kind::Int);
}

// One bound of a slice of 64-bit parts resolved against `length`, as slice_bound does.
__int128 small_slice_bound(const Value& v, __int128 length, bool backwards, bool is_start) {
    // Keep these limits the same as in slice_bound, or a slice would depend on which path it took.
    // The length may pass int64, hence the 128 bits.
    const __int128 lower = backwards ? -1 : 0;
    const __int128 upper = backwards ? length - 1 : length;
    if (v.is_none()) return backwards == is_start ? upper : lower;
    __int128 i = v.int_value();
    if (i < 0) {
        i += length;
        return i < lower ? lower : i;
    }
    return i > upper ? upper : i;
}

Result<Value> range_of(__int128 start, __int128 stop, __int128 step) {
    const auto fits = [](__int128 x) { return x >= INT64_MIN && x <= INT64_MAX; };
    // The bounds of a slice can pass 64 bits although those of its range do not. range(0, 2^63 -
    // 1, 2) has 2^62 elements, so the stop of its full slice is 2^62 * 2 = 2^63, and the result is
    // a wide range.
    if (fits(start) && fits(stop) && fits(step))
        return value::make_range(static_cast<std::int64_t>(start), static_cast<std::int64_t>(stop),
                                 static_cast<std::int64_t>(step));
    const Value lo = QV_TRY(value::int_from_i128(start));
    const Value hi = QV_TRY(value::int_from_i128(stop));
    const Value by = QV_TRY(value::int_from_i128(step));
    return make_range(lo, hi, by);
}

// A slice of a range of 64-bit bounds by a slice of None and 64-bit ints, in 128-bit
// arithmetic: a length is at most 2^64 and a position times the range's step stays within
// the span plus one step, so every product is exact.
Result<Value> small_range_slice(const value::RangeObject& r, const value::SliceObject& s) {
    const __int128 step = s.step.is_none() ? 1 : s.step.int_value();
    if (step == 0) return fail(zero_slice_step());
    const auto n = static_cast<__int128>(range_length(r.start, r.stop, r.step));
    const bool backwards = step < 0;
    const __int128 start = small_slice_bound(s.start, n, backwards, true);
    const __int128 stop = small_slice_bound(s.stop, n, backwards, false);
    // Maps positions to values of the range. range(10, 30, 5) has four elements, so [::-1] gives
    // start 3, stop -1 and step -1, which become 25, 5 and -5: the elements 25, 20, 15, 10.
    return range_of(r.start + start * r.step, r.start + stop * r.step, step * r.step);
}

} // namespace

Result<Value> make_range(const Value& start, const Value& stop, const Value& step) {
    // One bound that is not a 64-bit int makes the whole range wide, and all three are then kept
    // as values.
    if (start.is(Kind::Int) && stop.is(Kind::Int) && step.is(Kind::Int))
        return value::make_range(start.int_value(), stop.int_value(), step.int_value());
    Value made = QV_TRY(value::make_range(0, 0, 0));
    auto* r = made.as<value::RangeObject>();
    r->wide = true;
    r->wide_bounds[0] = start;
    r->wide_bounds[1] = stop;
    r->wide_bounds[2] = step;
    return made;
}

// `which` is 0 for start, 1 for stop and 2 for step. It is not checked, and a wide range uses it
// directly as an array index.
Value range_bound(const value::RangeObject& r, int which) {
    if (r.wide) return r.wide_bounds[which];
    return Value::from_int(which == 0 ? r.start : which == 1 ? r.stop : r.step);
}

Result<Value> range_len(const value::RangeObject& r) {
    Mpz n;
    length_of(Bounds(r), n.z);
    return int_of(n.z);
}

unsigned __int128 range_size(const value::RangeObject& r) {
    if (!r.wide) return range_length(r.start, r.stop, r.step);
    Mpz n;
    length_of(Bounds(r), n.z);
    // A length of 128 bits or more is reported as the largest value, so that result means "too
    // long to count". Anything smaller is exact and also fits a signed __int128. range_len gives
    // the exact length in every case.
    if (mpz_sizeinbase(n.z, 2) > 127) return ~static_cast<unsigned __int128>(0);
    unsigned __int128 out = 0;
    Mpz limb;
    // Moved in two halves, since mpz_get_ui returns only 64 bits: 2^64 + 5 is read as a high half
    // of 1 and a low half of 5.
    mpz_tdiv_q_2exp(limb.z, n.z, 64);
    out = static_cast<unsigned __int128>(mpz_get_ui(limb.z)) << 64;
    mpz_tdiv_r_2exp(limb.z, n.z, 64);
    return out | mpz_get_ui(limb.z);
}

Result<Value> range_element(const value::RangeObject& r, unsigned __int128 i) {
    // The index is not checked against the length here; callers keep i below range_size.
    if (!r.wide) return value::int_from_i128(r.start + static_cast<__int128>(i) * r.step);
    const Bounds b(r);
    Mpz x;
    // The index is wider than one mpz_set_ui call can take, so the high half goes in first, is
    // shifted up, and the low half is added.
    mpz_set_ui(x.z, static_cast<std::uint64_t>(i >> 64));
    mpz_mul_2exp(x.z, x.z, 64);
    mpz_add_ui(x.z, x.z, static_cast<std::uint64_t>(i));
    mpz_mul(x.z, x.z, b.step.z);
    mpz_add(x.z, x.z, b.start.z);
    return int_of(x.z);
}

Result<std::optional<Value>> range_find(const value::RangeObject& r, const Value& x) {
    using Out = std::optional<Value>;
    Mpz v;
    const Value& n = unwrap_enum(x);
    if (n.is(Kind::Float)) {
        const double d = n.float_value();
        // Infinity equals its own trunc, so it needs the isfinite test, and mpz_set_d must not be
        // given an infinity or a NaN. 3.0 is looked up as 3, while 3.5 is in no range.
        if (!std::isfinite(d) || d != std::trunc(d)) return Out();
        mpz_set_d(v.z, d);
    } else if (!value::value_to_mpz(n, v.z)) {
        return Out();
    }
    const Bounds b(r);
    const bool up = mpz_sgn(b.step.z) > 0;
    // Start belongs to the range and stop does not. An empty range fails this test for every
    // number.
    const bool inside = up ? mpz_cmp(v.z, b.start.z) >= 0 && mpz_cmp(v.z, b.stop.z) < 0
                           : mpz_cmp(v.z, b.start.z) <= 0 && mpz_cmp(v.z, b.stop.z) > 0;
    if (!inside) return Out();
    Mpz offset, q, rem;
    mpz_sub(offset.z, v.z, b.start.z);
    // Offset and step have the same sign here or the offset is 0, so the quotient is a position
    // from 0 up. In range(10, 0, -3), 4 gives -6 / -3 = 2, while 5 leaves a remainder and is not
    // an element.
    mpz_tdiv_qr(q.z, rem.z, offset.z, b.step.z);
    if (mpz_sgn(rem.z) != 0) return Out();
    return Out(QV_TRY(int_of(q.z)));
}

Result<Value> range_at(const value::RangeObject& r, const Value& index) {
    const Bounds b(r);
    Mpz i, n;
    // The result of the conversion is not tested, so the caller must pass an int-like index.
    value::value_to_mpz(index, i.z);
    length_of(b, n.z);
    // In range(0, 10, 3) the length is 4, so -1 becomes 3 and yields 9. The length is added once,
    // and an index still negative is out of range.
    if (mpz_sgn(i.z) < 0) mpz_add(i.z, i.z, n.z);
    if (mpz_sgn(i.z) < 0 || mpz_cmp(i.z, n.z) >= 0)
        return raise_error(Exc::IndexError, "range object index out of range");
    mpz_mul(i.z, i.z, b.step.z);
    mpz_add(i.z, i.z, b.start.z);
    return int_of(i.z);
}

Result<Value> range_slice(const value::RangeObject& r, const Value& slice) {
    const auto* s = slice.as<value::SliceObject>();
    if (!r.wide && small_slice_part(s->start) && small_slice_part(s->stop) &&
        small_slice_part(s->step))
        return small_range_slice(r, *s);
    const Bounds b(r);
    Mpz n, step, start, stop;
    length_of(b, n.z);
    // The step is resolved before the two bounds because its sign decides their limits and
    // defaults.
    if (s->step.is_none()) {
        mpz_set_ui(step.z, 1);
    } else {
        if (!QV_TRY(index_mpz(s->step, step.z)))
            return raise_error(Exc::TypeError, std::string(BAD_SLICE_INDEX));
        if (mpz_sgn(step.z) == 0) return fail(zero_slice_step());
    }
    // Taken before the step is multiplied by the range's own. [::-1] on a falling range of step -1
    // ends with step 1, yet it still walks the positions backwards.
    const bool backwards = mpz_sgn(step.z) < 0;
    QV_TRY(slice_bound(s->start, n.z, backwards, true, start.z));
    QV_TRY(slice_bound(s->stop, n.z, backwards, false, stop.z));
    // The slice's positions mapped through the range: start + i * step for each bound.
    mpz_mul(step.z, step.z, b.step.z);
    mpz_mul(start.z, start.z, b.step.z);
    mpz_add(start.z, start.z, b.start.z);
    mpz_mul(stop.z, stop.z, b.step.z);
    mpz_add(stop.z, stop.z, b.start.z);
    const Value lo = QV_TRY(int_of(start.z));
    const Value hi = QV_TRY(int_of(stop.z));
    const Value by = QV_TRY(int_of(step.z));
    return make_range(lo, hi, by);
}

// Compares the elements and not the bounds: range(0, 3, 2) equals range(0, 4, 2), as both hold 0
// and 2. Empty ranges are all equal, and with one element the step does not matter.
bool range_equal(const value::RangeObject& a, const value::RangeObject& b) {
    if (&a == &b) return true;
    const Bounds x(a), y(b);
    Mpz n, m;
    length_of(x, n.z);
    length_of(y, m.z);
    if (mpz_cmp(n.z, m.z) != 0) return false;
    if (mpz_sgn(n.z) == 0) return true;
    if (mpz_cmp(x.start.z, y.start.z) != 0) return false;
    return mpz_cmp_ui(n.z, 1) == 0 || mpz_cmp(x.step.z, y.step.z) == 0;
}

Result<std::int64_t> range_hash(const value::RangeObject& r) {
    // CPython hashes (len, start, step), with None for the parts a length of 0 or 1 ignores.
    const Value n = QV_TRY(range_len(r));
    // The kind is tested first because a very long range has a length that is not a 64-bit int.
    const bool empty = n.is(Kind::Int) && n.int_value() == 0;
    const bool single = n.is(Kind::Int) && n.int_value() == 1;
    pyhash::TupleHasher h;
    h.add(QV_TRY(value::hash_value(n)));
    // Leaves out the same parts range_equal ignores, so that equal ranges hash alike: range(0) and
    // range(5, 5) both hash as (0, None, None).
    h.add(empty ? pyhash::NONE_HASH : QV_TRY(value::hash_value(range_bound(r, 0))));
    h.add(empty || single ? pyhash::NONE_HASH : QV_TRY(value::hash_value(range_bound(r, 2))));
    return h.finish();
}

} // namespace quorvane::types

// container[key], container[key] = value and del container[key] for the builtin kinds:
// indices and slices of sequences, keys of mappings, with CPython's errors.
#include <cstring>
#include <vector>

#include "numeric/bigint.hpp"
#include "objects/array_body.hpp"
#include "objects/bulk_copy.hpp"
#include "objects/bytes_object.hpp"
#include "objects/cycle.hpp"
#include "objects/deque_body.hpp"
#include "objects/dict_body.hpp"
#include "objects/exception_value.hpp"
#include "objects/list_body.hpp"
#include "objects/range_slice.hpp"
#include "objects/re_objects.hpp"
#include "objects/sequence_view.hpp"
#include "objects/spare_room.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "objects/value_equal.hpp"
#include "objects/value_hooks.hpp"
#include "objects/value_key.hpp"
#include "runtime/check_point.hpp"
#include "runtime/memory.hpp"
#include "text/code_point_walk.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"
#include "types/array_items.hpp"
#include "types/chainmap.hpp"
#include "types/memoryview.hpp"
#include "types/support.hpp"

namespace quorvane::types {

using namespace detail;
using value::raise_error;

namespace {

constexpr std::string_view BAD_SLICE_INDEX =
    "slice indices must be integers or None or have an __index__ method";

// An index of a sequence (an instance gives its __index__); none (and no error) when the key
// is not an integer. index_into takes an int key without calling it. `named` is the key as
// given, which a refusal of its size names (an instance's __index__ gives `key`).
[[gnu::noinline]] Result<std::optional<std::int64_t>> index_of_other(const Value& key,
                                                                     const Value& named) {
    if (key.is(Kind::Int)) return key.int_value();
    if (const auto i = small_int(key)) return i;
    if (unwrap_enum(key).is(Kind::BigInt)) return value::index_size_refused(Exc::IndexError, named);
    if (key.is(Kind::Instance)) {
        const value::Heap* h = value::current_heap();
        if (h && h->hooks && h->hooks->user_index) {
            if (auto i = QV_TRY(h->hooks->user_index(key))) return index_of_other(*i, key);
        }
    }
    return std::optional<std::int64_t>();
}

// The index `key` gives, into `out`: false (and no error) when the key is not an integer.
// Inlined for an int: the index stays in a register, where an optional one would be stored
// piece by piece and read back whole.
[[gnu::always_inline]] inline Result<bool> index_into(const Value& key, std::int64_t& out) {
    if (key.is(Kind::Int)) [[likely]] {
        out = key.int_value();
        return true;
    }
    const auto i = QV_TRY(index_of_other(key, key));
    if (!i) return false;
    out = *i;
    return true;
}

// The position of index `i` in a sequence of `n`; none when out of range.
std::optional<std::int64_t> position(std::int64_t i, std::int64_t n) {
    if (i < 0) i += n;
    if (i < 0 || i >= n) return std::nullopt;
    return i;
}

// A slice bound that is neither None nor an int: a bool, a big int (clamped to 64 bits), an
// instance through its __index__.
Result<std::int64_t> other_slice_bound(const Value& v) {
    if (const auto i = small_int(v)) return *i;
    if (unwrap_enum(v).is(Kind::BigInt))
        return value::bigint_sign(unwrap_enum(v)) < 0 ? INT64_MIN : INT64_MAX;
    if (v.is(Kind::Instance)) {
        const value::Heap* h = value::current_heap();
        if (h && h->hooks && h->hooks->user_index) {
            if (auto i = QV_TRY(h->hooks->user_index(v))) return other_slice_bound(*i);
        }
    }
    return raise_error(Exc::TypeError, std::string(BAD_SLICE_INDEX));
}

// A bound of a slice: None, an int, or what other_slice_bound makes of anything else.
inline Result<std::int64_t> slice_bound(const Value& v, std::int64_t if_none) {
    if (v.is_none()) return if_none;
    if (v.is(Kind::Int)) return v.int_value();
    return other_slice_bound(v);
}

std::int64_t adjust(std::int64_t i, std::int64_t n, std::int64_t step) {
    if (i < 0) {
        i = i < -n ? (step < 0 ? -1 : 0) : i + n;
    } else if (i >= n) {
        i = step < 0 ? n - 1 : n;
    }
    return i;
}

// The indices of a slice of `n` items, its bounds clipped as CPython adjusts them; in line on
// the list paths, which clip every slice.
[[gnu::always_inline]] inline SliceIndices clipped(std::int64_t start, std::int64_t stop,
                                                   std::int64_t step, std::int64_t n) {
    start = adjust(start, n, step);
    stop = adjust(stop, n, step);
    // Both bounds now lie in [-1, n], so their difference fits 64 bits.
    std::int64_t length = 0;
    if (step == 1) {
        if (start < stop) length = stop - start;
    } else if (step < 0) {
        if (stop < start) length = step == -1 ? start - stop : (start - stop - 1) / -step + 1;
    } else if (start < stop) {
        length = (stop - start - 1) / step + 1;
    }
    return SliceIndices{start, stop, step, length};
}

Result<Value> out_of_range(std::string_view what) {
    return raise_error(Exc::IndexError, fill("{} index out of range", what));
}

Result<Value> wrong_index(std::string_view what, const Value& key) {
    return raise_error(Exc::TypeError, fill("{} indices must be integers or slices, not {}", what,
                                            value::type_name(key)));
}

std::string_view bytes_of(const Value& v) {
    if (v.is(Kind::Bytes)) return value::bytes_view(v);
    return v.as<value::ByteArrayBody>()->bytes;
}

Result<Value> slice_items(const Value& container, std::span<const Value> items,
                          const SliceIndices& s) {
    if (container.is(Kind::List)) return value::make_list_slice(items, s.start, s.length, s.step);
    if (s.step == 1 && s.length == static_cast<std::int64_t>(items.size())) return container;
    return value::make_tuple_slice(items, s.start, s.length, s.step);
}

namespace {

// A walk over the text of `o` that knows where its last index landed.
text::CodePointWalk walk_from_cursor(const value::StrObject& o) {
    if (const value::StrCursor* c = value::str_cursor(o))
        return text::CodePointWalk(o.view(), o.length, c->index, c->offset);
    return text::CodePointWalk(o.view(), o.length);
}

void keep_cursor(const value::StrObject& o, const text::CodePointWalk& walk) {
    if (value::StrCursor* c = value::str_cursor(o)) *c = {walk.known_index(), walk.known_offset()};
}

} // namespace

Result<Value> str_slice(const Value& s, const SliceIndices& r) {
    const value::StrObject& o = *value::str_object(s);
    if (r.step == 1 && r.length == static_cast<std::int64_t>(o.length)) return s;
    const auto length = static_cast<std::uint64_t>(r.length);
    // One character is the shared str of that character.
    if (o.ascii && (r.step == 1 || length <= 1))
        return value::make_str_sized(length ? o.view().substr(r.start, length) : "", length);
    if (o.ascii) {
        // Charged before the characters chosen are gathered into it, with check points.
        Value out = QV_TRY(value::make_str_for_writing(length, length));
        char* to = out.as<value::StrObject>()->data();
        value::ChunkWork work;
        for (std::int64_t i = 0; i < r.length; ++i) {
            QV_TRY(work.at(static_cast<std::size_t>(i)));
            to[i] = o.data()[r.at(i)];
        }
        return out;
    }
    std::string out;
    // The bounds are found by walking the text from its nearer end; the chosen characters are
    // held against the memory limit before they are gathered.
    text::CodePointWalk walk = walk_from_cursor(o);
    if (r.step == 1) {
        const std::uint64_t begin = QV_TRY(walk.offset(static_cast<std::uint64_t>(r.start)));
        const std::uint64_t end = QV_TRY(walk.offset(static_cast<std::uint64_t>(r.start) + length));
        keep_cursor(o, walk);
        return value::make_str_sized(o.view().substr(begin, end - begin), length);
    }
    // Room is made without writing it: its pages are first touched by the walk, which has
    // check points.
    QV_TRY(value::check_room(std::min<std::uint64_t>(o.size, 4 * length)));
    out.reserve(std::min<std::uint64_t>(o.size, 4 * length));
    // From the first character chosen, the walk steps over the characters between the others.
    const auto* b = reinterpret_cast<const unsigned char*>(o.data());
    const auto continues = [&](std::uint64_t p) { return p < o.size && (b[p] & 0xC0) == 0x80; };
    const std::uint64_t first = QV_TRY(walk.offset(static_cast<std::uint64_t>(r.start)));
    const std::uint64_t skip = static_cast<std::uint64_t>(r.step > 0 ? r.step : -r.step);
    value::ChunkWork work;
    std::uint64_t pos = first;
    for (std::int64_t i = 0; i < r.length; ++i) {
        std::uint64_t end = pos + 1;
        while (continues(end)) ++end;
        out.append(o.data() + pos, end - pos);
        if (r.step > 0) {
            pos = end;
            for (std::uint64_t k = 1; k < skip && pos < o.size; ++k)
                for (++pos; continues(pos);) ++pos;
            QV_TRY(work.at(pos - first));
        } else {
            for (std::uint64_t k = 0; k < skip && pos > 0; ++k)
                for (--pos; pos > 0 && (b[pos] & 0xC0) == 0x80;) --pos;
            QV_TRY(work.at(first - pos));
        }
    }
    return value::make_str_sized(out, length);
}

Result<Value> str_item(const Value& s, const Value& key) {
    const value::StrObject& o = *value::str_object(s);
    const auto n = static_cast<std::int64_t>(o.length);
    if (key.is(Kind::Slice)) return str_slice(s, QV_TRY(slice_indices(key, n)));
    std::int64_t i = 0;
    if (!QV_TRY(index_into(key, i)))
        return raise_error(Exc::TypeError, fill("string indices must be integers, not '{}'",
                                                value::type_name(key)));
    const auto p = position(i, n);
    if (!p) return out_of_range("string");
    text::CodePointWalk walk = walk_from_cursor(o);
    const std::uint64_t begin = QV_TRY(walk.offset(static_cast<std::uint64_t>(*p)));
    keep_cursor(o, walk);
    std::uint64_t end = begin + 1;
    while (end < o.size && (static_cast<unsigned char>(o.data()[end]) & 0xC0) == 0x80) ++end;
    return value::make_str_sized(o.view().substr(begin, end - begin), 1);
}

// Writes the bytes a slice selects to `to`: a run copied in pieces, a stride charged as it
// walks, both with check points.
Result<void> copy_slice_bytes(char* to, std::string_view bytes, const SliceIndices& r) {
    if (r.step == 1) {
        if (r.length > 0)
            return value::copy_text_checked(to, bytes.substr(static_cast<std::size_t>(r.start),
                                                             static_cast<std::size_t>(r.length)));
        return {};
    }
    value::ChunkWork work;
    for (std::int64_t i = 0; i < r.length; ++i) {
        QV_TRY(work.at(static_cast<std::size_t>(i)));
        to[i] = bytes[static_cast<std::size_t>(r.at(i))];
    }
    return {};
}

// A bytearray is read once the key's __index__ methods have run: they may resize it.
Result<Value> bytes_item(const Value& b, const Value& key) {
    const bool mutable_kind = b.is(Kind::ByteArray);
    if (key.is(Kind::Slice)) {
        const SliceBounds bounds = QV_TRY(slice_bounds(key));
        const std::string_view bytes = bytes_of(b);
        const auto n = static_cast<std::int64_t>(bytes.size());
        const SliceIndices r = clip_slice(bounds, n);
        if (b.is(Kind::Bytes) && r.step == 1 && r.length == n) return b;
        const auto size = static_cast<std::size_t>(r.length);
        QV_TRY(value::check_room(size + value::STR_BASE));
        if (mutable_kind) {
            Value out = QV_TRY(value::make_bytearray_for_writing(size));
            QV_TRY(copy_slice_bytes(out.as<value::ByteArrayBody>()->bytes.data(), bytes, r));
            return out;
        }
        Value out = QV_TRY(value::make_bytes_for_writing(size));
        QV_TRY(copy_slice_bytes(out.as<value::BytesObject>()->data(), bytes, r));
        return out;
    }
    std::int64_t i = 0;
    if (!QV_TRY(index_into(key, i))) return wrong_index(mutable_kind ? "bytearray" : "byte", key);
    const std::string_view bytes = bytes_of(b);
    const auto p = position(i, static_cast<std::int64_t>(bytes.size()));
    if (!p)
        return mutable_kind ? out_of_range("bytearray")
                            : raise_error(Exc::IndexError, "index out of range");
    return Value::from_int(static_cast<unsigned char>(bytes[*p]));
}

Result<Value> range_item(const Value& r, const Value& key) {
    const auto* o = r.as<value::RangeObject>();
    if (key.is(Kind::Slice)) return range_slice(*o, key);
    const Value& k = unwrap_enum(key);
    if (o->wide || k.is(Kind::BigInt)) {
        if (!is_int_like(k)) return wrong_index("range", key);
        return range_at(*o, k);
    }
    const unsigned __int128 n128 = range_length(o->start, o->stop, o->step);
    std::int64_t i = 0;
    if (!QV_TRY(index_into(key, i))) return wrong_index("range", key);
    __int128 idx = i;
    if (idx < 0) idx += static_cast<__int128>(n128);
    if (idx < 0 || static_cast<unsigned __int128>(idx) >= n128) return out_of_range("range object");
    return value::int_from_i128(o->start + idx * o->step);
}

// The items assigned to a slice; a value that cannot be iterated is a TypeError with
// `refusal`, while an error raised during the iteration passes through.
Result<std::vector<Value>> items_for_assignment(const Value& v, std::string_view refusal) {
    if (v.is(Kind::List) || v.is(Kind::Tuple)) {
        // Copied in blocks with check points.
        std::vector<Value> items;
        QV_TRY(value::append_checked(items, value::sequence_view(v)));
        return items;
    }
    std::vector<Value> items;
    auto it = start_iteration(v);
    if (!it) return raise_error(Exc::TypeError, std::string(refusal));
    while (auto item = QV_TRY(it->next())) items.push_back(std::move(*item));
    return items;
}

Result<void> extended_size_error(std::string_view what, std::size_t given, std::int64_t length) {
    return raise_error(
        Exc::ValueError,
        fill("attempt to assign {} of size {} to extended slice of size {}", what, given, length));
}

// Stores `items` into the slice `s` of a list body; an extended slice takes exactly
// as many items as it has places (`what` names the assigned items in the error).
Result<void> assign_slice_items(value::ListBody& body, const SliceIndices& s,
                                std::vector<Value> items, std::string_view what) {
    if (s.step == 1) {
        const std::int64_t stop = std::max(s.start, s.stop);
        return value::list_splice(body, static_cast<std::size_t>(s.start),
                                  static_cast<std::size_t>(stop), std::move(items));
    }
    if (static_cast<std::int64_t>(items.size()) != s.length)
        return extended_size_error(what, items.size(), s.length);
    for (std::int64_t i = 0; i < s.length; ++i) {
        QV_TRY(value::check_step(static_cast<std::size_t>(i)));
        QV_TRY(value::list_set(body, static_cast<std::size_t>(s.at(i)), std::move(items[i])));
    }
    return {};
}

// The slice is adjusted to the list's length once the bounds are ints, and again once the
// assigned items are gathered: their iteration may change the list.
Result<void> list_slice_assign(value::ListBody& body, const SliceBounds& bounds, const Value& v) {
    SliceIndices s = clipped(bounds.start, bounds.stop, bounds.step,
                             static_cast<std::int64_t>(body.items.size()));
    // As many items as it replaces, from a list or a tuple, over scalars: copied in place.
    if (s.step == 1 && (v.is(Kind::List) || v.is(Kind::Tuple))) {
        const std::span<const Value> given =
            v.is(Kind::Tuple) ? value::tuple_items(v)
                              : std::span<const Value>(value::list_body(v)->items);
        const std::int64_t stop = std::max(s.start, s.stop);
        if (static_cast<std::int64_t>(given.size()) == stop - s.start &&
            QV_TRY(value::list_overwrite_scalars(body, static_cast<std::size_t>(s.start), given)))
            return {};
    }
    // An extended slice given as many items from another list or tuple: stored from there as
    // assign_slice_items stores them one by one, the stores that change no charge copied in
    // place first.
    if (s.step != 1 && (v.is(Kind::List) || v.is(Kind::Tuple))) {
        const std::span<const Value> given =
            v.is(Kind::Tuple) ? value::tuple_items(v)
                              : std::span<const Value>(value::list_body(v)->items);
        if (static_cast<std::int64_t>(given.size()) == s.length &&
            given.data() != body.items.data()) {
            const std::size_t stored =
                QV_TRY(value::list_overwrite_stepped(body, s.start, s.step, given));
            for (std::size_t i = stored; i < given.size(); ++i) {
                QV_TRY(value::check_step(i));
                QV_TRY(value::list_set(body, static_cast<std::size_t>(s.at(i)), given[i]));
            }
            return {};
        }
    }
    std::vector<Value> items = QV_TRY(items_for_assignment(
        v, s.step == 1 ? "can only assign an iterable" : "must assign iterable to extended slice"));
    // An extended slice is sized as it was, as CPython checks it, and stored where the list's
    // length puts it now.
    if (s.step != 1 && static_cast<std::int64_t>(items.size()) != s.length)
        return extended_size_error("sequence", items.size(), s.length);
    s = clip_slice(bounds, static_cast<std::int64_t>(body.items.size()));
    return assign_slice_items(body, s, std::move(items), "sequence");
}

Result<void> list_slice_assign(value::ListBody& body, const Value& key, const Value& v) {
    return list_slice_assign(body, QV_TRY(slice_bounds(key)), v);
}

// The indices of the slice `key` of an array, for the length the array has once the bounds'
// __index__ methods have run.
Result<SliceIndices> array_slice_indices(const value::ArrayBody& a, const Value& key) {
    const SliceBounds bounds = QV_TRY(slice_bounds(key));
    return clip_slice(bounds, static_cast<std::int64_t>(a.size()));
}

Result<Value> array_slice(const value::ArrayBody& a, const SliceIndices& s) {
    const std::size_t size = a.itemsize;
    const auto length = static_cast<std::size_t>(s.length);
    QV_TRY(check_room(value::LIST_BASE + length * size));
    // The items are copied with check points: a run in pieces, a stride charged as it walks.
    std::string out = value::unfilled_text(length * size);
    if (s.step == 1) {
        QV_TRY(value::copy_text_checked(
            out.data(), std::string_view(a.bytes).substr(static_cast<std::size_t>(s.start) * size,
                                                         length * size)));
    } else {
        value::ChunkWork work;
        for (std::size_t i = 0; i < length; ++i) {
            QV_TRY(work.at(i * size));
            std::memcpy(out.data() + i * size,
                        a.bytes.data() +
                            static_cast<std::size_t>(s.at(static_cast<std::int64_t>(i))) * size,
                        size);
        }
    }
    return value::make_array(a.code, std::move(out));
}

Result<void> array_slice_delete(value::ArrayBody& a, const Value& key) {
    const SliceIndices s = QV_TRY(array_slice_indices(a, key));
    QV_TRY(value::array_check_resizable(a));
    if (s.length == 0) return {};
    if (s.step == 1)
        return value::array_splice(a, static_cast<std::size_t>(s.start),
                                   static_cast<std::size_t>(s.stop), {});
    // The walks meet check points: the array may hold millions of items.
    std::vector<bool> drop(a.size(), false);
    for (std::int64_t i = 0; i < s.length; ++i) {
        QV_TRY(value::check_step(static_cast<std::size_t>(i)));
        drop[static_cast<std::size_t>(s.at(i))] = true;
    }
    std::string kept;
    kept.reserve(a.bytes.size() - static_cast<std::size_t>(s.length) * a.itemsize);
    for (std::size_t i = 0; i < drop.size(); ++i) {
        QV_TRY(value::check_step(i));
        if (!drop[i]) kept.append(a.bytes, i * a.itemsize, a.itemsize);
    }
    return value::array_set_bytes(a, std::move(kept));
}

// An array slice takes only an array of the same type code, whose items are already checked.
Result<void> array_slice_assign(const Value& array, const Value& key, const Value& v) {
    value::ArrayBody& a = *value::array_body(array);
    const SliceIndices s = QV_TRY(array_slice_indices(a, key));
    if (!v.is(Kind::Array))
        return raise_error(Exc::TypeError, fill("can only assign array (not \"{}\") to array slice",
                                                value::type_name(v)));
    if (value::array_typecode(v) != a.code)
        return raise_error(Exc::TypeError, "bad argument type for built-in operation");
    // A copy: the array may be assigned to a slice of itself.
    const std::string items = value::array_body(v)->bytes;
    // As CPython, an exported array refuses any store that could resize it, even an empty one.
    const auto needed = static_cast<std::int64_t>(items.size() / a.itemsize);
    if (needed == 0 || needed != s.length) QV_TRY(value::array_check_resizable(a));
    if (s.step == 1) {
        const std::int64_t stop = std::max(s.start, s.stop);
        return value::array_splice(a, static_cast<std::size_t>(s.start),
                                   static_cast<std::size_t>(stop), items);
    }
    const std::size_t count = items.size() / a.itemsize;
    // An empty array deletes the extended slice, whatever its length, as CPython's array does.
    if (count == 0) return array_slice_delete(a, key);
    if (static_cast<std::int64_t>(count) != s.length)
        return raise_error(Exc::ValueError,
                           fill("attempt to assign array of size {} to extended slice of size {}",
                                count, s.length));
    for (std::int64_t i = 0; i < s.length; ++i) {
        QV_TRY(value::check_step(static_cast<std::size_t>(i)));
        std::memcpy(a.bytes.data() + static_cast<std::size_t>(s.at(i)) * a.itemsize,
                    items.data() + static_cast<std::size_t>(i) * a.itemsize, a.itemsize);
    }
    return {};
}

Result<Value> array_getitem(const Value& array, const Value& key) {
    const value::ArrayBody& a = *value::array_body(array);
    if (key.is(Kind::Slice)) return array_slice(a, QV_TRY(array_slice_indices(a, key)));
    std::int64_t i = 0;
    if (!QV_TRY(index_into(key, i)))
        return raise_error(Exc::TypeError, "array indices must be integers");
    const auto p = position(i, static_cast<std::int64_t>(a.size()));
    if (!p) return out_of_range("array");
    return array_read(a, static_cast<std::size_t>(*p));
}

Result<void> array_setitem(const Value& array, const Value& key, const Value& v) {
    if (key.is(Kind::Slice)) return array_slice_assign(array, key, v);
    value::ArrayBody& a = *value::array_body(array);
    std::int64_t i = 0;
    if (!QV_TRY(index_into(key, i)))
        return raise_error(Exc::TypeError, "array indices must be integers");
    auto p = position(i, static_cast<std::int64_t>(a.size()));
    if (!p) return raise_error(Exc::IndexError, "array assignment index out of range");
    const std::uint64_t bits = QV_TRY(array_item_bits(a.code, v));
    // The conversion may have run code that shortened the array.
    p = position(i, static_cast<std::int64_t>(a.size()));
    if (!p) return raise_error(Exc::IndexError, "array assignment index out of range");
    value::array_put_bits(a, static_cast<std::size_t>(*p), bits);
    return {};
}

Result<void> array_delitem(const Value& array, const Value& key) {
    value::ArrayBody& a = *value::array_body(array);
    if (key.is(Kind::Slice)) return array_slice_delete(a, key);
    std::int64_t i = 0;
    if (!QV_TRY(index_into(key, i)))
        return raise_error(Exc::TypeError, "array indices must be integers");
    const auto p = position(i, static_cast<std::int64_t>(a.size()));
    if (!p) return raise_error(Exc::IndexError, "array assignment index out of range");
    const auto at = static_cast<std::size_t>(*p);
    return value::array_splice(a, at, at + 1, {});
}

Result<void> list_slice_delete(value::ListBody& body, const Value& key) {
    const SliceBounds bounds = QV_TRY(slice_bounds(key));
    const auto n = static_cast<std::int64_t>(body.items.size());
    const SliceIndices s = clip_slice(bounds, n);
    if (s.length == 0) return {};
    if (s.step == 1)
        return value::list_splice(body, static_cast<std::size_t>(s.start),
                                  static_cast<std::size_t>(s.stop), {});
    std::vector<Value> kept;
    std::int64_t next = s.step > 0 ? s.start : s.start + (s.length - 1) * s.step;
    const std::int64_t stride = s.step > 0 ? s.step : -s.step;
    std::int64_t removed = 0;
    for (std::int64_t i = 0; i < n; ++i) {
        QV_TRY(value::check_step(static_cast<std::size_t>(i)));
        if (removed < s.length && i == next) {
            // The next index is stepped to only while one remains: past the last it could
            // overflow.
            if (++removed < s.length) next += stride;
            continue;
        }
        kept.push_back(body.items[static_cast<std::size_t>(i)]);
    }
    return value::list_set_items(body, std::move(kept));
}

// A bytearray with live memoryviews keeps its size.
Result<void> check_resizable(const Value& bytearray) {
    if (bytearray.as<value::ByteArrayBody>()->exports == 0) return {};
    return raise_error(Exc::BufferError, "Existing exports of data: object cannot be re-sized");
}

Result<std::uint8_t> byte_value(const Value& v) {
    if (const auto i = small_int(v)) {
        if (*i < 0 || *i > 255)
            return raise_error(Exc::ValueError, "byte must be in range(0, 256)");
        return static_cast<std::uint8_t>(*i);
    }
    if (unwrap_enum(v).is(Kind::BigInt))
        return raise_error(Exc::ValueError, "byte must be in range(0, 256)");
    if (v.is(Kind::Instance)) {
        if (auto i = QV_TRY(index_int(v))) return byte_value(*i);
    }
    return raise_error(Exc::TypeError, fill("'{}' object cannot be interpreted as an integer",
                                            value::type_name(v)));
}

// m[g] of a match: the text of group g (a number or a name), None when it took no part.
Result<Value> match_group(const value::ReMatchObject& m, const Value& key) {
    // CPython looks a key that is no index up among the group names: a slice cannot be one.
    if (key.is(Kind::Slice)) return std::unexpected(value::unhashable(key));
    std::optional<std::size_t> g;
    if (key.is(Kind::Int) || key.is(Kind::Bool)) {
        const std::int64_t i = key.int_value();
        if (i >= 0 && static_cast<std::size_t>(i) < m.groups.size())
            g = static_cast<std::size_t>(i);
    } else if (key.is(Kind::String)) {
        for (const auto& [name, index] : *m.named) {
            if (name == value::name_text(key)) g = index;
        }
    }
    if (!g) return raise_error(Exc::IndexError, "no such group");
    if (!m.groups[*g]) return Value();
    // A group's span counts the code points of its text.
    const value::MatchGroup& group = *m.groups[*g];
    if (m.bytes) return value::make_bytes(std::string_view(group.text));
    return value::make_str_sized(std::string_view(group.text), group.end - group.start);
}

} // namespace

unsigned __int128 range_length(std::int64_t start, std::int64_t stop, std::int64_t step) {
    const __int128 span = static_cast<__int128>(stop) - start;
    if (step > 0 && span > 0) return static_cast<unsigned __int128>((span - 1) / step + 1);
    if (step < 0 && span < 0)
        return static_cast<unsigned __int128>((-span - 1) / -static_cast<__int128>(step) + 1);
    return 0;
}

EvalError zero_slice_step() {
    return raise_error(Exc::ValueError, "slice step cannot be zero").error();
}

Result<SliceIndices> slice_indices(const Value& slice, std::int64_t n) {
    const auto* s = slice.as<value::SliceObject>();
    return slice_indices(s->start, s->stop, s->step, n);
}

namespace {

// A bound given as None or an int, the common case, read without a result: false for any
// other value.
bool plain_bound(const Value& v, std::int64_t if_none, std::int64_t& out) {
    if (v.is_none()) {
        out = if_none;
        return true;
    }
    if (!v.is(Kind::Int)) return false;
    out = v.int_value();
    return true;
}

// Bounds of None or ints, a step neither 0 nor INT64_MIN, into `out`; false for any other.
[[gnu::always_inline]] inline bool plain_bounds(const Value& first, const Value& last,
                                                const Value& stride, SliceBounds& out) {
    return plain_bound(stride, 1, out.step) && out.step != 0 && out.step != INT64_MIN &&
           plain_bound(first, out.step < 0 ? INT64_MAX : 0, out.start) &&
           plain_bound(last, out.step < 0 ? INT64_MIN : INT64_MAX, out.stop);
}

} // namespace

Result<SliceBounds> slice_bounds(const Value& first, const Value& last, const Value& stride) {
    if (SliceBounds b; plain_bounds(first, last, stride, b)) return b;
    std::int64_t step, start, stop;
    step = QV_TRY(slice_bound(stride, 1));
    if (step == 0) return fail(zero_slice_step());
    if (step < -INT64_MAX) step = -INT64_MAX;
    start = QV_TRY(slice_bound(first, step < 0 ? INT64_MAX : 0));
    stop = QV_TRY(slice_bound(last, step < 0 ? INT64_MIN : INT64_MAX));
    return SliceBounds{start, stop, step};
}

Result<SliceBounds> slice_bounds(const Value& slice) {
    const auto* s = slice.as<value::SliceObject>();
    return slice_bounds(s->start, s->stop, s->step);
}

SliceIndices clip_slice(const SliceBounds& b, std::int64_t length) {
    return clipped(b.start, b.stop, b.step, length);
}

Result<SliceIndices> slice_indices(const Value& first, const Value& last, const Value& stride,
                                   std::int64_t n) {
    return clip_slice(QV_TRY(slice_bounds(first, last, stride)), n);
}

Result<Value> getslice(const Value& container, const Value& start, const Value& stop,
                       const Value& step) {
    // A list sliced by ints or None, the common case: no bound runs code, so its items are
    // read at once.
    if (SliceBounds b; container.is(Kind::List) && plain_bounds(start, stop, step, b)) [[likely]] {
        const std::vector<Value>& items = value::list_body(container)->items;
        const SliceIndices s =
            clipped(b.start, b.stop, b.step, static_cast<std::int64_t>(items.size()));
        return value::make_list_slice(items, s.start, s.length, s.step);
    }
    if (container.is(Kind::String))
        return str_slice(container, QV_TRY(slice_indices(
                                        start, stop, step,
                                        static_cast<std::int64_t>(value::str_length(container)))));
    // A list is read once the bounds' __index__ methods have run: they may change it.
    const SliceBounds bounds = QV_TRY(slice_bounds(start, stop, step));
    const std::span<const Value> items =
        container.is(Kind::Tuple) ? value::tuple_items(container)
                                  : std::span<const Value>(value::list_body(container)->items);
    return slice_items(container, items,
                       clip_slice(bounds, static_cast<std::int64_t>(items.size())));
}

Result<void> list_setslice(const Value& list, const Value& start, const Value& stop,
                           const Value& step, const Value& v) {
    if (SliceBounds b; plain_bounds(start, stop, step, b)) [[likely]]
        return list_slice_assign(*value::list_body(list), b, v);
    return list_slice_assign(*value::list_body(list), QV_TRY(slice_bounds(start, stop, step)), v);
}

Result<Value> dict_item(const Value& d, const Value& key) {
    value::DictBody& body = *value::dict_body(d);
    if (value::DictEntry* e = QV_TRY(value::dict_find(body, key))) return e->value;
    if (d.is(Kind::Counter)) return Value::from_int(0);
    if (d.is(Kind::DefaultDict)) {
        const Value factory = d.as<value::DefaultDictBody>()->factory;
        if (!factory.is_none()) {
            Value made = QV_TRY(value::current_heap()->hooks->call(factory, {}));
            QV_TRY(value::dict_set(body, key, made));
            return made;
        }
    }
    return std::unexpected(EvalError::raise(QV_TRY(value::key_error(key))));
}

Result<Value> getitem(const Value& container, const Value& key) {
    switch (container.kind()) {
    case Kind::String: return str_item(container, key);
    case Kind::Bytes:
    case Kind::ByteArray: return bytes_item(container, key);
    case Kind::MemoryView: return view_getitem(container, key);
    case Kind::Range: return range_item(container, key);
    case Kind::Array: return array_getitem(container, key);
    case Kind::List:
    case Kind::Tuple: {
        // The items are read once the key's __index__ methods have run: they may change a list.
        auto view = [&] {
            return container.is(Kind::Tuple)
                       ? value::tuple_items(container)
                       : std::span<const Value>(value::list_body(container)->items);
        };
        if (key.is(Kind::Slice)) {
            const SliceBounds bounds = QV_TRY(slice_bounds(key));
            const std::span<const Value> items = view();
            return slice_items(container, items,
                               clip_slice(bounds, static_cast<std::int64_t>(items.size())));
        }
        std::int64_t i = 0;
        const bool integer = QV_TRY(index_into(key, i));
        const std::span<const Value> items = view();
        const std::string_view what = container.is(Kind::Tuple) ? "tuple" : "list";
        if (!integer) return wrong_index(what, key);
        const auto p = position(i, static_cast<std::int64_t>(items.size()));
        if (!p) return out_of_range(what);
        return items[static_cast<std::size_t>(*p)];
    }
    case Kind::Deque: {
        const auto& items = container.as<value::DequeBody>()->items;
        std::int64_t i = 0;
        if (!QV_TRY(index_into(key, i)))
            return raise_error(Exc::TypeError, fill("sequence index must be integer, not '{}'",
                                                    value::type_name(key)));
        const auto p = position(i, static_cast<std::int64_t>(items.size()));
        if (!p) return out_of_range("deque");
        return items[static_cast<std::size_t>(*p)];
    }
    case Kind::Dict:
    case Kind::OrderedDict:
    case Kind::Counter:
    case Kind::DefaultDict: return dict_item(container, key);
    case Kind::ChainMap: {
        if (auto found = QV_TRY(chain_lookup(container, key))) return *found;
        return std::unexpected(EvalError::raise(QV_TRY(value::key_error(key))));
    }
    case Kind::ReMatch: return match_group(*container.as<value::ReMatchObject>(), key);
    case Kind::EnumMember:
        if (const Value* text = enum_text(container)) return getitem(*text, key);
        [[fallthrough]];
    default:
        if (const auto cls = value::class_refusal_name(container))
            return raise_error(Exc::TypeError, fill("type '{}' is not subscriptable", *cls));
        return raise_error(Exc::TypeError,
                           fill("'{}' object is not subscriptable", value::type_name(container)));
    }
}

Result<void> setitem(const Value& container, const Value& key, Value v) {
    switch (container.kind()) {
    case Kind::MemoryView: return view_setitem(container, key, v);
    case Kind::Array: return array_setitem(container, key, v);
    case Kind::List: {
        value::ListBody& body = *value::list_body(container);
        if (key.is(Kind::Slice)) return list_slice_assign(body, key, v);
        std::int64_t i = 0;
        if (!QV_TRY(index_into(key, i))) return std::unexpected(wrong_index("list", key).error());
        const auto p = position(i, static_cast<std::int64_t>(body.items.size()));
        if (!p) return raise_error(Exc::IndexError, "list assignment index out of range");
        return value::list_set(body, static_cast<std::size_t>(*p), std::move(v));
    }
    case Kind::ByteArray: {
        auto& bytes = container.as<value::ByteArrayBody>()->bytes;
        if (key.is(Kind::Slice)) {
            const SliceBounds bounds = QV_TRY(slice_bounds(key));
            // A str is iterable but not bytes-like.
            constexpr std::string_view refusal =
                "can assign only bytes, buffers, or iterables of ints in range(0, 256)";
            if (v.is(Kind::String)) return raise_error(Exc::TypeError, std::string(refusal));
            // The bytes of bytes or a bytearray (this one too) are copied at once; other
            // iterables give theirs one int at a time.
            std::string replacement;
            if (v.is(Kind::Bytes) || v.is(Kind::ByteArray)) {
                const std::string_view given = bytes_of(v);
                QV_TRY(value::check_room(given.size() + value::STR_BASE));
                replacement.assign(given);
            } else {
                // Numbers are refused, as text is; another value that cannot be iterated is
                // what bytearray() of it refuses. Instances come here only as numbers or text.
                const std::string refused =
                    v.is(Kind::Instance) || value::is_number(v)
                        ? std::string(refusal)
                        : fill("cannot convert '{}' object to bytearray", value::type_name(v));
                std::vector<Value> items = QV_TRY(items_for_assignment(v, refused));
                for (const Value& item : items)
                    replacement.push_back(static_cast<char>(QV_TRY(byte_value(item))));
            }
            // Adjusted to the length once the items are gathered: their iteration may resize.
            const SliceIndices s = clip_slice(bounds, static_cast<std::int64_t>(bytes.size()));
            if (s.step == 1) {
                const std::int64_t stop = std::max(s.start, s.stop);
                const std::int64_t delta =
                    static_cast<std::int64_t>(replacement.size()) - (stop - s.start);
                if (delta != 0) QV_TRY(check_resizable(container));
                QV_TRY(value::recharge_object(container.object(), delta));
                bytes.replace(static_cast<std::size_t>(s.start),
                              static_cast<std::size_t>(stop - s.start), replacement);
                if (delta < 0) value::give_back_room(bytes);
                return {};
            }
            // No bytes delete the extended slice, whatever its length, as CPython's bytearray.
            if (replacement.empty()) return delitem(container, key);
            if (static_cast<std::int64_t>(replacement.size()) != s.length)
                return raise_error(
                    Exc::ValueError,
                    fill("attempt to assign bytes of size {} to extended slice of size {}",
                         replacement.size(), s.length));
            value::ChunkWork work;
            for (std::int64_t i = 0; i < s.length; ++i) {
                QV_TRY(work.at(static_cast<std::size_t>(i)));
                bytes[s.at(i)] = replacement[i];
            }
            return {};
        }
        const std::uint8_t byte = QV_TRY(byte_value(v));
        std::int64_t i = 0;
        if (!QV_TRY(index_into(key, i)))
            return std::unexpected(wrong_index("bytearray", key).error());
        const auto p = position(i, static_cast<std::int64_t>(bytes.size()));
        if (!p) return raise_error(Exc::IndexError, "bytearray index out of range");
        bytes[static_cast<std::size_t>(*p)] = static_cast<char>(byte);
        return {};
    }
    case Kind::Deque: {
        auto& items = container.as<value::DequeBody>()->items;
        std::int64_t i = 0;
        if (!QV_TRY(index_into(key, i)))
            return raise_error(Exc::TypeError, fill("sequence index must be integer, not '{}'",
                                                    value::type_name(key)));
        const auto p = position(i, static_cast<std::int64_t>(items.size()));
        if (!p) return raise_error(Exc::IndexError, "deque index out of range");
        items[static_cast<std::size_t>(*p)] = std::move(v);
        return {};
    }
    case Kind::Dict:
    case Kind::OrderedDict:
    case Kind::Counter:
    case Kind::DefaultDict: return value::dict_set(*value::dict_body(container), key, std::move(v));
    case Kind::ChainMap: return chain_store(container, key, v);
    default:
        return raise_error(Exc::TypeError, fill("'{}' object does not support item assignment",
                                                value::type_name(container)));
    }
}

Result<void> delitem(const Value& container, const Value& key) {
    switch (container.kind()) {
    case Kind::MemoryView:
        QV_TRY(usable_view(container));
        return raise_error(Exc::TypeError, "cannot delete memory");
    case Kind::Array: return array_delitem(container, key);
    case Kind::List: {
        value::ListBody& body = *value::list_body(container);
        if (key.is(Kind::Slice)) return list_slice_delete(body, key);
        std::int64_t i = 0;
        if (!QV_TRY(index_into(key, i))) return std::unexpected(wrong_index("list", key).error());
        const auto p = position(i, static_cast<std::int64_t>(body.items.size()));
        if (!p) return raise_error(Exc::IndexError, "list assignment index out of range");
        value::list_pop(body, static_cast<std::size_t>(*p));
        return {};
    }
    case Kind::ByteArray: {
        auto& bytes = container.as<value::ByteArrayBody>()->bytes;
        // The length is read once the key's __index__ methods have run: they may resize. A run
        // of bytes is erased at once; a stride's kept bytes are moved down in place, charged as
        // the walk goes.
        SliceIndices s{0, 0, 1, 0};
        if (key.is(Kind::Slice)) {
            const SliceBounds bounds = QV_TRY(slice_bounds(key));
            s = clip_slice(bounds, static_cast<std::int64_t>(bytes.size()));
            if (s.step < 0 && s.length > 0)
                s = {s.at(s.length - 1), s.start + 1, -s.step, s.length};
        } else {
            std::int64_t i = 0;
            if (!QV_TRY(index_into(key, i)))
                return std::unexpected(wrong_index("bytearray", key).error());
            const auto p = position(i, static_cast<std::int64_t>(bytes.size()));
            if (!p) return raise_error(Exc::IndexError, "bytearray index out of range");
            s = {*p, *p + 1, 1, 1};
        }
        if (s.length <= 0) return {};
        QV_TRY(check_resizable(container));
        const auto first = static_cast<std::size_t>(s.start);
        if (s.step == 1) {
            bytes.erase(first, static_cast<std::size_t>(s.length));
        } else {
            value::ChunkWork work;
            std::size_t to = first;
            const auto last = static_cast<std::size_t>(s.at(s.length - 1));
            for (std::size_t from = first; from < bytes.size(); ++from) {
                QV_TRY(work.at(from - first));
                if (from <= last && (from - first) % static_cast<std::size_t>(s.step) == 0)
                    continue;
                bytes[to++] = bytes[from];
            }
            bytes.resize(to);
        }
        value::give_back_room(bytes);
        value::credit_object(container.object(), static_cast<std::size_t>(s.length));
        return {};
    }
    case Kind::Deque: {
        auto& items = container.as<value::DequeBody>()->items;
        std::int64_t i = 0;
        if (!QV_TRY(index_into(key, i)))
            return raise_error(Exc::TypeError, fill("sequence index must be integer, not '{}'",
                                                    value::type_name(key)));
        const auto p = position(i, static_cast<std::int64_t>(items.size()));
        if (!p) return raise_error(Exc::IndexError, "deque index out of range");
        ++container.as<value::DequeBody>()->state;
        items.erase(items.begin() + *p);
        return {};
    }
    case Kind::Dict:
    case Kind::OrderedDict:
    case Kind::Counter:
    case Kind::DefaultDict: {
        const auto removed = QV_TRY(value::dict_remove(*value::dict_body(container), key));
        // A Counter forgets a missing key silently.
        if (!removed && !container.is(Kind::Counter))
            return std::unexpected(EvalError::raise(QV_TRY(value::key_error(key))));
        return {};
    }
    case Kind::ChainMap: return chain_delete(container, key);
    default: {
        // CPython words the refusal by the path it took: a sequence's for an index, the general
        // one otherwise.
        bool sequence = false;
        switch (container.kind()) {
        case Kind::String:
        case Kind::Bytes:
        case Kind::Tuple:
        case Kind::Range:
        case Kind::Set:
        case Kind::Frozenset:
        case Kind::DictView:
        case Kind::MemoryView: sequence = QV_TRY(index_int(key)).has_value(); break;
        default: break;
        }
        return raise_error(Exc::TypeError,
                           fill("'{}' object {} support item deletion", value::type_name(container),
                                sequence ? "doesn't" : "does not"));
    }
    }
}

} // namespace quorvane::types

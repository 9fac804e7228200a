/*
 * Shows count items of itemsize bytes each, stride bytes apart, inside the bytes of a bytes,
 * bytearray or array object, and reads, stores, compares and hashes them. Item i sits at start + i
 * * stride, so slices, casts and copies are new views of the same object with other numbers, and
 * no viewed byte moves. Loads pass through unpack_item and stores through pack, which carry one
 * item as at most 64 bits. Item access calls usable_view first and again after work that may
 * release the view, because a released view no longer holds its bytearray at a fixed size.
 */
#include "types/memoryview.hpp"

#include <bit>
#include <cstring>
#include <optional>
#include <string>

#include "numeric/bigint.hpp"
#include "objects/array_body.hpp"
#include "objects/bytes_object.hpp"
#include "objects/exception_value.hpp"
#include "objects/pyhash.hpp"
#include "objects/str_object.hpp"
#include "objects/value_equal.hpp"
#include "runtime/memory.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"
#include "types/support.hpp"

namespace quorvane::types {

using value::MemoryViewObject;
using value::raise_error;

namespace {

MemoryViewObject* view_of(const Value& v) {
    return v.as<MemoryViewObject>();
}

// The default case takes what is left to be a bytearray, so pass only the three viewable kinds.
// For an array or a bytearray the result points into its string and goes stale once that string is
// resized.
std::string_view whole_bytes(const Value& viewed) {
    switch (viewed.kind()) {
    case Kind::Bytes: return value::bytes_view(viewed);
    case Kind::Array: return value::array_body(viewed)->bytes;
    default: return viewed.as<value::ByteArrayBody>()->bytes;
    }
}

// The bytes of the bytearray or array a writable view shows.
std::string& writable_bytes(const Value& viewed) {
    // A bytes object would fall through to the bytearray cast below, so callers rule out read-only
    // views before they come here.
    if (viewed.is(Kind::Array)) return value::array_body(viewed)->bytes;
    return viewed.as<value::ByteArrayBody>()->bytes;
}

// The format of a view of a 'u' array.
constexpr char WIDE_FORMAT = value::array_buffer_format('u');

Result<void> unsupported_format(char format) {
    return raise_error(Exc::NotImplementedError,
                       fill("memoryview: format {} not supported", format));
}

// The native sizes of the struct formats a view can take (x86-64); 0 for any other format.
std::uint8_t format_size(char format) {
    // cast_view takes 0 as a refusal, and pack multiplies the size by 8 to get an integer format's
    // range. A signed format added here must be added to is_signed as well.
    switch (format) {
    case 'B':
    case 'b':
    case 'c':
    case '?': return 1;
    case 'H':
    case 'h': return 2;
    case 'I':
    case 'i':
    case 'f': return 4;
    case 'L':
    case 'l':
    case 'Q':
    case 'q':
    case 'N':
    case 'n':
    case 'd': return 8;
    default: return 0;
    }
}

// '?' is one byte wide but is not a byte format: cast_view refuses to go from '?' to 'I', and
// view_hash refuses a '?' view.
bool byte_format(char format) {
    return format == 'B' || format == 'b' || format == 'c';
}

// Decides sign extension in unpack_item and the accepted range in pack. Both deal with 'c', '?',
// 'f' and 'd' before they ask.
bool is_signed(char format) {
    return format == 'b' || format == 'h' || format == 'i' || format == 'l' || format == 'q' ||
           format == 'n';
}

bool c_contiguous(const MemoryViewObject& m) {
    // With one item or none the stride is never applied, so any stride will do. From two items on
    // a reversed byte view fails the test, its stride being -1 against an itemsize of 1.
    return m.count <= 1 || m.stride == m.itemsize;
}

// A view of the same bytes as `from`, with its own export; the caller sets its items.
Result<MemoryViewObject*> derived_view(const MemoryViewObject& from, Value& out) {
    // Built on the viewed object and not on `from`, so views of views form no chain, and releasing
    // `from` does not release the new view.
    out = QV_TRY(value::make_memoryview(from.viewed));
    MemoryViewObject* m = view_of(out);
    m->start = from.start;
    m->count = from.count;
    m->stride = from.stride;
    m->itemsize = from.itemsize;
    m->format = from.format;
    m->readonly = from.readonly;
    return m;
}

// `size` must be at most 8, the room in `bits`. The bytes not copied stay 0, so 34 12 (hex) with
// size 2 loads as 0x1234. memcpy also copes with an item that is not aligned.
std::uint64_t load(const char* p, std::uint8_t size) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, p, size); // little-endian, as the native formats are here
    return bits;
}

// The item at `p` in `format`, of `itemsize` bytes.
Result<Value> unpack_item(const char* p, char format, std::uint8_t itemsize) {
    if (format == WIDE_FORMAT) return std::unexpected(unsupported_format(format).error());
    const std::uint64_t bits = load(p, itemsize);
    switch (format) {
    case 'c': return value::make_bytes(std::string_view(p, 1));
    case '?': return Value::from_bool(bits != 0);
    // bit_cast needs both types to be of one size, so the low 32 bits are cut out before they are
    // read as a float.
    case 'f': return Value::from_float(std::bit_cast<float>(static_cast<std::uint32_t>(bits)));
    case 'd': return Value::from_float(std::bit_cast<double>(bits));
    default: break;
    }
    if (is_signed(format)) {
        // Sign extension: the item's top bit is moved to bit 63 and the signed right shift copies
        // it down. For 'b' and the byte 0xFE the shift is 56, and the result is -2. Eight-byte
        // items shift by 0.
        const unsigned shift = 64 - itemsize * 8;
        return Value::from_int(static_cast<std::int64_t>(bits << shift) >> shift);
    }
    // An unsigned item can reach 2^64 - 1, past int64, so it is widened to 128 bits to stay
    // positive.
    return value::int_from_i128(static_cast<__int128>(bits));
}

Result<void> invalid(std::string_view what, char format) {
    // `what` picks the exception as well as the text: "type" gives a TypeError, any other word a
    // ValueError.
    return raise_error(what == "type" ? Exc::TypeError : Exc::ValueError,
                       fill("memoryview: invalid {} for format '{}'", what, format));
}

// The bytes of `v` packed in `format`, as struct does for one item.
Result<std::uint64_t> pack(char format, const Value& v) {
    // The item comes back in the low bytes of the result, and view_setitem stores just the first
    // itemsize of them.
    switch (format) {
    case 'c':
        if (!v.is(Kind::Bytes)) return std::unexpected(invalid("type", format).error());
        if (value::bytes_view(v).size() != 1)
            return std::unexpected(invalid("value", format).error());
        return static_cast<unsigned char>(value::bytes_view(v)[0]);
    case '?': return value::is_truthy(v) ? 1 : 0;
    case 'f':
    case 'd': {
        const auto d = QV_TRY(detail::real_to_double(v));
        // Decimal and Fraction are refused here even when real_to_double has a value for them.
        if (!d || v.is(Kind::Decimal) || v.is(Kind::Fraction))
            return std::unexpected(invalid("type", format).error());
        if (format == 'd') return std::bit_cast<std::uint64_t>(*d);
        return std::bit_cast<std::uint32_t>(static_cast<float>(*d));
    }
    default: break;
    }
    const Value& n = detail::unwrap_enum(v);
    if (!n.is(Kind::Int) && !n.is(Kind::Bool) && !n.is(Kind::BigInt))
        return std::unexpected(invalid("type", format).error());
    const unsigned bits = format_size(format) * 8;
    if (n.is(Kind::BigInt)) {
        // Only Q, N and L reach past 2^63: the unsigned 64-bit formats.
        if (is_signed(format) || bits < 64 || value::bigint_sign(n) < 0 ||
            value::bigint_bit_length(n) > 64)
            return std::unexpected(invalid("value", format).error());
        // The checks above leave a number of at most 64 bits that is not negative, so stoull
        // cannot overflow: 2^64 - 1 gets here, while 2^64 has 65 bits and was refused.
        return std::stoull(value::bigint_to_string(n));
    }
    // Only Int and Bool are left at this point, which is why the result is used without a test.
    const std::int64_t x = *detail::small_int(n);
    // An 8-bit signed format takes -128 to 127, an unsigned one 0 to 255. The 64-bit formats skip
    // the shifts, which would overflow at that width; there an int64 fits a signed format as it
    // is, and an unsigned one needs only x >= 0.
    if (is_signed(format)) {
        if (bits < 64 &&
            (x < -(std::int64_t{1} << (bits - 1)) || x >= (std::int64_t{1} << (bits - 1))))
            return std::unexpected(invalid("value", format).error());
    } else if (x < 0 || (bits < 64 && x >= (std::int64_t{1} << bits))) {
        return std::unexpected(invalid("value", format).error());
    }
    // A negative number keeps its two's complement bits: -2 in 'b' has FE as its lowest byte, and
    // that byte is the one stored.
    return static_cast<std::uint64_t>(x);
}

// Call this only for a key that integer_key accepts, since small_int's result is used without a
// test. With count 4, -1 becomes 3, while -5 becomes -1 and is out of bounds. A BigInt is refused
// before any arithmetic.
Result<std::int64_t> view_index(const MemoryViewObject& m, const Value& key) {
    const Value& k = detail::unwrap_enum(key);
    if (k.is(Kind::BigInt)) return value::index_size_refused(Exc::IndexError, key);
    std::int64_t i = *detail::small_int(k);
    if (i < 0) i += m.count;
    if (i < 0 || i >= m.count)
        return raise_error(Exc::IndexError, "index out of bounds on dimension 1");
    return i;
}

// Must accept the same kinds that view_index can convert; keys that fail here are then tried as
// slices.
bool integer_key(const Value& key) {
    const Value& k = detail::unwrap_enum(key);
    return k.is(Kind::Int) || k.is(Kind::Bool) || k.is(Kind::BigInt);
}

} // namespace

std::optional<std::string_view> buffer_bytes(const Value& v) {
    switch (v.kind()) {
    case Kind::Bytes:
    case Kind::ByteArray:
    case Kind::Array: return whole_bytes(v);
    case Kind::MemoryView: return view_bytes(*view_of(v));
    default: return std::nullopt;
    }
}

std::optional<std::string_view> simple_buffer(const Value& v) {
    if (v.is(Kind::MemoryView)) {
        MemoryViewObject* m = view_of(v);
        // Only contiguous views pass, so view_bytes returns a part of the viewed object itself and
        // never the gathered copy.
        if (m->released || !c_contiguous(*m)) return std::nullopt;
    }
    return buffer_bytes(v);
}

std::optional<std::span<char>> writable_buffer(const Value& v) {
    switch (v.kind()) {
    case Kind::ByteArray:
    case Kind::Array: {
        std::string& bytes = writable_bytes(v);
        return std::span<char>(bytes.data(), bytes.size());
    }
    case Kind::MemoryView: {
        MemoryViewObject* m = view_of(v);
        // A span has no stride, so a view with gaps or in reverse order cannot be given out for
        // writing.
        if (m->released || m->readonly || !c_contiguous(*m)) return std::nullopt;
        return std::span<char>(writable_bytes(m->viewed).data() + m->start,
                               static_cast<std::size_t>(m->count) * m->itemsize);
    }
    default: return std::nullopt;
    }
}

// The pointer is borrowed from `view`. Callers that only need the check a second time drop the
// result and keep the pointer they have.
Result<MemoryViewObject*> usable_view(const Value& view) {
    MemoryViewObject* m = view_of(view);
    if (m->released) return raise_error(Exc::ValueError, std::string(RELEASED_VIEW));
    return m;
}

std::string_view view_bytes(MemoryViewObject& m) {
    const std::string_view all = whole_bytes(m.viewed);
    const std::size_t nbytes = static_cast<std::size_t>(m.count) * m.itemsize;
    if (c_contiguous(m)) return all.substr(static_cast<std::size_t>(m.start), nbytes);
    // Items that are not adjacent are copied in view order into the view's own buffer, which the
    // next such call on this view overwrites. Over b"abcdef", the slice [::-2] has start 5, stride
    // -2 and count 3, and gathers "fdb".
    m.gathered.clear();
    m.gathered.reserve(nbytes);
    for (std::int64_t i = 0; i < m.count; ++i)
        m.gathered.append(all.substr(static_cast<std::size_t>(m.start + i * m.stride), m.itemsize));
    return m.gathered;
}

Result<Value> view_item(const MemoryViewObject& m, std::int64_t i) {
    // `start` is the place of item 0, not the lowest address, so a negative stride needs no
    // special case.
    return unpack_item(whole_bytes(m.viewed).data() + m.start + i * m.stride, m.format, m.itemsize);
}

// The view is checked again once the key's __index__ methods have run: one that released it
// leaves its bytearray free to be resized.
Result<Value> view_getitem(const Value& view, const Value& key) {
    MemoryViewObject* m = QV_TRY(usable_view(view));
    if (integer_key(key)) {
        const std::int64_t i = QV_TRY(view_index(*m, key));
        QV_TRY(usable_view(view));
        return view_item(*m, i);
    }
    if (!key.is(Kind::Slice)) return raise_error(Exc::TypeError, "memoryview: invalid slice key");
    const SliceIndices s = QV_TRY(slice_indices(key, m->count));
    QV_TRY(usable_view(view));
    Value out;
    MemoryViewObject* sub = QV_TRY(derived_view(*m, out));
    // Start and step are counted in items of the parent, so both are scaled by its stride. Over
    // ten bytes, [2::2] has start 2, stride 2 and count 4; taking [1:3] of that gives start 4,
    // stride 2 and count 2, which are bytes 4 and 6.
    sub->start = m->start + s.start * m->stride;
    sub->count = s.length;
    sub->stride = m->stride * s.step;
    return out;
}

Result<void> view_setitem(const Value& view, const Value& key, const Value& v) {
    MemoryViewObject* m = QV_TRY(usable_view(view));
    if (m->readonly) return raise_error(Exc::TypeError, "cannot modify read-only memory");
    // A reference to the string, not to its characters: data() is asked for only at the copies,
    // after the last check of the view.
    std::string& bytes = writable_bytes(m->viewed);
    if (integer_key(key)) {
        const std::int64_t i = QV_TRY(view_index(*m, key));
        if (m->format == WIDE_FORMAT) return unsupported_format(m->format);
        const std::uint64_t bits = QV_TRY(pack(m->format, v));
        // The value is packed before this check, so a view released in the meantime is refused
        // before any byte has changed.
        QV_TRY(usable_view(view));
        std::memcpy(bytes.data() + m->start + i * m->stride, &bits, m->itemsize);
        return {};
    }
    if (!key.is(Kind::Slice)) return raise_error(Exc::TypeError, "memoryview: invalid slice key");
    const SliceIndices s = QV_TRY(slice_indices(key, m->count));
    // The source is copied first because it may overlap the target. With bytes 1 2 3 4, m[1:] =
    // m[:-1] must give 1 1 2 3; copying forward in place would give 1 1 1 1.
    std::string source;
    char source_format = 'B';
    if (v.is(Kind::Bytes) || v.is(Kind::ByteArray)) {
        source = std::string(whole_bytes(v));
    } else if (v.is(Kind::Array)) {
        source = std::string(whole_bytes(v));
        source_format = value::array_buffer_format(value::array_typecode(v));
    } else if (v.is(Kind::MemoryView)) {
        MemoryViewObject* other = QV_TRY(usable_view(v));
        source = std::string(view_bytes(*other));
        source_format = other->format;
    } else {
        return raise_error(Exc::TypeError,
                           fill("a bytes-like object is required, not '{}'", value::type_name(v)));
    }
    // A view cannot grow or shrink, so the sizes must agree exactly, and so must the formats: a
    // slice of three 'I' items takes 12 bytes of format 'I'. A bytes source counts as 'B' and is
    // refused even by a 'b' view.
    if (source_format != m->format ||
        source.size() != static_cast<std::size_t>(s.length) * m->itemsize)
        return raise_error(Exc::ValueError,
                           "memoryview assignment: lvalue and rvalue have different structures");
    QV_TRY(usable_view(view));
    // The source is packed tight while the target follows both strides. For [::-1] on four items
    // s.start is 3 and s.step is -1, so source item 0 lands in item 3 and source item 3 in item 0.
    for (std::int64_t k = 0; k < s.length; ++k)
        std::memcpy(bytes.data() + m->start + (s.start + k * s.step) * m->stride,
                    source.data() + k * m->itemsize, m->itemsize);
    return {};
}

Result<Value> copy_view(const Value& view) {
    MemoryViewObject* m = QV_TRY(usable_view(view));
    Value out;
    QV_TRY(derived_view(*m, out));
    return out;
}

Result<Value> cast_view(const Value& view, std::string_view format) {
    MemoryViewObject* m = QV_TRY(usable_view(view));
    // A cast regroups neighbouring bytes into items of another size, which has no meaning when
    // there are gaps between them.
    if (!c_contiguous(*m))
        return raise_error(Exc::TypeError,
                           "memoryview: casts are restricted to C-contiguous views");
    if (format.starts_with('@')) format.remove_prefix(1);
    // The size is tested first, so "@" alone, now empty, is refused before its first character is
    // read. A known format also means that the division below is never by 0.
    if (format.size() != 1 || format_size(format[0]) == 0)
        return raise_error(Exc::ValueError,
                           "memoryview: destination format must be a native single character "
                           "format prefixed with an optional '@'");
    const char to = format[0];
    // Going from 'I' to 'f' therefore takes two casts, with a byte format in between.
    if (!byte_format(m->format) && !byte_format(to))
        return raise_error(Exc::TypeError, "memoryview: cannot cast between two non-byte formats");
    const std::int64_t nbytes = m->count * m->itemsize;
    const std::uint8_t size = format_size(to);
    // Eight 'B' items cast to 'I' become 8 / 4 = 2 items, but six are refused, as 6 % 4 leaves 2.
    if (nbytes % size != 0)
        return raise_error(Exc::TypeError, "memoryview: length is not a multiple of itemsize");
    Value out;
    MemoryViewObject* cast = QV_TRY(derived_view(*m, out));
    cast->format = to;
    cast->itemsize = size;
    cast->count = nbytes / size;
    // Set anew even when the item size stays the same, since a view of one item may carry any
    // stride from an earlier slice.
    cast->stride = size;
    return out;
}

Result<Value> readonly_view(const Value& view) {
    MemoryViewObject* m = QV_TRY(usable_view(view));
    Value out;
    // Only the new view is marked; the one passed in stays writable. Views later derived from the
    // new one inherit the mark.
    QV_TRY(derived_view(*m, out))->readonly = true;
    return out;
}

namespace {

// The items view_equal compares: those of a view, or of a bytes, bytearray or array seen as a
// whole view of itself.
struct Items {
    // Borrowed from the object, so it holds only while those bytes stay where they are.
    const char* first;
    std::int64_t count;
    // In bytes, and negative for a reversed view.
    std::int64_t stride;
    std::uint8_t itemsize;
    char format;
};

// Does not look at the released flag; view_equal tests it before it reads an item.
std::optional<Items> items_of(const Value& v) {
    switch (v.kind()) {
    case Kind::MemoryView: {
        const MemoryViewObject& m = *view_of(v);
        return Items{whole_bytes(m.viewed).data() + m.start, m.count, m.stride, m.itemsize,
                     m.format};
    }
    case Kind::Bytes:
    case Kind::ByteArray: {
        const std::string_view b = whole_bytes(v);
        return Items{b.data(), static_cast<std::int64_t>(b.size()), 1, 1, 'B'};
    }
    case Kind::Array: {
        const value::ArrayBody& a = *value::array_body(v);
        return Items{a.bytes.data(), static_cast<std::int64_t>(a.size()), a.itemsize, a.itemsize,
                     value::array_buffer_format(a.code)};
    }
    default: return std::nullopt;
    }
}

Result<Value> item_at(const Items& items, std::int64_t i) {
    return unpack_item(items.first + i * items.stride, items.format, items.itemsize);
}

} // namespace

Result<bool> view_equal(const Value& view, const Value& other) {
    MemoryViewObject* m = view_of(view);
    const bool other_view = other.is(Kind::MemoryView);
    const std::optional<Items> y = items_of(other);
    // Comes before the test for release, so a released view compared with something that has no
    // buffer is plainly unequal.
    if (!y) return false;
    // A released view equals only itself.
    if (m->released || (other_view && view_of(other)->released))
        return other_view && view_of(other) == m;
    const Items x = *items_of(view);
    // Counts items, not bytes: a 'B' view of 1, 2 and an 'H' view of 1, 2 can be equal although
    // they span 2 and 4 bytes.
    if (x.count != y->count) return false;
    // No struct format unpacks the items of a 'u' array: CPython finds such views unequal.
    if (x.format == WIDE_FORMAT || y->format == WIDE_FORMAT) return false;
    // Contiguous bytes compare as texts do, a charged walk of whole blocks.
    if (x.format == 'B' && y->format == 'B' && x.stride == 1 && y->stride == 1)
        return value::text_equal({x.first, static_cast<std::size_t>(x.count)},
                                 {y->first, static_cast<std::size_t>(y->count)});
    value::ChunkWork work;
    for (std::int64_t i = 0; i < x.count; ++i) {
        QV_TRY(work.at(static_cast<std::size_t>(i) * x.itemsize));
        // Two 'B' items are equal exactly when their bytes are, so this path makes no values. It
        // serves the strided views that the block comparison above cannot take.
        if (x.format == y->format && x.format == 'B') {
            if (x.first[i * x.stride] != y->first[i * y->stride]) return false;
            continue;
        }
        const Value p = QV_TRY(item_at(x, i)), q = QV_TRY(item_at(*y, i));
        if (!QV_TRY(value::values_equal(p, q))) return false;
    }
    return true;
}

Result<std::int64_t> view_hash(const Value& view) {
    // The refusals come in a fixed order: released, writable, format, then the viewed object. A
    // read-only view of a bytearray passes the first three and fails the last.
    MemoryViewObject* m = QV_TRY(usable_view(view));
    if (!m->readonly) return raise_error(Exc::ValueError, "cannot hash writable memoryview object");
    if (!byte_format(m->format))
        return raise_error(Exc::ValueError,
                           "memoryview: hashing is restricted to formats 'B', 'b' or 'c'");
    // The viewed object must be hashable itself.
    if (!m->viewed.is(Kind::Bytes))
        return raise_error(Exc::TypeError,
                           fill("unhashable type: '{}'", value::type_name(m->viewed)));
    // A strided view is hashed through its gathered bytes, so [::-1] over b"abc" hashes the bytes
    // "cba".
    return pyhash::hash_bytes(view_bytes(*m));
}

} // namespace quorvane::types

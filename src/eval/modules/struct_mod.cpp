// struct: packed binary records described by a format, as CPython's module packs them on a
// 64-bit little-endian host: native ('@') sizes and alignment, or the standard sizes of '<',
// '>', '!' and '='. Struct is a small class over the module functions.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "eval/api/arguments.hpp"
#include "eval/classes/builtin_bases.hpp"
#include "eval/exceptions/exception_types.hpp"
#include "eval/functions/methods/str_text.hpp"
#include "eval/modules/library/library_source.hpp"
#include "eval/modules/modules.hpp"
#include "eval/operators.hpp"
#include "eval/protocol/protocol.hpp"
#include "numeric/bigint.hpp"
#include "objects/array_body.hpp"
#include "objects/bytes_object.hpp"
#include "objects/exception_value.hpp"
#include "objects/lazy_iterator.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "objects/value_key.hpp"
#include "runtime/memory.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"
#include "types/memoryview.hpp"
#include "types/types.hpp"

namespace quorvane::eval::modules {

namespace {

EvalError struct_error(std::string message) {
    return value::raise_new(Exc::StructError, std::move(message));
}

// One format code with its repeat count, placed by `parse_format`. Packing and unpacking both walk
// these items and do not look at the format text again.
struct Item {
    // For `s` and `p` this is the width of a single field, not a number of values: "5s" takes one
    // value, "5b" takes five. It may be 0.
    std::uint64_t count;
    char code;
    std::uint64_t offset; // of the first value
    std::uint64_t size;   // of one value (of the whole field for s and p)
};

// The parsed form of a format, shared by every function of the module. Item offsets count from the
// start of the record, so the same Format serves a record at any place in a buffer.
struct Format {
    // Selects both the sizes of `code_size` and the alignment in `parse_format`. It stays true for
    // a format with no prefix, as well as for '@'.
    bool native = true;
    // Set only together with `native = false`, so a native record is written little-endian. '='
    // leaves it false and so reads the same as '<'.
    bool big = false;
    std::vector<Item> items;
    // While parsing, this is the running end of the record and thus the offset of the next item;
    // afterwards it is the size of the whole record.
    std::uint64_t size = 0;
    std::uint64_t values = 0; // values packed
};

// The size of a code, or 0 for a code the mode does not have.
std::uint64_t code_size(char code, bool native) {
    // `s` and `p` count as one byte because their repeat count is the width in bytes. `l` and `L`
    // change size with the mode, and `n`, `N` and `P` exist in native mode only: "<n" gets 0 here,
    // which `parse_format` turns into a struct.error.
    switch (code) {
    case 'x':
    case 'c':
    case 'b':
    case 'B':
    case '?':
    case 's':
    case 'p': return 1;
    case 'h':
    case 'H':
    case 'e': return 2;
    case 'i':
    case 'I':
    case 'f': return 4;
    case 'l':
    case 'L': return native ? 8 : 4;
    case 'q':
    case 'Q':
    case 'd': return 8;
    case 'n':
    case 'N':
    case 'P': return native ? 8 : 0;
    default: return 0;
    }
}

constexpr std::uint64_t MAX_SIZE = std::numeric_limits<std::int64_t>::max();

// Turns the text into items in one pass, placing each at the current end of the record. In native
// mode "bi" puts `b` at 0 and `i` at 4, for a size of 8; "<bi" has no padding and a size of 5.
// Nothing is padded at the end: "ib" is 5 bytes, and "ib0i" is 8, since even a zero count aligns.
Result<Format> parse_format(std::string_view text) {
    // A walk over the format: a long one is long work before any value is packed.
    QV_TRY(value::charge_work(text.size() / value::WORK_ITEMS));
    Format f;
    std::size_t i = 0;
    if (!text.empty()) {
        // The prefix counts only as the very first character. Anywhere else, even after a leading
        // space, '<' falls through to `code_size` and is refused as a bad character.
        switch (text[0]) {
        case '<':
        case '=':
            f.native = false;
            ++i;
            break;
        case '>':
        case '!':
            f.native = false;
            f.big = true;
            ++i;
            break;
        case '@': ++i; break;
        default: break;
        }
    }
    auto too_long = [] { return fail(struct_error("total struct size too long")); };
    while (i < text.size()) {
        const char c = text[i];
        // Whitespace is skipped between items but not between a count and its code: in "2 i" the
        // space itself is taken as the code and refused.
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
            ++i;
            continue;
        }
        std::uint64_t count = 1;
        if (c >= '0' && c <= '9') {
            count = 0;
            while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
                // Tested before the multiplication: if count is at most (MAX_SIZE - 9) / 10, then
                // count * 10 + 9 still does not pass MAX_SIZE, whichever digit follows.
                if (count > (MAX_SIZE - 9) / 10) return too_long();
                count = count * 10 + static_cast<std::uint64_t>(text[i++] - '0');
            }
            // Without this test, a format that ends in digits, such as "3", would read its code
            // from past the end of the text.
            if (i == text.size())
                return fail(struct_error("repeat count given without format specifier"));
        }
        const char code = text[i++];
        const std::uint64_t size = code_size(code, f.native);
        if (!size) return fail(struct_error("bad char in struct format"));
        // Rounds the end of the record up to a multiple of the item's size: at 5 with size 4, (5 +
        // 3) / 4 * 4 = 8. The skipped bytes belong to no item, and packing leaves them zero.
        if (f.native && size > 1) f.size = (f.size + size - 1) / size * size;
        const bool field = code == 's' || code == 'p';
        if (!field && count > (MAX_SIZE - f.size) / size) return too_long();
        if (field && count > MAX_SIZE - f.size) return too_long();
        // The item is recorded even with a count of 0, so a "0s" field still takes one value and
        // gives one back. `size` holds the whole width for `s` and `p`, as their value is not
        // repeated.
        f.items.push_back(Item{count, code, f.size, field ? count : size});
        f.size += field ? count : count * size;
        // Pad bytes take no value, a string field takes one whatever its width, and other codes
        // take one per repeat. "3x2s4h" therefore needs 0 + 1 + 4 = 5 values.
        f.values += code == 'x' ? 0 : field ? 1 : count;
    }
    return f;
}

EvalError format_type_error(const Value& v) {
    return value::raise_new(
        Exc::TypeError,
        fill("Struct() argument 1 must be a str or bytes object, not {}", value::type_name(v)));
}

// The format of a str or bytes value. The module's functions look it up in a cache of
// formats first, so an unhashable one is refused as such.
Result<Format> format_of(const Value& given) {
    const Value& v = classes::without_body(given);
    if (v.is(Kind::String)) {
        // CPython reads a str format through its ASCII bytes.
        const std::string_view text = value::name_text(v);
        // A byte with its high bit set means the text is not ASCII. The encoder is then called for
        // the error it raises; its output is not used.
        if (std::any_of(text.begin(), text.end(), [](char c) { return c & 0x80; }))
            QV_TRY(functions::methods::encode_text(text, "ascii", "strict"));
        return parse_format(text);
    }
    if (v.is(Kind::Bytes)) return parse_format(value::bytes_view(v));
    QV_TRY(value::hash_value(v));
    return fail(format_type_error(v));
}

// The format leading the positional arguments of `sig`.
Result<Format> format_arg(const Signature& sig, const Args& args) {
    // A call with keywords alone passes this test with no positional argument, so the read of
    // `positional[0]` below relies on `check` refusing it first.
    if (args.positional.empty() && args.keywords.empty())
        return value::raise_error(Exc::TypeError, "missing format argument");
    QV_TRY(check(sig, args));
    return format_of(args.positional[0]);
}

// The bytes of a readable buffer (an array's are its items in machine form).
Result<std::string_view> buffer_arg(const Value& given) {
    // The result is a view into the object's own storage and keeps nothing alive. It must be used
    // before any script code can run and resize or release the buffer; a caller that runs such
    // code in between has to ask again.
    const Value& v = classes::without_body(given);
    if (v.is(Kind::Bytes)) return value::bytes_view(v);
    if (v.is(Kind::ByteArray)) return std::string_view(v.as<value::ByteArrayBody>()->bytes);
    if (v.is(Kind::Array)) return std::string_view(value::array_body(v)->bytes);
    if (v.is(Kind::MemoryView)) return types::view_bytes(*QV_TRY(types::usable_view(v)));
    return value::raise_error(
        Exc::TypeError, fill("a bytes-like object is required, not '{}'", value::type_name(v)));
}

// Works by shifts, so the result does not depend on the host's byte order. With 0x0102 in two
// big-endian bytes, k = 0 writes 0x02 at offset + 1 and k = 1 writes 0x01 at offset. Bits above
// `size` bytes are dropped silently, so the range has to be checked before.
void put_uint(std::string& out, std::uint64_t offset, std::uint64_t v, std::uint64_t size,
              bool big) {
    for (std::uint64_t k = 0; k < size; ++k) {
        const std::uint64_t at = big ? offset + size - 1 - k : offset + k;
        out[at] = static_cast<char>((v >> (8 * k)) & 0xff);
    }
}

// The inverse of `put_uint`; it returns the raw bits with no sign, which the caller extends if the
// code is signed.
std::uint64_t get_uint(std::string_view in, std::uint64_t offset, std::uint64_t size, bool big) {
    std::uint64_t v = 0;
    for (std::uint64_t k = 0; k < size; ++k) {
        const std::uint64_t at = big ? offset + size - 1 - k : offset + k;
        // The cast to unsigned char matters: where char is signed, a byte of 0xff would widen to
        // all ones and overwrite the higher bytes in the OR.
        v |= static_cast<std::uint64_t>(static_cast<unsigned char>(in[at])) << (8 * k);
    }
    return v;
}

// An integer argument as a 65-bit value: `fits` is false when it is outside the int64 and
// uint64 ranges together.
struct Integer {
    bool negative = false;
    // Stays 0 for a value outside both ranges, so it means nothing until the `fits` flags are
    // read. `range_error` refuses such a value under every integer code before it can be written.
    std::uint64_t magnitude_bits = 0; // the value as two's complement in 64 bits
    bool fits_signed = true;          // within int64
    bool fits_unsigned = true;        // within uint64
};

// A value with no __index__ is a struct.error; what an __index__ raises passes, as in CPython.
Result<Integer> integer_arg(const Value& given) {
    // An int of a subclass is read as it is; any other instance by its own __index__.
    const Value& plain = classes::without_body(given);
    const Value& v =
        plain.is(Kind::Int) || plain.is(Kind::BigInt) || plain.is(Kind::Bool) ? plain : given;
    // These kinds are refused before `index_int` is asked, with the same message as a value that
    // has no index.
    if (v.is(Kind::Float) || v.is(Kind::String) || v.is(Kind::None))
        return fail(struct_error("required argument is not an integer"));
    const std::optional<Value> index = QV_TRY(types::index_int(v));
    if (!index) return fail(struct_error("required argument is not an integer"));
    Integer out;
    if (index->is(Kind::Int)) {
        const std::int64_t i = index->int_value();
        out.negative = i < 0;
        out.magnitude_bits = static_cast<std::uint64_t>(i);
        out.fits_unsigned = i >= 0;
        return out;
    }
    // What is left is taken as a BigInt outside int64, so `fits_signed` is false without a test.
    // 2^64 - 1 has a bit length of 64 and fits unsigned; 2^64 has 65 and does not.
    const int sign = value::bigint_sign(*index);
    out.negative = sign < 0;
    out.fits_signed = false;
    out.fits_unsigned = sign > 0 && value::bigint_bit_length(*index) <= 64;
    // The decimal text goes through `stoull`, which throws for a number over 64 bits. The flag
    // must therefore be settled first.
    if (out.fits_unsigned) out.magnitude_bits = std::stoull(value::bigint_to_string(*index));
    return out;
}

// Reads a number as a double for the `e`, `f` and `d` codes. An instance gives its value through
// `user_float`, which may run script code and whose error passes unchanged.
Result<double> float_arg(const Value& given) {
    const Value& v = classes::without_body(given);
    switch (v.kind()) {
    case Kind::Float: return v.float_value();
    case Kind::Int:
    case Kind::Bool: return static_cast<double>(v.int_value());
    case Kind::BigInt: {
        const double d = value::bigint_to_double(v);
        // An integer too large for a double comes back as infinity and is refused here, so it is
        // not packed as an infinite float.
        if (std::isinf(d)) return fail(struct_error("required argument is not a float"));
        return d;
    }
    case Kind::Instance:
        if (auto f = QV_TRY(protocol::user_float(v))) return f->float_value();
        return fail(struct_error("required argument is not a float"));
    case Kind::EnumMember:
        // An IntEnum member is its int.
        if (auto i = QV_TRY(types::index_int(v))) return float_arg(*i);
        [[fallthrough]];
    default: return fail(struct_error("required argument is not a float"));
    }
}

// The nearest binary16 of a double, rounding halves to even.
Result<std::uint16_t> half_of(double x) {
    // The sign is taken from the bit and not from a comparison, so -0.0 keeps it and packs as
    // 0x8000.
    const std::uint16_t sign = std::signbit(x) ? 0x8000 : 0;
    if (std::isnan(x)) return static_cast<std::uint16_t>(sign | 0x7e00);
    const double a = std::fabs(x);
    if (std::isinf(a)) return static_cast<std::uint16_t>(sign | 0x7c00);
    // Zero has to leave here. `frexp` gives it exponent 0, which would lead to the normal branch,
    // where subtracting 1024 from a significand of 0 wraps around.
    if (a == 0) return sign;
    int e = 0;
    const double m = std::frexp(a, &e); // a = m * 2^e, 0.5 <= m < 1
    // Scale to an integer significand of 11 bits (normal) or fewer (subnormal).
    const int exponent = e - 1; // a = 1.f * 2^exponent
    double scaled;
    int biased;
    // Below 2^-14 a value has no normal form and is counted in units of 2^-24: 2^-24 itself gives
    // 1, and 2^-25 gives 0.5, which rounds to even and so to 0.
    if (exponent < -14) {
        scaled = std::ldexp(a, 24); // subnormals: units of 2^-24
        biased = 0;
    } else {
        // For 1.0, `frexp` gives m = 0.5 and e = 1, so scaled is 1024 and biased is 15. The bits
        // become 15 << 10 | 0 = 0x3c00.
        scaled = std::ldexp(m, 11); // 1024 <= scaled < 2048
        biased = exponent + 15;
    }
    double r = std::nearbyint(scaled); // the default rounding: halves to even
    std::uint32_t bits;
    if (biased == 0) {
        bits = static_cast<std::uint32_t>(r); // may reach 1024: the smallest normal
    } else {
        // Rounding can carry into the next power of two, and the exponent must move before the
        // overflow test. 65520 scales to 2047.5, rounds to 2048 and ends with biased 31, an
        // OverflowError; slightly less rounds to 2047 and packs as 65504, the largest finite half.
        if (r == 2048) {
            r = 1024;
            ++biased;
        }
        if (biased >= 31)
            return value::raise_error(Exc::OverflowError, "float too large to pack with e format");
        bits = (static_cast<std::uint32_t>(biased) << 10) | (static_cast<std::uint32_t>(r) - 1024);
    }
    return static_cast<std::uint16_t>(sign | bits);
}

// The inverse of `half_of`. 0x7bff has e = 30 and f = 1023, so it is (1023 + 1024) * 2^5 = 65504.
// With e = 0 there is no implied leading bit, and a zero keeps its sign through the
// multiplication.
double half_value(std::uint16_t h) {
    const double sign = h & 0x8000 ? -1.0 : 1.0;
    const int e = (h >> 10) & 0x1f;
    const int f = h & 0x3ff;
    if (e == 0x1f)
        return f ? std::copysign(std::numeric_limits<double>::quiet_NaN(), sign) : sign * INFINITY;
    if (e == 0) return sign * std::ldexp(f, -24);
    return sign * std::ldexp(f + 1024, e - 25);
}

// The range error of an integer code, or none when `n` fits it. The big-endian packers word
// their errors differently for h, H, q and Q, as CPython's do.
std::optional<std::string> range_error(char code, std::uint64_t size, bool big, const Integer& n) {
    const bool is_unsigned = code == 'B' || code == 'H' || code == 'I' || code == 'L' ||
                             code == 'Q' || code == 'N' || code == 'P';
    const std::string out_of_range =
        big && size == 8 ? "int too large to convert" : "argument out of range";
    // These codes name their C type in the message, and they report a negative value by its range:
    // -1 under `B` gives "ubyte format requires 0 <= number <= 255". Under `I`, the same -1 fails
    // `fits_unsigned` and gives "argument out of range".
    const bool named = code == 'b' || code == 'B' || (!big && (code == 'h' || code == 'H'));
    if (!is_unsigned) {
        if (!n.fits_signed) return out_of_range;
        // For eight bytes `fits_signed` has already decided the matter. Leaving here also keeps
        // the shift below under 63 bits.
        if (size == 8) return std::nullopt;
        const std::int64_t v = static_cast<std::int64_t>(n.magnitude_bits);
        // For one byte this is (1 << 7) - 1 = 127 and -127 - 1 = -128.
        const std::int64_t hi = (std::int64_t{1} << (8 * size - 1)) - 1, lo = -hi - 1;
        if (v >= lo && v <= hi) return std::nullopt;
        if (code == 'b') return fill("byte format requires {} <= number <= {}", lo, hi);
        if (named) return fill("short format requires {} <= number <= {}", lo, hi);
        return fill("'{}' format requires {} <= number <= {}", code, lo, hi);
    }
    // Eight bytes are a separate case because shifting a 64-bit value by 64 is undefined.
    const std::uint64_t hi = size == 8 ? UINT64_MAX : (std::uint64_t{1} << (8 * size)) - 1;
    if (named) {
        if (!n.fits_signed) return out_of_range;
        if (!n.negative && n.magnitude_bits <= hi) return std::nullopt;
        return fill("{} format requires 0 <= number <= {}", code == 'B' ? "ubyte" : "ushort", hi);
    }
    if (!n.fits_unsigned) return out_of_range;
    if (n.magnitude_bits <= hi) return std::nullopt;
    return fill("'{}' format requires 0 <= number <= {}", code, hi);
}

// Writes the values of a record into `out` from `at` (the record's bytes are zero already).
// The struct.error of `what` ("pack" or "pack_into") given a wrong count of values.
Result<void> check_count(std::string_view what, const Format& f, std::span<const Value> values) {
    if (values.size() == f.values) return {};
    return fail(struct_error(
        fill("{} expected {} items for packing (got {})", what, f.values, values.size())));
}

// Expects `values` to have passed `check_count`, since `next` is not tested against its end, and
// `out` to hold f.size zero bytes from `at`. Padding, `x` items and the unused tail of a string
// field are not written, so they keep those zeros. On an error `out` is left partly filled.
Result<void> pack_values(const Format& f, std::span<const Value> values, std::string& out,
                         std::uint64_t at) {
    std::size_t next = 0;
    // The record is written in order: its walk is charged a chunk at a time.
    value::ChunkWork work;
    for (const Item& item : f.items) {
        const std::uint64_t base = at + item.offset;
        if (item.code == 'x') continue;
        if (item.code == 's' || item.code == 'p') {
            const Value& v = classes::without_body(values[next++]);
            if (!v.is(Kind::Bytes) && !v.is(Kind::ByteArray))
                return fail(
                    struct_error(fill("argument for '{}' must be a bytes object", item.code)));
            std::string_view data = v.is(Kind::Bytes)
                                        ? value::bytes_view(v)
                                        : std::string_view(v.as<value::ByteArrayBody>()->bytes);
            if (item.code == 's') {
                // Longer data is cut and shorter data is followed by zeros: b"ab" under "1s" gives
                // b"a", and under "4s" gives b"ab\0\0".
                data = data.substr(0, item.count);
                std::memcpy(out.data() + base, data.data(), data.size());
            } else if (item.count > 0) {
                data = data.substr(0, std::min<std::uint64_t>(item.count - 1, 255));
                out[base] = static_cast<char>(data.size());
                std::memcpy(out.data() + base + 1, data.data(), data.size());
            }
            continue;
        }
        for (std::uint64_t k = 0; k < item.count; ++k) {
            const Value& v = values[next++];
            const std::uint64_t pos = base + k * item.size;
            QV_TRY(work.at(pos - at));
            switch (item.code) {
            case 'c': {
                const Value& b = classes::without_body(v);
                if (!b.is(Kind::Bytes) || value::bytes_view(b).size() != 1)
                    return fail(struct_error("char format requires a bytes object of length 1"));
                out[pos] = value::bytes_view(b)[0];
                break;
            }
            case '?': out[pos] = QV_TRY(truthy(v)) ? 1 : 0; break;
            case 'e': put_uint(out, pos, QV_TRY(half_of(QV_TRY(float_arg(v)))), 2, f.big); break;
            case 'f': {
                const double d = QV_TRY(float_arg(v));
                const float s = static_cast<float>(d);
                // A finite double can become infinite when narrowed to float. The standard modes
                // refuse it, so 1e39 fails under "<f", while native "f" packs an infinity. A value
                // that was already infinite is accepted in both.
                if (!f.native && std::isinf(s) && !std::isinf(d))
                    return value::raise_error(Exc::OverflowError,
                                              "float too large to pack with f format");
                put_uint(out, pos, std::bit_cast<std::uint32_t>(s), 4, f.big);
                break;
            }
            case 'd':
                put_uint(out, pos, std::bit_cast<std::uint64_t>(QV_TRY(float_arg(v))), 8, f.big);
                break;
            default: {
                const Integer n = QV_TRY(integer_arg(v));
                // Must come before `put_uint`, which would cut the value to its low bytes: 300
                // under `B` would be stored as 44.
                if (auto e = range_error(item.code, item.size, f.big, n))
                    return fail(struct_error(*e));
                put_uint(out, pos, n.magnitude_bits, item.size, f.big);
            }
            }
        }
    }
    return {};
}

// Expects `in` to hold the whole record, as its callers ensure by an exact size, by `record_start`
// or by whole slices. It runs no script code, so the view stays valid while the values are made.
Result<Value> unpack_record(const Format& f, std::string_view in) {
    // The tuple of the values is refused before they are made.
    QV_TRY(value::check_room(value::LIST_BASE + f.values * value::LIST_SLOT));
    std::vector<Value> out;
    out.reserve(f.values);
    // The record is read in order: its walk is charged a chunk at a time.
    value::ChunkWork work;
    for (const Item& item : f.items) {
        if (item.code == 'x') continue;
        if (item.code == 's') {
            // The full width is returned, zeros included: b"ab" packed as "4s" comes back as
            // b"ab\0\0".
            out.push_back(QV_TRY(value::make_bytes(in.substr(item.offset, item.count))));
            continue;
        }
        if (item.code == 'p') {
            // CPython reads a Pascal string of no bytes as one of length -1 and fails so.
            if (item.count == 0)
                return value::raise_error(Exc::SystemError,
                                          "Negative size passed to PyBytes_FromStringAndSize");
            // The stored length is clipped to the field, so a length byte of 200 in a "3p" field
            // yields two bytes and does not read into the next item.
            const std::uint64_t n = std::min<std::uint64_t>(
                static_cast<unsigned char>(in[item.offset]), item.count - 1);
            out.push_back(QV_TRY(value::make_bytes(in.substr(item.offset + 1, n))));
            continue;
        }
        for (std::uint64_t k = 0; k < item.count; ++k) {
            const std::uint64_t pos = item.offset + k * item.size;
            QV_TRY(work.at(pos));
            const std::uint64_t raw = get_uint(in, pos, item.size, f.big);
            switch (item.code) {
            case 'c': out.push_back(QV_TRY(value::make_bytes(in.substr(pos, 1)))); break;
            case '?': out.push_back(Value::from_bool(raw != 0)); break;
            case 'e':
                out.push_back(Value::from_float(half_value(static_cast<std::uint16_t>(raw))));
                break;
            case 'f':
                out.push_back(
                    Value::from_float(std::bit_cast<float>(static_cast<std::uint32_t>(raw))));
                break;
            case 'd': out.push_back(Value::from_float(std::bit_cast<double>(raw))); break;
            case 'b':
            case 'h':
            case 'i':
            case 'l':
            case 'q':
            case 'n': {
                // Moves the value's sign bit to the top and shifts back arithmetically. For two
                // bytes the shift is 48, and 0xfffe becomes -2; for eight bytes it is 0 and the
                // bits are taken as they are.
                const unsigned shift = static_cast<unsigned>(64 - 8 * item.size);
                out.push_back(Value::from_int(static_cast<std::int64_t>(raw << shift) >> shift));
                break;
            }
            // The unsigned codes go through 128 bits so that a raw value of 2^63 or more stays
            // positive.
            default: out.push_back(QV_TRY(value::int_from_i128(static_cast<__int128>(raw))));
            }
        }
    }
    return value::make_tuple(std::move(out));
}

// Fails with the memory limit's error when a record of `bytes` would pass it.
Result<void> check_room(std::uint64_t bytes) {
    value::Heap* h = value::current_heap();
    // With no current heap there is no limit to test against.
    if (!h) return {};
    // The charge is given back at once: it tests whether the bytes would fit and does not account
    // for the buffer allocated afterwards.
    QV_TRY(h->charge(bytes));
    h->credit(bytes);
    return {};
}

Result<Value> calcsize(const Args& args) {
    const Format f =
        QV_TRY(format_of(*QV_TRY(one({"_struct.calcsize", 1, 1, Wording::Exact}, args))));
    return Value::from_int(static_cast<std::int64_t>(f.size));
}

Result<Value> pack(const Args& args) {
    const Format f = QV_TRY(format_arg(Signature::any_positional("_struct.pack"), args));
    // Comes before the allocation, because a few characters of format can ask for a huge record:
    // "9999999999s" is nearly ten billion bytes.
    QV_TRY(check_room(f.size));
    std::string out(f.size, '\0');
    QV_TRY(check_count("pack", f, args.positional.subspan(1)));
    QV_TRY(pack_values(f, args.positional.subspan(1), out, 0));
    return value::make_bytes(out);
}

Result<Value> unpack(const Args& args) {
    QV_TRY(check({"_struct.unpack", 2, 2, Wording::Expected}, args));
    const Format f = QV_TRY(format_of(args.positional[0]));
    const std::string_view in = QV_TRY(buffer_arg(args.positional[1]));
    if (in.size() != f.size)
        return fail(struct_error(fill("unpack requires a buffer of {} bytes", f.size)));
    return unpack_record(f, in);
}

// The start of a record at `offset` of a buffer of `length` bytes (a negative offset counts
// from the end), or the error of `what` ("unpack_from" or "pack_into").
Result<std::uint64_t> record_start(std::string_view what, const Format& f, std::int64_t offset,
                                   std::uint64_t length) {
    const auto n = static_cast<std::int64_t>(length);
    if (offset < 0) {
        // From the end, the record must fit in the -offset bytes that are left. With 4 bytes in a
        // 10-byte buffer, -2 fails since -2 + 4 > 0, -4 gives start 10 - 4 = 6, and -12 is out of
        // range below.
        if (offset + static_cast<std::int64_t>(f.size) > 0) {
            if (what == "unpack_from")
                return fail(struct_error(
                    fill("not enough data to unpack {} bytes at offset {}", f.size, offset)));
            return fail(
                struct_error(fill("no space to pack {} bytes at offset {}", f.size, offset)));
        }
        if (offset + n < 0)
            return fail(struct_error(fill("offset {} out of range for {}-byte buffer", offset, n)));
        offset += n;
    }
    // The offset is compared first, so that the subtraction cannot wrap below zero. Comparing with
    // the room left also avoids forming offset + size, which could overflow.
    if (static_cast<std::uint64_t>(offset) > length ||
        f.size > length - static_cast<std::uint64_t>(offset)) {
        const char* verb = what == "unpack_from" ? "unpacking" : "packing";
        return fail(struct_error(fill("{} requires a buffer of at least {} bytes for {} {} bytes "
                                      "at offset {} (actual buffer size is {})",
                                      what, f.size + static_cast<std::uint64_t>(offset), verb,
                                      f.size, offset, length)));
    }
    return static_cast<std::uint64_t>(offset);
}

Result<Value> unpack_from(const Args& args) {
    static constexpr Signature UNPACK_FROM{"unpack_from", "format, /, buffer, offset=0",
                                           Wording::Keywords};
    const Bound<3> out = QV_TRY(bind<3>(UNPACK_FROM, args));
    const Format f = QV_TRY(format_of(*out[0]));
    // Called for its type error alone, so that a wrong buffer is reported before the offset's
    // `__index__` runs.
    QV_TRY(buffer_arg(*out[1]));
    const std::int64_t offset = out[2] ? QV_TRY(index_arg(*out[2])) : 0;
    // Read again: the offset's __index__ may have resized a bytearray or an array.
    const std::string_view in = QV_TRY(buffer_arg(*out[1]));
    const std::uint64_t start = QV_TRY(record_start("unpack_from", f, offset, in.size()));
    return unpack_record(f, in.substr(start, f.size));
}

Result<Value> pack_into(const Args& args) {
    const Format f = QV_TRY(format_arg(Signature::any_positional("_struct.pack_into"), args));
    // `check_count` below takes the arguments from the fourth on, so at least format, buffer and
    // offset must be present before that slice is made.
    if (args.positional.size() < 3)
        return fail(struct_error(args.positional.size() == 1
                                     ? "pack_into expected buffer argument"
                                     : "pack_into expected offset argument"));
    // As CPython: the count of values, the buffer, the offset and its room, then the values.
    QV_TRY(check_count("pack_into", f, args.positional.subspan(3)));
    const Value& target = classes::without_body(args.positional[1]);
    // Called twice, because script code run by the offset or by the values can change the buffer
    // between the two. Only the size of the first result is kept.
    auto target_bytes = [&]() -> Result<std::span<char>> {
        const std::optional<std::span<char>> buffer = types::writable_buffer(target);
        if (!buffer)
            return value::raise_error(Exc::TypeError,
                                      fill("argument must be read-write bytes-like object, not {}",
                                           value::type_name(target)));
        return *buffer;
    };
    const std::size_t size = QV_TRY(target_bytes()).size();
    const std::int64_t offset = QV_TRY(index_arg(args.positional[2]));
    QV_TRY(record_start("pack_into", f, offset, size));
    QV_TRY(check_room(f.size));
    // The values are packed into a separate record, so an error at a later value leaves the target
    // as it was. On success the whole record is copied, and its pad bytes overwrite the target's
    // with zeros.
    std::string record(f.size, '\0');
    // CPython holds the buffer while it packs: a value's __index__ cannot resize it meanwhile.
    std::uint32_t* held = target.is(Kind::ByteArray) ? &target.as<value::ByteArrayBody>()->exports
                          : target.is(Kind::Array)   ? &value::array_body(target)->exports
                                                     : nullptr;
    if (held) ++*held;
    // The result is kept and not unwrapped at once: an early return here would leave `exports`
    // raised after a failed value, and the buffer would go on counting as held.
    Result<void> packed = pack_values(f, args.positional.subspan(3), record, 0);
    if (held) --*held;
    QV_TRY(std::move(packed));
    // A view may have been released meanwhile: the bytes are taken again.
    const std::span<char> bytes = QV_TRY(target_bytes());
    // The offset is still the caller's, perhaps negative, and is resolved again against the
    // present size, since a memoryview target is not held during packing.
    const std::uint64_t start = QV_TRY(record_start("pack_into", f, offset, bytes.size()));
    std::memcpy(bytes.data() + start, record.data(), record.size());
    return Value();
}

Result<Value> iter_unpack(const Args& args) {
    QV_TRY(check({"_struct.iter_unpack", 2, 2, Wording::Expected}, args));
    const Format f = QV_TRY(format_of(args.positional[0]));
    const std::string_view in = QV_TRY(buffer_arg(args.positional[1]));
    // Must precede the modulo, which would divide by zero, and the loop, which would not advance.
    if (f.size == 0)
        return fail(struct_error("cannot iteratively unpack with a struct of length 0"));
    if (in.size() % f.size != 0)
        return fail(struct_error(
            fill("iterative unpacking requires a buffer of a multiple of {} bytes", f.size)));
    std::vector<Value> records;
    // All records are unpacked before the iterator is returned, so it holds finished tuples and no
    // view of the buffer. "<H" over six bytes gives three tuples of one value; an empty buffer
    // gives none.
    for (std::uint64_t at = 0; at < in.size(); at += f.size)
        records.push_back(QV_TRY(unpack_record(f, in.substr(at, f.size))));
    return value::make_lazy(value::LazyKind::UnpackIterator, std::move(records));
}

// Struct(format): the argument, bound as CPython's Struct() binds it. Only the class calls it.
Result<Value> struct_format(const Args& args) {
    static constexpr Signature STRUCT{"Struct", "format", Wording::Keywords};
    const Value& format = *QV_TRY(one(STRUCT, args));
    const Value& v = classes::without_body(format);
    if (!v.is(Kind::String) && !v.is(Kind::Bytes)) return fail(format_type_error(v));
    return format;
}
constexpr Function STRUCT_FORMAT{{"struct", "_struct_format"}, struct_format};

// Struct.unpack_from's (buffer, offset), bound as CPython's parser binds them.
Result<Value> struct_unpack_from_arguments(const Args& args) {
    static constexpr Signature UNPACK_FROM{"unpack_from", "buffer, offset=0", Wording::Keywords};
    const Bound<2> out = QV_TRY(bind<2>(UNPACK_FROM, args));
    // The default offset is filled in here, so the script side can always unpack two values.
    // Converting the offset to an integer is left to `unpack_from`.
    return value::make_tuple({*out[0], out[1] ? *out[1] : Value::from_int(0)});
}
constexpr Function STRUCT_UNPACK_FROM_ARGUMENTS{{"struct", "_unpack_from_arguments"},
                                                struct_unpack_from_arguments};

// Struct(format): the format kept with its size; its methods call the functions above.
const library::LibrarySource MAKE_STRUCT = R"py(
def make_struct(struct_format, unpack_from_arguments):
    # The methods of one argument, which CPython takes by position only.
    def one_argument(method, args, kwargs):
        if kwargs:
            raise TypeError(f'Struct.{method}() takes no keyword arguments')
        if len(args) != 1:
            raise TypeError(f'Struct.{method}() takes exactly one argument ({len(args)} given)')
        return args[0]

    class Struct:
        def __init__(self, *args, **kwargs):
            import struct
            format = struct_format(*args, **kwargs)
            self.__size = struct.calcsize(format)
            self.__format = format if isinstance(format, str) else format.decode("ascii")

        @property
        def format(self):
            return self.__format

        @format.setter
        def format(self, value):
            raise AttributeError("attribute 'format' of '_struct.Struct' objects is not writable")

        @property
        def size(self):
            return self.__size

        @size.setter
        def size(self, value):
            raise AttributeError("attribute 'size' of '_struct.Struct' objects is not writable")

        def pack(self, *values, **kwargs):
            import struct
            if kwargs:
                raise TypeError('Struct.pack() takes no keyword arguments')
            return struct.pack(self.format, *values)

        def pack_into(self, *args, **kwargs):
            import struct
            if kwargs:
                raise TypeError('Struct.pack_into() takes no keyword arguments')
            if len(args) < 2:
                what = 'buffer' if not args else 'offset'
                raise struct.error(f'pack_into expected {what} argument')
            return struct.pack_into(self.format, *args)

        def unpack(self, *args, **kwargs):
            import struct
            return struct.unpack(self.format, one_argument('unpack', args, kwargs))

        def unpack_from(self, *args, **kwargs):
            import struct
            buffer, offset = unpack_from_arguments(*args, **kwargs)
            return struct.unpack_from(self.format, buffer, offset)

        def iter_unpack(self, *args, **kwargs):
            import struct
            return struct.iter_unpack(self.format, one_argument('iter_unpack', args, kwargs))

    return {'Struct': Struct}
)py";

Result<std::optional<Value>> struct_constant(std::string_view name) {
    if (name == "error") return exc_type_value(Exc::StructError);
    if (name == "Struct") {
        static const library::LibraryKey KEY{"_struct.__library__"};
        return library::library_member(
            KEY, "make_struct", MAKE_STRUCT,
            [] {
                // The order must match the parameters of `make_struct`. These two helpers are
                // passed as arguments and left out of STRUCT_FUNCTIONS, so the class can bind
                // arguments with them without their being listed as functions of the module.
                return std::array{function_value(STRUCT_FORMAT),
                                  function_value(STRUCT_UNPACK_FROM_ARGUMENTS)};
            },
            "Struct");
    }
    return std::nullopt;
}

// The functions scripts call directly. The methods of the Struct class import the module and call
// these by name, so a renamed row also needs a change in MAKE_STRUCT.
constexpr Function STRUCT_FUNCTIONS[] = {
    {{"struct", "calcsize"}, calcsize},   {{"struct", "pack"}, pack},
    {{"struct", "unpack"}, unpack},       {{"struct", "unpack_from"}, unpack_from},
    {{"struct", "pack_into"}, pack_into}, {{"struct", "iter_unpack"}, iter_unpack},
};

} // namespace

const Module STRUCT_MODULE{"struct", STRUCT_FUNCTIONS, struct_constant};

} // namespace quorvane::eval::modules

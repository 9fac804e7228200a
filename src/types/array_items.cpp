// The check of an item stored in an array.array: the range of its type code, with CPython's
// OverflowError texts, and floats of 'f' rounded to single precision as the array holds them.
#include "types/array_items.hpp"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "numeric/bigint.hpp"
#include "numeric/bigint_gmp.hpp"
#include "objects/exception_value.hpp"
#include "objects/str_object.hpp"
#include "objects/value_hooks.hpp"
#include "runtime/memory.hpp"
#include "text/fill.hpp"
#include "text/unicode.hpp"
#include "text/value_text.hpp"
#include "types/support.hpp"
#include "types/types.hpp"

namespace quorvane::types {

using value::raise_error;

namespace {

// The double nearest the float that `d` rounds to; past the float range, an infinity, as a C
// cast gives on the hosts CPython runs on.
double as_float32(double d) {
    if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max()) {
        // Values within half a unit of the last place of FLT_MAX round down to it.
        const double limit = 3.4028235677973366e38;
        if (std::fabs(d) < limit) return std::copysign(std::numeric_limits<float>::max(), d);
        return std::copysign(std::numeric_limits<double>::infinity(), d);
    }
    return static_cast<double>(static_cast<float>(d));
}

struct IntRange {
    char code;
    std::int64_t min;
    std::uint64_t max;
    const char* too_big;
    const char* too_small;
};

constexpr IntRange INT_RANGES[] = {
    {'b', -128, 127, "signed char is greater than maximum", "signed char is less than minimum"},
    {'B', 0, 255, "unsigned byte integer is greater than maximum",
     "unsigned byte integer is less than minimum"},
    {'h', -32768, 32767, "signed short integer is greater than maximum",
     "signed short integer is less than minimum"},
    {'H', 0, 65535, "unsigned short is greater than maximum",
     "unsigned short is less than minimum"},
    {'i', INT32_MIN, INT32_MAX, "signed integer is greater than maximum",
     "signed integer is less than minimum"},
    {'I', 0, UINT32_MAX, "unsigned int is greater than maximum",
     "can't convert negative value to unsigned int"},
    {'l', INT64_MIN, INT64_MAX, "Python int too large to convert to C long",
     "Python int too large to convert to C long"},
    {'L', 0, UINT64_MAX, "Python int too large to convert to C unsigned long",
     "can't convert negative value to unsigned int"},
    {'q', INT64_MIN, INT64_MAX, "int too big to convert", "int too big to convert"},
    {'Q', 0, UINT64_MAX, "int too big to convert", "can't convert negative int to unsigned"},
};

const IntRange* range_of(char code) {
    for (const IntRange& r : INT_RANGES)
        if (r.code == code) return &r;
    return nullptr;
}

// The C type CPython converts an item of `code` to before it checks the code's own range: a
// short for 'b', an int for 'H', an unsigned long for 'I', a long for the other narrow codes.
char conversion_of(char code) {
    switch (code) {
    case 'b': return 'h';
    case 'H': return 'i';
    case 'I': return 'L';
    case 'B':
    case 'h':
    case 'i': return 'l';
    default: return 0;
    }
}

// The range checks of an int item, the conversions' first.
Result<void> check_int(char code, const Value& v) {
    if (const char conversion = conversion_of(code)) QV_TRY(check_int(conversion, v));
    const IntRange& r = *range_of(code);
    if (v.is(Kind::BigInt)) {
        const bool negative = value::bigint_sign(v) < 0;
        // An unsigned 64-bit array still holds values up to 2^64 - 1.
        if (!negative && r.max == UINT64_MAX && value::bigint_bit_length(v) <= 64) return {};
        return raise_error(Exc::OverflowError, negative ? r.too_small : r.too_big);
    }
    const std::int64_t x = v.is(Kind::Bool) ? v.bool_value() : v.int_value();
    if (x < r.min) return raise_error(Exc::OverflowError, r.too_small);
    if (x > 0 && static_cast<std::uint64_t>(x) > r.max)
        return raise_error(Exc::OverflowError, r.too_big);
    return {};
}

} // namespace

Result<Value> array_item(char code, const Value& v) {
    if (code == 'f' || code == 'd') {
        std::optional<double> d = QV_TRY(detail::real_to_double(v));
        const value::Heap* h = value::current_heap();
        if (!d && v.is(Kind::Instance) && h && h->hooks && h->hooks->user_float) {
            if (auto f = QV_TRY(h->hooks->user_float(v))) d = f->float_value();
        }
        if (!d)
            return raise_error(Exc::TypeError,
                               fill("must be real number, not {}", value::type_name(v)));
        return Value::from_float(code == 'f' ? as_float32(*d) : *d);
    }
    if (code == 'u') {
        if (v.is(Kind::String) && value::str_length(v) == 1) return v;
        return raise_error(Exc::TypeError, "array item must be unicode character");
    }
    if (!range_of(code)) return v;
    if (!(v.is(Kind::Int) || v.is(Kind::Bool) || v.is(Kind::BigInt))) {
        // An IntEnum member or an object with __index__ stands for its int.
        if (auto i = QV_TRY(index_int(v))) return array_item(code, *i);
        return raise_error(Exc::TypeError, fill("'{}' object cannot be interpreted as an integer",
                                                value::type_name(v)));
    }
    QV_TRY(check_int(code, v));
    if (v.is(Kind::BigInt)) return v;
    return Value::from_int(v.is(Kind::Bool) ? v.bool_value() : v.int_value());
}

Result<std::uint64_t> array_item_bits(char code, const Value& v) {
    // An int in the range of an integer code, and a float of 'd', as they are.
    if (v.is(Kind::Int)) {
        if (const IntRange* r = range_of(code)) {
            const std::int64_t x = v.int_value();
            if (x >= r->min && (x <= 0 || static_cast<std::uint64_t>(x) <= r->max))
                return static_cast<std::uint64_t>(x);
        }
    } else if (v.is(Kind::Float) && code == 'd') {
        return std::bit_cast<std::uint64_t>(v.float_value());
    }
    return stored_bits(code, QV_TRY(array_item(code, v)));
}

std::uint64_t stored_bits(char code, const Value& item) {
    switch (code) {
    case 'f':
        return std::bit_cast<std::uint32_t>(static_cast<float>(as_float32(item.float_value())));
    case 'd': return std::bit_cast<std::uint64_t>(item.float_value());
    case 'u': {
        if (item.is(Kind::Int)) return static_cast<std::uint64_t>(item.int_value());
        std::size_t pos = 0;
        return unicode::decode(value::str_view(item), pos);
    }
    default:
        if (item.is(Kind::BigInt)) {
            value::Mpz z;
            value::value_to_mpz(item, z.z);
            return mpz_get_ui(z.z);
        }
        return static_cast<std::uint64_t>(item.is(Kind::Bool) ? item.bool_value()
                                                              : item.int_value());
    }
}

Result<Value> stored_item(char code, std::uint64_t bits) {
    switch (code) {
    case 'f': return Value::from_float(std::bit_cast<float>(static_cast<std::uint32_t>(bits)));
    case 'd': return Value::from_float(std::bit_cast<double>(bits));
    case 'u': {
        if (bits > 0x10FFFF) return Value::from_int(static_cast<std::int64_t>(bits));
        std::string text;
        unicode::append_utf8(text, static_cast<char32_t>(bits));
        return value::make_str_sized(text, 1);
    }
    case 'b':
    case 'h':
    case 'i':
    case 'l':
    case 'q': {
        // Sign-extend from the item's width.
        const int shift = 64 - 8 * value::array_itemsize(code);
        return Value::from_int(static_cast<std::int64_t>(bits << shift) >> shift);
    }
    default: {
        if (bits <= static_cast<std::uint64_t>(INT64_MAX))
            return Value::from_int(static_cast<std::int64_t>(bits));
        value::Mpz z;
        mpz_set_ui(z.z, bits);
        return value::int_from_mpz(z.z);
    }
    }
}

Result<Value> make_array_of(char code, const std::vector<Value>& items) {
    const std::size_t size = value::array_itemsize(code);
    QV_TRY(value::check_room(value::LIST_BASE + size * items.size()));
    std::string bytes(size * items.size(), '\0');
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::uint64_t bits = stored_bits(code, items[i]);
        std::memcpy(bytes.data() + i * size, &bits, size);
    }
    return value::make_array(code, std::move(bytes));
}

Result<Value> array_stored(const value::ArrayBody& a, std::size_t i) {
    return stored_item(a.code, value::array_bits(a, i));
}

Result<Value> array_read_slow(const value::ArrayBody& a, std::size_t i) {
    const std::uint64_t bits = value::array_bits(a, i);
    if (a.code == 'u' && bits > 0x10FFFF)
        return raise_error(Exc::ValueError, "chr() arg not in range(0x110000)");
    return stored_item(a.code, bits);
}

EvalError not_a_character(std::uint64_t unit) {
    char hex[16];
    const std::string digits(hex, std::to_chars(hex, hex + sizeof hex, unit, 16).ptr);
    return value::raise_new(Exc::ValueError,
                            fill("character U+{} is not in range [U+0000; U+10ffff]", digits));
}

} // namespace quorvane::types

#include "types/array_items.hpp"

#include "numeric/bigint.hpp"
#include "objects/exception_value.hpp"
#include "objects/str_object.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"
#include "types/support.hpp"

namespace quorvane::types {

using namespace detail;
using value::raise_error;

namespace {

// Ints beyond 64 bits fail converting to a C long first (an unsigned long for 'I' and 'L').
constexpr const char* C_LONG_OVERFLOW = "Python int too large to convert to C long";
constexpr const char* C_ULONG_OVERFLOW = "Python int too large to convert to C unsigned long";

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
    {'l', INT64_MIN, INT64_MAX, C_LONG_OVERFLOW, C_LONG_OVERFLOW},
    {'L', 0, UINT64_MAX, C_ULONG_OVERFLOW, "can't convert negative value to unsigned int"},
    {'q', INT64_MIN, INT64_MAX, "int too big to convert", "int too big to convert"},
    {'Q', 0, UINT64_MAX, "int too big to convert", "can't convert negative int to unsigned"},
};

} // namespace

Result<Value> array_item(char code, const Value& v) {
    if (code == 'f' || code == 'd') {
        const std::optional<double> d = QV_TRY(real_to_double(v));
        if (!d)
            return raise_error(Exc::TypeError,
                               fill("must be real number, not {}", value::type_name(v)));
        // A 'f' array holds C floats.
        return Value::from_float(code == 'f' ? static_cast<double>(static_cast<float>(*d)) : *d);
    }
    if (code == 'u') {
        if (v.is(Kind::String) && value::str_length(v) == 1) return v;
        return raise_error(Exc::TypeError, "array item must be unicode character");
    }
    for (const IntRange& r : INT_RANGES) {
        if (r.code != code) continue;
        if (!(v.is(Kind::Int) || v.is(Kind::Bool) || v.is(Kind::BigInt)))
            return raise_error(
                Exc::TypeError,
                fill("'{}' object cannot be interpreted as an integer", value::type_name(v)));
        if (v.is(Kind::BigInt)) {
            const bool negative = value::bigint_sign(v) < 0;
            const bool fits_64 = !negative && value::bigint_bit_length(v) <= 64;
            if (code != 'q' && code != 'Q' && code != 'I' && code != 'L')
                return raise_error(Exc::OverflowError, C_LONG_OVERFLOW);
            if ((code == 'I' || code == 'L') && !negative && !fits_64)
                return raise_error(Exc::OverflowError, C_ULONG_OVERFLOW);
            // An unsigned 64-bit array still holds values up to 2^64 - 1.
            if (fits_64 && r.max == UINT64_MAX) return v;
            return raise_error(Exc::OverflowError, negative ? r.too_small : r.too_big);
        }
        std::int64_t x = v.is(Kind::Bool) ? v.bool_value() : v.int_value();
        if (x < r.min) return raise_error(Exc::OverflowError, r.too_small);
        if (x > 0 && static_cast<std::uint64_t>(x) > r.max)
            return raise_error(Exc::OverflowError, r.too_big);
        return Value::from_int(x);
    }
    return v;
}

} // namespace quorvane::types

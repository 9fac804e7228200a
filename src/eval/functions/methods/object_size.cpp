// __sizeof__ of the builtin values whose size CPython 3.11 gives the same on every 64-bit
// build: fixed layouts, and the variable ones whose size follows from the value alone (ints by
// their 30-bit digits, str by its storage width, bytes and tuples by their length). Lists,
// dicts, sets and bytearrays are left out: their size depends on how they grew.
#include "eval/api/core.hpp"
#include "eval/functions/methods/method_table.hpp"
#include "numeric/bigint.hpp"
#include "objects/bytes_object.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"

namespace quorvane::eval::functions::methods {

namespace {

// An int's header and its 30-bit digits, at least one (zero has one too).
std::int64_t int_size(std::uint64_t bits) {
    const std::uint64_t digits = bits == 0 ? 1 : (bits + 29) / 30;
    return static_cast<std::int64_t>(24 + 4 * digits);
}

// A compact str: ASCII text takes one byte a character after a 48-byte header; other text the
// width of its widest character (1, 2 or 4 bytes) after a 72-byte header; both keep a NUL.
std::int64_t str_size(const Value& s) {
    const std::string_view text = value::str_view(s);
    const std::uint64_t length = value::str_length(s);
    if (text.size() == length) return static_cast<std::int64_t>(48 + length + 1);
    std::uint64_t width = 1;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0xF0) {
            width = 4;
            break;
        }
        if (byte >= 0xC4) width = 2;
    }
    return static_cast<std::int64_t>(72 + (length + 1) * width);
}

std::int64_t value_size(const Value& v) {
    switch (v.kind()) {
    case Kind::None:
    case Kind::NotImplemented:
    case Kind::Ellipsis: return 16;
    case Kind::Bool: return 28;
    case Kind::Int: {
        const std::int64_t i = v.int_value();
        const std::uint64_t magnitude =
            i < 0 ? ~static_cast<std::uint64_t>(i) + 1 : static_cast<std::uint64_t>(i);
        return int_size(
            magnitude == 0 ? 0 : 64 - static_cast<std::uint64_t>(__builtin_clzll(magnitude)));
    }
    case Kind::BigInt: return int_size(value::bigint_bit_length(v));
    case Kind::Float: return 24;
    case Kind::Complex: return 32;
    case Kind::String: return str_size(v);
    case Kind::Bytes: return static_cast<std::int64_t>(33 + value::bytes_view(v).size());
    case Kind::Tuple: return static_cast<std::int64_t>(24 + 8 * value::tuple_items(v).size());
    case Kind::Range: return 48;
    case Kind::Slice: return 40;
    case Kind::Date: return 32;
    case Kind::Time:
    case Kind::TimeDelta: return 40;
    case Kind::DateTime: return 48;
    default: return 0;
    }
}

Result<Value> dunder_sizeof(const Value& self, const Args& args) {
    const std::string name = fill("{}.__sizeof__", value::type_name(self));
    QV_TRY(check({name, 0, 0, Wording::Exact}, args));
    return Value::from_int(value_size(self));
}

} // namespace

void add_size_methods(MethodTable& t) {
    t.add({Kind::None, Kind::NotImplemented, Kind::Ellipsis, Kind::Bool, Kind::Int, Kind::BigInt,
           Kind::Float, Kind::Complex, Kind::String, Kind::Bytes, Kind::Tuple, Kind::Range,
           Kind::Slice, Kind::Date, Kind::Time, Kind::TimeDelta, Kind::DateTime},
          SYM___sizeof__, dunder_sizeof);
}

} // namespace quorvane::eval::functions::methods

// The items of array.array: every stored item is checked against its array's type code first,
// with CPython's texts, whichever way it is stored (a method, an index or a slice), and kept
// in the machine form of the code (objects/array_body.hpp).
#pragma once

#include <vector>

#include "objects/array_body.hpp"
#include "objects/error.hpp"

namespace quorvane::types {

// The item as an array of type code `code` stores it (an int or bool as a float for 'f' and
// 'd', a float of 'f' rounded to single precision), or the TypeError or OverflowError CPython
// gives for it.
Result<Value> array_item(char code, const Value& v);
// The machine form of `v` as an item of `code`: array_item's check, then its bits.
Result<std::uint64_t> array_item_bits(char code, const Value& v);

// A 'u' array holds any 32-bit code unit, as CPython's does (byteswap and frombytes make units
// that are no character). Its stored form, which the snapshot writes and the host is given,
// is the one-character str, or the int of a unit that is no character.
Result<Value> stored_item(char code, std::uint64_t bits);
// The bits of an item in its stored form.
std::uint64_t stored_bits(char code, const Value& item);
// An array of `code` holding stored-form items that `code` can hold.
Result<Value> make_array_of(char code, const std::vector<Value>& items);

// Item 0 <= i < size as reading it gives it (an index, iteration, tolist, pop): a unit that
// is no character fails as chr() of it would.
Result<Value> array_read_slow(const value::ArrayBody& a, std::size_t i);
[[gnu::always_inline]] inline Result<Value> array_read(const value::ArrayBody& a, std::size_t i) {
    switch (a.code) {
    case 'b': return Value::from_int(value::array_load<std::int8_t>(a, i));
    case 'B': return Value::from_int(value::array_load<std::uint8_t>(a, i));
    case 'h': return Value::from_int(value::array_load<std::int16_t>(a, i));
    case 'H': return Value::from_int(value::array_load<std::uint16_t>(a, i));
    case 'i': return Value::from_int(value::array_load<std::int32_t>(a, i));
    case 'I': return Value::from_int(value::array_load<std::uint32_t>(a, i));
    case 'l':
    case 'q': return Value::from_int(value::array_load<std::int64_t>(a, i));
    case 'f': return Value::from_float(value::array_load<float>(a, i));
    case 'd': return Value::from_float(value::array_load<double>(a, i));
    default: return array_read_slow(a, i);
    }
}
// Item 0 <= i < size in its stored form.
Result<Value> array_stored(const value::ArrayBody& a, std::size_t i);
// ValueError "character U+{} is not in range [U+0000; U+10ffff]": the text of a 'u' array with
// a unit that is no character.
EvalError not_a_character(std::uint64_t unit);

} // namespace quorvane::types

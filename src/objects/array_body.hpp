// The shared body of an array.array: its items in the machine form of its type code, each
// taking the code's item size (as CPython stores them on this platform: little-endian, 'u' as
// 4-byte code units, 'l' and 'L' as 8 bytes, 'f' as a 4-byte float). Every change of length
// goes through these functions so the memory charge stays exact: 24 + the item size per item.
// While memoryviews export the items, a change of length is refused with CPython's BufferError.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "objects/error.hpp"
#include "objects/value.hpp"

namespace quorvane::value {

static_assert(std::endian::native == std::endian::little);

// The item size of a valid type code.
constexpr std::uint8_t array_itemsize(char code) {
    switch (code) {
    case 'b':
    case 'B': return 1;
    case 'h':
    case 'H': return 2;
    case 'i':
    case 'I':
    case 'u':
    case 'f': return 4;
    default: return 8;
    }
}

// The struct format a memoryview of an array shows: the type code, but 'w' for the 4-byte code
// units of 'u', which no struct format unpacks.
constexpr char array_buffer_format(char code) {
    return code == 'u' ? 'w' : code;
}

struct ArrayBody : Object {
    std::string bytes;
    char code;
    std::uint8_t itemsize;
    std::uint8_t shift;        // log2 of the item size, so a count of items takes no division
    std::uint32_t exports = 0; // live memoryviews, which forbid resizing
    explicit ArrayBody(char c)
        : Object(ObjType::Array), code(c), itemsize(array_itemsize(c)),
          shift(static_cast<std::uint8_t>(std::countr_zero(itemsize))) {}
    std::size_t size() const { return bytes.size() >> shift; }
};

// An array of type code `code` holding `bytes` (a whole number of items), charged first.
Result<Value> make_array(char code, std::string bytes = {});
inline ArrayBody* array_body(const Value& v) {
    return v.as<ArrayBody>();
}
inline char array_typecode(const Value& v) {
    return static_cast<char>(v.aux16());
}

// The item at 0 <= i < size as the C type `T` of the array's code.
template <typename T>
T array_load(const ArrayBody& a, std::size_t i) {
    T x;
    std::memcpy(&x, a.bytes.data() + i * sizeof(T), sizeof(T));
    return x;
}
// The bits of the item at 0 <= i < size, zero-extended.
inline std::uint64_t array_bits(const ArrayBody& a, std::size_t i) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, a.bytes.data() + i * a.itemsize, a.itemsize);
    return bits;
}
// Stores the low item-size bytes of `bits` at 0 <= i < size.
inline void array_put_bits(ArrayBody& a, std::size_t i, std::uint64_t bits) {
    std::memcpy(a.bytes.data() + i * a.itemsize, &bits, a.itemsize);
}

// BufferError "cannot resize an array that is exporting buffers" while `a` has exports.
Result<void> array_check_resizable(const ArrayBody& a);

Result<void> array_append_bits(ArrayBody& a, std::uint64_t bits);
// 0 <= index <= size.
Result<void> array_insert_bits(ArrayBody& a, std::size_t index, std::uint64_t bits);
// Appends items in machine form (a whole number of them).
Result<void> array_append_bytes(ArrayBody& a, std::string_view raw);
// Replaces items [start, stop) with the items in machine form `raw`; a change of length needs
// no exports.
Result<void> array_splice(ArrayBody& a, std::size_t start, std::size_t stop, std::string_view raw);
// Replaces every item with those in machine form `raw`; a change of length needs no exports.
Result<void> array_set_bytes(ArrayBody& a, std::string raw);

} // namespace quorvane::value

// bytes, bytearray and memoryview bodies.
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

#include "objects/error.hpp"
#include "objects/value.hpp"

namespace quorvane::value {

struct BytesObject : Object {
    std::uint64_t size;
    std::int64_t hash = 0; // valid with OBJ_HASHED
    explicit BytesObject(std::uint64_t n) : Object(ObjType::Bytes), size(n) {}
    char* data() { return reinterpret_cast<char*>(this + 1); }
    const char* data() const { return reinterpret_cast<const char*>(this + 1); }
    std::string_view view() const { return {data(), size}; }
};

struct ByteArrayBody : Object {
    std::string bytes;
    std::uint32_t exports = 0; // live memoryviews, which forbid resizing
    ByteArrayBody() : Object(ObjType::ByteArray) {}
};

// A one-dimensional view of the bytes of a bytes, bytearray or array value: `count` items of
// `itemsize` bytes in `format` (a struct code), the first at byte `start`, each `stride` bytes
// after the one before (negative for a reversed slice). A view of a bytearray or an array is one
// of its exports while it lives unreleased.
struct MemoryViewObject : Object {
    Value viewed; // Bytes, ByteArray or Array: the view's obj
    std::int64_t start = 0;
    std::int64_t count = 0;
    std::int64_t stride = 1;
    std::uint8_t itemsize = 1;
    char format = 'B';
    bool readonly = true;
    bool released = false;
    std::string gathered; // the bytes of a strided view, gathered on demand
    MemoryViewObject() : Object(ObjType::MemoryView) {}
    ~MemoryViewObject() { release(); }
    // Ends the export; the view shows nothing from then on.
    void release();
};

// Each maker charges the memory account first.
Result<Value> make_bytes(std::string_view bytes);
// Bytes copied from a buffer that its builder still holds: the buffer's capacity is held
// against the limit beside the new object for the moment of the copy, as for a str (see
// make_str_from_buffer). Any `std::string` argument of `make_bytes` comes here.
Result<Value> make_bytes_from_buffer(const std::string& buffer);
// Bytes of `size` bytes that the caller then writes through `data()`, before anything else sees
// the value.
Result<Value> make_bytes_for_writing(std::uint64_t size);
template <typename Buffer>
requires std::same_as<std::remove_cvref_t<Buffer>, std::string> Result<Value>
make_bytes(Buffer&& buffer) {
    return make_bytes_from_buffer(buffer);
}
Result<Value> make_bytearray(std::string bytes = {});
// A bytearray of `size` bytes, charged first and not filled, that the caller then writes
// through its body's `bytes.data()` before anything else sees the value.
Result<Value> make_bytearray_for_writing(std::uint64_t size);
// A bytearray of a copy of `bytes`: charged before the copy, which meets check points as it
// goes.
Result<Value> make_bytearray_copy(std::string_view bytes);
// A writable view of a bytearray or array (in the array's item format), a read-only one of
// bytes.
Result<Value> make_memoryview(Value viewed);
inline std::string_view bytes_view(const Value& v) {
    return v.as<BytesObject>()->view();
}

} // namespace quorvane::value

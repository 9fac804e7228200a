/*
 * Makes bytes, bytearray and memoryview values, each body charged to the memory account and then
 * adopted into a Value. The copying makers fill the body after that, so a check that fails during
 * the copy drops a value that already has an owner; the writing makers leave the filling to the
 * caller. A memoryview copies nothing: it counts itself in the exports of the bytearray or array
 * it views until release().
 */
#include "objects/bytes_object.hpp"

#include "objects/array_body.hpp"

#include <cstring>
#include <new>

#include "runtime/block_cache.hpp"
#include "runtime/check_point.hpp"
#include "runtime/memory.hpp"

namespace quorvane::value {

namespace {

// `held` bytes of a buffer stay beside the new object while it is made: charged with it, and
// credited once it is made.
Result<Value> new_bytes(std::string_view bytes, std::uint64_t held) {
    const std::uint64_t cost = STR_BASE + bytes.size();
    Heap* h = current_heap();
    // Tested before the sum is formed, since a wrapped total would charge far too little.
    if (held > UINT64_MAX - cost) [[unlikely]]
        return std::unexpected(object_too_large());
    QV_TRY(charge_new_in(h, cost + held));
    void* raw = take_block(sizeof(BytesObject) + bytes.size() + 1);
    auto* b = new (raw) BytesObject(bytes.size());
    b->data()[bytes.size()] = '\0';
    record_new_in(h, b, cost);
    // Only the object's own cost stays charged: 4100 bytes from a buffer of capacity 5000 charge
    // STR_BASE + 9100, then give 5000 back.
    if (h && held) h->credit(held);
    Value v = Value::adopt(Kind::Bytes, b);
    QV_TRY(copy_text_checked(b->data(), bytes));
    return v;
}

// As for strs: smaller buffers are below what the estimate resolves.
constexpr std::uint64_t HELD_BUFFER = 4096;

} // namespace

Result<Value> make_bytes(std::string_view bytes) {
    return new_bytes(bytes, 0);
}

Result<Value> make_bytes_for_writing(std::uint64_t size) {
    const std::uint64_t cost = STR_BASE + size;
    Heap* h = current_heap();
    QV_TRY(charge_new_in(h, cost));
    void* raw = take_block(sizeof(BytesObject) + size + 1);
    auto* b = new (raw) BytesObject(size);
    b->data()[size] = '\0';
    record_new_in(h, b, cost);
    return Value::adopt(Kind::Bytes, b);
}

Result<Value> make_bytes_from_buffer(const std::string& buffer) {
    // Capacity decides, not length: 10 bytes in a buffer of capacity 4096 hold 4096, and at
    // capacity 4095 nothing.
    return new_bytes(buffer, buffer.capacity() >= HELD_BUFFER ? buffer.capacity() : 0);
}

Result<Value> make_bytearray(std::string bytes) {
    ByteArrayBody* b = QV_TRY(new_object<ByteArrayBody>(STR_BASE + bytes.size()));
    b->bytes = std::move(bytes);
    return Value::adopt(Kind::ByteArray, b);
}

Result<Value> make_bytearray_for_writing(std::uint64_t size) {
    ByteArrayBody* b = QV_TRY(new_object<ByteArrayBody>(STR_BASE + size));
    Value out = Value::adopt(Kind::ByteArray, b);
    b->bytes = unfilled_text(size);
    return out;
}

Result<Value> make_bytearray_copy(std::string_view bytes) {
    Value out = QV_TRY(make_bytearray_for_writing(bytes.size()));
    QV_TRY(copy_text_checked(out.as<ByteArrayBody>()->bytes.data(), bytes));
    return out;
}

void MemoryViewObject::release() {
    // The destructor comes here again after an explicit release; the flag keeps one export from
    // being given back twice.
    if (!released) {
        if (viewed.is(Kind::ByteArray)) {
            auto* body = viewed.as<ByteArrayBody>();
            if (body->exports) --body->exports;
        } else if (viewed.is(Kind::Array)) {
            auto* body = viewed.as<ArrayBody>();
            if (body->exports) --body->exports;
        }
    }
    released = true;
}

Result<Value> make_memoryview(Value viewed) {
    MemoryViewObject* m = QV_TRY(new_object<MemoryViewObject>(16));
    if (viewed.is(Kind::ByteArray)) {
        auto* body = viewed.as<ByteArrayBody>();
        ++body->exports;
        m->count = static_cast<std::int64_t>(body->bytes.size());
        m->readonly = false;
    } else if (viewed.is(Kind::Array)) {
        auto* body = viewed.as<ArrayBody>();
        ++body->exports;
        m->count = static_cast<std::int64_t>(body->size());
        m->itemsize = body->itemsize;
        // The stride is in bytes, the count in items: three items of 4 bytes have their last at
        // byte 8.
        m->stride = body->itemsize;
        m->format = array_buffer_format(body->code);
        m->readonly = false;
    } else {
        // Bytes keep the default one-byte, read-only items and count no export.
        m->count = static_cast<std::int64_t>(viewed.as<BytesObject>()->size);
    }
    m->viewed = std::move(viewed);
    return Value::adopt(Kind::MemoryView, m);
}

} // namespace quorvane::value

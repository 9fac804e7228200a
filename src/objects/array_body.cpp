/*
 * Builds array bodies and carries out their changes of length. The mutators first check for
 * exports where the length would change, then adjust the memory charge, and only then touch the
 * bytes. A failure in either early step returns with the items as they were.
 */
#include "objects/array_body.hpp"

#include "objects/exception_value.hpp"
#include "objects/spare_room.hpp"
#include "runtime/memory.hpp"

namespace quorvane::value {

Result<Value> make_array(char code, std::string bytes) {
    ArrayBody* body = QV_TRY(new_object<ArrayBody>(LIST_BASE + bytes.size(), code));
    body->bytes = std::move(bytes);
    // The type code also travels in the value itself, where array_typecode reads it without the
    // body.
    return Value::adopt(Kind::Array, body, static_cast<unsigned char>(code));
}

Result<void> array_check_resizable(const ArrayBody& a) {
    if (a.exports == 0) return {};
    return raise_error(Exc::BufferError, "cannot resize an array that is exporting buffers");
}

Result<void> array_append_bits(ArrayBody& a, std::uint64_t bits) {
    QV_TRY(array_check_resizable(a));
    QV_TRY(recharge_object(&a, a.itemsize));
    // On a little-endian machine the low bytes come first, so with item size 2 the bits 0x0102
    // append 02 01.
    a.bytes.append(reinterpret_cast<const char*>(&bits), a.itemsize);
    return {};
}

Result<void> array_insert_bits(ArrayBody& a, std::size_t index, std::uint64_t bits) {
    QV_TRY(array_check_resizable(a));
    QV_TRY(recharge_object(&a, a.itemsize));
    a.bytes.insert(index * a.itemsize, reinterpret_cast<const char*>(&bits), a.itemsize);
    return {};
}

Result<void> array_append_bytes(ArrayBody& a, std::string_view raw) {
    // Adding nothing succeeds even while exports exist.
    if (raw.empty()) return {};
    QV_TRY(array_check_resizable(a));
    QV_TRY(recharge_object(&a, static_cast<std::int64_t>(raw.size())));
    a.bytes.append(raw);
    return {};
}

Result<void> array_splice(ArrayBody& a, std::size_t start, std::size_t stop, std::string_view raw) {
    // Needs start <= stop, as the subtraction is unsigned. Items 1 to 3 of size 4 give offset 4
    // and count 8; a 4-byte `raw` then changes the charge by -4.
    const std::size_t from = start * a.itemsize, count = (stop - start) * a.itemsize;
    if (raw.size() != count) QV_TRY(array_check_resizable(a));
    QV_TRY(recharge_object(&a, static_cast<std::int64_t>(raw.size()) -
                                   static_cast<std::int64_t>(count)));
    a.bytes.replace(from, count, raw);
    if (raw.size() < count) give_back_room(a.bytes);
    return {};
}

Result<void> array_set_bytes(ArrayBody& a, std::string raw) {
    if (raw.size() != a.bytes.size()) QV_TRY(array_check_resizable(a));
    // The difference needs the old length, so it is taken before the move.
    QV_TRY(recharge_object(&a, static_cast<std::int64_t>(raw.size()) -
                                   static_cast<std::int64_t>(a.bytes.size())));
    a.bytes = std::move(raw);
    return {};
}

} // namespace quorvane::value

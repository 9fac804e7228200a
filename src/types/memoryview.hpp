// memoryview semantics: the items a view shows in its struct format, slices that share the
// viewed bytes, stores through writable views, equality and hashing as CPython's.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "objects/error.hpp"

namespace quorvane::value {
struct MemoryViewObject;
}

namespace quorvane::types {

inline constexpr std::string_view RELEASED_VIEW =
    "operation forbidden on released memoryview object";

// The bytes of a bytes, bytearray, array or memoryview value, as CPython's buffer protocol
// gives them (a view's in its order); nothing for any other value. A released view is the
// caller's to refuse.
std::optional<std::string_view> buffer_bytes(const Value& v);

// The bytes of a buffer as a plain request of CPython's buffer protocol takes them: a bytes',
// a bytearray's, an array's or a C-contiguous view's not released; nothing for any other value.
std::optional<std::string_view> simple_buffer(const Value& v);

// The bytes of a writable buffer, for a store in place: a bytearray's, an array's or a writable
// C-contiguous view's not released; nothing for any other value.
std::optional<std::span<char>> writable_buffer(const Value& v);

// ValueError RELEASED_VIEW once the view is released.
Result<value::MemoryViewObject*> usable_view(const Value& view);
// The bytes the view shows, in its order (a strided view gathers them into its own buffer).
std::string_view view_bytes(value::MemoryViewObject& view);
// Item `i` (0 <= i < count) in the view's format.
Result<Value> view_item(const value::MemoryViewObject& view, std::int64_t i);

Result<Value> view_getitem(const Value& view, const Value& key);
Result<void> view_setitem(const Value& view, const Value& key, const Value& v);
// memoryview(view): a new view showing the same items.
Result<Value> copy_view(const Value& view);
// The view of the same bytes in another format: `format` is one character, the view must be
// C-contiguous and, for a format other than a byte format, of byte format itself.
Result<Value> cast_view(const Value& view, std::string_view format);
// A read-only view of the same items.
Result<Value> readonly_view(const Value& view);

// view == other: the same number of items, equal item by item in their formats; a bytes or
// bytearray is a view of format 'B'.
Result<bool> view_equal(const Value& view, const Value& other);
// hash(view): the hash of its bytes, for read-only views of the byte formats only.
Result<std::int64_t> view_hash(const Value& view);

} // namespace quorvane::types

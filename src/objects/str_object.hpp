// Immutable UTF-8 text with its code-point length, an ASCII flag (O(1) indexing of ASCII text)
// and its hash cached once computed. Also the heap form of the name kinds.
#pragma once

#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "objects/error.hpp"
#include "objects/value.hpp"

namespace quorvane::value {

struct StrObject : Object {
    std::uint64_t size;    // bytes of UTF-8
    std::uint64_t length;  // code points
    std::int64_t hash = 0; // valid with OBJ_HASHED
    bool ascii;
    // 0 for a block that fits the text; else the block is 1 << block_shift bytes, with spare
    // room for the text to grow in place (append_to_held_str), charged as part of the str.
    std::uint8_t block_shift = 0;
    // The symbol of this text plus one in the table of the heap the str was made in, once a
    // keyword or attribute name read it; 0 before.
    std::uint32_t symbol = 0;

    StrObject(std::uint64_t size_, std::uint64_t length_)
        : Object(ObjType::Str), size(size_), length(length_), ascii(size_ == length_) {}
    char* data() { return reinterpret_cast<char*>(this + 1); }
    const char* data() const { return reinterpret_cast<const char*>(this + 1); }
    std::string_view view() const { return {data(), size}; }
};

// Code points in valid UTF-8 (continuation bytes are not counted).
std::uint64_t utf8_length(std::string_view utf8);

// A `String` (or another text kind: a name kind held on the heap). The text must
// be valid UTF-8; the charge is 24 bytes plus its length. A `String` of one character below
// U+0100 is the current heap's shared str of that text, charged nothing (str_object.cpp).
Result<Value> make_str(std::string_view utf8, Kind kind = Kind::String);
// When the caller knows the code-point count.
Result<Value> make_str_sized(std::string_view utf8, std::uint64_t length, Kind kind = Kind::String);
// The `String` of each part of ASCII text, written to `out[i]` (as many values as parts): each
// part's length is its size, and a part of one character is the heap's shared str.
Result<void> make_ascii_strs(std::span<const std::string_view> parts, Value* out);
// A `String` copied from a buffer that its builder still holds (a repr, a format result, a
// joined text): for the moment of the copy the buffer's capacity is held against the limit
// beside the new str's charge, so the copy never holds twice the text that the account
// shows. Any `std::string` argument of `make_str` and `make_str_sized` comes here; a text
// that already belongs to a charged object is passed as a `std::string_view`.
Result<Value> make_str_from_buffer(const std::string& buffer, std::uint64_t length,
                                   Kind kind = Kind::String);
template <typename Buffer>
requires std::same_as<std::remove_cvref_t<Buffer>, std::string> Result<Value>
make_str(Buffer&& buffer, Kind kind = Kind::String) {
    return make_str_from_buffer(buffer, utf8_length(buffer), kind);
}
template <typename Buffer>
requires std::same_as<std::remove_cvref_t<Buffer>, std::string> Result<Value>
make_str_sized(Buffer&& buffer, std::uint64_t length, Kind kind = Kind::String) {
    return make_str_from_buffer(buffer, length, kind);
}
// A `String` of `size` bytes and `length` code points whose bytes the caller then writes
// through `data()`, before anything else sees the value.
Result<Value> make_str_for_writing(std::uint64_t size, std::uint64_t length);

inline const StrObject* str_object(const Value& v) {
    return v.as<StrObject>();
}
inline std::string_view str_view(const Value& v) {
    return v.as<StrObject>()->view();
}
inline std::uint64_t str_length(const Value& v) {
    return v.as<StrObject>()->length;
}

// `held += text` on a str that nothing but `held` and `holders - 1` references of the caller
// refers to (no other value, no interned name, no symbol, no hash or id handed out): the text
// is appended in the spare room of its block, or `held` is given a larger block, doubling, so
// building a str by repeated `+=` is linear. False, changing nothing, when the str may not be
// appended to or either text is empty (the operator then decides, as it keeps identities).
Result<bool> append_to_held_str(Value& held, const Value& text, std::uint32_t holders);

// Frees a str made here: the block of a short one is kept for the next short str.
void free_str(StrObject* s);

// The byte offset of code point `index` (0 <= index <= length): direct for ASCII text.
std::uint64_t str_byte_offset(const StrObject& s, std::uint64_t index);

// Where the last index into a long non-ASCII str landed: a code point and its byte offset.
// Indexing and slicing walk from the nearest of the start, the end and this place, so that
// stepping through such a text by index, or by nearby slices, costs the same at any position.
struct StrCursor {
    std::uint64_t index = 0;
    std::uint64_t offset = 0;
};
// The cursor of `s`, kept after its text; null for ASCII text and for short text, which walks
// fast from either end.
StrCursor* str_cursor(const StrObject& s);

} // namespace quorvane::value

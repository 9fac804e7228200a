// Helpers shared by the str method files: positions in code points over UTF-8 text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "objects/error.hpp"
#include "objects/str_object.hpp"
#include "text/code_point_walk.hpp"

namespace quorvane::eval::functions::methods {

// The byte offset of code point `index` of `s` (0 <= index <= length), walked from the nearer
// end and charged as a native loop over the text.
inline Result<std::size_t> byte_at(const Value& s, std::int64_t index) {
    text::CodePointWalk walk(value::str_view(s), value::str_length(s));
    return walk.offset(static_cast<std::uint64_t>(index));
}

// A new str of `text`; a `std::string` is a buffer the caller still holds (see
// value::make_str_from_buffer).
inline Result<Value> new_str(std::string_view text) {
    return value::make_str(text);
}
template <typename Buffer>
requires std::same_as<std::remove_cvref_t<Buffer>, std::string> Result<Value>
new_str(Buffer&& buffer) {
    return value::make_str(buffer);
}

// TypeError "{}must be str, not {}" style helpers: the argument when it is a str.
Result<const Value*> str_arg(const Value& v, std::string_view prefix);

// str.replace and bytes.replace: `text` with `replacement` in place of the first `count`
// occurrences of `old` (every one when count < 0), none when nothing matched. An empty `old`
// matches before each character (each code point when `code_points`, else each byte) and at
// the end. The result's size is checked against the memory limit before it is built.
Result<std::optional<std::string>> replace_text(std::string_view text, std::string_view old,
                                                std::string_view replacement, std::int64_t count,
                                                bool code_points);

// Case mapping and classification (ICU): the str methods of that family.
class MethodTable;
void add_str_case_methods(MethodTable& t);

// Encoding text: str.encode; the error handlers of Python's codecs.
Result<Value> encode_text(std::string_view text, std::string_view encoding,
                          std::string_view errors);
// Decoding bytes: bytes.decode.
Result<Value> decode_bytes(std::string_view bytes, std::string_view encoding,
                           std::string_view errors);

} // namespace quorvane::eval::functions::methods

// The quoted literal forms of text and bytes that repr() and ascii() give.
#pragma once

#include <string>
#include <string_view>

#include "objects/error.hpp"

namespace quorvane::text {

// repr(str): single quotes unless the text holds a single quote and no double quote; \\, the
// quote, \t, \n and \r escaped; other characters that are not printable (str.isprintable) as
// \xNN, \uNNNN or \UNNNNNNNN, lone surrogates included.
std::string repr_str(std::string_view utf8);
void append_repr_str(std::string& out, std::string_view utf8);
// The length of repr_str(utf8), found without making it.
std::size_t repr_str_size(std::string_view utf8);
// The quote repr_str chooses for the text, and the repr of (a piece of) the text between the
// quotes: a long text's repr is made piece by piece, cut between code points.
char repr_quote(std::string_view utf8);
void append_repr_str_body(std::string& out, std::string_view utf8, char quote);
std::size_t repr_str_body_size(std::string_view utf8, char quote);
// The first `most` characters of the repr of a str (or of bytes, when `bytes`), as CPython's
// "%.200R" shows a long value in a message, made without the repr of the whole.
std::string repr_head(std::string_view text, bool bytes, std::size_t most);
// ascii(): the repr `repr` of a value with every non-ASCII character escaped as \xNN, \uNNNN or
// \UNNNNNNNN. The result's size is held against the memory limit before it is built, and the
// walks charge the bytes they read.
Result<std::string> ascii_escaped(std::string_view repr);
// repr(bytes): b'...' with the same quote choice; bytes outside 0x20..0x7E as \xNN.
std::string repr_bytes(std::string_view bytes);
// bytearray's repr escapes a single quote whatever its quote (`bytearray`).
void append_repr_bytes(std::string& out, std::string_view bytes, bool bytearray = false);
std::size_t repr_bytes_size(std::string_view bytes);
// The repr of (a piece of) bytes between the quotes, which repr_quote chooses for bytes as well.
void append_repr_bytes_body(std::string& out, std::string_view bytes, char quote,
                            bool bytearray = false);
std::size_t repr_bytes_body_size(std::string_view bytes, char quote, bool bytearray = false);

} // namespace quorvane::text

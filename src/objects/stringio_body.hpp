// io.StringIO. Reading its buffer: positions count code points while the buffer stays
// UTF-8, so each read walks only to the byte offsets it needs.
#pragma once

#include <cstdint>
#include <string>

#include "objects/error.hpp"
#include "objects/value.hpp"

namespace quorvane::value {

struct StringIoBody : Object {
    std::string buf;
    std::uint64_t pos = 0; // in code points, as io.StringIO counts
    // A code point of the buffer and its byte offset, where the last read or write ended: the
    // next one walks on from there instead of from the start, so reading or writing a buffer
    // piece by piece costs its length once. A write or a truncation moves it to where it ended.
    std::uint64_t mark_cp = 0;
    std::uint64_t mark_at = 0;
    bool closed = false;
    // The newline argument: lines end at it ("" ends them at \r, \r\n or \n); written "\n"
    // becomes it. `translate` (newline None) makes every \r\n and \r written a "\n".
    std::string newline = "\n";
    bool translate = false;
    // The kinds of line end written so far (NEWLINE_* bits), kept in the modes that read every
    // kind as one (newline None or ""): what `newlines` reports.
    std::uint8_t seen_newlines = 0;
    static constexpr std::uint8_t NEWLINE_CR = 1, NEWLINE_LF = 2, NEWLINE_CRLF = 4;
    StringIoBody() : Object(ObjType::StringIO) {}
};

// A StringIO holding `initial`; charges the memory account first.
Result<Value> make_stringio(std::string initial = {});

// The byte offset of code point `cp` of the buffer, and whether the buffer is that long.
std::size_t stringio_offset(const StringIoBody& b, std::uint64_t cp, bool& inside);
// The byte offset `n` code points after byte offset `at`, or the end of the buffer.
std::size_t stringio_skip(const std::string& buf, std::size_t at, std::uint64_t n);

// ValueError "I/O operation on closed file" once the StringIO is closed.
Result<void> stringio_check_open(const StringIoBody& b);

// Text as the stream stores it, by its newline mode; the line ends it holds are noted.
std::string stringio_translate(StringIoBody& b, std::string_view text);

// The `newlines` attribute: None, one line end, or a tuple of those seen.
Result<Value> stringio_newlines(const StringIoBody& b);

// The next line from the position (at most `limit` characters when limit >= 0), the position
// moved past it; "" at the end; the closed check first.
Result<Value> stringio_readline(StringIoBody& b, std::int64_t limit);

} // namespace quorvane::value

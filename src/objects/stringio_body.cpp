/*
 * Holds a StringIO's text as UTF-8 and serves line reads, line-end translation and the report of
 * line ends seen. The stream position counts code points, so a read first turns it into a byte
 * offset, walking on from the stored mark where it can, and then moves position and mark together.
 * Translation notes the line ends as they arrive, and the newlines report is built from those
 * bits.
 */
#include "objects/stringio_body.hpp"

#include "objects/exception_value.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "runtime/memory.hpp"
#include "text/unicode.hpp"

namespace quorvane::value {

Result<Value> make_stringio(std::string initial) {
    // Charged for the text before taking it over. `initial` is stored as given: its line ends are
    // neither translated nor noted here.
    StringIoBody* b = QV_TRY(new_object<StringIoBody>(STR_BASE + initial.size()));
    b->buf = std::move(initial);
    return Value::adopt(Kind::StringIO, b);
}

std::size_t stringio_offset(const StringIoBody& b, std::uint64_t cp, bool& inside) {
    const std::string& buf = b.buf;
    std::size_t pos = 0;
    std::uint64_t n = 0;
    // The walk only goes forward, so a mark past `cp` is no help and counting restarts at 0. The
    // size test rejects a mark that lies beyond the buffer's end.
    if (b.mark_cp <= cp && b.mark_at <= buf.size()) {
        pos = b.mark_at;
        n = b.mark_cp;
    }
    // Code points are counted by their lead bytes, continuation bytes skipped.
    while (n < cp && pos < buf.size()) {
        ++pos;
        while (pos < buf.size() && (static_cast<unsigned char>(buf[pos]) & 0xC0) == 0x80) ++pos;
        ++n;
    }
    // The very end counts as inside: for "aé", `cp` 2 gives byte 3 and true, `cp` 3 gives byte 3
    // and false.
    inside = n == cp;
    return pos;
}

// `at` must be the first byte of a code point, or the rest of a split one is counted as a whole.
std::size_t stringio_skip(const std::string& buf, std::size_t at, std::uint64_t n) {
    for (; n > 0 && at < buf.size(); --n) {
        ++at;
        while (at < buf.size() && (static_cast<unsigned char>(buf[at]) & 0xC0) == 0x80) ++at;
    }
    return at;
}

Result<void> stringio_check_open(const StringIoBody& b) {
    if (b.closed) return raise_error(Exc::ValueError, "I/O operation on closed file");
    return {};
}

namespace {

// Notes the kinds of line end of `text`, each write's text taken whole (a \r at its end is one).
void note_newlines(StringIoBody& b, std::string_view text) {
    if (!b.translate && !b.newline.empty()) return;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            b.seen_newlines |= StringIoBody::NEWLINE_LF;
        } else if (text[i] == '\r') {
            const bool pair = i + 1 < text.size() && text[i + 1] == '\n';
            b.seen_newlines |= pair ? StringIoBody::NEWLINE_CRLF : StringIoBody::NEWLINE_CR;
            // Steps over the \n of a pair, which would otherwise be noted as a lone \n too.
            i += pair;
        }
    }
}

} // namespace

Result<Value> stringio_newlines(const StringIoBody& b) {
    QV_TRY(stringio_check_open(b));
    std::vector<Value> seen;
    // The tuple's order is fixed here, whatever order the line ends were written in.
    for (const auto& [bit, text] :
         {std::pair{StringIoBody::NEWLINE_CR, "\r"}, std::pair{StringIoBody::NEWLINE_LF, "\n"},
          std::pair{StringIoBody::NEWLINE_CRLF, "\r\n"}})
        if (b.seen_newlines & bit) seen.push_back(QV_TRY(make_str(text)));
    if (seen.empty()) return Value::none();
    if (seen.size() == 1) return seen[0];
    return make_tuple(std::move(seen));
}

std::string stringio_translate(StringIoBody& b, std::string_view text) {
    // Must run on the text as it came, since translation below leaves no \r to note.
    note_newlines(b, text);
    const bool widen = b.newline == "\r" || b.newline == "\r\n";
    if (!b.translate && !widen) return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (b.translate && c == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (widen && c == '\n') {
            // With newline "\r\n", "a\n" is stored as "a\r\n", and "a\r\n" as "a\r\r\n".
            out += b.newline;
        } else {
            out += c;
        }
    }
    return out;
}

Result<Value> stringio_readline(StringIoBody& b, std::int64_t limit) {
    QV_TRY(stringio_check_open(b));
    bool inside;
    const std::size_t at = stringio_offset(b, b.pos, inside);
    if (!inside) return make_str("");
    std::size_t end = at;
    std::uint64_t taken = 0;
    // A line of any length is walked with check points.
    ChunkWork work;
    while (end < b.buf.size() && (limit < 0 || taken < static_cast<std::uint64_t>(limit))) {
        // A failed check returns before position and mark change, so the line stays unread.
        QV_TRY(work.at(end - at));
        const char32_t c = unicode::decode(b.buf, end);
        ++taken;
        if (b.newline.empty() || b.newline == "\n" || b.newline == "\r\n") {
            // "\r\n" ends a line at its "\n"; "" also at a "\r" that no "\n" follows.
            if (c == '\n') break;
            if (b.newline.empty() && c == '\r') {
                const bool pair = end < b.buf.size() && b.buf[end] == '\n';
                if (!pair) break;
                // A pair counts as two characters: with limit 2, "a\r\nb" gives "a\r" and the next
                // read gives "\n".
                if (limit < 0 || taken < static_cast<std::uint64_t>(limit)) {
                    ++end;
                    ++taken;
                }
                break;
            }
        } else if (c == '\r') {
            break;
        }
    }
    b.pos += taken;
    b.mark_cp = b.pos;
    b.mark_at = end;
    return make_str_sized(std::string_view(b.buf).substr(at, end - at), taken);
}

} // namespace quorvane::value

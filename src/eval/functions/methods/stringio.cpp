// The methods of io.StringIO.
#include <algorithm>
#include <cmath>

#include "eval/api/core.hpp"
#include "eval/functions/methods/method_table.hpp"
#include "eval/iterate.hpp"
#include "numeric/bigint.hpp"
#include "objects/chainmap_view.hpp"
#include "objects/dict_body.hpp"
#include "objects/list_body.hpp"
#include "objects/spare_room.hpp"
#include "objects/str_object.hpp"
#include "objects/stringio_body.hpp"
#include "objects/tuple.hpp"
#include "objects/value_equal.hpp"
#include "runtime/symbol_names.hpp"
#include "text/unicode.hpp"
#include "types/types.hpp"

namespace quorvane::eval::functions::methods {

using value::raise_error;

namespace {

// io.StringIO. Positions count code points; the buffer stays UTF-8 and each call walks only
// to the byte offsets it needs.
value::StringIoBody& sio(const Value& v) {
    // The Value is const but the body it refers to is not, so methods change the stream through a
    // const self.
    return *v.as<value::StringIoBody>();
}

// The size argument of read, readline, readlines and truncate: `fallback` when absent or None.
Result<std::int64_t> size_arg(const Args& args, std::int64_t fallback) {
    // None and a missing argument mean the same, and the caller decides what: read passes -1 for
    // the rest of the buffer, truncate passes the current position.
    if (args.positional.empty() || args.positional[0].is_none()) return fallback;
    const Value& v = args.positional[0];
    if (!v.is(Kind::Int) && !v.is(Kind::Bool) && !v.is(Kind::BigInt))
        return raise_error(Exc::TypeError, fill("argument should be integer or None, not '{}'",
                                                value::type_name(v)));
    // A size past 64 bits is refused as CPython's index-sized conversion refuses it.
    if (v.is(Kind::BigInt)) return value::index_size_refused(Exc::OverflowError, v);
    return index_arg(v);
}

Result<void> check_open(const value::StringIoBody& b) {
    return value::stringio_check_open(b);
}

// Makes room in the buffer for `size` bytes before a write grows it. The new block is taken
// beside the old one, which the account holds, so it must fit in what the account has left; it
// doubles as a string would, but never past that room, so the capacity a write leaves unused
// never holds memory the account does not have.
Result<void> reserve_buffer(std::string& buf, std::size_t size) {
    // Room already reserved by an earlier write is used without a new allocation.
    if (size <= buf.capacity()) return {};
    std::uint64_t capacity = std::max<std::uint64_t>(size, 2 * buf.capacity());
    if (const value::Heap* h = value::current_heap()) {
        // The comparison keeps the unsigned subtraction from wrapping when the account is already
        // at or over its limit; the room is then 0.
        const std::uint64_t room = h->accounted() < h->limit() ? h->limit() - h->accounted() : 0;
        if (size > room) QV_TRY(value::check_room(size));
        // Growing a capacity of 100 to hold 120 bytes would ask for 200. With 150 bytes of room it
        // takes 150, and with 500 it takes the full 200.
        capacity = std::min(capacity, std::max<std::uint64_t>(size, room));
    }
    buf.reserve(capacity);
    return {};
}

Result<Value> sio_write(const Value& self, const Args& args) {
    const Value& s = *QV_TRY(one({"StringIO.write", 1, 1, Wording::Exact}, args));
    value::StringIoBody& b = sio(self);
    QV_TRY(check_open(b));
    if (!s.is(Kind::String))
        return raise_error(Exc::TypeError,
                           fill("string argument expected, got '{}'", value::type_name(s)));
    // stored owns the translated text, and the view taken from it must stay valid until the
    // replace below, so it is kept as a local.
    const std::string stored = value::stringio_translate(b, value::str_view(s));
    std::string_view text = stored;
    std::uint64_t length = stored.size() == value::str_view(s).size()
                               ? value::str_length(s)
                               : unicode::code_point_count(stored);
    bool inside;
    // b.pos counts code points while the buffer is edited in bytes. inside comes back false when
    // the position lies past the end of the text.
    std::size_t at = value::stringio_offset(b, b.pos, inside);
    std::uint64_t pad = 0;
    if (!inside) pad = b.pos - value::utf8_length(b.buf); // past the end: NUL characters
    // How much of the old text the new one overwrites, in bytes.
    std::size_t replaced = value::stringio_skip(b.buf, at, length) - at;
    // Computed without going below zero, since the values are unsigned. Writing "x" at position 5
    // of "ab" gives pad 3, replaced 0 and growth 4; writing "a" over a two-byte "é" gives growth
    // 0.
    std::uint64_t growth = pad + text.size() > replaced ? pad + text.size() - replaced : 0;
    // Both steps that can fail come before the first edit, so an error leaves the text and the
    // position as they were.
    QV_TRY(reserve_buffer(b.buf, b.buf.size() + growth));
    QV_TRY(value::charge_object(&b, growth));
    if (pad) b.buf.append(pad, '\0');
    b.buf.replace(at + pad, replaced, text);
    // Overwriting with fewer bytes shrinks the buffer, and the difference goes back to the
    // account: one byte when "a" replaces "é".
    if (text.size() < replaced) value::credit_object(&b, replaced - text.size());
    // The position moves by the length of the translated text. The mark then records the same
    // place twice, as a code point and as a byte offset, so both halves must be set together.
    b.pos += length;
    b.mark_cp = b.pos;
    b.mark_at = at + pad + text.size();
    // The result counts the characters the caller passed, which can differ from the distance moved
    // when translation changed the text.
    return Value::from_int(static_cast<std::int64_t>(value::str_length(s)));
}

Result<Value> sio_writelines(const Value& self, const Args& args) {
    const Value& lines = *QV_TRY(one({"_IOBase.writelines", 1, 1, Wording::Exact}, args));
    // Checked before the walk, so a closed stream raises even when there are no lines to write.
    QV_TRY(check_open(sio(self)));
    // Each line is written as it comes: a failing item leaves the earlier ones written.
    Walk walk = QV_TRY(Walk::start(lines));
    Value line;
    while (QV_TRY(walk.next_charged(line))) QV_TRY(sio_write(self, Args{{&line, 1}, {}}));
    return Value::none();
}

Result<Value> sio_getvalue(const Value& self, const Args& args) {
    QV_TRY(check({"StringIO.getvalue", 0, 0, Wording::Exact}, args));
    QV_TRY(check_open(sio(self)));
    // Gives the whole buffer; the position is neither consulted nor moved.
    return value::make_str(std::string_view(sio(self).buf));
}

Result<Value> sio_read(const Value& self, const Args& args) {
    QV_TRY(check({"StringIO.read", 0, 1, Wording::Expected}, args));
    value::StringIoBody& b = sio(self);
    QV_TRY(check_open(b));
    std::int64_t n = QV_TRY(size_arg(args, -1));
    bool inside;
    std::size_t at = value::stringio_offset(b, b.pos, inside);
    // Reading past the end yields an empty str and leaves the position where it is.
    if (!inside) return value::make_str("");
    const std::size_t end =
        n < 0 ? b.buf.size() : value::stringio_skip(b.buf, at, static_cast<std::uint64_t>(n));
    // The byte range is counted back into code points because fewer than n may have been left. In
    // "héllo", read(2) from the start takes bytes 0 to 3 and moves the position by 2.
    const std::uint64_t taken = value::utf8_length(std::string_view(b.buf).substr(at, end - at));
    b.pos += taken;
    b.mark_cp = b.pos;
    b.mark_at = end;
    return value::make_str_sized(std::string_view(b.buf).substr(at, end - at), taken);
}

Result<Value> sio_readline(const Value& self, const Args& args) {
    QV_TRY(check({"StringIO.readline", 0, 1, Wording::Expected}, args));
    std::int64_t n = QV_TRY(size_arg(args, -1));
    return value::stringio_readline(sio(self), n);
}

Result<Value> sio_readlines(const Value& self, const Args& args) {
    QV_TRY(check({"_IOBase.readlines", 0, 1, Wording::Expected}, args));
    // A positive hint stops the reading once more than that many characters have been read.
    const std::int64_t hint = QV_TRY(size_arg(args, -1));
    std::vector<Value> lines;
    std::uint64_t total = 0;
    // With a hint of 3 and the lines "ab\n" and "cd\n", the total is 3 after the first line, which
    // is not yet more than the hint, so the second is read as well. A hint of zero or less reads
    // to the end.
    while (hint <= 0 || total <= static_cast<std::uint64_t>(hint)) {
        Value line = QV_TRY(sio_readline(self, {}));
        // An empty str means the end was reached; a blank line still holds its newline and has
        // length 1.
        if (value::str_length(line) == 0) break;
        total += value::str_length(line);
        lines.push_back(std::move(line));
    }
    return value::make_list(std::move(lines));
}

Result<Value> sio_seek(const Value& self, const Args& args) {
    QV_TRY(check({"StringIO.seek", 1, 2, Wording::Expected}, args));
    value::StringIoBody& b = sio(self);
    QV_TRY(check_open(b));
    std::int64_t pos = QV_TRY(index_arg(args.positional[0]));
    std::int64_t whence = args.positional.size() > 1 ? QV_TRY(index_arg(args.positional[1])) : 0;
    if (whence == 0) {
        if (pos < 0) return raise_error(Exc::ValueError, fill("Negative seek position {}", pos));
        // A position past the end is accepted. Nothing is added to the buffer until a write fills
        // the gap with NUL characters.
        b.pos = static_cast<std::uint64_t>(pos);
    } else if (whence == 1 || whence == 2) {
        // Relative seeks accept only offset 0: whence 1 then keeps the position and whence 2 moves
        // it to the end, counted in code points.
        if (pos != 0) return raise_error(Exc::OSError, "Can't do nonzero cur-relative seeks");
        if (whence == 2) b.pos = value::utf8_length(b.buf);
    } else {
        return raise_error(Exc::ValueError,
                           fill("Invalid whence ({}, should be 0, 1 or 2)", whence));
    }
    return Value::from_int(static_cast<std::int64_t>(b.pos));
}

Result<Value> sio_tell(const Value& self, const Args& args) {
    QV_TRY(check({"StringIO.tell", 0, 0, Wording::Exact}, args));
    QV_TRY(check_open(sio(self)));
    return Value::from_int(static_cast<std::int64_t>(sio(self).pos));
}

Result<Value> sio_truncate(const Value& self, const Args& args) {
    QV_TRY(check({"StringIO.truncate", 0, 1, Wording::Expected}, args));
    value::StringIoBody& b = sio(self);
    QV_TRY(check_open(b));
    std::int64_t size = QV_TRY(size_arg(args, static_cast<std::int64_t>(b.pos)));
    if (size < 0) return raise_error(Exc::ValueError, fill("Negative size value {}", size));
    bool inside;
    std::size_t at = value::stringio_offset(b, static_cast<std::uint64_t>(size), inside);
    // A size at or past the end changes nothing, so truncate never lengthens the buffer. The
    // position is left alone too, even when it now lies beyond the text.
    if (at < b.buf.size()) {
        // The credit is computed before the resize, while the old size can still be read.
        value::credit_object(&b, b.buf.size() - at);
        b.buf.resize(at);
        value::give_back_room(b.buf);
        // The earlier mark may have pointed into the part just cut off, so it is moved to the new
        // end.
        b.mark_cp = static_cast<std::uint64_t>(size);
        b.mark_at = at;
    }
    return Value::from_int(size);
}

Result<Value> sio_close(const Value& self, const Args& args) {
    QV_TRY(check({"StringIO.close", 0, 0, Wording::Exact}, args));
    // There is no open check, so closing twice is harmless. Only the flag is set here; the buffer
    // stays in place.
    sio(self).closed = true;
    return Value::none();
}

// Named arrays are needed because a string literal cannot be a template argument, while an array
// with static storage can.
constexpr char READABLE[] = "StringIO.readable";
constexpr char WRITABLE[] = "StringIO.writable";
constexpr char SEEKABLE[] = "StringIO.seekable";

template <bool ANSWER, const char* NAME>
Result<Value> sio_answer(const Value& self, const Args& args) {
    QV_TRY(check({NAME, 0, 0, Wording::Exact}, args));
    // A closed stream raises here instead of answering.
    QV_TRY(check_open(sio(self)));
    return Value::from_bool(ANSWER);
}

} // namespace

// Binds the functions to the StringIO kind by method name. The last three entries are instances of
// one template that differ only in the name used for the argument check.
void add_stringio_methods(MethodTable& t) {
    t.add(Kind::StringIO, SYM_write, sio_write);
    t.add(Kind::StringIO, SYM_writelines, sio_writelines);
    t.add(Kind::StringIO, SYM_getvalue, sio_getvalue);
    t.add(Kind::StringIO, SYM_read, sio_read);
    t.add(Kind::StringIO, SYM_readline, sio_readline);
    t.add(Kind::StringIO, SYM_readlines, sio_readlines);
    t.add(Kind::StringIO, SYM_seek, sio_seek);
    t.add(Kind::StringIO, SYM_tell, sio_tell);
    t.add(Kind::StringIO, SYM_truncate, sio_truncate);
    t.add(Kind::StringIO, SYM_close, sio_close);
    t.add(Kind::StringIO, SYM_readable, sio_answer<true, READABLE>);
    t.add(Kind::StringIO, SYM_writable, sio_answer<true, WRITABLE>);
    t.add(Kind::StringIO, SYM_seekable, sio_answer<true, SEEKABLE>);
}

} // namespace quorvane::eval::functions::methods

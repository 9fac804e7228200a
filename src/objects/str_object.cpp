#include "objects/str_object.hpp"

#include <cstring>
#include <new>

#include "objects/one_char_str.hpp"
#include "runtime/block_cache.hpp"
#include "runtime/check_point.hpp"
#include "runtime/memory.hpp"

namespace quorvane::value {

std::uint64_t utf8_length(std::string_view utf8) {
    // Every byte but the continuation bytes (10xxxxxx) starts a code point; they are counted
    // eight at a time, a one in each byte lane that holds one (bit 7 set, bit 6 clear), the
    // lanes summed into bytes for up to 255 words, then into four 16-bit lanes added across by
    // a multiply: no population count, which a build for any x86-64 makes a library call.
    constexpr std::uint64_t LANES = 0x0101010101010101ull;
    const char* p = utf8.data();
    const std::size_t size = utf8.size();
    std::uint64_t n = size;
    std::size_t i = 0;
    while (i + 8 <= size) {
        std::uint64_t lanes = 0;
        for (int k = 0; k < 255 && i + 8 <= size; ++k, i += 8) {
            std::uint64_t w;
            std::memcpy(&w, p + i, 8);
            lanes += (w & ~(w << 1)) >> 7 & LANES;
        }
        constexpr std::uint64_t PAIRS = 0x00FF00FF00FF00FFull;
        lanes = (lanes & PAIRS) + (lanes >> 8 & PAIRS);
        n -= lanes * 0x0001000100010001ull >> 48;
    }
    for (; i < size; ++i) n -= (static_cast<unsigned char>(p[i]) & 0xC0) == 0x80;
    return n;
}

namespace {

// Non-ASCII text of at least this many bytes keeps a cursor.
constexpr std::uint64_t CURSOR_TEXT = 256;

bool keeps_cursor(std::uint64_t size, std::uint64_t length) {
    return size != length && size >= CURSOR_TEXT;
}

// Where the cursor of a str of `size` bytes starts: after its text and NUL, aligned.
std::size_t cursor_at(std::uint64_t size) {
    return (sizeof(StrObject) + size + 1 + alignof(StrCursor) - 1) & ~(alignof(StrCursor) - 1);
}

// The bytes of the block of a str of `size` bytes and `length` code points (its text, a
// terminating NUL, and the cursor of a long non-ASCII text).
std::size_t block_bytes(std::uint64_t size, std::uint64_t length) {
    if (keeps_cursor(size, length)) return cursor_at(size) + sizeof(StrCursor);
    return sizeof(StrObject) + size + 1;
}

// `held` bytes of a buffer stay beside the new str while it is made: charged with it, and
// credited once it is made.
[[gnu::always_inline]] inline Result<StrObject*>
new_str_in(Heap* h, std::uint64_t size, std::uint64_t length, std::uint64_t held = 0) {
    const std::uint64_t cost = STR_BASE + size;
    if (held > UINT64_MAX - cost) [[unlikely]]
        return std::unexpected(object_too_large());
    QV_TRY(charge_new_in(h, cost + held));
    void* raw = take_block(block_bytes(size, length));
    auto* s = new (raw) StrObject(size, length);
    s->data()[size] = '\0';
    if (keeps_cursor(size, length))
        new (reinterpret_cast<char*>(raw) + cursor_at(size)) StrCursor();
    record_new_in(h, s, cost);
    if (h && held) h->credit(held);
    return s;
}

Result<StrObject*> new_str(std::uint64_t size, std::uint64_t length, std::uint64_t held = 0) {
    return new_str_in(current_heap(), size, length, held);
}

// A buffer smaller than this is not held beside its str: its bytes are below what the
// estimate resolves, and most strs are made from such buffers.
constexpr std::uint64_t HELD_BUFFER = 4096;

// The code point of a one-character text of one or two bytes below U+0100, else -1.
int latin1_code_point(std::string_view utf8) {
    const auto lead = static_cast<unsigned char>(utf8[0]);
    if (utf8.size() == 1) return lead;
    if (utf8.size() == 2 && lead < 0xC4)
        return (lead & 0x1F) << 6 | (static_cast<unsigned char>(utf8[1]) & 0x3F);
    return -1;
}

// CPython keeps one str for each one-character latin-1 text, so stepping through text or
// indexing it makes no object and `s[0] is s[0]`. Here each heap keeps its own, made at first
// use: shared across interpreters, their counts would be written by several threads at once.
// They are charged to no account, as CPython's are part of no allocation of the program: at
// most 256 of them live, and the figure of a program that makes and drops them comes back.
[[gnu::noinline]] Result<Value> first_one_char(Heap* h, int code, std::string_view utf8) {
    QV_TRY(charge_new_in(h, 0));
    auto* s = new (take_block(block_bytes(utf8.size(), 1))) StrObject(utf8.size(), 1);
    std::memcpy(s->data(), utf8.data(), utf8.size());
    s->data()[utf8.size()] = '\0';
    record_new_in(h, s, 0);
    h->one_char_strs[code] = s;
    return Value::share(Kind::String, s);
}

// A str of its own. Out of line, so that the shared strs are answered without its frame.
[[gnu::noinline]] Result<Value> make_new_str(std::string_view utf8, std::uint64_t length,
                                             Kind kind) {
    StrObject* s = QV_TRY(new_str(utf8.size(), length));
    Value v = Value::adopt(kind, s);
    QV_TRY(copy_text_checked(s->data(), utf8));
    return v;
}

} // namespace

Result<Value> make_str_sized(std::string_view utf8, std::uint64_t length, Kind kind) {
    if (length == 1 && kind == Kind::String) {
        const int code = latin1_code_point(utf8);
        if (code >= 0) {
            if (Heap* h = current_heap()) {
                if (Object* s = made_one_char(h, static_cast<unsigned>(code))) [[likely]]
                    return Value::share(Kind::String, s);
                return first_one_char(h, code, utf8);
            }
        }
    }
    return make_new_str(utf8, length, kind);
}

Result<void> make_ascii_strs(std::span<const std::string_view> parts, Value* out) {
    Heap* h = current_heap();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string_view p = parts[i];
        if (p.size() == 1) {
            out[i] = QV_TRY(make_str_sized(p, 1));
            continue;
        }
        StrObject* s = QV_TRY(new_str_in(h, p.size(), p.size()));
        out[i] = Value::adopt(Kind::String, s);
        QV_TRY(copy_text_checked(s->data(), p));
    }
    return {};
}

Result<Value> make_str_from_buffer(const std::string& buffer, std::uint64_t length, Kind kind) {
    if (buffer.capacity() < HELD_BUFFER || length == 1)
        return make_str_sized(std::string_view(buffer), length, kind);
    StrObject* s = QV_TRY(new_str(buffer.size(), length, buffer.capacity()));
    Value v = Value::adopt(kind, s);
    QV_TRY(copy_text_checked(s->data(), buffer));
    return v;
}

Result<Value> make_str_for_writing(std::uint64_t size, std::uint64_t length) {
    return Value::adopt(Kind::String, QV_TRY(new_str(size, length)));
}

Result<Value> make_str(std::string_view utf8, Kind kind) {
    return make_str_sized(utf8, utf8_length(utf8), kind);
}

namespace {

// The smallest block of a str that grows in place: room for 63 bytes of text.
constexpr unsigned GROWN_SHIFT_LEAST = 7;

// The text bytes a grown block of 1 << shift bytes holds: after the header, before the NUL and
// the room of a cursor at the block's end (its place does not move as the text grows).
std::uint64_t grown_room(unsigned shift) {
    return (std::uint64_t{1} << shift) - sizeof(StrObject) - 1 - sizeof(StrCursor);
}

char* cursor_place(const StrObject& s) {
    auto* block = reinterpret_cast<char*>(const_cast<StrObject*>(&s));
    if (s.block_shift) return block + (std::size_t{1} << s.block_shift) - sizeof(StrCursor);
    return block + cursor_at(s.size);
}

// The appended text of `size` bytes and `length` code points is in place: the str shows it.
// A cursor kept already stays right, as the text before it is unchanged.
void show_appended(StrObject* s, std::uint64_t size, std::uint64_t length, bool had_cursor) {
    s->size = size;
    s->length = length;
    s->ascii = size == length;
    s->data()[size] = '\0';
    if (!had_cursor && keeps_cursor(size, length)) new (cursor_place(*s)) StrCursor();
}

// A new grown block for the text of `s` followed by `t`: the least power of two whose room
// holds both, so each new block at least doubles the last and the copies add up to twice the
// final text. The spare room is charged with the str; when it would not fit the memory limit
// (or one object's charge) the block fits the text alone, as the operator's new str would.
Result<Value> grown_copy(Heap* h, const StrObject* s, const StrObject* t) {
    const std::uint64_t size = s->size + t->size, length = s->length + t->length;
    unsigned shift = GROWN_SHIFT_LEAST;
    while (grown_room(shift) < size) ++shift;
    const std::uint64_t cost = STR_BASE + grown_room(shift);
    const bool spare =
        cost <= Object::MAX_CHARGE && cost <= h->limit() && h->accounted() <= h->limit() - cost;
    StrObject* g;
    if (spare) {
        QV_TRY(charge_new_in(h, cost));
        g = new (take_block(std::size_t{1} << shift)) StrObject(s->size, s->length);
        g->block_shift = static_cast<std::uint8_t>(shift);
        record_new_in(h, g, cost);
    } else {
        g = QV_TRY(new_str_in(h, size, length));
    }
    Value out = Value::adopt(Kind::String, g);
    QV_TRY(copy_text_checked(g->data(), s->view()));
    QV_TRY(copy_text_checked(g->data() + s->size, t->view()));
    show_appended(g, size, length, !spare && keeps_cursor(size, length));
    return out;
}

} // namespace

Result<bool> append_to_held_str(Value& held, const Value& text, std::uint32_t holders) {
    if (!held.is(Kind::String) || !text.is(Kind::String)) return false;
    auto* s = held.as<StrObject>();
    const auto* t = text.as<StrObject>();
    if (s->refs != holders || (s->flags & (OBJ_HASHED | OBJ_INTERNED | OBJ_HAS_ID)) ||
        s->symbol != 0 || s->size == 0 || t->size == 0)
        return false;
    Heap* h = current_heap();
    if (!h || heap_of(s) != h) return false;
    const std::uint64_t size = s->size + t->size;
    if (s->block_shift && size <= grown_room(s->block_shift)) {
        QV_TRY(copy_text_checked(s->data() + s->size, t->view()));
        show_appended(s, size, s->length + t->length, keeps_cursor(s->size, s->length));
        return true;
    }
    held = QV_TRY(grown_copy(h, s, t));
    return true;
}

void free_str(StrObject* s) {
    const std::size_t bytes =
        s->block_shift ? std::size_t{1} << s->block_shift : block_bytes(s->size, s->length);
    s->~StrObject();
    give_block(s, bytes);
}

StrCursor* str_cursor(const StrObject& s) {
    if (!keeps_cursor(s.size, s.length)) return nullptr;
    return std::launder(reinterpret_cast<StrCursor*>(cursor_place(s)));
}

std::uint64_t str_byte_offset(const StrObject& s, std::uint64_t index) {
    if (s.ascii) return index;
    const char* p = s.data();
    std::uint64_t pos = 0;
    for (std::uint64_t seen = 0; pos < s.size; ++pos) {
        if ((static_cast<unsigned char>(p[pos]) & 0xC0) == 0x80) continue;
        if (seen++ == index) return pos;
    }
    return s.size;
}

} // namespace quorvane::value

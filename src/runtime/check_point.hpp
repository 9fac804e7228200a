// A check point that charges nothing: for a native loop charged before it began whose steps
// are dear (a user check, a key function call), so it meets the time limit and cancellation
// within a few steps instead of at its end.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "runtime/memory.hpp"

namespace quorvane::value {

// Runs the time, memory and cancellation checks of the current run now.
inline Result<void> check_work() {
    const Heap* h = current_heap();
    if (!h || !h->operations) return {};
    *h->operations_check_at = std::min(*h->operations_check_at, *h->operations);
    return h->charge_operations(0);
}

// Steps between check points of such a loop.
inline constexpr std::size_t CHECKED_STEPS = 1024;

// The check point of step `i` of such a loop: every CHECKED_STEPS steps.
[[gnu::always_inline]] inline Result<void> check_step(std::size_t i) {
    if (i % CHECKED_STEPS != CHECKED_STEPS - 1) [[likely]]
        return {};
    return check_work();
}

// Bytes copied between two check points of a long copy of text: a fraction of a millisecond,
// page faults of a new block included.
inline constexpr std::size_t COPY_BYTES = std::size_t{1} << 20;

// Copies `from` to `to` in pieces of COPY_BYTES with a check point between two, so a copy of a
// long text that a script sized (a join, a format, a padding) meets the time limit and
// cancellation within a millisecond. Charges nothing: the copy's work is its caller's.
inline Result<void> copy_text_checked(char* to, std::string_view from) {
    std::size_t at = 0;
    while (from.size() - at > COPY_BYTES) {
        std::memcpy(to + at, from.data() + at, COPY_BYTES);
        at += COPY_BYTES;
        QV_TRY(check_work());
    }
    if (at < from.size()) std::memcpy(to + at, from.data() + at, from.size() - at);
    return {};
}

// A string of `n` bytes left unfilled, for a copy that writes them in pieces with check points
// (filling it first would touch every page unchecked). The count the callback is given may be
// the capacity allocated, larger than `n`, so it answers `n` itself.
inline std::string unfilled_text(std::size_t n) {
    std::string out;
    out.resize_and_overwrite(n, [n](char*, std::size_t) { return n; });
    return out;
}

// Makes room for `size` bytes in `out`, a buffer being built whose bytes are held against the
// memory limit rather than charged until it becomes its result, with `held` more bytes held
// beside it. It at least doubles, as appends grow a buffer, but never past the room the account
// has left: while the text moves, the old block and the new one are both held, so neither the
// account nor resident memory passes the limit. A size that room cannot hold is refused before
// anything is allocated. The text moves with check points.
Result<void> reserve_checked(std::string& out, std::size_t size, std::uint64_t held = 0);

// Bytes a walk that builds text keeps free in its buffer at each step (text_step), past the
// buffer's first COPY_BYTES: the pieces a step appends (the escaped repr of a short str, the
// digits of a big int) fit, so the buffer grows only through reserve_checked. A longer piece
// reserves its own room first.
inline constexpr std::size_t TEXT_STEP_ROOM = std::size_t{1} << 19;

// Keeps TEXT_STEP_ROOM bytes free in `out` past its first COPY_BYTES, grown as reserve_checked
// grows it, and holds the buffer with `held` more bytes against the memory limit in heap `h`.
Result<void> keep_text_room_in(const Heap* h, std::string& out, std::uint64_t held);

// The same at a check point of a builder that appends short pieces (a codec, a case mapping, an
// escape), in the current heap.
inline Result<void> keep_text_room(std::string& out, std::uint64_t held = 0) {
    const Heap* h = current_heap();
    return h ? keep_text_room_in(h, out, held) : Result<void>{};
}

// One step of a walk that builds text in `out` (a container's repr, a JSON text): an operation
// of the run, and room for the step's pieces, the buffer held against the memory limit beside
// `held` more bytes as it grows, so a small value whose text is huge fails before the text is
// built.
[[gnu::always_inline]] inline Result<void> text_step(const Heap* h, std::string& out,
                                                     std::uint64_t held = 0) {
    if (!h) return {};
    QV_TRY(charge_work_in(h, 1));
    const std::uint64_t bytes = out.capacity() + held;
    if (out.capacity() - out.size() >= TEXT_STEP_ROOM && bytes <= h->limit() &&
        h->accounted() <= h->limit() - bytes) [[likely]]
        return {};
    return keep_text_room_in(h, out, held);
}

// Keeps room for `more` bytes in `out`, grown as reserve_checked grows it: a builder that
// appends short pieces one at a time calls it before each, so its buffer never grows by itself.
[[gnu::always_inline]] inline Result<void> keep_room(std::string& out, std::size_t more,
                                                     std::uint64_t held = 0) {
    if (out.capacity() - out.size() >= more) [[likely]]
        return {};
    return reserve_checked(out, out.size() + more, held);
}

// append_text_checked past its in-line case.
[[gnu::noinline]] inline Result<void> append_text_across(std::string& out, std::string_view text) {
    if (out.size() + text.size() > out.capacity())
        QV_TRY(reserve_checked(out, out.size() + text.size()));
    for (;;) {
        const std::size_t room = COPY_BYTES - out.size() % COPY_BYTES;
        if (text.size() < room) break;
        out.append(text.data(), room);
        text.remove_prefix(room);
        QV_TRY(check_work());
    }
    out.append(text);
    return {};
}

// Appends `text` to `out` with a check point each time the size of `out` passes a multiple of
// COPY_BYTES: a text built of many appends meets them as a single long append does. A text that
// stays short of the first multiple is one append in line: most are.
[[gnu::always_inline]] inline Result<void> append_text_checked(std::string& out,
                                                               std::string_view text) {
    if (out.size() + text.size() < COPY_BYTES) [[likely]] {
        out.append(text);
        return {};
    }
    return append_text_across(out, text);
}

// Makes room for `text` in `out` before appending it, for a piece that may be long (a user
// repr, a name, the digits of a big int) in a walk of text_step steps.
inline Result<void> append_long_piece(std::string& out, std::string_view text) {
    if (out.size() + text.size() > out.capacity())
        QV_TRY(reserve_checked(out, out.size() + text.size()));
    return append_text_checked(out, text);
}

// Appends `n` copies of the byte `c` to `out`, with check points as `append_text_checked`.
inline Result<void> append_fill_checked(std::string& out, std::size_t n, char c) {
    if (out.size() + n > out.capacity()) QV_TRY(reserve_checked(out, out.size() + n));
    for (;;) {
        const std::size_t room = COPY_BYTES - out.size() % COPY_BYTES;
        if (n < room) break;
        out.append(room, c);
        n -= room;
        QV_TRY(check_work());
    }
    out.append(n, c);
    return {};
}

// Writes texts one after another into a block made for them (a joined str), with a check point
// each time the bytes written pass a multiple of COPY_BYTES.
class CheckedWriter {
public:
    explicit CheckedWriter(char* to) : at_(to) {}
    // A text that ends before the next multiple is one copy, inline: most texts are short.
    [[gnu::always_inline]] Result<void> write(std::string_view text) {
        if (text.size() < room_) [[likely]] {
            std::memcpy(at_, text.data(), text.size());
            at_ += text.size();
            room_ -= text.size();
            return {};
        }
        return write_across(text);
    }
    // Writes `n` copies of the byte `c`.
    Result<void> fill(std::size_t n, char c) {
        while (n >= room_) {
            std::memset(at_, c, room_);
            at_ += room_;
            n -= room_;
            room_ = COPY_BYTES;
            QV_TRY(check_work());
        }
        std::memset(at_, c, n);
        at_ += n;
        room_ -= n;
        return {};
    }

private:
    [[gnu::noinline]] Result<void> write_across(std::string_view text) {
        while (text.size() >= room_) {
            std::memcpy(at_, text.data(), room_);
            at_ += room_;
            text.remove_prefix(room_);
            room_ = COPY_BYTES;
            QV_TRY(check_work());
        }
        if (!text.empty()) std::memcpy(at_, text.data(), text.size());
        at_ += text.size();
        room_ -= text.size();
        return {};
    }

    char* at_;
    std::size_t room_ = COPY_BYTES;
};

} // namespace quorvane::value

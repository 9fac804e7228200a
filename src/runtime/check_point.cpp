#include "runtime/check_point.hpp"

namespace quorvane::value {

namespace {

std::uint64_t add_saturating(std::uint64_t a, std::uint64_t b) {
    return a > UINT64_MAX - b ? UINT64_MAX : a + b;
}

} // namespace

Result<void> reserve_checked(std::string& out, std::size_t size, std::uint64_t held) {
    if (size <= out.capacity()) return {};
    std::size_t capacity = std::max(size, 2 * out.capacity());
    if (const Heap* h = current_heap()) {
        // A long text's old block is held beside the new one while it moves; a short one's is
        // below what the estimate resolves.
        const std::uint64_t moving =
            add_saturating(held, out.capacity() >= COPY_BYTES ? out.capacity() : 0);
        const std::uint64_t needed = add_saturating(moving, size);
        if (needed > h->limit() || h->accounted() > h->limit() - needed) QV_TRY(check_room(needed));
        // The text is copied once more into the result it becomes, beside this buffer: room
        // past half of what the account has left could never be used.
        const std::uint64_t room = (h->limit() - h->accounted() - held) / 2;
        if (capacity > room) capacity = std::max<std::uint64_t>(size, room);
    }
    std::string grown;
    grown.reserve(capacity);
    for (std::string_view text = out; !text.empty();) {
        const std::size_t n = std::min(text.size(), COPY_BYTES);
        grown.append(text.data(), n);
        text.remove_prefix(n);
        if (!text.empty()) QV_TRY(check_work());
    }
    out.swap(grown);
    return {};
}

Result<void> keep_text_room_in(const Heap* h, std::string& out, std::uint64_t held) {
    // A short buffer grows by itself: its doubling is within a few COPY_BYTES of the limit.
    if (out.capacity() >= COPY_BYTES && out.capacity() - out.size() < TEXT_STEP_ROOM)
        QV_TRY(reserve_checked(out, out.size() + TEXT_STEP_ROOM, held));
    const std::uint64_t bytes = add_saturating(out.capacity(), held);
    if (bytes > h->limit() || h->accounted() > h->limit() - bytes) return check_room(bytes);
    return {};
}

} // namespace quorvane::value

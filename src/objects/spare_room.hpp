// The room a growable body keeps beyond its contents. The account charges a body by what it
// holds, so a body that shrank gives back most of the room it no longer uses: once its contents
// fill less than a quarter of it, the room is cut to twice the contents, as CPython's list cuts
// its places when it shrinks. A body emptied and kept then holds about what it is charged, and
// one that shrinks and grows by turns reallocates only at each doubling.
#pragma once

#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

namespace quorvane::value {

// Room below this many bytes is kept whatever the contents: a small body's buffer is about
// the size of its fixed part.
inline constexpr std::size_t KEPT_ROOM = 256;

template <typename Buffer>
[[gnu::always_inline]] inline bool room_is_sparse(const Buffer& b) {
    using Item = typename Buffer::value_type;
    return b.capacity() * sizeof(Item) > KEPT_ROOM && b.size() < b.capacity() / 4;
}

template <typename Item>
void cut_room(std::vector<Item>& items) {
    std::vector<Item> fit;
    // Never no room at all: a sort tells by the room whether its key changed the list.
    fit.reserve(items.size() ? items.size() * 2 : 1);
    fit.insert(fit.end(), std::make_move_iterator(items.begin()),
               std::make_move_iterator(items.end()));
    items.swap(fit);
}

inline void cut_room(std::string& bytes) {
    std::string fit;
    fit.reserve(bytes.size() * 2);
    fit.append(bytes);
    bytes.swap(fit);
}

// Call after any change that may have shrunk the body's contents.
template <typename Buffer>
[[gnu::always_inline]] inline void give_back_room(Buffer& b) {
    if (room_is_sparse(b)) [[unlikely]]
        cut_room(b);
}

} // namespace quorvane::value

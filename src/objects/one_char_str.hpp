// The read of a heap's shared one-character strs (str_object.cpp makes them), for the loops
// that step through text one character at a time.
#pragma once

#include "objects/object.hpp"
#include "runtime/memory.hpp"

namespace quorvane::value {

// The shared str of `code` (below U+0100) in heap `h` once it was made; null before, or with
// no heap, when make_str_sized makes it.
inline Object* made_one_char(const Heap* h, unsigned code) {
    return h ? h->one_char_strs[code] : nullptr;
}

} // namespace quorvane::value

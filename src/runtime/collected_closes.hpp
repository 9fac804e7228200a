// What the generators a collection left to be closed hold: the collector found them
// unreachable inside try or with statements and hands them to their interpreter, which closes
// them at the next statement (their finally blocks and __exit__ methods run first, as CPython
// finalizes such a generator). Until then they and all only they reach are garbage waiting for
// that close: charges may pass the heap's limit by as much, so a loop making such cycles at the
// limit runs on to the statement that frees them.
#pragma once

#include <cstdint>

namespace quorvane::value {

class Heap;

// Adds `bytes` to what `heap` holds for closes.
void hold_for_close(const Heap* heap, std::uint64_t bytes);
// What `heap` holds for closes (0 for any other heap).
std::uint64_t held_for_close(const Heap* heap);
// The closes are done: nothing is held for them.
void closes_done(const Heap* heap);

} // namespace quorvane::value

// The memory of small heap objects. Objects are made and dropped all the time (a tuple per
// loop step, a list per slice, a str per concatenation); their blocks, in classes of
// BLOCK_STEP bytes, are kept per thread for the next ones instead of going back to the
// allocator. A block freed on another thread than the one that made it joins that thread's
// spares. The memory account does not see this: an object is charged and credited by its
// kind's fixed sizes whether its block is new or kept.
#pragma once

#include <cstddef>

namespace quorvane::value {

// A block of at least `bytes`; `give_block` takes it back with the same `bytes`.
void* take_block(std::size_t bytes);
void give_block(void* p, std::size_t bytes) noexcept;

} // namespace quorvane::value

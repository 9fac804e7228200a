// Settling the block cache (block_cache.cpp) after a large graph of objects was dropped.
#pragma once

namespace quorvane::value {

// Puts the blocks given back since the last call in address order, after a large graph of
// objects was dropped (an interpreter's state): the next objects then reuse that memory in
// runs of neighbouring blocks, as they would use a newly carved run, instead of in the order
// the graph happened to be freed.
void settle_blocks() noexcept;

} // namespace quorvane::value

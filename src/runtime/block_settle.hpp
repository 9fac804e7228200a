// Settling the block cache (block_cache.cpp) after a large graph of objects was dropped.
#pragma once

namespace quorvane::value {

// Has the blocks given back since the last call put in address order, after a large graph of
// objects was dropped (an interpreter's state): the next objects then reuse that memory in
// runs of neighbouring blocks, as they would use a newly carved run, instead of in the order
// the graph happened to be freed. The sorting waits for the next block drawn from the depot,
// so a teardown that no allocation follows (the process ending) costs no sort.
void settle_blocks() noexcept;

} // namespace quorvane::value

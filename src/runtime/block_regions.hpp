// The memory the block cache carves its runs from (block_regions.cpp).
#pragma once

#include <cstddef>

namespace quorvane::value {

// `bytes` (a run of kept blocks, a few KiB at most) of memory that is never given back, aligned
// for any object. Runs are cut one after another from regions of REGION_BYTES, so building many
// live objects faults their memory in a huge page at a time where the system grants them.
void* take_run_memory(std::size_t bytes);

} // namespace quorvane::value

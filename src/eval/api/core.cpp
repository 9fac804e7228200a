/*
 * Refuses a request that would take the current heap past its limit; it charges nothing, and
 * without a heap every request passes.
 */
#include "eval/api/core.hpp"

namespace quorvane::eval {

Result<void> ensure_room(std::uint64_t bytes) {
    value::Heap* heap = value::current_heap();
    if (!heap) return {};
    // Testing `bytes` against the limit first keeps the subtraction from wrapping.
    if (bytes > heap->limit() || heap->accounted() > heap->limit() - bytes)
        return std::unexpected(value::memory_limit_error(
            bytes > UINT64_MAX - heap->accounted() ? UINT64_MAX : heap->accounted() + bytes,
            heap->limit()));
    return {};
}

} // namespace quorvane::eval

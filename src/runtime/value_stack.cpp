#include "runtime/value_stack.hpp"

#include <algorithm>

#include "runtime/memory.hpp"

namespace quorvane::state {

ValueStack::ValueStack() {
    blocks_.push_back(Block{std::make_unique_for_overwrite<std::byte[]>(FIRST_BLOCK), FIRST_BLOCK});
    enter_block(0);
}

std::byte* ValueStack::take_from_next_block(std::size_t bytes) {
    // The block after the current one, made (or made again, larger) when it cannot hold the
    // frame.
    const std::size_t next = block_ + 1;
    if (next < blocks_.size() && blocks_[next].size < bytes) drop_blocks_from(next);
    if (next == blocks_.size()) {
        const std::size_t size = std::max(bytes, std::min(2 * blocks_.back().size, MAX_BLOCK));
        blocks_.push_back(Block{std::make_unique_for_overwrite<std::byte[]>(size), size});
        if (heap_ && !heap_->charge(size)) {
            heap_->charge_unchecked(size);
            *check_at_ = 0;
        }
    }
    enter_block(next);
    std::byte* p = top_;
    top_ += bytes;
    return p;
}

void ValueStack::drop_blocks_from(std::size_t first) {
    if (heap_)
        for (std::size_t i = first; i < blocks_.size(); ++i) heap_->credit(blocks_[i].size);
    blocks_.resize(first);
}

void ValueStack::enter_block(std::size_t block) {
    // The blocks passed count whole below: a frame too large for the rest of a block takes the
    // next one, and that rest counts as used.
    while (block_ < block) below_ += blocks_[block_++].size;
    while (block_ > block) below_ -= blocks_[--block_].size;
    top_ = blocks_[block].data.get();
    end_ = top_ + blocks_[block].size;
}

} // namespace quorvane::state

// The stack of call frames' slots, one per interpreter: a call takes exactly the bytes its
// frame needs at the top and gives them back when it returns, so a call allocates nothing once
// the blocks exist. Calls nest strictly (a generator's frame lives in the generator), so the
// slots are released in the reverse order of taking. A frame never spans two blocks; blocks
// stay for later calls.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace quorvane::state {

class ValueStack {
public:
    // Where the top was before a frame was taken.
    struct Mark {
        std::size_t block;
        std::byte* top;
    };

    ValueStack();

    // `bytes` at the top, aligned for values; `mark` receives what `release` needs.
    std::byte* take(std::size_t bytes, Mark& mark) {
        mark = {block_, top_};
        if (static_cast<std::size_t>(end_ - top_) < bytes) [[unlikely]]
            return take_from_next_block(bytes);
        std::byte* p = top_;
        top_ += bytes;
        return p;
    }
    void release(const Mark& mark) {
        if (mark.block != block_) [[unlikely]]
            enter_block(mark.block);
        top_ = mark.top;
    }

private:
    struct Block {
        std::unique_ptr<std::byte[]> data;
        std::size_t size;
    };
    static constexpr std::size_t FIRST_BLOCK = 16 * 1024;

    std::byte* take_from_next_block(std::size_t bytes);
    void enter_block(std::size_t block);

    std::vector<Block> blocks_;
    std::size_t block_ = 0;
    std::byte* top_ = nullptr;
    std::byte* end_ = nullptr;
};

} // namespace quorvane::state

// The stack of call frames' slots, one per interpreter: a call takes exactly the bytes its
// frame needs at the top and gives them back when it returns, so a call allocates nothing once
// the blocks exist. Calls nest strictly (a generator's frame lives in the generator), so the
// slots are released in the reverse order of taking. A frame never spans two blocks; blocks
// stay for later calls of the run.
//
// Every block after the first is charged to the memory account when it is made and credited
// when it is dropped, so deep recursion through big frames meets the memory limit. Taking a
// frame cannot fail: a block that passes the limit is charged regardless and the run's next
// operation runs the checks, which fail it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace quorvane::value {
class Heap;
}

namespace quorvane::state {

class ValueStack {
public:
    // Where the top was before a frame was taken.
    struct Mark {
        std::size_t block;
        std::byte* top;
    };

    ValueStack();

    // The account new blocks are charged to, and the count at which the run's next checks
    // run, lowered to run them at once when a block passes the limit.
    void attach(value::Heap* heap, std::uint64_t* check_at) {
        heap_ = heap;
        check_at_ = check_at;
    }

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
            return_to_block(mark);
        top_ = mark.top;
    }

    // Drops (and credits) every block after the first: at the end of a run, when no frame is
    // taken.
    void trim() { drop_blocks_from(1); }

    // The bytes of the frames taken: what leaving every call gives back, slot by slot.
    std::size_t used_bytes() const {
        return below_ + static_cast<std::size_t>(top_ - blocks_[block_].data.get());
    }

private:
    // Gives a block's bytes back as make_block took them.
    struct BlockFree {
        std::size_t size;
        void operator()(std::byte* p) const;
    };
    struct Block {
        std::unique_ptr<std::byte[], BlockFree> data;
        std::size_t size;
    };
    static Block make_block(std::size_t size);
    static constexpr std::size_t FIRST_BLOCK = 16 * 1024;
    // Blocks double up to this size, so the charge stays close to what frames use.
    static constexpr std::size_t MAX_BLOCK = 2 * 1024 * 1024;
    static constexpr std::size_t SPARE_BYTES = 4 * 1024 * 1024;

    std::byte* take_from_next_block(std::size_t bytes);
    void enter_block(std::size_t block);
    // Back to the block of `mark`, from a later one: the blocks past the one after it and past
    // SPARE_BYTES more are dropped (and credited), so a recursion that unwinds gives back what
    // it took, and one that comes and goes keeps the blocks it takes again and again.
    void return_to_block(const Mark& mark);
    void drop_blocks_from(std::size_t first);

    std::vector<Block> blocks_;
    std::size_t block_ = 0;
    std::size_t below_ = 0; // the sizes of the blocks before the current one
    std::byte* top_ = nullptr;
    std::byte* end_ = nullptr;
    value::Heap* heap_ = nullptr;
    std::uint64_t* check_at_ = nullptr;
};

} // namespace quorvane::state

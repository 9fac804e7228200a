#include "runtime/value_stack.hpp"

#include <algorithm>

#include <sys/mman.h>

#include <cstdint>
#include <new>

#include "runtime/memory.hpp"

namespace quorvane::state {

namespace {

// Blocks from this size on are mapped: deep recursion fills them frame after frame, so their
// pages are made at once rather than at a fault each, and the largest are backed by huge pages,
// which fault once for each of them.
constexpr std::size_t MAPPED_BLOCK = 256 * 1024;
constexpr std::size_t HUGE_PAGE = 2 * 1024 * 1024;

// `size` bytes (a multiple of HUGE_PAGE) at an address aligned to HUGE_PAGE; null when the
// system refuses.
void* map_huge(std::size_t size) {
    void* p = mmap(nullptr, size + HUGE_PAGE, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) return nullptr;
    auto* raw = static_cast<std::byte*>(p);
    const auto address = reinterpret_cast<std::uintptr_t>(raw);
    const std::size_t head = (HUGE_PAGE - address % HUGE_PAGE) % HUGE_PAGE;
    if (head) munmap(raw, head);
    if (HUGE_PAGE - head) munmap(raw + head + size, HUGE_PAGE - head);
    madvise(raw + head, size, MADV_HUGEPAGE);
    return raw + head;
}

void* map_block(std::size_t size) {
    if (size % HUGE_PAGE == 0) return map_huge(size);
    void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
}

} // namespace

void ValueStack::BlockFree::operator()(std::byte* p) const {
    if (size >= MAPPED_BLOCK)
        munmap(p, size);
    else
        ::operator delete[](p);
}

ValueStack::Block ValueStack::make_block(std::size_t size) {
    if (size >= MAPPED_BLOCK) {
        void* p = map_block(size);
        if (!p) throw std::bad_alloc();
        return Block{std::unique_ptr<std::byte[], BlockFree>(static_cast<std::byte*>(p), {size}),
                     size};
    }
    return Block{std::unique_ptr<std::byte[], BlockFree>(new std::byte[size], {size}), size};
}

ValueStack::ValueStack() {
    blocks_.push_back(make_block(FIRST_BLOCK));
    enter_block(0);
}

std::byte* ValueStack::take_from_next_block(std::size_t bytes) {
    // The block after the current one, made (or made again, larger) when it cannot hold the
    // frame.
    const std::size_t next = block_ + 1;
    if (next < blocks_.size() && blocks_[next].size < bytes) drop_blocks_from(next);
    if (next == blocks_.size()) {
        const std::size_t size = std::max(bytes, std::min(2 * blocks_.back().size, MAX_BLOCK));
        blocks_.push_back(make_block(size));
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

void ValueStack::return_to_block(const Mark& mark) {
    enter_block(mark.block);
    std::size_t keep = mark.block + 2, spare = 0;
    while (keep < blocks_.size() && spare + blocks_[keep].size <= SPARE_BYTES)
        spare += blocks_[keep++].size;
    if (keep < blocks_.size()) drop_blocks_from(keep);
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

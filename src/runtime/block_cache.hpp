// The memory of small heap objects. Objects are made and dropped all the time (a tuple per
// loop step, a list per slice, a str per concatenation); their blocks, in classes of
// BLOCK_STEP bytes, are kept per thread for the next ones, and new ones are carved in runs
// (block_cache.cpp), so neither making nor dropping an object reaches the allocator. A block
// freed on another thread than the one that made it joins that thread's spares. The memory
// account does not see this: an object is charged and credited by its kind's fixed sizes
// whether its block is new or kept.
//
// Taking and giving back a kept block is inline: it is part of making and dropping every
// object. Only an empty or full class goes out of line.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quorvane::value {

// Classes step by BLOCK_STEP up to FINE_CLASSES of them (128 bytes), then by twice that up to
// KEPT_BYTES, so a function's record is kept while the shelves stay a few hundred bytes of the
// thread's static storage.
inline constexpr std::size_t BLOCK_STEP = 16;
inline constexpr std::size_t FINE_CLASSES = 8;
inline constexpr std::size_t BLOCK_CLASSES = 16;
inline constexpr std::uint32_t KEPT_PER_CLASS = 256;

struct KeptBlock {
    KeptBlock* next;
    // In the depot (block_cache.cpp), a batch's first block names the next batch, and its
    // second block, in a batch of more, the batch's count.
    union {
        KeptBlock* next_batch;
        std::size_t count;
    };
};
static_assert(sizeof(KeptBlock) <= BLOCK_STEP);

// The thread's kept blocks by class. The shelves open at the thread's first block (which
// registers what becomes of them as the thread ends, in block_cache.cpp) and close as it
// ends: a block given back after that bypasses them.
enum class ShelvesState : std::uint8_t { Unopened, Open, Closed };
struct BlockShelves {
    KeptBlock* head[BLOCK_CLASSES];
    std::uint32_t count[BLOCK_CLASSES];
    ShelvesState state;
};

// The shelves of the calling thread. Out of line: code on a generator's stack may continue on
// another thread after a suspension, and an inlined thread-local address could be reused
// across it.
BlockShelves& thread_shelves();

// The class of a block: BLOCK_CLASSES and above are not kept.
constexpr std::size_t block_class(std::size_t bytes) {
    return bytes <= FINE_CLASSES * BLOCK_STEP ? (bytes - 1) / BLOCK_STEP
                                              : FINE_CLASSES / 2 + (bytes - 1) / (2 * BLOCK_STEP);
}
// The bytes of a block of class `c`.
constexpr std::size_t class_bytes(std::size_t c) {
    return c < FINE_CLASSES ? (c + 1) * BLOCK_STEP : (c - FINE_CLASSES / 2 + 1) * 2 * BLOCK_STEP;
}
// The largest kept block: 384 bytes.
inline constexpr std::size_t KEPT_BYTES = class_bytes(BLOCK_CLASSES - 1);
static_assert(block_class(KEPT_BYTES) == BLOCK_CLASSES - 1 &&
              block_class(KEPT_BYTES + 1) == BLOCK_CLASSES && KEPT_BYTES == 384);

// The out-of-line halves: an empty class is refilled, a full one passes blocks on, shelves
// not open are opened (or, once the thread ends, bypassed); blocks too large to keep come
// from and go back to the allocator.
void* take_new_block(std::size_t bytes);
void give_block_back(void* p, std::size_t bytes) noexcept;

// A block of at least `bytes`; `give_block` takes it back with the same `bytes`.
inline void* take_block(std::size_t bytes) {
    const std::size_t c = block_class(bytes);
    if (c < BLOCK_CLASSES) [[likely]] {
        BlockShelves& shelves = thread_shelves();
        if (KeptBlock* b = shelves.head[c]) [[likely]] {
            shelves.head[c] = b->next;
            --shelves.count[c];
            return b;
        }
    }
    return take_new_block(bytes);
}

inline void give_block(void* p, std::size_t bytes) noexcept {
    const std::size_t c = block_class(bytes);
    BlockShelves& shelves = thread_shelves();
    if (c < BLOCK_CLASSES && shelves.count[c] < KEPT_PER_CLASS &&
        shelves.state == ShelvesState::Open) [[likely]] {
        auto* b = static_cast<KeptBlock*>(p);
        b->next = shelves.head[c];
        shelves.head[c] = b;
        ++shelves.count[c];
        return;
    }
    give_block_back(p, bytes);
}

// An allocator of blocks of the thread's cache, for the buffers of small containers that are
// made and dropped with their objects (attribute maps, set tables).
template <typename T>
struct BlockAllocator {
    using value_type = T;
    BlockAllocator() = default;
    template <typename U>
    BlockAllocator(const BlockAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(take_block(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { give_block(p, n * sizeof(T)); }
    friend bool operator==(const BlockAllocator&, const BlockAllocator&) { return true; }
};

} // namespace quorvane::value

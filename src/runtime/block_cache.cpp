#include "runtime/block_cache.hpp"

#include <cstdint>
#include <new>

namespace quorvane::value {

namespace {

constexpr std::size_t BLOCK_STEP = 16;
constexpr std::size_t BLOCK_CLASSES = 16; // blocks of up to 256 bytes are kept
constexpr std::uint32_t KEPT_PER_CLASS = 256;

struct KeptBlock {
    KeptBlock* next;
};

// The spares are plain memory: a block freed while the thread ends (after they are given
// back) is simply freed.
struct BlockCache {
    KeptBlock* head[BLOCK_CLASSES] = {};
    std::uint32_t count[BLOCK_CLASSES] = {};
    bool closed = false;

    ~BlockCache() {
        for (KeptBlock*& h : head) {
            while (KeptBlock* b = h) {
                h = b->next;
                ::operator delete(b);
            }
        }
        closed = true;
    }
};

thread_local BlockCache kept_blocks;

// The class of a block: BLOCK_CLASSES and above are not kept.
std::size_t block_class(std::size_t bytes) {
    return (bytes - 1) / BLOCK_STEP;
}

} // namespace

void* take_block(std::size_t bytes) {
    const std::size_t c = block_class(bytes);
    if (c >= BLOCK_CLASSES) return ::operator new(bytes);
    BlockCache& cache = kept_blocks;
    if (KeptBlock* b = cache.head[c]) {
        cache.head[c] = b->next;
        --cache.count[c];
        return b;
    }
    return ::operator new((c + 1) * BLOCK_STEP);
}

void give_block(void* p, std::size_t bytes) noexcept {
    const std::size_t c = block_class(bytes);
    BlockCache& cache = kept_blocks;
    if (c < BLOCK_CLASSES && !cache.closed && cache.count[c] < KEPT_PER_CLASS) {
        auto* b = static_cast<KeptBlock*>(p);
        b->next = cache.head[c];
        cache.head[c] = b;
        ++cache.count[c];
        return;
    }
    ::operator delete(p);
}

} // namespace quorvane::value

#include "parser/arena.hpp"

#include <algorithm>
#include <cstdlib>

namespace quorvane::ast {

namespace {
// A small tree takes one small chunk; a large one's chunks grow to LAST_CHUNK, a size the
// allocator still serves from its heap.
constexpr std::size_t FIRST_CHUNK = 2 * 1024;
constexpr std::size_t LAST_CHUNK = 64 * 1024;
constexpr std::size_t HEADER = alignof(std::max_align_t) > sizeof(void*) ? alignof(std::max_align_t)
                                                                         : sizeof(void*);
} // namespace

Arena::~Arena() {
    while (chunks_) {
        Chunk* next = chunks_->next;
        std::free(chunks_);
        chunks_ = next;
    }
}

void* Arena::allocate_slow(std::size_t bytes, std::size_t align) {
    chunk_bytes_ = chunk_bytes_ ? std::min(2 * chunk_bytes_, LAST_CHUNK) : FIRST_CHUNK;
    const std::size_t size = std::max(chunk_bytes_, bytes + align + HEADER);
    auto* chunk = static_cast<Chunk*>(std::malloc(size));
    if (!chunk) throw std::bad_alloc();
    chunk->next = chunks_;
    chunks_ = chunk;
    reserved_ += size;
    chunk_ = reinterpret_cast<char*>(chunk) + HEADER;
    capacity_ = size - HEADER;
    used_ = 0;
    return allocate(bytes, align);
}

} // namespace quorvane::ast

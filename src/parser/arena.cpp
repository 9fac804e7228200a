#include "parser/arena.hpp"

#include <cstdlib>

namespace quorvane::ast {

namespace {
constexpr std::size_t CHUNK_SIZE = 64 * 1024;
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
    std::size_t size = bytes + align > CHUNK_SIZE - HEADER ? bytes + align + HEADER : CHUNK_SIZE;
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

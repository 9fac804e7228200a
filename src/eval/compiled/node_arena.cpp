#include "eval/compiled/node_arena.hpp"

#include <algorithm>
#include <cstdint>
#include <new>

namespace quorvane::eval::compiled {

namespace {
// A tree of one small function takes one small chunk; a large program's chunks grow to
// LAST_CHUNK, a size the allocator still serves from its heap.
constexpr std::size_t FIRST_CHUNK = 2 * 1024;
constexpr std::size_t LAST_CHUNK = 64 * 1024;
} // namespace

NodeArena::~NodeArena() {
    while (last_) {
        Chunk* previous = last_->previous;
        ::operator delete(last_);
        last_ = previous;
    }
}

void* NodeArena::allocate_in_new_chunk(std::size_t bytes, std::size_t align) {
    chunk_bytes_ = chunk_bytes_ ? std::min(2 * chunk_bytes_, LAST_CHUNK) : FIRST_CHUNK;
    const std::size_t size = std::max(chunk_bytes_, sizeof(Chunk) + bytes + align);
    auto* chunk = static_cast<Chunk*>(::operator new(size));
    chunk->previous = last_;
    last_ = chunk;
    next_ = reinterpret_cast<char*>(chunk + 1);
    end_ = reinterpret_cast<char*>(chunk) + size;
    return allocate(bytes, align);
}

} // namespace quorvane::eval::compiled

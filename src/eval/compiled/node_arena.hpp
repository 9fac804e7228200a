// The memory of one tree's compiled nodes: chunks that grow, handed out in the order the
// compiler asks. A body's nodes and the arrays of their operands and statements lie together,
// in the order they were compiled, wherever the allocator had room when the body was first
// called; and they are freed with the tree.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quorvane::eval::compiled {

class NodeArena {
public:
    NodeArena() = default;
    NodeArena(const NodeArena&) = delete;
    NodeArena& operator=(const NodeArena&) = delete;
    ~NodeArena();

    void* allocate(std::size_t bytes, std::size_t align) {
        const auto at = (reinterpret_cast<std::uintptr_t>(next_) + align - 1) & ~(align - 1);
        if (at + bytes > reinterpret_cast<std::uintptr_t>(end_)) [[unlikely]]
            return allocate_in_new_chunk(bytes, align);
        next_ = reinterpret_cast<char*>(at + bytes);
        return reinterpret_cast<void*>(at);
    }

private:
    void* allocate_in_new_chunk(std::size_t bytes, std::size_t align);

    struct Chunk {
        Chunk* previous;
    };
    Chunk* last_ = nullptr;
    char* next_ = nullptr;
    char* end_ = nullptr;
    std::size_t chunk_bytes_ = 0; // of the last chunk
};

} // namespace quorvane::eval::compiled

// A bump allocator for the nodes of one tree: the syntax tree, and the compiled nodes of its
// bodies. Requests are handed out in the order they come, so nodes made together lie together.
// Chunks start small and double up to a limit, so a small tree takes little. Syntax nodes are
// trivially destructible, so the tree is freed chunk by chunk without walking it (and without
// a deep native stack).
#pragma once

#include <cstddef>
#include <cstring>
#include <new>
#include <string_view>
#include <type_traits>
#include <utility>

namespace quorvane::ast {

// A read-only view of `size` elements stored in the arena.
template <typename T>
struct Span {
    T* data = nullptr;
    std::uint32_t size = 0;

    T* begin() const { return data; }
    T* end() const { return data + size; }
    T& operator[](std::size_t i) const { return data[i]; }
    bool empty() const { return size == 0; }
};

class Arena {
public:
    Arena() = default;
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;
    ~Arena();

    void* allocate(std::size_t bytes, std::size_t align = alignof(std::max_align_t)) {
        std::size_t at = (used_ + align - 1) & ~(align - 1);
        if (at + bytes > capacity_) return allocate_slow(bytes, align);
        used_ = at + bytes;
        return chunk_ + at;
    }

    template <typename T, typename... Args>
    T* make(Args&&... args) {
        static_assert(std::is_trivially_destructible_v<T>);
        return ::new (allocate(sizeof(T), alignof(T))) T{std::forward<Args>(args)...};
    }

    template <typename T>
    Span<T> copy(const T* items, std::size_t count) {
        static_assert(std::is_trivially_copyable_v<T>);
        if (count == 0) return {};
        T* out = static_cast<T*>(allocate(sizeof(T) * count, alignof(T)));
        std::memcpy(static_cast<void*>(out), items, sizeof(T) * count);
        return Span<T>{out, static_cast<std::uint32_t>(count)};
    }

    std::string_view copy_text(std::string_view text) {
        if (text.empty()) return {};
        char* out = static_cast<char*>(allocate(text.size(), 1));
        std::memcpy(out, text.data(), text.size());
        return {out, text.size()};
    }

    // What the chunks hold but the room left in the last one.
    std::size_t bytes_used() const { return reserved_ - (capacity_ - used_); }

private:
    void* allocate_slow(std::size_t bytes, std::size_t align);

    struct Chunk {
        Chunk* next;
    };
    Chunk* chunks_ = nullptr;
    char* chunk_ = nullptr;
    std::size_t used_ = 0;
    std::size_t capacity_ = 0;
    std::size_t reserved_ = 0;
    std::size_t chunk_bytes_ = 0; // of the last chunk
};

} // namespace quorvane::ast

// The arena of a tree's syntax and compiled nodes: every request aligned and apart from the others,
// the chunks growing past their first size, and requests larger than any chunk served whole.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "parser/arena.hpp"

using quorvane::ast::Arena;

TEST(Arena, RequestsAreAlignedAndDoNotOverlap) {
    Arena arena;
    struct Taken {
        unsigned char* p;
        std::size_t bytes;
    };
    std::vector<Taken> taken;
    // Sizes and alignments mixed as the compiler asks them, enough to fill several chunks.
    for (std::size_t i = 0; i < 4000; ++i) {
        const std::size_t bytes = 1 + (i * 37) % 200;
        const std::size_t align = std::size_t{1} << (i % 5);
        auto* p = static_cast<unsigned char*>(arena.allocate(bytes, align));
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(p) % align, 0u);
        std::memset(p, static_cast<int>(i & 0xff), bytes);
        taken.push_back({p, bytes});
    }
    for (std::size_t i = 0; i < taken.size(); ++i) {
        for (std::size_t b = 0; b < taken[i].bytes; ++b)
            ASSERT_EQ(taken[i].p[b], static_cast<unsigned char>(i & 0xff)) << i;
    }
}

TEST(Arena, ServesARequestLargerThanAnyChunk) {
    Arena arena;
    arena.allocate(24, 8);
    const std::size_t big = 1 << 20;
    auto* p = static_cast<unsigned char*>(arena.allocate(big, 16));
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u);
    std::memset(p, 0xab, big);
    auto* after = static_cast<unsigned char*>(arena.allocate(8, 8));
    EXPECT_TRUE(after + 8 <= p || after >= p + big);
}

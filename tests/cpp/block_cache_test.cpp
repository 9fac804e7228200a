// The block cache after settling: blocks given back in a scattered order are reused in address
// order, holes among kept blocks wait until their pages empty, none lost and none handed out
// twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include "runtime/block_cache.hpp"
#include "runtime/block_settle.hpp"

using quorvane::value::give_block;
using quorvane::value::settle_blocks;
using quorvane::value::take_block;

TEST(BlockCache, SettledBlocksComeBackInAddressOrder) {
    // A thread of its own, so its shelves start empty.
    std::thread([] {
        constexpr std::size_t BYTES = 48;
        constexpr std::size_t COUNT = 6000; // more than a small interpreter leaves
        std::vector<void*> taken;
        for (std::size_t i = 0; i < COUNT; ++i) taken.push_back(take_block(BYTES));
        std::shuffle(taken.begin(), taken.end(), std::mt19937(7));
        for (void* p : taken) give_block(p, BYTES);
        settle_blocks();
        std::vector<std::uintptr_t> again;
        for (std::size_t i = 0; i < COUNT; ++i)
            again.push_back(reinterpret_cast<std::uintptr_t>(take_block(BYTES)));
        EXPECT_TRUE(std::is_sorted(again.begin(), again.end()));
        EXPECT_EQ(std::set<std::uintptr_t>(again.begin(), again.end()).size(), COUNT);
        for (std::uintptr_t p : again) give_block(reinterpret_cast<void*>(p), BYTES);
    }).join();
}

TEST(BlockCache, HolesAmongKeptBlocksWaitUntilTheirPagesEmpty) {
    // Every eighth block given back while the others stay: new blocks come from elsewhere, not
    // from the holes among the kept ones. Once their neighbours are given back too, the holes
    // come back with them, none lost.
    std::thread([] {
        constexpr std::size_t BYTES = 64;
        constexpr std::size_t COUNT = 48000; // holes enough to settle at the next draw
        std::vector<void*> kept;
        std::set<std::uintptr_t> holes;
        for (std::size_t i = 0; i < COUNT; ++i) {
            void* p = take_block(BYTES);
            if (i % 8 == 0) {
                holes.insert(reinterpret_cast<std::uintptr_t>(p));
            } else {
                kept.push_back(p);
            }
        }
        for (std::uintptr_t p : holes) give_block(reinterpret_cast<void*>(p), BYTES);
        std::size_t reused = 0;
        for (std::size_t i = 0; i < holes.size(); ++i) {
            void* p = take_block(BYTES);
            kept.push_back(p);
            reused += holes.count(reinterpret_cast<std::uintptr_t>(p));
        }
        // The shelf's own spares are taken first, as they are still cached.
        EXPECT_LT(reused, holes.size() / 20);
        for (void* p : kept) give_block(p, BYTES);
        settle_blocks();
        std::vector<void*> again;
        std::size_t back = 0;
        while (back < holes.size() - reused && again.size() < 4 * COUNT) {
            void* p = take_block(BYTES);
            again.push_back(p);
            back += holes.count(reinterpret_cast<std::uintptr_t>(p));
        }
        EXPECT_EQ(back, holes.size() - reused);
        for (void* p : again) give_block(p, BYTES);
    }).join();
}

TEST(BlockCache, BlocksPassedByEndedThreadsAreDrawnOnceEach) {
    constexpr std::size_t BYTES = 232;
    constexpr std::size_t COUNT = 5000; // many batches passed while giving, the rest at the end
    std::set<std::uintptr_t> given;
    std::thread([&] {
        std::vector<void*> taken;
        for (std::size_t i = 0; i < COUNT; ++i) taken.push_back(take_block(BYTES));
        for (void* p : taken) {
            given.insert(reinterpret_cast<std::uintptr_t>(p));
            give_block(p, BYTES);
        }
    }).join();
    // Another thread takes blocks until each given one came back: none twice.
    std::thread([&] {
        std::vector<void*> again;
        std::set<std::uintptr_t> drawn;
        std::size_t back = 0;
        while (back < COUNT && again.size() < 4 * COUNT) {
            void* p = take_block(BYTES);
            again.push_back(p);
            ASSERT_TRUE(drawn.insert(reinterpret_cast<std::uintptr_t>(p)).second);
            back += given.count(reinterpret_cast<std::uintptr_t>(p));
        }
        EXPECT_EQ(back, COUNT);
        for (void* p : again) give_block(p, BYTES);
    }).join();
}

TEST(BlockCache, NewBlocksOfThreadsAtOnceNeverOverlap) {
    // Threads carving new runs of every class at once, past several regions of memory: each
    // fills its blocks with its own pattern, and every byte still holds it once all are taken.
    constexpr std::size_t THREADS = 4;
    constexpr std::size_t PER_CLASS = 800;
    std::vector<std::thread> threads;
    std::vector<char> intact(THREADS, 0);
    for (std::size_t t = 0; t < THREADS; ++t) {
        threads.emplace_back([t, &intact] {
            std::vector<std::pair<unsigned char*, std::size_t>> taken;
            for (std::size_t i = 0; i < PER_CLASS; ++i) {
                for (std::size_t bytes = 16; bytes <= quorvane::value::KEPT_BYTES; bytes += 16) {
                    auto* p = static_cast<unsigned char*>(take_block(bytes));
                    std::fill(p, p + bytes, static_cast<unsigned char>(t + 1));
                    taken.emplace_back(p, bytes);
                }
            }
            bool same = true;
            for (auto [p, bytes] : taken)
                same =
                    same && std::all_of(p, p + bytes, [t](unsigned char c) { return c == t + 1; });
            intact[t] = same;
            for (auto [p, bytes] : taken) give_block(p, bytes);
        });
    }
    for (std::thread& th : threads) th.join();
    for (std::size_t t = 0; t < THREADS; ++t) EXPECT_TRUE(intact[t]) << "thread " << t;
}

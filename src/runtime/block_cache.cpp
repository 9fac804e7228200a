#include "runtime/block_cache.hpp"
#include "runtime/block_regions.hpp"
#include "runtime/block_settle.hpp"

#include <algorithm>
#include <atomic>
#include <bit>
#include <memory>
#include <mutex>
#include <new>

namespace quorvane::value {

namespace {
constinit thread_local BlockShelves kept_blocks{};
} // namespace

BlockShelves& thread_shelves() {
    return kept_blocks;
}

namespace {

// Blocks of the kept classes are carved from runs of BATCH blocks, cut one after another from
// regions of memory that are never given back (block_regions.cpp), so the first block of a new
// object seldom leaves the thread. A run's blocks cannot be freed apart, so they never go back: a
// class holding KEPT_PER_CLASS spares passes half of them to the depot, as a thread that ends
// passes all of its own, and threads draw on the depot before carving new runs (but not on blocks
// of sparse pages, see SPARSE_PAGE_BYTES). The memory of small objects stays with the process at
// its peak, ready for the next objects.
constexpr std::uint32_t BATCH = 32;

// Settling waits until this many blocks were passed to the depot: a small interpreter's
// blocks stay on the thread's shelves, where the next objects take them while still cached.
constexpr std::size_t SETTLE_FROM = 4096;

// Each class's blocks are kept in batches, each a chain of blocks ending in null, as they were
// passed: a thread draws a whole batch without walking it (a walk would wait on a miss for
// each block). Its list starts with the batches of the `unsettled` blocks passed since the
// last settling, in the order they came; behind them are batches of BATCH blocks in address
// order.
// `settle_due` is set by settle_blocks and cleared by the first thread to draw from the depot
// after it, which does the settling: a process that drops its last interpreter never sorts.
struct Depot {
    std::mutex lock;
    KeptBlock* head[BLOCK_CLASSES] = {};
    std::size_t unsettled[BLOCK_CLASSES] = {};
    // Batches of blocks that lay on sparse pages when last settled (see SPARSE_PAGE_BYTES):
    // drawn by no new object, settled again with the next blocks of their class.
    KeptBlock* sparse[BLOCK_CLASSES] = {};
    std::size_t sparse_count[BLOCK_CLASSES] = {};
    std::atomic<bool> settle_due{false};
};

Depot& depot() {
    // Never destroyed: blocks may be given back while the process ends.
    static Depot* d = new Depot();
    return *d;
}

std::size_t batch_count(const KeptBlock* first) {
    return first->next ? first->next->count : 1;
}

// Makes the chain of the `n` blocks `first` .. `last` a batch ahead of `below`.
void make_batch(KeptBlock* first, KeptBlock* last, std::size_t n, KeptBlock* below) {
    last->next = nullptr;
    if (n > 1) first->next->count = n;
    first->next_batch = below;
}

// Moves the first `n` (at least one) blocks of the thread's shelf of class `c` to the depot.
void pass_to_depot(BlockShelves& shelves, std::size_t c, std::uint32_t n) {
    KeptBlock* first = shelves.head[c];
    KeptBlock* last = first;
    for (std::uint32_t i = 1; i < n; ++i) last = last->next;
    shelves.head[c] = last->next;
    shelves.count[c] -= n;
    Depot& d = depot();
    std::lock_guard<std::mutex> guard(d.lock);
    make_batch(first, last, n, d.head[c]);
    d.head[c] = first;
    d.unsettled[c] += n;
}

// Passes the thread's spare blocks to the depot as the thread ends and closes its shelves.
struct ShelvesOwner {
    ~ShelvesOwner() {
        BlockShelves& shelves = thread_shelves();
        for (std::size_t c = 0; c < BLOCK_CLASSES; ++c) {
            if (shelves.count[c]) pass_to_depot(shelves, c, shelves.count[c]);
        }
        shelves.state = ShelvesState::Closed;
    }
};

// Opens the thread's shelves at its first block; false once the thread is ending.
bool open_shelves() {
    BlockShelves& shelves = thread_shelves();
    if (shelves.state == ShelvesState::Unopened) {
        static thread_local ShelvesOwner owner;
        shelves.state = ShelvesState::Open;
    }
    return shelves.state == ShelvesState::Open;
}

// A class whose unsettled blocks reach this many (and the sparse ones) is settled before its
// next draw. Blocks given back in bulk while other objects stay (a large temporary dropped
// while earlier interpreters keep their state) come back in the order their shelves passed
// them, mixed with the memory of every earlier round; settled, they come back by page.
constexpr std::size_t SETTLE_CLASS_FROM = 4096;

enum class Draw { Drawn, Empty, Unsettled };

// The depot's first batch of class `c` onto the thread's empty shelf (a shelf holds any batch:
// batches come from shelves or are BATCH blocks); Unsettled, drawing nothing, when `may_settle`
// and the class is due to be settled first.
Draw draw_from_depot(BlockShelves& shelves, std::size_t c, bool may_settle) {
    Depot& d = depot();
    std::lock_guard<std::mutex> guard(d.lock);
    if (may_settle && d.unsettled[c] >= std::max(SETTLE_CLASS_FROM, d.sparse_count[c]))
        return Draw::Unsettled;
    KeptBlock* first = d.head[c];
    if (!first) return Draw::Empty;
    const std::size_t n = batch_count(first);
    d.head[c] = first->next_batch;
    d.unsettled[c] -= std::min(d.unsettled[c], n);
    shelves.head[c] = first;
    shelves.count[c] = static_cast<std::uint32_t>(n);
    return Draw::Drawn;
}

// A new run of BATCH blocks of class `c` onto the thread's empty shelf.
void carve_run(BlockShelves& shelves, std::size_t c) {
    const std::size_t size = class_bytes(c);
    char* run = static_cast<char*>(take_run_memory(BATCH * size));
    KeptBlock* head = nullptr;
    for (std::uint32_t i = BATCH; i-- > 0;) {
        auto* b = reinterpret_cast<KeptBlock*>(run + i * size);
        b->next = head;
        head = b;
    }
    shelves.head[c] = head;
    shelves.count[c] = BATCH;
}

// A block of class `c` for a thread whose shelves have closed: from the depot, or the
// allocator's own block, freed as any block too large to keep.
KeptBlock* block_while_ending(std::size_t c) {
    Depot& d = depot();
    std::lock_guard<std::mutex> guard(d.lock);
    KeptBlock* b = d.head[c];
    if (!b) return nullptr;
    const std::size_t n = batch_count(b);
    if (n == 1) {
        d.head[c] = b->next_batch;
    } else {
        // The rest of its batch is a batch of its own.
        KeptBlock* rest = b->next;
        rest->next_batch = b->next_batch;
        if (n > 2) rest->next->count = n - 1;
        d.head[c] = rest;
    }
    if (d.unsettled[c]) --d.unsettled[c];
    return b;
}

// Sorts `n` blocks by address: a radix sort on the address bits above the block step, in
// passes of RADIX_BITS from the lowest, through a second array. Ten thousands of blocks sort
// several times faster than by comparisons; comparisons serve when the addresses span too
// many bits or the second array cannot be had.
void sort_by_address(KeptBlock** order, std::size_t n) noexcept {
    constexpr unsigned RADIX_BITS = 11;
    constexpr unsigned MAX_PASSES = 4;
    constexpr std::size_t SHIFT = std::countr_zero(BLOCK_STEP);
    auto [low, high] = std::minmax_element(order, order + n);
    const auto base = reinterpret_cast<std::uintptr_t>(*low);
    const std::uintptr_t span = (reinterpret_cast<std::uintptr_t>(*high) - base) >> SHIFT;
    const unsigned passes = (std::bit_width(span) + RADIX_BITS - 1) / RADIX_BITS;
    std::unique_ptr<KeptBlock*[]> other;
    if (passes <= MAX_PASSES) other.reset(new (std::nothrow) KeptBlock*[n]);
    if (!other) {
        std::sort(order, order + n);
        return;
    }
    KeptBlock** from = order;
    KeptBlock** to = other.get();
    auto key = [base](KeptBlock* b) {
        return (reinterpret_cast<std::uintptr_t>(b) - base) >> SHIFT;
    };
    for (unsigned pass = 0; pass < passes; ++pass) {
        const unsigned shift = pass * RADIX_BITS;
        std::size_t start[std::size_t(1) << RADIX_BITS] = {};
        for (std::size_t i = 0; i < n; ++i)
            ++start[(key(from[i]) >> shift) & ((1u << RADIX_BITS) - 1)];
        std::size_t at = 0;
        for (std::size_t& s : start) {
            const std::size_t count = s;
            s = at;
            at += count;
        }
        for (std::size_t i = 0; i < n; ++i)
            to[start[(key(from[i]) >> shift) & ((1u << RADIX_BITS) - 1)]++] = from[i];
        std::swap(from, to);
    }
    if (from != order) std::copy(from, from + n, order);
}

constexpr std::size_t LANES = 16;

// Moves blocks of the batches of `list` into `order` from `n` on, whole batches while they
// fit in `room` and `limit` blocks are not yet taken; returns the new count. The blocks lie
// scattered and each names the next, so the chains of LANES batches are walked side by side:
// their misses overlap instead of waiting in turn.
std::size_t take_batches(KeptBlock*& list, std::size_t limit, std::size_t room, KeptBlock** order,
                         std::size_t n) {
    KeptBlock* batch = list;
    const std::size_t from = n;
    for (;;) {
        KeptBlock* lane[LANES];
        std::size_t at[LANES];
        std::size_t lanes = 0;
        while (lanes < LANES && batch && n - from < limit && n + batch_count(batch) <= room) {
            lane[lanes] = batch;
            at[lanes++] = n;
            n += batch_count(batch);
            batch = batch->next_batch;
        }
        if (lanes == 0) break;
        for (bool walking = true; walking;) {
            walking = false;
            for (std::size_t i = 0; i < lanes; ++i) {
                if (KeptBlock* b = lane[i]) {
                    order[at[i]++] = b;
                    lane[i] = b->next;
                    walking = true;
                }
            }
        }
    }
    list = batch;
    return n;
}

// Links `order[0 .. n)` (`n` above 0) into batches of BATCH blocks in their order; returns the
// last batch, whose next batch the caller sets.
KeptBlock* link_batches(KeptBlock** order, std::size_t n) {
    std::size_t last = 0;
    for (std::size_t at = 0; at < n; at += BATCH) {
        const std::size_t end = std::min<std::size_t>(n, at + BATCH);
        for (std::size_t i = at; i + 1 < end; ++i) order[i]->next = order[i + 1];
        make_batch(order[at], order[end - 1], end - at, end < n ? order[end] : nullptr);
        last = at;
    }
    return order[last];
}

// A page of memory on which free blocks of a class make up less than this many bytes is
// sparse: objects made in its holes would lie among older objects, a page for every few of
// them, and a walk over a new container's items would miss the cache and the page tables at
// nearly every item. Such blocks are left aside, and new objects take dense pages or fresh
// memory; they come back once enough neighbours are freed (the objects about them are
// dropped, an interpreter goes), at a later settling. Blocks left aside fill under a quarter
// of each page that holds them.
constexpr std::uintptr_t PAGE_BYTES = 4096;
constexpr std::size_t SPARSE_PAGE_BYTES = PAGE_BYTES / 4;

// Moves the blocks of sparse pages of the sorted `order[0 .. n)` to `sparse`, keeping the order
// of both parts; returns how many stay.
std::size_t split_sparse(KeptBlock** order, std::size_t n, std::size_t block_bytes,
                         KeptBlock** sparse, std::size_t& sparse_n) {
    std::size_t kept = 0;
    sparse_n = 0;
    for (std::size_t at = 0; at < n;) {
        const std::uintptr_t page = reinterpret_cast<std::uintptr_t>(order[at]) / PAGE_BYTES;
        std::size_t end = at + 1;
        while (end < n && reinterpret_cast<std::uintptr_t>(order[end]) / PAGE_BYTES == page) ++end;
        const bool few = (end - at) * block_bytes < SPARSE_PAGE_BYTES;
        for (; at < end; ++at) (few ? sparse[sparse_n++] : order[kept++]) = order[at];
    }
    return kept;
}

// Puts the unsettled and the sparse blocks of class `c` in address order, the blocks of dense
// pages ahead in the depot, those of sparse pages aside. They are taken off the depot's lists
// to be sorted outside the lock; blocks passed meanwhile stay ahead of them, unsettled.
void settle_class(std::size_t c) noexcept {
    Depot& d = depot();
    std::size_t n;
    {
        std::lock_guard<std::mutex> guard(d.lock);
        n = d.unsettled[c] + d.sparse_count[c];
    }
    if (n < 2) return;
    std::unique_ptr<KeptBlock*[]> order(new (std::nothrow) KeptBlock*[n]);
    std::unique_ptr<KeptBlock*[]> sparse(new (std::nothrow) KeptBlock*[n]);
    if (!order || !sparse) return;
    {
        std::lock_guard<std::mutex> guard(d.lock);
        // The unsettled blocks fill the first batches. Draws while the lock was free may have
        // taken some, and passes added others: whole batches are taken while the array holds
        // them.
        const std::size_t room = n;
        n = take_batches(d.head[c], d.unsettled[c], room, order.get(), 0);
        d.unsettled[c] -= std::min(d.unsettled[c], n);
        const std::size_t unsettled = n;
        n = take_batches(d.sparse[c], d.sparse_count[c], room, order.get(), n);
        d.sparse_count[c] -= std::min(d.sparse_count[c], n - unsettled);
    }
    if (n == 0) return;
    sort_by_address(order.get(), n);
    std::size_t sparse_n = 0;
    n = split_sparse(order.get(), n, class_bytes(c), sparse.get(), sparse_n);
    // Linked outside the lock; the last batches' next batches are set once it is held.
    KeptBlock* last_sparse = sparse_n ? link_batches(sparse.get(), sparse_n) : nullptr;
    KeptBlock* last = n ? link_batches(order.get(), n) : nullptr;
    std::lock_guard<std::mutex> guard(d.lock);
    if (last_sparse) {
        last_sparse->next_batch = d.sparse[c];
        d.sparse[c] = sparse[0];
        d.sparse_count[c] += sparse_n;
    }
    if (!last) return;
    // Behind the batches passed meanwhile.
    KeptBlock** link = &d.head[c];
    for (std::size_t passed = 0; passed < d.unsettled[c] && *link; link = &(*link)->next_batch)
        passed += batch_count(*link);
    last->next_batch = *link;
    *link = order[0];
}

} // namespace

void* take_new_block(std::size_t bytes) {
    const std::size_t c = block_class(bytes);
    if (c >= BLOCK_CLASSES) return ::operator new(bytes);
    BlockShelves& shelves = thread_shelves();
    if (!open_shelves()) {
        if (KeptBlock* b = block_while_ending(c)) return b;
        // A run of one block: blocks of the kept classes never go back to the allocator.
        return ::operator new(class_bytes(c));
    }
    if (depot().settle_due.load(std::memory_order_relaxed) &&
        depot().settle_due.exchange(false, std::memory_order_relaxed)) {
        for (std::size_t k = 0; k < BLOCK_CLASSES; ++k) settle_class(k);
    }
    Draw drawn = draw_from_depot(shelves, c, true);
    if (drawn == Draw::Unsettled) {
        settle_class(c);
        drawn = draw_from_depot(shelves, c, false);
    }
    if (drawn == Draw::Empty) carve_run(shelves, c);
    KeptBlock* b = shelves.head[c];
    shelves.head[c] = b->next;
    --shelves.count[c];
    return b;
}

void settle_blocks() noexcept {
    Depot& d = depot();
    {
        std::lock_guard<std::mutex> guard(d.lock);
        std::size_t unsettled = 0;
        for (std::size_t c = 0; c < BLOCK_CLASSES; ++c) unsettled += d.unsettled[c];
        if (unsettled < SETTLE_FROM) return;
    }
    BlockShelves& shelves = thread_shelves();
    if (shelves.state == ShelvesState::Open) {
        for (std::size_t c = 0; c < BLOCK_CLASSES; ++c)
            if (shelves.count[c]) pass_to_depot(shelves, c, shelves.count[c]);
    }
    d.settle_due.store(true, std::memory_order_relaxed);
}

void give_block_back(void* p, std::size_t bytes) noexcept {
    const std::size_t c = block_class(bytes);
    if (c >= BLOCK_CLASSES) {
        ::operator delete(p);
        return;
    }
    auto* b = static_cast<KeptBlock*>(p);
    BlockShelves& shelves = thread_shelves();
    if (!open_shelves()) {
        Depot& d = depot();
        std::lock_guard<std::mutex> guard(d.lock);
        make_batch(b, b, 1, d.head[c]);
        d.head[c] = b;
        return;
    }
    if (shelves.count[c] >= KEPT_PER_CLASS) pass_to_depot(shelves, c, KEPT_PER_CLASS / 2);
    b->next = shelves.head[c];
    shelves.head[c] = b;
    ++shelves.count[c];
}

} // namespace quorvane::value

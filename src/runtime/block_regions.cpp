#include "runtime/block_regions.hpp"

#include <sys/mman.h>

#include <algorithm>
#include <mutex>
#include <new>

namespace quorvane::value {

namespace {

// Runs are cut from regions mapped REGION_BYTES at a time, and a region's pages are made
// resident POPULATE_BYTES ahead of the runs cut, in one call, instead of by a fault at the first
// touch of each: building many live objects spends a fraction of the time in the kernel.
// Resident memory runs ahead of what the blocks hold by less than POPULATE_BYTES. (Huge pages
// would take fewer steps still, but the system may stall to compact memory for each.)
constexpr std::size_t REGION_BYTES = std::size_t(2) << 20;
constexpr std::size_t POPULATE_BYTES = std::size_t(256) << 10;

struct Regions {
    std::mutex lock;
    char* next = nullptr;
    char* end = nullptr;
    char* populated = nullptr; // the end of the resident part of the region
};

Regions& regions() {
    // Never destroyed: its memory holds blocks until the process ends.
    static Regions* r = new Regions();
    return *r;
}

// A fresh region, or null when the system has no more to map.
char* map_region() {
    void* region =
        mmap(nullptr, REGION_BYTES, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return region == MAP_FAILED ? nullptr : static_cast<char*>(region);
}

// Makes the pages of `bytes` at `at` resident; where the system cannot, they fault in as they
// are touched.
void populate(char* at, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
    madvise(at, bytes, MADV_POPULATE_WRITE);
#else
    (void)at;
    (void)bytes;
#endif
}

} // namespace

void* take_run_memory(std::size_t bytes) {
    bytes = (bytes + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1);
    Regions& r = regions();
    {
        std::lock_guard<std::mutex> guard(r.lock);
        if (static_cast<std::size_t>(r.end - r.next) < bytes && bytes <= REGION_BYTES) {
            if (char* region = map_region()) {
                r.next = r.populated = region;
                r.end = region + REGION_BYTES;
            }
        }
        if (static_cast<std::size_t>(r.end - r.next) >= bytes) {
            void* run = r.next;
            r.next += bytes;
            if (r.next > r.populated) {
                const std::size_t step = std::min<std::size_t>(POPULATE_BYTES, r.end - r.populated);
                populate(r.populated, step);
                r.populated += step;
            }
            return run;
        }
    }
    // No region to cut it from: the allocator's own memory, never given back either.
    return ::operator new(bytes);
}

} // namespace quorvane::value

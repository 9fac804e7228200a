// The memory of generator expressions' frames, kept per thread for the next one: a frame freed
// on another thread than the one that made it joins that thread's spares.
#include <new>

#include "eval/functions/generator_frame.hpp"

namespace quorvane::value {

namespace {

// A few suffice: only generator expressions alive at once need one each. The spares are
// plain memory in a fixed array, so a frame freed while the thread ends (after the spares are
// given back) is simply freed.
struct SpareFrames {
    static constexpr std::size_t CAPACITY = 16;
    void* blocks[CAPACITY];
    std::size_t count = 0;
    bool closed = false;
    ~SpareFrames() {
        while (count > 0) ::operator delete(blocks[--count]);
        closed = true;
    }
};

thread_local SpareFrames spares;

} // namespace

void* ExpressionGeneratorFrame::operator new(std::size_t size) {
    if (size == sizeof(ExpressionGeneratorFrame) && spares.count > 0)
        return spares.blocks[--spares.count];
    return ::operator new(size);
}

void ExpressionGeneratorFrame::operator delete(void* p, std::size_t size) {
    if (size == sizeof(ExpressionGeneratorFrame) && !spares.closed &&
        spares.count < SpareFrames::CAPACITY) {
        spares.blocks[spares.count++] = p;
        return;
    }
    ::operator delete(p);
}

} // namespace quorvane::value

// The memory of generator expressions' frames, kept per thread for the next one: a frame freed
// on another thread than the one that made it joins that thread's spares.
#include <new>
#include <vector>

#include "eval/functions/generator_frame.hpp"

namespace quorvane::value {

namespace {

// A few suffice: only generator expressions alive at once need one each.
constexpr std::size_t SPARE_FRAMES = 16;

struct SpareFrames {
    std::vector<void*> blocks;
    ~SpareFrames() {
        for (void* p : blocks) ::operator delete(p);
    }
};

thread_local SpareFrames spares;

} // namespace

void* ExpressionGeneratorFrame::operator new(std::size_t size) {
    if (size == sizeof(ExpressionGeneratorFrame) && !spares.blocks.empty()) {
        void* p = spares.blocks.back();
        spares.blocks.pop_back();
        return p;
    }
    return ::operator new(size);
}

void ExpressionGeneratorFrame::operator delete(void* p, std::size_t size) {
    if (size == sizeof(ExpressionGeneratorFrame) && spares.blocks.size() < SPARE_FRAMES) {
        spares.blocks.push_back(p);
        return;
    }
    ::operator delete(p);
}

} // namespace quorvane::value

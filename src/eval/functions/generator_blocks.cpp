// The memory of generator objects and of generator expressions' frames, kept per thread for the
// next ones (programs make many, one after another): a block freed on another thread than the
// one that made it joins that thread's spares.
#include <new>

#include "eval/functions/generator_frame.hpp"

namespace quorvane::value {

namespace {

// A few blocks of one size suffice: only the generators alive at once need one each. The spares
// are plain memory in a fixed array, so a block freed while the thread ends (after the spares
// are given back) is simply freed.
template <std::size_t SIZE>
struct Spares {
    static constexpr std::size_t CAPACITY = 16;
    void* blocks[CAPACITY];
    std::size_t count = 0;
    bool closed = false;
    ~Spares() {
        while (count > 0) ::operator delete(blocks[--count]);
        closed = true;
    }
    void* take(std::size_t size) {
        if (size == SIZE && count > 0) return blocks[--count];
        return ::operator new(size);
    }
    void give_back(void* p, std::size_t size) {
        if (size == SIZE && !closed && count < CAPACITY) {
            blocks[count++] = p;
            return;
        }
        ::operator delete(p);
    }
};

thread_local Spares<sizeof(ExpressionGeneratorFrame)> spare_frames;
thread_local Spares<sizeof(GeneratorObject)> spare_objects;

} // namespace

void* ExpressionGeneratorFrame::operator new(std::size_t size) {
    return spare_frames.take(size);
}

void ExpressionGeneratorFrame::operator delete(void* p, std::size_t size) {
    spare_frames.give_back(p, size);
}

void* GeneratorObject::operator new(std::size_t size) {
    return spare_objects.take(size);
}

void GeneratorObject::operator delete(void* p, std::size_t size) {
    spare_objects.give_back(p, size);
}

} // namespace quorvane::value

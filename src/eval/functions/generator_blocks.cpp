// The memory of generator objects, of their frames and of the levels of resumable bodies, kept
// per thread for the next ones (programs make many, one after another): a block freed on
// another thread than the one that made it joins that thread's spares.
#include <new>
#include <utility>

#include "eval/functions/generator_frame.hpp"

namespace quorvane::eval::functions {

namespace {

// Blocks of one size. A few suffice: only the generators alive at once need one each.
struct Spares {
    static constexpr std::size_t CAPACITY = 16;
    void* blocks[CAPACITY];
    std::size_t count = 0;
    void* take(std::size_t size) { return count > 0 ? blocks[--count] : ::operator new(size); }
    void give_back(void* p) {
        if (count < CAPACITY)
            blocks[count++] = p;
        else
            ::operator delete(p);
    }
    ~Spares() {
        while (count > 0) ::operator delete(blocks[--count]);
    }
};

// Resumable bodies mostly stop inside one to three statements.
constexpr std::uint32_t SPARE_LEVELS_UP_TO = 3;

struct ThreadSpares {
    Spares objects, frames, expression_frames;
    Spares levels[SPARE_LEVELS_UP_TO + 1];
};

// Made at the first use on a thread and freed as it ends; a block freed after that is simply
// freed.
thread_local ThreadSpares* spares = nullptr;
thread_local bool thread_ended = false;

struct SparesOwner {
    ~SparesOwner() {
        thread_ended = true;
        delete std::exchange(spares, nullptr);
    }
};

ThreadSpares* thread_spares() {
    if (spares || thread_ended) [[likely]]
        return spares;
    static thread_local SparesOwner owner;
    spares = new ThreadSpares();
    return spares;
}

void* take(Spares ThreadSpares::*pool, std::size_t size) {
    ThreadSpares* t = thread_spares();
    return t ? (t->*pool).take(size) : ::operator new(size);
}

void give_back(Spares ThreadSpares::*pool, void* p) {
    if (ThreadSpares* t = thread_spares())
        (t->*pool).give_back(p);
    else
        ::operator delete(p);
}

} // namespace

ResumeLevels make_levels(std::uint32_t count) {
    const std::size_t size = count * sizeof(ResumeLevel);
    ThreadSpares* t = count <= SPARE_LEVELS_UP_TO ? thread_spares() : nullptr;
    void* raw = t ? t->levels[count].take(size) : ::operator new(size);
    auto* levels = static_cast<ResumeLevel*>(raw);
    std::uninitialized_default_construct_n(levels, count);
    return ResumeLevels(levels, GiveBackLevels{count});
}

void GiveBackLevels::operator()(ResumeLevel* levels) const {
    for (std::uint32_t i = count; i-- > 0;) std::destroy_at(&levels[i]);
    ThreadSpares* t = count <= SPARE_LEVELS_UP_TO ? thread_spares() : nullptr;
    if (t)
        t->levels[count].give_back(levels);
    else
        ::operator delete(levels);
}

} // namespace quorvane::eval::functions

namespace quorvane::value {

using eval::functions::ThreadSpares;

void* GeneratorObject::operator new(std::size_t size) {
    if (size != sizeof(GeneratorObject)) return ::operator new(size);
    return eval::functions::take(&ThreadSpares::objects, size);
}

void GeneratorObject::operator delete(void* p, std::size_t size) {
    if (size != sizeof(GeneratorObject)) return ::operator delete(p);
    eval::functions::give_back(&ThreadSpares::objects, p);
}

void* GeneratorFrame::operator new(std::size_t size) {
    if (size != sizeof(GeneratorFrame)) return ::operator new(size);
    return eval::functions::take(&ThreadSpares::frames, size);
}

void GeneratorFrame::operator delete(void* p, std::size_t size) {
    if (size != sizeof(GeneratorFrame)) return ::operator delete(p);
    eval::functions::give_back(&ThreadSpares::frames, p);
}

void* ExpressionGeneratorFrame::operator new(std::size_t size) {
    if (size != sizeof(ExpressionGeneratorFrame)) return ::operator new(size);
    return eval::functions::take(&ThreadSpares::expression_frames, size);
}

void ExpressionGeneratorFrame::operator delete(void* p, std::size_t size) {
    if (size != sizeof(ExpressionGeneratorFrame)) return ::operator delete(p);
    eval::functions::give_back(&ThreadSpares::expression_frames, p);
}

} // namespace quorvane::value

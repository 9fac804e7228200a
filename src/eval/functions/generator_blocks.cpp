// The memory of generator objects, of their frames and of the levels of resumable bodies, kept
// per thread for the next ones (programs make many, one after another): a block freed on
// another thread than the one that made it joins that thread's spares.
#include <new>
#include <utility>

#include "eval/functions/generator_frame.hpp"
#include "runtime/thread_spares.hpp"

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

struct GeneratorSpares {
    Spares objects, frames, expression_frames;
    Spares levels[SPARE_LEVELS_UP_TO + 1];
};

GeneratorSpares* thread_spares() {
    return value::ThreadSpares<GeneratorSpares>::get();
}

void* take(Spares GeneratorSpares::*pool, std::size_t size) {
    GeneratorSpares* t = thread_spares();
    return t ? (t->*pool).take(size) : ::operator new(size);
}

void give_back(Spares GeneratorSpares::*pool, void* p) {
    if (GeneratorSpares* t = thread_spares())
        (t->*pool).give_back(p);
    else
        ::operator delete(p);
}

} // namespace

ResumeLevels make_levels(std::uint32_t count) {
    const std::size_t size = count * sizeof(ResumeLevel);
    GeneratorSpares* t = count <= SPARE_LEVELS_UP_TO ? thread_spares() : nullptr;
    void* raw = t ? t->levels[count].take(size) : ::operator new(size);
    auto* levels = static_cast<ResumeLevel*>(raw);
    std::uninitialized_default_construct_n(levels, count);
    return ResumeLevels(levels, GiveBackLevels{count});
}

void GiveBackLevels::operator()(ResumeLevel* levels) const {
    for (std::uint32_t i = count; i-- > 0;) std::destroy_at(&levels[i]);
    GeneratorSpares* t = count <= SPARE_LEVELS_UP_TO ? thread_spares() : nullptr;
    if (t)
        t->levels[count].give_back(levels);
    else
        ::operator delete(levels);
}

} // namespace quorvane::eval::functions

namespace quorvane::value {

using eval::functions::GeneratorSpares;

void* GeneratorObject::operator new(std::size_t size) {
    if (size != sizeof(GeneratorObject)) return ::operator new(size);
    return eval::functions::take(&GeneratorSpares::objects, size);
}

void GeneratorObject::operator delete(void* p, std::size_t size) {
    if (size != sizeof(GeneratorObject)) return ::operator delete(p);
    eval::functions::give_back(&GeneratorSpares::objects, p);
}

void* GeneratorFrame::operator new(std::size_t size) {
    if (size != sizeof(GeneratorFrame)) return ::operator new(size);
    return eval::functions::take(&GeneratorSpares::frames, size);
}

void GeneratorFrame::operator delete(void* p, std::size_t size) {
    if (size != sizeof(GeneratorFrame)) return ::operator delete(p);
    eval::functions::give_back(&GeneratorSpares::frames, p);
}

void* ExpressionGeneratorFrame::operator new(std::size_t size) {
    if (size != sizeof(ExpressionGeneratorFrame)) return ::operator new(size);
    return eval::functions::take(&GeneratorSpares::expression_frames, size);
}

void ExpressionGeneratorFrame::operator delete(void* p, std::size_t size) {
    if (size != sizeof(ExpressionGeneratorFrame)) return ::operator delete(p);
    eval::functions::give_back(&GeneratorSpares::expression_frames, p);
}

} // namespace quorvane::value

// Guards of recursive walks over values (text, equality, hashing, JSON, size walks): an
// in-progress mark in the object's header, so a self-containing container is met once and
// written as [...] or {...}, and a depth count that stops walks as deep as CPython's recursion
// limit would. Marks are per object, not per thread: a value graph is used by one thread at a
// time.
#pragma once

#include <cstdint>

#include "objects/object.hpp"
#include "runtime/memory.hpp"
#include "runtime/stack.hpp"

namespace quorvane::cycle {

class MarkGuard {
public:
    MarkGuard(value::Object* o, std::uint8_t flag) : o_(o), flag_(flag) {
        entered_ = !(o->flags & flag);
        if (entered_) o->flags |= flag;
    }
    ~MarkGuard() {
        if (entered_) o_->flags &= static_cast<std::uint8_t>(~flag_);
    }
    MarkGuard(const MarkGuard&) = delete;
    MarkGuard& operator=(const MarkGuard&) = delete;
    // False when the walk is already inside this object.
    bool entered() const { return entered_; }

private:
    value::Object* o_;
    std::uint8_t flag_;
    bool entered_;
};

class ReprGuard : public MarkGuard {
public:
    explicit ReprGuard(value::Object* o) : MarkGuard(o, value::OBJ_REPR_MARK) {}
};

class JsonGuard : public MarkGuard {
public:
    explicit JsonGuard(value::Object* o) : MarkGuard(o, value::OBJ_JSON_MARK) {}
};

namespace detail {
inline thread_local std::uint32_t walk_depth = 0;
}

// One level of a walk into nested values, counted against the recursion limit as the frames
// CPython would spend on it (`weight` of them: deepcopy spends two per container). Walks recurse
// through grow_stack; a level that finds the native stack nearly spent all the same (a walk
// that recursed around it) is refused as too deep, never run into the guard page.
class DepthGuard {
public:
    explicit DepthGuard(std::uint32_t weight = 1) : weight_(weight), heap_(value::current_heap()) {
        detail::walk_depth += weight;
        ok_ = detail::walk_depth <= (heap_ ? heap_->walk_depth_limit : 1000) &&
              remaining_stack() >= stack_red_zone() / 4;
    }
    ~DepthGuard() { detail::walk_depth -= weight_; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
    bool ok() const { return ok_; }
    // Charges the `items` this level visits as operations of the run: a walk over shared
    // substructure (a tuple holding one tuple twice, forty levels down) costs what it visits,
    // not what it holds, and meets the time, memory and cancellation checks as it goes.
    // The outermost level of a walk over a few items is left uncharged, so hashing or comparing
    // a small flat key costs nothing more.
    Result<void> charge(std::uint64_t items) const {
        if (detail::walk_depth <= weight_ && items < SMALL_LEVEL) [[likely]]
            return {};
        return value::charge_work_in(heap_, items);
    }
    static constexpr std::uint64_t SMALL_LEVEL = 16;

private:
    std::uint32_t weight_;
    const value::Heap* heap_;
    bool ok_;
};

} // namespace quorvane::cycle

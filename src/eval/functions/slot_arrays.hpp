// The slot arrays of coroutine and generator calls, kept per thread for the next call with as
// many slots: most such calls end soon after they start, one after another.
#pragma once

#include <cstdint>
#include <memory>

#include "objects/value.hpp"

namespace quorvane::eval::functions {

// `count` slots, to be filled.
std::unique_ptr<Value[]> take_slots(std::uint32_t count);
// The slots of a finished call, released last to first as deleting them would.
void give_back_slots(std::unique_ptr<Value[]> slots, std::uint32_t count);

// A call's slots owned by its generator frame, given back as the frame goes.
class SlotArray {
public:
    SlotArray() = default;
    SlotArray(std::unique_ptr<Value[]> slots, std::uint32_t count)
        : slots_(std::move(slots)), count_(count) {}
    SlotArray(const SlotArray&) = delete;
    SlotArray& operator=(const SlotArray&) = delete;
    SlotArray& operator=(SlotArray&& other) noexcept {
        if (slots_) give_back_slots(std::move(slots_), count_);
        slots_ = std::move(other.slots_);
        count_ = other.count_;
        return *this;
    }
    ~SlotArray() {
        if (slots_) give_back_slots(std::move(slots_), count_);
    }
    Value* get() const { return slots_.get(); }
    std::uint32_t size() const { return count_; }

private:
    std::unique_ptr<Value[]> slots_;
    std::uint32_t count_ = 0;
};

} // namespace quorvane::eval::functions

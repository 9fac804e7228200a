// Memory a native step holds for a script beside its values while the step lasts (the
// arguments a call gathered, held while its body runs): charged to the current heap as it is
// taken and credited when the step ends, so a recursion that holds such memory at every level
// meets the memory limit.
#pragma once

#include <cstdint>

#include "runtime/memory.hpp"

namespace quorvane::value {

class HeldCharge {
public:
    HeldCharge() : heap_(current_heap()) {}
    ~HeldCharge() {
        if (heap_) heap_->credit(bytes_);
    }
    HeldCharge(const HeldCharge&) = delete;
    HeldCharge& operator=(const HeldCharge&) = delete;

    // Charges `bytes` more; past the limit it fails and charges nothing.
    Result<void> add(std::uint64_t bytes) {
        if (!heap_) return {};
        if (auto charged = heap_->charge(bytes); !charged) [[unlikely]]
            return charged;
        bytes_ += bytes;
        return {};
    }

private:
    Heap* heap_;
    std::uint64_t bytes_ = 0;
};

} // namespace quorvane::value

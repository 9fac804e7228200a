#include "eval/functions/slot_arrays.hpp"

#include <utility>
#include <vector>

#include "runtime/thread_spares.hpp"

namespace quorvane::eval::functions {

namespace {

// Small arrays only; a chain of awaits or of generators holds one array per level, so a few
// are kept per size.
constexpr std::uint32_t SPARE_SLOTS_UP_TO = 8;
constexpr std::uint32_t SPARES_PER_SIZE = 32;

struct SpareSlots {
    std::vector<std::unique_ptr<Value[]>> arrays[SPARE_SLOTS_UP_TO + 1];
};

SpareSlots* thread_spares() {
    return value::ThreadSpares<SpareSlots>::get();
}

} // namespace

std::unique_ptr<Value[]> take_slots(std::uint32_t count) {
    if (count <= SPARE_SLOTS_UP_TO) {
        if (SpareSlots* t = thread_spares(); t && !t->arrays[count].empty()) {
            std::unique_ptr<Value[]> slots = std::move(t->arrays[count].back());
            t->arrays[count].pop_back();
            return slots;
        }
    }
    return std::make_unique<Value[]>(count);
}

void give_back_slots(std::unique_ptr<Value[]> slots, std::uint32_t count) {
    for (std::uint32_t i = count; i-- > 0;) slots[i] = Value();
    if (count > SPARE_SLOTS_UP_TO) return;
    if (SpareSlots* t = thread_spares(); t && t->arrays[count].size() < SPARES_PER_SIZE)
        t->arrays[count].push_back(std::move(slots));
}

} // namespace quorvane::eval::functions

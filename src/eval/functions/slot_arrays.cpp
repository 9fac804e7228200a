#include "eval/functions/slot_arrays.hpp"

#include <vector>

namespace quorvane::eval::functions {

namespace {

// Small arrays only; a chain of awaits or of generators holds one array per level, so a few
// are kept per size.
constexpr std::uint32_t SPARE_SLOTS_UP_TO = 8;
constexpr std::uint32_t SPARES_PER_SIZE = 32;

thread_local std::vector<std::unique_ptr<Value[]>> spare_slots[SPARE_SLOTS_UP_TO + 1];

} // namespace

std::unique_ptr<Value[]> take_slots(std::uint32_t count) {
    if (count <= SPARE_SLOTS_UP_TO && !spare_slots[count].empty()) {
        std::unique_ptr<Value[]> slots = std::move(spare_slots[count].back());
        spare_slots[count].pop_back();
        return slots;
    }
    return std::make_unique<Value[]>(count);
}

void give_back_slots(std::unique_ptr<Value[]> slots, std::uint32_t count) {
    for (std::uint32_t i = count; i-- > 0;) slots[i] = Value();
    if (count <= SPARE_SLOTS_UP_TO && spare_slots[count].size() < SPARES_PER_SIZE)
        spare_slots[count].push_back(std::move(slots));
}

} // namespace quorvane::eval::functions

/*
 * Holds the table's slower paths: the search by id, the inserts and erases that the header's
 * inline code passes on, and the walks over live entries. Entries stay sorted by id, so a lookup
 * is a binary search, and an erased entry may stay as a null hole that readers skip.
 */
#include "runtime/generator_table.hpp"

#include <algorithm>

namespace quorvane::state {

namespace {

// Holes below this many are left in place.
constexpr std::size_t FEW_HOLES = 16;

} // namespace

std::vector<GeneratorTable::Entry>::const_iterator GeneratorTable::lower(std::uint64_t id) const {
    // An id above the highest needs no search; lower_bound would give the same end.
    if (!entries_.empty() && entries_.back().id < id) return entries_.end();
    return std::lower_bound(entries_.begin(), entries_.end(), id,
                            [](const Entry& e, std::uint64_t v) { return e.id < v; });
}

void GeneratorTable::insert_inside(std::uint64_t id, value::GeneratorObject* g) {
    ++live_;
    auto at = entries_.begin() + (lower(id) - entries_.cbegin());
    // An entry already holding this id, such as a hole, is filled in place, so ids stay unique.
    if (at != entries_.end() && at->id == id) {
        at->g = g;
        return;
    }
    entries_.insert(at, {id, g});
}

void GeneratorTable::erase_inside(std::uint64_t id) {
    auto at = entries_.begin() + (lower(id) - entries_.cbegin());
    if (at == entries_.end() || at->id != id || !at->g) return;
    at->g = nullptr;
    --live_;
    while (!entries_.empty() && !entries_.back().g) entries_.pop_back();
    // 18 holes beside 17 live entries are squeezed out; 17 beside 17 stay.
    const std::size_t holes = entries_.size() - live_;
    if (holes > FEW_HOLES && holes > live_)
        std::erase_if(entries_, [](const Entry& e) { return !e.g; });
}

value::GeneratorObject* GeneratorTable::find(std::uint64_t id) const {
    auto at = lower(id);
    return at != entries_.end() && at->id == id ? at->g : nullptr;
}

value::GeneratorObject* GeneratorTable::first() const {
    for (const Entry& e : entries_)
        if (e.g) return e.g;
    return nullptr;
}

std::vector<std::uint64_t> GeneratorTable::ids() const {
    std::vector<std::uint64_t> out;
    out.reserve(live_);
    for (const Entry& e : entries_)
        if (e.g) out.push_back(e.id);
    return out;
}

} // namespace quorvane::state

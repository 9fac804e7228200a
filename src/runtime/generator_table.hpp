// The interpreter's table of live generators, by id in ascending order (the end of a
// successful run closes the suspended ones in that order). Generators mostly join at the end
// and leave from the end (a generator expression made, consumed and dropped), which is
// constant time; one leaving from the middle leaves a hole, and the holes are squeezed out once
// they outnumber the generators.
#pragma once

#include <cstdint>
#include <vector>

namespace quorvane::value {
struct GeneratorObject;
}

namespace quorvane::state {

class GeneratorTable {
public:
    void insert(std::uint64_t id, value::GeneratorObject* g) {
        // Ids come from a counter, so a new one is mostly the highest.
        if (entries_.empty() || entries_.back().id < id) [[likely]] {
            ++live_;
            entries_.push_back({id, g});
            return;
        }
        insert_inside(id, g);
    }
    // Nothing happens for an id not in the table.
    void erase(std::uint64_t id) {
        // The newest generator leaving, the common case, is the last entry; no hole stays
        // behind it when the entries below are live.
        if (!entries_.empty() && entries_.back().id == id && entries_.back().g &&
            (entries_.size() == 1 || entries_[entries_.size() - 2].g)) [[likely]] {
            entries_.pop_back();
            --live_;
            return;
        }
        erase_inside(id);
    }
    value::GeneratorObject* find(std::uint64_t id) const;
    bool empty() const { return live_ == 0; }
    // The generator with the lowest id; the table must not be empty.
    value::GeneratorObject* first() const;
    // The ids in ascending order.
    std::vector<std::uint64_t> ids() const;
    // Calls `fn` on each generator in ascending id order; `fn` must not change the table.
    template <typename F>
    void each(F&& fn) const {
        for (const Entry& e : entries_)
            if (e.g) fn(e.g);
    }

private:
    struct Entry {
        std::uint64_t id;
        value::GeneratorObject* g; // null: a hole
    };
    // The insert of an id below the highest (a coroutine's body takes the id it was given at
    // the call), and every other erase.
    void insert_inside(std::uint64_t id, value::GeneratorObject* g);
    void erase_inside(std::uint64_t id);
    // The first entry whose id is not below `id`.
    std::vector<Entry>::const_iterator lower(std::uint64_t id) const;

    std::vector<Entry> entries_;
    std::size_t live_ = 0;
};

} // namespace quorvane::state

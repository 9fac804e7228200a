#include "objects/attr_map.hpp"

#include "objects/class_object.hpp"

#include <algorithm>
#include <cassert>

namespace quorvane::value {

Value AttrMap::set(Symbol name, Value v) {
    const std::size_t i = position(name);
    if (i != NPOS) return std::exchange(entries_[i].second, std::move(v));
    append(name, std::move(v));
    return Value();
}

void AttrMap::append(Symbol name, Value v) {
    // A full buffer with holes makes room by closing them, so that it grows only when the
    // names held fill it, as it would had the removals moved the entries.
    if (holes_ && entries_.size() == entries_.capacity()) close_holes();
    entries_.emplace_back(name, std::move(v));
    names_ |= bit(name);
    if (index_ && entries_.size() * 2 <= std::size_t{index_[0]} + 1)
        index_entry(entries_.size() - 1);
    else if (entries_.size() >= INDEX_FROM)
        reindex();
}

bool AttrMap::remove(Symbol name, Value* removed) {
    const std::size_t i = position(name);
    if (i == NPOS) return false;
    Value gone = std::move(entries_[i].second);
    if (!index_) {
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
        names_ = 0;
        for (const Entry& e : entries_) names_ |= bit(e.first);
    } else {
        entries_[i].first = HOLE;
        ++holes_;
        if (holes_ * 2 >= entries_.size()) close_holes();
    }
    // A map emptied gives back its room, as a cleared dict does.
    if (entries_.empty()) clear();
    if (removed) *removed = std::move(gone);
    return true;
}

void AttrMap::close_holes() const {
    std::erase_if(entries_, [](const Entry& e) { return e.first == HOLE; });
    holes_ = 0;
    names_ = 0;
    for (const Entry& e : entries_) names_ |= bit(e.first);
    reindex();
    if (owner_) class_namespace_changed(*owner_);
}

void AttrMap::clear() {
    Entries().swap(entries_);
    names_ = 0;
    holes_ = 0;
    index_.reset();
}

void AttrMap::reindex() const {
    if (entries_.size() < INDEX_FROM) {
        index_.reset();
        return;
    }
    std::size_t slots = 64;
    while (slots < 2 * entries_.size()) slots *= 2;
    if (index_ && index_[0] == slots - 1)
        std::fill_n(&index_[1], slots, 0u);
    else
        index_ = std::make_unique<std::uint32_t[]>(slots + 1);
    index_[0] = static_cast<std::uint32_t>(slots - 1);
    for (std::size_t i = 0; i < entries_.size(); ++i) index_entry(i);
}

void AttrMap::index_entry(std::size_t i) const {
    const std::uint32_t mask = index_[0];
    std::uint32_t s = slot(entries_[i].first, mask);
    // The index is kept at most half full: the walk meets a free slot within one turn.
    for (std::uint64_t left = std::uint64_t{mask} + 1; index_[1 + s] != 0 && left != 0; --left)
        s = (s + 1) & mask;
    assert(index_[1 + s] == 0);
    index_[1 + s] = static_cast<std::uint32_t>(i + 1);
}

} // namespace quorvane::value

#include "objects/attr_map.hpp"

namespace quorvane::value {

Value AttrMap::set(Symbol name, Value v) {
    const std::size_t i = position(name);
    if (i != NPOS) return std::exchange(entries_[i].second, std::move(v));
    append(name, std::move(v));
    return Value();
}

void AttrMap::append(Symbol name, Value v) {
    entries_.emplace_back(name, std::move(v));
    names_ |= bit(name);
    if (index_)
        index_->emplace(name.id, entries_.size() - 1);
    else if (entries_.size() >= INDEX_FROM)
        reindex();
}

bool AttrMap::remove(Symbol name, Value* removed) {
    const std::size_t i = position(name);
    if (i == NPOS) return false;
    if (removed) *removed = std::move(entries_[i].second);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
    names_ = 0;
    for (const Entry& e : entries_) names_ |= bit(e.first);
    if (index_) reindex();
    return true;
}

void AttrMap::clear() {
    entries_.clear();
    names_ = 0;
    index_.reset();
}

void AttrMap::reindex() {
    if (entries_.size() < INDEX_FROM) {
        index_.reset();
        return;
    }
    if (!index_) index_ = std::make_unique<std::unordered_map<std::uint32_t, std::size_t>>();
    index_->clear();
    for (std::size_t i = 0; i < entries_.size(); ++i) index_->emplace(entries_[i].first.id, i);
}

} // namespace quorvane::value

// Attributes by interned name, in insertion order (as CPython's instance and class __dict__):
// the attribute map of instances, classes, functions and exceptions. Small maps are searched
// linearly by symbol id; larger ones keep an index, a flat table of entry positions probed by
// id (a class's dict grows by one entry per method, so adding one must cost no allocation of
// its own). A mask of the names' ids modulo 64 answers
// most searches for a name the map lacks without looking at an entry. The entries live in a
// block of the thread's cache of small blocks, as the objects holding them do: instances are
// made and dropped all the time.
//
// Removing from a map with an index leaves a hole in its place, as CPython's dict leaves a dummy
// entry, so that a removal costs no move of the entries after it: a hole's name is no name
// (HOLE), and its slot of the index stays for the probes that pass it. The holes go once they
// are as many as the names held, when an append finds the buffer full, or when the entries are
// read as a whole (entries()), which costs as much as the reading. The lookup caches point at
// the entries of a class's namespace: closing its holes tells the class (keep_positions), whose
// caches are renewed.
#pragma once

#include <cassert>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "objects/value.hpp"
#include "runtime/block_cache.hpp"
#include "runtime/symbol.hpp"

namespace quorvane::value {

struct ClassObject;

class AttrMap {
public:
    using Entry = std::pair<Symbol, Value>;
    using Entries = std::vector<Entry, BlockAllocator<Entry>>;

    Value* find(Symbol name) {
        const std::size_t i = position(name);
        return i == NPOS ? nullptr : &entries_[i].second;
    }
    const Value* find(Symbol name) const { return const_cast<AttrMap*>(this)->find(name); }
    // Sets the attribute; the previous value (None when there was none) is returned so that
    // its release happens after the map is consistent.
    Value set(Symbol name, Value v);
    // Adds an attribute the map does not hold.
    void append(Symbol name, Value v);
    // The value of the entry `offset` bytes from the first when the entry is of `name`; null
    // otherwise. Positions in bytes spare the hot reads a multiplication by the entry's size.
    [[gnu::always_inline]] Value* value_at(std::size_t offset, Symbol name) {
        Entry* e = entry_at(offset);
        if (offset < byte_size() && e->first == name) [[likely]]
            return &e->second;
        return nullptr;
    }
    [[gnu::always_inline]] const Value* value_at(std::size_t offset, Symbol name) const {
        return const_cast<AttrMap*>(this)->value_at(offset, name);
    }
    // The position of entry `i`, in bytes.
    static std::uint32_t offset_of(std::size_t i) {
        return static_cast<std::uint32_t>(i * sizeof(Entry));
    }
    // The position in bytes of the entry whose value `v` (a value of the map) is.
    std::uint32_t offset_of_value(const Value* v) const {
        return static_cast<std::uint32_t>(reinterpret_cast<const char*>(v) -
                                          reinterpret_cast<const char*>(&entries_.data()->second));
    }
    // Whether append_in_room may add an entry at `offset`: the map ends there, its buffer has
    // room for one more and it keeps no index.
    [[gnu::always_inline]] bool has_room_at(std::size_t offset) const {
        return offset == byte_size() && entries_.size() < entries_.capacity() &&
               offset < (INDEX_FROM - 1) * sizeof(Entry);
    }
    // Adds an attribute the map does not hold, where has_room_at its size.
    template <typename V>
    [[gnu::always_inline]] void append_in_room(Symbol name, V&& v) {
        entries_.emplace_back(name, std::forward<V>(v));
        names_ |= bit(name);
    }
    // Removes the attribute; false when absent.
    bool remove(Symbol name, Value* removed = nullptr);
    // The namespace of `owner`: moving its entries renews the lookup caches of the class.
    void keep_positions(ClassObject* owner) { owner_ = owner; }
    void clear();

    // False when the map certainly has no entry `name`.
    bool may_hold(Symbol name) const { return names_ & bit(name); }

    std::size_t size() const { return entries_.size() - holes_; }
    bool empty() const { return size() == 0; }
    // The places the entries' buffer has.
    std::size_t capacity() const { return entries_.capacity(); }
    // The entries in order, without holes.
    const Entries& entries() const {
        if (holes_) close_holes();
        return entries_;
    }
    Entries& entries() {
        if (holes_) close_holes();
        return entries_;
    }
    // The entries with any holes left in them, for searches that must not move them (a hole's
    // name is HOLE, which no search asks for).
    const Entries& stored() const { return entries_; }
    Entries& stored() { return entries_; }

    // The name of a hole left by a removal.
    static constexpr Symbol HOLE{~std::uint32_t{0}};

    // Maps of this many entries or more keep an index.
    static constexpr std::size_t INDEX_FROM = 12;

private:
    static constexpr std::size_t NPOS = ~std::size_t{0};

    static std::uint64_t bit(Symbol name) { return std::uint64_t{1} << (name.id & 63); }

    std::size_t position(Symbol name) const {
        if (!may_hold(name)) return NPOS;
        if (index_) {
            // At most half of the slots are taken, so a free one ends the walk; it ends after
            // every slot at the latest.
            const std::uint32_t mask = index_[0];
            std::uint32_t s = slot(name, mask);
            for (std::uint64_t left = std::uint64_t{mask} + 1; left != 0; --left) {
                const std::uint32_t p = index_[1 + s];
                if (p == 0) return NPOS;
                if (entries_[p - 1].first == name) return p - 1;
                s = (s + 1) & mask;
            }
            assert(!"an attribute index with no free slot");
            return NPOS;
        }
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].first == name) return i;
        }
        return NPOS;
    }
    // The first slot of `name` in an index of mask `mask`.
    static std::uint32_t slot(Symbol name, std::uint32_t mask) {
        return (name.id * 0x9E3779B1u) & mask;
    }
    void reindex() const;
    void index_entry(std::size_t i) const;
    // Moves the live entries over the holes, keeping their order, and indexes them afresh.
    void close_holes() const;
    Entry* entry_at(std::size_t offset) {
        return reinterpret_cast<Entry*>(reinterpret_cast<char*>(entries_.data()) + offset);
    }
    std::size_t byte_size() const {
        return static_cast<std::size_t>(
            reinterpret_cast<const char*>(std::to_address(entries_.end())) -
            reinterpret_cast<const char*>(entries_.data()));
    }

    // Reading the entries closes their holes, so these change under const access.
    mutable Entries entries_;
    mutable std::uint64_t names_ = 0; // bit(name) of every entry, and maybe of removed ones
    // For maps of INDEX_FROM entries or more: the table's mask, then its power-of-two slots,
    // each an entry's position plus one, or 0 when free. At most half of the slots are taken.
    mutable std::unique_ptr<std::uint32_t[]> index_;
    // The holes among the entries; only a map with an index has any.
    mutable std::uint32_t holes_ = 0;
    ClassObject* owner_ = nullptr;
};

} // namespace quorvane::value

// Interned identifiers. The parser interns every identifier once, so name lookups at run time
// compare and index small integers instead of hashing text.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace quorvane {

struct Symbol {
    std::uint32_t id = 0;
    friend bool operator==(Symbol, Symbol) = default;
};

// An open-addressed index from text to a position in a text array, keyed by a seeded hash.
class SymbolIndex {
public:
    static std::uint32_t hash(std::string_view text);
    // The position of `text` in `texts`, or -1.
    std::int64_t find(std::string_view text, std::uint32_t h,
                      std::span<const std::string_view> texts) const;
    void insert(std::uint32_t h, std::uint32_t position);
    // Takes out the position inserted last, leaving the index as it was before that insert.
    void erase_last(std::uint32_t h, std::uint32_t position);

private:
    struct Slot {
        std::uint32_t hash;
        std::uint32_t position_plus_one; // 0: empty
    };
    void grow();

    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};

// An immutable table of names made once per process and shared by every interpreter's table:
// the predefined symbols first, at their fixed ids (symbol_names.hpp), then any further names
// given.
class SharedSymbols {
public:
    explicit SharedSymbols(std::span<const std::string_view> extra = {});
    SharedSymbols(const SharedSymbols&) = delete;
    SharedSymbols& operator=(const SharedSymbols&) = delete;

    // The table of the predefined symbols alone.
    static const SharedSymbols& predefined();

    std::int64_t find(std::string_view text, std::uint32_t h) const {
        return index_.find(text, h, texts_);
    }
    std::string_view text(std::uint32_t id) const { return texts_[id]; }
    std::uint32_t size() const { return static_cast<std::uint32_t>(texts_.size()); }

private:
    std::vector<std::unique_ptr<char[]>> storage_;
    std::vector<std::string_view> texts_;
    SymbolIndex index_;
};

// One table per interpreter on top of a shared one: identifiers from untrusted source live as
// long as the interpreter that parsed them, not as long as the process.
class SymbolTable {
public:
    SymbolTable() : SymbolTable(SharedSymbols::predefined()) {}
    explicit SymbolTable(const SharedSymbols& base) : base_(&base), base_size_(base.size()) {}
    SymbolTable(const SymbolTable&) = delete;
    SymbolTable& operator=(const SymbolTable&) = delete;

    Symbol intern(std::string_view text);
    // The same for a text known to be none of the shared table's (a name another table on the
    // same shared one made its own): no look-up there.
    Symbol intern_own(std::string_view text);
    // The symbol of `text` when it was interned before.
    bool find(std::string_view text, Symbol& out) const;
    // Takes back `s`, the name made last, which nothing holds: its text, its place and its
    // charge are given back, and its id is the next name's.
    void forget_last(Symbol s);
    std::string_view text(Symbol s) const {
        return s.id < base_size_ ? base_->text(s.id) : texts_[s.id - base_size_];
    }
    std::size_t size() const { return base_size_ + texts_.size(); }
    // Ids below it are the shared table's.
    std::uint32_t base_size() const { return base_size_; }

private:
    std::string_view store(std::string_view text);
    Symbol intern_own(std::string_view text, std::uint32_t h);

    const SharedSymbols* base_;
    std::uint32_t base_size_;
    // This table's own names, ids from `base_size_` on; their texts live in `chunks_`.
    std::vector<std::string_view> texts_;
    SymbolIndex index_;
    std::vector<std::unique_ptr<char[]>> chunks_;
    char* chunk_next_ = nullptr;
    std::size_t chunk_left_ = 0;
};

} // namespace quorvane

template <>
struct std::hash<quorvane::Symbol> {
    std::size_t operator()(quorvane::Symbol s) const noexcept { return s.id; }
};

// Interned identifiers. The parser interns every identifier once, so name lookups at run time
// compare and index small integers instead of hashing text.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <unordered_map>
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
    void erase(std::uint32_t h, std::uint32_t position);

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
//
// A name is pinned (it lives as long as the table) unless it was first made as a counted name:
// one given as a value to getattr, hasattr, setattr or delattr, a key of a `**` mapping in a
// call of a callee that keeps no keyword, or a name a class takes from data (a namespace key
// given to type(), a slot's, a field's or an enum member's name). A counted name keeps the
// number of holders: attribute entries of instances, classes and functions, classes that keep
// it in their records, and steps and calls using it; when that falls to zero it is released:
// its text, its place in the index and its charge are given back, and its id goes to the next
// new name. A cache keyed by ids (a lookup cache of a class, say) may remember a miss of the
// id: that stays true of the next name, which no namespace holds yet. Any other way of taking
// a counted name (a lookup of its text, a str made of it, a store into anything but those
// maps and the records of a class) pins it.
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
    // The symbol of `text`, leaving a counted name counted; a name not known before is made
    // counted, held by nothing yet, and `made` is set.
    Symbol intern_counted(std::string_view text, bool& made);
    // The symbol of `text` when it was interned before.
    bool find(std::string_view text, Symbol& out) const;
    std::string_view text(Symbol s) const {
        return s.id < base_size_ ? base_->text(s.id) : texts_[s.id - base_size_];
    }
    std::size_t size() const { return base_size_ + texts_.size(); }
    // Ids below it are the shared table's.
    std::uint32_t base_size() const { return base_size_; }

    // Whether `s` is a counted name not yet released.
    bool counted(Symbol s) const {
        const std::uint32_t i = s.id - base_size_;
        return s.id >= base_size_ && counts_[i] < PARSED;
    }
    // How many entries hold the counted name `s`.
    std::uint32_t holders(Symbol s) const { return counts_[s.id - base_size_]; }
    // An entry now holds, or no longer holds, `s`; no-ops for a name that is not counted.
    void hold(Symbol s) {
        if (counted(s)) ++counts_[s.id - base_size_];
    }
    void release(Symbol s);
    // `s` lives as long as the table from now on.
    void pin(Symbol s) const {
        if (counted(s)) counts_[s.id - base_size_] = PINNED;
    }
    // Releases the counted name `s` when nothing holds it.
    void release_unheld(Symbol s);
    // Releases each of `names` (a call's hold on the keys of a `**` mapping): past a piece of
    // them, the rest wait for release_piece at the run's check points, so a call that held a
    // million names returns without a long pause.
    void release_each(std::vector<Symbol>&& names);
    // Releases a piece of the names release_each left waiting; false when none were.
    bool release_piece();

    // Names interned from now on that the table did not know are the parse's until end_parse,
    // which pins them or, for a parse that failed or whose names the limit has no room for,
    // gives them back: nothing but the parse's own tree took them.
    void begin_parse() { parsing_ = true; }
    void end_parse(bool keep);

private:
    // Released names: DEAD_CHARGED ones keep a charge of their place in the text array.
    static constexpr std::uint32_t PINNED = ~std::uint32_t{0};
    static constexpr std::uint32_t DEAD_CHARGED = PINNED - 1;
    static constexpr std::uint32_t DEAD = PINNED - 2;
    // Made by the parse under way (see begin_parse).
    static constexpr std::uint32_t PARSED = PINNED - 3;
    static constexpr std::uint32_t NO_ID = ~std::uint32_t{0};
    static bool released(std::uint32_t count) { return count == DEAD || count == DEAD_CHARGED; }

    std::string_view store(std::string_view text);
    Symbol intern_own(std::string_view text, std::uint32_t h);
    std::int64_t find_own(std::string_view text, std::uint32_t h) const;
    Symbol add(std::string_view text, std::uint32_t h, std::uint32_t count);
    void free_name(std::uint32_t i);

    const SharedSymbols* base_;
    std::uint32_t base_size_;
    // This table's own names, ids from `base_size_` on; names made pinned keep their texts in
    // `chunks_`, counted and parsed names theirs in `counted_texts_`, released names' are empty.
    std::vector<std::string_view> texts_;
    // Per own name: PINNED, PARSED (see begin_parse), DEAD or DEAD_CHARGED (released), or the
    // number of holders.
    mutable std::vector<std::uint32_t> counts_;
    SymbolIndex index_;
    std::vector<std::unique_ptr<char[]>> chunks_;
    char* chunk_next_ = nullptr;
    std::size_t chunk_left_ = 0;
    std::unordered_map<std::uint32_t, std::unique_ptr<char[]>> counted_texts_;
    // Released names' places, taken again before the array grows (see free_name).
    std::vector<std::uint32_t> free_ids_;
    std::vector<Symbol> pending_releases_;
    bool parsing_ = false;
    std::vector<std::uint32_t> parsed_;
};

} // namespace quorvane

template <>
struct std::hash<quorvane::Symbol> {
    std::size_t operator()(quorvane::Symbol s) const noexcept { return s.id; }
};

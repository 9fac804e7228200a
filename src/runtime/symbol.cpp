#include "runtime/symbol.hpp"

#include <algorithm>
#include <cstring>
#include <random>

#include "runtime/memory.hpp"

namespace quorvane {

namespace {

// Source text is untrusted: a seed drawn once per process keeps crafted names from all
// landing in one probe chain. Made on first use, so tables built during static
// initialisation hash as later ones do.
std::uint32_t hash_seed() {
    static const std::uint32_t seed = [] {
        std::random_device device;
        return static_cast<std::uint32_t>(device());
    }();
    return seed;
}

constexpr std::size_t CHUNK_BYTES = 2048;
// A name's places in the text array and the index, beside its text; the names an interpreter
// may make before they are charged, and the longest such name.
constexpr std::uint64_t NAME_COST = 32;
constexpr std::uint32_t FREE_NAMES = 2048;
constexpr std::size_t FREE_NAME_SIZE = 64;
// What a released name still takes: its place in the text array and its count.
constexpr std::uint64_t RELEASED_NAME_COST = 20;

bool charged(std::uint32_t position, std::string_view text) {
    return position >= FREE_NAMES || text.size() > FREE_NAME_SIZE;
}

} // namespace

std::uint32_t SymbolIndex::hash(std::string_view text) {
    std::uint32_t h = 2166136261u ^ hash_seed();
    for (unsigned char c : text) h = (h ^ c) * 16777619u;
    h ^= h >> 16;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    return h;
}

std::int64_t SymbolIndex::find(std::string_view text, std::uint32_t h,
                               std::span<const std::string_view> texts) const {
    if (slots_.empty()) return -1;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = h & mask;; i = (i + 1) & mask) {
        const Slot& s = slots_[i];
        if (s.position_plus_one == 0) return -1;
        if (s.hash == h && texts[s.position_plus_one - 1] == text) return s.position_plus_one - 1;
    }
}

void SymbolIndex::insert(std::uint32_t h, std::uint32_t position) {
    if ((count_ + 1) * 4 > slots_.size() * 3) grow();
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = h & mask;
    while (slots_[i].position_plus_one != 0) i = (i + 1) & mask;
    slots_[i] = Slot{h, position + 1};
    ++count_;
}

// Linear probing: the slots after the emptied one up to the next empty slot move back when
// their probe chains start at or before the emptied slot, so every chain stays unbroken.
void SymbolIndex::erase(std::uint32_t h, std::uint32_t position) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t hole = h & mask;
    while (slots_[hole].position_plus_one != position + 1) hole = (hole + 1) & mask;
    slots_[hole] = Slot{0, 0};
    --count_;
    for (std::size_t j = (hole + 1) & mask; slots_[j].position_plus_one != 0; j = (j + 1) & mask) {
        const std::size_t home = slots_[j].hash & mask;
        const bool stays = hole <= j ? hole < home && home <= j : hole < home || home <= j;
        if (stays) continue;
        slots_[hole] = slots_[j];
        slots_[j] = Slot{0, 0};
        hole = j;
    }
}

void SymbolIndex::grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 16 : old.size() * 2, Slot{0, 0});
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& s : old) {
        if (s.position_plus_one == 0) continue;
        std::size_t i = s.hash & mask;
        while (slots_[i].position_plus_one != 0) i = (i + 1) & mask;
        slots_[i] = s;
    }
}

SharedSymbols::SharedSymbols(std::span<const std::string_view> extra) {
    static constexpr std::string_view PREDEFINED[] = {
#define QV_SYMBOL(name) #name,
#define QV_SYMBOL_TEXT(name, text) text,
#include "runtime/symbols.def"
#undef QV_SYMBOL_TEXT
#undef QV_SYMBOL
    };
    auto add = [&](std::string_view text) {
        const std::uint32_t h = SymbolIndex::hash(text);
        if (index_.find(text, h, texts_) >= 0) return;
        auto& block = storage_.emplace_back(std::make_unique<char[]>(text.size() + 1));
        std::memcpy(block.get(), text.data(), text.size());
        texts_.emplace_back(block.get(), text.size());
        index_.insert(h, static_cast<std::uint32_t>(texts_.size() - 1));
    };
    texts_.reserve(std::size(PREDEFINED) + extra.size());
    for (std::string_view text : PREDEFINED) add(text);
    for (std::string_view text : extra) add(text);
}

const SharedSymbols& SharedSymbols::predefined() {
    static const SharedSymbols table;
    return table;
}

std::string_view SymbolTable::store(std::string_view text) {
    if (text.size() > chunk_left_) {
        const std::size_t bytes = std::max(CHUNK_BYTES, text.size());
        chunk_next_ = chunks_.emplace_back(std::make_unique<char[]>(bytes)).get();
        chunk_left_ = bytes;
    }
    // An empty text ("" as a timezone's name) may come before any chunk: nothing to copy.
    if (!text.empty()) std::memcpy(chunk_next_, text.data(), text.size());
    const std::string_view stored(chunk_next_, text.size());
    chunk_next_ += text.size();
    chunk_left_ -= text.size();
    return stored;
}

Symbol SymbolTable::intern(std::string_view text) {
    const std::uint32_t h = SymbolIndex::hash(text);
    if (const std::int64_t id = base_->find(text, h); id >= 0)
        return Symbol{static_cast<std::uint32_t>(id)};
    return intern_own(text, h);
}

Symbol SymbolTable::intern_own(std::string_view text) {
    return intern_own(text, SymbolIndex::hash(text));
}

std::int64_t SymbolTable::find_own(std::string_view text, std::uint32_t h) const {
    return index_.find(text, h, texts_);
}

Symbol SymbolTable::add(std::string_view text, std::uint32_t h, std::uint32_t count) {
    value::Heap* heap = value::current_heap();
    std::uint32_t i = NO_ID;
    while (i == NO_ID && !free_ids_.empty()) {
        const std::uint32_t place = free_ids_.back();
        free_ids_.pop_back();
        if (place < counts_.size() && released(counts_[place])) i = place;
    }
    if (i != NO_ID) {
        if (counts_[i] == DEAD_CHARGED && heap) heap->credit(RELEASED_NAME_COST);
    } else {
        i = static_cast<std::uint32_t>(texts_.size());
        texts_.emplace_back();
        counts_.push_back(DEAD);
    }
    if (count == PINNED) {
        texts_[i] = store(text);
    } else {
        auto& block = counted_texts_[i];
        block = std::make_unique<char[]>(std::max<std::size_t>(text.size(), 1));
        std::memcpy(block.get(), text.data(), text.size());
        texts_[i] = std::string_view(block.get(), text.size());
    }
    counts_[i] = count;
    if (count == PARSED) parsed_.push_back(i);
    index_.insert(h, i);
    // A name made while an interpreter runs (by getattr, a keyword, a parsed identifier) is
    // charged to it, past the first names, which are part of its fixed cost, unless it is
    // long. The run's next check fails the limit.
    if (charged(i, text) && heap) heap->charge_unchecked(text.size() + NAME_COST);
    return Symbol{base_size_ + i};
}

Symbol SymbolTable::intern_own(std::string_view text, std::uint32_t h) {
    if (const std::int64_t i = find_own(text, h); i >= 0) {
        const Symbol s{base_size_ + static_cast<std::uint32_t>(i)};
        pin(s);
        return s;
    }
    return add(text, h, parsing_ ? PARSED : PINNED);
}

Symbol SymbolTable::intern_counted(std::string_view text, bool& made) {
    made = false;
    const std::uint32_t h = SymbolIndex::hash(text);
    if (const std::int64_t id = base_->find(text, h); id >= 0)
        return Symbol{static_cast<std::uint32_t>(id)};
    if (const std::int64_t i = find_own(text, h); i >= 0)
        return Symbol{base_size_ + static_cast<std::uint32_t>(i)};
    made = true;
    return add(text, h, 0);
}

void SymbolTable::release(Symbol s) {
    if (!counted(s)) return;
    const std::uint32_t i = s.id - base_size_;
    if (counts_[i] > 0 && --counts_[i] == 0) free_name(i);
}

// Names released at once: about a millisecond of index work.
constexpr std::size_t RELEASE_PIECE = 8192;

void SymbolTable::release_each(std::vector<Symbol>&& names) {
    if (pending_releases_.empty() && names.size() <= RELEASE_PIECE) {
        for (Symbol name : names) release(name);
        return;
    }
    if (pending_releases_.empty())
        pending_releases_ = std::move(names);
    else
        pending_releases_.insert(pending_releases_.end(), names.begin(), names.end());
    release_piece();
}

bool SymbolTable::release_piece() {
    if (pending_releases_.empty()) return false;
    for (std::size_t n = 0; n < RELEASE_PIECE && !pending_releases_.empty(); ++n) {
        release(pending_releases_.back());
        pending_releases_.pop_back();
    }
    if (pending_releases_.empty()) std::vector<Symbol>().swap(pending_releases_);
    return true;
}

void SymbolTable::release_unheld(Symbol s) {
    if (counted(s) && counts_[s.id - base_size_] == 0) free_name(s.id - base_size_);
}

// The id goes back for the next new name: nothing holds it, and a lookup cache that remembers
// a miss of it stays right for that name, which no namespace holds yet. Released places at the
// end of the array go at once; the list of free places may then name places that are gone or
// taken again, which its reader skips, and it is cleaned when such names outnumber the places.
void SymbolTable::free_name(std::uint32_t i) {
    const std::string_view text = texts_[i];
    const bool was_charged = charged(i, text);
    index_.erase(SymbolIndex::hash(text), i);
    value::Heap* heap = value::current_heap();
    if (was_charged && heap) heap->credit(text.size() + NAME_COST - RELEASED_NAME_COST);
    counted_texts_.erase(i);
    texts_[i] = {};
    counts_[i] = was_charged ? DEAD_CHARGED : DEAD;
    free_ids_.push_back(i);
    while (!counts_.empty() && released(counts_.back())) {
        if (counts_.back() == DEAD_CHARGED && heap) heap->credit(RELEASED_NAME_COST);
        texts_.pop_back();
        counts_.pop_back();
    }
    if (free_ids_.size() > 2 * counts_.size() + 64)
        std::erase_if(free_ids_, [&](std::uint32_t place) {
            return place >= counts_.size() || !released(counts_[place]);
        });
}

void SymbolTable::end_parse(bool keep) {
    parsing_ = false;
    for (std::uint32_t i : parsed_) {
        if (i >= counts_.size() || counts_[i] != PARSED) continue;
        if (keep)
            counts_[i] = PINNED;
        else
            free_name(i);
    }
    parsed_.clear();
}

bool SymbolTable::find(std::string_view text, Symbol& out) const {
    const std::uint32_t h = SymbolIndex::hash(text);
    if (const std::int64_t id = base_->find(text, h); id >= 0) {
        out = Symbol{static_cast<std::uint32_t>(id)};
        return true;
    }
    const std::int64_t i = find_own(text, h);
    if (i < 0) return false;
    out = Symbol{base_size_ + static_cast<std::uint32_t>(i)};
    pin(out);
    return true;
}

} // namespace quorvane

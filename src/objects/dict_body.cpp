#include "objects/dict_body.hpp"

#include <algorithm>
#include <cassert>
#include <span>

#include "objects/bulk_copy.hpp"
#include "objects/exception_value.hpp"
#include "objects/pyhash.hpp"
#include "objects/value_equal.hpp"
#include "objects/value_key.hpp"
#include "objects/vars_dict.hpp"
#include "runtime/memory.hpp"

namespace quorvane::value {

namespace {

constexpr std::int32_t EMPTY = -1;
constexpr std::int32_t DUMMY = -2;
constexpr std::size_t MIN_INDEX = 8;
constexpr unsigned PERTURB_SHIFT = 5;

[[gnu::always_inline]] inline std::int64_t entry_cost(const Value& key, const Value& value) {
    return static_cast<std::int64_t>(DICT_ENTRY + inline_size(key) + inline_size(value));
}

// Keeps the charge for the room the dict's arrays hold beyond its entries'. There is such room
// only in a table under a sixth full: a quarter is the bound tested at each removal.
void settle_dict_room(DictBody& d) {
    if (d.room_charged == 0 && d.used * 4 >= d.index.size()) [[likely]]
        return;
    const std::uint64_t bytes =
        d.entries.capacity() * sizeof(DictEntry) + d.index.capacity() * sizeof(std::int32_t);
    constexpr std::uint64_t smallest =
        MIN_INDEX * sizeof(std::int32_t) + MIN_INDEX * 2 / 3 * sizeof(DictEntry);
    settle_room(&d, d.room_charged, room_beyond(bytes, DICT_ENTRY * d.used, smallest));
}

// Entries may fill two thirds of the index table.
std::size_t usable(std::size_t index_size) {
    return index_size * 2 / 3;
}

// Whether one more entry fits without a rebuild: the entry array has a place for it and an
// EMPTY slot stays in the index after it takes one.
[[gnu::always_inline]] inline bool has_room(const DictBody& d) {
    const std::size_t limit = usable(d.index.size());
    return d.entries.size() < limit && d.fill < limit;
}

// The index slots a key of hash `hash` visits, in CPython's order. Once the perturbation has
// shifted out (64 / PERTURB_SHIFT steps at most) the step i * 5 + 1 walks every slot in turn,
// so after that many steps and the table's size every slot has been visited: the walk ends
// there, which no table that keeps an EMPTY slot reaches.
struct Probe {
    std::size_t mask;
    std::size_t i;
    std::uint64_t perturb;
    std::size_t steps_left;

    Probe(std::size_t size, std::int64_t hash)
        : mask(size - 1), i(static_cast<std::uint64_t>(hash) & mask),
          perturb(static_cast<std::uint64_t>(hash)), steps_left(size + 64 / PERTURB_SHIFT + 1) {}

    // Moves to the next slot; false once every slot has been visited.
    [[gnu::always_inline]] bool next() {
        perturb >>= PERTURB_SHIFT;
        i = (i * 5 + perturb + 1) & mask;
        if (--steps_left != 0) [[likely]]
            return true;
        assert(!"a dict index with no EMPTY slot");
        return false;
    }
};

constexpr std::size_t NO_SLOT = SIZE_MAX;

// The first slot of the walk of `hash` that holds no entry (EMPTY or a deletion marker), where
// an entry of a key the index lacks may go; NO_SLOT in a table without one.
std::size_t free_slot(const DictIndex& index, std::int64_t hash) {
    Probe p(index.size(), hash);
    do {
        if (index[p.i] < 0) return p.i;
    } while (p.next());
    return NO_SLOT;
}

// Points index slot `at` (from free_slot) at the new entry `pos`, which takes room of the table
// even where it reuses a deletion marker, as in CPython.
[[gnu::always_inline]] inline void point_slot(DictBody& d, std::size_t at, std::size_t pos) {
    ++d.fill;
    d.index[at] = static_cast<std::int32_t>(pos);
}

// Puts entry `pos` of `entries` in `index`, a new table with room for it.
void place_entry(DictIndex& index, const DictEntries& entries, std::size_t pos) {
    index[free_slot(index, entries[pos].hash)] = static_cast<std::int32_t>(pos);
}

void index_entry(DictBody& d, std::size_t pos) {
    place_entry(d.index, d.entries, pos);
}

// rebuild() of a dict of more than COPY_BLOCK entries: the live entries move to a new array
// and the new index is filled in blocks with a check point between two, so growing a dict of
// millions meets the time limit and cancellation as it goes. A stopped rebuild moves the
// entries back to their places and keeps the old index: the dict is as it was.
Result<void> rebuild_in_blocks(DictBody& d, std::size_t size, std::size_t gap) {
    DictEntries live;
    live.reserve(std::max(gap + d.used, usable(size)));
    live.resize(gap, DictEntry{DELETED_HASH, Value(), Value()});
    const std::size_t n = d.entries.size();
    std::size_t moved = 0;
    Result<void> done = in_blocks(n, [&](std::size_t from, std::size_t to) {
        for (std::size_t pos = from; pos < to; ++pos) {
            if (d.entries[pos].hash != DELETED_HASH) live.push_back(std::move(d.entries[pos]));
        }
        moved = to;
    });
    DictIndex index;
    if (done) {
        index.reserve(size);
        done = in_blocks(size, [&](std::size_t from, std::size_t to) {
            index.insert(index.end(), to - from, EMPTY);
        });
    }
    if (done) {
        done = in_blocks(live.size() - gap, [&](std::size_t from, std::size_t to) {
            for (std::size_t pos = gap + from; pos < gap + to; ++pos) place_entry(index, live, pos);
        });
    }
    if (!done) {
        for (std::size_t pos = 0, k = gap; pos < moved; ++pos) {
            if (d.entries[pos].hash != DELETED_HASH) d.entries[pos] = std::move(live[k++]);
        }
        return done;
    }
    d.entries = std::move(live);
    d.index = std::move(index);
    d.fill = d.used;
    d.first = gap;
    ++d.mutations;
    ++d.tables;
    settle_dict_room(d);
    return {};
}

// Drops the holes of the entry array and rebuilds an index table of `size` slots. With a
// `gap`, the live entries start that many places in, after holes that moves to the front fill.
Result<void> rebuild(DictBody& d, std::size_t size, std::size_t gap = 0) {
    if (d.entries.size() > COPY_BLOCK) return rebuild_in_blocks(d, size, gap);
    if (d.used != d.entries.size() || gap) {
        DictEntries live;
        live.reserve(std::max(gap + d.used, usable(size)));
        live.resize(gap, DictEntry{DELETED_HASH, Value(), Value()});
        for (DictEntry& e : d.entries) {
            if (e.hash != DELETED_HASH) live.push_back(std::move(e));
        }
        d.entries = std::move(live);
    } else {
        d.entries.reserve(usable(size));
    }
    d.first = gap;
    d.index.assign(size, EMPTY);
    d.fill = d.used;
    for (std::size_t pos = gap; pos < d.entries.size(); ++pos) index_entry(d, pos);
    ++d.mutations;
    ++d.tables;
    settle_dict_room(d);
    return {};
}

// The smallest index table whose entries can hold `n` entries and one more.
std::size_t index_size_for(std::size_t n) {
    std::size_t size = MIN_INDEX;
    while (usable(size) <= n) size <<= 1;
    return size;
}

// The table a full dict of `used` live entries grows to, as CPython's: the smallest power of two
// of at least three times `used` with the bit of 8 set, which gives a dict of one or two entries
// 16 slots, and one that lost many entries to deletions room to take more before it grows.
std::size_t grown_size(std::size_t used) {
    std::size_t size = MIN_INDEX;
    while (size < (used * 3 | MIN_INDEX)) size <<= 1;
    return size;
}

// Room for one more entry: true when the index was made or rebuilt for it, which moves the slot
// a search found.
Result<bool> reserve_one(DictBody& d) {
    if (d.index.empty()) {
        // Made whole rather than assigned, which goes through the vector's general fill.
        d.index = DictIndex(MIN_INDEX, EMPTY);
        d.fill = 0;
        d.entries.reserve(usable(MIN_INDEX));
        return true;
    }
    if (has_room(d)) return false;
    QV_TRY(rebuild(d, grown_size(d.used)));
    return true;
}

// Before `key` is stored: a table of strs alone that takes a key of another kind is rebuilt first
// as one for keys of any kind, at the size a growth gives; one no entry has used yet just
// changes its kind.
[[gnu::always_inline]] inline Result<void> store_kind(DictBody& d, const Value& key) {
    if (!d.str_table || key.is(Kind::String)) [[likely]]
        return {};
    if (d.fill > 0) QV_TRY(rebuild(d, grown_size(d.used)));
    d.str_table = false;
    return {};
}

struct Slot {
    std::size_t index_slot; // where the key is, or where it would go
    std::int32_t entry;     // EMPTY when absent
};

// `compared` (when given) is set once a comparison that may run the program's __eq__ is made.
Result<Slot> lookup(DictBody& d, const Value& key, std::int64_t hash, bool* compared = nullptr) {
restart:
    if (d.index.empty()) return Slot{NO_SLOT, EMPTY};
    Probe p(d.index.size(), hash);
    std::size_t free_at = NO_SLOT;
    do {
        const std::size_t i = p.i;
        const std::int32_t ix = d.index[i];
        if (ix == EMPTY) return Slot{free_at != NO_SLOT ? free_at : i, EMPTY};
        if (ix == DUMMY) {
            if (free_at == NO_SLOT) free_at = i;
        } else {
            DictEntry& e = d.entries[static_cast<std::size_t>(ix)];
            if (e.hash == hash) {
                // Keys compare by identity first, then by Python equality. The same object or
                // bits, two ints, floats or strs, or tuples of them, decide without running code
                // of the program.
                int same = quick_equal(e.key, key);
                if (same < 0) {
                    if (compared) *compared = true;
                    const std::uint64_t tables = d.tables;
                    const Value stored = e.key; // kept alive while user code runs
                    same = QV_TRY(values_equal(stored, key));
                    // As CPython, the search goes on unless the comparison replaced the table
                    // or took the compared key out of its entry.
                    const auto at = static_cast<std::size_t>(ix);
                    if (d.tables != tables || at >= d.entries.size() ||
                        d.entries[at].hash != hash || !d.entries[at].key.same_payload(stored))
                        goto restart;
                }
                if (same) return Slot{i, ix};
                // Keys chosen to share a hash make each probe walk past all the others.
                QV_TRY(charge_work(1));
            }
        }
    } while (p.next());
    return Slot{free_at, EMPTY};
}

void take_out(DictBody& d, const Slot& slot) {
    DictEntry& e = d.entries[static_cast<std::size_t>(slot.entry)];
    d.index[slot.index_slot] = DUMMY;
    e.hash = DELETED_HASH;
    --d.used;
    ++d.mutations;
    if (static_cast<std::size_t>(slot.entry) == d.first) {
        while (d.first < d.entries.size() && d.entries[d.first].hash == DELETED_HASH) ++d.first;
    }
    settle_dict_room(d);
}

} // namespace

Result<Value> make_dict(Kind kind) {
    DictBody* d = QV_TRY(new_object<DictBody>(DICT_BASE));
    return Value::adopt(kind, d);
}

Result<Value> make_dict_sized(std::size_t n, std::uint64_t entries_cost) {
    DictBody* d = QV_TRY(new_object<DictBody>(DICT_BASE + entries_cost));
    Value out = Value::adopt(Kind::Dict, d);
    if (n > 0) {
        const std::size_t size = index_size_for(n - 1);
        d->index = DictIndex(size, EMPTY);
        d->fill = 0;
        d->entries.reserve(usable(size));
    }
    return out;
}

void dict_reserve(DictBody& d, std::size_t n) {
    if (n == 0 || !d.entries.empty()) return;
    // The room is not charged until entries fill it, so what is made ahead stays small.
    const std::size_t size = index_size_for(std::min(n, COPY_BLOCK) - 1);
    if (size <= d.index.size()) return;
    d.index = DictIndex(size, EMPTY);
    d.fill = 0;
    d.entries.reserve(usable(size));
}

std::uint64_t dict_entry_cost(const Value& key, const Value& value) {
    return static_cast<std::uint64_t>(entry_cost(key, value));
}

Result<Value> make_defaultdict(Value factory) {
    DefaultDictBody* d = QV_TRY(new_object<DefaultDictBody>(DICT_BASE + inline_size(factory)));
    d->factory = std::move(factory);
    return Value::adopt(Kind::DefaultDict, d);
}

Value make_dict_view(const Value& dict, DictViewKind kind) {
    const std::uint16_t ordered = dict.is(Kind::OrderedDict) ? DICT_VIEW_ORDERED : 0;
    return Value::share(Kind::DictView, dict.object(), static_cast<std::uint16_t>(kind) | ordered);
}

Result<DictEntry*> dict_find_hashed(DictBody& d, const Value& key, std::int64_t hash) {
    const Slot slot = QV_TRY(lookup(d, key, hash));
    if (slot.entry == EMPTY) return nullptr;
    return &d.entries[static_cast<std::size_t>(slot.entry)];
}

Result<DictEntry*> dict_find_hashed(DictBody& d, const Value& key, std::int64_t hash,
                                    bool& compared) {
    const Slot slot = QV_TRY(lookup(d, key, hash, &compared));
    if (slot.entry == EMPTY) return nullptr;
    return &d.entries[static_cast<std::size_t>(slot.entry)];
}

namespace {

// The probe of quick_probe that gives up: an entry of the key's hash that is not plainly the key.
constexpr std::int32_t UNDECIDED = -3;

[[gnu::always_inline]] inline bool is_quick_key(const Value& key) {
    return key.is(Kind::String) || key.is(Kind::Int) || key.is(Kind::Float);
}

// The search of an int, float or str key, or a flat tuple of them, (hashed `hash`) in a dict
// with an index, when it decides at once: every entry it meets of the key's hash is the key
// itself or a key plainly equal to it. The position of the equal key's entry; EMPTY when there is
// none, with `at` the slot a new entry takes (the first removed one on the way, as lookup gives);
// UNDECIDED where lookup must compare, charging for keys that share the hash.
[[gnu::always_inline]] inline std::int32_t quick_probe(const DictBody& d, const Value& key,
                                                       std::int64_t hash, std::size_t& at) {
    Probe p(d.index.size(), hash);
    std::size_t free_at = NO_SLOT;
    do {
        const std::int32_t ix = d.index[p.i];
        if (ix == EMPTY) {
            at = free_at != NO_SLOT ? free_at : p.i;
            return EMPTY;
        }
        if (ix == DUMMY) {
            if (free_at == NO_SLOT) free_at = p.i;
            continue;
        }
        const DictEntry& e = d.entries[static_cast<std::size_t>(ix)];
        if (e.hash != hash) continue;
        return quick_number_equal(e.key, key) > 0 ? ix : UNDECIDED;
    } while (p.next());
    // A table without an EMPTY slot: lookup decides, and an insertion rebuilds it.
    return UNDECIDED;
}

// The entry of an int, float or str key, or a flat tuple of them, when the search decides at once
// (see dict_find_quick); `decided` tells an absent key from a search left to dict_find.
[[gnu::always_inline]] inline const DictEntry* quick_entry(const DictBody& d, const Value& key,
                                                           bool& decided) {
    decided = false;
    const bool flat_tuple = !is_quick_key(key);
    if (flat_tuple && !(key.is(Kind::Tuple) && is_flat_tuple_key(key))) return nullptr;
    decided = d.index.empty();
    if (decided) return nullptr;
    std::int64_t hash;
    if (flat_tuple) {
        hash = flat_tuple_hash(key);
    } else {
        const auto found = hash_value(key); // an int's, float's or str's: never fails
        if (!found) return nullptr;
        hash = *found;
    }
    std::size_t at;
    const std::int32_t ix = quick_probe(d, key, hash, at);
    decided = ix != UNDECIDED;
    return ix >= 0 ? &d.entries[static_cast<std::size_t>(ix)] : nullptr;
}

// Adds the entry of a key the dict does not hold at index slot `at`, which is free, in a dict
// with room for it; the entry is charged already.
[[gnu::always_inline]] inline Result<void> add_entry(DictBody& d, std::size_t at, Value key,
                                                     std::int64_t hash, Value value) {
    point_slot(d, at, d.entries.size());
    d.entries.push_back(DictEntry{hash, std::move(key), std::move(value)});
    ++d.used;
    ++d.mutations;
    if (d.attrs_of) [[unlikely]]
        return vars_changed(*d.attrs_of, d.entries.back().key, &d.entries.back().value);
    return {};
}

} // namespace

const Value* dict_find_quick(const DictBody& d, const Value& key) {
    bool decided;
    const DictEntry* e = quick_entry(d, key, decided);
    return e ? &e->value : nullptr;
}

int dict_holds_quick(const DictBody& d, const Value& key) {
    bool decided;
    const DictEntry* e = quick_entry(d, key, decided);
    return e ? 1 : decided ? 0 : -1;
}

Result<DictEntry*> dict_find(DictBody& d, const Value& key) {
    const std::int64_t hash = QV_TRY(hash_value(key));
    return dict_find_hashed(d, key, hash);
}

namespace {

// The live entry of a key equal to `key`, or null once the entry of `key` and `value` was added:
// one search for both, as CPython's insertdict and setdefault make, so a comparison that runs
// the program's __eq__ runs once.
Result<DictEntry*> find_or_add(DictBody& d, Value& key, std::int64_t hash, Value& value) {
    QV_TRY(store_kind(d, key));
    if ((is_quick_key(key) || (key.is(Kind::Tuple) && is_flat_tuple_key(key))) && !d.index.empty())
        [[likely]] {
        std::size_t at;
        const std::int32_t ix = quick_probe(d, key, hash, at);
        if (ix >= 0) return &d.entries[static_cast<std::size_t>(ix)];
        if (ix == EMPTY && has_room(d)) {
            QV_TRY(charge_object(&d, static_cast<std::uint64_t>(entry_cost(key, value))));
            QV_TRY(add_entry(d, at, std::move(key), hash, std::move(value)));
            return nullptr;
        }
    }
    bool compared = false;
    const Slot slot = QV_TRY(lookup(d, key, hash, &compared));
    if (slot.entry != EMPTY) return &d.entries[static_cast<std::size_t>(slot.entry)];
    const auto cost = static_cast<std::uint64_t>(entry_cost(key, value));
    QV_TRY(charge_object(&d, cost));
    Result<bool> rebuilt = reserve_one(d);
    if (!rebuilt) [[unlikely]] {
        credit_object(&d, cost);
        return std::unexpected(std::move(rebuilt).error());
    }
    // A new or rebuilt table places every entry afresh, and a comparison of the search may
    // have put an entry in the free slot it found: the slot is found again then.
    const std::size_t at = *rebuilt || compared ? free_slot(d.index, hash) : slot.index_slot;
    QV_TRY(add_entry(d, at, std::move(key), hash, std::move(value)));
    return nullptr;
}

} // namespace

Result<void> dict_set_hashed(DictBody& d, Value key, std::int64_t hash, Value value) {
    if (DictEntry* e = QV_TRY(find_or_add(d, key, hash, value)))
        return dict_replace_value(d, *e, std::move(value));
    return {};
}

Result<Value> dict_setdefault_hashed(DictBody& d, Value key, std::int64_t hash, Value value) {
    const Value added = value;
    if (DictEntry* e = QV_TRY(find_or_add(d, key, hash, value))) return e->value;
    return added;
}

void dict_append_distinct(DictBody& d, Value key, std::int64_t hash, Value value) {
    point_slot(d, free_slot(d.index, hash), d.entries.size());
    d.entries.push_back(DictEntry{hash, std::move(key), std::move(value)});
    ++d.used;
    ++d.mutations;
}

namespace {

// The hash of an int, a float or a str hashed before, which no code of the program and no
// charge gives; false for every other key.
[[gnu::always_inline]] inline bool known_hash(const Value& key, std::int64_t& hash) {
    switch (key.kind()) {
    case Kind::Int: hash = pyhash::hash_int(key.int_value()); return true;
    case Kind::Float: hash = pyhash::hash_double(key.float_value()); return true;
    case Kind::String: {
        const StrObject* s = key.as<StrObject>();
        hash = s->hash;
        return (s->flags & OBJ_HASHED) != 0;
    }
    default: return false;
    }
}

} // namespace

std::size_t dict_set_pairs_quick(DictBody& d, std::span<const Value> keys,
                                 std::span<const Value> values) {
    if (d.attrs_of) return 0;
    // The pairs are charged as new entries at once; what an equal key's store does not add is
    // given back after.
    std::size_t n = 0;
    std::uint64_t cost = 0;
    for (std::int64_t hash; n < keys.size() && known_hash(keys[n], hash); ++n)
        cost += static_cast<std::uint64_t>(entry_cost(keys[n], values[n]));
    if (n == 0 || !charge_object(&d, cost)) return 0;
    std::uint64_t unused = 0;
    std::size_t i = 0;
    for (; i < n; ++i) {
        if (!store_kind(d, keys[i])) break;
        if (d.index.empty() || !has_room(d)) {
            if (!reserve_one(d)) break;
        }
        std::int64_t hash = 0;
        known_hash(keys[i], hash);
        std::size_t at;
        const std::int32_t ix = quick_probe(d, keys[i], hash, at);
        if (ix == UNDECIDED) break;
        if (ix == EMPTY) {
            (void)add_entry(d, at, keys[i], hash, values[i]);
            continue;
        }
        DictEntry& e = d.entries[static_cast<std::size_t>(ix)];
        unused += static_cast<std::uint64_t>(entry_cost(keys[i], e.value));
        e.value = values[i];
    }
    for (std::size_t j = i; j < n; ++j)
        unused += static_cast<std::uint64_t>(entry_cost(keys[j], values[j]));
    credit_object(&d, unused);
    return i;
}

Result<void> dict_set(DictBody& d, Value key, Value value) {
    const std::int64_t hash = QV_TRY(hash_value(key));
    return dict_set_hashed(d, std::move(key), hash, std::move(value));
}

namespace {

// The table CPython's merge makes for `n` entries at once: the smallest power of two of at least
// one and a half times `n` with the bit of 8 set, which gives up to four entries 16 slots.
std::size_t merged_size(std::size_t n) {
    std::size_t size = MIN_INDEX;
    while (size < ((n * 3 + 1) / 2 | MIN_INDEX)) size <<= 1;
    return size;
}

// Whether CPython takes the table of `from` as it is into an empty dict: a merge, when the table
// has no holes and is the smallest or more than a third full; a copy, when at most a third of
// its entries are holes (a copy with more is a merge, of a table with holes). Any other is laid
// out anew with the keys inserted one by one.
bool clones_table(const DictBody& from, MergeKind how) {
    switch (how) {
    case MergeKind::Insert: return false;
    case MergeKind::Merge:
        return from.used == from.entries.size() &&
               (from.index.size() == MIN_INDEX || usable(from.index.size() / 2) < from.used);
    case MergeKind::Copy: return from.used >= from.entries.size() * 2 / 3;
    }
    return false;
}

// The copy into the empty `to` of the table of `from` as it is: its index slots, deletion
// markers and entries, holes included, so keys of one hash meet a search in the same order in
// both. Copied in blocks with a check point between two; a copy stopped there leaves `to` empty.
Result<void> clone_table(DictBody& to, const DictBody& from) {
    const std::span<const DictEntry> entries = from.entries;
    std::uint64_t cost = 0;
    QV_TRY(in_blocks(entries.size(), [&](std::size_t begin, std::size_t end) {
        for (const DictEntry& e : entries.subspan(begin, end - begin)) {
            if (e.hash != DELETED_HASH)
                cost += static_cast<std::uint64_t>(entry_cost(e.key, e.value));
        }
    }));
    QV_TRY(charge_object(&to, cost));
    to.entries.clear();
    to.entries.reserve(std::max(entries.size(), usable(from.index.size())));
    to.index.clear();
    to.index.reserve(from.index.size());
    ++to.mutations;
    ++to.tables;
    Result<void> copied = in_blocks(entries.size(), [&](std::size_t begin, std::size_t end) {
        const auto part = entries.subspan(begin, end - begin);
        to.entries.insert(to.entries.end(), part.begin(), part.end());
    });
    if (copied) {
        copied = in_blocks(from.index.size(), [&](std::size_t begin, std::size_t end) {
            to.index.insert(to.index.end(), from.index.begin() + static_cast<std::ptrdiff_t>(begin),
                            from.index.begin() + static_cast<std::ptrdiff_t>(end));
        });
    }
    if (!copied) {
        DictEntries().swap(to.entries);
        DictIndex().swap(to.index);
        to.fill = to.first = 0;
        credit_object(&to, cost);
        return copied;
    }
    to.used = from.used;
    to.fill = from.fill;
    to.first = from.first;
    to.str_table = from.str_table;
    settle_dict_room(to);
    if (to.attrs_of) [[unlikely]] {
        std::size_t pos = 0;
        for (const DictEntry* e; dict_next(to, pos, e);)
            QV_TRY(vars_changed(*to.attrs_of, e->key, &e->value));
    }
    return {};
}

constexpr const char* MUTATED_DURING_UPDATE = "dict mutated during update";

// Stores of a merge into or from an OrderedDict for an operation charged.
constexpr std::size_t SNAPSHOT_STORES_PER_OPERATION = 4;

// The merge into or from an OrderedDict: the entries of `from` are taken first, and the merge
// fails once an __eq__ run by the stores added to `from` or rebuilt it.
Result<void> merge_snapshot(DictBody& to, const DictBody& from) {
    std::vector<DictEntry> entries;
    entries.reserve(from.used);
    for (const DictEntry& e : from.entries) {
        if (e.hash != DELETED_HASH) entries.push_back(e);
    }
    const std::size_t from_entries = from.entries.size();
    const std::uint64_t from_tables = from.tables;
    // Each store looks its key up and may grow the table: charged before the loop, whose check
    // points then meet the limits.
    QV_TRY(charge_work(entries.size() / SNAPSHOT_STORES_PER_OPERATION));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        QV_TRY(dict_set_hashed(to, std::move(entries[i].key), entries[i].hash,
                               std::move(entries[i].value)));
        if (from.entries.size() != from_entries || from.tables != from_tables)
            return raise_error(Exc::RuntimeError, MUTATED_DURING_UPDATE);
        QV_TRY(check_step(i));
    }
    return {};
}

} // namespace

Result<void> dict_presize(DictBody& d, std::size_t n, bool str_keys) {
    if (!d.entries.empty()) return {};
    QV_TRY(rebuild(d, merged_size(n)));
    d.str_table = d.str_table && str_keys;
    return {};
}

Result<void> dict_merge(DictBody& to, const DictBody& from, MergeKind how) {
    if (&to == &from || from.used == 0) return {};
    if (to.used == 0 && clones_table(from, how)) return clone_table(to, from);
    // As CPython's merge, one table for both dicts' entries at once, made when the table of `to`
    // cannot take as many as `from` holds; the keys then go in one by one, compared as stores.
    if (how != MergeKind::Insert && usable(to.index.size()) < from.used) {
        QV_TRY(rebuild(to, merged_size(to.used + from.used)));
        to.str_table = to.str_table && from.str_table;
    }
    if (how == MergeKind::Insert) return merge_snapshot(to, from);
    // As CPython's merge, the entries of `from` are read by position as the stores go: an
    // entry an __eq__ run by a store deleted is passed over, and the merge fails once such an
    // __eq__ changed how many entries `from` has (by adding to it, rebuilding or clearing it).
    const std::size_t n = from.entries.size();
    for (std::size_t i = 0; i < n; ++i) {
        const DictEntry& e = from.entries[i];
        if (e.hash == DELETED_HASH) continue;
        QV_TRY(dict_set_hashed(to, e.key, e.hash, e.value));
        if (from.entries.size() != n) return raise_error(Exc::RuntimeError, MUTATED_DURING_UPDATE);
        QV_TRY(check_step(i));
    }
    return {};
}

Result<void> dict_replace_value(DictBody& d, DictEntry& entry, Value value) {
    const std::int64_t delta = static_cast<std::int64_t>(inline_size(value)) -
                               static_cast<std::int64_t>(inline_size(entry.value));
    QV_TRY(recharge_object(&d, delta));
    Value old = std::exchange(entry.value, std::move(value));
    if (d.attrs_of) [[unlikely]]
        return vars_changed(*d.attrs_of, entry.key, &entry.value);
    return {};
}

Result<std::optional<std::pair<Value, Value>>> dict_remove_hashed(DictBody& d, const Value& key,
                                                                  std::int64_t hash) {
    const Slot slot = QV_TRY(lookup(d, key, hash));
    if (slot.entry == EMPTY) return std::nullopt;
    DictEntry& e = d.entries[static_cast<std::size_t>(slot.entry)];
    std::pair<Value, Value> out{std::move(e.key), std::move(e.value)};
    take_out(d, slot);
    credit_object(&d, static_cast<std::uint64_t>(entry_cost(out.first, out.second)));
    if (d.attrs_of) [[unlikely]]
        QV_TRY(vars_changed(*d.attrs_of, out.first, nullptr));
    return out;
}

Result<std::optional<std::pair<Value, Value>>> dict_remove(DictBody& d, const Value& key) {
    const std::int64_t hash = QV_TRY(hash_value(key));
    return dict_remove_hashed(d, key, hash);
}

std::optional<std::pair<Value, Value>> dict_pop_end(DictBody& d, bool last) {
    if (d.used == 0) return std::nullopt;
    std::size_t pos = 0;
    if (last) {
        pos = d.entries.size();
        while (d.entries[pos - 1].hash == DELETED_HASH) --pos;
        --pos;
    } else {
        pos = d.first;
        while (d.entries[pos].hash == DELETED_HASH) ++pos;
    }
    DictEntry& e = d.entries[pos];
    // The index slot that points at this entry, on the walk of its hash.
    Probe p(d.index.size(), e.hash);
    while (d.index[p.i] != static_cast<std::int32_t>(pos)) {
        if (!p.next()) return std::nullopt;
    }
    std::pair<Value, Value> out{std::move(e.key), std::move(e.value)};
    take_out(d, Slot{p.i, static_cast<std::int32_t>(pos)});
    if (last) {
        // The entry array ends where the popped entry stood, as CPython's does: the holes after
        // it go (so the array does not grow with pops), those before it stay. Their index slots
        // stay deletion markers, counted in `fill`, as the next insertions go after them.
        d.entries.resize(pos);
        d.first = std::min(d.first, d.entries.size());
    }
    credit_object(&d, static_cast<std::uint64_t>(entry_cost(out.first, out.second)));
    if (d.attrs_of) [[unlikely]]
        (void)vars_changed(*d.attrs_of, out.first, nullptr);
    return out;
}

Result<bool> dict_move_to_front(DictBody& d, const Value& key) {
    const std::int64_t hash = QV_TRY(hash_value(key));
    const Slot slot = QV_TRY(lookup(d, key, hash));
    if (slot.entry == EMPTY) return false;
    if (static_cast<std::size_t>(slot.entry) == d.first) return true;
    DictEntry& e = d.entries[static_cast<std::size_t>(slot.entry)];
    DictEntry moved{hash, std::move(e.key), std::move(e.value)};
    take_out(d, slot);
    // The entry takes the hole before the first live one. With none left, the live entries
    // move back by as many places as there are of them, so a run of moves to the front costs
    // O(1) each, amortised, as CPython's linked order does.
    if (d.first == 0) {
        const std::size_t gap = std::max<std::size_t>(d.used, MIN_INDEX);
        if (auto rebuilt = rebuild(d, index_size_for(gap + d.used), gap); !rebuilt) {
            // A stopped rebuild left the dict as it was: the entry goes back to its place.
            d.entries[static_cast<std::size_t>(slot.entry)] = std::move(moved);
            d.index[slot.index_slot] = slot.entry;
            ++d.used;
            return std::unexpected(std::move(rebuilt).error());
        }
    }
    const std::size_t pos = --d.first;
    d.entries[pos] = std::move(moved);
    // The walk meets the marker the entry left (or a new table's EMPTY slot) at the latest. The
    // entry moved takes no more room than it held, unless the table was made anew without it.
    const std::size_t at = free_slot(d.index, hash);
    if (d.index[at] == EMPTY) ++d.fill;
    d.index[at] = static_cast<std::int32_t>(pos);
    ++d.used;
    ++d.mutations;
    return true;
}

void dict_clear(DictBody& d) {
    // Both arrays are given back, not just emptied: a dict cleared and kept holds no more than
    // it is charged.
    DictEntries old = std::move(d.entries);
    d.entries = DictEntries();
    DictIndex().swap(d.index);
    d.used = 0;
    d.fill = 0;
    d.first = 0;
    d.str_table = true;
    ++d.mutations;
    ++d.tables;
    std::uint64_t keep = DICT_BASE;
    if (d.type == ObjType::DefaultDict)
        keep += inline_size(static_cast<DefaultDictBody&>(d).factory);
    if (d.charged() > keep) credit_object(&d, d.charged() - keep);
    d.room_charged = 0;
    if (d.attrs_of) [[unlikely]] {
        for (const DictEntry& e : old) {
            if (e.hash != DELETED_HASH) (void)vars_changed(*d.attrs_of, e.key, nullptr);
        }
    }
}

} // namespace quorvane::value

// The shared body of dict, OrderedDict, Counter and defaultdict (and of dict views): insertion
// order kept in an entry array, found through a compact index table as CPython's dict does.
// Keys are the values themselves with their CPython hash stored beside them; equality is
// Python's, so 1, 1.0 and True are one key, and a key keeps its own kind and text.
//
// The charge is 48 + 96 per entry + the inline size of each scalar key and value.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "objects/error.hpp"
#include "objects/value.hpp"
#include "runtime/block_cache.hpp"

namespace quorvane::value {

struct DictEntry {
    std::int64_t hash; // DELETED_HASH: a removed entry, skipped by iteration
    Value key;
    Value value;
};

inline constexpr std::int64_t DELETED_HASH = -1; // never the hash of a key

// The tables of small dicts, made and dropped with them, take blocks of the thread's cache.
using DictEntries = std::vector<DictEntry, BlockAllocator<DictEntry>>;
using DictIndex = std::vector<std::int32_t, BlockAllocator<std::int32_t>>;

struct DictBody : Object {
    DictEntries entries;  // insertion order, with holes where keys were removed
    DictIndex index;      // entry positions by hash; empty until the first insert
    std::size_t used = 0; // live entries
    // The room of the table given out: one for each entry added since the table was made, which
    // neither a removal nor an entry that reuses a deletion marker gives back, as CPython counts
    // it; never fewer than the index slots no longer EMPTY. An insertion that would take the
    // last of the room rebuilds the table first, so every probe meets an EMPTY slot.
    std::size_t fill = 0;
    // No live entry lies before this position: walks from the front start here, so removing
    // entries from the front (a FIFO, an lru eviction) never walks the holes it left.
    std::size_t first = 0;
    std::uint64_t mutations = 0; // bumped by every insertion, removal and rebuild
    // Bumped each time the index is made anew (a rebuild, a clear): a search whose comparison
    // ran the program's code starts again only then, or when the entry compared lost its key.
    std::uint64_t tables = 0;
    // The instance or function whose vars() dict this is: each change here is made to its
    // attributes too (objects/vars_dict.hpp).
    Object* attrs_of = nullptr;
    // The charge for the room of tables thinned by removals (settle_room).
    std::uint64_t room_charged = 0;
    // Whether the table is one of strs alone, as CPython keeps a dict whose keys have all been
    // strs (and an empty one): the first key of another kind stored in it rebuilds it at the
    // size a growth gives, which moves where the keys sit.
    bool str_table = true;

    explicit DictBody(ObjType t = ObjType::Dict) : Object(t) {}
    std::size_t size() const { return used; }
};

// A defaultdict: the body of its entries and the default factory.
struct DefaultDictBody : DictBody {
    Value factory;
    DefaultDictBody() : DictBody(ObjType::DefaultDict) {}
};

// A new empty dict-like value of `kind` (Dict, OrderedDict or Counter).
Result<Value> make_dict(Kind kind = Kind::Dict);
Result<Value> make_defaultdict(Value factory);
// A new dict made for `n` entries of distinct keys that dict_append_distinct adds: its tables at
// their final size at once, and charged with it the entries' own cost `entries_cost`, so the
// appends neither compare a key nor grow a table nor charge.
Result<Value> make_dict_sized(std::size_t n, std::uint64_t entries_cost);
// Gives an empty dict the table for `n` keys at once, that a store of so many (likely distinct)
// keys fills without growing it; up to COPY_BLOCK keys, beyond which it grows as it fills.
void dict_reserve(DictBody& d, std::size_t n);
// The charge of an entry of `key` and `value`, as a store of it makes.
std::uint64_t dict_entry_cost(const Value& key, const Value& value);
// A view of the dict whose body `dict` holds.
Value make_dict_view(const Value& dict, DictViewKind kind);

inline DictBody* dict_body(const Value& v) {
    return v.as<DictBody>();
}
// A view's tag holds its kind and whether it views an OrderedDict ("odict_keys").
inline constexpr std::uint16_t DICT_VIEW_ORDERED = 4;
inline DictViewKind dict_view_kind(const Value& v) {
    return static_cast<DictViewKind>(v.aux16() & 3);
}
inline bool dict_view_ordered(const Value& v) {
    return (v.aux16() & DICT_VIEW_ORDERED) != 0;
}

// The entry of an equal key, or none. May run user __eq__ (and __hash__ for the *_hashed-less
// forms); a user method that changes the dict makes the search start again, as in CPython.
Result<DictEntry*> dict_find(DictBody& d, const Value& key);
Result<DictEntry*> dict_find_hashed(DictBody& d, const Value& key, std::int64_t hash);
// As above; `compared` is set when the search made a comparison that may run a program's
// __eq__, which a second search for the same key would make again.
Result<DictEntry*> dict_find_hashed(DictBody& d, const Value& key, std::int64_t hash,
                                    bool& compared);
// The value of an int, float or str key, or a flat tuple of them (is_flat_tuple_key), when the
// search decides at once: every entry it meets of the key's hash is the key itself or a key
// plainly equal to it. Null when the key is absent or the search would compare otherwise (run
// an __eq__, or charge for keys that share the hash), which dict_find then does.
const Value* dict_find_quick(const DictBody& d, const Value& key);
// Whether the dict holds such a key, decided as dict_find_quick decides: 1 or 0,
// or -1 where dict_find must search.
int dict_holds_quick(const DictBody& d, const Value& key);
// d[key] = value: an existing equal key keeps its place and its own object; the value changes.
Result<void> dict_set(DictBody& d, Value key, Value value);
Result<void> dict_set_hashed(DictBody& d, Value key, std::int64_t hash, Value value);
// d.setdefault(key, value): the value of an equal key, or `value` stored with `key`, found with
// one search.
Result<Value> dict_setdefault_hashed(DictBody& d, Value key, std::int64_t hash, Value value);
// Stores (keys[i], values[i]) in order as dict_set does (`values` as long as `keys`), while no code
// of the program or charge can come between: while the keys are ints, floats or strs hashed before,
// whose searches decide at once. The number of pairs stored, which the caller stores the rest
// after: 0 for a dict kept with attributes, or where charging the pairs at once would pass the
// limit.
std::size_t dict_set_pairs_quick(DictBody& d, std::span<const Value> keys,
                                 std::span<const Value> values);
// Appends the entry of `key` (hashed `hash`) to a dict from make_dict_sized that holds no key
// equal to it, within the entries it was made for.
void dict_append_distinct(DictBody& d, Value key, std::int64_t hash, Value value);
// Removes an equal key; the removed entry when there was one.
Result<std::optional<std::pair<Value, Value>>> dict_remove(DictBody& d, const Value& key);
Result<std::optional<std::pair<Value, Value>>> dict_remove_hashed(DictBody& d, const Value& key,
                                                                  std::int64_t hash);
// How CPython puts the entries of one dict into another.
enum class MergeKind : std::uint8_t {
    Insert, // key by key, as an OrderedDict on either side is updated
    Merge,  // dict_merge: into an empty dict, a clean and compact table is taken as it is
    Copy,   // dict.copy() of a dict or Counter: so is a table of at most a third holes
};
// The merge of `from` into `to` that CPython makes for an update, dict() or `**`.
inline MergeKind merge_kind(const Value& to, const Value& from) {
    return to.is(Kind::OrderedDict) || from.is(Kind::OrderedDict) ? MergeKind::Insert
                                                                  : MergeKind::Merge;
}
// The merge CPython's copy() of `d` makes into a new dict of its kind: a dict's is dict.copy(), the
// others' call their type with `d`.
inline MergeKind copy_kind(const Value& d) {
    return d.is(Kind::Dict) ? MergeKind::Copy : merge_kind(d, d);
}
// to.update(from) for a dict-like `from`, with the stored hashes. Into an empty `to` the table of
// `from` is copied as it is where CPython's copy or merge does (see MergeKind); otherwise the keys
// are stored one by one, comparing those of one hash, after one table is made for both.
Result<void> dict_merge(DictBody& to, const DictBody& from, MergeKind how);
// Gives the empty `d` the table CPython makes at once for the `n` keys of a dict or set that
// dict.fromkeys reads, the one a merge of as many makes; one of strs alone if `str_keys`.
Result<void> dict_presize(DictBody& d, std::size_t n, bool str_keys);
// Replaces the value of a live entry (from dict_find) in place.
Result<void> dict_replace_value(DictBody& d, DictEntry& entry, Value value);
// The last (or first) live entry, removed: popitem() and OrderedDict.popitem(last=False).
std::optional<std::pair<Value, Value>> dict_pop_end(DictBody& d, bool last = true);
// Moves the entry of an equal key to the front of the order (OrderedDict.move_to_end with
// last=False); false when there is none.
Result<bool> dict_move_to_front(DictBody& d, const Value& key);
void dict_clear(DictBody& d);

// Walks the live entries: `pos` starts at 0; false at the end.
inline bool dict_next(const DictBody& d, std::size_t& pos, const DictEntry*& entry) {
    if (pos < d.first) pos = d.first;
    while (pos < d.entries.size()) {
        const DictEntry& e = d.entries[pos++];
        if (e.hash != DELETED_HASH) {
            entry = &e;
            return true;
        }
    }
    return false;
}

// The kinds whose body is a DictBody: dict and its builtin variants.
inline bool is_dict_kind(Kind k) {
    return k == Kind::Dict || k == Kind::OrderedDict || k == Kind::Counter ||
           k == Kind::DefaultDict;
}
inline bool is_dict_kind(const Value& v) {
    return is_dict_kind(v.kind());
}

} // namespace quorvane::value

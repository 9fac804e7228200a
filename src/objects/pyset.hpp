// CPython 3.11's set table (Objects/setobject.c): open addressing over a power-of-two slot array
// with empty and dummy slots, 9 linear probes then perturbed jumps, growth when fill reaches 3/5
// of the mask, and a pop finger. Filled with CPython's hashes, it iterates, prints and pops in
// CPython's order.
//
// Keys are compared through a callable passed to each operation,
//     int eq(const Key& stored, const Key& probe)  -> 1 equal, 0 not equal, -1 failed,
// because comparing two keys may run user code, which may fail (the caller keeps its error; the
// operation returns -1 and leaves the table consistent) or change this very table. When a
// comparison rebuilt the table or vacated the slot being compared, the search starts again, as
// CPython's does. `eq` is only called for a stored key whose hash equals the probe's; it should
// answer 1 at once for a key identical to the probe (CPython tests identity first). An `eq` with
// a member `quick(stored, probe)` is asked that first: the same answer without running any code,
// or -1 to leave it to `eq`, so the common match needs no copy of the stored key.
//
// Iteration is by slot index: `next(pos, key, hash)` as CPython's set_next. An iterator keeps
// size() from its start and reports "Set changed size during iteration" when it differs at a
// later step, as CPython's set iterator does.
//
// Operations with another set are the free functions at the end, each walking the operand
// CPython walks. With an operand that is not a set (any iterable), the caller does what CPython
// does, in the iterable's order:
//  - update(it), |=:            insert each item into the target.
//  - intersection(it):          a new empty table; each item that the set contains is inserted
//                               into it.
//  - intersection_update(it):   that intersection, then the set takes its slots with
//                               swap_bodies (the pop finger stays with the set).
//  - difference(it):            copied() of the set, then discard each item, then
//                               discard_finished().
//  - difference_update(it):     discard each item, then discard_finished().
//  - symmetric_difference(it):  build a table from the items (insert one by one), then
//                               symmetric_difference_update(that table, the set).
//  - symmetric_difference_update(it): build a table from the items as above, then
//                               symmetric_difference_update(the set, that table).
//  - issubset(it):              intersection(it) as above; a subset when its size equals size().
//  - issuperset(it):            false at the first item the set does not contain.
//  - isdisjoint(it):            false at the first item the set contains.
// A dict operand counts as a set of its keys (with their stored hashes) for difference and
// symmetric difference, as CPython treats exact dicts apart there.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "runtime/block_cache.hpp"

namespace quorvane::pyset {

inline constexpr std::size_t MIN_SIZE = 8;
inline constexpr std::size_t LINEAR_PROBES = 9;
inline constexpr unsigned PERTURB_SHIFT = 5;
// Bounds of a table layout taken from outside (see SetTable::take_layout): the slots per slot
// taken (a table grows to four times its keys, and an update may reserve room for as many
// again), and the probe steps per slot that reaching every key may take.
inline constexpr std::size_t MAX_ROOM_PER_FILL = 32;
inline constexpr std::size_t MAX_PROBES_PER_SLOT = 64;

template <typename Key, typename Eq>
int quick_compare(const Eq& eq, const Key& stored, const Key& probe) {
    if constexpr (requires { eq.quick(stored, probe); })
        return eq.quick(stored, probe);
    else
        return -1;
}

// Keys walked between two pauses of a long walk (a copy, a merge, an operator's walk).
inline constexpr std::size_t PAUSE_KEYS = std::size_t{1} << 16;

// A long walk has reached a multiple of PAUSE_KEYS keys: the owner of `eq` may run its check
// point there. False stops the walk (`eq` holds the failure), which leaves every table valid.
template <typename Eq>
bool pause_walk(const Eq& eq) {
    if constexpr (requires { eq.paused(); })
        return eq.paused();
    else
        return true;
}

// Step `i` of a long walk: true to go on.
template <typename Eq>
[[gnu::always_inline]] inline bool walk_step(std::size_t i, const Eq& eq) {
    return i % PAUSE_KEYS != PAUSE_KEYS - 1 || pause_walk(eq);
}

// A stored key of the probe's hash that is not equal to it: keys chosen to collide make every
// probe walk past all the others, so the owner of `eq` may charge each such meeting as work.
// False when that charge failed (`eq` holds the failure).
template <typename Eq>
bool note_collision(const Eq& eq) {
    if constexpr (requires { eq.collided(); })
        return eq.collided();
    else
        return true;
}

// The key of a slot, or none: std::optional's interface. A key type that has a value no key
// ever is may specialise it to store that value for none, keeping each slot a word smaller.
template <typename Key>
struct SlotKeyOf {
    using type = std::optional<Key>;
};

// The bytes the memory account counts for each slot of a table: a fixed estimate, the same
// whatever the slot's own layout.
inline constexpr std::size_t ACCOUNTED_SLOT_BYTES = 32;

template <typename Key>
class SetTable {
public:
    // An empty slot has no key and hash 0, a dummy no key and hash -1 (never a real hash).
    struct Slot {
        std::int64_t hash = 0;
        typename SlotKeyOf<Key>::type key;

        bool active() const { return key.has_value(); }
        bool dummy() const { return !key && hash == -1; }
        bool unused() const { return !key && hash == 0; }
    };

    // The first table of a set (eight slots) comes from the thread's kept blocks, as the set
    // itself does.
    using Slots = std::vector<Slot, value::BlockAllocator<Slot>>;

    SetTable() : slots_(MIN_SIZE) {}

    std::size_t size() const { return used_; }
    bool empty() const { return used_ == 0; }
    // The rounds of a probe that has visited every slot: once the perturbation has shifted out
    // (64 / PERTURB_SHIFT rounds at most), the step i * 5 + 1 starts a round at every slot in
    // turn. A table that keeps an unused slot ends every probe sooner.
    std::size_t probe_rounds() const { return slots_.size() + 64 / PERTURB_SHIFT + 1; }
    std::size_t mask() const { return slots_.size() - 1; }
    std::size_t fill() const { return fill_; }
    std::size_t capacity() const { return slots_.size(); }
    std::size_t bytes() const { return slots_.capacity() * ACCOUNTED_SLOT_BYTES; }
    static constexpr std::size_t smallest_bytes() { return MIN_SIZE * ACCOUNTED_SLOT_BYTES; }
    const Slot& slot(std::size_t index) const { return slots_[index]; }
    std::size_t finger() const { return finger_; }

    // Whether inserting the keys one by one in table order into a new table makes this one:
    // no dummies, the finger at 0, the size that insertion grows to, and every key in its home
    // slot (then every insertion finds its home free).
    bool rebuilt_alike() const {
        if (fill_ != used_ || finger_ != 0 || slots_.size() != grown_size(used_)) return false;
        for (std::size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].key && (static_cast<std::size_t>(slots_[i].hash) & mask()) != i)
                return false;
        return true;
    }
    // Whether a table of `size` slots with `fill` of them taken is one that taking a layout
    // accepts: a table grows to at most a few times its fill.
    static bool layout_fits(std::size_t size, std::size_t fill) {
        return size <= std::max(MIN_SIZE, fill * MAX_ROOM_PER_FILL);
    }

    // Takes the layout of a table written out: `keys` (this table's keys, each once, with their
    // hashes) go to the slots `key_slots` (ascending), `dummies` (ascending) become dummies, in
    // a table of `size` slots, with the pop finger `finger`. False, the table unchanged, for a
    // layout no history of insertions and removals makes: a size that is no power of two from
    // MIN_SIZE up or does not fit, slots out of order or beyond the table or taken twice, a key
    // that its probe would not reach, no slot left unused, or probes longer than any such table
    // has.
    bool take_layout(std::size_t size, std::span<const std::pair<Key, std::int64_t>> keys,
                     std::span<const std::size_t> key_slots, std::span<const std::size_t> dummies,
                     std::size_t finger) {
        if (size < MIN_SIZE || (size & (size - 1)) != 0 || keys.size() != used_ ||
            key_slots.size() != used_ || key_slots.size() + dummies.size() >= size ||
            !layout_fits(size, key_slots.size() + dummies.size()))
            return false;
        auto ascending_within = [&](std::span<const std::size_t> at) {
            for (std::size_t i = 0; i < at.size(); ++i)
                if (at[i] >= size || (i && at[i] <= at[i - 1])) return false;
            return true;
        };
        if (!ascending_within(key_slots) || !ascending_within(dummies)) return false;
        Slots taken(size);
        for (const std::size_t d : dummies) taken[d].hash = -1;
        for (std::size_t k = 0; k < keys.size(); ++k) {
            Slot& to = taken[key_slots[k]];
            if (to.dummy()) return false;
            to.key.emplace(keys[k].first);
            to.hash = keys[k].second;
        }
        const std::size_t mask = size - 1;
        std::size_t budget = size * MAX_PROBES_PER_SLOT;
        for (const std::size_t at : key_slots) {
            std::size_t i = static_cast<std::size_t>(taken[at].hash) & mask;
            std::uint64_t perturb = static_cast<std::uint64_t>(taken[at].hash);
            for (bool reached = false; !reached;) {
                const std::size_t last = i + LINEAR_PROBES <= mask ? i + LINEAR_PROBES : i;
                for (std::size_t j = i; j <= last && !reached; ++j) {
                    if (budget-- == 0 || taken[j].unused()) return false;
                    reached = j == at;
                }
                perturb >>= PERTURB_SHIFT;
                i = static_cast<std::size_t>(i * 5 + 1 + perturb) & mask;
            }
        }
        slots_.swap(taken);
        fill_ = used_ + dummies.size();
        finger_ = finger;
        ++rebuilds_;
        return true;
    }

    // The first active slot at `pos` or later: its key and hash; `pos` moves past it.
    bool next(std::size_t& pos, const Key*& key, std::int64_t& hash) const {
        // The slots are read through locals, so the scan over unused ones stays in registers.
        const Slot* slots = slots_.data();
        const std::size_t size = slots_.size();
        for (std::size_t i = pos; i < size; ++i) {
            if (slots[i].key) {
                pos = i + 1;
                key = &*slots[i].key;
                hash = slots[i].hash;
                return true;
            }
        }
        if (pos < size) pos = size;
        return false;
    }

    // 1 when added, 0 when an equal key was there (the given key is dropped), -1 on failure:
    // a failed comparison adds nothing, a growth stopped at a pause leaves the key added in the
    // table as it was (size() tells).
    template <typename Eq>
    int insert(Key key, std::int64_t hash, Eq&& eq) {
    restart:
        std::size_t mask = this->mask();
        std::size_t i = static_cast<std::size_t>(hash) & mask;
        std::uint64_t perturb = static_cast<std::uint64_t>(hash);
        std::optional<std::size_t> freeslot;
        for (std::size_t rounds = probe_rounds();;) {
            const std::size_t last = i + LINEAR_PROBES <= mask ? i + LINEAR_PROBES : i;
            for (std::size_t j = i; j <= last; ++j) {
                const Slot& s = slots_[j];
                if (s.unused()) {
                    if (freeslot) {
                        // A comparison may have filled the remembered dummy.
                        if (!slots_[*freeslot].dummy()) goto restart;
                        place(*freeslot, std::move(key), hash);
                        ++used_;
                        return 1;
                    }
                    place(j, std::move(key), hash);
                    ++fill_;
                    ++used_;
                    if (fill_ * 5 >= mask * 3 && !resize(used_ > 50000 ? used_ * 2 : used_ * 4, eq))
                        return -1;
                    return 1;
                }
                if (s.key && s.hash == hash) {
                    const int quick = quick_compare(eq, *s.key, key);
                    if (quick > 0) return 0;
                    if (quick == 0) {
                        if (!note_collision(eq)) return -1;
                        continue;
                    }
                    const Key stored = *s.key;
                    const std::uint64_t rebuilds = rebuilds_;
                    const int cmp = eq(stored, key);
                    if (cmp > 0) return 0;
                    if (cmp < 0 || !note_collision(eq)) return -1;
                    if (changed_during_compare(rebuilds, j, hash)) goto restart;
                } else if (s.dummy()) {
                    freeslot = j;
                }
            }
            perturb >>= PERTURB_SHIFT;
            i = static_cast<std::size_t>(i * 5 + 1 + perturb) & mask;
            if (--rounds == 0) {
                // No unused slot, which growth at 3/5 full never leaves: the key takes a dummy
                // met on the way, or the table grows.
                assert(!"a set table with no unused slot");
                if (freeslot && slots_[*freeslot].dummy()) {
                    place(*freeslot, std::move(key), hash);
                    ++used_;
                    return 1;
                }
                if (!resize(used_ * 4, eq)) return -1;
                goto restart;
            }
        }
    }

    // 1 when an equal key is present, 0 when not, -1 on failure.
    template <typename Eq>
    int contains(const Key& key, std::int64_t hash, Eq&& eq) const {
        if (const int quick = find_quick(key, hash, eq); quick >= 0) return quick;
        const Lookup found = lookup(key, hash, eq);
        return found.status == Status::Failed ? -1 : found.status == Status::Found;
    }

    // The lookup decided without running any code: 1 when the first stored key of the same hash
    // is found equal by `eq.quick`, 0 when the probe meets an unused slot first, -1 when that key
    // needs the full comparison or is another key of the same hash (which `contains` then
    // decides from the start), so the comparisons CPython makes, and the collisions charged,
    // are all the full lookup's.
    template <typename Eq>
    [[gnu::always_inline]] int find_quick(const Key& key, std::int64_t hash, const Eq& eq) const {
        const Slot* slots = slots_.data();
        const std::size_t mask = this->mask();
        std::size_t i = static_cast<std::size_t>(hash) & mask;
        std::uint64_t perturb = static_cast<std::uint64_t>(hash);
        for (std::size_t rounds = probe_rounds();;) {
            const std::size_t last = i + LINEAR_PROBES <= mask ? i + LINEAR_PROBES : i;
            for (std::size_t j = i; j <= last; ++j) {
                const Slot& s = slots[j];
                if (s.hash == hash && s.key) {
                    // A colliding key is left to the full lookup, which charges for it.
                    return quick_compare(eq, *s.key, key) > 0 ? 1 : -1;
                } else if (s.unused()) {
                    return 0;
                }
            }
            perturb >>= PERTURB_SHIFT;
            i = static_cast<std::size_t>(i * 5 + 1 + perturb) & mask;
            if (--rounds == 0) {
                assert(!"a set table with no unused slot");
                return -1;
            }
        }
    }

    // 1 when an equal key was removed (its slot becomes a dummy), 0 when absent, -1 on failure.
    template <typename Eq>
    int discard(const Key& key, std::int64_t hash, Eq&& eq) {
        const Lookup found = lookup(key, hash, eq);
        if (found.status != Status::Found) return found.status == Status::Failed ? -1 : 0;
        vacate(found.index);
        return 1;
    }

    // Removes the key at the finger or after it, wrapping around; empty when the set is.
    std::optional<Key> pop() {
        if (used_ == 0) return std::nullopt;
        const std::size_t mask = this->mask();
        std::size_t i = finger_ & mask;
        while (!slots_[i].key) i = i == mask ? 0 : i + 1;
        finger_ = i + 1;
        return vacate(i);
    }

    // Back to 8 empty slots. The old keys are released only once the table is consistent, as
    // releasing one may run code that looks at the set. The finger stays, as in CPython.
    void clear() {
        Slots old(MIN_SIZE);
        old.swap(slots_);
        fill_ = 0;
        used_ = 0;
        ++rebuilds_;
    }

    // The table set.copy(), set(s) and frozenset(s) build into `out`, a new table: this one
    // merged into it. 0, or -1 when a pause stopped the copy, leaving `out` a valid part of it.
    template <typename Eq>
    int copy_into(SetTable& out, const Eq& eq) const {
        // A table without dummies whose size a merge into an empty table would choose is copied
        // slot for slot, as that merge would place every key.
        if (fill_ == used_ && slots_.size() == merged_size(used_)) {
            Slots copy;
            copy.reserve(slots_.size());
            for (std::size_t from = 0; from < slots_.size(); from += PAUSE_KEYS) {
                if (from && !pause_walk(eq)) return -1;
                const std::size_t to = std::min(slots_.size(), from + PAUSE_KEYS);
                copy.insert(copy.end(), slots_.begin() + static_cast<std::ptrdiff_t>(from),
                            slots_.begin() + static_cast<std::ptrdiff_t>(to));
            }
            out = SetTable(std::move(copy), used_);
            return 0;
        }
        if (!out.grow_for_merge(*this, eq)) return -1;
        return out.merge_into_unfilled(*this, eq);
    }

    // set_merge: update() and |= with another set. A table with no slot in use takes the other's
    // layout: slot for slot when the sizes agree and the other has no dummies.
    template <typename Eq>
    int merge_from(const SetTable& other, Eq&& eq) {
        if (&other == this || other.used_ == 0) return 0;
        if (!grow_for_merge(other, eq)) return -1;
        if (fill_ == 0) return merge_into_unfilled(other, eq);
        // Indexes rather than iterators: a comparison may change `other`.
        for (std::size_t i = 0, walked = 0; i < other.slots_.size(); ++i) {
            const Slot& s = other.slots_[i];
            if (!s.key) continue;
            if (insert(Key(*s.key), s.hash, eq) < 0 || !walk_step(walked++, eq)) return -1;
        }
        return 0;
    }

    // A key of another table to be placed in a new one, with its hash.
    struct Taken {
        const Key* key;
        std::int64_t hash;
    };

    // Fills this empty table (no slot ever used) with distinct keys in their order, as inserting
    // them one by one places them when each lands in its home slot of the table they grow to:
    // no key then meets another, so no comparison is made and the growth leaves no trace. False,
    // with the table empty again, when two of them share a home slot; the caller then inserts
    // them one by one.
    bool fill_distinct(std::span<const Taken> keys) {
        const std::size_t size = grown_size(keys.size());
        if (size != slots_.size()) Slots(size).swap(slots_);
        const std::size_t mask = size - 1;
        for (const Taken& t : keys) {
            const std::size_t home = static_cast<std::size_t>(t.hash) & mask;
            if (slots_[home].key) {
                Slots(MIN_SIZE).swap(slots_);
                return false;
            }
            place(home, Key(*t.key), t.hash);
        }
        fill_ = used_ = keys.size();
        return true;
    }

    // One resize before `count` keys come in from a dict (set_update_internal). False when a
    // pause stopped it, the table as it was.
    template <typename Eq>
    bool reserve_for(std::size_t count, const Eq& eq) {
        return (fill_ + count) * 5 < mask() * 3 || resize((used_ + count) * 2, eq);
    }

    // After discarding the elements of another collection (difference_update): more than a
    // quarter of dummies are cleared away by a rebuild. False when a pause stopped it.
    template <typename Eq>
    bool discard_finished(const Eq& eq) {
        return fill_ - used_ <= mask() / 4 || resize(used_ > 50000 ? used_ * 2 : used_ * 4, eq);
    }

    // For a table freed a piece at a time, nothing else asked of it again: drops its last `n`
    // slots and their keys.
    void drop_slots(std::size_t n) {
        slots_.erase(slots_.end() - static_cast<std::ptrdiff_t>(n), slots_.end());
    }

    // What intersection_update does with its result: the slots change hands, the fingers stay.
    void swap_bodies(SetTable& other) {
        slots_.swap(other.slots_);
        std::swap(fill_, other.fill_);
        std::swap(used_, other.used_);
        ++rebuilds_;
        ++other.rebuilds_;
    }

private:
    enum class Status { Found, Absent, Failed };
    struct Lookup {
        Status status;
        std::size_t index;
    };

    template <typename Eq>
    Lookup lookup(const Key& key, std::int64_t hash, Eq& eq) const {
    restart:
        const std::size_t mask = this->mask();
        std::size_t i = static_cast<std::size_t>(hash) & mask;
        std::uint64_t perturb = static_cast<std::uint64_t>(hash);
        for (std::size_t rounds = probe_rounds();;) {
            const std::size_t last = i + LINEAR_PROBES <= mask ? i + LINEAR_PROBES : i;
            for (std::size_t j = i; j <= last; ++j) {
                const Slot& s = slots_[j];
                if (s.unused()) return {Status::Absent, j};
                if (s.key && s.hash == hash) {
                    const int quick = quick_compare(eq, *s.key, key);
                    if (quick > 0) return {Status::Found, j};
                    if (quick == 0) {
                        if (!note_collision(eq)) return {Status::Failed, j};
                        continue;
                    }
                    const Key stored = *s.key;
                    const std::uint64_t rebuilds = rebuilds_;
                    const int cmp = eq(stored, key);
                    if (cmp < 0) return {Status::Failed, j};
                    if (changed_during_compare(rebuilds, j, hash)) goto restart;
                    if (cmp > 0) return {Status::Found, j};
                    if (!note_collision(eq)) return {Status::Failed, j};
                }
            }
            perturb >>= PERTURB_SHIFT;
            i = static_cast<std::size_t>(i * 5 + 1 + perturb) & mask;
            if (--rounds == 0) {
                assert(!"a set table with no unused slot");
                return {Status::Absent, 0};
            }
        }
    }

    SetTable(Slots&& slots, std::size_t used)
        : slots_(std::move(slots)), fill_(used), used_(used) {}

    // The size an empty table grows to as `count` distinct keys are inserted one by one: insert's
    // growth at each fill that reaches 3/5 of the mask.
    static std::size_t grown_size(std::size_t count) {
        std::size_t size = MIN_SIZE;
        for (;;) {
            const std::size_t trigger = ((size - 1) * 3 + 4) / 5;
            if (trigger > count) return size;
            const std::size_t minimum_used = trigger > 50000 ? trigger * 2 : trigger * 4;
            size = MIN_SIZE;
            while (size <= minimum_used) size <<= 1;
        }
    }

    // The size grow_for_merge gives an empty table before `count` keys come in.
    static std::size_t merged_size(std::size_t count) {
        if (count * 5 < (MIN_SIZE - 1) * 3) return MIN_SIZE;
        std::size_t size = MIN_SIZE;
        while (size <= count * 2) size <<= 1;
        return size;
    }

    bool changed_during_compare(std::uint64_t rebuilds, std::size_t index,
                                std::int64_t hash) const {
        return rebuilds != rebuilds_ || !slots_[index].key || slots_[index].hash != hash;
    }

    void place(std::size_t index, Key key, std::int64_t hash) {
        slots_[index].key.emplace(std::move(key));
        slots_[index].hash = hash;
    }

    Key vacate(std::size_t index) {
        Slot& s = slots_[index];
        Key key = std::move(*s.key);
        s.key.reset();
        s.hash = -1;
        --used_;
        return key;
    }

    // Only for tables without dummies: the first slot with no key; its index.
    std::size_t insert_clean(Key key, std::int64_t hash) {
        const std::size_t mask = this->mask();
        std::size_t i = static_cast<std::size_t>(hash) & mask;
        std::uint64_t perturb = static_cast<std::uint64_t>(hash);
        for (std::size_t rounds = probe_rounds();;) {
            const std::size_t last = i + LINEAR_PROBES <= mask ? i + LINEAR_PROBES : i;
            for (std::size_t j = i; j <= last; ++j) {
                if (!slots_[j].key) {
                    place(j, std::move(key), hash);
                    return j;
                }
            }
            perturb >>= PERTURB_SHIFT;
            i = static_cast<std::size_t>(i * 5 + 1 + perturb) & mask;
            if (--rounds == 0) break;
        }
        // A new table is made larger than its keys, so the walk above always ends in a slot.
        assert(!"a new set table with no free slot");
        const std::size_t j = static_cast<std::size_t>(
            std::find_if(slots_.begin(), slots_.end(), [](const Slot& s) { return !s.key; }) -
            slots_.begin());
        place(j, std::move(key), hash);
        return j;
    }

    // The smallest power of two above `minimum_used` (at least 8); the active keys are placed
    // again in slot order and the dummies disappear. A table of more than PAUSE_KEYS slots is
    // walked with a pause after each PAUSE_KEYS of them, so growing a table of millions meets
    // the time limit and cancellation as it goes. A stopped pause moves every key back to its
    // old slot and answers false (`eq` holds the failure): the table is as it was.
    template <typename Eq>
    bool resize(std::size_t minimum_used, const Eq& eq) {
        std::size_t size = MIN_SIZE;
        while (size <= minimum_used) size <<= 1;
        if (slots_.size() <= PAUSE_KEYS) {
            Slots old(size);
            old.swap(slots_);
            fill_ = used_;
            ++rebuilds_;
            for (Slot& s : old) {
                if (s.key) insert_clean(std::move(*s.key), s.hash);
            }
            return true;
        }
        // The new slots are made a piece at a time too: that is writing as many bytes.
        Slots old;
        old.reserve(size);
        for (std::size_t made = 0; made < size;) {
            made = std::min(size, made + PAUSE_KEYS);
            old.resize(made);
            if (made < size && !pause_walk(eq)) return false;
        }
        old.swap(slots_);
        // Where each key went, in the order of the old slots, for the way back.
        std::vector<std::size_t> placed;
        placed.reserve(used_);
        for (std::size_t i = 0; i < old.size(); ++i) {
            if (old[i].key) placed.push_back(insert_clean(std::move(*old[i].key), old[i].hash));
            if (i % PAUSE_KEYS == PAUSE_KEYS - 1 && i + 1 < old.size() && !pause_walk(eq)) {
                for (std::size_t j = 0, k = 0; k < placed.size(); ++j) {
                    if (old[j].key) *old[j].key = std::move(*slots_[placed[k++]].key);
                }
                old.swap(slots_);
                return false;
            }
        }
        fill_ = used_;
        ++rebuilds_;
        return true;
    }

    // One resize before a merge, sized for no overlap. False when a pause stopped it.
    template <typename Eq>
    bool grow_for_merge(const SetTable& other, const Eq& eq) {
        return (fill_ + other.used_) * 5 < mask() * 3 || resize((used_ + other.used_) * 2, eq);
    }

    // This table has no slot in use (fill 0) and grow_for_merge made it large enough. 0, or -1
    // when a pause stopped the merge, the keys placed so far counted.
    template <typename Eq>
    int merge_into_unfilled(const SetTable& other, const Eq& eq) {
        const bool same_layout = mask() == other.mask() && other.fill_ == other.used_;
        for (std::size_t i = 0; i < other.slots_.size(); ++i) {
            const Slot& s = other.slots_[i];
            if (!s.key) continue;
            if (same_layout)
                place(i, Key(*s.key), s.hash);
            else
                insert_clean(Key(*s.key), s.hash);
            fill_ = ++used_;
            if (!walk_step(used_ - 1, eq)) return -1;
        }
        return 0;
    }

    Slots slots_;
    std::size_t fill_ = 0;
    std::size_t used_ = 0;
    std::size_t finger_ = 0;
    // Counts slot-array replacements, so a comparison that rebuilt the table is noticed.
    std::uint64_t rebuilds_ = 0;
};

// Whether `other` holds the key `walked` points to, a key of a table being walked: decided in
// place when no code can run; else the key is first held in `held` and `walked` points there,
// as a comparison may change the walked table.
template <typename Key, typename Eq>
[[gnu::noinline]] int holds_held(const SetTable<Key>& other, const Key*& walked,
                                 std::optional<Key>& held, std::int64_t hash, Eq& eq) {
    walked = &held.emplace(*walked);
    return other.contains(*walked, hash, eq);
}
template <typename Key, typename Eq>
[[gnu::always_inline]] inline int holds_walked(const SetTable<Key>& other, const Key*& walked,
                                               std::optional<Key>& held, std::int64_t hash,
                                               Eq& eq) {
    if (const int quick = other.find_quick(*walked, hash, eq); quick >= 0) [[likely]]
        return quick;
    return holds_held(other, walked, held, hash, eq);
}

// The keys a walk of `walked` has yet to meet while no code has run since it began, which alone
// could change the table: once none is left the walk ends, without scanning the unused slots
// after the last key. A membership that needed the full comparison keeps the walk going to the
// table's end, as the plain walk goes.
template <typename Key>
class KeysLeft {
public:
    explicit KeysLeft(const SetTable<Key>& walked) : left_(walked.size()) {}
    // After each key met: whether the walk must go on; `ran` tells that its membership was not
    // decided without running code.
    [[gnu::always_inline]] bool more(bool ran) {
        settled_ = settled_ && !ran;
        return !settled_ || --left_ != 0;
    }

private:
    std::size_t left_;
    bool settled_ = true;
};

// holds_walked that notes in `ran` whether the membership needed the full comparison.
template <typename Key, typename Eq>
[[gnu::always_inline]] inline int holds_walked_noted(const SetTable<Key>& other, const Key*& walked,
                                                     std::optional<Key>& held, std::int64_t hash,
                                                     Eq& eq, bool& ran) {
    if (const int quick = other.find_quick(*walked, hash, eq); quick >= 0) [[likely]]
        return quick;
    ran = true;
    return holds_held(other, walked, held, hash, eq);
}

// The walk of a & b or a - b for a small walked table, when every membership is decided without
// running code and the keys kept land in their home slots of the new table `out`: they are
// placed at once (SetTable::fill_distinct). False, having changed nothing, when the caller's
// walk must run.
inline constexpr std::size_t QUICK_WALK_MAX = 64;
template <typename Key, typename Eq>
bool fill_from_quick(const SetTable<Key>& walked, const SetTable<Key>& probed, bool keep_found,
                     SetTable<Key>& out, Eq& eq) {
    if (walked.size() > QUICK_WALK_MAX || out.fill() != 0) return false;
    typename SetTable<Key>::Taken kept[QUICK_WALK_MAX];
    std::size_t count = 0;
    std::size_t pos = 0;
    const Key* key;
    std::int64_t hash;
    // No code runs here, so the walk ends at the walked table's last key.
    for (std::size_t left = walked.size(); left != 0 && walked.next(pos, key, hash); --left) {
        const int found = probed.find_quick(*key, hash, eq);
        if (found < 0) return false;
        if ((found == 1) == keep_found) kept[count++] = {key, hash};
    }
    return out.fill_distinct({kept, count});
}

// a | b (union): a copy of a with b merged in; a | a is the copy alone, whose layout a merge
// that grows the table would change.
template <typename Key, typename Eq>
int set_union(const SetTable<Key>& a, const SetTable<Key>& b, SetTable<Key>& out, Eq&& eq) {
    if (a.copy_into(out, eq) < 0) return -1;
    if (&a == &b) return 0;
    return out.merge_from(b, eq);
}

// a & b: the smaller set is walked (b when the sizes are equal) and its keys that the other
// holds are inserted into `out`, a new table.
template <typename Key, typename Eq>
int set_intersection(const SetTable<Key>& a, const SetTable<Key>& b, SetTable<Key>& out, Eq&& eq) {
    const SetTable<Key>& walked = b.size() > a.size() ? a : b;
    const SetTable<Key>& probed = b.size() > a.size() ? b : a;
    if (fill_from_quick(walked, probed, true, out, eq)) return 0;
    std::size_t pos = 0, steps = 0;
    const Key* key;
    std::int64_t hash;
    while (walked.next(pos, key, hash)) {
        std::optional<Key> held;
        const int found = holds_walked(probed, key, held, hash, eq);
        if (found < 0) return -1;
        if (found && out.insert(Key(*key), hash, eq) < 0) return -1;
        if (!walk_step(steps++, eq)) return -1;
    }
    return 0;
}

// a -= b. When b is more than 8 times larger, only the keys of a & b are discarded.
template <typename Key, typename Eq>
int difference_update(SetTable<Key>& a, const SetTable<Key>& b, Eq&& eq) {
    if (&a == &b) {
        a.clear();
        return 0;
    }
    SetTable<Key> common;
    const SetTable<Key>* other = &b;
    if ((b.size() >> 3) > a.size()) {
        if (set_intersection(a, b, common, eq) < 0) return -1;
        other = &common;
    }
    std::size_t pos = 0, steps = 0;
    const Key* key;
    std::int64_t hash;
    while (other->next(pos, key, hash)) {
        const Key item = *key;
        if (a.discard(item, hash, eq) < 0 || !walk_step(steps++, eq)) return -1;
    }
    return a.discard_finished(eq) ? 0 : -1;
}

// a - b. When b is much smaller (fewer than a quarter of a's size), a copy of a loses b's keys;
// otherwise a is walked and its keys that b lacks are inserted into a new table.
template <typename Key, typename Eq>
int set_difference(const SetTable<Key>& a, const SetTable<Key>& b, SetTable<Key>& out, Eq&& eq) {
    if ((a.size() >> 2) > b.size()) {
        if (a.copy_into(out, eq) < 0) return -1;
        return difference_update(out, b, eq);
    }
    if (fill_from_quick(a, b, false, out, eq)) return 0;
    std::size_t pos = 0, steps = 0;
    const Key* key;
    std::int64_t hash;
    while (a.next(pos, key, hash)) {
        std::optional<Key> held;
        const int found = holds_walked(b, key, held, hash, eq);
        if (found < 0) return -1;
        if (!found && out.insert(Key(*key), hash, eq) < 0) return -1;
        if (!walk_step(steps++, eq)) return -1;
    }
    return 0;
}

// a ^= b: each key of b, in b's order, is discarded from a, or inserted when it was absent.
template <typename Key, typename Eq>
int symmetric_difference_update(SetTable<Key>& a, const SetTable<Key>& b, Eq&& eq) {
    if (&a == &b) {
        a.clear();
        return 0;
    }
    std::size_t pos = 0, steps = 0;
    const Key* key;
    std::int64_t hash;
    while (b.next(pos, key, hash)) {
        const Key item = *key;
        const int removed = a.discard(item, hash, eq);
        if (removed < 0) return -1;
        if (!removed && a.insert(Key(item), hash, eq) < 0) return -1;
        if (!walk_step(steps++, eq)) return -1;
    }
    return 0;
}

// a ^ b: a copy of b, then toggled by the keys of a.
template <typename Key, typename Eq>
int set_symmetric_difference(const SetTable<Key>& a, const SetTable<Key>& b, SetTable<Key>& out,
                             Eq&& eq) {
    if (b.copy_into(out, eq) < 0) return -1;
    return symmetric_difference_update(out, a, eq);
}

// a <= b: 1 when every key of a is in b, 0 when not, -1 on failure. a >= b is is_subset(b, a);
// a == b is equal sizes and is_subset(a, b); a < b is a smaller size and is_subset(a, b).
template <typename Key, typename Eq>
int is_subset(const SetTable<Key>& a, const SetTable<Key>& b, Eq&& eq) {
    if (a.size() > b.size()) return 0;
    std::size_t pos = 0, steps = 0;
    const Key* key;
    std::int64_t hash;
    KeysLeft<Key> keys(a);
    bool ran = false;
    while (a.next(pos, key, hash)) {
        std::optional<Key> held;
        const int found = holds_walked_noted(b, key, held, hash, eq, ran);
        if (found <= 0) return found;
        if (!walk_step(steps++, eq)) return -1;
        if (!keys.more(ran)) break;
    }
    return 1;
}

// a.isdisjoint(b): the smaller set is walked (b when the sizes are equal).
template <typename Key, typename Eq>
int is_disjoint(const SetTable<Key>& a, const SetTable<Key>& b, Eq&& eq) {
    const SetTable<Key>& walked = b.size() > a.size() ? a : b;
    const SetTable<Key>& probed = b.size() > a.size() ? b : a;
    std::size_t pos = 0, steps = 0;
    const Key* key;
    std::int64_t hash;
    KeysLeft<Key> keys(walked);
    bool ran = false;
    while (walked.next(pos, key, hash)) {
        std::optional<Key> held;
        const int found = holds_walked_noted(probed, key, held, hash, eq, ran);
        if (found != 0) return found < 0 ? -1 : 0;
        if (!walk_step(steps++, eq)) return -1;
        if (!keys.more(ran)) break;
    }
    return 1;
}

// The layout of a set display of three or more constants ({1, 2, 3}): CPython folds them into
// a frozenset constant (inserted one by one in display order), the compiler rebuilds that
// frozenset by inserting its keys again in its own order, and the display merges the result
// into a new set. `items` are (key, hash) pairs in display order.
template <typename Key, typename Eq>
int constant_display(std::vector<std::pair<Key, std::int64_t>> items, SetTable<Key>& out, Eq&& eq) {
    SetTable<Key> folded;
    for (auto& [key, hash] : items) {
        if (folded.insert(std::move(key), hash, eq) < 0) return -1;
    }
    SetTable<Key> rebuilt;
    std::size_t pos = 0;
    const Key* key;
    std::int64_t hash;
    while (folded.next(pos, key, hash)) {
        if (rebuilt.insert(Key(*key), hash, eq) < 0) return -1;
    }
    out = SetTable<Key>();
    return out.merge_from(rebuilt, eq);
}

} // namespace quorvane::pyset

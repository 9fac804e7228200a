/*
 * Carries out the operations of set and frozenset on a pyset table, and keeps two other records in
 * step with it: the tallies of scalar bytes and eight-byte elements, and the memory charge.
 * Changes of one element hash the item, then adjust charge and tallies by that element's cost.
 * Bulk changes let pyset rearrange the table first, then recount the tallies, then recharge from
 * them, in that order. A comparison or check point that fails leaves its error in the optional
 * that SetEq points to, and the table's negative status is turned into a Result here.
 */
#include "objects/set_body.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "objects/dict_body.hpp"
#include "objects/list_body.hpp"
#include "objects/tuple.hpp"
#include "objects/value_equal.hpp"
#include "objects/value_key.hpp"
#include "runtime/check_point.hpp"
#include "runtime/memory.hpp"

namespace quorvane::value {

namespace {

// A set's record with the eight slots of its smallest table, which even an empty set has.
constexpr std::uint64_t SET_RECORD = SET_BASE + 360;

// An int costs SET_ENTRY + 8, an element with no inline size SET_ENTRY alone. Callers get the
// inline size back by subtracting SET_ENTRY.
std::uint64_t element_cost(const Value& v) {
    return SET_ENTRY + inline_size(v);
}

// Reads the size and the tally instead of walking, so scalar_bytes must be current when this is
// called. The charge for spare room is not included.
std::uint64_t table_cost(const SetBody& s) {
    return SET_RECORD + SET_ENTRY * s.table.size() + s.scalar_bytes;
}

// Keeps the charge for the room the set's table holds beyond its elements'. There is such room
// only in a table under an eleventh full: an eighth is the bound tested at each removal.
void settle_set_room(SetBody& s) {
    // With a capacity of 64, 8 elements stop here (64 >= 64) and 7 go on (56 < 64). A set that
    // already has a room charge goes on whatever its fill, so that the charge is worked out anew
    // as the table changes.
    if (s.room_charged == 0 && s.table.size() * 8 >= s.table.capacity()) [[likely]]
        return;
    settle_room(&s, s.room_charged,
                room_beyond(s.table.bytes(), SET_ENTRY * s.table.size(), s.table.smallest_bytes()));
}

// The counts are unsigned: a removal must pass the inline size of the element that was counted in,
// or they would wrap or drift.
void tally(SetBody& s, std::uint64_t inline_bytes, bool added) {
    const std::size_t eight = inline_bytes == 8 ? 1 : 0;
    if (added) {
        s.scalar_bytes += inline_bytes;
        s.eight_byte_count += eight;
    } else {
        s.scalar_bytes -= inline_bytes;
        s.eight_byte_count -= eight;
    }
}

// Brings the tallies up to date after pyset filled the table: from what the sources were
// when that decides it, by a walk otherwise.
void recount(SetBody& s, bool no_scalars, bool eight_byte_only) {
    if (no_scalars) {
        s.scalar_bytes = 0;
        s.eight_byte_count = 0;
        return;
    }
    // Five ints give a count of 5 and 40 bytes, whatever duplicates the sources had, since the
    // count is taken from the finished table.
    if (eight_byte_only) {
        s.eight_byte_count = s.table.size();
        s.scalar_bytes = 8 * s.eight_byte_count;
        return;
    }
    // Mixed elements are counted from zero, as the old tallies may include elements that are gone.
    s.scalar_bytes = 0;
    s.eight_byte_count = 0;
    std::size_t pos = 0;
    const Value* item;
    while (set_next(s, pos, item)) tally(s, inline_size(*item), true);
}

// Also true of an empty set.
bool holds_no_scalars(const SetBody& s) {
    return s.scalar_bytes == 0;
}

// True of an empty set too (0 == 0), so an empty set updated from one of three ints still takes
// the short way in recount.
bool holds_eight_byte_only(const SetBody& s) {
    return s.eight_byte_count == s.table.size();
}

// The charge of the keys a stopped merge placed, whatever the limit: the set holds them.
void keep_charged(SetBody& s) {
    // The tallies must have been recounted before this. The charge is only ever raised here, never
    // lowered.
    const std::uint64_t total = table_cost(s) + s.room_charged;
    if (total <= s.charged()) return;
    if (Heap* h = heap_of(&s)) h->charge_unchecked(total - s.charged());
    s.set_charged(total);
}

// A negative status requires that the failure was filled in. Statuses 0 and 1 both pass, so
// callers read the answer from the status afterwards.
Result<void> check(int status, std::optional<EvalError>& failure) {
    if (status < 0) return std::unexpected(std::move(*failure));
    return {};
}

} // namespace

// Answers 1 for equal, 0 for different and -1 when the comparison failed. The payload test comes
// first, so the same object matches without its equality being run.
int SetEq::operator()(const Value& stored, const Value& probe) const {
    bool equal = stored.same_payload(probe);
    if (!equal) {
        auto r = values_equal(stored, probe);
        if (!r) {
            *failure = std::move(r).error();
            return -1;
        }
        equal = *r;
    }
    if (equal && matched_cost) note_match(stored);
    return equal ? 1 : 0;
}

// Both the quick and the full comparison report a match through here, so a removal learns the same
// cost whichever one found the element.
void SetEq::note_match(const Value& stored) const {
    *matched_cost = element_cost(stored);
}

// True means that the walk may go on; false means that it must stop, with the error stored.
bool SetEq::paused() const {
    auto checked = check_work();
    if (!checked) *failure = std::move(checked).error();
    return checked.has_value();
}

// Answers as paused() does: false once the work can't be charged.
bool SetEq::collided() const {
    auto charged = charge_work(1);
    if (!charged) *failure = std::move(charged).error();
    return charged.has_value();
}

Result<Value> make_set(Kind kind) {
    SetBody* s = QV_TRY(new_object<SetBody>(SET_RECORD));
    return Value::adopt(kind, s);
}

// Of equal items the first stays. An error part way returns early, and the partly filled set goes
// with its Value.
Result<Value> make_set_from(Kind kind, std::span<const Value> items) {
    Value out = QV_TRY(make_set(kind));
    SetBody& s = *set_body(out);
    for (std::size_t i = 0; i < items.size(); ++i) {
        QV_TRY(set_add(s, items[i]));
        QV_TRY(check_step(i));
    }
    return out;
}

// All items are hashed before the set is made, so an unhashable one ends the call early. The table
// is then filled with no charge per element, and the whole is charged at the end.
Result<Value> make_constant_display(std::span<const Value> items) {
    std::vector<std::pair<Value, std::int64_t>> hashed;
    hashed.reserve(items.size());
    // These are judged over all the items, duplicates included. What holds for all of them holds
    // for the distinct ones that stay.
    bool no_scalars = true, eight_byte_only = true;
    for (const Value& item : items) {
        hashed.emplace_back(item, QV_TRY(hash_value(item)));
        no_scalars = no_scalars && inline_size(item) == 0;
        eight_byte_only = eight_byte_only && inline_size(item) == 8;
    }
    Value out = QV_TRY(make_set(Kind::Set));
    SetBody& s = *set_body(out);
    std::optional<EvalError> failure;
    QV_TRY(check(pyset::constant_display(std::move(hashed), s.table, SetEq{&failure}), failure));
    recount(s, no_scalars, eight_byte_only);
    QV_TRY(set_recharge(s));
    return out;
}

// Works in two phases: the items are hashed and priced without touching the set, then the total is
// charged and the table filled in one step. Each false leaves the set and its charge as they were.
bool set_fill_distinct(SetBody& s, const Value& iterable) {
    std::span<const Value> items;
    if (iterable.is(Kind::List))
        items = list_body(iterable)->items;
    else if (iterable.is(Kind::Tuple))
        items = tuple_items(iterable);
    else
        return false;
    // Bounds the array on the stack, which holds pointers to the items and not copies. The list or
    // tuple must stay unchanged until the table is filled.
    constexpr std::size_t MOST = 64;
    if (items.size() > MOST || s.table.fill() != 0) return false;
    pyset::SetTable<Value>::Taken taken[MOST];
    std::uint64_t cost = 0, scalars = 0;
    std::size_t eight = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Value& v = items[i];
        std::int64_t hash;
        switch (v.kind()) {
        case Kind::Int: hash = pyhash::hash_int(v.int_value()); break;
        case Kind::Float:
            // A NaN hashes by identity.
            if (std::isnan(v.float_value())) return false;
            hash = pyhash::hash_double(v.float_value());
            break;
        case Kind::String: {
            auto h = hash_value(v);
            if (!h) return false;
            hash = *h;
            break;
        }
        default: return false;
        }
        taken[i] = {&v, hash};
        const std::uint64_t inline_bytes = inline_size(v);
        cost += SET_ENTRY + inline_bytes;
        scalars += inline_bytes;
        eight += inline_bytes == 8 ? 1 : 0;
    }
    // Where the whole charge fits, each of the one-by-one charges would have.
    if (const Heap* h = heap_of(&s);
        h && (h->accounted() > h->limit() || cost > h->limit() - h->accounted()))
        return false;
    // The charge comes before the fill, so a refused fill has to credit it back.
    if (s.charged() + cost > Object::MAX_CHARGE || !charge_object(&s, cost)) return false;
    if (!s.table.fill_distinct({taken, items.size()})) {
        credit_object(&s, cost);
        return false;
    }
    s.scalar_bytes += scalars;
    s.eight_byte_count += eight;
    return true;
}

Result<bool> set_update_from(SetBody& s, const Value& other) {
    std::optional<EvalError> failure;
    if (other.is(Kind::Set) || other.is(Kind::Frozenset)) {
        const SetBody& o = *set_body(other);
        // Both flags are taken before the merge: afterwards the table's size has moved while the
        // tallies have not, and the comparison of the two would mean nothing.
        const bool no_scalars = holds_no_scalars(s) && holds_no_scalars(o);
        const bool eight_byte_only = holds_eight_byte_only(s) && holds_eight_byte_only(o);
        const int status = s.table.merge_from(o.table, SetEq{&failure});
        // Done before the status is looked at, since a stopped merge may have placed some keys and
        // keep_charged reads the tallies.
        recount(s, no_scalars, eight_byte_only);
        if (status < 0) {
            keep_charged(s);
            return std::unexpected(std::move(*failure));
        }
        QV_TRY(set_recharge(s));
        return true;
    }
    if (!other.is(Kind::Dict)) return false;
    // The keys are taken first: a comparison may change the dict.
    std::vector<std::pair<Value, std::int64_t>> keys;
    const DictBody& d = *dict_body(other);
    std::size_t pos = 0;
    const DictEntry* e;
    keys.reserve(d.used);
    while (dict_next(d, pos, e)) {
        keys.emplace_back(e->key, e->hash);
        QV_TRY(check_step(keys.size()));
    }
    // Room is asked for every key, even those the set already holds, so that the adds below start
    // from a table sized once.
    QV_TRY(set_reserve_for(s, keys.size()));
    for (std::size_t i = 0; i < keys.size(); ++i) {
        QV_TRY(set_add_hashed(s, std::move(keys[i].first), keys[i].second));
        QV_TRY(check_step(i));
    }
    return true;
}

Result<void> set_reserve_for(SetBody& s, std::size_t count) {
    std::optional<EvalError> failure;
    return check(s.table.reserve_for(count, SetEq{&failure}) ? 0 : -1, failure);
}

Result<void> set_discard_finished(SetBody& s) {
    std::optional<EvalError> failure;
    return check(s.table.discard_finished(SetEq{&failure}) ? 0 : -1, failure);
}

// The tallies are recounted before the status is checked, so they match what is left even when the
// operation stopped half way.
Result<void> set_difference_update_from(SetBody& s, const SetBody& other) {
    // What is left is a part of the set: it keeps what decides the tallies without a walk.
    const bool no_scalars = holds_no_scalars(s);
    const bool eight_byte_only = holds_eight_byte_only(s);
    std::optional<EvalError> failure;
    const int status = pyset::difference_update(s.table, other.table, SetEq{&failure});
    recount(s, no_scalars, eight_byte_only);
    QV_TRY(check(status, failure));
    return set_recharge(s);
}

Result<bool> set_is_subset(const SetBody& a, const SetBody& b) {
    // Elements are distinct, so three can't all be among two.
    if (a.table.size() > b.table.size()) return false;
    // The work is charged before the walk, for the whole of `a`, even if the walk ends at its
    // first missing element.
    QV_TRY(charge_work(a.table.size()));
    std::optional<EvalError> failure;
    const int status = pyset::is_subset(a.table, b.table, SetEq{&failure});
    QV_TRY(check(status, failure));
    return status == 1;
}

Result<bool> set_is_disjoint(const SetBody& a, const SetBody& b) {
    QV_TRY(charge_work(std::min(a.table.size(), b.table.size())));
    std::optional<EvalError> failure;
    const int status = pyset::is_disjoint(a.table, b.table, SetEq{&failure});
    QV_TRY(check(status, failure));
    return status == 1;
}

Result<bool> set_add_hashed(SetBody& s, Value item, std::int64_t hash) {
    // A key found present without running code is left as it is, nothing charged: only a key
    // that may go in is charged before the insertion, which may grow the table.
    if (s.table.find_quick(item, hash, SetEq{nullptr}) == 1) return false;
    // Must be taken before the insertion, which moves the item away.
    const std::uint64_t cost = element_cost(item);
    QV_TRY(charge_object(&s, cost));
    std::optional<EvalError> failure;
    // The size tells whether the element went in; the status can't, being negative also when a
    // growth stopped after placing it.
    const std::size_t before = s.table.size();
    const int added = s.table.insert(std::move(item), hash, SetEq{&failure});
    // A growth stopped after the element went in keeps it, and its charge.
    if (s.table.size() > before)
        tally(s, cost - SET_ENTRY, true);
    else
        credit_object(&s, cost);
    if (s.room_charged) [[unlikely]]
        settle_set_room(s);
    // Checked last, so that tallies and charge are already right when the error is returned.
    QV_TRY(check(added, failure));
    return added == 1;
}

// An item that can't be hashed fails here, before the set is touched.
Result<bool> set_add(SetBody& s, Value item) {
    const std::int64_t hash = QV_TRY(hash_value(item));
    return set_add_hashed(s, std::move(item), hash);
}

Result<bool> set_contains(SetBody& s, const Value& item) {
    const std::int64_t hash = QV_TRY(hash_value(item));
    return set_contains_hashed(s, item, hash);
}

Result<bool> set_contains_hashed(SetBody& s, const Value& item, std::int64_t hash) {
    std::optional<EvalError> failure;
    const int found = s.table.contains(item, hash, SetEq{&failure});
    QV_TRY(check(found, failure));
    return found == 1;
}

namespace {

// The comparison of a quick probe: ints, floats and strs in place, nothing else.
struct NumberEq {
    int quick(const Value& stored, const Value& probe) const {
        return quick_number_equal(stored, probe);
    }
};

} // namespace

// The -1 means undecided, not absent: a caller must then ask set_contains. Tuples that are not
// flat end up there too.
int set_holds_quick(const SetBody& s, const Value& item) {
    if (item.is(Kind::Tuple) && is_flat_tuple_key(item))
        return s.table.find_quick(item, flat_tuple_hash(item), NumberEq{});
    if (!(item.is(Kind::String) || item.is(Kind::Int) || item.is(Kind::Float))) return -1;
    const auto hash = hash_value(item); // an int's, float's or str's: never fails
    if (!hash) return -1;
    return s.table.find_quick(item, *hash, NumberEq{});
}

Result<bool> set_discard(SetBody& s, const Value& item) {
    const std::int64_t hash = QV_TRY(hash_value(item));
    return set_discard_hashed(s, item, hash);
}

Result<bool> set_discard_hashed(SetBody& s, const Value& item, std::int64_t hash) {
    std::optional<EvalError> failure;
    // The credit is the stored element's: an equal probe may be of another kind (1.0 for 1).
    std::uint64_t cost = 0;
    // The match writes the stored element's cost through the pointer. When nothing matches, cost
    // stays 0 and the set is left alone.
    const int removed = s.table.discard(item, hash, SetEq{&failure, &cost});
    QV_TRY(check(removed, failure));
    if (removed == 1) {
        // Removing a stored int passes 8 here, taking 8 from the byte sum and 1 from the count.
        tally(s, cost - SET_ENTRY, false);
        credit_object(&s, cost);
        settle_set_room(s);
    }
    return removed == 1;
}

// The element is priced after it has left the table, from the value handed out. An empty set gives
// none and changes no charge.
std::optional<Value> set_pop(SetBody& s) {
    std::optional<Value> out = s.table.pop();
    if (out) {
        tally(s, inline_size(*out), false);
        credit_object(&s, element_cost(*out));
        settle_set_room(s);
    }
    return out;
}

void set_clear(SetBody& s) {
    s.table.clear();
    s.scalar_bytes = 0;
    s.eight_byte_count = 0;
    // Gives back elements and spare room together, which is why room_charged is zeroed without a
    // credit of its own. The test keeps the unsigned difference from wrapping.
    if (s.charged() > SET_RECORD) credit_object(&s, s.charged() - SET_RECORD);
    s.room_charged = 0;
}

Result<Value> set_copy(const SetBody& s, Kind kind) {
    // The copy is charged in full before a key is copied, for its elements only: the source's room
    // charge is not passed on.
    const std::uint64_t cost = table_cost(s);
    SetBody* copy = QV_TRY(new_object<SetBody>(cost));
    Value out = Value::adopt(kind, copy);
    // A copy stopped by a check point is dropped with the keys it took.
    std::optional<EvalError> failure;
    QV_TRY(check(s.table.copy_into(copy->table, SetEq{&failure}), failure));
    // The same elements have the same tallies, so no recount is needed.
    copy->scalar_bytes = s.scalar_bytes;
    copy->eight_byte_count = s.eight_byte_count;
    return out;
}

Result<void> set_recharge(SetBody& s) {
    // The difference is signed, as the set may have shrunk. The room charge is part of what was
    // charged and so is added to the target; without it, it would be credited here while
    // room_charged still recorded it.
    QV_TRY(recharge_object(&s, static_cast<std::int64_t>(table_cost(s) + s.room_charged) -
                                   static_cast<std::int64_t>(s.charged())));
    settle_set_room(s);
    return {};
}

// {1, 2} | {2, 3} gives a table of 3, so a count of 3 and 24 bytes with no walk. The tallies of
// `a` and `b` are read after `s` was filled and must still match their tables, so neither may be
// `s` itself.
Result<void> set_recharge_from(SetBody& s, const SetBody& a, const SetBody& b) {
    recount(s, holds_no_scalars(a) && holds_no_scalars(b),
            holds_eight_byte_only(a) && holds_eight_byte_only(b));
    return set_recharge(s);
}

} // namespace quorvane::value

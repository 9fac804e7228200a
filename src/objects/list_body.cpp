#include "objects/list_body.hpp"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>

#include "objects/bulk_copy.hpp"
#include "objects/spare_room.hpp"
#include "runtime/memory.hpp"
#include "runtime/thread_spares.hpp"

namespace quorvane::value {

namespace {

std::int64_t items_cost(std::span<const Value> items) {
    std::uint64_t cost = LIST_SLOT * items.size();
    for (const Value& v : items) cost += inline_size(v);
    return static_cast<std::int64_t>(cost);
}

// An int or a float: the items charged eight bytes each.
bool eight_byte_number(const Value& v) {
    return v.is(Kind::Int) || v.is(Kind::Float);
}

// Whether `item` stored over `place` changes no charge and releases nothing: an int or a float
// over an int or a float, or any value holding no object over one of its size (a bool over a
// bool, None).
[[gnu::always_inline]] inline bool stores_uncharged(const Value& place, const Value& item) {
    return (eight_byte_number(place) && eight_byte_number(item)) ||
           (!place.is_object() && !item.is_object() && inline_size(place) == inline_size(item));
}

std::int64_t item_cost(const Value& v) {
    return static_cast<std::int64_t>(LIST_SLOT + inline_size(v));
}

// What an item adds beyond its slot.
std::int64_t inline_cost(const Value& v) {
    return static_cast<std::int64_t>(inline_size(v));
}

// A value is two words that any place may hold, so the items after a change of length move as
// bytes, with no count changing. The places opened at `index` hold stale copies, to be
// constructed over; the `count` places closed at `index` must be empty already.
Value* open_places(std::vector<Value>& items, std::size_t index, std::size_t count) {
    const std::size_t tail = items.size() - index;
    note_moved_items(tail);
    // One place, the common insert, is opened without the out-of-line resize.
    if (count == 1)
        items.emplace_back();
    else
        items.resize(items.size() + count);
    Value* at = items.data() + index;
    std::memmove(static_cast<void*>(at + count), static_cast<const void*>(at),
                 tail * sizeof(Value));
    return at;
}

void close_places(std::vector<Value>& items, std::size_t index, std::size_t count) {
    const std::size_t size = items.size();
    if (index + count < size) {
        note_moved_items(size - index - count);
        Value* at = items.data() + index;
        std::memmove(static_cast<void*>(at), static_cast<const void*>(at + count),
                     (size - index - count) * sizeof(Value));
        // The last places hold stale copies of the items moved down: emptied, they go.
        for (std::size_t i = size - count; i < size; ++i) new (items.data() + i) Value();
    }
    if (count == 1)
        items.pop_back();
    else
        items.resize(size - count);
    give_back_room(items);
}

} // namespace

std::uint64_t sequence_cost(std::span<const Value> items) {
    return LIST_BASE + static_cast<std::uint64_t>(items_cost(items));
}

namespace {

// Lists are made and dropped all the time (slices, displays, `[]` filled by appends): a freed
// body whose buffer is small is kept per thread, emptied but with its buffer, for the next
// list.
// One larger buffer, the largest of a freed list up to a megabyte, is kept too, empty, for the
// next list that grows past its own (a list built by extend in a loop, a slice taken again and
// again): freeing and taking such buffers in turn would return their pages to the system and
// fault them in again each time.
struct SpareBodies {
    static constexpr std::size_t CAPACITY = 64;
    static constexpr std::size_t MAX_ITEMS = 64; // the largest buffer kept with a body
    static constexpr std::size_t LARGE_ITEMS = std::size_t{1} << 16;
    ListBody* bodies[CAPACITY];
    std::size_t count = 0;
    std::vector<Value> large;
    ~SpareBodies() {
        while (count > 0) delete bodies[--count];
    }
};

// A body with no items, not yet charged nor enrolled: a kept one when there is one.
ListBody* take_body() {
    SpareBodies* spares = ThreadSpares<SpareBodies>::existing();
    if (!spares || spares->count == 0) return new ListBody();
    ListBody* body = spares->bodies[--spares->count];
    body->refs = 1;
    body->flags = 0;
    body->heap_tag = 0;
    body->word = 0;
    return body;
}

// A body charged `cost`, with no items.
Result<ListBody*> new_body(std::uint64_t cost) {
    Heap* h = current_heap();
    QV_TRY(charge_new_in(h, cost));
    ListBody* body = take_body();
    record_new_in(h, body, cost);
    return body;
}

// Room in `out` for `extra` more items: a buffer that must grow past a kept body's takes the
// thread's kept larger buffer when that holds them and is less than four times what they need,
// else grows as reserve_more grows it.
void make_room(std::vector<Value>& out, std::size_t extra) {
    const std::size_t needed = out.size() + extra;
    if (needed <= out.capacity()) return;
    SpareBodies* spares = ThreadSpares<SpareBodies>::existing();
    if (spares && needed > SpareBodies::MAX_ITEMS && spares->large.capacity() >= needed &&
        spares->large.capacity() / 4 < needed) {
        std::vector<Value>& large = spares->large;
        large.insert(large.end(), std::make_move_iterator(out.begin()),
                     std::make_move_iterator(out.end()));
        out.swap(large);
        std::vector<Value>().swap(large);
        return;
    }
    reserve_more(out, extra);
}

// Appends copies of `n` items, `first[0]`, `first[step]`, ..., to `body`, charging it their
// slots before they are copied (which covers their room) and their inline sizes, which the copy
// sums, after; in blocks with a check point between two, the room of each block opened as it is
// reached. A failed check (time, cancellation) leaves the items copied so far, charged as the
// items they are; a failed charge leaves the items and the charge as they were. `first` may point
// into the body's own items (`xs.extend(xs)`), which the room made for the copies may move.
Result<void> append_copies(ListBody& body, const Value* first, std::size_t n, std::ptrdiff_t step) {
    std::vector<Value>& out = body.items;
    const std::size_t old = out.size();
    const auto at = reinterpret_cast<std::uintptr_t>(first);
    const auto own = reinterpret_cast<std::uintptr_t>(out.data());
    const bool inside = at >= own && at < own + old * sizeof(Value);
    const std::uint64_t slots = LIST_SLOT * n;
    QV_TRY(charge_object(&body, slots));
    make_room(out, n);
    if (inside) first = out.data() + (at - own) / sizeof(Value);
    std::uint64_t scalars = 0;
    std::size_t done = 0;
    auto copied = in_blocks(n, [&](std::size_t from, std::size_t to) {
        out.resize(old + to);
        scalars += copy_sized(out.data() + old + from,
                              first + static_cast<std::ptrdiff_t>(from) * step, to - from, step);
        done = to;
    });
    if (!copied) [[unlikely]] {
        credit_object(&body, LIST_SLOT * (n - done));
        // The run is ending: a charge that the limit refuses is left out.
        static_cast<void>(charge_object(&body, scalars));
        return copied;
    }
    if (auto charged = charge_object(&body, scalars); !charged) [[unlikely]] {
        out.resize(old);
        credit_object(&body, slots);
        return charged;
    }
    return {};
}

// The list of copies of `n` items from `first` by `step`. A short list, a few hundred bytes at
// most, is filled first and charged after in one go; it is freed at once when the charge fails.
constexpr std::size_t SHORT_LIST = SpareBodies::MAX_ITEMS;
Result<Value> make_list_copied(const Value* first, std::size_t n, std::ptrdiff_t step) {
    if (n > SHORT_LIST) {
        ListBody* body = QV_TRY(new_body(LIST_BASE));
        Value list = Value::adopt(Kind::List, body);
        QV_TRY(append_copies(*body, first, n, step));
        return list;
    }
    ListBody* body = take_body();
    body->items.resize(n);
    const std::uint64_t cost =
        LIST_BASE + LIST_SLOT * n + copy_sized(body->items.data(), first, n, step);
    Heap* h = current_heap();
    if (auto charged = charge_new_in(h, cost); !charged) [[unlikely]] {
        free_list_body(body);
        return std::unexpected(std::move(charged).error());
    }
    record_new_in(h, body, cost);
    return Value::adopt(Kind::List, body);
}

} // namespace

void free_list_body(ListBody* body) noexcept {
    const std::size_t capacity = body->items.capacity();
    if (capacity <= SpareBodies::MAX_ITEMS) {
        SpareBodies* spares = ThreadSpares<SpareBodies>::get();
        if (spares && spares->count < SpareBodies::CAPACITY) {
            // The items are released here; their objects join the release queue.
            body->items.clear();
            spares->bodies[spares->count++] = body;
            return;
        }
    } else if (capacity <= SpareBodies::LARGE_ITEMS) {
        SpareBodies* spares = ThreadSpares<SpareBodies>::get();
        if (spares && spares->large.capacity() < capacity) {
            body->items.clear();
            spares->large.swap(body->items);
        }
    }
    delete body;
}

void drop_gathered(std::vector<Value>& items) noexcept {
    Heap* h = current_heap();
    if (items.size() <= FREE_PIECE || !h) return;
    // Held against the limit while they were gathered, not charged: the list charges nothing.
    auto* body = new ListBody();
    body->items = std::move(items);
    h->enroll(body, 0);
    decref(body);
}

Result<Value> make_list(std::vector<Value> items) {
    ListBody* body = QV_TRY(new_body(sequence_cost(items)));
    // An empty list keeps the buffer of a kept body for its first appends.
    if (items.capacity() != 0) body->items = std::move(items);
    return Value::adopt(Kind::List, body);
}

Result<Value> make_list_of_objects(std::size_t count) {
    ListBody* body = QV_TRY(new_body(LIST_BASE + LIST_SLOT * count));
    body->items.resize(count);
    return Value::adopt(Kind::List, body);
}

Result<Value> make_list_repeated(std::span<const Value> unit, std::uint64_t count) {
    ListBody* body = QV_TRY(new_body(LIST_BASE + count * (sequence_cost(unit) - LIST_BASE)));
    Value out = Value::adopt(Kind::List, body);
    QV_TRY(append_repeated(body->items, unit, unit.size() * count));
    return out;
}

Result<Value> make_list_joined(std::span<const Value> a, std::span<const Value> b) {
    ListBody* body = QV_TRY(new_body(LIST_BASE));
    Value out = Value::adopt(Kind::List, body);
    body->items.reserve(a.size() + b.size());
    QV_TRY(append_copies(*body, a.data(), a.size(), 1));
    QV_TRY(append_copies(*body, b.data(), b.size(), 1));
    return out;
}

Result<Value> make_list_moving(std::span<Value> items) {
    ListBody* body = QV_TRY(new_body(sequence_cost(items)));
    body->items.reserve(items.size());
    for (Value& v : items) body->items.push_back(std::move(v));
    return Value::adopt(Kind::List, body);
}

Result<Value> make_list_slice(std::span<const Value> items, std::int64_t start, std::int64_t length,
                              std::int64_t step) {
    // An empty slice reads no item: its start may lie outside the items (`[][::-1]` starts
    // at -1), and the items of an empty list may have no storage at all.
    if (length <= 0) return make_list({});
    return make_list_copied(items.data() + start, static_cast<std::size_t>(length), step);
}

Result<void> list_append(ListBody& body, Value item) {
    QV_TRY(recharge_object(&body, item_cost(item)));
    body.items.push_back(std::move(item));
    return {};
}

Result<void> list_extend(ListBody& body, std::span<const Value> items) {
    return append_copies(body, items.data(), items.size(), 1);
}

Result<void> list_insert(ListBody& body, std::size_t index, Value item) {
    QV_TRY(recharge_object(&body, item_cost(item)));
    Value* at = open_places(body.items, index, 1);
    new (at) Value(std::move(item));
    return {};
}

Result<void> list_set(ListBody& body, std::size_t index, Value item) {
    Value& place = body.items[index];
    // An int or a float over an int or a float changes no charge and releases nothing; nor does
    // any value holding no object over one of its size (a bool over a bool, None).
    if (stores_uncharged(place, item)) {
        std::construct_at(&place, item);
        return {};
    }
    const std::int64_t delta = inline_cost(item) - inline_cost(body.items[index]);
    QV_TRY(recharge_object(&body, delta));
    // The old item is released after the slot holds the new one: its release may look at the
    // list.
    Value old = std::exchange(body.items[index], std::move(item));
    return {};
}

Value list_pop(ListBody& body, std::size_t index) {
    Value out = std::move(body.items[index]);
    close_places(body.items, index, 1);
    credit_object(&body, static_cast<std::uint64_t>(item_cost(out)));
    return out;
}

// The removed items end in `items` and are released on return, once the list holds the new
// ones: a release may look at the list.
Result<void> list_splice(ListBody& body, std::size_t start, std::size_t stop,
                         std::vector<Value> items) {
    // One item deleted (`del a[i]`): released once the list is without it, as below.
    if (items.empty() && stop == start + 1) {
        list_pop(body, start);
        return {};
    }
    const auto first = body.items.begin() + static_cast<std::ptrdiff_t>(start);
    const auto last = body.items.begin() + static_cast<std::ptrdiff_t>(stop);
    const std::int64_t delta = items_cost(items) - items_cost({first, last});
    QV_TRY(recharge_object(&body, delta));
    const std::size_t removed = stop - start, added = items.size();
    const std::size_t common = std::min(removed, added);
    std::swap_ranges(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(common), first);
    const auto rest = first + static_cast<std::ptrdiff_t>(common);
    if (removed > common) {
        items.insert(items.end(), std::make_move_iterator(rest), std::make_move_iterator(last));
        close_places(body.items, start + common, removed - common);
    } else if (added > common) {
        Value* at = open_places(body.items, start + common, added - common);
        for (std::size_t i = common; i < added; ++i) new (at++) Value(std::move(items[i]));
    }
    return {};
}

Result<bool> list_overwrite_scalars(ListBody& body, std::size_t start,
                                    std::span<const Value> items) {
    Value* place = body.items.data() + start;
    // The walks run in blocks with check points: millions of items are stored at once.
    // Ints and floats over ints and floats, the common case, change no charge and hold nothing
    // to release or count, so they are copied as bytes. The places and the items are the same
    // range or apart (a list assigned to the whole of itself).
    bool numbers = true;
    QV_TRY(in_blocks(items.size(), [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i)
            numbers &= eight_byte_number(place[i]) & eight_byte_number(items[i]);
    }));
    if (numbers) {
        QV_TRY(in_blocks(items.size(), [&](std::size_t from, std::size_t to) {
            std::memmove(static_cast<void*>(place + from),
                         static_cast<const void*>(items.data() + from),
                         (to - from) * sizeof(Value));
        }));
        return true;
    }
    std::int64_t delta = 0;
    bool scalars = true;
    QV_TRY(in_blocks(items.size(), [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to && scalars; ++i) {
            scalars = !place[i].is_object();
            // Ints and floats over ints and floats, the common case, change no charge.
            if (!eight_byte_number(place[i]) || !eight_byte_number(items[i]))
                delta += inline_cost(items[i]) - inline_cost(place[i]);
        }
    }));
    if (!scalars) return false;
    QV_TRY(recharge_object(&body, delta));
    // The places hold scalars, which need no release: the items are copied over them, all of
    // them, as the charge already counts them.
    for (std::size_t i = 0; i < items.size(); ++i) std::construct_at(place + i, items[i]);
    return true;
}

Result<std::size_t> list_overwrite_stepped(ListBody& body, std::int64_t start, std::int64_t step,
                                           std::span<const Value> items) {
    Value* const places = body.items.data();
    std::size_t stored = 0;
    QV_TRY(in_blocks(items.size(), [&](std::size_t from, std::size_t to) {
        if (stored < from) return;
        for (std::size_t i = from; i < to; ++i) {
            Value& place = places[start + static_cast<std::int64_t>(i) * step];
            if (!stores_uncharged(place, items[i])) return;
            std::construct_at(&place, items[i]);
            stored = i + 1;
        }
    }));
    return stored;
}

Result<void> list_set_items(ListBody& body, std::vector<Value> items) {
    const std::int64_t delta = items_cost(items) - items_cost(body.items);
    QV_TRY(recharge_object(&body, delta));
    std::vector<Value> old = std::exchange(body.items, std::move(items));
    return {};
}

} // namespace quorvane::value

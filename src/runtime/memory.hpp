// The memory account: every heap object is charged when it is created and when it grows,
// credited when it shrinks or is freed, by the fixed per-kind sizes below. A value shared by
// two names is one object and counts once.
//
// Each interpreter owns one `Heap` (the account, the id counter, the registry of its objects,
// its symbol table and the evaluator's hooks). Code that makes an interpreter's values installs
// its heap as the thread's current one with a `HeapScope`; objects made with no current heap
// are not accounted. Every object records its heap's tag, so growing or freeing it reaches the
// right account whatever heap is current.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "objects/error.hpp"

namespace quorvane {
class SymbolTable;
struct ValueHooks;
} // namespace quorvane

namespace quorvane::value {

struct ZoneObjects;

EvalError object_too_large();
EvalError too_many_objects();

// Fixed sizes of the estimate.
inline constexpr std::uint64_t STR_BASE = 24;      // str, bytes, bytearray, StringIO: + length
inline constexpr std::uint64_t LIST_BASE = 24;     // list, tuple, deque, array
inline constexpr std::uint64_t LIST_SLOT = 80;     // per element
inline constexpr std::uint64_t DEQUE_BLOCKS = 640; // a deque's index and first block, even empty
inline constexpr std::uint64_t DICT_BASE = 48;     // dict, OrderedDict, Counter, defaultdict
inline constexpr std::uint64_t DICT_ENTRY = 96;    // per entry
inline constexpr std::uint64_t SET_BASE = 24;      // set, frozenset
inline constexpr std::uint64_t SET_ENTRY = 176;    // per element
inline constexpr std::uint64_t BIGINT_BASE = 24;   // + bit length / 8
inline constexpr std::uint64_t CLASS_BASE = 2200;  // + name; with its lookup and method caches
inline constexpr std::uint64_t CLASS_ENTRY = 48;   // per namespace entry, + name + value
// Per base and per class of the MRO: its place there, and the links between a class and each
// class on its MRO, both ways. A chain of subclasses holds MROs whose sum grows as its square.
inline constexpr std::uint64_t CLASS_MRO_ENTRY = 32;
// An instance: the object, + class name + per attribute name + value; the places of its
// attribute storage, which grows as a vector does; past a dozen attributes, their index.
inline constexpr std::uint64_t INSTANCE_BASE = 112;
inline constexpr std::uint64_t INSTANCE_SLOT = 24;
inline constexpr std::uint64_t INSTANCE_INDEX = 48;

// The charge of a value that is not a heap object, by its kind (0 for heap objects, which carry
// their own). Containers add this for each element they hold; the state adds it for a bound
// name. A builtin held by name points at static text: each place holding it holds a reference
// to one shared object, as in CPython, which the place's own charge covers.
inline constexpr std::array<std::uint8_t, 256> SCALAR_SIZES = [] {
    std::array<std::uint8_t, 256> sizes{};
    const auto at = [&](Kind k) -> std::uint8_t& { return sizes[static_cast<std::uint8_t>(k)]; };
    at(Kind::Bool) = 1;
    at(Kind::Int) = at(Kind::Float) = at(Kind::TimeDelta) = at(Kind::TimeZone) = 8;
    at(Kind::Time) = 12;
    at(Kind::Date) = 16;
    at(Kind::DateTime) = 24;
    return sizes;
}();
// Read from the table with no branch: sums of it run over every item a container copies.
inline std::uint64_t inline_size(const Value& v) {
    const std::uint64_t scalar = !v.is_object();
    return scalar * SCALAR_SIZES[static_cast<std::uint8_t>(v.kind())];
}

// The registry of a heap's live objects: a plain array of places that grows out of line, so
// enrolling an object is a few stores. A freed object leaves a hole, which the next object
// fills: freeing touches no other object. Each hole holds the place of the next one plus one,
// shifted past a low bit that no object address has, so the holes form a list in the array.
// An object's place also marks whether the collector looks into it, in a second low bit, so
// its passes step over the others without reading them.
class ObjectRegistry {
public:
    ObjectRegistry() = default;
    ~ObjectRegistry();
    ObjectRegistry(const ObjectRegistry&) = delete;
    ObjectRegistry& operator=(const ObjectRegistry&) = delete;

    // The places, holes among them, and the objects in them.
    std::size_t size() const { return size_; }
    std::size_t live() const { return size_ - holes_; }
    std::size_t holes() const { return holes_; }
    // The object at place `i`; null for a hole.
    Object* at(std::size_t i) const {
        const std::uintptr_t w = items_[i];
        return w & HOLE ? nullptr : reinterpret_cast<Object*>(w & ~TRAVERSED);
    }
    // The object at place `i` when the collector looks into it; null for a hole or another.
    Object* traversed_at(std::size_t i) const {
        const std::uintptr_t w = items_[i];
        return (w & (HOLE | TRAVERSED)) == TRAVERSED ? reinterpret_cast<Object*>(w & ~TRAVERSED)
                                                     : nullptr;
    }
    // Puts `o` in the latest hole, else at the end; returns its place.
    std::size_t add(Object* o, bool traversed) {
        const std::uintptr_t w = reinterpret_cast<std::uintptr_t>(o) | (traversed ? TRAVERSED : 0);
        if (next_hole_) {
            const std::size_t i = next_hole_ - 1;
            next_hole_ = items_[i] >> 1;
            items_[i] = w;
            --holes_;
            return i;
        }
        if (size_ == capacity_) [[unlikely]]
            grow();
        items_[size_] = w;
        return size_++;
    }
    void remove(std::size_t i) {
        items_[i] = next_hole_ << 1 | HOLE;
        next_hole_ = i + 1;
        ++holes_;
    }
    // Closes the holes: the objects keep their order and `moved(o, place)` tells each its new
    // place.
    template <typename Moved>
    void compact(Moved moved) {
        std::size_t to = 0;
        for (std::size_t i = 0; i < size_; ++i) {
            if (items_[i] & HOLE) continue;
            items_[to] = items_[i];
            moved(reinterpret_cast<Object*>(items_[i] & ~TRAVERSED), to++);
        }
        size_ = to;
        holes_ = 0;
        next_hole_ = 0;
    }
    void clear() { size_ = holes_ = next_hole_ = 0; }

private:
    static constexpr std::uintptr_t HOLE = 1;
    static constexpr std::uintptr_t TRAVERSED = 2; // objects are aligned to more than 2 bytes
    void grow();

    std::uintptr_t* items_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    std::size_t holes_ = 0;
    std::size_t next_hole_ = 0; // the latest hole's place plus one; 0 when there is none
};

class Heap {
public:
    Heap();
    // Frees every object left, without a collection: its owner has dropped the roots first.
    // Objects still referenced from elsewhere are left empty, leave the registry and are no
    // longer accounted.
    ~Heap();
    Heap(const Heap&) = delete;
    Heap& operator=(const Heap&) = delete;

    std::uint64_t accounted() const { return accounted_; }
    std::uint64_t limit() const { return limit_; }
    void set_limit(std::uint64_t limit) {
        limit_ = limit;
        beside_ = 0;
    }
    // Raises the limit by `bytes` held beside what it counts (the old state while an import
    // builds its replacement), until the next `set_limit`.
    void hold_beside(std::uint64_t bytes) {
        limit_ = limit_ > UINT64_MAX - bytes ? UINT64_MAX : limit_ + bytes;
        beside_ = bytes;
    }
    // The refusal of a usage of `used` bytes: it names the configured limit and the usage that
    // it counts, whatever is held beside.
    EvalError limit_error(std::uint64_t used) const;

    // Adds `bytes` unless the account would pass the limit; then fails with LimitExceeded and
    // changes nothing.
    Result<void> charge(std::uint64_t bytes) {
        if (accounted_ <= limit_ && bytes <= limit_ - accounted_) [[likely]] {
            accounted_ += bytes;
            if (bytes >= LARGE_CHARGE) [[unlikely]]
                large_work(bytes);
            return {};
        }
        return charge_over(bytes);
    }
    // Adds `bytes` when they fit under the limit and are less than LARGE_CHARGE, the common
    // charge of an object's growth; false, changing nothing, otherwise.
    bool charge_small(std::uint64_t bytes) {
        if (accounted_ <= limit_ && bytes <= limit_ - accounted_ && bytes < LARGE_CHARGE) {
            accounted_ += bytes;
            return true;
        }
        return false;
    }
    // A charge this large stands for long work (building, copying or filling that much), so
    // the run's next operation reads the clock, however far the next check point is.
    static constexpr std::uint64_t LARGE_CHARGE = 1 << 20;
    void check_soon() const {
        if (operations_check_at) *operations_check_at = 0;
    }
    // The work a large charge stands for, as operations of the run: one per LARGE_WORK_BYTES
    // charged, so the builtins that make large results in one native call (a padding, a split,
    // a repetition) pay for them as a loop writing them would, and the next operation checks.
    static constexpr std::uint64_t LARGE_WORK_BYTES = 1024;
    void large_work(std::uint64_t bytes) const {
        if (operations) *operations += bytes / LARGE_WORK_BYTES;
        check_soon();
    }
    // Adds `bytes` whatever the limit (saturating); `check` tells later whether it passed.
    void charge_unchecked(std::uint64_t bytes);
    void credit(std::uint64_t bytes) { accounted_ = bytes > accounted_ ? 0 : accounted_ - bytes; }
    // Fails when the account is past the limit, after freeing what a charge would free first.
    Result<void> check();

    // id() of a heap object: a per-interpreter number handed out on first request, never
    // reused, never an address. Objects hash by identity as `id >> 4`, as CPython does.
    std::uint64_t object_id(Object* o);
    // The next id number, for an object that keeps its own (an instance).
    std::uint64_t fresh_id();
    void forget_id(const Object* o);
    // The intern table of identifier-like constant texts: the live str object of a text, so
    // equal constants of separate sources are one object as CPython interns them. The table
    // holds no reference: a str leaves it when it is freed. `hash` is the text's
    // std::hash, computed once by the caller for the search and the addition that follows it.
    Object* find_interned(std::string_view text, std::size_t hash) const;
    void add_interned(Object* str, std::string_view text, std::size_t hash);
    void forget_interned(const Object* str, std::string_view text);
    // Empties the table at the heap's end, so the strs freed then need not leave it one by one.
    void drop_interned() {
        interned_.clear();
        interned_count_ = 0;
    }
    // A fresh serial number (lambda and body keys, ids of inline identities).
    std::uint64_t next_serial() { return ++serial_; }

    // The registry of live objects. The cycle collector frees the unreachable reference cycles
    // among them; it runs by itself after enough new objects that can hold references (only
    // they can close a cycle, so a run making strs and numbers does not bring it nearer, as
    // CPython counts its containers) and before a charge would fail the memory limit.
    // Records a new object charged `cost`: its charge, its tag and its place, in one store of
    // its header word.
    [[gnu::always_inline]] void enroll(Object* o, std::uint64_t cost) {
        if (tag_ == 0) [[unlikely]] {
            o->set_charged(cost);
            return;
        }
        o->heap_tag = tag_;
        const bool traversed = can_hold_references(o->type);
        o->word = (cost & Object::CHARGE_MASK) |
                  static_cast<std::uint64_t>(objects_.add(o, traversed)) << Object::CHARGE_BITS;
        if (traversed) {
            o->flags |= OBJ_TRAVERSED;
            if (++enrolled_since_collect_ >= collect_threshold_) [[unlikely]]
                collect();
        }
    }
    void withdraw(Object* o) {
        objects_.remove(o->registry_index());
        o->heap_tag = 0;
    }
    // Frees every unreachable cycle; returns how many objects were freed.
    std::size_t collect();
    // A table whose references hold nothing alive for the collector (the state's classes by
    // name): an object only it and garbage reach is garbage, and leaves the table as it is
    // freed. `sweep_weak(weak_table, drop, cx)` calls `drop(cx, o)` with each object the table
    // holds and unbinds, without moving the other entries, those it answers true for.
    using WeakDrop = bool (*)(void* cx, Object* o);
    void* weak_table = nullptr;
    void (*sweep_weak)(void* table, WeakDrop drop, void* cx) = nullptr;
    std::size_t object_count() const { return objects_.live(); }
    std::uint16_t tag() const { return tag_; }

    // Containers of more than FREE_PIECE items whose last reference went: out of the registry,
    // still charged, their items freed a piece at a time at the run's check points and before
    // a charge would fail (object.cpp), so dropping millions of items is no long pause.
    struct Dropped {
        Object* object;
        std::uint64_t items; // what it held when it was dropped
    };
    std::vector<Dropped> dropped;

    SymbolTable* symbols = nullptr;
    const ValueHooks* hooks = nullptr;
    // The zone objects times and datetimes hold (see zone_objects.hpp).
    ZoneObjects* zone_objects = nullptr;
    // How deep repr, equality and hashing may descend into nested containers before they
    // fail with RecursionError, as CPython's recursion limit stops them.
    std::uint32_t walk_depth_limit = 1000;
    // The dict views whose text is being written, by their dict's object and view tag: a view
    // is a tagged reference to its dict, so it cannot take the dict's mark (value_text.cpp).
    std::vector<std::pair<const Object*, std::uint16_t>> views_in_repr;
    // The one str of each one-character text below U+0100 by its code point, made at first
    // use and held until the heap goes (str_object.cpp).
    Object* one_char_strs[256] = {};
    // The interpreter's limit on the bits of results of `**` and `<<` (its max_int_bits).
    std::uint64_t max_int_bits = 1'048'576;
    // Charges `n` operations of quadratic builtin work (set equality, ...) to the run; the
    // interpreter state fills it. Fails once the operation limit is passed.
    Result<void> (*charge_operations)(std::uint64_t n) = nullptr;
    // The owning state's operation count and the count at which its slow checks run, so such
    // work is charged in line while no check point falls; null for a heap of no state.
    std::uint64_t* operations = nullptr;
    std::uint64_t* operations_check_at = nullptr;
    // Charges big-number work of about `ns` nanoseconds before it runs: as operations, and
    // refused when the time left cannot hold it. Also reads the cancellation flag.
    Result<void> (*charge_time)(std::uint64_t ns) = nullptr;

private:
    std::uint64_t accounted_ = 0;
    std::uint64_t limit_ = UINT64_MAX;
    std::uint64_t beside_ = 0;
    std::uint64_t serial_ = 0;
    std::uint64_t next_id_ = 0;
    std::unordered_map<const Object*, std::uint64_t> ids_;
    // The intern table: open addressing from the texts' hashes in a power-of-two count of slots,
    // at most half of them taken (a free one's str null), so a text costs no allocation of its
    // own. The views are into the strs' own text.
    struct InternSlot {
        std::size_t hash = 0;
        std::string_view text;
        Object* str = nullptr;
    };
    std::vector<InternSlot> interned_;
    std::size_t interned_count_ = 0;
    ObjectRegistry objects_;
    std::size_t enrolled_since_collect_ = 0;
    std::size_t collect_threshold_ = 10000;
    std::uint64_t accounted_at_collect_ = 0; // the account as the last collection left it
    bool collecting_ = false;
    std::uint16_t tag_;

    void release_tag();
    // A charge that would pass the limit: collects the unreachable cycles first.
    Result<void> charge_over(std::uint64_t bytes);
};

// The live heaps by tag (memory.cpp). An object finds its heap by a plain read of its slot,
// which does not change while the heap lives.
inline constexpr std::size_t HEAP_SLOTS = 65536;
extern std::atomic<Heap*> heap_slots[HEAP_SLOTS];

// The heap an object belongs to (null when it was made outside any heap).
inline Heap* heap_of(const Object* o) {
    return o->heap_tag ? heap_slots[o->heap_tag].load(std::memory_order_acquire) : nullptr;
}

// The thread's current heap. Out of line, so code on a generator's stack, which may continue
// on another thread after a yield, always reads the variable of the thread it is on.
// The thread's current heap, read in line by every allocation: a constant-initialized
// thread-local needs no guard.
extern constinit thread_local Heap* current_heap_slot;
inline Heap* current_heap() {
    return current_heap_slot;
}
inline void set_current_heap(Heap* heap) {
    current_heap_slot = heap;
}

// Installs a heap as the thread's current one for a scope.
class HeapScope {
public:
    explicit HeapScope(Heap& heap) : saved_(current_heap()) { set_current_heap(&heap); }
    ~HeapScope() { set_current_heap(saved_); }
    HeapScope(const HeapScope&) = delete;
    HeapScope& operator=(const HeapScope&) = delete;

private:
    Heap* saved_;
};

// charge_object of a charge the inline path does not take: a large one, one past a limit, or
// one of an object outside any heap. Out of line, so the inline path holds no error.
Result<void> charge_object_out_of_line(Object* o, std::uint64_t bytes);
// Charges the current heap for a new object or for growth, recording it in the object so the
// credit on free is exact.
[[gnu::always_inline]] inline Result<void> charge_object(Object* o, std::uint64_t bytes) {
    const std::uint64_t total = o->charged() + bytes;
    Heap* h = heap_of(o);
    if (total <= Object::MAX_CHARGE && h && h->charge_small(bytes)) [[likely]] {
        o->set_charged(total);
        return {};
    }
    return charge_object_out_of_line(o, bytes);
}
// The charge of a new object in heap `h` (the current one, read once by the maker; null
// outside any heap), before the object is made.
inline Result<void> charge_new_in(Heap* h, std::uint64_t bytes) {
    if (bytes > Object::MAX_CHARGE) [[unlikely]]
        return std::unexpected(object_too_large());
    if (h) {
        if (h->object_count() >= Object::MAX_INDEX) [[unlikely]]
            return std::unexpected(too_many_objects());
        return h->charge(bytes);
    }
    return {};
}
inline Result<void> charge_new(std::uint64_t bytes) {
    return charge_new_in(current_heap(), bytes);
}
inline void credit_object(Object* o, std::uint64_t bytes) {
    if (bytes > o->charged()) bytes = o->charged();
    o->set_charged(o->charged() - bytes);
    if (Heap* h = heap_of(o)) h->credit(bytes);
}
// A new object's charge, and its place in heap `h` (as charged by `charge_new_in`).
[[gnu::always_inline]] inline void record_new_in(Heap* h, Object* o, std::uint64_t cost) {
    if (h)
        h->enroll(o, cost);
    else
        o->set_charged(cost);
}
// A new object's charge, and its place in the current heap.
inline void record_new(Object* o, std::uint64_t cost) {
    record_new_in(current_heap(), o, cost);
}
// Moves an object's charge by a signed difference: growth may fail, shrinking cannot. Inline
// at every store into a container, where the difference is mostly zero.
[[gnu::always_inline]] inline Result<void> recharge_object(Object* o, std::int64_t delta) {
    if (delta > 0) return charge_object(o, static_cast<std::uint64_t>(delta));
    if (delta < 0) credit_object(o, static_cast<std::uint64_t>(-delta));
    return {};
}

// A hash table keeps its size when keys are removed, until it is rebuilt, as CPython's do, so a
// table emptied by removals holds far more than its entries' charges. The part of its bytes
// beyond twice those charges (a table grown the usual way stays inside that) and beyond its
// smallest table (charged with its record) is charged as `held`, moved here to `room` whenever the
// table or its count changes. The growth is charged past the limit, which the next check point
// reports: a removal cannot fail.
inline void settle_room(Object* o, std::uint64_t& held, std::uint64_t room) {
    if (room == held) [[likely]]
        return;
    if (room > held) {
        const std::uint64_t more = room - held;
        if (o->charged() + more > Object::MAX_CHARGE) return;
        if (Heap* h = heap_of(o)) h->charge_unchecked(more);
        o->set_charged(o->charged() + more);
    } else {
        credit_object(o, held - room);
    }
    held = room;
}
inline std::uint64_t room_beyond(std::uint64_t table_bytes, std::uint64_t entries_charge,
                                 std::uint64_t smallest_table) {
    const std::uint64_t covered = 2 * entries_charge + smallest_table;
    return table_bytes > covered ? table_bytes - covered : 0;
}

// Sets an object's whole charge after its contents changed size (a bytearray, a StringIO
// buffer): growth may fail the limit and then changes nothing.
inline Result<void> set_object_charge(Object* o, std::uint64_t total) {
    return recharge_object(o, static_cast<std::int64_t>(total) -
                                  static_cast<std::int64_t>(o->charged()));
}

// Charges `operations` of builtin work done in native loops to the run of heap `h` (none when
// the heap belongs to no run): in line while no check point falls, else through the state's own
// charge, which runs the time, memory and cancellation checks.
inline Result<void> charge_work_in(const Heap* h, std::uint64_t operations) {
    if (!h || !h->operations) return {};
    *h->operations += operations;
    if (*h->operations < *h->operations_check_at) [[likely]]
        return {};
    return h->charge_operations(0);
}
inline Result<void> charge_work(std::uint64_t operations) {
    return charge_work_in(current_heap(), operations);
}

// A native loop over a text or a buffer that a script sized charges one operation per
// WORK_CHUNK bytes it walks, whole chunks only, as it goes: a long walk meets the time limit and
// cancellation at the state's check points, and a short text charges nothing.
inline constexpr std::size_t WORK_CHUNK = 1024;
class ChunkWork {
public:
    // The walk has reached byte `done`.
    [[gnu::always_inline]] Result<void> at(std::size_t done) {
        if (done < next_) [[likely]]
            return {};
        const std::size_t chunks = done / WORK_CHUNK - charged_;
        charged_ += chunks;
        next_ = (charged_ + 1) * WORK_CHUNK;
        return charge_work(chunks);
    }

private:
    std::size_t charged_ = 0;
    std::size_t next_ = WORK_CHUNK;
};

// Bytes a native step takes at once when it walks a long buffer by pieces (a digest's input):
// a fraction of a millisecond of work for the dearest step.
inline constexpr std::size_t WORK_PIECE = 64 * WORK_CHUNK;
// Runs `step(piece)` over `text` in pieces of WORK_PIECE bytes, charging the walk after each
// as ChunkWork charges it.
template <typename Step>
Result<void> in_work_pieces(std::string_view text, Step&& step) {
    ChunkWork work;
    for (std::size_t at = 0; at < text.size(); at += WORK_PIECE) {
        step(text.substr(at, WORK_PIECE));
        if (auto charged = work.at(std::min(at + WORK_PIECE, text.size())); !charged)
            return charged;
    }
    return {};
}

// Adds `operations` to the count of the current run without a check, for work inside a step
// that cannot fail: the caller's next check point (`charge_work`, the state's own) meets them.
inline void note_work(std::uint64_t operations) {
    if (const Heap* h = current_heap(); h && h->operations) *h->operations += operations;
}

// A native step that moves items a script sized (an insert at the front of a long list, a
// reversal) notes one operation per WORK_ITEMS items it moves.
inline constexpr std::size_t WORK_ITEMS = 64;
[[gnu::always_inline]] inline void note_moved_items(std::size_t items) {
    if (items >= WORK_ITEMS) [[unlikely]]
        note_work(items / WORK_ITEMS);
}

// Equality and order of two texts or byte strings. A walk past WORK_CHUNK common bytes notes one
// operation per whole chunk compared (`note_work`), so a loop of long comparisons meets the time
// limit and cancellation at its next check point; shorter texts note nothing.
bool long_text_equal(std::string_view x, std::string_view y);
int long_text_order(std::string_view x, std::string_view y);
[[gnu::always_inline]] inline bool text_equal(std::string_view x, std::string_view y) {
    if (x.size() != y.size()) return false;
    if (x.size() <= WORK_CHUNK) [[likely]]
        return x == y;
    return long_text_equal(x, y);
}
[[gnu::always_inline]] inline int text_order(std::string_view x, std::string_view y) {
    if (x.size() <= WORK_CHUNK || y.size() <= WORK_CHUNK) [[likely]]
        return x.compare(y);
    return long_text_order(x, y);
}
// True when comparing texts of these sizes may have noted work.
inline bool long_texts(std::size_t x, std::size_t y) {
    return x > WORK_CHUNK && y > WORK_CHUNK;
}

// "memory usage ({} bytes) exceeds limit ({} bytes)"
EvalError memory_limit_error(std::uint64_t used, std::uint64_t limit);
// Refuses a result of `bytes` before it is built when it would pass the memory limit.
Result<void> check_room(std::uint64_t bytes);
// The refusal of a single object larger than an object can record (2^40 bytes).
EvalError object_too_large();

} // namespace quorvane::value

namespace quorvane::value {

// Allocates a heap object after charging `cost`; the object records the charge.
template <typename T, typename... Args>
Result<T*> new_object(std::uint64_t cost, Args&&... args) {
    Heap* h = current_heap();
    auto charged = charge_new_in(h, cost);
    if (!charged) [[unlikely]]
        return std::unexpected(std::move(charged).error());
    T* o = new T(std::forward<Args>(args)...);
    record_new_in(h, o, cost);
    return o;
}

} // namespace quorvane::value

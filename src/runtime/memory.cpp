#include "runtime/memory.hpp"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <new>
#include <utility>

#include "runtime/collected_closes.hpp"
#include "text/fill.hpp"

namespace quorvane::value {

std::atomic<Heap*> heap_slots[HEAP_SLOTS]{};

namespace {

// Tags are handed out under a lock.
std::mutex heap_slots_lock;

std::uint16_t take_tag(Heap* heap) {
    std::lock_guard<std::mutex> guard(heap_slots_lock);
    for (std::size_t i = 1; i < HEAP_SLOTS; ++i) {
        if (!heap_slots[i].load(std::memory_order_relaxed)) {
            heap_slots[i].store(heap, std::memory_order_release);
            return static_cast<std::uint16_t>(i);
        }
    }
    return 0; // every tag is taken: this heap's objects go unaccounted
}

void give_back_tag(std::uint16_t tag) {
    if (tag == 0) return;
    std::lock_guard<std::mutex> guard(heap_slots_lock);
    heap_slots[tag].store(nullptr, std::memory_order_release);
}

} // namespace

Heap::Heap() : tag_(take_tag(this)) {}

constinit thread_local Heap* current_heap_slot = nullptr;

EvalError memory_limit_error(std::uint64_t used, std::uint64_t limit) {
    return EvalError::error(error::ErrorKind::LimitExceeded,
                            fill("memory usage ({} bytes) exceeds limit ({} bytes)", used, limit));
}

EvalError Heap::limit_error(std::uint64_t used) const {
    return memory_limit_error(used - std::min(used, beside_), limit_ - beside_);
}

Result<void> check_room(std::uint64_t bytes) {
    if (value::Heap* h = current_heap()) {
        if (bytes >= Heap::LARGE_CHARGE) h->check_soon();
        const std::uint64_t used = h->accounted();
        if (bytes > h->limit() || used > h->limit() - bytes) {
            // Room is refused only as a charge would refuse it: after the unreachable cycles
            // are collected.
            auto charged = h->charge(bytes);
            if (charged) h->credit(bytes);
            return charged;
        }
    }
    return {};
}

ObjectRegistry::~ObjectRegistry() {
    ::operator delete(items_);
}

void ObjectRegistry::grow() {
    const std::size_t capacity = capacity_ ? capacity_ * 2 : 1024;
    auto* items = static_cast<std::uintptr_t*>(::operator new(capacity * sizeof(std::uintptr_t)));
    if (size_) std::memcpy(items, items_, size_ * sizeof(std::uintptr_t));
    ::operator delete(items_);
    items_ = items;
    capacity_ = capacity;
}

namespace {

// A heap of fewer objects than this is cheap to collect at any charge.
constexpr std::size_t CHEAP_COLLECTION = 1 << 16;

} // namespace

namespace {

// One heap at a time collects and closes on a thread: the record is that heap's.
struct HeldForClose {
    const Heap* heap = nullptr;
    std::uint64_t bytes = 0;
    // The closes freed what they held since the last collection: what that one left charged
    // is no measure of the garbage made since.
    bool closed = false;
};
thread_local HeldForClose held_record;

} // namespace

void hold_for_close(const Heap* heap, std::uint64_t bytes) {
    if (held_record.heap != heap) held_record = {heap, 0};
    held_record.bytes += bytes;
}

std::uint64_t held_for_close(const Heap* heap) {
    return held_record.heap == heap ? held_record.bytes : 0;
}

void closes_done(const Heap* heap) {
    if (held_record.heap == heap && held_record.bytes) held_record = {heap, 0, true};
}

// Whether closes freed what they held since `heap`'s last collection; the next one clears it.
bool closed_since_collection(const Heap* heap) {
    return held_record.heap == heap && std::exchange(held_record.closed, false);
}

Result<void> charge_object_out_of_line(Object* o, std::uint64_t bytes) {
    if (o->charged() + bytes > Object::MAX_CHARGE) return std::unexpected(object_too_large());
    if (Heap* h = heap_of(o)) QV_TRY(h->charge(bytes));
    o->set_charged(o->charged() + bytes);
    return {};
}

Result<void> Heap::charge_over(std::uint64_t bytes) {
    std::uint64_t total = accounted_ + bytes < accounted_ ? UINT64_MAX : accounted_ + bytes;
    // Dropped containers still charged are freed first, as far as the charge needs.
    while (total > limit_ && free_dropped_piece(*this))
        total = accounted_ + bytes < accounted_ ? UINT64_MAX : accounted_ + bytes;
    if (total > limit_ && !collecting_) {
        // Unreachable cycles are garbage, not memory the program holds. Near the limit every
        // charge fails over, so a large heap is collected again only once an eighth of the
        // objects that start a collection of their own are new, or a quarter of the limit was
        // charged since the last collection (what that one left is then mostly new, and may be
        // mostly garbage: many small cycles of large objects): walking it at every charge would
        // cost the whole heap each time.
        const bool grown =
            accounted_ > accounted_at_collect_ && accounted_ - accounted_at_collect_ >= limit_ / 4;
        if (objects_.size() < CHEAP_COLLECTION ||
            enrolled_since_collect_ * 8 >= collect_threshold_ || grown ||
            closed_since_collection(this))
            collect();
        total = accounted_ + bytes < accounted_ ? UINT64_MAX : accounted_ + bytes;
    }
    if (total > limit_ && total - std::min(total, held_for_close(this)) > limit_)
        return std::unexpected(limit_error(total));
    accounted_ = total;
    if (bytes >= LARGE_CHARGE) large_work(bytes);
    return {};
}

void Heap::charge_unchecked(std::uint64_t bytes) {
    accounted_ = accounted_ + bytes < accounted_ ? UINT64_MAX : accounted_ + bytes;
}

void Heap::release_tag() {
    give_back_tag(tag_);
}

EvalError too_many_objects() {
    return EvalError::error(
        error::ErrorKind::LimitExceeded,
        fill("an interpreter may not hold more than {} objects", Object::MAX_INDEX));
}

EvalError object_too_large() {
    return EvalError::error(error::ErrorKind::LimitExceeded,
                            fill("an object may not exceed {} bytes", Object::MAX_CHARGE));
}

Result<void> Heap::check() {
    if (accounted_ <= limit_) [[likely]]
        return {};
    // Past the limit only once what a charge would free first is gone: the dropped containers
    // still charged and the unreachable cycles.
    return charge_over(0);
}

// Ids look like CPython's (16-byte aligned numbers in the range of heap addresses) so that
// `hash(x) == id(x) >> 4` holds as it does there; they come from a counter, not an address.
inline constexpr std::uint64_t ID_BASE = 0x7f3a00000000;

std::uint64_t Heap::fresh_id() {
    return ID_BASE + 16 * ++next_id_;
}

std::uint64_t Heap::object_id(Object* o) {
    if (o->flags & OBJ_HAS_ID) return ids_.find(o)->second;
    const std::uint64_t id = fresh_id();
    ids_.insert_or_assign(o, id);
    o->flags |= OBJ_HAS_ID;
    return id;
}

void Heap::forget_id(const Object* o) {
    ids_.erase(o);
}

Object* Heap::find_interned(std::string_view text, std::size_t hash) const {
    if (interned_.empty()) return nullptr;
    const std::size_t mask = interned_.size() - 1;
    for (std::size_t i = hash & mask; interned_[i].str; i = (i + 1) & mask)
        if (interned_[i].hash == hash && interned_[i].text == text) return interned_[i].str;
    return nullptr;
}

void Heap::add_interned(Object* str, std::string_view text, std::size_t hash) {
    if (2 * (interned_count_ + 1) > interned_.size()) {
        std::vector<InternSlot> old(std::max<std::size_t>(64, 2 * interned_.size()));
        old.swap(interned_);
        const std::size_t mask = interned_.size() - 1;
        for (const InternSlot& s : old) {
            if (!s.str) continue;
            std::size_t i = s.hash & mask;
            while (interned_[i].str) i = (i + 1) & mask;
            interned_[i] = s;
        }
    }
    const std::size_t mask = interned_.size() - 1;
    std::size_t i = hash & mask;
    while (interned_[i].str) i = (i + 1) & mask;
    interned_[i] = {hash, text, str};
    ++interned_count_;
    str->flags |= OBJ_INTERNED;
}

// Linear probing: the slots after the emptied one up to the next free slot move back when their
// chains start at or before the emptied slot, so every chain stays unbroken.
void Heap::forget_interned(const Object* str, std::string_view text) {
    if (interned_.empty()) return;
    const std::size_t mask = interned_.size() - 1;
    std::size_t hole = std::hash<std::string_view>{}(text)&mask;
    for (; interned_[hole].str != str; hole = (hole + 1) & mask)
        if (!interned_[hole].str) return;
    interned_[hole] = {};
    --interned_count_;
    for (std::size_t j = (hole + 1) & mask; interned_[j].str; j = (j + 1) & mask) {
        const std::size_t home = interned_[j].hash & mask;
        const bool stays = hole <= j ? hole < home && home <= j : hole < home || home <= j;
        if (stays) continue;
        interned_[hole] = interned_[j];
        interned_[j] = {};
        hole = j;
    }
}

bool long_text_equal(std::string_view x, std::string_view y) {
    return long_text_order(x, y) == 0;
}

int long_text_order(std::string_view x, std::string_view y) {
    const std::size_t n = std::min(x.size(), y.size());
    std::size_t done = 0;
    int c = 0;
    while (done + WORK_CHUNK <= n) {
        c = std::memcmp(x.data() + done, y.data() + done, WORK_CHUNK);
        if (c != 0) break;
        done += WORK_CHUNK;
    }
    note_work(done / WORK_CHUNK);
    if (c == 0) c = x.substr(done).compare(y.substr(done));
    return (c > 0) - (c < 0);
}

} // namespace quorvane::value

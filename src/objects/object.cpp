#include "objects/object.hpp"

#include <malloc.h>

#include "numeric/bigint_gmp.hpp"
#include "objects/array_body.hpp"
#include "objects/bytes_object.hpp"
#include "objects/callable_wrappers.hpp"
#include "objects/chainmap_body.hpp"
#include "objects/chainmap_view.hpp"
#include "objects/class_object.hpp"
#include "objects/counted_names.hpp"
#include "objects/deque_body.hpp"
#include "objects/descriptor_objects.hpp"
#include "objects/dict_body.hpp"
#include "objects/exception_value.hpp"
#include "objects/function_object.hpp"
#include "objects/generator_object.hpp"
#include "objects/hash_digest.hpp"
#include "objects/iterator_object.hpp"
#include "objects/lazy_iterator.hpp"
#include "objects/lazy_proxy_object.hpp"
#include "objects/list_body.hpp"
#include "objects/name_pair.hpp"
#include "objects/number_objects.hpp"
#include "objects/range_slice.hpp"
#include "objects/re_objects.hpp"
#include "objects/set_body.hpp"
#include "objects/str_object.hpp"
#include "objects/stringio_body.hpp"
#include "objects/tuple.hpp"
#include "objects/zone_objects.hpp"
#include "runtime/block_cache.hpp"
#include "runtime/memory.hpp"

namespace quorvane::value {

namespace {

// Objects with trailing items: their block holds the header and `extra` bytes.
template <typename T>
void destroy_trailing(T* o, std::size_t extra) {
    o->~T();
    give_block(o, sizeof(T) + extra);
}

void destroy(Object* o) {
    switch (o->type) {
    case ObjType::Str: free_str(static_cast<StrObject*>(o)); return;
    case ObjType::Tuple: {
        auto* t = static_cast<TupleObject*>(o);
        const std::uint64_t n = t->size;
        for (std::uint64_t i = 0; i < n; ++i) t->items()[i].~Value();
        destroy_trailing(t, n * sizeof(Value));
        return;
    }
    case ObjType::Bytes: {
        auto* b = static_cast<BytesObject*>(o);
        destroy_trailing(b, b->size + 1);
        return;
    }
    case ObjType::BigInt: delete static_cast<BigIntObject*>(o); return;
    case ObjType::Complex: delete static_cast<ComplexObject*>(o); return;
    case ObjType::ByteArray: delete static_cast<ByteArrayBody*>(o); return;
    case ObjType::MemoryView: delete static_cast<MemoryViewObject*>(o); return;
    case ObjType::StringIO: delete static_cast<StringIoBody*>(o); return;
    case ObjType::List: free_list_body(static_cast<ListBody*>(o)); return;
    case ObjType::Dict: delete static_cast<DictBody*>(o); return;
    case ObjType::DefaultDict: delete static_cast<DefaultDictBody*>(o); return;
    case ObjType::Set: delete static_cast<SetBody*>(o); return;
    case ObjType::Function: delete static_cast<FunctionObject*>(o); return;
    case ObjType::Coroutine: delete static_cast<CoroutineObject*>(o); return;
    case ObjType::Range: delete static_cast<RangeObject*>(o); return;
    case ObjType::Slice: delete static_cast<SliceObject*>(o); return;
    case ObjType::Exception: delete static_cast<ExceptionObject*>(o); return;
    case ObjType::ExceptionMethod: delete static_cast<ExceptionMethodObject*>(o); return;
    case ObjType::LazyProxy: delete static_cast<LazyProxyObject*>(o); return;
    case ObjType::Lazy: delete static_cast<LazyObject*>(o); return;
    case ObjType::Iterator: delete static_cast<IteratorObject*>(o); return;
    case ObjType::Class: delete static_cast<ClassObject*>(o); return;
    case ObjType::Instance: delete static_cast<InstanceObject*>(o); return;
    case ObjType::Partial: delete static_cast<PartialObject*>(o); return;
    case ObjType::OperatorGetter: delete static_cast<OperatorGetterObject*>(o); return;
    case ObjType::LruCache: delete static_cast<LruCacheObject*>(o); return;
    case ObjType::SingleDispatch: delete static_cast<SingleDispatchObject*>(o); return;
    case ObjType::NamePair: delete static_cast<NamePairObject*>(o); return;
    case ObjType::HashDigest: delete static_cast<HashDigestBody*>(o); return;
    case ObjType::Deque: delete static_cast<DequeBody*>(o); return;
    case ObjType::ChainMap: delete static_cast<ChainMapBody*>(o); return;
    case ObjType::EnumMember: delete static_cast<EnumMemberObject*>(o); return;
    case ObjType::ReMatch: delete static_cast<ReMatchObject*>(o); return;
    case ObjType::RePattern: delete static_cast<RePatternObject*>(o); return;
    case ObjType::Super:
    case ObjType::SuperClass: delete static_cast<SuperObject*>(o); return;
    case ObjType::Property: delete static_cast<PropertyObject*>(o); return;
    case ObjType::Decimal: delete static_cast<DecimalObject*>(o); return;
    case ObjType::Fraction: delete static_cast<FractionObject*>(o); return;
    case ObjType::BoundMethod: delete static_cast<BoundMethodObject*>(o); return;
    case ObjType::UnboundClassMethod: delete static_cast<UnboundClassMethodObject*>(o); return;
    case ObjType::Cell: delete static_cast<CellObject*>(o); return;
    case ObjType::Generator: destroy_generator(static_cast<GeneratorObject*>(o)); return;
    case ObjType::ChainView: delete static_cast<ChainViewBody*>(o); return;
    case ObjType::AsyncGenerator:
        destroy_async_generator(static_cast<AsyncGeneratorObject*>(o));
        return;
    case ObjType::AsyncGenStep: delete static_cast<AsyncGenStepObject*>(o); return;
    case ObjType::ClockZone: delete static_cast<ClockZoneObject*>(o); return;
    case ObjType::Array: delete static_cast<ArrayBody*>(o); return;
    }
}

// Objects whose count reached zero while another was being destroyed, linked through their
// header; destroying the head may queue more. `drained` counts the items of the containers the
// current drain frees.
thread_local Object* dead_queue = nullptr;
thread_local bool draining = false;
thread_local std::uint64_t drained = 0;

// The values a container holds, or its table's slots: what freeing it walks.
[[gnu::always_inline]] inline std::uint64_t held_items(const Object* o) {
    switch (o->type) {
    case ObjType::List: return static_cast<const ListBody*>(o)->items.size();
    case ObjType::Tuple: return static_cast<const TupleObject*>(o)->size;
    case ObjType::Dict:
    case ObjType::DefaultDict: return static_cast<const DictBody*>(o)->entries.size();
    case ObjType::Set: return static_cast<const SetBody*>(o)->table.capacity();
    case ObjType::Deque: return static_cast<const DequeBody*>(o)->items.size();
    case ObjType::Class: return static_cast<const ClassObject*>(o)->dict.size();
    case ObjType::Instance: return static_cast<const InstanceObject*>(o)->attrs.size();
    default: return 0;
    }
}

// Whether freeing an object of this type walks items that held_items counts.
bool holds_items(ObjType t) {
    switch (t) {
    case ObjType::List:
    case ObjType::Tuple:
    case ObjType::Dict:
    case ObjType::DefaultDict:
    case ObjType::Set:
    case ObjType::Deque:
    case ObjType::Class:
    case ObjType::Instance: return true;
    default: return false;
    }
}

// The object leaves its heap's account and records.
[[gnu::always_inline]] inline void forget(Heap* h, Object* o) {
    h->credit(o->charged());
    if (o->flags & (OBJ_HAS_ID | OBJ_INTERNED | OBJ_COUNTED_NAMES)) [[unlikely]] {
        if (o->flags & OBJ_HAS_ID) h->forget_id(o);
        if (o->flags & OBJ_INTERNED) h->forget_interned(o, static_cast<StrObject*>(o)->view());
        if (o->flags & OBJ_COUNTED_NAMES) release_counted_names(*o);
    }
}

void drain() {
    while (Object* next = dead_queue) {
        dead_queue = next->next_dead();
        destroy(next);
    }
}

// Frees up to `n` of the last items of a dropped container; what it still holds.
std::uint64_t free_items(Object* o, std::uint64_t n) {
    switch (o->type) {
    case ObjType::List: {
        auto& items = static_cast<ListBody*>(o)->items;
        items.resize(items.size() - std::min<std::uint64_t>(n, items.size()));
        return items.size();
    }
    case ObjType::Tuple: {
        auto* t = static_cast<TupleObject*>(o);
        for (; n && t->size; --n) t->items()[--t->size].~Value();
        return t->size;
    }
    case ObjType::Dict:
    case ObjType::DefaultDict: {
        auto& entries = static_cast<DictBody*>(o)->entries;
        entries.resize(entries.size() - std::min<std::uint64_t>(n, entries.size()));
        return entries.size();
    }
    case ObjType::Set: {
        auto& table = static_cast<SetBody*>(o)->table;
        table.drop_slots(std::min<std::uint64_t>(n, table.capacity()));
        return table.capacity();
    }
    case ObjType::Deque: {
        auto& items = static_cast<DequeBody*>(o)->items;
        items.erase(items.end() -
                        static_cast<std::ptrdiff_t>(std::min<std::uint64_t>(n, items.size())),
                    items.end());
        return items.size();
    }
    case ObjType::Class: {
        auto& dict = static_cast<ClassObject*>(o)->dict;
        drop_counted_entries(*o, dict, n);
        return dict.size();
    }
    case ObjType::Instance: {
        auto& attrs = static_cast<InstanceObject*>(o)->attrs;
        drop_counted_entries(*o, attrs, n);
        return attrs.size();
    }
    default: return 0;
    }
}

} // namespace

void release(Object* o) noexcept {
    if (o->heap_tag) [[likely]] {
        Heap* h = heap_of(o);
        if (holds_items(o->type)) {
            const std::uint64_t n = held_items(o);
            // An instance or a class waits only for a map of its own that large: a chain of small
            // ones is freed at once, as their maps are freed with them.
            const bool map = o->type == ObjType::Class || o->type == ObjType::Instance;
            if (n > FREE_PIECE || (!map && draining && n && drained + n > FREE_PIECE))
                [[unlikely]] {
                // An object waiting to be freed is out of what may reach it by a plain pointer:
                // a class out of the lists of subclasses and bases, an instance out of the
                // dict vars() gave, which may outlive it.
                if (o->type == ObjType::Class) detach_class_links(*static_cast<ClassObject*>(o));
                if (o->type == ObjType::Instance) detach_vars(*static_cast<InstanceObject*>(o));
                h->withdraw(o);
                h->dropped.push_back({o, n});
                return;
            }
            drained = draining ? drained + n : n;
        }
        forget(h, o);
        h->withdraw(o);
    }
    // A str holds nothing, so freeing it at once releases nothing else: the many strs a list
    // or dict lets go of skip the queue.
    if (o->type == ObjType::Str) {
        free_str(static_cast<StrObject*>(o));
        return;
    }
    // An object released while another is destroyed waits its turn, so nesting never deepens
    // the native stack.
    if (draining) {
        o->set_next_dead(dead_queue);
        dead_queue = o;
        return;
    }
    draining = true;
    destroy(o);
    drain();
    draining = false;
}

bool free_dropped_piece(Heap& h) noexcept {
    if (h.dropped.empty()) return false;
    if (draining) return true;
    draining = true;
    drained = 0;
    while (drained < FREE_PIECE && !h.dropped.empty()) {
        const Heap::Dropped d = h.dropped.back();
        h.dropped.pop_back();
        const std::uint64_t take = std::min(held_items(d.object), FREE_PIECE / 2);
        drained += take;
        const bool left = free_items(d.object, take) != 0;
        drain();
        if (left) {
            h.dropped.push_back(d);
            continue;
        }
        forget(&h, d.object);
        if (d.object->type == ObjType::Tuple)
            destroy_trailing(static_cast<TupleObject*>(d.object), d.items * sizeof(Value));
        else
            destroy(d.object);
        drain();
    }
    draining = false;
    return true;
}

void free_dropped(Heap& h) noexcept {
    if (h.dropped.empty()) return;
    while (free_dropped_piece(h)) {}
    // What they held is given back to the system once, here, not at each piece.
    malloc_trim(0);
}

} // namespace quorvane::value

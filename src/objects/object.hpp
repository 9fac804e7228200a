// The header of every heap object and intrusive reference counting.
//
// Counts are plain integers: a value graph belongs to one interpreter and is touched by one
// thread at a time. Releasing the last reference never recurses: objects whose count drops to
// zero while another one is being destroyed are queued and destroyed in a loop, so a list of a
// million nested lists frees in constant native stack.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "runtime/block_cache.hpp"

namespace quorvane::value {

// What a heap object is; several value kinds share one object type (a Counter value holds a
// dict body).
enum class ObjType : std::uint8_t {
    Str,
    BigInt,
    Complex,
    Bytes,
    ByteArray,
    MemoryView,
    StringIO,
    List,
    Tuple,
    Dict,
    DefaultDict,
    Set,
    Function,
    Coroutine,
    Range,
    Slice,
    Exception,
    ExceptionMethod,
    LazyProxy,
    Lazy,
    Iterator,
    Class,
    Instance,
    Partial,
    OperatorGetter,
    LruCache,
    SingleDispatch,
    NamePair,
    HashDigest,
    Deque,
    ChainMap,
    EnumMember,
    ReMatch,
    RePattern,
    Super,
    SuperClass,
    Property,
    Decimal,
    Fraction,
    BoundMethod,
    UnboundClassMethod,
    Cell,
    Generator,
    ChainView,
    AsyncGenerator,
    AsyncGenStep,
    ClockZone,
    Array,
};

// Header flag bits.
inline constexpr std::uint8_t OBJ_HAS_ID = 1;         // an id() number was handed out
inline constexpr std::uint8_t OBJ_REPR_MARK = 2;      // its text is being written
inline constexpr std::uint8_t OBJ_JSON_MARK = 4;      // the JSON writer is inside it
inline constexpr std::uint8_t OBJ_HASHED = 8;         // a cached hash is valid (str, bytes, ...)
inline constexpr std::uint8_t OBJ_TRAVERSED = 16;     // may hold references: the collector looks in
inline constexpr std::uint8_t OBJ_INTERNED = 32;      // a str its heap's intern table names
inline constexpr std::uint8_t OBJ_COUNTED_NAMES = 64; // its attribute map holds counted names

// 16 bytes: the count, the type, flags, the tag of the heap (interpreter) that owns the object,
// and one word holding the bytes charged to the memory account (36 bits, credited on free) and
// the object's place in its heap's registry (28 bits). Once the object is dead, the word links
// it into the release queue.
struct Object {
    std::uint32_t refs = 1;
    ObjType type;
    std::uint8_t flags = 0;
    std::uint16_t heap_tag = 0; // 0: made outside any heap, not accounted
    std::uint64_t word = 0;

    static constexpr unsigned CHARGE_BITS = 36;
    static constexpr std::uint64_t CHARGE_MASK = (std::uint64_t{1} << CHARGE_BITS) - 1;
    static constexpr std::uint64_t MAX_CHARGE = CHARGE_MASK;
    static constexpr std::uint64_t MAX_INDEX = (std::uint64_t{1} << (64 - CHARGE_BITS)) - 1;

    explicit Object(ObjType t) : type(t) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Objects live in blocks of the thread's cache of small blocks (runtime/block_cache.hpp);
    // objects with trailing items (str, tuple, bytes) take theirs directly.
    static void* operator new(std::size_t size) { return take_block(size); }
    static void operator delete(void* p, std::size_t size) noexcept { give_block(p, size); }
    static void* operator new(std::size_t, void* place) { return place; }
    static void operator delete(void*, void*) noexcept {}

    std::uint64_t charged() const { return word & CHARGE_MASK; }
    void set_charged(std::uint64_t bytes) { word = (word & ~CHARGE_MASK) | (bytes & CHARGE_MASK); }
    std::uint64_t registry_index() const { return word >> CHARGE_BITS; }
    void set_registry_index(std::uint64_t i) { word = (word & CHARGE_MASK) | i << CHARGE_BITS; }
    Object* next_dead() const {
        return reinterpret_cast<Object*>(static_cast<std::uintptr_t>(word));
    }
    void set_next_dead(Object* o) { word = reinterpret_cast<std::uintptr_t>(o); }
};

// Whether objects of a type may refer to other objects (the cycle collector looks into those).
inline bool can_hold_references(ObjType t) {
    switch (t) {
    case ObjType::Str:
    case ObjType::BigInt:
    case ObjType::Complex:
    case ObjType::Bytes:
    case ObjType::ByteArray:
    case ObjType::Array:
    case ObjType::StringIO:
    case ObjType::Range:
    case ObjType::LazyProxy:
    case ObjType::AsyncGenerator: // it holds only its body, a generator
    case ObjType::NamePair:
    case ObjType::HashDigest:
    case ObjType::Decimal:
    case ObjType::Fraction: return false;
    default: return true;
    }
}

class Heap;

// Items a container past which it is freed in pieces, and about as many freed per piece.
inline constexpr std::uint64_t FREE_PIECE = std::uint64_t{1} << 16;

// Destroys an object whose count reached zero (credits its charge, forgets its id). A list,
// tuple, dict, set or deque of more than FREE_PIECE items, or one met once its release has freed
// that many, joins its heap's dropped containers instead.
void release(Object* object) noexcept;
// Frees a piece of `heap`'s dropped containers; false when none was left.
bool free_dropped_piece(Heap& heap) noexcept;
// Frees all of them: at the end of a run, so none waits for a later run of its interpreter.
void free_dropped(Heap& heap) noexcept;

inline void incref(Object* o) noexcept {
    ++o->refs;
}
inline void decref(Object* o) noexcept {
    if (--o->refs == 0) release(o);
}

// An owning pointer to a heap object held outside a Value (a closure cell, an exception cause).
template <typename T>
class Ref {
public:
    Ref() = default;
    // Takes over one reference.
    static Ref adopt(T* p) {
        Ref r;
        r.p_ = p;
        return r;
    }
    static Ref share(T* p) {
        if (p) incref(p);
        return adopt(p);
    }
    Ref(const Ref& o) : p_(o.p_) {
        if (p_) incref(p_);
    }
    Ref(Ref&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    Ref& operator=(Ref o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    ~Ref() {
        if (p_) decref(p_);
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    // Gives up ownership of the reference without releasing it.
    T* leak() { return std::exchange(p_, nullptr); }

private:
    T* p_ = nullptr;
};

} // namespace quorvane::value

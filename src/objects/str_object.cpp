#include "objects/str_object.hpp"

#include <new>

#include "runtime/memory.hpp"

namespace quorvane::value {

std::uint64_t utf8_length(std::string_view utf8) {
    std::uint64_t n = 0;
    for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
    return n;
}

namespace {

// Short strings are made and dropped all the time: their blocks, in classes of BLOCK_STEP bytes,
// are kept per thread (at most KEPT_PER_CLASS of each) for the next ones instead of going back
// to the allocator.
constexpr std::size_t BLOCK_STEP = 16;
constexpr std::size_t BLOCK_CLASSES = 8;
constexpr std::uint32_t KEPT_PER_CLASS = 64;

struct KeptBlock {
    KeptBlock* next;
};

struct BlockCache {
    KeptBlock* head[BLOCK_CLASSES] = {};
    std::uint32_t count[BLOCK_CLASSES] = {};

    ~BlockCache() {
        for (KeptBlock*& h : head) {
            while (KeptBlock* b = h) {
                h = b->next;
                ::operator delete(b);
            }
        }
    }
};

thread_local BlockCache kept_blocks;

// The bytes of the block of a str of `size` bytes (its text and a terminating NUL).
std::size_t block_bytes(std::uint64_t size) {
    return sizeof(StrObject) + size + 1;
}

// The class of a block: BLOCK_CLASSES and above are not kept.
std::size_t block_class(std::size_t bytes) {
    return (bytes - 1) / BLOCK_STEP;
}

void* take_block(std::size_t bytes) {
    const std::size_t c = block_class(bytes);
    if (c >= BLOCK_CLASSES) return ::operator new(bytes);
    BlockCache& cache = kept_blocks;
    if (KeptBlock* b = cache.head[c]) {
        cache.head[c] = b->next;
        --cache.count[c];
        return b;
    }
    return ::operator new((c + 1) * BLOCK_STEP);
}

void give_block(void* p, std::size_t bytes) {
    const std::size_t c = block_class(bytes);
    BlockCache& cache = kept_blocks;
    if (c < BLOCK_CLASSES && cache.count[c] < KEPT_PER_CLASS) {
        auto* b = static_cast<KeptBlock*>(p);
        b->next = cache.head[c];
        cache.head[c] = b;
        ++cache.count[c];
        return;
    }
    ::operator delete(p);
}

Result<StrObject*> new_str(std::uint64_t size, std::uint64_t length) {
    const std::uint64_t cost = STR_BASE + size;
    QV_TRY(charge_new(cost));
    void* raw = take_block(block_bytes(size));
    auto* s = new (raw) StrObject(size, length);
    s->data()[size] = '\0';
    record_new(s, cost);
    return s;
}

} // namespace

Result<Value> make_str_sized(std::string_view utf8, std::uint64_t length, Kind kind) {
    StrObject* s = QV_TRY(new_str(utf8.size(), length));
    if (!utf8.empty()) std::memcpy(s->data(), utf8.data(), utf8.size());
    return Value::adopt(kind, s);
}

Result<Value> make_str_for_writing(std::uint64_t size, std::uint64_t length) {
    return Value::adopt(Kind::String, QV_TRY(new_str(size, length)));
}

Result<Value> make_str(std::string_view utf8, Kind kind) {
    return make_str_sized(utf8, utf8_length(utf8), kind);
}

void free_str(StrObject* s) {
    const std::size_t bytes = block_bytes(s->size);
    s->~StrObject();
    give_block(s, bytes);
}

std::uint64_t str_byte_offset(const StrObject& s, std::uint64_t index) {
    if (s.ascii) return index;
    const char* p = s.data();
    std::uint64_t pos = 0;
    for (std::uint64_t seen = 0; pos < s.size; ++pos) {
        if ((static_cast<unsigned char>(p[pos]) & 0xC0) == 0x80) continue;
        if (seen++ == index) return pos;
    }
    return s.size;
}

} // namespace quorvane::value

// BLAKE2 as RFC 7693 defines it: the state is the IV mixed with the parameter block, the key
// (if any) is a first block of its own, and every block goes through the G mixing rounds with
// the byte counter and the final-block flags.
#include "eval/modules/hashlib/hashlib_blake2.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <variant>

namespace quorvane::eval::modules::hashlib {

namespace {

// Computes BLAKE2b and BLAKE2s with one template, Hasher, set up by Wide or Narrow. `start` mixes
// the parameter block into the chaining words and queues the key block, `feed` buffers input and
// compresses full blocks, and `digest_so_far` finishes a copy so that the running state can go on.
// State wraps either hasher in a variant, and the free functions dispatch on it. Each row of SIGMA
// gives the order in which one round takes the sixteen message words.
constexpr std::uint8_t SIGMA[10][16] = {
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
    {14, 10, 4, 8, 9, 15, 13, 6, 1, 12, 0, 2, 11, 7, 5, 3},
    {11, 8, 12, 0, 5, 2, 15, 13, 10, 14, 3, 6, 7, 1, 9, 4},
    {7, 9, 3, 1, 13, 12, 11, 14, 2, 6, 5, 10, 4, 0, 15, 8},
    {9, 0, 5, 7, 2, 4, 10, 15, 14, 1, 11, 12, 6, 8, 3, 13},
    {2, 12, 6, 10, 0, 11, 8, 3, 4, 13, 7, 5, 15, 14, 1, 9},
    {12, 5, 1, 15, 14, 13, 4, 10, 0, 7, 6, 3, 9, 2, 8, 11},
    {13, 11, 7, 14, 12, 1, 3, 9, 5, 0, 15, 4, 8, 6, 2, 10},
    {6, 15, 14, 9, 11, 3, 0, 8, 12, 2, 13, 7, 1, 4, 10, 5},
    {10, 2, 8, 4, 7, 6, 1, 5, 15, 11, 9, 14, 3, 12, 13, 0},
};

// The word size, the IV (SHA-512's or SHA-256's), the rotation distances and the round count
// of each variant.
struct Wide {
    using Word = std::uint64_t;
    static constexpr Word IV[8] = {0x6a09e667f3bcc908, 0xbb67ae8584caa73b, 0x3c6ef372fe94f82b,
                                   0xa54ff53a5f1d36f1, 0x510e527fade682d1, 0x9b05688c2b3e6c1f,
                                   0x1f83d9abfb41bd6b, 0x5be0cd19137e2179};
    static constexpr int R[4] = {32, 24, 16, 63};
    static constexpr int ROUNDS = 12;
};
struct Narrow {
    using Word = std::uint32_t;
    static constexpr Word IV[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                   0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    static constexpr int R[4] = {16, 12, 8, 7};
    static constexpr int ROUNDS = 10;
};

// `n` must be above 0 and below the word's width, as the distances in R are; a shift by the full
// width is undefined.
template <typename W>
W rotr(W x, int n) {
    return static_cast<W>((x >> n) | (x << (8 * sizeof(W) - n)));
}

// A little-endian word at `p`.
template <typename W>
W load(const unsigned char* p) {
    // The highest byte is read first and shifted up, so the narrow bytes 01 02 00 00 give
    // 0x00000201 on any host.
    W w = 0;
    for (std::size_t i = sizeof(W); i-- > 0;) w = static_cast<W>((w << 8) | p[i]);
    return w;
}

template <typename V>
class Hasher {
    using W = typename V::Word;
    static constexpr std::size_t BLOCK = 16 * sizeof(W);

public:
    // Reads eight words from `params`, 64 bytes for Wide or 32 for Narrow, so the view must be at
    // least that long; later bytes are ignored.
    Hasher(std::string_view params, bool last_node) : last_node_(last_node) {
        for (int i = 0; i < 8; ++i)
            h_[i] = V::IV[i] ^
                    load<W>(reinterpret_cast<const unsigned char*>(params.data()) + i * sizeof(W));
    }

    // Feeds `data`; the last block is held back until `finish`, which compresses it as final.
    void feed(std::string_view data) {
        while (!data.empty()) {
            // A full buffer is compressed only once more data is known to follow. Exactly 128
            // bytes fed to Wide stay buffered; the next byte triggers the compression.
            if (used_ == BLOCK) {
                // The counter must move first, because compress mixes it into the block.
                count(BLOCK);
                compress(false);
                used_ = 0;
            }
            const std::size_t n = std::min(BLOCK - used_, data.size());
            std::memcpy(block_.data() + used_, data.data(), n);
            used_ += n;
            data.remove_prefix(n);
        }
    }

    // This changes the chaining words, so the object cannot be fed afterwards. `size` must not
    // exceed 64 for Wide or 32 for Narrow, the bytes held in h_.
    std::string finish(std::size_t size) {
        // Real input bytes are counted, not the padding; an empty message without a key compresses
        // one zero block with a count of 0.
        count(used_);
        // Bytes left over from an earlier block would otherwise enter the hash.
        for (std::size_t i = used_; i < BLOCK; ++i) block_[i] = 0;
        compress(true);
        std::string out;
        // Words are written lowest byte first: for Wide, output byte 9 is h_[1] shifted right by
        // 8.
        for (std::size_t i = 0; i < size; ++i)
            out.push_back(static_cast<char>(h_[i / sizeof(W)] >> (8 * (i % sizeof(W)))));
        return out;
    }

private:
    void count(std::size_t n) {
        t_[0] += static_cast<W>(n);
        // An unsigned sum smaller than what was added has wrapped: in Narrow, 0xFFFFFFC0 + 64
        // gives 0, and the carry goes to the high word.
        if (t_[0] < n) ++t_[1];
    }

    static void g(W* v, int a, int b, int c, int d, W x, W y) {
        v[a] = v[a] + v[b] + x;
        v[d] = rotr<W>(v[d] ^ v[a], V::R[0]);
        v[c] = v[c] + v[d];
        v[b] = rotr<W>(v[b] ^ v[c], V::R[1]);
        v[a] = v[a] + v[b] + y;
        v[d] = rotr<W>(v[d] ^ v[a], V::R[2]);
        v[c] = v[c] + v[d];
        v[b] = rotr<W>(v[b] ^ v[c], V::R[3]);
    }

    void compress(bool last) {
        W m[16], v[16];
        for (int i = 0; i < 16; ++i) m[i] = load<W>(block_.data() + i * sizeof(W));
        for (int i = 0; i < 8; ++i) {
            v[i] = h_[i];
            v[i + 8] = V::IV[i];
        }
        v[12] ^= t_[0];
        v[13] ^= t_[1];
        if (last) v[14] = static_cast<W>(~v[14]);
        // The last-node flag takes effect in the final block alone.
        if (last && last_node_) v[15] = static_cast<W>(~v[15]);
        for (int r = 0; r < V::ROUNDS; ++r) {
            // Wide runs 12 rounds over 10 rows, so rounds 10 and 11 use rows 0 and 1 again.
            const std::uint8_t* s = SIGMA[r % 10];
            g(v, 0, 4, 8, 12, m[s[0]], m[s[1]]);
            g(v, 1, 5, 9, 13, m[s[2]], m[s[3]]);
            g(v, 2, 6, 10, 14, m[s[4]], m[s[5]]);
            g(v, 3, 7, 11, 15, m[s[6]], m[s[7]]);
            // The first four calls mix the columns of the 4 by 4 word matrix, these four its
            // diagonals, which spreads each column's changes to the others.
            g(v, 0, 5, 10, 15, m[s[8]], m[s[9]]);
            g(v, 1, 6, 11, 12, m[s[10]], m[s[11]]);
            g(v, 2, 7, 8, 13, m[s[12]], m[s[13]]);
            g(v, 3, 4, 9, 14, m[s[14]], m[s[15]]);
        }
        for (int i = 0; i < 8; ++i) h_[i] ^= v[i] ^ v[i + 8];
    }

    W h_[8];
    W t_[2] = {0, 0};
    std::array<unsigned char, BLOCK> block_{};
    std::size_t used_ = 0;
    bool last_node_;
};

// A hasher of the variant, its key fed as the first block.
template <typename V>
Hasher<V> keyed(std::string_view params, std::string_view key, bool last_node) {
    Hasher<V> h(params, last_node);
    if (!key.empty()) {
        h.feed(key);
        // Zeros fill the key up to one whole block, so the key must not be longer than a block or
        // the subtraction wraps. The block stays buffered, and with no message it becomes the
        // final one.
        h.feed(std::string(16 * sizeof(typename V::Word) - key.size(), '\0'));
    }
    return h;
}

} // namespace

struct State {
    std::variant<Hasher<Wide>, Hasher<Narrow>> hasher;
    std::size_t size; // the digest's
};

State* start(Variant variant, std::string_view params, std::string_view key, bool last_node) {
    // The first parameter byte is the digest length; the cast keeps it from being read as
    // negative. The returned State belongs to the caller, who releases it with free_state.
    const std::size_t size = static_cast<unsigned char>(params[0]);
    if (variant == Variant::B) return new State{keyed<Wide>(params, key, last_node), size};
    return new State{keyed<Narrow>(params, key, last_node), size};
}

State* copy(const State& s) {
    // The hashers hold their data by value, so the copy shares nothing with the original.
    return new State(s);
}

void feed(State& s, std::string_view data) {
    std::visit([&](auto& h) { h.feed(data); }, s.hasher);
}

std::string digest_so_far(const State& s) {
    // The lambda takes the hasher by value, so finish works on a copy and `s` can still be fed.
    return std::visit([&](auto h) { return h.finish(s.size); }, s.hasher);
}

void free_state(State* s) {
    delete s;
}

} // namespace quorvane::eval::modules::hashlib

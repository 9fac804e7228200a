// CPython's Mersenne Twister over a generator's words, and the operations that the random
// module's functions and Random instances share: seeding, drawing bits, and the state as
// getstate() gives it.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

#include <gmp.h>

#include "objects/error.hpp"

namespace quorvane::eval::modules::random {

constexpr std::size_t N = 624, M = 397;

// The generator: 624 words and the position in them, kept as 625 words in the state.
class Twister {
public:
    explicit Twister(std::vector<std::uint32_t>& words) : s_(words) {}

    void init_genrand(std::uint32_t seed) {
        s_.assign(N + 1, 0);
        s_[0] = seed;
        for (std::size_t i = 1; i < N; ++i)
            s_[i] = 1812433253u * (s_[i - 1] ^ (s_[i - 1] >> 30)) + static_cast<std::uint32_t>(i);
        s_[N] = N;
    }

    void init_by_array(const std::vector<std::uint32_t>& key) {
        init_genrand(19650218u);
        std::size_t i = 1, j = 0;
        for (std::size_t k = std::max(N, key.size()); k; --k) {
            s_[i] = (s_[i] ^ ((s_[i - 1] ^ (s_[i - 1] >> 30)) * 1664525u)) + key[j] +
                    static_cast<std::uint32_t>(j);
            ++i;
            ++j;
            if (i >= N) {
                s_[0] = s_[N - 1];
                i = 1;
            }
            if (j >= key.size()) j = 0;
        }
        for (std::size_t k = N - 1; k; --k) {
            s_[i] = (s_[i] ^ ((s_[i - 1] ^ (s_[i - 1] >> 30)) * 1566083941u)) -
                    static_cast<std::uint32_t>(i);
            if (++i >= N) {
                s_[0] = s_[N - 1];
                i = 1;
            }
        }
        s_[0] = 0x80000000u;
    }

    std::uint32_t next() {
        if (s_[N] >= N) twist();
        std::uint32_t y = s_[s_[N]++];
        y ^= y >> 11;
        y ^= (y << 7) & 0x9d2c5680u;
        y ^= (y << 15) & 0xefc60000u;
        return y ^ (y >> 18);
    }

    // random(): 53 random bits as a float in [0, 1).
    double random() {
        const std::uint32_t a = next() >> 5, b = next() >> 6;
        return (a * 67108864.0 + b) * (1.0 / 9007199254740992.0);
    }

    // getrandbits(k) for 0 < k <= 64.
    std::uint64_t bits(unsigned k) {
        if (k <= 32) return next() >> (32 - k);
        const std::uint64_t low = next();
        const std::uint64_t high = next() >> (64 - k);
        return high << 32 | low;
    }

    // _randbelow(n) for n > 0: k random bits, drawn again until below n.
    std::uint64_t below(std::uint64_t n) {
        const unsigned k = static_cast<unsigned>(std::bit_width(n));
        std::uint64_t r = bits(k);
        while (r >= n) r = bits(k);
        return r;
    }

private:
    void twist() {
        static constexpr std::uint32_t MAG[2] = {0, 0x9908b0dfu};
        std::size_t kk = 0;
        for (; kk < N - M; ++kk) {
            const std::uint32_t y = (s_[kk] & 0x80000000u) | (s_[kk + 1] & 0x7fffffffu);
            s_[kk] = s_[kk + M] ^ (y >> 1) ^ MAG[y & 1];
        }
        for (; kk < N - 1; ++kk) {
            const std::uint32_t y = (s_[kk] & 0x80000000u) | (s_[kk + 1] & 0x7fffffffu);
            s_[kk] = s_[kk + M - N] ^ (y >> 1) ^ MAG[y & 1];
        }
        const std::uint32_t y = (s_[N - 1] & 0x80000000u) | (s_[0] & 0x7fffffffu);
        s_[N - 1] = s_[M - 1] ^ (y >> 1) ^ MAG[y & 1];
        s_[N] = 0;
    }

    std::vector<std::uint32_t>& s_;
};

// getrandbits(k) for any k: words least significant first, the last one cut to the bits left.
void bits_into(Twister& t, std::uint64_t k, mpz_t out);
// _randbelow(n) for n > 0: bit_length(n) random bits, drawn again until below n.
void below_into(Twister& t, const mpz_t n, mpz_t out);

// The words as a fresh interpreter's generator has them (seeded as seed(None) seeds).
std::vector<std::uint32_t> default_words();
// seed(a) on the generator: None as seed(None); ints by their absolute value; str, bytes and
// bytearray as CPython's version 2 seeds them; a float by its hash read as unsigned.
Result<void> seed_words(std::vector<std::uint32_t>& words, const Value& a);
// getrandbits(k), refused past the int-bits limit before a word is drawn.
Result<Value> getrandbits_words(std::vector<std::uint32_t>& words, const Value& k);
// The 625 words as getstate() gives them: a tuple of ints.
Result<Value> state_tuple(const std::vector<std::uint32_t>& words);
// The words of such a tuple, with CPython's checks.
Result<std::vector<std::uint32_t>> words_of_state(const Value& internal);

} // namespace quorvane::eval::modules::random

#include "objects/pyhash.hpp"

#include <array>
#include <bit>
#include <cmath>
#include <cstring>

#include "text/unicode.hpp"

namespace quorvane::pyhash {

namespace {

constexpr std::uint64_t MODULUS = static_cast<std::uint64_t>(HASH_MODULUS);

std::int64_t not_minus_one(std::uint64_t hash) {
    return hash == ~std::uint64_t{0} ? -2 : static_cast<std::int64_t>(hash);
}

std::uint64_t mul_mod(std::uint64_t a, std::uint64_t b) {
    return static_cast<std::uint64_t>(static_cast<unsigned __int128>(a) * b % MODULUS);
}

std::uint64_t pow_mod(std::uint64_t base, std::uint64_t exponent) {
    std::uint64_t result = 1;
    base %= MODULUS;
    while (exponent != 0) {
        if (exponent & 1) result = mul_mod(result, base);
        base = mul_mod(base, base);
        exponent >>= 1;
    }
    return result;
}

// The modulus is prime, so x^(M-2) is the inverse of x.
std::uint64_t inverse_mod(std::uint64_t x) {
    return pow_mod(x, MODULUS - 2);
}

std::int64_t signed_residue(bool negative, std::uint64_t residue) {
    const std::uint64_t hash = negative ? std::uint64_t{0} - residue : residue;
    return not_minus_one(hash);
}

// SipHash-1-3, fed incrementally; the total length must be known up front.
class SipHash13 {
public:
    explicit SipHash13(std::uint64_t length) : tail_(length << 56) {}

    void add_word(std::uint64_t little_endian_word) { compress(little_endian_word); }
    // The last bytes, fewer than 8, in one little-endian word: the end of the message.
    void add_tail(std::uint64_t little_endian_word) { word_ = little_endian_word; }

    std::uint64_t finish() {
        const std::uint64_t b = tail_ | word_;
        v3_ ^= b;
        round();
        v0_ ^= b;
        v2_ ^= 0xFF;
        round();
        round();
        round();
        return v0_ ^ v1_ ^ v2_ ^ v3_;
    }

private:
    void compress(std::uint64_t m) {
        v3_ ^= m;
        round();
        v0_ ^= m;
    }

    void round() {
        v0_ += v1_;
        v1_ = std::rotl(v1_, 13) ^ v0_;
        v0_ = std::rotl(v0_, 32);
        v2_ += v3_;
        v3_ = std::rotl(v3_, 16) ^ v2_;
        v0_ += v3_;
        v3_ = std::rotl(v3_, 21) ^ v0_;
        v2_ += v1_;
        v1_ = std::rotl(v1_, 17) ^ v2_;
        v2_ = std::rotl(v2_, 32);
    }

    // The key is zero, so the initial state is the bare constants.
    std::uint64_t v0_ = 0x736f6d6570736575ull;
    std::uint64_t v1_ = 0x646f72616e646f6dull;
    std::uint64_t v2_ = 0x6c7967656e657261ull;
    std::uint64_t v3_ = 0x7465646279746573ull;
    std::uint64_t tail_;
    std::uint64_t word_ = 0;
};

} // namespace

std::int64_t hash_int_reduced(std::int64_t value) {
    const bool negative = value < 0;
    const std::uint64_t magnitude =
        negative ? std::uint64_t{0} - static_cast<std::uint64_t>(value) : value;
    return signed_residue(negative, magnitude % MODULUS);
}

std::int64_t hash_int_residue(bool negative, std::uint64_t magnitude_mod_modulus) {
    return signed_residue(negative, magnitude_mod_modulus % MODULUS);
}

std::int64_t hash_double(double value) {
    if (std::isnan(value)) return 0;
    if (std::isinf(value)) return value > 0 ? HASH_INF : -HASH_INF;
    int exponent;
    double mantissa = std::frexp(std::fabs(value), &exponent);
    // 28 bits at a time: each step multiplies the residue by 2^28 modulo 2^61 - 1, which is a
    // rotation within 61 bits.
    std::uint64_t x = 0;
    while (mantissa != 0.0) {
        x = ((x << 28) & MODULUS) | x >> (HASH_BITS - 28);
        mantissa *= 268435456.0;
        exponent -= 28;
        const auto digit = static_cast<std::uint64_t>(mantissa);
        mantissa -= static_cast<double>(digit);
        x += digit;
        if (x >= MODULUS) x -= MODULUS;
    }
    const int e =
        exponent >= 0 ? exponent % HASH_BITS : HASH_BITS - 1 - ((-1 - exponent) % HASH_BITS);
    x = ((x << e) & MODULUS) | x >> (HASH_BITS - e);
    return signed_residue(value < 0, x);
}

std::int64_t hash_complex(double real, double imag) {
    const auto real_hash = static_cast<std::uint64_t>(hash_double(real));
    const auto imag_hash = static_cast<std::uint64_t>(hash_double(imag));
    return not_minus_one(real_hash + static_cast<std::uint64_t>(HASH_IMAG) * imag_hash);
}

std::int64_t hash_rational(bool negative, std::uint64_t numerator_mod_modulus,
                           std::uint64_t denominator_mod_modulus) {
    const std::uint64_t d = denominator_mod_modulus % MODULUS;
    if (d == 0) return negative ? -HASH_INF : HASH_INF;
    return signed_residue(negative, mul_mod(numerator_mod_modulus % MODULUS, inverse_mod(d)));
}

std::int64_t hash_decimal(bool negative, std::uint64_t coefficient_mod_modulus,
                          std::int64_t exponent) {
    // 10^-k is (10^-1)^k; the exponent of a power may be reduced modulo M - 1.
    const std::uint64_t scale =
        exponent >= 0
            ? pow_mod(10, static_cast<std::uint64_t>(exponent))
            : pow_mod(inverse_mod(10), std::uint64_t{0} - static_cast<std::uint64_t>(exponent));
    return signed_residue(negative, mul_mod(coefficient_mod_modulus % MODULUS, scale));
}

namespace {

// The little-endian number of the first `n` (at most 8) bytes at `p`.
std::uint64_t load_le(const char* p, std::size_t n) {
    std::uint64_t word = 0;
    std::memcpy(&word, p, n);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    return word;
}

} // namespace

// Adds the code points of UTF-8 text as CPython's str of `width` bytes a character holds them,
// little-endian: gathered into a buffer and compressed a word at a time.
template <unsigned WIDTH>
void add_code_points(SipHash13& hasher, std::string_view utf8) {
    constexpr std::size_t BUFFER = 64;
    char buffer[BUFFER];
    std::size_t filled = 0;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
    for (std::size_t pos = 0; pos < utf8.size();) {
        char32_t c;
        if (byte(pos) < 0x80) {
            c = byte(pos++);
        } else if (WIDTH == 1 && pos + 1 < utf8.size()) {
            // Below U+0100 every character past ASCII is two bytes.
            c = ((byte(pos) & 0x1Fu) << 6) | (byte(pos + 1) & 0x3Fu);
            pos += 2;
        } else {
            c = unicode::decode(utf8, pos);
        }
        for (unsigned k = 0; k < WIDTH; ++k) buffer[filled++] = static_cast<char>(c >> (8 * k));
        if (filled == BUFFER) {
            for (std::size_t i = 0; i < BUFFER; i += 8) hasher.add_word(load_le(buffer + i, 8));
            filled = 0;
        }
    }
    std::size_t i = 0;
    for (; i + 8 <= filled; i += 8) hasher.add_word(load_le(buffer + i, 8));
    hasher.add_tail(load_le(buffer + i, filled - i));
}

std::uint64_t siphash13(std::string_view bytes) {
    SipHash13 hasher(bytes.size());
    const char* p = bytes.data();
    std::size_t n = bytes.size();
    for (; n >= 8; p += 8, n -= 8) hasher.add_word(load_le(p, 8));
    hasher.add_tail(load_le(p, n));
    return hasher.finish();
}

std::int64_t hash_bytes(std::string_view bytes) {
    if (bytes.empty()) return 0;
    if (bytes.size() == 1) {
        // Texts of one byte (a character of ASCII text, a letter picked out of a word) are
        // common keys: their hashes are kept.
        static const auto ONE_BYTE = [] {
            std::array<std::int64_t, 256> table{};
            for (unsigned b = 0; b < 256; ++b) {
                const char c = static_cast<char>(b);
                table[b] = not_minus_one(siphash13(std::string_view(&c, 1)));
            }
            return table;
        }();
        return ONE_BYTE[static_cast<unsigned char>(bytes[0])];
    }
    return not_minus_one(siphash13(bytes));
}

std::int64_t hash_str(std::string_view utf8) {
    if (utf8.empty()) return 0;
    if (unicode::is_ascii(utf8)) return hash_bytes(utf8);
    const char32_t widest = unicode::max_code_point(utf8);
    const unsigned width = widest < 0x100 ? 1 : widest < 0x10000 ? 2 : 4;
    SipHash13 hasher(std::uint64_t{width} * unicode::code_point_count(utf8));
    switch (width) {
    case 1: add_code_points<1>(hasher, utf8); break;
    case 2: add_code_points<2>(hasher, utf8); break;
    default: add_code_points<4>(hasher, utf8); break;
    }
    return not_minus_one(hasher.finish());
}

std::int64_t hash_frozenset(std::span<const std::int64_t> element_hashes) {
    std::uint64_t hash = 0;
    for (std::int64_t element : element_hashes) {
        const auto h = static_cast<std::uint64_t>(element);
        hash ^= ((h ^ 89869747ull) ^ (h << 16)) * 3644798167ull;
    }
    hash ^= (static_cast<std::uint64_t>(element_hashes.size()) + 1) * 1927868237ull;
    hash ^= (hash >> 11) ^ (hash >> 25);
    hash = hash * 69069u + 907133923ull;
    return hash == ~std::uint64_t{0} ? 590923713 : static_cast<std::int64_t>(hash);
}

} // namespace quorvane::pyhash

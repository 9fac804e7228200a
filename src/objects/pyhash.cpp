#include "objects/pyhash.hpp"

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <optional>

#include "runtime/memory.hpp"
#include "text/unicode.hpp"

namespace quorvane::pyhash {

namespace {

constexpr std::uint64_t MODULUS = static_cast<std::uint64_t>(HASH_MODULUS);

std::int64_t not_minus_one(std::uint64_t hash) {
    return hash == ~std::uint64_t{0} ? -2 : static_cast<std::int64_t>(hash);
}

// The inverse of 10 modulo the modulus, which scales the hash of every Decimal with a fraction.
constexpr std::uint64_t INVERSE_OF_TEN = 2075258708292324556;
static_assert(static_cast<unsigned __int128>(INVERSE_OF_TEN) * 10 % MODULUS == 1);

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
            : pow_mod(INVERSE_OF_TEN, std::uint64_t{0} - static_cast<std::uint64_t>(exponent));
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

std::uint64_t load_le32(const char* p) {
    std::uint32_t word;
    std::memcpy(&word, p, 4);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap32(word);
    return word;
}

// The last `n` (below 8) bytes of a message as one little-endian word, read in at most two
// loads that may overlap (a byte read twice lands on the same bits): a word gathered byte by
// byte in memory would be read back before its stores could be passed on.
std::uint64_t load_tail(const char* p, std::size_t n) {
    if (n >= 4) return load_le32(p) | (load_le32(p + n - 4) << (8 * (n - 4)));
    if (n == 0) return 0;
    const auto byte = [&](std::size_t i) {
        return std::uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
    };
    return byte(0) | byte(n / 2) | byte(n - 1);
}

} // namespace

// Hashes text walked in pieces of WORK_CHUNK bytes: `step(done)` is called with the bytes walked
// so far before each piece and stops the walk by returning false.
template <typename Step>
bool add_bytes(SipHash13& hasher, std::string_view bytes, Step& step) {
    const char* p = bytes.data();
    std::size_t n = bytes.size();
    while (n >= 8) {
        if (!step(static_cast<std::size_t>(p - bytes.data()))) return false;
        const std::size_t words = std::min(n, value::WORK_CHUNK) / 8;
        for (std::size_t w = 0; w < words; ++w, p += 8) hasher.add_word(load_le(p, 8));
        n -= 8 * words;
    }
    hasher.add_tail(load_tail(p, n));
    return true;
}

// The width in bytes a code point that CPython stores a non-ASCII text in, read off its bytes a
// word at a time: lead bytes from 0xC4 start characters past U+00FF, from 0xF0 past U+FFFF.
template <typename Step>
std::optional<unsigned> str_width(std::string_view utf8, Step& step) {
    constexpr std::uint64_t HIGH = 0x8080808080808080ull;
    std::uint64_t past_ff = 0;
    for (std::size_t block = 0; block < utf8.size(); block += value::WORK_CHUNK) {
        if (!step(block)) return std::nullopt;
        const std::size_t end = std::min(utf8.size(), block + value::WORK_CHUNK);
        std::uint64_t past_ffff = 0;
        std::size_t i = block;
        // Bit 7 of a byte of `w << k` is bit 7 - k of that byte.
        for (; i + 8 <= end; i += 8) {
            const std::uint64_t w = load_le(utf8.data() + i, 8);
            const std::uint64_t top2 = w & (w << 1);
            past_ffff |= top2 & (w << 2) & (w << 3);
            past_ff |= top2 & ((w << 2) | (w << 3) | (w << 4) | (w << 5));
        }
        for (; i < end; ++i) {
            const auto c = static_cast<unsigned char>(utf8[i]);
            past_ffff |= c >= 0xF0 ? HIGH : 0;
            past_ff |= c >= 0xC4 ? HIGH : 0;
        }
        if (past_ffff & HIGH) return 4;
    }
    return past_ff & HIGH ? 2 : 1;
}

// The bytes of a message gathered into little-endian words, each compressed once full.
class WordGatherer {
public:
    explicit WordGatherer(SipHash13& hasher) : hasher_(hasher) {}
    // Appends the low `n` (1 to 8) bytes of `bytes`, the first of them lowest.
    [[gnu::always_inline]] void append(std::uint64_t bytes, unsigned n) {
        if (filled_ + n < 8) {
            word_ |= bytes << (8 * filled_);
            filled_ += n;
            return;
        }
        hasher_.add_word(word_ | (bytes << (8 * filled_)));
        const unsigned rest = filled_ + n - 8;
        word_ = rest ? bytes >> (8 * (8 - filled_)) : 0;
        filled_ = rest;
    }
    void finish() { hasher_.add_tail(word_); }

private:
    SipHash13& hasher_;
    std::uint64_t word_ = 0;
    unsigned filled_ = 0;
};

// The four characters below U+0100 of eight bytes that hold four two-byte sequences, one byte
// each: a lead of 0xC2 or 0xC3 gives the top bits, the continuation the low six.
std::uint64_t four_latin1(std::uint64_t word) {
    std::uint64_t lanes = ((word >> 8) & 0x003F003F003F003Full) |
                          ((word & 0x0001000100010001ull) << 6) | 0x0080008000800080ull;
    lanes = (lanes | (lanes >> 8)) & 0x0000FFFF0000FFFFull;
    return (lanes | (lanes >> 16)) & 0xFFFFFFFFull;
}

// Adds the code points of UTF-8 text as CPython's str of `WIDTH` bytes a character holds them,
// little-endian. Below U+0100 runs of ASCII and of two-byte characters are taken eight bytes at
// a time.
template <unsigned WIDTH, typename Step>
bool add_code_points(SipHash13& hasher, std::string_view utf8, Step& step) {
    WordGatherer out(hasher);
    const auto* b = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t size = utf8.size();
    for (std::size_t piece = 0; piece < size;) {
        if (!step(piece)) return false;
        std::size_t pos = piece;
        const std::size_t stop = std::min(size, piece + value::WORK_CHUNK);
        while (pos < stop) {
            if constexpr (WIDTH == 1) {
                if (pos + 16 <= size) {
                    const std::uint64_t first = load_le(utf8.data() + pos, 8);
                    const std::uint64_t second = load_le(utf8.data() + pos + 8, 8);
                    if (((first & 0xC0FEC0FEC0FEC0FEull) == 0x80C280C280C280C2ull) &
                        ((second & 0xC0FEC0FEC0FEC0FEull) == 0x80C280C280C280C2ull)) {
                        out.append(four_latin1(first) | (four_latin1(second) << 32), 8);
                        pos += 16;
                        continue;
                    }
                }
                if (pos + 8 <= size) {
                    const std::uint64_t word = load_le(utf8.data() + pos, 8);
                    if ((word & 0x8080808080808080ull) == 0) {
                        out.append(word, 8);
                        pos += 8;
                        continue;
                    }
                    if ((word & 0xC0FEC0FEC0FEC0FEull) == 0x80C280C280C280C2ull) {
                        out.append(four_latin1(word), 4);
                        pos += 8;
                        continue;
                    }
                }
                if (b[pos] < 0x80) {
                    out.append(b[pos++], 1);
                } else {
                    out.append(((b[pos] & 0x1Fu) << 6) | (b[pos + 1] & 0x3Fu), 1);
                    pos += 2;
                }
            } else {
                const char32_t c = b[pos] < 0x80 ? b[pos++] : unicode::decode(utf8, pos);
                out.append(c, WIDTH);
            }
        }
        piece = pos;
    }
    out.finish();
    return true;
}

template <typename Step>
std::optional<std::int64_t> hash_bytes_with(std::string_view bytes, Step& step) {
    if (bytes.size() <= 1) return hash_bytes(bytes);
    SipHash13 hasher(bytes.size());
    if (!add_bytes(hasher, bytes, step)) return std::nullopt;
    return not_minus_one(hasher.finish());
}

template <typename Step>
std::optional<std::int64_t> hash_str_with(std::string_view utf8, std::uint64_t length, Step& step) {
    if (length == utf8.size()) return hash_bytes_with(utf8, step);
    const std::optional<unsigned> width = str_width(utf8, step);
    if (!width) return std::nullopt;
    SipHash13 hasher(std::uint64_t{*width} * length);
    bool done;
    switch (*width) {
    case 1: done = add_code_points<1>(hasher, utf8, step); break;
    case 2: done = add_code_points<2>(hasher, utf8, step); break;
    default: done = add_code_points<4>(hasher, utf8, step); break;
    }
    if (!done) return std::nullopt;
    return not_minus_one(hasher.finish());
}

// Charges the walk of a hash as a native loop over a text (both its passes count).
struct ChargedWalk {
    value::ChunkWork work;
    std::size_t before = 0; // the bytes of the passes already done
    std::size_t last = 0;
    std::optional<EvalError> error;
    bool operator()(std::size_t done) {
        if (done < last) before += last;
        last = done;
        auto charged = work.at(before + done);
        if (charged) [[likely]]
            return true;
        error = std::move(charged).error();
        return false;
    }
};

struct Uncharged {
    bool operator()(std::size_t) const { return true; }
};

std::uint64_t siphash13(std::string_view bytes) {
    SipHash13 hasher(bytes.size());
    const char* p = bytes.data();
    std::size_t n = bytes.size();
    for (; n >= 8; p += 8, n -= 8) hasher.add_word(load_le(p, 8));
    hasher.add_tail(load_tail(p, n));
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
    Uncharged step;
    return *hash_str_with(utf8, unicode::code_point_count(utf8), step);
}

Result<std::int64_t> hash_str_charged(std::string_view utf8, std::uint64_t length) {
    if (utf8.empty()) return 0;
    // A text shorter than a chunk meets no charge: its walk needs no account.
    if (utf8.size() < value::WORK_CHUNK) [[likely]] {
        // ASCII text hashes as its bytes, without the optional result of a walk that may stop.
        if (length == utf8.size()) return hash_bytes(utf8);
        Uncharged step;
        return *hash_str_with(utf8, length, step);
    }
    ChargedWalk step;
    if (auto hash = hash_str_with(utf8, length, step)) return *hash;
    return std::unexpected(std::move(*step.error));
}

Result<std::int64_t> hash_bytes_charged(std::string_view bytes) {
    if (bytes.size() < value::WORK_CHUNK) [[likely]]
        return hash_bytes(bytes);
    ChargedWalk step;
    if (auto hash = hash_bytes_with(bytes, step)) return *hash;
    return std::unexpected(std::move(*step.error));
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

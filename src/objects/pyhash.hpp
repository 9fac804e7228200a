// CPython 3.11's hash() on a 64-bit build with a zero string-hash key (the values CPython gives
// under PYTHONHASHSEED=0): numbers modulo 2^61 - 1, str and bytes by SipHash-1-3, tuples by the
// xxHash-based combination and frozensets by the shuffled exclusive or. -1 is never a hash.
#pragma once

#include <bit>
#include <cstdint>
#include <span>
#include <string_view>

#include "objects/error.hpp"

namespace quorvane::pyhash {

inline constexpr int HASH_BITS = 61;
inline constexpr std::int64_t HASH_MODULUS = (std::int64_t{1} << HASH_BITS) - 1;
inline constexpr std::int64_t HASH_INF = 314159;
inline constexpr std::int64_t HASH_IMAG = 1000003;
// None has an address-based hash in CPython; this system fixes it.
inline constexpr std::int64_t NONE_HASH = 4238894112;

// Any int that fits 64 bits: its magnitude reduced modulo HASH_MODULUS, its sign kept.
std::int64_t hash_int_reduced(std::int64_t value);
// An int within the modulus is its own hash (-1 becomes -2), the common case, answered inline.
inline std::int64_t hash_int(std::int64_t value) {
    if (value > -HASH_MODULUS && value < HASH_MODULUS) return value == -1 ? -2 : value;
    return hash_int_reduced(value);
}
// For integers of any size: the caller reduces |x| modulo HASH_MODULUS (a value below it).
std::int64_t hash_int_residue(bool negative, std::uint64_t magnitude_mod_modulus);
// NaN hashes 0 here (CPython hashes it by address); infinities hash to +-HASH_INF.
std::int64_t hash_double(double value);
std::int64_t hash_complex(double real, double imag);
// Fraction n/d: the residues of |n| and |d| modulo HASH_MODULUS. A denominator that is a
// multiple of the modulus hashes as infinity, as CPython's Fraction does.
std::int64_t hash_rational(bool negative, std::uint64_t numerator_mod_modulus,
                           std::uint64_t denominator_mod_modulus);
// Finite Decimal c * 10^exponent: the residue of |c| modulo HASH_MODULUS.
std::int64_t hash_decimal(bool negative, std::uint64_t coefficient_mod_modulus,
                          std::int64_t exponent);

// SipHash-1-3 with a zero key, the raw 64-bit result.
std::uint64_t siphash13(std::string_view bytes);
// Text (generalized UTF-8: lone surrogates as 3-byte sequences) hashed over the one-, two- or
// four-byte-per-code-point form CPython stores it in.
std::int64_t hash_str(std::string_view utf8);
std::int64_t hash_bytes(std::string_view bytes);
// The same hashes of a str of `length` code points and of bytes, walked as a native loop over
// the text charges (one operation per WORK_CHUNK bytes), so a long text meets the time limit.
Result<std::int64_t> hash_str_charged(std::string_view utf8, std::uint64_t length);
Result<std::int64_t> hash_bytes_charged(std::string_view bytes);

// The tuple hash: add the item hashes in order, then finish.
class TupleHasher {
public:
    void add(std::int64_t item_hash) {
        acc_ += static_cast<std::uint64_t>(item_hash) * PRIME_2;
        acc_ = std::rotl(acc_, 31);
        acc_ *= PRIME_1;
        ++length_;
    }
    std::int64_t finish() const {
        // The length term keeps hash(()) at its historical value.
        const std::uint64_t acc = acc_ + (length_ ^ (PRIME_5 ^ 3527539ull));
        return acc == ~std::uint64_t{0} ? 1546275796 : static_cast<std::int64_t>(acc);
    }

private:
    static constexpr std::uint64_t PRIME_1 = 11400714785074694791ull;
    static constexpr std::uint64_t PRIME_2 = 14029467366897019727ull;
    static constexpr std::uint64_t PRIME_5 = 2870177450012600261ull;
    std::uint64_t acc_ = PRIME_5;
    std::uint64_t length_ = 0;
};

// Independent of the order of the element hashes.
std::int64_t hash_frozenset(std::span<const std::int64_t> element_hashes);

} // namespace quorvane::pyhash

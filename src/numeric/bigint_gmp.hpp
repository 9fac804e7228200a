// The GMP side of big integers, for .cpp files that compute with them.
#pragma once

#include <gmp.h>

#include "numeric/bigint.hpp"

namespace quorvane::value {

struct BigIntObject : Object {
    mpz_t z;
    BigIntObject() : Object(ObjType::BigInt) { mpz_init(z); }
    ~BigIntObject() { mpz_clear(z); }
};

inline const __mpz_struct* bigint_mpz(const Value& v) {
    return v.as<BigIntObject>()->z;
}

// An owned mpz_t for intermediate results.
struct Mpz {
    mpz_t z;
    Mpz() { mpz_init(z); }
    explicit Mpz(std::int64_t i) { mpz_init_set_si(z, i); }
    Mpz(const Mpz&) = delete;
    Mpz& operator=(const Mpz&) = delete;
    ~Mpz() { mpz_clear(z); }
};

// The canonical int of `z`: an Int when it fits 64 bits, else a BigInt that takes the limbs
// of `z` over (`z` is left 0). Fails on the memory limit, and with the OverflowError of
// check_int_bits past the current heap's max_int_bits.
Result<Value> int_from_mpz(mpz_t z);
// As int_from_mpz, first refusing a magnitude of more than `max_bits` bits with OverflowError
// "int exceeds max_int_bits limit ({} bits)".
Result<Value> int_from_mpz_limited(mpz_t z, std::uint64_t max_bits);
// The same refusal for a magnitude of `bits` bits, before it is built.
Result<void> check_int_bits(std::uint64_t bits, std::uint64_t max_bits);
std::string int_bits_refusal(std::uint64_t max_bits);
// Bool, Int and BigInt (and members of integer enums) as an mpz; false for other values.
bool value_to_mpz(const Value& v, mpz_t out);

} // namespace quorvane::value

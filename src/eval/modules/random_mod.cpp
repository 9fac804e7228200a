// random: CPython's Mersenne Twister and the algorithms of its random module on top of it, so
// that a seeded program draws the same numbers as under CPython. Every interpreter starts
// seeded as random.seed(5489) seeds; the generator's state lives in the interpreter state.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <openssl/evp.h>
#include <unordered_set>

#include "eval/api/core.hpp"
#include "eval/api/python_method.hpp"
#include "eval/builtin_bases.hpp"
#include "eval/functions/builtins.hpp"
#include "eval/functions/call.hpp"
#include "eval/internal.hpp"
#include "eval/iterate.hpp"
#include "eval/modules/library_source.hpp"
#include "eval/modules/modules.hpp"
#include "numeric/bigint_gmp.hpp"
#include "objects/bytes_object.hpp"
#include "objects/dict_body.hpp"
#include "objects/exception_value.hpp"
#include "objects/list_body.hpp"
#include "objects/pyhash.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "runtime/state.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"
#include "types/support.hpp"
#include "types/types.hpp"

namespace quorvane::eval::modules {

namespace {

// N is both the count of state words and the index of the position stored right after them. M is
// the distance to the second word that twist() mixes in.
constexpr std::size_t N = 624, M = 397;

// The generator: 624 words and the position in them, kept as 625 words in the state.
class Twister {
public:
    // A Twister is a thin view: copies share the same words, so making one per call loses no
    // progress. The vector has to outlive it.
    explicit Twister(std::vector<std::uint32_t>& words) : s_(words) {}

    // Fills the state from one word, each word computed from the one before it, modulo 2^32. The
    // other way in, init_by_array, starts from this state.
    void init_genrand(std::uint32_t seed) {
        // assign also cuts the vector back to N + 1 entries, which is how seeding drops the value
        // gauss keeps behind the position.
        s_.assign(N + 1, 0);
        s_[0] = seed;
        for (std::size_t i = 1; i < N; ++i)
            s_[i] = 1812433253u * (s_[i - 1] ^ (s_[i - 1] >> 30)) + static_cast<std::uint32_t>(i);
        // A position of N marks the block as used up, so the first next() twists before it returns
        // anything.
        s_[N] = N;
    }

    // Mixes a key of any length of one word or more into the state. An empty key would read past
    // its end at key[j]; words_of gives one word even for 0.
    void init_by_array(const std::vector<std::uint32_t>& key) {
        init_genrand(19650218u);
        std::size_t i = 1, j = 0;
        // Running for the longer of the two lengths makes sure that each key word is used and each
        // state word from 1 up is touched. A one-word key is reused 624 times, while a 1000-word
        // key goes round the state more than once.
        for (std::size_t k = std::max(N, key.size()); k; --k) {
            s_[i] = (s_[i] ^ ((s_[i - 1] ^ (s_[i - 1] >> 30)) * 1664525u)) + key[j] +
                    static_cast<std::uint32_t>(j);
            ++i;
            ++j;
            // The step for word i reads word i - 1, so on wrapping, the last word is copied to
            // slot 0 and the walk goes on from 1. Going back to 0 would read before the start of
            // the vector.
            if (i >= N) {
                s_[0] = s_[N - 1];
                i = 1;
            }
            if (j >= key.size()) j = 0;
        }
        // The second pass carries on from where i stopped and takes N - 1 steps, one for each word
        // except slot 0, without the key.
        for (std::size_t k = N - 1; k; --k) {
            s_[i] = (s_[i] ^ ((s_[i - 1] ^ (s_[i - 1] >> 30)) * 1566083941u)) -
                    static_cast<std::uint32_t>(i);
            if (++i >= N) {
                s_[0] = s_[N - 1];
                i = 1;
            }
        }
        // A set top bit guarantees a state that is not all zero; from an all-zero state, twist()
        // would produce zeros forever. Only this bit of word 0 feeds the next twist.
        s_[0] = 0x80000000u;
    }

    // Returns the next 32-bit output, making a new block of 624 words when the current one is used
    // up. All the draws in this file come down to this call, so an extra or missing one shifts
    // every later result.
    std::uint32_t next() {
        if (s_[N] >= N) twist();
        std::uint32_t y = s_[s_[N]++];
        // The shifts and masks scramble only the returned copy. The stored word stays as it is,
        // because twist() needs the raw values.
        y ^= y >> 11;
        y ^= (y << 7) & 0x9d2c5680u;
        y ^= (y << 15) & 0xefc60000u;
        return y ^ (y >> 18);
    }

    // random(): 53 random bits as a float in [0, 1).
    double random() {
        // The first word gives 27 bits and the second 26. The two declarators are evaluated in
        // order, so a always takes the earlier word; two calls inside one expression would have no
        // fixed order.
        const std::uint32_t a = next() >> 5, b = next() >> 6;
        // The factors are 2^26 and 2^53, so this is (a * 2^26 + b) / 2^53. With a = 2^26 and b = 0
        // it gives 0.5, and the largest result is 1 - 2^-53, never 1.0.
        return (a * 67108864.0 + b) * (1.0 / 9007199254740992.0);
    }

    // getrandbits(k) for 0 < k <= 64.
    std::uint64_t bits(unsigned k) {
        // The top bits of the word are the ones kept. k must not be 0, as a shift by 32 is
        // undefined for a 32-bit word.
        if (k <= 32) return next() >> (32 - k);
        // The first word drawn is the low half, the same order as in bits_into. For k = 40 the
        // second word is shifted by 24 and adds 8 bits above it.
        const std::uint64_t low = next();
        const std::uint64_t high = next() >> (64 - k);
        return high << 32 | low;
    }

    // _randbelow(n) for n > 0: k random bits, drawn again until below n.
    std::uint64_t below(std::uint64_t n) {
        // For n = 10, k is 4, so draws run from 0 to 15 and those from 10 up are thrown away.
        // Taking a remainder instead would favour small results. n has its top bit within k, so at
        // least half of the possible draws are accepted.
        const unsigned k = static_cast<unsigned>(std::bit_width(n));
        std::uint64_t r = bits(k);
        while (r >= n) r = bits(k);
        // The number of words used varies with the rejections. Even n = 1 draws: it takes one bit
        // at a time until a 0 comes.
        return r;
    }

private:
    // Replaces the whole block in place. Each new word joins the top bit of one word with the low
    // 31 bits of the next, shifts that, and mixes in the word M places on, counted round the
    // block.
    void twist() {
        // Indexed by the low bit of y, this applies the constant only when the bit shifted out is
        // 1, without a branch.
        static constexpr std::uint32_t MAG[2] = {0, 0x9908b0dfu};
        std::size_t kk = 0;
        // For the first 227 words, kk + M is still inside the block and reads a word of the old
        // state.
        for (; kk < N - M; ++kk) {
            const std::uint32_t y = (s_[kk] & 0x80000000u) | (s_[kk + 1] & 0x7fffffffu);
            s_[kk] = s_[kk + M] ^ (y >> 1) ^ MAG[y & 1];
        }
        // From kk = 227 on, the index wraps: 227 + 397 - 624 = 0. These reads find words already
        // renewed by the first loop, which the recurrence relies on, so the loops must run in
        // ascending order.
        for (; kk < N - 1; ++kk) {
            const std::uint32_t y = (s_[kk] & 0x80000000u) | (s_[kk + 1] & 0x7fffffffu);
            s_[kk] = s_[kk + M - N] ^ (y >> 1) ^ MAG[y & 1];
        }
        // The last word pairs with word 0, which is already new. It stands apart because kk + 1
        // would hit the position slot.
        const std::uint32_t y = (s_[N - 1] & 0x80000000u) | (s_[0] & 0x7fffffffu);
        s_[N - 1] = s_[M - 1] ^ (y >> 1) ^ MAG[y & 1];
        s_[N] = 0;
    }

    // Not owned. In this file the vector is the interpreter state's, with N + 1 entries, or N + 3
    // while gauss keeps a value.
    std::vector<std::uint32_t>& s_;
};

// The 32-bit words of a non-negative integer, least significant first (one word for 0).
Result<std::vector<std::uint32_t>> words_of(const Value& n) {
    // The caller must pass a non-negative value, as a small int is read by its 64-bit pattern. The
    // result is never empty for an int: 0 gives one word, and 2^32 + 7 gives 7 and then 1.
    std::vector<std::uint32_t> key;
    if (n.is(Kind::Int) || n.is(Kind::Bool)) {
        std::uint64_t u = static_cast<std::uint64_t>(n.int_value());
        do {
            key.push_back(static_cast<std::uint32_t>(u));
            u >>= 32;
        } while (u);
        return key;
    }
    // The byte count is rounded up, so 65 bits become 9 bytes and then three words. The inner loop
    // stops at the last byte and leaves the missing high bytes of the final word zero.
    const std::uint64_t bytes = (value::bigint_bit_length(n) + 7) / 8;
    const Value raw = QV_TRY(types::int_to_bytes(n, static_cast<std::int64_t>(bytes), true, false));
    const std::string_view b = value::bytes_view(raw);
    for (std::size_t i = 0; i < b.size(); i += 4) {
        std::uint32_t w = 0;
        for (std::size_t j = 0; j < 4 && i + j < b.size(); ++j)
            w |= static_cast<std::uint32_t>(static_cast<unsigned char>(b[i + j])) << (8 * j);
        key.push_back(w);
    }
    return key;
}

// Gives access to the current interpreter's generator and seeds it on first use. Code that reads
// random_state directly, such as gauss and getstate, has to call this first, or it may find an
// empty vector.
Twister twister() {
    state::InterpreterState& s = state::current();
    Twister t(s.random_state);
    if (s.random_state.empty()) t.init_by_array({static_cast<std::uint32_t>(s.random_seed)});
    return t;
}

// seed(a): ints by their absolute value; str, bytes and bytearray as CPython's version 2
// seeds them (the text followed by its SHA-512 digest, read as one big integer).
Result<Value> seed(Args args) {
    static constexpr Signature SEED{"Random.seed", "self, a=None, version=2", Wording::Python};
    // The signature lists self, but a module function has none, so an empty Value takes slot 0 and
    // the caller's arguments start at out[1]. The other bind_method calls here work the same way.
    const auto out = QV_TRY(bind_method<3>(SEED, Value(), args));
    state::InterpreterState& s = state::current();
    Twister t(s.random_state);
    // An omitted argument and None both put back the starting seed that twister() uses, so seed()
    // repeats the interpreter's first sequence and does not pick a random one.
    if (!given(out[1])) {
        t.init_by_array({static_cast<std::uint32_t>(s.random_seed)});
        return Value::none();
    }
    Value a = without_body(*out[1]);
    if (a.is(Kind::String) || a.is(Kind::Bytes) || a.is(Kind::ByteArray)) {
        std::string bytes(a.is(Kind::String) ? value::name_text(a)
                          : a.is(Kind::Bytes)
                              ? value::bytes_view(a)
                              : std::string_view(a.as<value::ByteArrayBody>()->bytes));
        // The digest adds 64 bytes, so "abc" becomes a 67-byte number and a key of 17 words.
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int n = 0;
        EVP_Digest(bytes.data(), bytes.size(), digest, &n, EVP_sha512(), nullptr);
        bytes.append(reinterpret_cast<const char*>(digest), n);
        a = QV_TRY(types::int_from_bytes(QV_TRY(value::make_bytes(bytes)), false, false));
    } else if (a.is(Kind::Float)) {
        // A float seeds by the absolute value of its hash.
        a = Value::from_int(pyhash::hash_double(a.float_value()));
    } else if (!a.is(Kind::Int) && !a.is(Kind::Bool) && !a.is(Kind::BigInt)) {
        return value::raise_error(Exc::TypeError, "The only supported seed types are: None,\nint, "
                                                  "float, str, bytes, and bytearray.");
    }
    // words_of cannot take a sign, so -5 seeds just as 5 does.
    if ((a.is(Kind::Int) && a.int_value() < 0) || (a.is(Kind::BigInt) && value::bigint_sign(a) < 0))
        a = QV_TRY(types::unary_op(types::UnaryOp::Neg, a));
    // The key is built before init_by_array writes anything, so a seed that is refused or fails to
    // convert leaves the running sequence as it was.
    t.init_by_array(QV_TRY(words_of(a)));
    return Value::none();
}

Result<Value> random(Args args) {
    // The argument check comes before the draw, so a bad call does not advance the generator.
    QV_TRY(check({"Random.random", 0, 0, Wording::Exact}, args));
    return Value::from_float(twister().random());
}

// getrandbits(k) for any k: words least significant first, the last one cut to the bits left.
void bits_into(Twister& t, std::uint64_t k, mpz_t out) {
    std::vector<std::uint32_t> words;
    words.reserve(static_cast<std::size_t>((k + 31) / 32));
    // One whole word is drawn per 32 bits or part of them. For k = 40 the second word is shifted
    // right by 24, which keeps its top 8 bits. k = 0 draws nothing and gives 0.
    for (std::uint64_t left = k; left > 0; left -= std::min<std::uint64_t>(left, 32)) {
        std::uint32_t w = t.next();
        if (left < 32) w >>= 32 - left;
        words.push_back(w);
    }
    // The -1 puts the least significant word first, the order they were drawn in; the 0 after the
    // size means native byte order within a word.
    mpz_import(out, words.size(), -1, sizeof(std::uint32_t), 0, 0, words.data());
}

// _randbelow(n) for n > 0: bit_length(n) random bits, drawn again until below n.
void below_into(Twister& t, const mpz_t n, mpz_t out) {
    // n must be positive. Both paths take bit_length(n) bits with the low word first, so they
    // agree on the draws, and this one only saves the big-integer work.
    if (mpz_fits_ulong_p(n)) {
        mpz_set_ui(out, t.below(mpz_get_ui(n)));
        return;
    }
    // For n = 2^64, k is 65: each try takes three words and keeps one bit of the last, and a
    // result of n or more is drawn again in full.
    const std::uint64_t k = mpz_sizeinbase(n, 2);
    do bits_into(t, k, out);
    while (mpz_cmp(out, n) >= 0);
}

Result<Value> getrandbits(Args args) {
    static constexpr Signature GETRANDBITS{"Random.getrandbits", 1, 1, Wording::Exact};
    const Value k_value = QV_TRY(int_arg(*QV_TRY(one(GETRANDBITS, args))));
    value::Mpz k;
    value::value_to_mpz(k_value, k.z);
    // The limits are tested on the big integer, before narrowing, so a huge count cannot wrap into
    // a small one.
    if (mpz_cmp_si(k.z, INT32_MAX) > 0)
        return value::raise_error(Exc::OverflowError, "Python int too large to convert to C int");
    // This has to come before mpz_get_ui, which ignores the sign and would read -8 as 8.
    if (mpz_sgn(k.z) < 0)
        return value::raise_error(Exc::ValueError, "number of bits must be non-negative");
    const std::uint64_t bits = mpz_get_ui(k.z);
    // The bound is checked before a word is drawn, so a refused call leaves the generator as
    // it was.
    const std::uint64_t limit = types::detail::max_int_bits();
    if (bits > limit)
        return value::raise_error(Exc::OverflowError,
                                  fill("int exceeds max_int_bits limit ({} bits)", limit));
    // Zero bits need no word, so the generator stays where it is.
    if (bits == 0) return Value::from_int(0);
    Twister t = twister();
    value::Mpz r;
    bits_into(t, bits, r.z);
    return value::int_from_mpz(r.z);
}

// An integer argument of randrange: an int or __index__; a float only when it holds an
// integer, as CPython 3.11 still accepts ("non-integer {} for randrange()").
Result<void> range_arg(const Value& given, std::string_view which, mpz_t out) {
    const Value& v = without_body(given);
    // Integers of any size are done here. What gets past is a float, or an object that int_arg has
    // to convert.
    if (value::value_to_mpz(v, out)) return {};
    if (v.is(Kind::Float)) {
        const double d = v.float_value();
        // The finite test must come first: infinity equals its own truncation, and mpz_set_d
        // cannot take it. So 3.0 passes as 3, while 3.5 falls through to the error that names the
        // argument.
        if (std::isfinite(d) && d == std::trunc(d)) {
            mpz_set_d(out, d);
            return {};
        }
        if (!std::isfinite(d))
            return value::raise_error(std::isnan(d) ? Exc::ValueError : Exc::OverflowError,
                                      std::isnan(d) ? "cannot convert float NaN to integer"
                                                    : "cannot convert float infinity to integer");
        return value::raise_error(Exc::ValueError, fill("non-integer {} for randrange()", which));
    }
    const Value i = QV_TRY(int_arg(v));
    value::value_to_mpz(i, out);
    return {};
}

std::string mpz_text(const mpz_t z) {
    // mpz_sizeinbase leaves out the sign and the terminator, hence the 2, and it can be one digit
    // too large, hence the cut to the real length afterwards.
    std::string text(mpz_sizeinbase(z, 10) + 2, '\0');
    mpz_get_str(text.data(), 10, z);
    text.resize(std::strlen(text.c_str()));
    return text;
}

// randrange(start, stop=None, step=1), as CPython 3.11 computes it.
Result<Value> randrange_of(const Value& a, const Value* b, const Value* c) {
    // The work is done in big integers, so bounds of any size go through without overflow. Each
    // check comes before the first draw, so a refused call leaves the generator as it was.
    value::Mpz start, stop, step, width, n, r;
    QV_TRY(range_arg(a, "arg 1", start.z));
    // With one argument, start is really the stop value and the range begins at 0. A step alone is
    // refused, since there is no stop for it to count towards.
    if (!given(b)) {
        if (given(c)) return value::raise_error(Exc::TypeError, "Missing a non-None stop argument");
        if (mpz_sgn(start.z) <= 0)
            return value::raise_error(Exc::ValueError, "empty range for randrange()");
        Twister t = twister();
        below_into(t, start.z, r.z);
        return value::int_from_mpz(r.z);
    }
    QV_TRY(range_arg(*b, "stop", stop.z));
    mpz_sub(width.z, stop.z, start.z);
    mpz_set_ui(step.z, 1);
    // A null c means step 1, which was set just above; randint relies on this.
    if (c) QV_TRY(range_arg(*c, "step", step.z));
    if (mpz_cmp_ui(step.z, 1) == 0) {
        if (mpz_sgn(width.z) <= 0)
            return value::raise_error(Exc::ValueError,
                                      fill("empty range for randrange() ({}, {}, {})",
                                           mpz_text(start.z), mpz_text(stop.z), mpz_text(width.z)));
        // The draw is an offset from start: for randrange(10, 15) the width is 5, and an offset of
        // 3 gives 13.
        Twister t = twister();
        below_into(t, width.z, r.z);
        mpz_add(r.z, r.z, start.z);
        return value::int_from_mpz(r.z);
    }
    if (mpz_sgn(step.z) == 0)
        return value::raise_error(Exc::ValueError, "zero step for randrange()");
    // n = (width + step -+ 1) // step, floor division.
    mpz_add(n.z, width.z, step.z);
    // Rounds the count of steps up for either sign. With 0, 10, 3 it is (10 + 3 - 1) / 3 = 4, for
    // 0, 3, 6, 9. With 10, 0, -3 it is (-10 - 3 + 1) / -3 = 4, for 10, 7, 4, 1.
    if (mpz_sgn(step.z) > 0)
        mpz_sub_ui(n.z, n.z, 1);
    else
        mpz_add_ui(n.z, n.z, 1);
    mpz_fdiv_q(n.z, n.z, step.z);
    // A step that points away from stop ends up here: 0, 10, -1 gives (10 - 1 + 1) / -1 = -10.
    if (mpz_sgn(n.z) <= 0)
        return value::raise_error(Exc::ValueError, "empty range for randrange()");
    Twister t = twister();
    below_into(t, n.z, r.z);
    // The draw picks a step number, so it is scaled before start is added. With 0, 10, 3, a draw
    // of 2 gives 6.
    mpz_mul(r.z, r.z, step.z);
    mpz_add(r.z, r.z, start.z);
    return value::int_from_mpz(r.z);
}

Result<Value> randrange(Args args) {
    static constexpr Signature RANDRANGE{"Random.randrange", "self, start, stop=None, step=1",
                                         Wording::Python};
    const auto out = QV_TRY(bind_method<4>(RANDRANGE, Value(), args));
    return randrange_of(*out[1], out[2], out[3]);
}

// randint(a, b) is randrange(a, b + 1).
Result<Value> randint(Args args) {
    static constexpr Signature RANDINT{"Random.randint", "self, a, b", Wording::Python};
    const auto out = QV_TRY(bind_method<3>(RANDINT, Value(), args));
    value::Mpz b;
    QV_TRY(range_arg(*out[2], "stop", b.z));
    // Adding 1 makes b itself a possible result: randint(1, 6) becomes a width of 6 from 1. An
    // empty range reports the raised bound, so randint(5, 3) shows (5, 4, -1).
    mpz_add_ui(b.z, b.z, 1);
    const Value stop = QV_TRY(value::int_from_mpz(b.z));
    return randrange_of(*out[1], &stop, nullptr);
}

Result<std::int64_t> length_of(const Value& v) {
    // Goes through the builtin len, so its errors for an object without a length reach the caller
    // unchanged.
    const Value n = QV_TRY(functions::call_value(functions::builtin_value("len"),
                                                 Args{std::span<const Value>(&v, 1), {}}));
    return n.int_value();
}

Result<Value> choice(Args args) {
    static constexpr Signature CHOICE{"Random.choice", "self, seq", Wording::Python};
    const Value& seq = *QV_TRY(bind_method<2>(CHOICE, Value(), args))[1];
    const std::int64_t n = QV_TRY(length_of(seq));
    // below() needs n > 0, so an empty sequence has to stop here, before a word is drawn.
    if (n == 0) return value::raise_error(Exc::IndexError, "Cannot choose from an empty sequence");
    const auto i = static_cast<std::int64_t>(twister().below(static_cast<std::uint64_t>(n)));
    return get_item(seq, Value::from_int(i));
}

Result<Value> shuffle(Args args) {
    static constexpr Signature SHUFFLE{"Random.shuffle", "self, x", Wording::Python};
    const Value& x = *QV_TRY(bind_method<2>(SHUFFLE, Value(), args))[1];
    const std::int64_t n = QV_TRY(length_of(x));
    // Works from the end: position i swaps with a random j from 0 to i, and then i is final. Three
    // items draw below 3 and then below 2. Position 0 has nothing left to swap with, so it takes
    // no draw.
    for (std::int64_t i = n - 1; i > 0; --i) {
        const auto j =
            static_cast<std::int64_t>(twister().below(static_cast<std::uint64_t>(i + 1)));
        // Both items are read before either is written, or one would be lost. If a later item
        // fails to be read or written, the swaps already made stay in x.
        const Value a = QV_TRY(get_item(x, Value::from_int(i)));
        const Value b = QV_TRY(get_item(x, Value::from_int(j)));
        QV_TRY(set_item(x, Value::from_int(i), b));
        QV_TRY(set_item(x, Value::from_int(j), a));
    }
    return Value::none();
}

// The positions sample(range(n), k) picks, by CPython's two strategies and its size rule.
std::vector<std::int64_t> sample_positions(std::int64_t n, std::int64_t k) {
    // The limit decides between the two strategies, and they draw differently, so changing it
    // changes seeded results. For k = 10, log4(30) rounds up to 3, which gives 21 + 64 = 85: up to
    // 85 places use the pool, more use the set.
    std::int64_t setsize = 21;
    if (k > 5)
        setsize +=
            static_cast<std::int64_t>(std::pow(4.0, std::ceil(std::log(k * 3.0) / std::log(4.0))));
    // The caller guarantees 0 <= k <= n. Otherwise the pool could run out, or the set loop could
    // look forever for an unused position.
    Twister t = twister();
    std::vector<std::int64_t> result;
    if (n <= setsize) {
        std::vector<std::int64_t> pool(static_cast<std::size_t>(n));
        for (std::int64_t i = 0; i < n; ++i) pool[static_cast<std::size_t>(i)] = i;
        for (std::int64_t i = 0; i < k; ++i) {
            // Only the first n - i entries are still unpicked. The last of them fills the hole:
            // from 0 1 2 3 4, picking index 1 leaves 0 4 2 3 for the next draw, so no position
            // comes twice.
            const auto j = static_cast<std::size_t>(t.below(static_cast<std::uint64_t>(n - i)));
            result.push_back(pool[j]);
            pool[j] = pool[static_cast<std::size_t>(n - i - 1)];
        }
        return result;
    }
    // The set only answers whether a position was taken, and a repeat is drawn again. The picks go
    // to result in the order drawn, since a set has no order of its own. Memory grows with k and
    // not with n.
    std::unordered_set<std::int64_t> selected;
    for (std::int64_t i = 0; i < k; ++i) {
        auto j = static_cast<std::int64_t>(t.below(static_cast<std::uint64_t>(n)));
        while (selected.contains(j))
            j = static_cast<std::int64_t>(t.below(static_cast<std::uint64_t>(n)));
        selected.insert(j);
        result.push_back(j);
    }
    return result;
}

// sample(population, k, *, counts=None): the population is indexed, never copied whole, so a
// huge range costs only its k picks. With counts, each item stands for as many places as its
// count.
Result<Value> sample(Args args) {
    static constexpr Signature SAMPLE{"Random.sample", "self, population, k, *, counts=None",
                                      Wording::Python};
    const auto out = QV_TRY(bind_method<4>(SAMPLE, Value(), args));
    const Value& population = *out[1];
    const Value* counts = out[3];
    // These have a length but no positions to index, so they are refused before the general path.
    if (population.is(Kind::Set) || population.is(Kind::Frozenset) || population.is(Kind::Dict))
        return value::raise_error(Exc::TypeError, "Population must be a sequence.  For dicts or "
                                                  "sets, use sorted(d).");
    std::int64_t n = QV_TRY(length_of(population));
    std::vector<std::int64_t> cumulative;
    // Running totals turn counts into places: counts 2, 1, 3 give 2, 3, 6, so places 0 and 1
    // belong to item 0, place 2 to item 1, and 3 to 5 to item 2.
    if (given(counts)) {
        std::int64_t total = 0;
        for (const Value& c : QV_TRY(collect(*counts))) {
            if (!c.is(Kind::Int) && !c.is(Kind::Bool))
                return value::raise_error(Exc::TypeError, "Counts must be integers");
            total += c.int_value();
            cumulative.push_back(total);
        }
        if (static_cast<std::int64_t>(cumulative.size()) != n)
            return value::raise_error(Exc::ValueError,
                                      "The number of counts does not match the population");
        if (total <= 0)
            return value::raise_error(Exc::ValueError, "Total of counts must be greater than zero");
        // The last total is n itself, which no drawn place reaches, so the search does not need
        // it: a place past all the other totals lands on the last item. The total is above zero
        // here, so the vector is not empty.
        cumulative.pop_back();
        n = total;
    }
    const Value k_value = QV_TRY(int_arg(*out[2]));
    // A big integer cannot be a valid size, so it is turned into -1 and gets the same error as a
    // negative one. The check protects sample_positions, which does not test k itself.
    const std::int64_t k = k_value.is(Kind::BigInt) ? -1 : k_value.int_value();
    if (k < 0 || k > n)
        return value::raise_error(Exc::ValueError, "Sample larger than population or is negative");
    std::vector<Value> result;
    for (std::int64_t j : sample_positions(n, k)) {
        // With counts the place maps to the item whose cumulative count first passes it.
        if (given(counts))
            j = std::upper_bound(cumulative.begin(), cumulative.end(), j) - cumulative.begin();
        result.push_back(QV_TRY(get_item(population, Value::from_int(j))));
    }
    return value::make_list(std::move(result));
}

Result<Value> uniform(Args args) {
    static constexpr Signature UNIFORM{"Random.uniform", "self, a, b", Wording::Python};
    const auto out = QV_TRY(bind_method<3>(UNIFORM, Value(), args));
    const Value& a = *out[1];
    // The subtraction runs before the draw, so operands that cannot be subtracted leave the
    // generator unmoved. The operators are Python's own, so types other than float work too.
    // uniform(10, 20) with a draw of 0.25 gives 12.5.
    const Value width = QV_TRY(binary_op(ast::Operator::Sub, *out[2], a));
    const Value r = Value::from_float(twister().random());
    return binary_op(ast::Operator::Add, a, QV_TRY(binary_op(ast::Operator::Mult, width, r)));
}

// gauss(mu=0.0, sigma=1.0): Box and Muller's pair of values, the second one kept for the next
// call, as CPython's gauss keeps it. It is kept after the generator's words, where seeding
// the generator drops it.
Result<Value> gauss(Args args) {
    static constexpr Signature GAUSS{"Random.gauss", "self, mu=0.0, sigma=1.0", Wording::Python};
    const auto out = QV_TRY(bind_method<3>(GAUSS, Value(), args));
    // This call seeds an empty state, so the size test below sees either N + 1 or N + 3 entries.
    Twister t = twister();
    std::vector<std::uint32_t>& words = state::current().random_state;
    double z;
    // The length of the vector is the only sign of a kept value. It is taken once and cut off, so
    // this call uses no words from the generator.
    if (words.size() == N + 3) {
        z = std::bit_cast<double>(std::uint64_t{words[N + 1]} << 32 | words[N + 2]);
        words.resize(N + 1);
    } else {
        // The angle is drawn first and the radius second; swapping the two lines would change each
        // seeded result.
        const double x2pi = t.random() * 2.0 * M_PI;
        // random() can return 0.0 but never 1.0, so 1.0 - random() stays above zero and the
        // logarithm is finite.
        const double g2rad = std::sqrt(-2.0 * std::log(1.0 - t.random()));
        z = std::cos(x2pi) * g2rad;
        const auto kept = std::bit_cast<std::uint64_t>(std::sin(x2pi) * g2rad);
        // The sine half is stored as raw bits, high word first, so it comes back exactly. It is
        // stored before mu and sigma are applied, so the next call can use its own. words and t
        // refer to the vector itself, so they stay valid when it grows.
        words.resize(N + 3);
        words[N + 1] = static_cast<std::uint32_t>(kept >> 32);
        words[N + 2] = static_cast<std::uint32_t>(kept);
    }
    // mu + z * sigma, as Python computes it for any operands.
    const Value mu = out[1] ? *out[1] : Value::from_float(0.0);
    const Value sigma = out[2] ? *out[2] : Value::from_float(1.0);
    const Value scaled = QV_TRY(binary_op(ast::Operator::Mult, Value::from_float(z), sigma));
    return binary_op(ast::Operator::Add, mu, scaled);
}

// getstate(): (3, the 624 words and the position, the value gauss keeps or None).
Result<Value> getstate(Args args) {
    static constexpr Signature GETSTATE{"Random.getstate", "self", Wording::Python};
    QV_TRY(bind_method<1>(GETSTATE, Value(), args));
    // Called only to seed a generator that has not been used yet; the loop below would otherwise
    // read an empty vector.
    twister();
    const std::vector<std::uint32_t>& words = state::current().random_state;
    std::vector<Value> internal;
    for (std::size_t i = 0; i <= N; ++i) internal.push_back(Value::from_int(words[i]));
    Value kept = Value::none();
    // Joins the two halves in the order gauss split them, so setstate can put back the very same
    // double.
    if (words.size() == N + 3)
        kept = Value::from_float(
            std::bit_cast<double>(std::uint64_t{words[N + 1]} << 32 | words[N + 2]));
    return value::make_tuple(
        {Value::from_int(3), QV_TRY(value::make_tuple(std::move(internal))), kept});
}

// setstate(state): a state getstate gave (version 3, or CPython's version 2).
Result<Value> setstate(Args args) {
    static constexpr Signature SETSTATE{"Random.setstate", "self, state", Wording::Python};
    const Value& st = *QV_TRY(bind_method<2>(SETSTATE, Value(), args))[1];
    // The version is read before the state is unpacked, so a wrong version is reported ahead of a
    // wrong length.
    const Value version = QV_TRY(get_item(st, Value::from_int(0)));
    if (!(version.is(Kind::Int) && (version.int_value() == 2 || version.int_value() == 3)))
        return value::raise_error(
            Exc::ValueError, fill("state with version {} passed to Random.setstate() of version 3",
                                  QV_TRY(value::str(version))));
    const std::vector<Value> parts = QV_TRY(collect(st));
    if (parts.size() != 3)
        return value::raise_error(Exc::ValueError,
                                  fill("{} values to unpack (expected 3, got {})",
                                       parts.size() < 3 ? "not enough" : "too many", parts.size()));
    if (!parts[1].is(Kind::Tuple))
        return value::raise_error(Exc::TypeError, "state vector must be a tuple");
    const std::span<const Value> items = value::tuple_items(parts[1]);
    if (items.size() != N + 1)
        return value::raise_error(Exc::ValueError, "state vector is the wrong size");
    // The new state is built to the side and moved in only at the end, so a bad item or position
    // leaves the current generator untouched.
    std::vector<std::uint32_t> words(N + 1);
    for (std::size_t i = 0; i <= N; ++i) {
        value::Mpz z;
        if (!items[i].is(Kind::Int) && !items[i].is(Kind::BigInt) && !items[i].is(Kind::Bool))
            return value::raise_error(Exc::TypeError, "an integer is required");
        value::value_to_mpz(items[i], z.z);
        words[i] = static_cast<std::uint32_t>(mpz_get_ui(z.z));
        // Tests the full integer, because narrowing would let 2^32 + 5 pass as 5. The position may
        // be N itself, the value a freshly seeded generator has.
        if (i == N && (mpz_sgn(z.z) < 0 || mpz_cmp_ui(z.z, N) > 0))
            return value::raise_error(Exc::ValueError, "invalid state");
    }
    // Adds the two halves behind the position, high word first as gauss reads them. With None the
    // vector stays at N + 1 entries, and the next gauss call draws a new pair.
    if (!parts[2].is_none()) {
        const double kept = QV_TRY(float_arg(parts[2]));
        const auto bits = std::bit_cast<std::uint64_t>(kept);
        words.push_back(static_cast<std::uint32_t>(bits >> 32));
        words.push_back(static_cast<std::uint32_t>(bits));
    }
    state::current().random_state = std::move(words);
    return Value::none();
}

// The functions CPython's random module writes over random() and getrandbits(), in the
// sandboxed language, so they draw from the generator exactly as CPython's do.
constexpr std::string_view DISTRIBUTIONS_SOURCE = R"(
import math
from bisect import bisect_right
from itertools import accumulate, repeat
from random import random, getrandbits


def choices(population, weights=None, *, cum_weights=None, k=1):
    n = len(population)
    if cum_weights is None:
        if weights is None:
            n += 0.0
            return [population[math.floor(random() * n)] for i in repeat(None, k)]
        try:
            cum_weights = list(accumulate(weights))
        except TypeError:
            if not isinstance(weights, int):
                raise
            k = weights
            raise TypeError(f'The number of choices must be a keyword argument: {k=}') from None
    elif weights is not None:
        raise TypeError('Cannot specify both weights and cumulative weights')
    if len(cum_weights) != n:
        raise ValueError('The number of weights does not match the population')
    total = cum_weights[-1] + 0.0
    if total <= 0.0:
        raise ValueError('Total of weights must be greater than zero')
    if not math.isfinite(total):
        raise ValueError('Total of weights must be finite')
    hi = n - 1
    return [population[bisect_right(cum_weights, random() * total, 0, hi)]
            for i in repeat(None, k)]


def triangular(low=0.0, high=1.0, mode=None):
    u = random()
    try:
        c = 0.5 if mode is None else (mode - low) / (high - low)
    except ZeroDivisionError:
        return low
    if u > c:
        u = 1.0 - u
        c = 1.0 - c
        low, high = high, low
    return low + (high - low) * math.sqrt(u * c)


def normalvariate(mu=0.0, sigma=1.0):
    # Kinderman and Monahan's ratio of uniforms.
    while True:
        u1 = random()
        u2 = 1.0 - random()
        z = 4 * math.exp(-0.5) / math.sqrt(2.0) * (u1 - 0.5) / u2
        zz = z * z / 4.0
        if zz <= -math.log(u2):
            break
    return mu + z * sigma


def lognormvariate(mu, sigma):
    return math.exp(normalvariate(mu, sigma))


def expovariate(lambd):
    return -math.log(1.0 - random()) / lambd


def paretovariate(alpha):
    u = 1.0 - random()
    return u ** (-1.0 / alpha)


def weibullvariate(alpha, beta):
    u = 1.0 - random()
    return alpha * (-math.log(u)) ** (1.0 / beta)


def vonmisesvariate(mu, kappa):
    if kappa <= 1e-6:
        return 2.0 * math.pi * random()
    s = 0.5 / kappa
    r = s + math.sqrt(1.0 + s * s)
    while True:
        u1 = random()
        z = math.cos(math.pi * u1)
        d = z / (r + z)
        u2 = random()
        if u2 < 1.0 - d * d or u2 <= (1.0 - d) * math.exp(d):
            break
    q = 1.0 / r
    f = (q + z) / (1.0 + q * z)
    u3 = random()
    if u3 > 0.5:
        return (mu + math.acos(f)) % (2.0 * math.pi)
    return (mu - math.acos(f)) % (2.0 * math.pi)


def gammavariate(alpha, beta):
    if alpha <= 0.0 or beta <= 0.0:
        raise ValueError('gammavariate: alpha and beta must be > 0.0')
    if alpha > 1.0:
        # Cheng's rejection method.
        ainv = math.sqrt(2.0 * alpha - 1.0)
        bbb = alpha - math.log(4.0)
        ccc = alpha + ainv
        while True:
            u1 = random()
            if not 1e-7 < u1 < 0.9999999:
                continue
            u2 = 1.0 - random()
            v = math.log(u1 / (1.0 - u1)) / ainv
            x = alpha * math.exp(v)
            z = u1 * u1 * u2
            r = bbb + ccc * v - x
            if r + 1.0 + math.log(4.5) - 4.5 * z >= 0.0 or r >= math.log(z):
                return x * beta
    if alpha == 1.0:
        return -math.log(1.0 - random()) * beta
    # Ahrens and Dieter's method for alpha below 1.
    while True:
        u = random()
        b = (math.e + alpha) / math.e
        p = b * u
        if p <= 1.0:
            x = p ** (1.0 / alpha)
        else:
            x = -math.log((b - p) / alpha)
        u1 = random()
        if p > 1.0:
            if u1 <= x ** (alpha - 1.0):
                break
        elif u1 <= math.exp(-x):
            break
    return x * beta


def betavariate(alpha, beta):
    y = gammavariate(alpha, 1.0)
    if y:
        return y / (y + gammavariate(beta, 1.0))
    return 0.0


def randbytes(n):
    return getrandbits(n * 8).to_bytes(n, 'little')


functions = {
    'choices': choices, 'triangular': triangular, 'normalvariate': normalvariate,
    'lognormvariate': lognormvariate, 'expovariate': expovariate,
    'paretovariate': paretovariate, 'weibullvariate': weibullvariate, 'randbytes': randbytes,
    'vonmisesvariate': vonmisesvariate, 'gammavariate': gammavariate,
    'betavariate': betavariate,
}
)";

// Runs one of the Python functions above by looking up NAME in their functions table and passing
// the arguments on as they came. NAME is a named array because a string literal cannot be a
// template argument.
template <const char* NAME>
Result<Value> distribution(Args args) {
    const Value table =
        QV_TRY(library_definition("random.functions", "functions", DISTRIBUTIONS_SOURCE));
    const Value key = QV_TRY(value::make_str(NAME));
    // The entry is used without a test for absence, so each name given to QV_DISTRIBUTION must
    // also be a key of the functions dict in the source.
    const value::DictEntry* e = QV_TRY(value::dict_find(*value::dict_body(table), key));
    return functions::call_value(e->value, args);
}

// Makes the name array and the table entry for one distribution. The Python def, its key in the
// dict, the C++ name and the name seen by programs all have to be spelled the same.
#define QV_DISTRIBUTION(NAME)                                                                      \
    constexpr char NAME##_NAME[] = #NAME;                                                          \
    constexpr Function NAME##_ENTRY = {{"random", #NAME}, distribution<NAME##_NAME>};

// A new distribution takes four edits: its def and dict key in the source, a line here, and its
// _ENTRY in RANDOM_FUNCTIONS.
QV_DISTRIBUTION(choices)
QV_DISTRIBUTION(triangular)
QV_DISTRIBUTION(normalvariate)
QV_DISTRIBUTION(lognormvariate)
QV_DISTRIBUTION(expovariate)
QV_DISTRIBUTION(paretovariate)
QV_DISTRIBUTION(weibullvariate)
QV_DISTRIBUTION(randbytes)
QV_DISTRIBUTION(vonmisesvariate)
QV_DISTRIBUTION(gammavariate)
QV_DISTRIBUTION(betavariate)

#undef QV_DISTRIBUTION

constexpr Function RANDOM_FUNCTIONS[] = {
    {{"random", "seed"}, seed},
    {{"random", "random"}, random},
    {{"random", "getrandbits"}, getrandbits},
    {{"random", "randrange"}, randrange},
    {{"random", "randint"}, randint},
    {{"random", "choice"}, choice},
    {{"random", "shuffle"}, shuffle},
    {{"random", "sample"}, sample},
    {{"random", "uniform"}, uniform},
    {{"random", "gauss"}, gauss},
    {{"random", "getstate"}, getstate},
    {{"random", "setstate"}, setstate},
    choices_ENTRY,
    triangular_ENTRY,
    normalvariate_ENTRY,
    lognormvariate_ENTRY,
    expovariate_ENTRY,
    paretovariate_ENTRY,
    weibullvariate_ENTRY,
    randbytes_ENTRY,
    vonmisesvariate_ENTRY,
    gammavariate_ENTRY,
    betavariate_ENTRY,
};

} // namespace

// The Python source above imports random and getrandbits from this same module, so both must stay
// in the table for the distributions to load.
const Module RANDOM_MODULE{"random", RANDOM_FUNCTIONS};

} // namespace quorvane::eval::modules

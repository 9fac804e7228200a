// The generator operations shared by the random module's functions and Random instances.
#include "eval/modules/random/random_twister.hpp"

#include <openssl/evp.h>

#include "eval/api/core.hpp"
#include "eval/classes/builtin_bases.hpp"
#include "numeric/bigint_gmp.hpp"
#include "objects/bytes_object.hpp"
#include "objects/pyhash.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "runtime/state.hpp"
#include "types/support.hpp"
#include "types/types.hpp"

namespace quorvane::eval::modules::random {

namespace {

// The 32-bit words of a non-negative integer, least significant first (one word for 0).
Result<std::vector<std::uint32_t>> words_of(const Value& n) {
    std::vector<std::uint32_t> key;
    // A small int is read by its 64-bit pattern, so n must not be negative; seed_words negates
    // before calling. The loop body runs once even for 0, because init_by_array reads key[0] and
    // cannot take an empty key. 2^32 + 7 gives the words 7 and 1.
    if (n.is(Kind::Int) || n.is(Kind::Bool)) {
        std::uint64_t u = static_cast<std::uint64_t>(n.int_value());
        do {
            key.push_back(static_cast<std::uint32_t>(u));
            u >>= 32;
        } while (u);
        return key;
    }
    // Rounding up keeps a partial top byte: 65 bits take 9 bytes, which make three words, the last
    // one holding a single byte with its upper bits left zero.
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

} // namespace

std::vector<std::uint32_t> default_words() {
    std::vector<std::uint32_t> words;
    // init_by_array sizes the empty vector itself and leaves the position at N, so the first draw
    // starts with a twist. The seed is cut to 32 bits and goes in as a one-word key.
    Twister(words).init_by_array({static_cast<std::uint32_t>(state::current().random_seed)});
    return words;
}

Result<void> seed_words(std::vector<std::uint32_t>& words, const Value& given) {
    Twister t(words);
    if (given.is_none()) {
        words = default_words();
        return {};
    }
    Value a = classes::without_body(given);
    if (a.is(Kind::String) || a.is(Kind::Bytes) || a.is(Kind::ByteArray)) {
        // The text followed by its SHA-512 digest, read as one big integer.
        std::string bytes(a.is(Kind::String) ? value::name_text(a)
                          : a.is(Kind::Bytes)
                              ? value::bytes_view(a)
                              : std::string_view(a.as<value::ByteArrayBody>()->bytes));
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int n = 0;
        EVP_Digest(bytes.data(), bytes.size(), digest, &n, EVP_sha512(), nullptr);
        bytes.append(reinterpret_cast<const char*>(digest), n);
        a = QV_TRY(types::int_from_bytes(QV_TRY(value::make_bytes(bytes)), false, false));
    } else if (a.is(Kind::Float)) {
        // The generator seeds a value other than an int by its hash, read as unsigned.
        value::Mpz h;
        // The cast turns a hash of -2 into 2^64 - 2, which is positive, so the negation further
        // down leaves it alone. The value goes through an Mpz because it may not fit a signed
        // 64-bit int.
        mpz_set_ui(h.z, static_cast<std::uint64_t>(pyhash::hash_double(a.float_value())));
        a = QV_TRY(value::int_from_mpz(h.z));
    } else if (!a.is(Kind::Int) && !a.is(Kind::Bool) && !a.is(Kind::BigInt)) {
        return value::raise_error(Exc::TypeError, "The only supported seed types are: None,\nint, "
                                                  "float, str, bytes, and bytearray.");
    }
    // words_of needs a non-negative value, so -5 and 5 seed the same sequence.
    if ((a.is(Kind::Int) && a.int_value() < 0) || (a.is(Kind::BigInt) && value::bigint_sign(a) < 0))
        a = QV_TRY(types::unary_op(types::UnaryOp::Neg, a));
    // The key is complete before init_by_array starts to write, so a seed that fails to convert
    // leaves the words as they were.
    t.init_by_array(QV_TRY(words_of(a)));
    return {};
}

void bits_into(Twister& t, std::uint64_t k, mpz_t out) {
    std::vector<std::uint32_t> words;
    words.reserve(static_cast<std::size_t>((k + 31) / 32));
    // Each pass draws a whole word and the last keeps only its top bits: k = 40 takes two words,
    // the second shifted right by 24 to leave 8 bits.
    for (std::uint64_t left = k; left > 0; left -= std::min<std::uint64_t>(left, 32)) {
        std::uint32_t w = t.next();
        if (left < 32) w >>= 32 - left;
        words.push_back(w);
    }
    mpz_import(out, words.size(), -1, sizeof(std::uint32_t), 0, 0, words.data());
}

void below_into(Twister& t, const mpz_t n, mpz_t out) {
    // Both paths draw bit_length(n) bits, low word first, and reject in the same way, so the
    // choice affects speed and not the sequence of draws.
    if (mpz_fits_ulong_p(n)) {
        mpz_set_ui(out, t.below(mpz_get_ui(n)));
        return;
    }
    const std::uint64_t k = mpz_sizeinbase(n, 2);
    do bits_into(t, k, out);
    while (mpz_cmp(out, n) >= 0);
}

Result<Value> getrandbits_words(std::vector<std::uint32_t>& words, const Value& k_arg) {
    const Value k_value = QV_TRY(int_arg(k_arg));
    value::Mpz k;
    value::value_to_mpz(k_value, k.z);
    if (mpz_cmp_si(k.z, INT32_MAX) > 0)
        return value::raise_error(Exc::OverflowError, "Python int too large to convert to C int");
    // mpz_get_ui drops the sign, so a negative count has to be refused before the conversion
    // below.
    if (mpz_sgn(k.z) < 0)
        return value::raise_error(Exc::ValueError, "number of bits must be non-negative");
    const std::uint64_t bits = mpz_get_ui(k.z);
    // The bound is checked before a word is drawn, so a refused call leaves the generator as
    // it was.
    const std::uint64_t limit = types::detail::max_int_bits();
    if (bits > limit)
        return value::raise_error(Exc::OverflowError,
                                  fill("int exceeds max_int_bits limit ({} bits)", limit));
    // No bits means no draw, so the generator does not advance.
    if (bits == 0) return Value::from_int(0);
    Twister t(words);
    value::Mpz r;
    bits_into(t, bits, r.z);
    return value::int_from_mpz(r.z);
}

Result<Value> state_tuple(const std::vector<std::uint32_t>& words) {
    std::vector<Value> internal;
    internal.reserve(N + 1);
    // words must hold at least N + 1 entries, so it has to be seeded first. The last item is the
    // position.
    for (std::size_t i = 0; i <= N; ++i) internal.push_back(Value::from_int(words[i]));
    return value::make_tuple(std::move(internal));
}

Result<std::vector<std::uint32_t>> words_of_state(const Value& internal) {
    if (!internal.is(Kind::Tuple))
        return value::raise_error(Exc::TypeError, "state vector must be a tuple");
    const std::span<const Value> items = value::tuple_items(internal);
    if (items.size() != N + 1)
        return value::raise_error(Exc::ValueError, "state vector is the wrong size");
    std::vector<std::uint32_t> words(N + 1);
    for (std::size_t i = 0; i <= N; ++i) {
        value::Mpz z;
        if (!items[i].is(Kind::Int) && !items[i].is(Kind::BigInt) && !items[i].is(Kind::Bool))
            return value::raise_error(Exc::TypeError, "an integer is required");
        value::value_to_mpz(items[i], z.z);
        words[i] = static_cast<std::uint32_t>(mpz_get_ui(z.z));
        // The test reads z and not the narrowed word, since 2^32 + 5 would otherwise pass as
        // position 5. A position of N is valid and means that the next draw twists first.
        if (i == N && (mpz_sgn(z.z) < 0 || mpz_cmp_ui(z.z, N) > 0))
            return value::raise_error(Exc::ValueError, "invalid state");
    }
    return words;
}

} // namespace quorvane::eval::modules::random

// random: CPython's Mersenne Twister and the algorithms of its random module on top of it, so
// that a seeded program draws the same numbers as under CPython. Every interpreter starts
// seeded as random.seed(5489) seeds; the generator's state lives in the interpreter state.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <openssl/evp.h>
#include <unordered_set>

#include "eval/builtin_bases.hpp"
#include "eval/functions/builtins.hpp"
#include "eval/functions/builtins_support.hpp"
#include "eval/functions/call.hpp"
#include "eval/internal.hpp"
#include "eval/iterate.hpp"
#include "eval/modules/modules.hpp"
#include "numeric/bigint_gmp.hpp"
#include "objects/bytes_object.hpp"
#include "objects/exception_value.hpp"
#include "objects/list_body.hpp"
#include "objects/pyhash.hpp"
#include "objects/str_object.hpp"
#include "runtime/state.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"
#include "types/support.hpp"
#include "types/types.hpp"

namespace quorvane::eval::modules {

namespace {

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

// The 32-bit words of a non-negative integer, least significant first (one word for 0).
Result<std::vector<std::uint32_t>> words_of(const Value& n) {
    std::vector<std::uint32_t> key;
    if (n.is(Kind::Int) || n.is(Kind::Bool)) {
        std::uint64_t u = static_cast<std::uint64_t>(n.int_value());
        do {
            key.push_back(static_cast<std::uint32_t>(u));
            u >>= 32;
        } while (u);
        return key;
    }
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

Twister twister() {
    state::InterpreterState& s = state::current();
    Twister t(s.random_state);
    if (s.random_state.empty()) t.init_by_array({static_cast<std::uint32_t>(s.random_seed)});
    return t;
}

// seed(a): ints by their absolute value; str, bytes and bytearray as CPython's version 2
// seeds them (the text followed by its SHA-512 digest, read as one big integer).
Result<Value> seed(Args args) {
    static constexpr std::string_view NAMES[] = {"a", "version"};
    std::optional<Value> out[2];
    QV_TRY(functions::bind_args("seed", args, NAMES, 0, out));
    state::InterpreterState& s = state::current();
    Twister t(s.random_state);
    if (!out[0] || out[0]->is_none()) {
        t.init_by_array({static_cast<std::uint32_t>(s.random_seed)});
        return Value::none();
    }
    Value a = without_body(*out[0]);
    if (a.is(Kind::String) || a.is(Kind::Bytes) || a.is(Kind::ByteArray)) {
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
        // A float seeds by the absolute value of its hash.
        a = Value::from_int(pyhash::hash_double(a.float_value()));
    } else if (!a.is(Kind::Int) && !a.is(Kind::Bool) && !a.is(Kind::BigInt)) {
        return value::raise_error(Exc::TypeError, "The only supported seed types are: None,\nint, "
                                                  "float, str, bytes, and bytearray.");
    }
    if ((a.is(Kind::Int) && a.int_value() < 0) || (a.is(Kind::BigInt) && value::bigint_sign(a) < 0))
        a = QV_TRY(types::unary_op(types::UnaryOp::Neg, a));
    t.init_by_array(QV_TRY(words_of(a)));
    return Value::none();
}

Result<Value> random(Args args) {
    QV_TRY(functions::no_keywords("random", args));
    if (!args.positional.empty())
        return value::raise_error(
            Exc::TypeError,
            fill("Random.random() takes no arguments ({} given)", args.positional.size()));
    return Value::from_float(twister().random());
}

// getrandbits(k) for any k: words least significant first, the last one cut to the bits left.
void bits_into(Twister& t, std::uint64_t k, mpz_t out) {
    std::vector<std::uint32_t> words;
    words.reserve(static_cast<std::size_t>((k + 31) / 32));
    for (std::uint64_t left = k; left > 0; left -= std::min<std::uint64_t>(left, 32)) {
        std::uint32_t w = t.next();
        if (left < 32) w >>= 32 - left;
        words.push_back(w);
    }
    mpz_import(out, words.size(), -1, sizeof(std::uint32_t), 0, 0, words.data());
}

// _randbelow(n) for n > 0: bit_length(n) random bits, drawn again until below n.
void below_into(Twister& t, const mpz_t n, mpz_t out) {
    if (mpz_fits_ulong_p(n)) {
        mpz_set_ui(out, t.below(mpz_get_ui(n)));
        return;
    }
    const std::uint64_t k = mpz_sizeinbase(n, 2);
    do bits_into(t, k, out);
    while (mpz_cmp(out, n) >= 0);
}

Result<Value> getrandbits(Args args) {
    QV_TRY(functions::exactly_one("getrandbits", args));
    const Value k_value = QV_TRY(functions::index_int(args.positional[0]));
    value::Mpz k;
    value::value_to_mpz(k_value, k.z);
    if (mpz_cmp_si(k.z, INT32_MAX) > 0)
        return value::raise_error(Exc::OverflowError, "Python int too large to convert to C int");
    if (mpz_sgn(k.z) < 0)
        return value::raise_error(Exc::ValueError, "number of bits must be non-negative");
    const std::uint64_t bits = mpz_get_ui(k.z);
    // The bound is checked before a word is drawn, so a refused call leaves the generator as
    // it was.
    const std::uint64_t limit = types::detail::max_int_bits();
    if (bits > limit)
        return value::raise_error(Exc::OverflowError,
                                  fill("int exceeds max_int_bits limit ({} bits)", limit));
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
    if (value::value_to_mpz(v, out)) return {};
    if (v.is(Kind::Float)) {
        const double d = v.float_value();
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
    const Value i = QV_TRY(functions::index_int(v));
    value::value_to_mpz(i, out);
    return {};
}

std::string mpz_text(const mpz_t z) {
    std::string text(mpz_sizeinbase(z, 10) + 2, '\0');
    mpz_get_str(text.data(), 10, z);
    text.resize(std::strlen(text.c_str()));
    return text;
}

// randrange(start, stop=None, step=1), as CPython 3.11 computes it.
Result<Value> randrange_of(const Value& a, const std::optional<Value>& b,
                           const std::optional<Value>& c) {
    value::Mpz start, stop, step, width, n, r;
    QV_TRY(range_arg(a, "arg 1", start.z));
    if (!b || b->is_none()) {
        if (c && !c->is_none())
            return value::raise_error(Exc::TypeError, "Missing a non-None stop argument");
        if (mpz_sgn(start.z) <= 0)
            return value::raise_error(Exc::ValueError, "empty range for randrange()");
        Twister t = twister();
        below_into(t, start.z, r.z);
        return value::int_from_mpz(r.z);
    }
    QV_TRY(range_arg(*b, "stop", stop.z));
    mpz_sub(width.z, stop.z, start.z);
    mpz_set_ui(step.z, 1);
    if (c) QV_TRY(range_arg(*c, "step", step.z));
    if (mpz_cmp_ui(step.z, 1) == 0) {
        if (mpz_sgn(width.z) <= 0)
            return value::raise_error(Exc::ValueError,
                                      fill("empty range for randrange() ({}, {}, {})",
                                           mpz_text(start.z), mpz_text(stop.z), mpz_text(width.z)));
        Twister t = twister();
        below_into(t, width.z, r.z);
        mpz_add(r.z, r.z, start.z);
        return value::int_from_mpz(r.z);
    }
    if (mpz_sgn(step.z) == 0)
        return value::raise_error(Exc::ValueError, "zero step for randrange()");
    // n = (width + step -+ 1) // step, floor division.
    mpz_add(n.z, width.z, step.z);
    if (mpz_sgn(step.z) > 0)
        mpz_sub_ui(n.z, n.z, 1);
    else
        mpz_add_ui(n.z, n.z, 1);
    mpz_fdiv_q(n.z, n.z, step.z);
    if (mpz_sgn(n.z) <= 0)
        return value::raise_error(Exc::ValueError, "empty range for randrange()");
    Twister t = twister();
    below_into(t, n.z, r.z);
    mpz_mul(r.z, r.z, step.z);
    mpz_add(r.z, r.z, start.z);
    return value::int_from_mpz(r.z);
}

Result<Value> randrange(Args args) {
    static constexpr std::string_view NAMES[] = {"start", "stop", "step"};
    std::optional<Value> out[3];
    QV_TRY(functions::bind_args("randrange", args, NAMES, 1, out));
    return randrange_of(*out[0], out[1], out[2]);
}

// randint(a, b) is randrange(a, b + 1).
Result<Value> randint(Args args) {
    static constexpr std::string_view NAMES[] = {"a", "b"};
    std::optional<Value> out[2];
    QV_TRY(functions::bind_args("randint", args, NAMES, 2, out));
    value::Mpz b;
    QV_TRY(range_arg(*out[1], "stop", b.z));
    mpz_add_ui(b.z, b.z, 1);
    return randrange_of(*out[0], QV_TRY(value::int_from_mpz(b.z)), std::nullopt);
}

Result<std::int64_t> length_of(const Value& v) {
    const Value n = QV_TRY(functions::call_value(functions::builtin_value("len"),
                                                 Args{std::span<const Value>(&v, 1), {}}));
    return n.int_value();
}

Result<Value> choice(Args args) {
    QV_TRY(functions::exactly_one("choice", args));
    const Value& seq = args.positional[0];
    const std::int64_t n = QV_TRY(length_of(seq));
    if (n == 0) return value::raise_error(Exc::IndexError, "Cannot choose from an empty sequence");
    const auto i = static_cast<std::int64_t>(twister().below(static_cast<std::uint64_t>(n)));
    return get_item(seq, Value::from_int(i));
}

Result<Value> shuffle(Args args) {
    QV_TRY(functions::exactly_one("shuffle", args));
    const Value& x = args.positional[0];
    const std::int64_t n = QV_TRY(length_of(x));
    for (std::int64_t i = n - 1; i > 0; --i) {
        const auto j =
            static_cast<std::int64_t>(twister().below(static_cast<std::uint64_t>(i + 1)));
        const Value a = QV_TRY(get_item(x, Value::from_int(i)));
        const Value b = QV_TRY(get_item(x, Value::from_int(j)));
        QV_TRY(set_item(x, Value::from_int(i), b));
        QV_TRY(set_item(x, Value::from_int(j), a));
    }
    return Value::none();
}

// The positions sample(range(n), k) picks, by CPython's two strategies and its size rule.
std::vector<std::int64_t> sample_positions(std::int64_t n, std::int64_t k) {
    std::int64_t setsize = 21;
    if (k > 5)
        setsize +=
            static_cast<std::int64_t>(std::pow(4.0, std::ceil(std::log(k * 3.0) / std::log(4.0))));
    Twister t = twister();
    std::vector<std::int64_t> result;
    if (n <= setsize) {
        std::vector<std::int64_t> pool(static_cast<std::size_t>(n));
        for (std::int64_t i = 0; i < n; ++i) pool[static_cast<std::size_t>(i)] = i;
        for (std::int64_t i = 0; i < k; ++i) {
            const auto j = static_cast<std::size_t>(t.below(static_cast<std::uint64_t>(n - i)));
            result.push_back(pool[j]);
            pool[j] = pool[static_cast<std::size_t>(n - i - 1)];
        }
        return result;
    }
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
    static constexpr std::string_view NAMES[] = {"population", "k", "counts"};
    std::optional<Value> out[3];
    QV_TRY(functions::bind_args("sample", args, NAMES, 2, out));
    const Value& population = *out[0];
    if (population.is(Kind::Set) || population.is(Kind::Frozenset) || population.is(Kind::Dict))
        return value::raise_error(Exc::TypeError, "Population must be a sequence.  For dicts or "
                                                  "sets, use sorted(d).");
    std::int64_t n = QV_TRY(length_of(population));
    std::vector<std::int64_t> cumulative;
    if (out[2] && !out[2]->is_none()) {
        std::int64_t total = 0;
        for (const Value& c : QV_TRY(collect(*out[2]))) {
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
        cumulative.pop_back();
        n = total;
    }
    const Value k_value = QV_TRY(functions::index_int(*out[1]));
    const std::int64_t k = k_value.is(Kind::BigInt) ? -1 : k_value.int_value();
    if (k < 0 || k > n)
        return value::raise_error(Exc::ValueError, "Sample larger than population or is negative");
    std::vector<Value> result;
    for (std::int64_t j : sample_positions(n, k)) {
        // With counts the place maps to the item whose cumulative count first passes it.
        if (out[2] && !out[2]->is_none())
            j = std::upper_bound(cumulative.begin(), cumulative.end(), j) - cumulative.begin();
        result.push_back(QV_TRY(get_item(population, Value::from_int(j))));
    }
    return value::make_list(std::move(result));
}

Result<Value> uniform(Args args) {
    static constexpr std::string_view NAMES[] = {"a", "b"};
    std::optional<Value> out[2];
    QV_TRY(functions::bind_args("uniform", args, NAMES, 2, out));
    const double a = QV_TRY(arg_f64("uniform", Args{std::span<const Value>(&*out[0], 1), {}}, 0));
    const double b = QV_TRY(arg_f64("uniform", Args{std::span<const Value>(&*out[1], 1), {}}, 0));
    return Value::from_float(a + (b - a) * twister().random());
}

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
};

} // namespace

const Module RANDOM_MODULE{"random", RANDOM_FUNCTIONS};

} // namespace quorvane::eval::modules

// random: CPython's Mersenne Twister and the algorithms of its random module on top of it, so
// that a seeded program draws the same numbers as under CPython. Every interpreter starts
// seeded as random.seed(5489) seeds; the generator's state lives in the interpreter state.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <unordered_set>

#include "eval/api/core.hpp"
#include "eval/api/python_method.hpp"
#include "eval/classes/builtin_bases.hpp"
#include "eval/functions/builtins.hpp"
#include "eval/functions/call.hpp"
#include "eval/internal.hpp"
#include "eval/iterate.hpp"
#include "eval/modules/library/library_source.hpp"
#include "eval/modules/modules.hpp"
#include "eval/modules/random/random_class.hpp"
#include "eval/modules/random/random_twister.hpp"
#include "eval/operators.hpp"
#include "numeric/bigint_gmp.hpp"
#include "objects/bytes_object.hpp"
#include "objects/dict_body.hpp"
#include "objects/exception_value.hpp"
#include "objects/list_body.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "runtime/state.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"
#include "types/support.hpp"
#include "types/types.hpp"

namespace quorvane::eval::modules::random {

namespace {

using random::N;
using random::Twister;

// The interpreter's own generator, seeded on first use.
std::vector<std::uint32_t>& module_words() {
    state::InterpreterState& s = state::current();
    // An empty vector means not yet seeded, so the default words are filled in before the
    // reference goes out. Callers get the state itself, not a copy, and so each draw or write
    // through it carries over to the next call.
    if (s.random_state.empty()) s.random_state = random::default_words();
    return s.random_state;
}

// Callers may build a new Twister for each draw, as shuffle does: the words and the position live
// in the interpreter state, so the sequence goes on where the last one stopped.
Twister twister() {
    return Twister(module_words());
}

// The integer that seed(a, version=1) makes of a str (its code points) or bytes (as latin-1).
Result<Value> version_1_seed(const Value& a) {
    std::vector<std::uint32_t> points;
    if (a.is(Kind::Bytes)) {
        // The cast keeps a byte such as 0xFF at 255; a signed char would turn it into a huge
        // unsigned number.
        for (const char c : value::bytes_view(a)) points.push_back(static_cast<unsigned char>(c));
    } else {
        const std::string_view t = value::name_text(a);
        for (std::size_t i = 0; i < t.size();) {
            const auto lead = static_cast<unsigned char>(t[i]);
            // The lead byte of the UTF-8 sequence gives its length, and the mask below keeps its
            // payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for four. For C3 A9, the lead
            // gives 3, then 3 << 6 | 0x29 is 0xE9, code point 233.
            const std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            std::uint32_t cp = n == 1 ? lead : lead & (0x7F >> n);
            // The second bound stops the loop at the end of the text, so a sequence cut short
            // reads nothing past it.
            for (std::size_t k = 1; k < n && i + k < t.size(); ++k)
                cp = cp << 6 | (static_cast<unsigned char>(t[i + k]) & 0x3F);
            points.push_back(cp);
            i += n;
        }
    }
    // Unsigned arithmetic wraps at 64 bits, which does the masking that Python's unbounded
    // integers need written out. For "a": 97 << 7 is 12416, times 1000003 is 12416037248, xor 97
    // is 12416037345, and xor the length 1 gives 12416037344. Empty text gives 0.
    std::uint64_t x = points.empty() ? 0 : std::uint64_t{points[0]} << 7;
    for (const std::uint32_t c : points) x = (1000003 * x) ^ c;
    x ^= points.size();
    value::Mpz z;
    mpz_set_ui(z.z, x);
    return value::int_from_mpz(z.z);
}

// Turns the argument into something seed_words accepts, according to the version, and then
// replaces the whole generator state. Text under version 2, and values that are not text under any
// version, reach seed_words as they are.
Result<Value> seed(const Args& args) {
    static constexpr Signature SEED{"Random.seed", "self, a=None, version=2", Wording::Python};
    const auto out = QV_TRY(bind_method<3>(SEED, Value(), args));
    Value a = out[1] ? classes::without_body(*out[1]) : Value::none();
    const Value version = out[2] ? *out[2] : Value::from_int(2);
    // The version is compared with Python's ==, so 2.0 counts as 2, and an error raised by the
    // comparison ends the call before the state is touched.
    const auto is_version = [&](std::int64_t n) -> Result<bool> {
        return truthy(QV_TRY(compare_op(ast::CmpOp::Eq, version, Value::from_int(n))));
    };
    const bool text = a.is(Kind::String) || a.is(Kind::Bytes);
    // A bytearray is not text for version 1, so with that version it goes to the hash branch,
    // where Python's hash() refuses it as unhashable.
    if (text && QV_TRY(is_version(1))) {
        a = QV_TRY(version_1_seed(a));
    } else if ((text || a.is(Kind::ByteArray)) && !QV_TRY(is_version(2))) {
        // Other versions leave the text to the generator, which seeds by its hash as unsigned.
        const Value h = QV_TRY(functions::call_value(functions::builtin_value("hash"),
                                                     Args{std::span<const Value>(&a, 1), {}}));
        value::Mpz z;
        // The signed hash is reread as 64 unsigned bits, so a hash of -2 seeds as 2**64 - 2.
        mpz_set_ui(z.z, static_cast<std::uint64_t>(h.int_value()));
        a = QV_TRY(value::int_from_mpz(z.z));
    }
    // The new words are built aside and moved in only once seeding has succeeded, so a refused
    // seed leaves the running sequence as it was.
    std::vector<std::uint32_t> words;
    QV_TRY(random::seed_words(words, a));
    state::current().random_state = std::move(words);
    return Value::none();
}

// Draws straight from the shared words, so its calls and those of random() advance one sequence,
// and their order decides what each returns.
Result<Value> getrandbits(const Args& args) {
    static constexpr Signature GETRANDBITS{"Random.getrandbits", 1, 1, Wording::Exact};
    return random::getrandbits_words(module_words(), *QV_TRY(one(GETRANDBITS, args)));
}

// This function has the same name as the enclosing namespace. Qualified names such as
// random::below_into still work, because a name before :: is looked up only among namespaces,
// types and templates.
Result<Value> random(const Args& args) {
    QV_TRY(check({"Random.random", 0, 0, Wording::Exact}, args));
    return Value::from_float(twister().random());
}

// An integer argument of randrange: an int or __index__; a float only when it holds an
// integer, as CPython 3.11 still accepts ("non-integer {} for randrange()").
Result<void> range_arg(const Value& given, std::string_view which, mpz_t out) {
    // The tests run from cheapest to most general: an integer is taken at once, then a float, then
    // __index__, and last a call of int() that may run Python code. On success out holds the exact
    // value, whatever its size.
    const Value& v = classes::without_body(given);
    if (value::value_to_mpz(v, out)) return {};
    if (v.is(Kind::Float)) {
        const double d = v.float_value();
        // The finite test must come first, since mpz_set_d has no result for NaN or infinity. 3.0
        // passes as 3, while 3.5 falls through to the error below.
        if (std::isfinite(d) && d == std::trunc(d)) {
            mpz_set_d(out, d);
            return {};
        }
        // NaN and the infinities get the errors that int() raises for them, not the non-integer
        // message.
        if (!std::isfinite(d))
            return value::raise_error(std::isnan(d) ? Exc::ValueError : Exc::OverflowError,
                                      std::isnan(d) ? "cannot convert float NaN to integer"
                                                    : "cannot convert float infinity to integer");
        return value::raise_error(Exc::ValueError, fill("non-integer {} for randrange()", which));
    }
    // An empty result means the value has no __index__; an error raised inside __index__ leaves
    // through QV_TRY instead.
    if (auto i = QV_TRY(types::index_int(v))) {
        value::value_to_mpz(*i, out);
        return {};
    }
    // Without __index__, int() of the value, which must equal it.
    const Value i = QV_TRY(functions::call_value(functions::builtin_value("int"),
                                                 Args{std::span<const Value>(&v, 1), {}}));
    // The comparison catches a conversion that loses something: Decimal("2.5") becomes 2, which
    // differs, and the string "5" becomes 5, which is not equal to a string. Fraction(6, 2)
    // becomes 3 and is accepted.
    if (!QV_TRY(truthy(QV_TRY(compare_op(ast::CmpOp::Eq, i, v)))))
        return value::raise_error(Exc::ValueError, fill("non-integer {} for randrange()", which));
    value::value_to_mpz(i, out);
    return {};
}

std::string mpz_text(const mpz_t z) {
    // mpz_sizeinbase counts digits only, so two more places hold a minus sign and the terminating
    // zero. Whatever stays unused is cut off by the resize below.
    std::string text(mpz_sizeinbase(z, 10) + 2, '\0');
    mpz_get_str(text.data(), 10, z);
    text.resize(std::strlen(text.c_str()));
    return text;
}

// randrange(start, stop=None, step=1), as CPython 3.11 computes it.
Result<Value> randrange_of(const Value& a, const Value* b, const Value* c) {
    // All the checks in this function come before the draw, so a call that fails on its arguments
    // leaves the generator where it was.
    value::Mpz start, stop, step, width, n, r;
    QV_TRY(range_arg(a, "arg 1", start.z));
    // With one argument, a is really the stop: the result lies in 0 to a - 1. A stop of None is
    // treated like one left out.
    if (!given(b)) {
        if (given(c)) return value::raise_error(Exc::TypeError, "Missing a non-None stop argument");
        if (mpz_sgn(start.z) <= 0)
            return value::raise_error(Exc::ValueError, "empty range for randrange()");
        Twister t = twister();
        random::below_into(t, start.z, r.z);
        return value::int_from_mpz(r.z);
    }
    QV_TRY(range_arg(*b, "stop", stop.z));
    mpz_sub(width.z, stop.z, start.z);
    mpz_set_ui(step.z, 1);
    // Only a null pointer counts as left out here. An explicit None goes on to range_arg, where
    // int() refuses it.
    if (c) QV_TRY(range_arg(*c, "step", step.z));
    // The general formula below would give the same count for step 1; this branch exists for its
    // own error text, which shows start, stop and width.
    if (mpz_cmp_ui(step.z, 1) == 0) {
        if (mpz_sgn(width.z) <= 0)
            return value::raise_error(Exc::ValueError,
                                      fill("empty range for randrange() ({}, {}, {})",
                                           mpz_text(start.z), mpz_text(stop.z), mpz_text(width.z)));
        Twister t = twister();
        random::below_into(t, width.z, r.z);
        mpz_add(r.z, r.z, start.z);
        return value::int_from_mpz(r.z);
    }
    if (mpz_sgn(step.z) == 0)
        return value::raise_error(Exc::ValueError, "zero step for randrange()");
    // n = (width + step -+ 1) // step, floor division.
    mpz_add(n.z, width.z, step.z);
    // Moving one towards zero from the step rounds the count up, so a last partial step still
    // counts. For (0, 10, 3), (10 + 3 - 1) // 3 is 4, for 0, 3, 6 and 9. For (10, 0, -3), (-10 - 3
    // + 1) // -3 is 4, for 10, 7, 4 and 1.
    if (mpz_sgn(step.z) > 0)
        mpz_sub_ui(n.z, n.z, 1);
    else
        mpz_add_ui(n.z, n.z, 1);
    mpz_fdiv_q(n.z, n.z, step.z);
    if (mpz_sgn(n.z) <= 0)
        return value::raise_error(Exc::ValueError, "empty range for randrange()");
    Twister t = twister();
    // The draw picks an index from 0 to n - 1, and start + index * step turns it into the value,
    // so stop itself is never returned.
    random::below_into(t, n.z, r.z);
    mpz_mul(r.z, r.z, step.z);
    mpz_add(r.z, r.z, start.z);
    return value::int_from_mpz(r.z);
}

Result<Value> randrange(const Args& args) {
    static constexpr Signature RANDRANGE{"Random.randrange", "self, start, stop=None, step=1",
                                         Wording::Python};
    const auto out = QV_TRY(bind_method<4>(RANDRANGE, Value(), args));
    return randrange_of(*out[1], out[2], out[3]);
}

// randint(a, b) is randrange(a, b + 1).
Result<Value> randint(const Args& args) {
    static constexpr Signature RANDINT{"Random.randint", "self, a, b", Wording::Python};
    const auto out = QV_TRY(bind_method<3>(RANDINT, Value(), args));
    // The sum uses Python's +, so b may be any type that range_arg can take afterwards; 3.0
    // becomes 4.0 and then 4. With a = 5 and b = 4 the stop is 5 and the width 0, so the
    // empty-range error reports (5, 5, 0).
    const Value stop = QV_TRY(binary_op(ast::Operator::Add, *out[2], Value::from_int(1)));
    return randrange_of(*out[1], &stop, nullptr);
}

// Goes through Python's len(), so a class with __len__ works like a built-in sequence, and its
// errors reach the caller.
Result<std::int64_t> length_of(const Value& v) {
    const Value n = QV_TRY(functions::call_value(functions::builtin_value("len"),
                                                 Args{std::span<const Value>(&v, 1), {}}));
    return n.int_value();
}

Result<Value> choice(const Args& args) {
    static constexpr Signature CHOICE{"Random.choice", "self, seq", Wording::Python};
    const Value& seq = *QV_TRY(bind_method<2>(CHOICE, Value(), args))[1];
    const std::int64_t n = QV_TRY(length_of(seq));
    // Zero must be refused before the draw, because below(n) picks from 0 to n - 1 and has nothing
    // to pick from when n is 0.
    if (n == 0) return value::raise_error(Exc::IndexError, "Cannot choose from an empty sequence");
    const auto i = static_cast<std::int64_t>(twister().below(static_cast<std::uint64_t>(n)));
    return get_item(seq, Value::from_int(i));
}

Result<Value> shuffle(const Args& args) {
    static constexpr Signature SHUFFLE{"Random.shuffle", "self, x", Wording::Python};
    const Value& x = *QV_TRY(bind_method<2>(SHUFFLE, Value(), args))[1];
    const std::int64_t n = QV_TRY(length_of(x));
    // The max keeps a negative length from becoming a huge unsigned charge. The cost is charged
    // before the first swap, so a refusal here leaves x unchanged.
    QV_TRY(charge_items(static_cast<std::uint64_t>(std::max<std::int64_t>(n, 0))));
    // Works from the end down: position i swaps with a j from 0 to i, itself included, and is then
    // final. Three items take below(3) and then below(2); position 0 has no choice left and draws
    // nothing. Reversing the direction would change the order a given seed produces.
    for (std::int64_t i = n - 1; i > 0; --i) {
        const auto j =
            static_cast<std::int64_t>(twister().below(static_cast<std::uint64_t>(i + 1)));
        // Both items are read before either is written, so neither is lost, and j equal to i just
        // writes the item back. The swaps happen in place: an error in one leaves x partly
        // shuffled, and an immutable x of two or more items fails at its first write.
        const Value a = QV_TRY(get_item(x, Value::from_int(i)));
        const Value b = QV_TRY(get_item(x, Value::from_int(j)));
        QV_TRY(set_item(x, Value::from_int(i), b));
        QV_TRY(set_item(x, Value::from_int(j), a));
    }
    return Value::none();
}

// The positions sample(range(n), k) picks, by CPython's two strategies and its size rule.
std::vector<std::int64_t> sample_positions(std::int64_t n, std::int64_t k) {
    // The two strategies use different draws, so this threshold decides the result for a given
    // seed and must match CPython's. For k = 10, log base 4 of 30 is about 2.45, rounded up to 3,
    // so setsize is 21 + 64 = 85. Callers must ensure 0 <= k <= n.
    std::int64_t setsize = 21;
    if (k > 5)
        setsize +=
            static_cast<std::int64_t>(std::pow(4.0, std::ceil(std::log(k * 3.0) / std::log(4.0))));
    Twister t = twister();
    std::vector<std::int64_t> result;
    // The pool has n entries, but n is at most setsize here, which grows in proportion to k, so a
    // huge population never gets a pool.
    if (n <= setsize) {
        std::vector<std::int64_t> pool(static_cast<std::size_t>(n));
        for (std::int64_t i = 0; i < n; ++i) pool[static_cast<std::size_t>(i)] = i;
        for (std::int64_t i = 0; i < k; ++i) {
            const auto j = static_cast<std::size_t>(t.below(static_cast<std::uint64_t>(n - i)));
            result.push_back(pool[j]);
            // The last unpicked position fills the hole, and the next draw covers one place less.
            // With n = 5 and a first j of 1, position 1 is picked, 4 moves into its place, and the
            // next draw is below(4).
            pool[j] = pool[static_cast<std::size_t>(n - i - 1)];
        }
        return result;
    }
    // The set only answers whether a position was taken; the vector keeps the order of the picks.
    // Here n is above setsize, which is itself above k, so a free position remains and the retries
    // can end. Each retry uses up generator output too.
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

constexpr std::string_view SAMPLE_SIZE = "Sample larger than population or is negative";

// isinstance(v, collections.abc.Sequence), the common sequences answered at once.
Result<bool> is_sequence(const Value& v) {
    switch (v.kind()) {
    case Kind::List:
    case Kind::Tuple:
    case Kind::String:
    case Kind::Range: return true;
    default: break;
    }
    // The class is passed as a type value carrying its dotted name. Types outside the switch,
    // bytes among them, take this slower path. The array is named because the call's arguments
    // only refer to it.
    const Value check[] = {v, QV_TRY(value::make_str("collections.abc.Sequence", Kind::Type))};
    return QV_TRY(functions::call_value(functions::builtin_value("isinstance"), Args{check, {}}))
        .bool_value();
}

// sample(population, k, *, counts=None): the population is indexed, never copied whole, so a
// huge range costs only its k picks. With counts, each item stands for as many places as its
// count.
Result<Value> sample(const Args& args) {
    static constexpr Signature SAMPLE{"Random.sample", "self, population, k, *, counts=None",
                                      Wording::Python};
    const auto out = QV_TRY(bind_method<4>(SAMPLE, Value(), args));
    const Value& population = *out[1];
    const Value* counts = out[3];
    if (!QV_TRY(is_sequence(population)))
        return value::raise_error(Exc::TypeError, "Population must be a sequence.  For dicts or "
                                                  "sets, use sorted(d).");
    std::int64_t n = QV_TRY(length_of(population));
    std::vector<std::int64_t> cumulative;
    if (given(counts)) {
        // Running totals turn counts into ranges of places: counts 2, 1, 3 give 2, 3, 6, so item 0
        // owns places 0 and 1, item 1 owns place 2, and item 2 owns places 3 to 5.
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
        // The last total is n itself and need not be searched; a place beyond the remaining totals
        // maps to the last index. With 2, 3 left, place 1 gives item 0, place 2 gives item 1 and
        // place 4 gives item 2. An item with count 0 shares its predecessor's total and is
        // skipped. The total check above has ruled out an empty vector, which pop_back needs.
        cumulative.pop_back();
        n = total;
    }
    // Only an int (of a subclass too) is taken as the count; any other value is compared.
    const Value& k_given = classes::without_body(*out[2]);
    // An empty k_value means that k is not an int, and the branch below then ends the call with an
    // error in each case: 2.0 within range gets the TypeError, -1.0 the ValueError.
    const std::optional<Value> k_value =
        types::detail::is_int_like(k_given) ? QV_TRY(types::index_int(k_given)) : std::nullopt;
    if (!k_value) {
        // CPython checks 0 <= k <= n, then fails making a list of k places.
        const Value zero = Value::from_int(0), size = Value::from_int(n);
        if (!QV_TRY(truthy(QV_TRY(compare_op(ast::CmpOp::LtE, zero, *out[2])))) ||
            !QV_TRY(truthy(QV_TRY(compare_op(ast::CmpOp::LtE, *out[2], size)))))
            return value::raise_error(Exc::ValueError, std::string(SAMPLE_SIZE));
        return value::raise_error(
            Exc::TypeError,
            fill("can't multiply sequence by non-int of type '{}'", value::type_name(*out[2])));
    }
    // A BigInt is mapped to -1 so that the range check refuses it with the same message, whatever
    // its sign.
    const std::int64_t k = k_value->is(Kind::BigInt) ? -1 : k_value->int_value();
    if (k < 0 || k > n) return value::raise_error(Exc::ValueError, std::string(SAMPLE_SIZE));
    // The list and the picks' bookkeeping are refused before a pick is drawn; each pick is an
    // operation.
    QV_TRY(ensure_room(value::LIST_BASE + 2 * value::LIST_SLOT * static_cast<std::uint64_t>(k)));
    QV_TRY(charge_items(static_cast<std::uint64_t>(k)));
    std::vector<Value> result;
    result.reserve(static_cast<std::size_t>(k));
    // All positions are drawn before the first item is fetched, so a failing item lookup does not
    // give the draws back.
    for (std::int64_t j : sample_positions(n, k)) {
        // With counts the place maps to the item whose cumulative count first passes it.
        if (given(counts))
            j = std::upper_bound(cumulative.begin(), cumulative.end(), j) - cumulative.begin();
        result.push_back(QV_TRY(get_item(population, Value::from_int(j))));
    }
    return value::make_list(std::move(result));
}

Result<Value> uniform(const Args& args) {
    static constexpr Signature UNIFORM{"Random.uniform", "self, a, b", Wording::Python};
    const auto out = QV_TRY(bind_method<3>(UNIFORM, Value(), args));
    const Value& a = *out[1];
    // The width is computed before the draw, so operands that cannot be subtracted use up no
    // random number. The bounds may be in either order: from 10 to 2 the width is -8, and a draw
    // of 0.25 gives 8.
    const Value width = QV_TRY(binary_op(ast::Operator::Sub, *out[2], a));
    const Value r = Value::from_float(twister().random());
    return binary_op(ast::Operator::Add, a, QV_TRY(binary_op(ast::Operator::Mult, width, r)));
}

// gauss(mu=0.0, sigma=1.0): Box and Muller's pair of values, the second one kept for the next
// call, as CPython's gauss keeps it. It is kept after the generator's words, where seeding
// the generator drops it.
Result<Value> gauss(const Args& args) {
    static constexpr Signature GAUSS{"Random.gauss", "self, mu=0.0, sigma=1.0", Wording::Python};
    const auto out = QV_TRY(bind_method<3>(GAUSS, Value(), args));
    Twister t = twister();
    std::vector<std::uint32_t>& words = module_words();
    double z;
    // The length is the flag: N + 1 entries are the words and the position, N + 3 mean that a
    // value is waiting in the last two, high half first. Shrinking the vector again makes sure
    // that each kept value is used once.
    if (words.size() == N + 3) {
        z = std::bit_cast<double>(std::uint64_t{words[N + 1]} << 32 | words[N + 2]);
        words.resize(N + 1);
    } else {
        // The angle is drawn before the radius, in separate statements, since swapping the two
        // draws would change the results for a given seed. In the radius, 1.0 - random() is above
        // 0 and at most 1, so the logarithm is never taken of zero.
        const double x2pi = t.random() * 2.0 * M_PI;
        const double g2rad = std::sqrt(-2.0 * std::log(1.0 - t.random()));
        z = std::cos(x2pi) * g2rad;
        const auto kept = std::bit_cast<std::uint64_t>(std::sin(x2pi) * g2rad);
        words.resize(N + 3);
        words[N + 1] = static_cast<std::uint32_t>(kept >> 32);
        words[N + 2] = static_cast<std::uint32_t>(kept);
    }
    // mu + z * sigma, as Python computes it for any operands.
    const Value mu = out[1] ? *out[1] : Value::from_float(0.0);
    const Value sigma = out[2] ? *out[2] : Value::from_float(1.0);
    // z is already spent at this point, so an operand that fails in this arithmetic still moves
    // the generator on.
    const Value scaled = QV_TRY(binary_op(ast::Operator::Mult, Value::from_float(z), sigma));
    return binary_op(ast::Operator::Add, mu, scaled);
}

// getstate(): (3, the 624 words and the position, the value gauss keeps or None).
Result<Value> getstate(const Args& args) {
    static constexpr Signature GETSTATE{"Random.getstate", "self", Wording::Python};
    // The binding is done only to refuse unexpected arguments; its result is not needed.
    QV_TRY(bind_method<1>(GETSTATE, Value(), args));
    const std::vector<std::uint32_t>& words = module_words();
    Value kept = Value::none();
    // Uses gauss's length test and bit layout but leaves the value in place, so taking the state
    // does not alter what gauss returns next.
    if (words.size() == N + 3)
        kept = Value::from_float(
            std::bit_cast<double>(std::uint64_t{words[N + 1]} << 32 | words[N + 2]));
    return value::make_tuple({Value::from_int(3), QV_TRY(random::state_tuple(words)), kept});
}

// setstate(state): a state getstate gave (version 3, or CPython's version 2).
Result<Value> setstate(const Args& args) {
    static constexpr Signature SETSTATE{"Random.setstate", "self, state", Wording::Python};
    const Value& st = *QV_TRY(bind_method<2>(SETSTATE, Value(), args))[1];
    // The version is read by index before the state is unpacked, so an unsupported version is
    // reported even if the number of parts is wrong as well.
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
    // The words are assembled aside and stored at the end, so a bad part leaves the current state
    // running.
    std::vector<std::uint32_t> words = QV_TRY(random::words_of_state(parts[1]));
    if (!parts[2].is_none()) {
        const double kept = QV_TRY(float_arg(parts[2]));
        // The halves go in high first, behind the words and the position, because gauss recognises
        // a waiting value by the length and reads it in this order.
        const auto bits = std::bit_cast<std::uint64_t>(kept);
        words.push_back(static_cast<std::uint32_t>(bits >> 32));
        words.push_back(static_cast<std::uint32_t>(bits));
    }
    state::current().random_state = std::move(words);
    return Value::none();
}

// The distributions of random.Random, bound to an instance that draws from the interpreter's
// own generator, so the module's functions draw exactly as CPython's do.
const library::LibrarySource DISTRIBUTIONS_SOURCE = R"(
from random import Random, random as _random, getrandbits as _getrandbits


class _ModuleRandom(Random):
    def __init__(self):
        pass

    def random(self):
        return _random()

    def getrandbits(self, k):
        return _getrandbits(k)


_inst = _ModuleRandom()
functions = {name: getattr(_inst, name) for name in (
    'choices', 'triangular', 'normalvariate', 'lognormvariate', 'expovariate', 'paretovariate',
    'weibullvariate', 'randbytes', 'vonmisesvariate', 'gammavariate', 'betavariate')}
)";

// Each name gets its own plain function for the table. A call goes to the bound method of _inst,
// whose random and getrandbits lead back to the functions above and so to module_words.
// _ModuleRandom's empty __init__ keeps the making of _inst from seeding anything.
template <const char* NAME>
Result<Value> distribution(const Args& args) {
    static const library::LibraryKey KEY{"random.functions"};
    const Value table = QV_TRY(library::library_definition(KEY, "functions", DISTRIBUTIONS_SOURCE));
    // The arguments pass through untouched, so keywords, defaults and argument errors are those of
    // the Python method.
    return functions::call_value(*QV_TRY(library::library_name(table, NAME)), args);
}

// The name is stored in an array of its own because a string literal cannot be a template
// argument, while the address of a static array can. For choices this makes choices_NAME and
// choices_ENTRY.
#define QV_DISTRIBUTION(NAME)                                                                      \
    constexpr char NAME##_NAME[] = #NAME;                                                          \
    constexpr Function NAME##_ENTRY = {{"random", #NAME}, distribution<NAME##_NAME>};

// A distribution must be listed in three places: here, in the functions table of the Python
// source, and as an _ENTRY in RANDOM_FUNCTIONS.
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
    {{"random", "_mt_seed"}, random_mt_seed, {}, true},
    {{"random", "_mt_random"}, random_mt_random, {}, true},
    {{"random", "_mt_getrandbits"}, random_mt_getrandbits, {}, true},
    {{"random", "_mt_getstate"}, random_mt_getstate, {}, true},
    {{"random", "_mt_setstate"}, random_mt_setstate, {}, true},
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

// The Python source of the distributions imports Random, random and getrandbits from this same
// module, so those names must stay available for the distributions to work.
const Module RANDOM_MODULE{"random", RANDOM_FUNCTIONS, random_class};

} // namespace quorvane::eval::modules::random

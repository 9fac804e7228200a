// random.Random and random.SystemRandom. Random is written in the sandboxed language as
// CPython's random.py writes it, so a subclass that overrides random() or getrandbits() is
// used as CPython uses it; its generator is CPython's Mersenne Twister, whose words each
// instance keeps as a bytes attribute (a snapshot carries them, a copy draws on its own).
//
// The sandbox has no entropy source: SystemRandom draws from the interpreter's own generator
// (the one random.random() uses), ignores seed() and has no state, as CPython's has none.
#include <bit>
#include <cstring>

#include "eval/api/core.hpp"
#include "eval/modules/library/library_source.hpp"
#include "eval/modules/modules.hpp"
#include "eval/modules/random/random_class.hpp"
#include "eval/modules/random/random_twister.hpp"
#include "objects/bytes_object.hpp"
#include "objects/class_object.hpp"
#include "runtime/state.hpp"

namespace quorvane::eval::modules::random {

namespace {

// The numbers come from two overridable methods, random() and getrandbits(), and the rest of the
// class draws through them. Both pass to the _mt_ primitives below, which keep the generator's
// words on the instance. __init__() sets gauss_next again after seed(), because an overriding
// seed() may not set it and gauss() reads it. gauss() makes its values in pairs and keeps the
// second there, so the state holds it and seeding drops it. The py delimiter is needed, since the
// text contains a bracket followed by a double quote, which would end a plain raw string.
const library::LibrarySource RANDOM_SOURCE = R"py(
import math
from bisect import bisect_right
from collections.abc import Sequence
from itertools import accumulate, repeat
from operator import index as _index
from random import _mt_seed, _mt_random, _mt_getrandbits, _mt_getstate, _mt_setstate


# An integer argument of randrange: through __index__, else an int() equal to it, as
# CPython 3.11 still accepts.
def _range_int(value, which):
    try:
        return _index(value)
    except TypeError:
        result = int(value)
        if result != value:
            raise ValueError("non-integer %s for randrange()" % which)
        return result


class Random:
    VERSION = 3

    def __init__(self, x=None):
        self.seed(x)
        self.gauss_next = None

    def seed(self, a=None, version=2):
        if version == 1 and isinstance(a, (str, bytes)):
            a = a.decode('latin-1') if isinstance(a, bytes) else a
            x = ord(a[0]) << 7 if a else 0
            for c in map(ord, a):
                x = ((1000003 * x) ^ c) & 0xFFFFFFFFFFFFFFFF
            x ^= len(a)
            a = -2 if x == -1 else x
        elif version == 2 and isinstance(a, (str, bytes, bytearray)):
            pass
        elif not isinstance(a, (type(None), int, float, str, bytes, bytearray)):
            raise TypeError('The only supported seed types are: None,\n'
                            'int, float, str, bytes, and bytearray.')
        elif not isinstance(a, (type(None), int)):
            # The generator seeds any other value by its hash, read as unsigned.
            a = hash(a) & 0xFFFFFFFFFFFFFFFF
        _mt_seed(self, a)
        self.gauss_next = None

    # The generator's own methods, whose argument mistakes read as CPython's C methods do.
    def random(self, *args, **kwargs):
        return _mt_random(self, *args, **kwargs)

    def getrandbits(self, *args, **kwargs):
        return _mt_getrandbits(self, *args, **kwargs)

    def getstate(self):
        return self.VERSION, _mt_getstate(self), self.gauss_next

    def setstate(self, state):
        version = state[0]
        if version == 3:
            version, internalstate, self.gauss_next = state
            _mt_setstate(self, internalstate)
        elif version == 2:
            version, internalstate, self.gauss_next = state
            try:
                internalstate = tuple(x % (2 ** 32) for x in internalstate)
            except ValueError as e:
                raise TypeError from e
            _mt_setstate(self, internalstate)
        else:
            raise ValueError("state with version %s passed to "
                             "Random.setstate() of version %s" %
                             (version, self.VERSION))

    def __init_subclass__(cls, /, **kwargs):
        # The nearest class that defines one of them decides how integers are drawn.
        for c in cls.mro():
            names = vars(c)
            if '_randbelow' in names:
                break
            if 'getrandbits' in names:
                cls._randbelow = cls._randbelow_with_getrandbits
                break
            if 'random' in names:
                cls._randbelow = cls._randbelow_without_getrandbits
                break

    def _randbelow_with_getrandbits(self, n):
        getrandbits = self.getrandbits
        k = n.bit_length()
        r = getrandbits(k)
        while r >= n:
            r = getrandbits(k)
        return r

    def _randbelow_without_getrandbits(self, n, maxsize=1 << 53):
        random = self.random
        if n >= maxsize:
            return math.floor(random() * n)
        rem = maxsize % n
        limit = (maxsize - rem) / maxsize
        r = random()
        while r >= limit:
            r = random()
        return math.floor(r * maxsize) % n

    _randbelow = _randbelow_with_getrandbits

    def randbytes(self, n):
        return self.getrandbits(n * 8).to_bytes(n, 'little')

    def randrange(self, start, stop=None, step=1):
        istart = _range_int(start, "arg 1")
        if stop is None:
            if step != 1 or type(step) is not int:
                raise TypeError('Missing a non-None stop argument')
            if istart > 0:
                return self._randbelow(istart)
            raise ValueError("empty range for randrange()")
        istop = _range_int(stop, "stop")
        width = istop - istart
        istep = _range_int(step, "step")
        if istep == 1:
            if width > 0:
                return istart + self._randbelow(width)
            raise ValueError("empty range for randrange() (%d, %d, %d)" % (istart, istop, width))
        if istep > 0:
            n = (width + istep - 1) // istep
        elif istep < 0:
            n = (width + istep + 1) // istep
        else:
            raise ValueError("zero step for randrange()")
        if n <= 0:
            raise ValueError("empty range for randrange()")
        return istart + istep * self._randbelow(n)

    def randint(self, a, b):
        return self.randrange(a, b + 1)

    def choice(self, seq):
        if not len(seq):
            raise IndexError('Cannot choose from an empty sequence')
        return seq[self._randbelow(len(seq))]

    def shuffle(self, x):
        randbelow = self._randbelow
        for i in reversed(range(1, len(x))):
            j = randbelow(i + 1)
            x[i], x[j] = x[j], x[i]

    def sample(self, population, k, *, counts=None):
        if not isinstance(population, Sequence):
            raise TypeError("Population must be a sequence.  "
                            "For dicts or sets, use sorted(d).")
        n = len(population)
        if counts is not None:
            cum_counts = list(accumulate(counts))
            if len(cum_counts) != n:
                raise ValueError('The number of counts does not match the population')
            total = cum_counts.pop()
            if not isinstance(total, int):
                raise TypeError('Counts must be integers')
            if total <= 0:
                raise ValueError('Total of counts must be greater than zero')
            selections = self.sample(range(total), k=k)
            return [population[bisect_right(cum_counts, s)] for s in selections]
        randbelow = self._randbelow
        if not 0 <= k <= n:
            raise ValueError("Sample larger than population or is negative")
        result = [None] * k
        setsize = 21
        if k > 5:
            setsize += 4 ** math.ceil(math.log(k * 3, 4))
        if n <= setsize:
            pool = list(population)
            for i in range(k):
                j = randbelow(n - i)
                result[i] = pool[j]
                pool[j] = pool[n - i - 1]
        else:
            selected = set()
            for i in range(k):
                j = randbelow(n)
                while j in selected:
                    j = randbelow(n)
                selected.add(j)
                result[i] = population[j]
        return result

    def choices(self, population, weights=None, *, cum_weights=None, k=1):
        random = self.random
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

    def uniform(self, a, b):
        return a + (b - a) * self.random()

    def triangular(self, low=0.0, high=1.0, mode=None):
        u = self.random()
        try:
            c = 0.5 if mode is None else (mode - low) / (high - low)
        except ZeroDivisionError:
            return low
        if u > c:
            u = 1.0 - u
            c = 1.0 - c
            low, high = high, low
        return low + (high - low) * math.sqrt(u * c)

    def normalvariate(self, mu=0.0, sigma=1.0):
        # Kinderman and Monahan's ratio of uniforms.
        random = self.random
        while True:
            u1 = random()
            u2 = 1.0 - random()
            z = 4 * math.exp(-0.5) / math.sqrt(2.0) * (u1 - 0.5) / u2
            zz = z * z / 4.0
            if zz <= -math.log(u2):
                break
        return mu + z * sigma

    def gauss(self, mu=0.0, sigma=1.0):
        random = self.random
        z = self.gauss_next
        self.gauss_next = None
        if z is None:
            x2pi = random() * (2.0 * math.pi)
            g2rad = math.sqrt(-2.0 * math.log(1.0 - random()))
            z = math.cos(x2pi) * g2rad
            self.gauss_next = math.sin(x2pi) * g2rad
        return mu + z * sigma

    def lognormvariate(self, mu, sigma):
        return math.exp(self.normalvariate(mu, sigma))

    def expovariate(self, lambd):
        return -math.log(1.0 - self.random()) / lambd

    def vonmisesvariate(self, mu, kappa):
        random = self.random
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

    def gammavariate(self, alpha, beta):
        if alpha <= 0.0 or beta <= 0.0:
            raise ValueError('gammavariate: alpha and beta must be > 0.0')
        random = self.random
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
        elif alpha == 1.0:
            return -math.log(1.0 - random()) * beta
        else:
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

    def betavariate(self, alpha, beta):
        y = self.gammavariate(alpha, 1.0)
        if y:
            return y / (y + self.gammavariate(beta, 1.0))
        return 0.0

    def paretovariate(self, alpha):
        u = 1.0 - self.random()
        return u ** (-1.0 / alpha)

    def weibullvariate(self, alpha, beta):
        u = 1.0 - self.random()
        return alpha * (-math.log(u)) ** (1.0 / beta)
)py";

// Here random() and getrandbits() go to the module's own functions, so the inherited methods work
// without any words on the instance. seed() must accept whatever it is given and do nothing,
// because the inherited __init__() calls it. As both drawing methods are defined here,
// __init_subclass__() settles on the variant that uses getrandbits(). This literal has no
// delimiter, so a bracket directly followed by a double quote in the Python text would end it
// early.
const library::LibrarySource SYSTEM_RANDOM_SOURCE = R"(
from random import Random, random as _random, getrandbits as _getrandbits


class SystemRandom(Random):
    def random(self):
        return _random()

    def getrandbits(self, k):
        if k < 0:
            raise ValueError('number of bits must be non-negative')
        return _getrandbits(k)

    def randbytes(self, n):
        return _getrandbits(n * 8).to_bytes(n, 'little')

    def seed(self, *args, **kwds):
        return None

    def _notimplemented(self, *args, **kwds):
        raise NotImplementedError('System entropy source does not have state.')

    getstate = setstate = _notimplemented
)";

// load() and store() share this size: N words and one more, at 4 bytes each. If it changes, words
// kept under the old size no longer match and load() falls back to a fresh generator.
constexpr std::size_t WORD_BYTES = (random::N + 1) * 4;

// The symbol is interned on each call, not held in a static, because the symbol table belongs to
// the current interpreter state.
Symbol words_name() {
    return state::current().symbols.intern("_mt_words");
}

// The receiver of a generator primitive: a Random instance.
Result<value::InstanceObject*> receiver(std::string_view method, const Value& self) {
    // The test is on the kind and not on the class, so instances of subclasses pass too. The
    // pointer refers to the caller's object, which lets store() change it in place.
    if (self.is(Kind::Instance)) return self.as<value::InstanceObject>();
    return value::raise_error(Exc::TypeError,
                              fill("descriptor '{}' for 'Random' objects doesn't apply to a '{}' "
                                   "object",
                                   method, value::type_name(self)));
}

// The words of an instance; an instance that was never seeded has a fresh generator's. The
// bytes hold them least significant byte first.
std::vector<std::uint32_t> load(const value::InstanceObject& inst) {
    // The words are an ordinary attribute of the instance, so Python code can remove or replace
    // them; what is found has to be checked before it is used.
    const Value* kept = inst.attrs.find(words_name());
    // A missing attribute, one that is not bytes, and bytes of the wrong length are treated alike.
    // The length test also protects the copy below, which reads exactly WORD_BYTES bytes.
    if (!kept || !kept->is(Kind::Bytes) || value::bytes_view(*kept).size() != WORD_BYTES)
        return random::default_words();
    // The vector starts out as zeros, which the big-endian branch relies on when it ORs bytes into
    // the words.
    std::vector<std::uint32_t> words(random::N + 1);
    // The view points into the kept bytes object and copies nothing; it is used only before the
    // function returns.
    const std::string_view b = value::bytes_view(*kept);
    // The choice is made at compile time. On a little-endian machine the memory layout of the
    // words is already the stored one, so a plain copy gives the same result as the loop.
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(words.data(), b.data(), WORD_BYTES);
    } else {
        // Byte i belongs to word i / 4 at bit 8 * (i % 4), so byte 5 is bits 8 to 15 of word 1.
        // The cast to unsigned char keeps bytes from 0x80 up from counting as negative.
        for (std::size_t i = 0; i < WORD_BYTES; ++i)
            words[i / 4] |= std::uint32_t{static_cast<unsigned char>(b[i])} << (8 * (i % 4));
    }
    // The caller gets its own copy: drawing from it does not change the instance until store() is
    // called.
    return words;
}

// This is the counterpart of load() and must write the same layout. The vector has to hold at
// least N + 1 words, as WORD_BYTES bytes are read from it.
Result<void> store(value::InstanceObject& inst, const std::vector<std::uint32_t>& words) {
    // The string gets its full size first, since both branches write into existing bytes and do
    // not append.
    std::string b(WORD_BYTES, '\0');
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(b.data(), words.data(), WORD_BYTES);
    } else {
        // The cast keeps the low 8 bits of the shifted word: for 0x01020304, bytes 0 to 3 become
        // 04, 03, 02, 01.
        for (std::size_t i = 0; i < WORD_BYTES; ++i)
            b[i] = static_cast<char>(words[i / 4] >> (8 * (i % 4)));
    }
    // A new bytes object replaces the old one on each draw. As the old object is not altered, an
    // instance that shares it, such as a shallow copy, keeps its own position in the sequence.
    return value::instance_set_attr(inst, words_name(), QV_TRY(value::make_bytes(b)));
}

// The arguments after the receiver, as the C method `sig` reads them.
Result<void> method_args(const Signature& sig, const Args& args) {
    // At least one positional argument must be present, or subspan(1) is out of range; callers
    // make sure of it with their first check. Leaving out the receiver makes the counts in a
    // message those of the method the user called.
    return check(sig, Args{args.positional.subspan(1), args.keywords});
}

} // namespace

// The Python seed() has already turned floats and version 1 text into integers, so the second
// argument is None, an integer, or text or bytes for version 2.
Result<Value> random_mt_seed(const Args& args) {
    QV_TRY(check({"_mt_seed", 2, 2, Wording::Expected}, args));
    value::InstanceObject* inst = QV_TRY(receiver("seed", args.positional[0]));
    std::vector<std::uint32_t> words;
    // Seeding fills a separate vector. If it fails, the function returns before store() and the
    // instance keeps the words it had.
    QV_TRY(random::seed_words(words, args.positional[1]));
    QV_TRY(store(*inst, words));
    return Value::none();
}

// A draw has three steps: load the words, advance them, store them. Without the last one, each
// call would return the same number.
Result<Value> random_mt_random(const Args& args) {
    // This check looks only at the receiver. Keywords are left out and the maximum of -1 sets no
    // upper limit, so that surplus arguments are reported by the second check under the name
    // Random.random and not under the private one.
    QV_TRY(check({"_mt_random", 1, -1, Wording::Expected}, Args{args.positional, {}}));
    value::InstanceObject* inst = QV_TRY(receiver("random", args.positional[0]));
    QV_TRY(method_args({"Random.random", 0, 0, Wording::Exact}, args));
    std::vector<std::uint32_t> words = load(*inst);
    // The temporary Twister works on the local vector and advances it, which is why words is
    // stored afterwards.
    const double r = random::Twister(words).random();
    QV_TRY(store(*inst, words));
    return Value::from_float(r);
}

Result<Value> random_mt_getrandbits(const Args& args) {
    QV_TRY(check({"_mt_getrandbits", 1, -1, Wording::Expected}, Args{args.positional, {}}));
    value::InstanceObject* inst = QV_TRY(receiver("getrandbits", args.positional[0]));
    // The argument count is settled here, before positional[1] is read below.
    QV_TRY(method_args({"Random.getrandbits", 1, 1, Wording::Exact}, args));
    std::vector<std::uint32_t> words = load(*inst);
    // A bad bit count leaves through QV_TRY before anything is stored, so a failed call does not
    // use up any of the sequence.
    Value bits = QV_TRY(random::getrandbits_words(words, args.positional[1]));
    QV_TRY(store(*inst, words));
    return bits;
}

// This gives only the middle part of the Python state; getstate() puts the version before it and
// gauss_next after it. An instance without kept words reports those of a fresh generator.
Result<Value> random_mt_getstate(const Args& args) {
    QV_TRY(check({"_mt_getstate", 1, 1, Wording::Expected}, args));
    value::InstanceObject* inst = QV_TRY(receiver("getstate", args.positional[0]));
    return random::state_tuple(load(*inst));
}

Result<Value> random_mt_setstate(const Args& args) {
    QV_TRY(check({"_mt_setstate", 2, 2, Wording::Expected}, args));
    value::InstanceObject* inst = QV_TRY(receiver("setstate", args.positional[0]));
    // The inner QV_TRY runs first: the tuple is converted and checked in full before store() is
    // called, so a malformed state leaves the present words alone.
    QV_TRY(store(*inst, QV_TRY(random::words_of_state(args.positional[1]))));
    return Value::none();
}

// The classes are offered by name, and an empty optional means the name is neither of them. The
// source of SystemRandom imports Random from the random module, so asking for it needs the first
// class as well.
Result<std::optional<Value>> random_class(std::string_view name) {
    // Each class has a key of its own because each has its own source, so Random can be used
    // without SystemRandom being defined.
    static const library::LibraryKey RANDOM{"random.Random"}, SYSTEM_RANDOM{"random.SystemRandom"};
    if (name == "Random") return library::library_definition(RANDOM, "Random", RANDOM_SOURCE);
    if (name == "SystemRandom")
        return library::library_definition(SYSTEM_RANDOM, "SystemRandom", SYSTEM_RANDOM_SOURCE);
    return std::nullopt;
}

} // namespace quorvane::eval::modules::random

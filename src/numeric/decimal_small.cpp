#include "numeric/decimal_small.hpp"

#include <algorithm>
#include <array>
#include <bit>

#include "numeric/bigint_gmp.hpp"
#include "numeric/decimal_core.hpp"
#include "objects/number_objects.hpp"

namespace quorvane::decimal::small {

namespace {

using types::ArithOp;
using u128 = unsigned __int128;
using value::DecimalKind;
using value::DecimalObject;

// Coefficients and aligned operands stay below 10^38, so a sum of two never passes 128 bits.
constexpr int MAX_DIGITS = 38;
// Exponents stay far inside 64 bits, so sums and differences of two cannot overflow.
constexpr std::int64_t MAX_EXP = std::int64_t{1} << 61;

constexpr std::array<u128, MAX_DIGITS + 1> POW10 = [] {
    std::array<u128, MAX_DIGITS + 1> p{};
    p[0] = 1;
    for (int i = 1; i <= MAX_DIGITS; ++i) p[i] = p[i - 1] * 10;
    return p;
}();

// Decimal digits of x (1 for 0), at most 39.
int digits(u128 x) {
    const auto high = static_cast<std::uint64_t>(x >> 64);
    const int bits = high ? 128 - std::countl_zero(high)
                          : 64 - std::countl_zero(static_cast<std::uint64_t>(x) | 1);
    const int t = (bits * 1233) >> 12;
    return t - (x < POW10[t]) + 1;
}

// q = a / b and r = a % b, by words when b fits in one: the high word first, then the
// remainder and the low word, whose quotient fits in a word.
void divide(u128 a, u128 b, u128& q, u128& r) {
    if ((b >> 64) != 0) {
        q = a / b;
        r = a % b;
        return;
    }
    const auto y = static_cast<std::uint64_t>(b);
    const auto high = static_cast<std::uint64_t>(a >> 64);
    const auto low = static_cast<std::uint64_t>(a);
    if (high == 0) {
        q = low / y;
        r = low % y;
        return;
    }
#if defined(__x86_64__)
    std::uint64_t q_low, rest = high % y;
    asm("divq %[y]" : "=a"(q_low), "+d"(rest) : [y] "rm"(y), "a"(low));
    q = static_cast<u128>(high / y) << 64 | q_low;
    r = rest;
#else
    q = a / b;
    r = a % b;
#endif
}

// A finite value: ±coef × 10^exp.
struct Num {
    u128 coef = 0;
    std::int64_t exp = 0;
    bool neg = false;
};

// The magnitude and sign of an Int or a BigInt of at most two limbs.
bool load_int(const Value& v, u128& magnitude, bool& neg) {
    if (v.is(Kind::Int)) {
        const std::int64_t i = v.int_value();
        neg = i < 0;
        const auto u = static_cast<std::uint64_t>(i);
        magnitude = neg ? std::uint64_t{0} - u : u;
        return true;
    }
    if (!v.is(Kind::BigInt)) return false;
    const __mpz_struct* z = value::bigint_mpz(v);
    const int size = z->_mp_size < 0 ? -z->_mp_size : z->_mp_size;
    static_assert(sizeof(mp_limb_t) == 8);
    if (size > 2) return false;
    neg = z->_mp_size < 0;
    magnitude = size == 0 ? 0 : z->_mp_d[0];
    if (size == 2) magnitude |= static_cast<u128>(z->_mp_d[1]) << 64;
    return true;
}

bool load(const Value& v, Num& n) {
    switch (v.kind()) {
    case Kind::Decimal: {
        const auto* o = v.as<DecimalObject>();
        if (o->decimal_kind != DecimalKind::Normal && o->decimal_kind != DecimalKind::NegZero)
            return false;
        if (o->scale > MAX_EXP || o->scale < -MAX_EXP) return false;
        if (!load_int(o->coefficient, n.coef, n.neg)) return false;
        n.neg = n.neg || o->decimal_kind == DecimalKind::NegZero;
        n.exp = -o->scale;
        break;
    }
    case Kind::Bool:
        n.coef = v.bool_value() ? 1 : 0;
        n.neg = false;
        n.exp = 0;
        break;
    case Kind::Int:
    case Kind::BigInt:
        if (!load_int(v, n.coef, n.neg)) return false;
        n.exp = 0;
        break;
    default: return false;
    }
    return n.coef < POW10[MAX_DIGITS];
}

// coef × 10^k within MAX_DIGITS digits; false when it would pass them.
bool scaled(u128 coef, std::int64_t k, u128& out) {
    if (coef == 0) {
        out = 0;
        return true;
    }
    if (k > MAX_DIGITS || digits(coef) + k > MAX_DIGITS) return false;
    out = coef * POW10[k];
    return true;
}

// Whether the kept digits `q` of a number of sign `neg` go up by one when nonzero digits were
// dropped; `half` orders the dropped part against one half of the last kept unit.
bool rounds_up(u128 q, bool neg, int half, Rounding r) {
    switch (r) {
    case Rounding::Up: return true;
    case Rounding::Down: return false;
    case Rounding::Ceiling: return !neg;
    case Rounding::Floor: return neg;
    case Rounding::HalfUp: return half >= 0;
    case Rounding::HalfDown: return half > 0;
    case Rounding::HalfEven: return half > 0 || (half == 0 && (q & 1) != 0);
    case Rounding::ZeroFiveUp: {
        const auto last = static_cast<unsigned>(q % 10);
        return last == 0 || last == 5;
    }
    }
    return false;
}

// Drops the `drop` (> 0) lowest digits, rounding by the mode; answers whether a nonzero digit
// was dropped.
bool round_off(Num& d, std::int64_t drop, Rounding r) {
    u128 q = 0, rem = d.coef;
    int half = -1; // the dropped part against one half of the last kept unit
    if (drop <= MAX_DIGITS) {
        const u128 p = POW10[drop];
        divide(d.coef, p, q, rem);
        const u128 twice = rem * 2;
        half = (twice > p) - (twice < p);
    }
    d.exp += drop;
    d.coef = q;
    if (rem == 0) return false;
    if (rounds_up(q, d.neg, half, r)) d.coef += 1;
    return true;
}

// Rounds to the context's precision as the general arithmetic does; false for a result that
// is subnormal, overflows or is clamped, which the general arithmetic treats.
bool finalize(Num& d, const DecimalContext& c, std::uint32_t& met) {
    const std::int64_t etiny = c.emin - c.prec + 1;
    const std::int64_t top = c.clamp ? c.emax - c.prec + 1 : c.emax;
    if (d.coef == 0) return d.exp >= etiny && d.exp <= top;
    std::int64_t n = digits(d.coef);
    if (d.exp + n - 1 < c.emin) return false;
    if (n > c.prec) {
        met |= signals::ROUNDED;
        if (round_off(d, n - c.prec, c.rounding)) met |= signals::INEXACT;
        if (d.coef == POW10[c.prec]) {
            d.coef /= 10;
            d.exp += 1;
        }
        n = c.prec;
    }
    return d.exp + n - 1 <= c.emax && d.exp <= top;
}

Result<Value> store(const Num& d) {
    Value coefficient;
    if (d.coef <= static_cast<u128>(INT64_MAX)) {
        const auto i = static_cast<std::int64_t>(d.coef);
        coefficient = Value::from_int(d.neg ? -i : i);
    } else {
        const auto i = static_cast<__int128>(d.coef);
        coefficient = QV_TRY(value::int_from_i128(d.neg ? -i : i));
    }
    return value::make_decimal(std::move(coefficient), -d.exp,
                               d.coef == 0 && d.neg ? DecimalKind::NegZero : DecimalKind::Normal);
}

// The result once its conditions are recorded and the trapped ones raised.
Result<Value> settled(const Num& d, const DecimalContext& c, std::uint32_t met) {
    core::status() = met;
    if (met) QV_TRY(raise_signals(c, met));
    return store(d);
}

std::optional<Result<Value>> finish(Num& d, const DecimalContext& c, std::uint32_t met = 0) {
    if (!finalize(d, c, met) || d.coef >= POW10[MAX_DIGITS]) return std::nullopt;
    return settled(d, c, met);
}

// Products of two coefficients and dividends scaled past 128 bits: four limbs, low first,
// below 10^76.
constexpr int WIDE = 4;
constexpr int MAX_WIDE_DIGITS = 76;
using Wide = std::array<mp_limb_t, WIDE>;
static_assert(sizeof(mp_limb_t) == 8);

constexpr std::array<Wide, MAX_WIDE_DIGITS + 1> WIDE_POW10 = [] {
    std::array<Wide, MAX_WIDE_DIGITS + 1> p{};
    p[0][0] = 1;
    for (int i = 1; i <= MAX_WIDE_DIGITS; ++i) {
        u128 carry = 0;
        for (int j = 0; j < WIDE; ++j) {
            const u128 t = static_cast<u128>(p[i - 1][j]) * 10 + carry;
            p[i][j] = static_cast<mp_limb_t>(t);
            carry = t >> 64;
        }
    }
    return p;
}();

// The number of limbs without the high zero ones.
mp_size_t size_of(const mp_limb_t* w, mp_size_t n) {
    while (n > 0 && w[n - 1] == 0) --n;
    return n;
}

// Decimal digits of a nonzero wide value.
int wide_digits(const Wide& w) {
    const mp_size_t n = size_of(w.data(), WIDE);
    const int bits = static_cast<int>(64 * (n - 1)) + 64 - std::countl_zero(w[n - 1]);
    const int t = (bits * 1233) >> 12;
    return t - (mpn_cmp(w.data(), WIDE_POW10[t].data(), WIDE) < 0) + 1;
}

// coef × 10^k, false when it would pass MAX_WIDE_DIGITS digits.
bool wide_scaled(u128 coef, std::int64_t k, Wide& out) {
    if (coef == 0 || k > MAX_WIDE_DIGITS || digits(coef) + k > MAX_WIDE_DIGITS) return false;
    const mp_limb_t c[2] = {static_cast<mp_limb_t>(coef), static_cast<mp_limb_t>(coef >> 64)};
    const mp_size_t cn = size_of(c, 2);
    const mp_size_t pn = size_of(WIDE_POW10[k].data(), WIDE);
    mp_limb_t product[WIDE + 2] = {};
    if (pn >= cn)
        mpn_mul(product, WIDE_POW10[k].data(), pn, c, cn);
    else
        mpn_mul(product, c, cn, WIDE_POW10[k].data(), pn);
    std::copy_n(product, WIDE, out.begin());
    return true;
}

// The nonzero wide value w × 10^exp rounded to the precision into `out` (the kept digits fit in
// 128 bits); false for what the general arithmetic treats: a precision past 38 digits, a
// subnormal result.
bool round_wide(const Wide& w, std::int64_t exp, bool neg, const DecimalContext& c, Num& out,
                std::uint32_t& met) {
    const std::int64_t n = wide_digits(w);
    if (n <= MAX_DIGITS) {
        out = Num{static_cast<u128>(w[1]) << 64 | w[0], exp, neg};
        return true;
    }
    if (c.prec > MAX_DIGITS || exp + n - 1 < c.emin) return false;
    const std::int64_t drop = n - c.prec;
    const mp_limb_t* p = WIDE_POW10[drop].data();
    const mp_size_t pn = size_of(p, WIDE);
    const mp_size_t wn = size_of(w.data(), WIDE);
    mp_limb_t q[WIDE + 1] = {}, r[WIDE] = {}, twice[WIDE] = {};
    mpn_tdiv_qr(q, r, 0, w.data(), wn, p, pn);
    const u128 kept = static_cast<u128>(q[1]) << 64 | q[0];
    out = Num{kept, exp + drop, neg};
    met |= signals::ROUNDED;
    if (size_of(r, pn) == 0) return true;
    met |= signals::INEXACT;
    const mp_limb_t carry = mpn_lshift(twice, r, pn, 1);
    const int half = carry ? 1 : mpn_cmp(twice, p, pn);
    if (rounds_up(kept, neg, (half > 0) - (half < 0), c.rounding)) out.coef += 1;
    if (out.coef == POW10[c.prec]) {
        out.coef /= 10;
        out.exp += 1;
    }
    return true;
}

std::optional<Result<Value>> add(const Num& a, const Num& b, bool subtract,
                                 const DecimalContext& c) {
    const bool b_neg = b.neg != subtract;
    const bool a_first = a.exp >= b.exp;
    const Num& hi = a_first ? a : b;
    const Num& lo = a_first ? b : a;
    const bool hi_neg = a_first ? a.neg : b_neg;
    const bool lo_neg = a_first ? b_neg : a.neg;
    std::int64_t lo_exp = lo.exp;
    std::uint32_t met = 0;
    if (hi.coef != 0) {
        const std::int64_t nhi = digits(hi.coef);
        if (lo.coef == 0) {
            const std::int64_t pad = nhi < c.prec ? c.prec - nhi : 0;
            if (lo_exp < hi.exp - pad) {
                lo_exp = hi.exp - pad;
                met |= signals::ROUNDED;
            }
        } else if (lo.exp + digits(lo.coef) - 1 <
                   hi.exp + std::min<std::int64_t>(-1, nhi - c.prec - 2)) {
            // Far below the result's last digit: the general arithmetic stands in a token.
            return std::nullopt;
        }
    }
    u128 x;
    if (!scaled(hi.coef, hi.exp - lo_exp, x)) return std::nullopt;
    Num out;
    out.exp = std::min(lo_exp, hi.exp);
    if (hi_neg == lo_neg) {
        out.coef = x + lo.coef;
        out.neg = hi_neg;
    } else if (x >= lo.coef) {
        out.coef = x - lo.coef;
        out.neg = hi_neg;
    } else {
        out.coef = lo.coef - x;
        out.neg = lo_neg;
    }
    if (out.coef == 0)
        out.neg = (a.neg && b_neg) || (c.rounding == Rounding::Floor && a.neg != b_neg);
    return finish(out, c, met);
}

std::optional<Result<Value>> multiply(const Num& a, const Num& b, const DecimalContext& c) {
    Num out;
    out.exp = a.exp + b.exp;
    out.neg = a.neg != b.neg;
    if (!__builtin_mul_overflow(a.coef, b.coef, &out.coef)) return finish(out, c);
    Wide w;
    std::uint32_t met = 0;
    const mp_limb_t x[2] = {static_cast<mp_limb_t>(a.coef), static_cast<mp_limb_t>(a.coef >> 64)};
    const mp_limb_t y[2] = {static_cast<mp_limb_t>(b.coef), static_cast<mp_limb_t>(b.coef >> 64)};
    mpn_mul_n(w.data(), x, y, 2);
    if (!round_wide(w, out.exp, out.neg, c, out, met)) return std::nullopt;
    return finish(out, c, met);
}

std::optional<Result<Value>> true_divide(const Num& a, const Num& b, const DecimalContext& c) {
    if (b.coef == 0) return std::nullopt;
    Num out;
    out.neg = a.neg != b.neg;
    const std::int64_t ideal = a.exp - b.exp;
    if (a.coef == 0) {
        out.exp = ideal;
        return finish(out, c);
    }
    const std::int64_t na = digits(a.coef);
    const std::int64_t nb = digits(b.coef);
    std::int64_t shift = c.prec + 1 + nb - na;
    if (shift < 0) shift = 0;
    u128 num, rem;
    if (scaled(a.coef, shift, num)) {
        divide(num, b.coef, out.coef, rem);
    } else {
        // The dividend past 128 bits: divided by limbs; the quotient has about prec digits.
        Wide wide;
        if (!wide_scaled(a.coef, shift, wide)) return std::nullopt;
        const mp_limb_t d[2] = {static_cast<mp_limb_t>(b.coef),
                                static_cast<mp_limb_t>(b.coef >> 64)};
        const mp_size_t dn = size_of(d, 2);
        const mp_size_t wn = size_of(wide.data(), WIDE);
        mp_limb_t q[WIDE + 1] = {}, r[2] = {};
        mpn_tdiv_qr(q, r, 0, wide.data(), wn, d, dn);
        if (q[2] != 0 || q[3] != 0) return std::nullopt;
        out.coef = static_cast<u128>(q[1]) << 64 | q[0];
        rem = static_cast<u128>(r[1]) << 64 | r[0];
        if (out.coef >= POW10[MAX_DIGITS]) return std::nullopt;
    }
    out.exp = ideal - shift;
    if (rem != 0) {
        // A sticky last digit: the quotient is inexact.
        if (out.coef >= POW10[MAX_DIGITS - 1]) return std::nullopt;
        out.coef = out.coef * 10 + 1;
        out.exp -= 1;
    } else {
        while (out.exp < ideal && out.coef % 10 == 0) {
            out.coef /= 10;
            out.exp += 1;
        }
    }
    return finish(out, c);
}

// a // b (`quotient`) or a % b, b nonzero.
std::optional<Result<Value>> divide_integer(const Num& a, const Num& b, bool quotient,
                                            const DecimalContext& c) {
    if (b.coef == 0) return std::nullopt;
    const std::int64_t adj_a = a.coef == 0 ? 0 : a.exp + digits(a.coef) - 1;
    const std::int64_t adj_b = b.exp + digits(b.coef) - 1;
    const std::int64_t m = std::min(a.exp, b.exp);
    u128 q = 0, r = 0;
    if (a.coef == 0 || adj_a < adj_b) {
        if (!scaled(a.coef, a.exp - m, r)) return std::nullopt;
    } else {
        if (adj_a - adj_b > c.prec) return std::nullopt;
        u128 x, y;
        if (!scaled(a.coef, a.exp - m, x) || !scaled(b.coef, b.exp - m, y)) return std::nullopt;
        divide(x, y, q, r);
        if (digits(q) > c.prec) return std::nullopt;
    }
    if (quotient) return settled(Num{q, 0, a.neg != b.neg}, c, 0);
    Num out{r, m, a.neg};
    return finish(out, c);
}

int sign_of(const Num& n) {
    if (n.coef == 0) return 0;
    return n.neg ? -1 : 1;
}

} // namespace

std::optional<Result<Value>> from_text(std::string_view text) {
    // Short ASCII text of sign, digits, one point and an exponent, with no white space or
    // underscores; what has more than 38 significant digits is the general parser's.
    if (text.size() > 64) return std::nullopt;
    std::size_t i = 0;
    Num d;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) d.neg = text[i++] == '-';
    int significant = 0;
    bool any_digit = false, point = false;
    std::int64_t fraction_digits = 0;
    for (; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch >= '0' && ch <= '9') {
            any_digit = true;
            if (point) ++fraction_digits;
            if (significant == 0 && ch == '0') continue;
            if (++significant > MAX_DIGITS) return std::nullopt;
            d.coef = d.coef * 10 + static_cast<unsigned>(ch - '0');
        } else if (ch == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!any_digit) return std::nullopt;
    std::int64_t exponent = 0;
    if (i < text.size()) {
        if (text[i] != 'e' && text[i] != 'E') return std::nullopt;
        ++i;
        bool negative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
        if (i == text.size() || text.size() - i > 18) return std::nullopt;
        for (; i < text.size(); ++i) {
            if (text[i] < '0' || text[i] > '9') return std::nullopt;
            exponent = exponent * 10 + (text[i] - '0');
        }
        if (negative) exponent = -exponent;
    }
    d.exp = exponent - fraction_digits;
    return settled(d, DecimalContext{}, 0);
}

std::optional<Result<Value>> binary(ArithOp op, const Value& a, const Value& b,
                                    const DecimalContext& c) {
    Num x, y;
    if (!load(a, x) || !load(b, y)) return std::nullopt;
    switch (op) {
    case ArithOp::Add: return add(x, y, false, c);
    case ArithOp::Sub: return add(x, y, true, c);
    case ArithOp::Mul: return multiply(x, y, c);
    case ArithOp::TrueDiv: return true_divide(x, y, c);
    case ArithOp::FloorDiv: return divide_integer(x, y, true, c);
    case ArithOp::Mod: return divide_integer(x, y, false, c);
    default: return std::nullopt;
    }
}

std::optional<int> compare(const Value& a, const Value& b) {
    Num x, y;
    if (!load(a, x) || !load(b, y)) return std::nullopt;
    const int sa = sign_of(x), sb = sign_of(y);
    if (sa != sb) return sa < sb ? -1 : 1;
    if (sa == 0) return 0;
    const std::int64_t ax = x.exp + digits(x.coef) - 1;
    const std::int64_t ay = y.exp + digits(y.coef) - 1;
    int m;
    if (ax != ay) {
        m = ax < ay ? -1 : 1;
    } else {
        // Equal adjusted exponents: the exponents differ by less than 38.
        const std::int64_t e = std::min(x.exp, y.exp);
        const u128 cx = x.coef * POW10[x.exp - e];
        const u128 cy = y.coef * POW10[y.exp - e];
        m = (cx > cy) - (cx < cy);
    }
    return sa < 0 ? -m : m;
}

std::optional<Result<Value>> quantize(const Value& xv, const Value& ev, Rounding rounding,
                                      const DecimalContext& c) {
    Num x, e;
    if (!load(xv, x) || !load(ev, e)) return std::nullopt;
    const std::int64_t target = e.exp;
    if (target > c.emax || target < c.emin - c.prec + 1) return std::nullopt;
    // Clamped exponents are the general arithmetic's.
    if (c.clamp && target > c.emax - c.prec + 1) return std::nullopt;
    if (x.coef == 0) {
        x.exp = target;
        return settled(x, c, 0);
    }
    if (x.exp + digits(x.coef) - 1 - target + 1 > c.prec) return std::nullopt;
    std::uint32_t met = 0;
    if (x.exp < target) {
        met |= signals::ROUNDED;
        if (round_off(x, target - x.exp, rounding)) met |= signals::INEXACT;
    } else {
        if (!scaled(x.coef, x.exp - target, x.coef)) return std::nullopt;
        x.exp = target;
    }
    if (digits(x.coef) > c.prec) return std::nullopt;
    // Results past the exponent limits, subnormal ones included, are the general arithmetic's.
    const std::int64_t adjusted = x.exp + digits(x.coef) - 1;
    if (x.coef != 0 && (adjusted > c.emax || adjusted < c.emin)) return std::nullopt;
    return settled(x, c, met);
}

} // namespace quorvane::decimal::small

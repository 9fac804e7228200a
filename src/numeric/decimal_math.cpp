// e^x, ln x, log10 x and x ** y for non-integral y, correctly rounded as CPython's decimal
// module rounds them: each is computed in fixed point (an integer N standing for N / 10^w)
// with a bound on its error, and the precision grows until both ends of the bound round to
// the same decimal (Ziv's strategy; rounding is monotone, so the true value rounds alike).
#include <cmath>

#include "numeric/decimal_core.hpp"

namespace quorvane::decimal::core {

using value::Mpz;

namespace {

// The precision stops growing here; a value this hard to round is a tie that no precision
// decides, and its nearest approximation is taken.
constexpr int MAX_REFINEMENTS = 12;

void pow10(mpz_t out, std::int64_t k) {
    mpz_ui_pow_ui(out, 10, static_cast<unsigned long>(k));
}

// Digits of a non-negative count.
std::int64_t digits_of(std::uint64_t n) {
    std::int64_t d = 1;
    while (n >= 10) {
        n /= 10;
        ++d;
    }
    return d;
}

// How many times a series argument at scale s is halved (exp) or square-rooted (ln) first:
// about sqrt(s), so that long precisions need few terms. Each step doubles the error, which
// `reduction_guard` more digits absorb.
unsigned long reductions(std::int64_t s) {
    if (s < 400) return 0;
    Mpz r;
    mpz_set_si(r.z, s);
    mpz_sqrt(r.z, r.z);
    return mpz_get_ui(r.z);
}
std::int64_t reduction_guard(unsigned long k) {
    return static_cast<std::int64_t>(k * 3 / 10) + 2;
}

// N = d × 10^w, truncated toward zero, signed. The caller bounds d.exp + w.
void to_fixed(const Dec& d, std::int64_t w, mpz_t out) {
    mpz_set(out, d.coef.z);
    const std::int64_t shift = d.exp + w;
    if (shift > 0) {
        Mpz p;
        pow10(p.z, shift);
        mpz_mul(out, out, p.z);
    } else if (shift < 0) {
        if (-shift > digit_count(d.coef.z)) {
            mpz_set_ui(out, 0);
        } else {
            Mpz p;
            pow10(p.z, -shift);
            mpz_tdiv_q(out, out, p.z);
        }
    }
    if (d.neg) mpz_neg(out, out);
}

// atanh(1/q) at scale w: the sum of 1 / ((2k + 1) q^(2k+1)); error below one ulp per term.
Result<void> atanh_inverse(unsigned long q, std::int64_t w, mpz_t out) {
    Mpz term, part;
    pow10(term.z, w);
    mpz_tdiv_q_ui(term.z, term.z, q);
    mpz_set_ui(out, 0);
    for (unsigned long k = 0; mpz_sgn(term.z) != 0; ++k) {
        QV_TRY(digit_work(w, true));
        mpz_tdiv_q_ui(part.z, term.z, 2 * k + 1);
        mpz_add(out, out, part.z);
        mpz_tdiv_q_ui(term.z, term.z, q * q);
    }
    return {};
}

// ln 2 = 2 atanh(1/3) and ln 10 = 3 ln 2 + 2 atanh(1/9), to within one ulp at scale w.
Result<void> ln2_ln10(std::int64_t w, mpz_t ln2, mpz_t ln10) {
    const std::int64_t g = 6;
    Mpz a, b, p;
    QV_TRY(atanh_inverse(3, w + g, a.z));
    QV_TRY(atanh_inverse(9, w + g, b.z));
    pow10(p.z, g);
    mpz_mul_2exp(a.z, a.z, 1);
    mpz_mul_2exp(b.z, b.z, 1);
    mpz_mul_ui(ln10, a.z, 3);
    mpz_add(ln10, ln10, b.z);
    mpz_tdiv_q(ln10, ln10, p.z);
    mpz_tdiv_q(ln2, a.z, p.z);
    return {};
}

// ln x of a positive finite x to within two ulps at scale w: x = m × 10^adj with m in [1, 10),
// m halved into [0.75, 1.5), then ln m = 2 atanh((m - 1) / (m + 1)).
Result<void> ln_fixed(const Dec& x, std::int64_t w, mpz_t out) {
    const std::int64_t adj = adjusted(x);
    const std::uint64_t mag = adj < 0 ? 0 - static_cast<std::uint64_t>(adj) : adj;
    const unsigned long roots = reductions(w);
    const std::int64_t g =
        digits_of(mag) + digits_of(static_cast<std::uint64_t>(w)) + 4 + reduction_guard(roots);
    const std::int64_t s = w + g;
    Dec m;
    assign(m, x);
    m.neg = false;
    m.exp -= adj;
    Mpz n, one, ln2, ln10;
    to_fixed(m, s, n.z);
    pow10(one.z, s);
    unsigned halvings = 0;
    Mpz three_halves;
    mpz_mul_ui(three_halves.z, one.z, 3);
    for (;;) {
        Mpz twice;
        mpz_mul_2exp(twice.z, n.z, 1);
        if (mpz_cmp(twice.z, three_halves.z) < 0) break;
        mpz_tdiv_q_2exp(n.z, n.z, 1);
        ++halvings;
    }
    // ln m = 2^roots ln(m^(1/2^roots)), the root close to 1.
    for (unsigned long i = 0; i < roots; ++i) {
        QV_TRY(digit_work(2 * s));
        mpz_mul(n.z, n.z, one.z);
        mpz_sqrt(n.z, n.z);
    }
    Mpz z, z2, term, part, sum, num, den;
    mpz_sub(num.z, n.z, one.z);
    mpz_mul(num.z, num.z, one.z);
    mpz_add(den.z, n.z, one.z);
    mpz_tdiv_q(z.z, num.z, den.z);
    mpz_mul(z2.z, z.z, z.z);
    mpz_tdiv_q(z2.z, z2.z, one.z);
    mpz_set(term.z, z.z);
    for (unsigned long k = 0; mpz_sgn(term.z) != 0; ++k) {
        QV_TRY(digit_work(s));
        mpz_tdiv_q_ui(part.z, term.z, 2 * k + 1);
        mpz_add(sum.z, sum.z, part.z);
        mpz_mul(term.z, term.z, z2.z);
        mpz_tdiv_q(term.z, term.z, one.z);
    }
    mpz_mul_2exp(sum.z, sum.z, 1 + roots);
    QV_TRY(ln2_ln10(s, ln2.z, ln10.z));
    mpz_addmul_ui(sum.z, ln2.z, halvings);
    if (adj >= 0)
        mpz_addmul_ui(sum.z, ln10.z, static_cast<unsigned long>(adj));
    else
        mpz_submul_ui(sum.z, ln10.z, static_cast<unsigned long>(mag));
    Mpz p;
    pow10(p.z, g);
    mpz_tdiv_q(out, sum.z, p.z);
    return {};
}

// e^t for t at scale w (|t| below 10^8): t = k ln 10 + r with r in [0, ln 10), e^r by its
// series. `m` gets e^r at scale w to within two ulps, so e^t = m × 10^(k - w).
Result<void> exp_fixed(const mpz_t t, std::int64_t w, mpz_t m, std::int64_t& k) {
    // Guard digits: k ln 10 loses up to |k| < 10^8 ulps, the series a few ulps per term.
    const unsigned long halvings = reductions(w);
    const std::int64_t g =
        16 + digits_of(static_cast<std::uint64_t>(w)) + reduction_guard(halvings);
    const std::int64_t s = w + g;
    Mpz ln2, ln10, r, p, q;
    QV_TRY(ln2_ln10(s, ln2.z, ln10.z));
    pow10(p.z, g);
    mpz_mul(r.z, t, p.z);
    mpz_fdiv_q(q.z, r.z, ln10.z);
    if (!mpz_fits_slong_p(q.z)) {
        // Far past every exponent limit: only the sign of k matters.
        k = mpz_sgn(q.z) * (std::int64_t{1} << 62);
        mpz_set_ui(m, 1);
        return {};
    }
    k = mpz_get_si(q.z);
    mpz_submul(r.z, q.z, ln10.z);
    // e^r = (e^(r / 2^halvings))^(2^halvings).
    mpz_tdiv_q_2exp(r.z, r.z, halvings);
    Mpz one, term, sum;
    pow10(one.z, s);
    mpz_set(term.z, one.z);
    mpz_set(sum.z, one.z);
    for (unsigned long n = 1; mpz_sgn(term.z) != 0; ++n) {
        QV_TRY(digit_work(s));
        mpz_mul(term.z, term.z, r.z);
        mpz_tdiv_q(term.z, term.z, one.z);
        mpz_tdiv_q_ui(term.z, term.z, n);
        mpz_add(sum.z, sum.z, term.z);
    }
    for (unsigned long i = 0; i < halvings; ++i) {
        QV_TRY(digit_work(s));
        mpz_mul(sum.z, sum.z, sum.z);
        mpz_tdiv_q(sum.z, sum.z, one.z);
    }
    mpz_tdiv_q(m, sum.z, p.z);
    return {};
}

// Rounds a value known to lie strictly between (n - e) and (n + e) × 10^exp (magnitudes, sign
// `neg`); false when the two ends round apart (or the bound reaches zero), so more digits are
// needed. `last` takes n's own rounding instead.
Result<bool> round_between(const mpz_t n, unsigned long e, std::int64_t exp, bool neg,
                           const DecimalContext& c, bool last, Dec& out) {
    Dec lo, hi;
    lo.neg = hi.neg = neg;
    lo.exp = hi.exp = exp;
    if (last) {
        mpz_set(out.coef.z, n);
        out.special = Special::Finite;
        out.neg = neg;
        out.exp = exp;
        QV_TRY(finalize(out, c));
        return true;
    }
    if (mpz_cmp_ui(n, e) <= 0) return false;
    mpz_sub_ui(lo.coef.z, n, e);
    mpz_add_ui(hi.coef.z, n, e);
    // Trial roundings: their conditions count only once the two ends agree.
    DecimalContext trial = c;
    trial.tentative = true;
    const std::uint32_t before = status();
    status() = 0;
    QV_TRY(finalize(lo, trial));
    QV_TRY(finalize(hi, trial));
    const std::uint32_t met = status();
    status() = before;
    if (lo.special != hi.special || lo.exp != hi.exp || mpz_cmp(lo.coef.z, hi.coef.z) != 0)
        return false;
    assign(out, lo);
    QV_TRY(signal_at(c, met | signals::INEXACT | signals::ROUNDED));
    return true;
}

// A positive value far below the smallest subnormal: rounds as any such value does.
Result<void> underflow(const DecimalContext& c, Dec& out) {
    out.special = Special::Finite;
    out.neg = false;
    mpz_set_ui(out.coef.z, 1);
    out.exp = c.emin - c.prec - 3;
    return finalize(out, c);
}

// e^t for a fixed-point t at scale w whose error is at most `t_err` ulps.
Result<bool> exp_round(const mpz_t t, std::int64_t w, unsigned long t_err, const DecimalContext& c,
                       bool last, Dec& out) {
    Mpz m;
    std::int64_t k;
    QV_TRY(exp_fixed(t, w, m.z, k));
    if (k > c.emax + 1) {
        QV_TRY(overflow(c, out, false));
        return true;
    }
    if (k < c.emin - c.prec - 2) {
        QV_TRY(underflow(c, out));
        return true;
    }
    // m < 11 at scale w, so an error of t_err ulps in t moves m by at most 11 t_err + 2.
    return round_between(m.z, 11 * t_err + 3, k - w, false, c, last, out);
}

DecimalContext half_even(const DecimalContext& c) {
    DecimalContext h = c;
    h.rounding = Rounding::HalfEven;
    return h;
}

// log10 |x| of a finite nonzero x, as a float.
double log10_estimate(const Dec& x) {
    long e2;
    const double d = mpz_get_d_2exp(&e2, x.coef.z);
    return std::log10(d) + static_cast<double>(e2) * 0.30102999566398120 +
           static_cast<double>(x.exp);
}

bool is_one(const Dec& x) {
    if (x.neg || !x.finite() || x.exp > 0) return false;
    Dec one;
    mpz_set_ui(one.coef.z, 1);
    const auto order = compare_dec(x, one);
    return order && *order == 0;
}

void set_finite(Dec& d, long coef, std::int64_t exp, bool neg) {
    d.special = Special::Finite;
    d.neg = neg;
    mpz_set_si(d.coef.z, coef);
    d.exp = exp;
}

// The shared cases of ln and log10; true when `out` is the answer.
Result<bool> log_special(const Dec& x, const DecimalContext& c, Dec& out) {
    if (QV_TRY(take_nan(c, out, x))) return true;
    if (x.is_zero()) {
        set_special(out, Special::Inf, true);
        return true;
    }
    if (x.neg) {
        QV_TRY(invalid(c, out));
        return true;
    }
    if (x.special == Special::Inf) {
        set_special(out, Special::Inf, false);
        return true;
    }
    return false;
}

} // namespace

Result<void> exp(const Dec& x, const DecimalContext& c0, Dec& out) {
    const DecimalContext c = half_even(c0);
    if (QV_TRY(take_nan(c, out, x))) return {};
    if (x.special == Special::Inf) {
        if (x.neg)
            set_finite(out, 0, 0, false);
        else
            set_special(out, Special::Inf, false);
        return {};
    }
    if (x.is_zero()) {
        set_finite(out, 1, 0, false);
        return {};
    }
    const std::int64_t adj = adjusted(x);
    if (adj >= 8) {
        if (!x.neg) return overflow(c, out, false);
        return underflow(c, out);
    }
    if (adj < -(c.prec + 3)) {
        // e^x lies strictly between 1 and 1 + 2x, closer to 1 than any rounding can tell.
        QV_TRY(room_for_digits(static_cast<std::uint64_t>(c.prec) + 4));
        Dec near;
        near.neg = false;
        pow10(near.coef.z, c.prec + 4);
        if (x.neg)
            mpz_sub_ui(near.coef.z, near.coef.z, 1);
        else
            mpz_add_ui(near.coef.z, near.coef.z, 1);
        near.exp = -(c.prec + 4);
        assign(out, near);
        return finalize(out, c);
    }
    std::int64_t w = c.prec + 6;
    for (int i = 0;; ++i, w *= 2) {
        QV_TRY(room_for_digits(static_cast<std::uint64_t>(3 * w + 40)));
        Mpz t;
        to_fixed(x, w, t.z);
        if (QV_TRY(exp_round(t.z, w, 1, c, i == MAX_REFINEMENTS, out))) return {};
    }
}

Result<void> ln(const Dec& x, const DecimalContext& c0, Dec& out) {
    const DecimalContext c = half_even(c0);
    if (QV_TRY(log_special(x, c, out))) return {};
    if (is_one(x)) {
        set_finite(out, 0, 0, false);
        return {};
    }
    std::int64_t w = c.prec + 6;
    for (int i = 0;; ++i, w *= 2) {
        QV_TRY(room_for_digits(static_cast<std::uint64_t>(3 * w + 40)));
        Mpz n;
        QV_TRY(ln_fixed(x, w, n.z));
        const bool neg = mpz_sgn(n.z) < 0;
        mpz_abs(n.z, n.z);
        if (QV_TRY(round_between(n.z, 2, -w, neg, c, i == MAX_REFINEMENTS, out))) return {};
    }
}

Result<void> log10(const Dec& x, const DecimalContext& c0, Dec& out) {
    const DecimalContext c = half_even(c0);
    if (QV_TRY(log_special(x, c, out))) return {};
    // A power of ten has an exact integer logarithm.
    Dec t;
    assign(t, x);
    while (mpz_divisible_ui_p(t.coef.z, 10)) {
        mpz_divexact_ui(t.coef.z, t.coef.z, 10);
        t.exp += 1;
    }
    if (mpz_cmp_ui(t.coef.z, 1) == 0) {
        out.special = Special::Finite;
        out.neg = t.exp < 0;
        mpz_set_si(out.coef.z, t.exp);
        mpz_abs(out.coef.z, out.coef.z);
        out.exp = 0;
        return finalize(out, c);
    }
    std::int64_t w = c.prec + 6;
    for (int i = 0;; ++i, w *= 2) {
        QV_TRY(room_for_digits(static_cast<std::uint64_t>(3 * w + 40)));
        Mpz n, ln2, ln10;
        QV_TRY(ln_fixed(x, w + 2, n.z));
        QV_TRY(ln2_ln10(w + 2, ln2.z, ln10.z));
        Mpz one;
        pow10(one.z, w + 2);
        mpz_mul(n.z, n.z, one.z);
        mpz_tdiv_q(n.z, n.z, ln10.z);
        const bool neg = mpz_sgn(n.z) < 0;
        mpz_abs(n.z, n.z);
        if (QV_TRY(round_between(n.z, 4, -(w + 2), neg, c, i == MAX_REFINEMENTS, out))) return {};
    }
}

Result<void> power_fractional(const Dec& x, const Dec& y, const DecimalContext& c, Dec& out) {
    if (x.neg && !x.is_zero()) return invalid(c, out);
    if (x.is_zero() || x.special == Special::Inf) {
        const bool grows = (x.special == Special::Inf) != y.neg;
        if (grows)
            set_special(out, Special::Inf, false);
        else
            set_finite(out, 0, 0, false);
        return {};
    }
    // The far ranges are decided from a float estimate of log10 |y ln x| before any digit is
    // built; what the estimate misses near x = 1 the exponent check of exp_round catches.
    const std::int64_t xa = adjusted(x);
    const std::int64_t ya = adjusted(y);
    Dec one;
    mpz_set_ui(one.coef.z, 1);
    const bool grows = (compare_dec(x, one).value_or(0) > 0) != y.neg;
    if (std::log10(std::fabs(log10_estimate(x)) * 2.302585092994046) + log10_estimate(y) > 7.5) {
        if (grows) return overflow(c, out, false);
        return underflow(c, out);
    }
    const std::int64_t yi = ya >= 0 ? ya + 1 : 0;
    const std::uint64_t xmag = xa < 0 ? 0 - static_cast<std::uint64_t>(xa) : xa;
    std::int64_t w = c.prec + 6;
    for (int i = 0;; ++i, w *= 2) {
        const std::int64_t s = w + yi + 3 + digits_of(xmag + 1);
        QV_TRY(room_for_digits(static_cast<std::uint64_t>(3 * s + 40)));
        Mpz lx, yf, t, p;
        QV_TRY(ln_fixed(x, s, lx.z));
        to_fixed(y, s, yf.z);
        mpz_mul(t.z, lx.z, yf.z);
        pow10(p.z, 2 * s - w);
        mpz_tdiv_q(t.z, t.z, p.z);
        if (QV_TRY(exp_round(t.z, w, 4, c, i == MAX_REFINEMENTS, out))) return {};
    }
}

} // namespace quorvane::decimal::core

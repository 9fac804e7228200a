// The exact integer functions of math on GMP integers: gcd, lcm, isqrt, factorial, comb and
// perm. Results are bounded by max_int_bits; factorial, comb and perm estimate the size of
// their result first and refuse one past the bound before computing it.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

#include "eval/api/core.hpp"
#include "eval/iterate.hpp"
#include "eval/modules/math/math_support.hpp"
#include "numeric/bigint_gmp.hpp"
#include "numeric/bigint_work.hpp"
#include "types/support.hpp"

namespace quorvane::eval::modules::math {

namespace {

// An integer argument through __index__ (TypeError "'{}' object cannot be interpreted as an
// integer").
Result<void> integer(const Value& v, mpz_t out) {
    const Value i = QV_TRY(int_arg(v));
    value::value_to_mpz(i, out);
    return {};
}

Result<Value> limited(mpz_t z) {
    return value::int_from_mpz_limited(z, types::detail::max_int_bits());
}

EvalError too_many_bits() {
    return value::raise_new(Exc::OverflowError, fill("int exceeds max_int_bits limit ({} bits)",
                                                     types::detail::max_int_bits()));
}

// The work of a product tree whose result has `bits` bits (factorial, comb, perm), or of the
// Newton steps of a square root of an operand that size: a few balanced products of its halves,
// charged before GMP runs it.
Result<void> charge_product_tree(double bits) {
    const auto half = static_cast<std::uint64_t>(std::max(bits, 0.0) / 2);
    return value::charge_work_time(4 * value::mul_work_ns(half, half));
}

// log2 of a positive integer.
double log2_of(const mpz_t z) {
    long e = 0;
    const double m = mpz_get_d_2exp(&e, z);
    return std::log2(m) + static_cast<double>(e);
}

Result<Value> fold(std::string_view name, const Args& args, bool lcm) {
    QV_TRY(check(Signature::any_positional(name), args));
    value::Mpz acc, x;
    mpz_set_ui(acc.z, lcm ? 1 : 0);
    for (const Value& v : args.positional) {
        QV_TRY(integer(v, x.z));
        // Each step is linear in the size of what it folds: one operation per 64 limbs, so
        // many arguments folded into a huge lcm are charged as they go.
        QV_TRY(charge_items(1 + (mpz_size(acc.z) + mpz_size(x.z)) / 64));
        if (lcm) {
            if (mpz_sizeinbase(acc.z, 2) + mpz_sizeinbase(x.z, 2) >
                types::detail::max_int_bits() + 1) {
                value::Mpz trial;
                mpz_lcm(trial.z, acc.z, x.z);
                if (mpz_sizeinbase(trial.z, 2) > types::detail::max_int_bits())
                    return fail(too_many_bits());
                mpz_swap(acc.z, trial.z);
            } else {
                mpz_lcm(acc.z, acc.z, x.z);
            }
        } else {
            // A gcd of two long operands runs as some sixteen products of their size.
            const std::uint64_t small = std::min(mpz_sizeinbase(acc.z, 2), mpz_sizeinbase(x.z, 2));
            QV_TRY(value::charge_work_time(16 * value::mul_work_ns(small, small)));
            mpz_gcd(acc.z, acc.z, x.z);
        }
    }
    return limited(acc.z);
}

// The n and k of comb and perm: both read through __index__ before either sign is checked
// ("{} must be a non-negative integer").
Result<void> n_and_k(const Value& n_given, const Value& k_given, mpz_t n, mpz_t k) {
    QV_TRY(integer(n_given, n));
    QV_TRY(integer(k_given, k));
    for (const auto& [z, which] : {std::pair{n, "n"}, std::pair{k, "k"}})
        if (mpz_sgn(z) < 0)
            return value::raise_error(Exc::ValueError,
                                      fill("{} must be a non-negative integer", which));
    return {};
}

// The count of factors of comb and perm, which must fit a C long long as CPython's loop count
// does (OverflowError "{} must not exceed 9223372036854775807").
Result<void> factor_count(const mpz_t k, std::string_view which) {
    if (mpz_fits_slong_p(k)) return {};
    return value::raise_error(Exc::OverflowError,
                              fill("{} must not exceed 9223372036854775807", which));
}

} // namespace

Result<Value> math_gcd(const Args& args) {
    // Ints of 64 bits, the common arguments, fold without GMP, charged as fold charges them:
    // one operation each. INT64_MIN, whose magnitude needs 64 bits, takes the general road.
    if (args.keywords.empty()) {
        std::uint64_t acc = 0;
        for (const Value& v : args.positional) {
            if (!v.is(Kind::Int) || v.int_value() == INT64_MIN)
                return fold("math.gcd", args, false);
            acc = std::gcd(acc, static_cast<std::uint64_t>(std::abs(v.int_value())));
        }
        QV_TRY(charge_items(args.positional.size()));
        return Value::from_int(static_cast<std::int64_t>(acc));
    }
    return fold("math.gcd", args, false);
}

Result<Value> math_lcm(const Args& args) {
    return fold("math.lcm", args, true);
}

Result<Value> math_isqrt(const Args& args) {
    QV_TRY(check({"math.isqrt", 1, 1, Wording::Exact}, args));
    // An int of 64 bits that is not negative: the floor of the double root, corrected by one
    // either way, is exact (its work is below any charge).
    if (const Value& v = args.positional[0]; v.is(Kind::Int) && v.int_value() >= 0) {
        const auto n = static_cast<std::uint64_t>(v.int_value());
        auto r = static_cast<std::uint64_t>(std::sqrt(static_cast<double>(n)));
        while (r > 0 && (r > UINT32_MAX || r * r > n)) --r;
        while (r + 1 <= UINT32_MAX && (r + 1) * (r + 1) <= n) ++r;
        return Value::from_int(static_cast<std::int64_t>(r));
    }
    value::Mpz n;
    QV_TRY(integer(args.positional[0], n.z));
    if (mpz_sgn(n.z) < 0)
        return value::raise_error(Exc::ValueError, "isqrt() argument must be nonnegative");
    QV_TRY(charge_product_tree(static_cast<double>(mpz_sizeinbase(n.z, 2))));
    mpz_sqrt(n.z, n.z);
    return value::int_from_mpz(n.z);
}

Result<Value> math_factorial(const Args& args) {
    QV_TRY(check({"math.factorial", 1, 1, Wording::Exact}, args));
    value::Mpz n;
    QV_TRY(integer(args.positional[0], n.z));
    if (mpz_sgn(n.z) < 0)
        return value::raise_error(Exc::ValueError, "factorial() not defined for negative values");
    if (!mpz_fits_slong_p(n.z))
        return value::raise_error(Exc::OverflowError,
                                  "factorial() argument should not exceed 9223372036854775807");
    const unsigned long k = mpz_get_ui(n.z);
    // log2 n! = lgamma(n + 1) / ln 2.
    const double bits = std::lgamma(static_cast<double>(k) + 1.0) / std::numbers::ln2;
    if (bits > static_cast<double>(types::detail::max_int_bits()) + 1.0)
        return fail(too_many_bits());
    QV_TRY(charge_product_tree(bits));
    mpz_fac_ui(n.z, k);
    return limited(n.z);
}

// comb(n, k): n! / (k! (n - k)!), 0 for k > n.
Result<Value> math_comb(const Args& args) {
    QV_TRY(check({"math.comb", 2, 2, Wording::Expected}, args));
    value::Mpz n, k, r;
    QV_TRY(n_and_k(args.positional[0], args.positional[1], n.z, k.z));
    if (mpz_cmp(k.z, n.z) > 0) return Value::from_int(0);
    mpz_sub(r.z, n.z, k.z);
    if (mpz_cmp(r.z, k.z) < 0) mpz_swap(r.z, k.z);
    QV_TRY(factor_count(k.z, "min(n - k, k)"));
    if (mpz_sgn(k.z) == 0) return Value::from_int(1);
    // With k <= n / 2 the result has at least k log2(n / k) bits.
    const double bits = mpz_get_d(k.z) * (log2_of(n.z) - log2_of(k.z));
    if (bits > static_cast<double>(types::detail::max_int_bits()) + 1.0)
        return fail(too_many_bits());
    QV_TRY(charge_product_tree(bits));
    mpz_bin_ui(r.z, n.z, mpz_get_ui(k.z));
    return limited(r.z);
}

// perm(n, k=None): n! / (n - k)!, 0 for k > n.
Result<Value> math_perm(const Args& args) {
    QV_TRY(check({"math.perm", 1, 2, Wording::Expected}, args));
    // Without k, perm(n) is factorial(n), with factorial's errors.
    if (args.positional.size() == 1 || args.positional[1].is_none())
        return math_factorial(Args{args.positional.first(1), {}});
    value::Mpz n, k, r;
    QV_TRY(n_and_k(args.positional[0], args.positional[1], n.z, k.z));
    if (mpz_cmp(k.z, n.z) > 0) return Value::from_int(0);
    QV_TRY(factor_count(k.z, "k"));
    if (mpz_sgn(k.z) == 0) return Value::from_int(1);
    // Each of the k factors is at least n - k + 1.
    mpz_sub(r.z, n.z, k.z);
    mpz_add_ui(r.z, r.z, 1);
    const double bits = mpz_get_d(k.z) * log2_of(r.z);
    const double factorial_bits =
        std::lgamma(mpz_get_d(k.z) + 1.0) / std::numbers::ln2; // covers n - k + 1 = 1
    if (std::max(bits, factorial_bits) > static_cast<double>(types::detail::max_int_bits()) + 1.0)
        return fail(too_many_bits());
    QV_TRY(charge_product_tree(std::max(bits, factorial_bits)));
    const unsigned long kk = mpz_get_ui(k.z);
    value::Mpz f;
    mpz_bin_ui(r.z, n.z, kk);
    mpz_fac_ui(f.z, kk);
    mpz_mul(r.z, r.z, f.z);
    return limited(r.z);
}

} // namespace quorvane::eval::modules::math

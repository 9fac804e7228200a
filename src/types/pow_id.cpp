// Three-argument pow on ints of any size, and id().
#include <gmp.h>

#include <algorithm>

#include "numeric/bigint_gmp.hpp"
#include "numeric/bigint_work.hpp"
#include "numeric/decimal_arith.hpp"
#include "objects/exception_value.hpp"
#include "objects/value_key.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"
#include "types/support.hpp"

namespace quorvane::types {

using namespace detail;
using value::raise_error;

namespace {

// One step of modular exponentiation: about this much work between two reads of the budget.
constexpr std::uint64_t POWM_STEP_NS = 20'000'000;

// r = b^e mod m for e >= 0, m > 0. One mpz_powm of a long exponent with a large modulus runs
// for hours and cannot be stopped, so the exponent is taken in windows from its top bits,
// r = r^(2^w) * b^window, each window charged to the budget before it runs.
Result<void> power_modulo(mpz_t r, const mpz_t b, const mpz_t e, const mpz_t m) {
    const std::uint64_t mod_bits = mpz_sizeinbase(m, 2);
    // A modular multiplication costs a product and a reduction of the modulus' size.
    const std::uint64_t step_ns =
        value::mul_work_ns(mod_bits, mod_bits) + value::div_work_ns(2 * mod_bits, mod_bits);
    const std::uint64_t exp_bits = mpz_sgn(e) == 0 ? 0 : mpz_sizeinbase(e, 2);
    const std::uint64_t per_window =
        std::max<std::uint64_t>(1, POWM_STEP_NS / std::max<std::uint64_t>(step_ns, 1));
    if (exp_bits <= per_window) {
        QV_TRY(value::charge_work_time(exp_bits * step_ns));
        mpz_powm(r, b, e, m);
        return {};
    }
    value::Mpz window, power, part;
    mpz_set_ui(r, 1);
    mpz_mod(r, r, m);
    for (std::uint64_t high = exp_bits; high > 0;) {
        const std::uint64_t width = std::min(per_window, high);
        const std::uint64_t low = high - width;
        QV_TRY(value::charge_work_time(2 * width * step_ns));
        if (mpz_cmp_ui(r, 1) > 0) {
            mpz_set_ui(power.z, 0);
            mpz_setbit(power.z, width);
            mpz_powm(r, r, power.z, m);
        }
        mpz_tdiv_q_2exp(window.z, e, low);
        mpz_tdiv_r_2exp(window.z, window.z, width);
        if (mpz_sgn(window.z) != 0) {
            mpz_powm(part.z, b, window.z, m);
            mpz_mul(r, r, part.z);
            mpz_mod(r, r, m);
        }
        high = low;
    }
    return {};
}

} // namespace

Result<Value> pow_mod_unsupported(std::string_view base, std::string_view exp,
                                  std::string_view mod) {
    return raise_error(
        Exc::TypeError,
        fill("unsupported operand type(s) for ** or pow(): '{}', '{}', '{}'", base, exp, mod));
}

Result<Value> pow_mod(const Value& base, const Value& exp, const Value& mod) {
    // Ints of 64 bits with an exponent not negative, the common case, by square and multiply on
    // 128-bit products: the work of a modulus this small is below any charge.
    if (base.is(Kind::Int) && exp.is(Kind::Int) && mod.is(Kind::Int) && exp.int_value() >= 0 &&
        mod.int_value() != 0 && mod.int_value() != INT64_MIN) [[likely]] {
        const std::int64_t m = mod.int_value();
        const auto magnitude = static_cast<std::uint64_t>(m < 0 ? -m : m);
        const std::int64_t reduced = base.int_value() % static_cast<std::int64_t>(magnitude);
        unsigned __int128 b = static_cast<std::uint64_t>(
            reduced < 0 ? reduced + static_cast<std::int64_t>(magnitude) : reduced);
        unsigned __int128 r = 1 % magnitude;
        for (auto e = static_cast<std::uint64_t>(exp.int_value()); e != 0; e >>= 1) {
            if (e & 1) r = r * b % magnitude;
            b = b * b % magnitude;
        }
        auto result = static_cast<std::int64_t>(r);
        if (m < 0 && result != 0) result += m;
        return Value::from_int(result);
    }
    if (!is_int_like(base) || !is_int_like(exp) || !is_int_like(mod)) {
        // A Fraction base answers first, with its __pow__, which takes no modulus.
        if (base.is(Kind::Fraction))
            return raise_error(Exc::TypeError,
                               "Fraction.__pow__() takes 2 positional arguments but 3 were given");
        // The first float or complex operand answers, as its own power does; other types
        // leave all three unsupported.
        for (const Value* v : {&base, &exp, &mod}) {
            if (v->is(Kind::Float))
                return raise_error(
                    Exc::TypeError,
                    "pow() 3rd argument not allowed unless all arguments are integers");
            if (v->is(Kind::Complex)) return raise_error(Exc::ValueError, "complex modulo");
        }
        if (base.is(Kind::Decimal) || exp.is(Kind::Decimal) || mod.is(Kind::Decimal)) {
            Value r = QV_TRY(decimal::decimal_pow_mod(base, exp, mod, decimal::current_context()));
            if (!r.is(Kind::NotImplemented)) return r;
        }
        return pow_mod_unsupported(value::type_name(base), value::type_name(exp),
                                   value::type_name(mod));
    }
    value::Mpz b, e, m, r;
    value::value_to_mpz(base, b.z);
    value::value_to_mpz(exp, e.z);
    value::value_to_mpz(mod, m.z);
    if (mpz_sgn(m.z) == 0) return raise_error(Exc::ValueError, "pow() 3rd argument cannot be 0");
    value::Mpz magnitude;
    mpz_abs(magnitude.z, m.z);
    if (mpz_sgn(e.z) < 0) {
        if (mpz_invert(b.z, b.z, magnitude.z) == 0)
            return raise_error(Exc::ValueError, "base is not invertible for the given modulus");
        mpz_neg(e.z, e.z);
    }
    QV_TRY(power_modulo(r.z, b.z, e.z, magnitude.z)); // 0 <= r < |mod|
    if (mpz_sgn(m.z) < 0 && mpz_sgn(r.z) != 0) mpz_add(r.z, r.z, m.z);
    return value::int_from_mpz(r.z);
}

Value object_id(const Value& v) {
    return Value::from_int(static_cast<std::int64_t>(value::identity_number(v) & INT64_MAX));
}

} // namespace quorvane::types

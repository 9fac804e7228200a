// Three-argument pow on ints of any size, and id().
#include <gmp.h>

#include "numeric/bigint_gmp.hpp"
#include "objects/exception_value.hpp"
#include "objects/value_key.hpp"
#include "types/support.hpp"

namespace quorvane::types {

using namespace detail;
using value::raise_error;

Result<Value> pow_mod(const Value& base, const Value& exp, const Value& mod) {
    if (!is_int_like(base) || !is_int_like(exp) || !is_int_like(mod))
        return raise_error(Exc::TypeError,
                           "pow() 3rd argument not allowed unless all arguments are integers");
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
    mpz_powm(r.z, b.z, e.z, magnitude.z); // 0 <= r < |mod|
    if (mpz_sgn(m.z) < 0 && mpz_sgn(r.z) != 0) mpz_add(r.z, r.z, m.z);
    return value::int_from_mpz(r.z);
}

Value object_id(const Value& v) {
    return Value::from_int(static_cast<std::int64_t>(value::identity_number(v) & INT64_MAX));
}

} // namespace quorvane::types

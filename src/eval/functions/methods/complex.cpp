// The methods of complex numbers.
#include <algorithm>
#include <cmath>

#include "eval/api/core.hpp"
#include "eval/functions/methods/method_table.hpp"
#include "numeric/bigint.hpp"
#include "objects/chainmap_view.hpp"
#include "objects/dict_body.hpp"
#include "objects/list_body.hpp"
#include "objects/number_objects.hpp"
#include "objects/str_object.hpp"
#include "objects/stringio_body.hpp"
#include "objects/tuple.hpp"
#include "objects/value_equal.hpp"
#include "runtime/symbol_names.hpp"
#include "text/unicode.hpp"
#include "types/types.hpp"

namespace quorvane::eval::functions::methods {

using value::raise_error;

namespace {

Result<Value> complex_conjugate(const Value& self, const Args& args) {
    QV_TRY(check({"complex.conjugate", 0, 0, Wording::Exact}, args));
    const auto* c = self.as<value::ComplexObject>();
    // Negation flips the sign of a zero too, so the conjugate of 1+0j has the imaginary part -0.0.
    return value::make_complex(c->real, -c->imag);
}

Result<Value> complex_abs(const Value& self, const Args& args) {
    QV_TRY(check({"__abs__", 0, 0, Wording::Slot}, args));
    const auto* c = self.as<value::ComplexObject>();
    // hypot scales internally, so parts 3e200 and 4e200 give 5e200 although their squares would
    // overflow a double.
    const double r = std::hypot(c->real, c->imag);
    // Infinity from two finite parts means overflow, as with 1.5e308 and 1.5e308; an infinite part
    // gives inf as its result, even beside a NaN.
    if (std::isinf(r) && std::isfinite(c->real) && std::isfinite(c->imag))
        return raise_error(Exc::OverflowError, "absolute value too large");
    return Value::from_float(r);
}

// complex.__complex__(): the number itself, as complex() of it gives.
Result<Value> complex_complex(const Value& self, const Args& args) {
    QV_TRY(check({"complex.__complex__", 0, 0, Wording::Exact}, args));
    return self;
}

} // namespace

// complex_conjugate and complex_abs read self as a ComplexObject without testing its kind, so they
// rely on being registered under Kind::Complex alone.
void add_complex_methods(MethodTable& t) {
    t.add(Kind::Complex, SYM_conjugate, complex_conjugate);
    t.add(Kind::Complex, SYM___abs__, complex_abs);
    t.add(Kind::Complex, SYM___complex__, complex_complex);
}

} // namespace quorvane::eval::functions::methods

// The methods of Fraction values, as CPython's fractions module (Python code) answers them,
// with its wording for argument mistakes.
#include <cmath>

#include "eval/api/core.hpp"
#include "eval/api/python_method.hpp"
#include "eval/functions/builtins.hpp"
#include "eval/functions/methods/method_table.hpp"
#include "numeric/bigint_gmp.hpp"
#include "objects/exception_value.hpp"
#include "objects/number_objects.hpp"
#include "objects/tuple.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"
#include "types/fraction_arith.hpp"
#include "types/types.hpp"

namespace quorvane::eval::functions::methods {

using value::FractionObject;
using value::Mpz;
using value::raise_error;

namespace {

constexpr std::int64_t DEFAULT_MAX_DENOMINATOR = 1000000;

// A method of no parameters but self: "Fraction.__abs__() takes 1 positional argument but 2
// were given".
Result<void> python_no_args(std::string_view qualname, const Value& self, Args args) {
    if (args.positional.empty() && args.keywords.empty()) [[likely]]
        return {};
    QV_TRY(bind_method<1>(Signature::at_run_time(qualname, "self", Wording::Python), self, args));
    return {};
}

const FractionObject& fraction(const Value& v) {
    return *v.as<FractionObject>();
}

Result<Value> fr_as_integer_ratio(const Value& self, Args args) {
    QV_TRY(python_no_args("Fraction.as_integer_ratio", self, args));
    return value::make_tuple({fraction(self).numerator, fraction(self).denominator});
}

Result<Value> fr_limit_denominator(const Value& self, Args args) {
    static constexpr Signature LIMIT{"Fraction.limit_denominator", "self, max_denominator=1000000",
                                     Wording::Python};
    const auto a = QV_TRY(bind_method<2>(LIMIT, self, args));
    if (!a[1])
        return fraction::fraction_limit_denominator(self, Value::from_int(DEFAULT_MAX_DENOMINATOR));
    const Value& bound = *a[1];
    if (bound.is(Kind::Float)) {
        // CPython compares first, then fails building a Fraction of float terms. Against a NaN
        // every comparison is false and its continued fraction runs until it divides by zero.
        if (std::isnan(bound.float_value()))
            return raise_error(Exc::ZeroDivisionError, "integer division or modulo by zero");
        Mpz d;
        value::value_to_mpz(fraction(self).denominator, d.z);
        if (mpz_cmp_d(d.z, bound.float_value()) <= 0) return self;
        if (bound.float_value() < 1)
            return raise_error(Exc::ValueError, "max_denominator should be at least 1");
        return raise_error(Exc::TypeError, "both arguments should be Rational instances");
    }
    if (!(bound.is(Kind::Bool) || bound.is(Kind::Int) || bound.is(Kind::BigInt)))
        return raise_error(Exc::TypeError,
                           fill("'<' not supported between instances of '{}' and 'int'",
                                value::python_type_name(bound)));
    return fraction::fraction_limit_denominator(self, bound);
}

// n // d rounded by `mode`: floor, ceiling or toward zero.
enum class Toward { Floor, Ceiling, Zero };

template <Toward MODE>
Result<Value> integral(const Value& self, Args args, std::string_view qualname) {
    QV_TRY(python_no_args(qualname, self, args));
    Mpz n, d, q;
    value::value_to_mpz(fraction(self).numerator, n.z);
    value::value_to_mpz(fraction(self).denominator, d.z);
    switch (MODE) {
    case Toward::Floor: mpz_fdiv_q(q.z, n.z, d.z); break;
    case Toward::Ceiling: mpz_cdiv_q(q.z, n.z, d.z); break;
    case Toward::Zero: mpz_tdiv_q(q.z, n.z, d.z); break;
    }
    return value::int_from_mpz(q.z);
}

Result<Value> fr_floor(const Value& self, Args args) {
    return integral<Toward::Floor>(self, args, "Fraction.__floor__");
}
Result<Value> fr_ceil(const Value& self, Args args) {
    return integral<Toward::Ceiling>(self, args, "Fraction.__ceil__");
}
Result<Value> fr_trunc(const Value& self, Args args) {
    return integral<Toward::Zero>(self, args, "Fraction.__trunc__");
}
Result<Value> fr_int(const Value& self, Args args) {
    return integral<Toward::Zero>(self, args, "Fraction.__int__");
}

// round(self, ndigits) for ndigits of another kind, by CPython's steps: shift = 10 **
// abs(ndigits), then Fraction(round(self * shift), shift) or Fraction(round(self / shift) *
// shift), whatever those operations make of it.
Result<Value> round_by_shift(const Value& self, const Value& ndigits) {
    const auto call = [](std::string_view name, const Value& v) {
        return call_value(builtin_value(name), Args{std::span<const Value>(&v, 1), {}});
    };
    const Value shift =
        QV_TRY(binary_op(ast::Operator::Pow, Value::from_int(10), QV_TRY(call("abs", ndigits))));
    if (QV_TRY(truthy(QV_TRY(compare_op(ast::CmpOp::Gt, ndigits, Value::from_int(0)))))) {
        const Value n = QV_TRY(call("round", QV_TRY(binary_op(ast::Operator::Mult, self, shift))));
        return fraction::fraction_from_pair(n, shift);
    }
    const Value n = QV_TRY(call("round", QV_TRY(binary_op(ast::Operator::Div, self, shift))));
    return fraction::fraction_from_value(QV_TRY(binary_op(ast::Operator::Mult, n, shift)));
}

Result<Value> fr_round(const Value& self, Args args) {
    static constexpr Signature ROUND{"Fraction.__round__", "self, ndigits=None", Wording::Python};
    const auto a = QV_TRY(bind_method<2>(ROUND, self, args));
    if (!given(a[1])) return types::round_number(self, std::nullopt);
    const Value& ndigits = *a[1];
    if (ndigits.is(Kind::Int) || ndigits.is(Kind::Bool) || ndigits.is(Kind::BigInt))
        return types::round_number(self, QV_TRY(index_arg(ndigits)));
    return round_by_shift(self, ndigits);
}

// Fraction inherits __float__ from numbers.Rational.
Result<Value> fr_float(const Value& self, Args args) {
    QV_TRY(python_no_args("Rational.__float__", self, args));
    return types::binary_op(types::ArithOp::TrueDiv, fraction(self).numerator,
                            fraction(self).denominator);
}

Result<Value> fr_abs(const Value& self, Args args) {
    QV_TRY(python_no_args("Fraction.__abs__", self, args));
    Mpz n;
    value::value_to_mpz(fraction(self).numerator, n.z);
    if (mpz_sgn(n.z) >= 0) return self;
    mpz_neg(n.z, n.z);
    return value::make_fraction(QV_TRY(value::int_from_mpz(n.z)), fraction(self).denominator);
}

Result<Value> fr_conjugate(const Value& self, Args args) {
    QV_TRY(python_no_args("Fraction.conjugate", self, args));
    return self;
}

} // namespace

void add_fraction_methods(MethodTable& t) {
    t.add(Kind::Fraction, SYM_as_integer_ratio, fr_as_integer_ratio);
    t.add(Kind::Fraction, SYM_limit_denominator, fr_limit_denominator);
    t.add(Kind::Fraction, SYM___floor__, fr_floor);
    t.add(Kind::Fraction, SYM___ceil__, fr_ceil);
    t.add(Kind::Fraction, SYM___trunc__, fr_trunc);
    t.add(Kind::Fraction, SYM___int__, fr_int);
    t.add(Kind::Fraction, SYM___round__, fr_round);
    t.add(Kind::Fraction, SYM___float__, fr_float);
    t.add(Kind::Fraction, SYM___abs__, fr_abs);
    t.add(Kind::Fraction, SYM_conjugate, fr_conjugate);
}

} // namespace quorvane::eval::functions::methods

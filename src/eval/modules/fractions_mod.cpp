// fractions: the Fraction class and its from_float and from_decimal class methods. The
// arithmetic lives in fraction_arith.
#include "eval/api/core.hpp"
#include "eval/api/python_method.hpp"
#include "eval/classes/builtin_bases.hpp"
#include "eval/modules/modules.hpp"
#include "objects/exception_value.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"
#include "types/fraction_arith.hpp"

namespace quorvane::eval::modules {

namespace {

// Fraction(numerator=0, denominator=None).
Result<Value> fraction_new(const Args& args) {
    // The signature counts cls although args does not contain it, so positions are shifted by one:
    // out[1] is the numerator and out[2] the denominator.
    static constexpr Signature NEW{"Fraction.__new__", "cls, numerator=0, denominator=None",
                                   Wording::Python};
    // Fills the place of cls in the binding; its value is not used afterwards.
    const Value cls;
    const auto out = QV_TRY(bind_method<3>(NEW, cls, args));
    // Only an absent numerator gives 0/1. An explicit None goes on to the conversion below.
    if (!out[1]) return fraction::fraction_from_pair(Value::from_int(0), Value::from_int(1));
    // A denominator of None counts as left out, so Fraction("3/4", None) takes the same path as
    // Fraction("3/4").
    if (!given(out[2])) return fraction::fraction_from_value(classes::without_body(*out[1]));
    return fraction::fraction_from_pair(classes::without_body(*out[1]),
                                        classes::without_body(*out[2]));
}

// Fraction.from_float(f) and Fraction.from_decimal(dec): ints are accepted as CPython does.
Result<Value> from_typed(const Signature& sig, std::string_view wanted, Kind kind,
                         const Args& args) {
    const Value cls;
    // Index 0 is the empty cls, so the script's argument is at index 1.
    const Value& v = *QV_TRY(bind_method<2>(sig, cls, args))[1];
    // Small ints, big ints and bools are separate kinds, hence the three tests beside the wanted
    // one. Passing 0.5 to from_decimal gives "Fraction.from_decimal() only takes Decimals, not 0.5
    // (float)".
    if (!v.is(kind) && !v.is(Kind::Int) && !v.is(Kind::BigInt) && !v.is(Kind::Bool))
        return value::raise_error(Exc::TypeError,
                                  fill("{}() only takes {}, not {} ({})", sig.qualname, wanted,
                                       QV_TRY(value::repr(v)), value::short_type_name(v)));
    return fraction::fraction_from_value(v);
}

// Decimals are refused here, although from_decimal takes them.
Result<Value> fraction_from_float(const Args& args) {
    static constexpr Signature FROM_FLOAT{"Fraction.from_float", "cls, f", Wording::Python};
    return from_typed(FROM_FLOAT, "floats", Kind::Float, args);
}

// Floats are refused here, even though the conversion that follows is the same one from_float
// uses.
Result<Value> fraction_from_decimal(const Args& args) {
    static constexpr Signature FROM_DECIMAL{"Fraction.from_decimal", "cls, dec", Wording::Python};
    return from_typed(FROM_DECIMAL, "Decimals", Kind::Decimal, args);
}

constexpr Function FRACTIONS_FUNCTIONS[] = {
    {{"fractions", "Fraction"}, fraction_new, "Fraction"},
    {{"fractions", "Fraction.from_float"}, fraction_from_float},
    {{"fractions", "Fraction.from_decimal"}, fraction_from_decimal},
};

} // namespace

// No resolver for constants is passed, as the names offered all have rows in the table.
const Module FRACTIONS_MODULE{"fractions", FRACTIONS_FUNCTIONS};

} // namespace quorvane::eval::modules

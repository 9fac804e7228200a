// fractions: the Fraction class and its from_float and from_decimal class methods. The
// arithmetic lives in fraction_arith.
#include "eval/builtin_bases.hpp"
#include "eval/functions/builtins_support.hpp"
#include "eval/modules/modules.hpp"
#include "objects/exception_value.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"
#include "types/fraction_arith.hpp"

namespace quorvane::eval::modules {

namespace {

// type(v).__name__: the class's own name, without its module.
std::string_view short_type_name(const Value& v) {
    const std::string_view name = value::type_name(v);
    return name.substr(name.rfind('.') + 1);
}

// Fraction(numerator=0, denominator=None).
Result<Value> fraction_new(Args args) {
    static constexpr std::string_view NAMES[] = {"numerator", "denominator"};
    std::optional<Value> out[2];
    if (args.positional.size() > 2)
        return value::raise_error(
            Exc::TypeError,
            fill("Fraction.__new__() takes from 1 to 3 positional arguments but {} were given",
                 args.positional.size() + 1));
    QV_TRY(functions::bind_args("Fraction", args, NAMES, 0, out));
    if (!out[0]) return fraction::fraction_from_pair(Value::from_int(0), Value::from_int(1));
    if (!out[1] || out[1]->is_none()) return fraction::fraction_from_value(without_body(*out[0]));
    return fraction::fraction_from_pair(without_body(*out[0]), without_body(*out[1]));
}

// Fraction.from_float(f) and Fraction.from_decimal(d): ints are accepted as CPython does.
Result<Value> from_typed(std::string_view method, std::string_view wanted, Kind kind, Args args) {
    QV_TRY(functions::exactly_one(fill("Fraction.{}", method), args));
    const Value& v = args.positional[0];
    if (!v.is(kind) && !v.is(Kind::Int) && !v.is(Kind::BigInt) && !v.is(Kind::Bool))
        return value::raise_error(Exc::TypeError,
                                  fill("Fraction.{}() only takes {}, not {} ({})", method, wanted,
                                       QV_TRY(value::repr(v)), short_type_name(v)));
    return fraction::fraction_from_value(v);
}

Result<Value> fraction_from_float(Args args) {
    return from_typed("from_float", "floats", Kind::Float, args);
}

Result<Value> fraction_from_decimal(Args args) {
    return from_typed("from_decimal", "Decimals", Kind::Decimal, args);
}

constexpr Function FRACTIONS_FUNCTIONS[] = {
    {{"fractions", "Fraction"}, fraction_new, "Fraction"},
    {{"fractions", "Fraction.from_float"}, fraction_from_float},
    {{"fractions", "Fraction.from_decimal"}, fraction_from_decimal},
};

} // namespace

const Module FRACTIONS_MODULE{"fractions", FRACTIONS_FUNCTIONS};

} // namespace quorvane::eval::modules

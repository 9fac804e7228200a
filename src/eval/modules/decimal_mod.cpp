// decimal: the Decimal class, its from_float class method, the context functions, the rounding-mode
// constants and the signal exception classes. The arithmetic lives in decimal_arith.
#include "eval/builtin_bases.hpp"
#include "eval/exception_types.hpp"
#include "eval/functions/builtins_support.hpp"
#include "eval/modules/decimal_contexts.hpp"
#include "eval/modules/modules.hpp"
#include "numeric/decimal_arith.hpp"
#include "objects/exception_value.hpp"
#include "objects/str_object.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"

namespace quorvane::eval::modules {

namespace {

// Decimal(value="0", context=None): exact, whatever the context precision.
Result<Value> decimal_new(Args args) {
    static constexpr std::string_view NAMES[] = {"value", "context"};
    std::optional<Value> out[2];
    QV_TRY(functions::bind_args("Decimal", args, NAMES, 0, out));
    if (!out[0]) return decimal::decimal_from_text("0");
    Value d = QV_TRY(decimal::decimal_from_value(without_body(*out[0])));
    if (d.is(Kind::NotImplemented)) {
        if (out[0]->is(Kind::List) || out[0]->is(Kind::Tuple))
            return value::raise_error(Exc::ValueError, "argument must be a sequence of length 3");
        return value::raise_error(
            Exc::TypeError,
            fill("conversion from {} to Decimal is not supported", value::type_name(*out[0])));
    }
    return d;
}

// Decimal.from_float(f): the exact value of an int or a float.
Result<Value> decimal_from_float(Args args) {
    QV_TRY(functions::exactly_one("from_float", args));
    const Value& v = args.positional[0];
    if (!v.is(Kind::Float) && !v.is(Kind::Int) && !v.is(Kind::BigInt) && !v.is(Kind::Bool))
        return value::raise_error(Exc::TypeError, "argument must be int or float");
    return decimal::decimal_from_value(v);
}

constexpr std::string_view ROUNDING_NAMES[] = {
    "ROUND_UP",      "ROUND_DOWN",      "ROUND_CEILING",   "ROUND_FLOOR",
    "ROUND_HALF_UP", "ROUND_HALF_DOWN", "ROUND_HALF_EVEN", "ROUND_05UP",
};

Result<std::optional<Value>> decimal_constant(std::string_view name) {
    if (name == "Context") return QV_TRY(decimal_context_class());
    for (std::string_view r : ROUNDING_NAMES) {
        if (r == name) return value::make_str(r);
    }
    // The signals are exception classes of the builtin table, named "decimal.X".
    if (const std::optional<Exc> kind = find_exc(fill("decimal.{}", name)))
        return exc_type_value(*kind);
    return std::nullopt;
}

constexpr Function DECIMAL_FUNCTIONS[] = {
    {{"decimal", "Decimal"}, decimal_new, "Decimal"},
    {{"decimal", "Decimal.from_float"}, decimal_from_float},
    {{"decimal", "getcontext"}, decimal_getcontext},
    {{"decimal", "setcontext"}, decimal_setcontext},
    {{"decimal", "localcontext"}, decimal_localcontext},
};

} // namespace

const Module DECIMAL_MODULE{"decimal", DECIMAL_FUNCTIONS, decimal_constant};

} // namespace quorvane::eval::modules

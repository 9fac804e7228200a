// decimal: the Decimal class, its from_float class method, the context functions, the rounding-mode
// constants and the signal exception classes. The arithmetic lives in decimal_arith.
#include "eval/api/core.hpp"
#include "eval/classes/builtin_bases.hpp"
#include "eval/exceptions/exception_types.hpp"
#include "eval/functions/methods/predefined_record.hpp"
#include "eval/modules/decimal/decimal_args.hpp"
#include "eval/modules/decimal/decimal_contexts.hpp"
#include "eval/modules/library/library_source.hpp"
#include "eval/modules/modules.hpp"
#include "numeric/decimal_arith.hpp"
#include "objects/dict_body.hpp"
#include "objects/exception_value.hpp"
#include "objects/list_body.hpp"
#include "objects/sequence_view.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "objects/value_convert.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"

namespace quorvane::eval::modules::decimal {

namespace {

// Decimal((sign, digits, exponent)): the text the tuple stands for, read as a decimal string; the
// exponent 'F' makes an infinity, 'n' and 'N' a NaN with the digits as its payload.
Result<Value> decimal_from_tuple(const Value& t, const quorvane::decimal::DecimalContext& c) {
    // The caller has already established that t is a list or a tuple, so only the number of parts
    // is tested. The three parts are checked in the order sign, exponent, coefficient, and the
    // first bad one decides the error.
    const std::span<const Value> parts = value::sequence_view(t);
    if (parts.size() != 3)
        return value::raise_error(Exc::ValueError, "argument must be a sequence of length 3");
    // The conversion may give no value, so it is tested before it is dereferenced. The kind is
    // tested as well, which admits True and False as signs but no other type that happens to equal
    // 0 or 1.
    const auto sign = value::value_as_i64(parts[0]);
    if (!(parts[0].is(Kind::Bool) || parts[0].is(Kind::Int)) || !sign || (*sign != 0 && *sign != 1))
        return value::raise_error(Exc::ValueError, "sign must be an integer with the value 0 or 1");
    // The sign is kept as text in front of whatever follows, so it survives for zeros, infinities
    // and NaNs too: (1, (0,), 0) becomes "-0E0".
    std::string text = *sign ? "-" : "";
    const Value& exponent = parts[2];
    // Stays empty for a finite number. A string exponent must be one of the three letters, so
    // emptiness alone tells the two cases apart below.
    std::string_view special;
    if (exponent.is(Kind::String)) {
        special = value::str_view(exponent);
        if (special != "F" && special != "n" && special != "N")
            return value::raise_error(
                Exc::ValueError, "string argument in the third position must be 'F', 'n' or 'N'");
    } else if (!exponent.is(Kind::Int) && !exponent.is(Kind::Bool) && !exponent.is(Kind::BigInt)) {
        return value::raise_error(Exc::ValueError, "exponent must be an integer");
    }
    // The coefficient is checked even when the exponent is 'F', although an infinity then drops
    // its digits.
    if (!parts[1].is(Kind::Tuple) && !parts[1].is(Kind::List))
        return value::raise_error(Exc::ValueError, "coefficient must be a tuple of digits");
    std::string digits;
    // Each element must be a single digit from 0 to 9, so it adds exactly one character and the
    // text keeps the length of the coefficient. An element such as 12 is refused rather than
    // spliced in as two digits.
    for (const Value& d : value::sequence_view(parts[1])) {
        const auto i = value::value_as_i64(d);
        if (!(d.is(Kind::Int) || d.is(Kind::Bool)) || !i || *i < 0 || *i > 9)
            return value::raise_error(Exc::ValueError, "coefficient must be a tuple of digits");
        digits.push_back(static_cast<char>('0' + *i));
    }
    if (special == "F") return quorvane::decimal::decimal_from_text(text + "Infinity", c);
    if (!special.empty()) {
        // Leading zeros are dropped from the payload: (0, (0, 0, 7), 'n') gives "NaN7". A
        // coefficient that is empty or all zeros leaves no payload, just "NaN" or "sNaN".
        const std::size_t first = digits.find_first_not_of('0');
        return quorvane::decimal::decimal_from_text(
            text + (special == "N" ? "sNaN" : "NaN") +
                (first == std::string::npos ? "" : digits.substr(first)),
            c);
    }
    // Refused only after the digits have been checked, so a bad coefficient is reported first. It
    // also has to come before the 64-bit conversion of the exponent below.
    if (exponent.is(Kind::BigInt))
        return value::raise_error(Exc::OverflowError,
                                  "Python int too large to convert to C ssize_t");
    // An empty coefficient counts as zero, since the text needs at least one digit before the
    // exponent: (0, (), 3) becomes "0E3".
    if (digits.empty()) digits = "0";
    // The digits are written as an integer and the exponent scales them, so (1, (3, 1, 4), -2)
    // becomes "-314E-2", which is -3.14.
    return quorvane::decimal::decimal_from_text(
        fill("{}{}E{}", text, digits, *value::value_as_i64(exponent)), c);
}

// Decimal(value="0", context=None): exact, whatever the context precision.
Result<Value> decimal_new(const Args& args) {
    // The order gives the positions: out[0] is the value and out[1] the context.
    static constexpr std::string_view NAMES[] = {"value", "context"};
    const Value* out[2];
    // Neither argument is required, so either pointer may be null afterwards.
    QV_TRY(bind_decimal_args(args, NAMES, 0, out));
    if (given(out[1]) && !is_decimal_context(*out[1]))
        return value::raise_error(Exc::TypeError, "optional argument must be a context");
    // The conversion signals in the context given, else in the one in force.
    const quorvane::decimal::DecimalContext c = given(out[1])
                                                    ? quorvane::decimal::context_of(*out[1])
                                                    : quorvane::decimal::current_context();
    // Only an omitted value means zero; an explicit None is a value and goes through the
    // conversion below.
    if (!out[0]) return quorvane::decimal::decimal_from_text("0", c);
    // NotImplemented is not an error here but the sign that the conversion does not take this
    // type. Real errors have already left through QV_TRY.
    Value d = QV_TRY(quorvane::decimal::decimal_from_value(classes::without_body(*out[0]), c));
    if (d.is(Kind::NotImplemented)) {
        // Lists and tuples are tried only now, after the general conversion has declined them. The
        // error below names the type of the argument as it was passed, not that of the unwrapped
        // value.
        const Value& raw = classes::without_body(*out[0]);
        if (raw.is(Kind::List) || raw.is(Kind::Tuple)) return decimal_from_tuple(raw, c);
        return value::raise_error(
            Exc::TypeError,
            fill("conversion from {} to Decimal is not supported", value::type_name(*out[0])));
    }
    return d;
}

// Decimal.from_float(f): the exact value of an int or a float.
Result<Value> decimal_from_float(const Args& args) {
    static constexpr Signature FROM_FLOAT{"Decimal.from_float", 1, 1, Wording::Exact};
    const Value& v = *QV_TRY(one(FROM_FLOAT, args));
    // Strings and tuples, which the constructor accepts, are refused here.
    if (!v.is(Kind::Float) && !v.is(Kind::Int) && !v.is(Kind::BigInt) && !v.is(Kind::Bool))
        return value::raise_error(Exc::TypeError, "argument must be int or float");
    return quorvane::decimal::decimal_from_float(v);
}

// Each entry serves as both the name of a module constant and its value.
constexpr std::string_view ROUNDING_NAMES[] = {
    "ROUND_UP",      "ROUND_DOWN",      "ROUND_CEILING",   "ROUND_FLOOR",
    "ROUND_HALF_UP", "ROUND_HALF_DOWN", "ROUND_HALF_EVEN", "ROUND_05UP",
};

// The library's limits, as CPython's 64-bit build has them.
constexpr std::pair<std::string_view, std::int64_t> LIMITS[] = {
    {"MAX_PREC", 999999999999999999},
    {"MAX_EMAX", 999999999999999999},
    {"MIN_EMIN", -999999999999999999},
    {"MIN_ETINY", -1999999999999999997},
};

// The three named contexts, made once per interpreter.
const library::LibrarySource NAMED_CONTEXTS = R"py(
from decimal import (Context, ROUND_HALF_UP, Clamped, DivisionByZero, InvalidOperation,
                     Overflow, Underflow)
contexts = {
    "DefaultContext": Context(),
    "BasicContext": Context(prec=9, rounding=ROUND_HALF_UP,
                            traps=[Clamped, DivisionByZero, InvalidOperation, Overflow,
                                   Underflow]),
    "ExtendedContext": Context(prec=9, traps=[]),
}
)py";

// An empty optional means that the module has no constant of that name, while a failure in making
// a known constant travels as the error of the Result.
Result<std::optional<Value>> decimal_constant(std::string_view name) {
    if (name == "Context") return QV_TRY(decimal_context_class());
    if (name == "DecimalTuple") return QV_TRY(functions::methods::predefined_class(name));
    // The smallest entry, MIN_ETINY, is MIN_EMIN - (MAX_PREC - 1) and still fits in 64 bits.
    for (const auto& [limit, v] : LIMITS)
        if (limit == name) return Value::from_int(v);
    if (name == "HAVE_THREADS" || name == "HAVE_CONTEXTVAR") return Value::from_bool(true);
    if (name == "DefaultContext" || name == "BasicContext" || name == "ExtendedContext") {
        // The source imports from decimal only names other than these three, so building the table
        // does not ask for the table again.
        const Value table =
            QV_TRY(library::library_definition("decimal.contexts", "contexts", NAMED_CONTEXTS));
        const Value key = QV_TRY(value::make_str(name));
        // The lookup result is used without a test because the condition above admits only the
        // keys that the source defines. A name added to one must be added to the other.
        return QV_TRY(value::dict_find(*value::dict_body(table), key))->value;
    }
    for (std::string_view r : ROUNDING_NAMES) {
        if (r == name) return value::make_str(r);
    }
    // The signals are exception classes of the builtin table, named "decimal.X".
    if (const std::optional<Exc> kind = find_exc(fill("decimal.{}", name)))
        return exc_type_value(*kind);
    // Reached once the signal lookup has failed too.
    return std::nullopt;
}

constexpr Function DECIMAL_FUNCTIONS[] = {
    {{"decimal", "Decimal"}, decimal_new, "Decimal"},
    {{"decimal", "Decimal.from_float"}, decimal_from_float},
    {{"decimal", "getcontext"}, decimal_getcontext},
    {{"decimal", "setcontext"}, decimal_setcontext},
    {{"decimal", "localcontext"}, decimal_localcontext},
    {{"decimal", "_context_args"}, decimal_context_args, {}, true},
};

} // namespace

// Joins the function table with the lookup that answers for the module's other names.
const Module DECIMAL_MODULE{"decimal", DECIMAL_FUNCTIONS, decimal_constant};

} // namespace quorvane::eval::modules::decimal

// The argument readers: one conversion per kind, with CPython's message for a mistyped value.
#include "eval/api/arguments.hpp"

#include <cmath>
#include <limits>

#include "eval/classes/builtin_bases.hpp"
#include "eval/protocol/protocol.hpp"
#include "numeric/bigint.hpp"
#include "numeric/decimal_arith.hpp"
#include "objects/bytes_object.hpp"
#include "objects/exception_value.hpp"
#include "objects/number_objects.hpp"
#include "objects/str_object.hpp"
#include "objects/value_convert.hpp"
#include "objects/value_equal.hpp"
#include "runtime/memory.hpp"
#include "runtime/symbol.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"
#include "types/memoryview.hpp"
#include "types/types.hpp"

namespace quorvane::eval {

using value::raise_error;

namespace {

// Shared refusal of index_arg_of_other and int_arg, raised once types::index_int has come back
// empty.
std::unexpected<EvalError> not_an_integer(const Value& v) {
    return raise_error(Exc::TypeError, fill("'{}' object cannot be interpreted as an integer",
                                            value::type_name(v)));
}

} // namespace

// The text comes from the current heap's symbol table; with no heap or no table the name reads
// "?", so a message can still be built.
std::string_view keyword_text(Symbol s) {
    if (value::Heap* heap = value::current_heap(); heap && heap->symbols)
        return heap->symbols->text(s);
    return "?";
}

// None is named by its value, since CPython's argument messages say "not None" rather than "not
// NoneType".
std::string_view argument_type_name(const Value& v) {
    return v.is_none() ? "None" : value::type_name(v);
}

Result<std::int64_t> index_arg_of_other(const Value& v, bool clamp) {
    switch (v.kind()) {
    case Kind::Int: return v.int_value();
    case Kind::Bool: return v.bool_value() ? 1 : 0;
    case Kind::BigInt:
        // With `clamp` a big integer saturates by its sign: 10**30 becomes 9223372036854775807 and
        // -10**30 the lowest int64. Without it the same values are an OverflowError.
        if (clamp)
            return value::bigint_sign(v) < 0 ? std::numeric_limits<std::int64_t>::min()
                                             : std::numeric_limits<std::int64_t>::max();
        return raise_error(Exc::OverflowError, "Python int too large to convert to C ssize_t");
    default:
        // The integer taken from the object goes back through index_arg, so a big one meets the
        // same clamp rule as a plain argument.
        if (auto i = QV_TRY(types::index_int(v))) return index_arg(*i, clamp);
        return not_an_integer(v);
    }
}

Result<std::int64_t> c_int_arg(const Value& v) {
    // Clamping keeps a big integer from failing here with the ssize_t message. It saturates to an
    // int64 limit, which lies outside the int32 range, so the check below refuses it as a C int:
    // 2147483647 passes, 2147483648 does not.
    const std::int64_t n = QV_TRY(index_arg(v, true));
    if (n > INT32_MAX || n < INT32_MIN)
        return raise_error(Exc::OverflowError, "Python int too large to convert to C int");
    return n;
}

// The integer stays a Value and is not narrowed to 64 bits, so no range check applies here.
Result<Value> int_arg(const Value& v) {
    if (auto i = QV_TRY(types::index_int(v))) return std::move(*i);
    return not_an_integer(v);
}

Result<double> float_arg(const Value& given) {
    const Value* body = classes::builtin_body(given);
    // A float of a subclass is read as it is; a value of another kind whose class has its own
    // __float__ converts through it, as CPython reads any non-float.
    if (body && !body->is(Kind::Float) && protocol::find_dunder(given, SYM___float__))
        return QV_TRY(protocol::user_float(given))->float_value();
    // An instance whose value is no number is read by its class's own __index__ when it has
    // one, as any instance.
    const bool own_index =
        body && !value::is_number(*body) && protocol::find_dunder(given, SYM___index__);
    // `v` is what gets converted, the builtin body unless the class's own __index__ must be used;
    // `given` is kept for the type name in the final error.
    const Value& v = body && !own_index ? *body : given;
    switch (v.kind()) {
    case Kind::Float: return v.float_value();
    case Kind::Bool: return v.bool_value() ? 1.0 : 0.0;
    case Kind::Int: return static_cast<double>(v.int_value());
    case Kind::BigInt: {
        const double d = value::bigint_to_double(v);
        // An integer past the double range, such as 10**400, converts to infinity, which must not
        // pass as a real result.
        if (std::isinf(d))
            return raise_error(Exc::OverflowError, "int too large to convert to float");
        return d;
    }
    case Kind::Instance:
        // An empty result means the class offers no conversion, and the TypeError at the end
        // follows.
        if (auto r = QV_TRY(protocol::user_float(v))) return r->float_value();
        break;
    // Read through their __float__: a Fraction divides its terms (OverflowError past the
    // float range), a Decimal refuses a signalling NaN.
    case Kind::Fraction: {
        const auto* f = v.as<value::FractionObject>();
        return QV_TRY(types::binary_op(types::ArithOp::TrueDiv, f->numerator, f->denominator))
            .float_value();
    }
    case Kind::Decimal: {
        const value::DecimalKind k = v.as<value::DecimalObject>()->decimal_kind;
        // Signalling NaNs of both signs are refused; the other decimals, quiet NaNs included, go
        // on to the conversion.
        if (k == value::DecimalKind::SNan || k == value::DecimalKind::NegSNan)
            return raise_error(Exc::ValueError, "cannot convert signaling NaN to float");
        return decimal::decimal_to_double(v);
    }
    // Kept apart from the default so that they never reach value::as_float: "1.5" is refused, not
    // parsed.
    case Kind::String:
    case Kind::Complex: break;
    default:
        if (auto d = value::as_float(v)) return *d;
        break;
    }
    return raise_error(Exc::TypeError,
                       fill("must be real number, not {}", value::type_name(given)));
}

// A str subclass is read through its builtin body. The view owns no text, so the string must
// outlive it.
Result<std::string_view> str_arg(const Signature& sig, std::size_t i, const Value& given) {
    const Value& v = classes::without_body(given);
    if (v.is(Kind::String)) return value::str_view(v);
    // A sole positional-only parameter gets no label, "f() argument must be str"; other
    // positional-only ones count from one, so i = 1 gives "argument 2"; the rest are named,
    // "argument 'sep'".
    const std::string label = sig.count == 1 && sig.positional_only == 1 ? std::string()
                              : i < sig.positional_only                  ? fill(" {}", i + 1)
                                                        : fill(" '{}'", sig.name(i));
    return raise_error(Exc::TypeError, fill("{}() argument{} must be str, not {}", sig.bare(),
                                            label, argument_type_name(given)));
}

bool bytes_like(const Value& v) {
    if (v.is(Kind::MemoryView)) return !v.as<value::MemoryViewObject>()->released;
    return v.is(Kind::Bytes) || v.is(Kind::ByteArray) || v.is(Kind::Array);
}

Result<std::string_view> bytes_arg(const Value& v) {
    // The result of buffer_bytes is dereferenced untested, so bytes_like has to accept only kinds
    // that function can read.
    if (bytes_like(v)) return *types::buffer_bytes(v);
    if (const Value* body = classes::builtin_body(v); body && bytes_like(*body))
        return *types::buffer_bytes(*body);
    return raise_error(Exc::TypeError,
                       fill("a bytes-like object is required, not '{}'", value::type_name(v)));
}

// A missing or None bound yields `fallback` unchanged, without the adjustment for negative
// positions.
Result<std::int64_t> slice_position(const Value* v, std::int64_t length, std::int64_t fallback) {
    if (!v || v->is_none()) return fallback;
    std::int64_t i;
    switch (v->kind()) {
    case Kind::Int:
    case Kind::Bool:
    case Kind::BigInt: i = QV_TRY(index_arg(*v, true)); break;
    default:
        if (auto index = QV_TRY(types::index_int(*v))) {
            i = QV_TRY(index_arg(*index, true));
            break;
        }
        return raise_error(Exc::TypeError,
                           "slice indices must be integers or None or have an __index__ method");
    }
    // Negative positions count from the end and stop at 0, while the upper side is left unbounded:
    // with length 5, -2 gives 3, -9 gives 0 and 8 stays 8. Callers must handle results past the
    // length.
    if (i < 0) i = i < -length ? 0 : i + length;
    return i;
}

// Differs from slice_position in refusing an explicit None; only a null pointer, an omitted
// argument, takes `fallback`.
Result<std::int64_t> index_position(const Value* v, std::int64_t length, std::int64_t fallback) {
    if (v && !v->is(Kind::Int) && !v->is(Kind::Bool) && !v->is(Kind::BigInt)) {
        if (!v->is_none())
            if (auto index = QV_TRY(types::index_int(*v)))
                return slice_position(&*index, length, fallback);
        return raise_error(Exc::TypeError,
                           "slice indices must be integers or have an __index__ method");
    }
    return slice_position(v, length, fallback);
}

} // namespace quorvane::eval

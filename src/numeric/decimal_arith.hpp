// Decimal arithmetic as CPython's `decimal` module computes it in a context: coefficients are
// GMP integers, every result is rounded to the context precision and checked against its
// exponent range. The conditions an operation meets are recorded in the context's flags; those
// the context traps (by default InvalidOperation, DivisionByZero and Overflow) are raised as
// the builtin exception classes "decimal.X" with CPython's text "[<class 'decimal.X'>, ...]",
// and the others only shape the result (NaN, an infinity, a rounded value).
//
// Values are `Decimal` values (number_objects.hpp); operands are borrowed. A function that meets an
// operand kind it does not serve answers `Value::not_implemented()`.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "objects/error.hpp"
#include "objects/value.hpp"
#include "types/types.hpp"

namespace quorvane::decimal {

enum class Rounding : std::uint8_t {
    Up,
    Down,
    Ceiling,
    Floor,
    HalfUp,
    HalfDown,
    HalfEven,
    ZeroFiveUp,
};

// The mode named by a `decimal.ROUND_*` constant's text ("ROUND_HALF_EVEN", ...).
std::optional<Rounding> rounding_from_name(std::string_view name);

// The conditions of the decimal library's status words, in their bit order (the order in
// which a Context's repr lists its flags and traps). The InvalidOperation signal covers every
// condition of INVALID.
namespace signals {
inline constexpr std::uint32_t CLAMPED = 0x1;
inline constexpr std::uint32_t CONVERSION_SYNTAX = 0x2;
inline constexpr std::uint32_t DIVISION_BY_ZERO = 0x4;
inline constexpr std::uint32_t DIVISION_IMPOSSIBLE = 0x8;
inline constexpr std::uint32_t DIVISION_UNDEFINED = 0x10;
inline constexpr std::uint32_t INEXACT = 0x40;
inline constexpr std::uint32_t INVALID_CONTEXT = 0x80;
inline constexpr std::uint32_t INVALID_OPERATION = 0x100;
inline constexpr std::uint32_t FLOAT_OPERATION = 0x400;
inline constexpr std::uint32_t OVERFLOW = 0x800;
inline constexpr std::uint32_t ROUNDED = 0x1000;
inline constexpr std::uint32_t SUBNORMAL = 0x2000;
inline constexpr std::uint32_t UNDERFLOW = 0x4000;
inline constexpr std::uint32_t INVALID = CONVERSION_SYNTAX | DIVISION_IMPOSSIBLE |
                                         DIVISION_UNDEFINED | INVALID_CONTEXT | INVALID_OPERATION;
inline constexpr std::uint32_t DEFAULT_TRAPS = INVALID | DIVISION_BY_ZERO | OVERFLOW;
} // namespace signals

// CPython's default context: the precision comes from the interpreter state.
struct DecimalContext {
    std::int64_t prec = 28;
    Rounding rounding = Rounding::HalfEven;
    std::int64_t emax = 999999;
    std::int64_t emin = -999999;
    // Exponents of results kept at most Emax - prec + 1, the coefficient padded with zeros.
    bool clamp = false;
    std::uint32_t traps = signals::DEFAULT_TRAPS;
    // The decimal.Context instance whose flags record the conditions; none for the state's
    // context before one is made.
    Value owner = Value();
    // A trial rounding whose conditions are neither recorded nor raised.
    bool tentative = false;
    // Exponents written with 'E' (1) or 'e' (0).
    bool capitals = true;
};

// The context in force: the precision of the interpreter state of the run (28 outside any).
DecimalContext current_context();
// The settings of a decimal.Context instance.
DecimalContext context_of(const Value& instance);
// Records `conditions` in the flags of the context and raises the first trapped one; the
// exception's text lists every trapped condition among them.
Result<void> raise_signals(const DecimalContext& c, std::uint32_t conditions);

// Decimal(x, context), exactly (the context does not round a constructed value): bool, int,
// str (with CPython's syntax: surrounding white space, underscores, signs, exponents, Infinity,
// NaN), float (its exact binary value) and Decimal. Another kind answers not_implemented. The
// conversion signals in `c`: ConversionSyntax for a text that is no number, FloatOperation for
// a float.
Result<Value> decimal_from_value(const Value& v, const DecimalContext& c);
Result<Value> decimal_from_text(std::string_view text, const DecimalContext& c);
Result<Value> decimal_from_double(double d, const DecimalContext& c);
// Decimal.from_float(x): the exact value of a bool, int or float, which signals nothing; another
// kind answers not_implemented.
Result<Value> decimal_from_float(const Value& v);

// `a op b` for Add, Sub, Mul, TrueDiv, FloorDiv, Mod and Pow, where one operand is a Decimal
// and the other a Decimal, bool or int; anything else (a float, a Fraction) answers
// not_implemented, so the dispatcher reports CPython's TypeError.
Result<Value> decimal_binary(types::ArithOp op, const Value& a, const Value& b,
                             const DecimalContext& ctx);
// pow(a, b, m) with a Decimal among three Decimal, bool or int operands: exact, all integers
// (InvalidOperation otherwise); another kind answers not_implemented.
Result<Value> decimal_pow_mod(const Value& a, const Value& b, const Value& m,
                              const DecimalContext& ctx);
// Unary -, + (both round to the context) and abs().
Result<Value> decimal_negate(const Value& v, const DecimalContext& ctx);
Result<Value> decimal_plus(const Value& v, const DecimalContext& ctx);
Result<Value> decimal_abs(const Value& v, const DecimalContext& ctx);

// The exact order of a Decimal and a Decimal, bool, int, float or Fraction: -1, 0 or 1; none
// when either is a NaN (== is then False) or the other kind is not a number.
std::optional<int> decimal_compare(const Value& a, const Value& b);
// The signals of <, <=, >, >= on a Decimal: FloatOperation against a float, InvalidOperation
// with a NaN (the comparison is then False when it is not trapped).
Result<void> decimal_order_signals(const Value& a, const Value& b);
// divmod of a finite non-zero Decimal by zero meets InvalidOperation and DivisionByZero at
// once; raised together when either is trapped (untrapped, // and % each record their own).
Result<void> decimal_divmod_signals(const Value& a, const Value& b);
// == and != of a Decimal against a float set the FloatOperation flag and never trap; with a
// signalling NaN they meet InvalidOperation.
Result<void> decimal_equality_signals(const Value& a, const Value& b);

// x.quantize(exp, rounding): x rounded to the exponent of `exp`; none means the context's
// rounding. InvalidOperation when the result would not fit the precision.
Result<Value> decimal_quantize(const Value& x, const Value& exp, std::optional<Rounding> rounding,
                               const DecimalContext& ctx);
// x.to_integral_value(rounding): rounded to exponent 0 when it has a fractional part; `exact`
// (to_integral_exact) meets Rounded and Inexact as it does.
Result<Value> decimal_to_integral_value(const Value& x, std::optional<Rounding> rounding,
                                        const DecimalContext& ctx, bool exact = false);
// x.sqrt(): correctly rounded half even to the context precision, exact roots at their ideal
// exponent.
Result<Value> decimal_sqrt(const Value& x, const DecimalContext& ctx);

// int(x): truncated toward zero; OverflowError for infinities, ValueError for NaN.
Result<Value> decimal_to_int(const Value& x);
// float(x): the nearest double.
double decimal_to_double(const Value& x);
// round(x) (no ndigits: an int, half even) and round(x, n) (a Decimal quantized to 10^-n).
Result<Value> decimal_round(const Value& x, std::optional<std::int64_t> ndigits,
                            const DecimalContext& ctx);

} // namespace quorvane::decimal

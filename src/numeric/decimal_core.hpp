// The working form of decimals shared by the decimal .cpp files: sign, GMP magnitude and
// exponent, with the context rounding and the signals. Only .cpp files include this header.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "numeric/bigint_gmp.hpp"
#include "numeric/decimal_arith.hpp"

namespace quorvane::decimal::core {

enum class Special : std::uint8_t { Finite, Inf, NaN, SNaN };

// A decimal being computed: sign, magnitude and exponent (value = ±coef × 10^exp). A NaN keeps
// its sign and its payload in `coef`.
struct Dec {
    Special special = Special::Finite;
    bool neg = false;
    value::Mpz coef;
    std::int64_t exp = 0;

    bool finite() const { return special == Special::Finite; }
    bool nan() const { return special == Special::NaN || special == Special::SNaN; }
    bool is_zero() const { return finite() && mpz_sgn(coef.z) == 0; }
};

void assign(Dec& d, const Dec& s);
void set_special(Dec& d, Special s, bool neg);
// The NaN an operation on these operands gives, as the decimal arithmetic picks it: the first
// signalling NaN, made quiet, with InvalidOperation; else the first quiet NaN; its payload cut
// to the context's precision. False, with `out` untouched, when no operand is a NaN.
Result<bool> take_nan(const DecimalContext& c, Dec& out, const Dec& a, const Dec* b = nullptr,
                      const Dec* third = nullptr);

// A raised signal: the exception "decimal.X" with CPython's text "[<class 'decimal.X'>]".
std::unexpected<EvalError> signal(std::string_view type, std::string_view condition);
std::unexpected<EvalError> invalid(std::string_view condition = "InvalidOperation");

// The conditions met by the operation in progress (the library's status word): an entry point
// starts it at 0 and settles it once the result is known.
std::uint32_t& status();
// Adds `conditions` (signals::*) to the status; raises at once when the context traps one.
Result<void> signal_at(const DecimalContext& c, std::uint32_t conditions);
// InvalidOperation with `condition`: the result is NaN when the context does not trap it.
Result<void> invalid(const DecimalContext& c, Dec& out,
                     std::uint32_t condition = signals::INVALID_OPERATION);
// Overflow of a result of sign `neg`: an infinity or the largest finite value, as the context
// rounds, when it is not trapped.
Result<void> overflow(const DecimalContext& c, Dec& out, bool neg);
// Records the status in the context's flags and raises what the context traps.
Result<void> settle(const DecimalContext& c);

// Refuses a coefficient of `digits` decimal digits before it is built when it would pass the
// memory limit.
Result<void> room_for_digits(std::uint64_t digits);
// Charges the run for one operation on numbers of `digits` digits: a product, quotient or root,
// or with `linear` an addition or a division by a small number. Long precisions thus meet the
// operation and time limits before and between their steps; below 1000 digits it is free.
Result<void> digit_work(std::int64_t digits, bool linear = false);
// Exact decimal digits of |z| (1 for zero).
std::int64_t digit_count(const mpz_t z);
// z × 10^k (k > 0), refused on the memory limit first.
Result<void> scale_up(mpz_t z, std::int64_t k);
// As scale_up for a result that becomes an int: one sure to pass the current heap's
// max_int_bits is refused with its OverflowError before the power of ten is made.
Result<void> scale_up_int(mpz_t z, std::int64_t k);
// The exponent of the most significant digit.
std::int64_t adjusted(const Dec& d);
// Removes the `drop` lowest digits of a coefficient of `ndigits` digits, rounding by the mode;
// answers whether a nonzero digit was dropped.
bool drop_digits(Dec& d, std::int64_t drop, Rounding r, std::int64_t ndigits);
// Rounds to the context (precision, subnormal exponents); Overflow is raised.
Result<void> finalize(Dec& d, const DecimalContext& c);

// Bool, int and Decimal operands; false for every other kind.
bool load(const Value& v, Dec& d);
Result<Value> store(Dec& d);

Result<void> add(const Dec& a, const Dec& b, bool subtract, const DecimalContext& c, Dec& out);
Result<void> multiply(const Dec& a, const Dec& b, const DecimalContext& c, Dec& out);
// The integer part of a / b (exponent 0) and the remainder a - b × q; both finite, b nonzero.
Result<void> divide_integer(const Dec& a, const Dec& b, const DecimalContext& c, Dec* quotient,
                            Dec* remainder);
// The numeric order of two non-NaN values.
std::optional<int> compare_dec(const Dec& a, const Dec& b);

// e^x, ln x and log10 x, correctly rounded half-even to the context precision.
Result<void> exp(const Dec& x, const DecimalContext& c, Dec& out);
Result<void> ln(const Dec& x, const DecimalContext& c, Dec& out);
Result<void> log10(const Dec& x, const DecimalContext& c, Dec& out);
// x ** y for a finite y that is not an integer: e^(y ln x), x > 0.
Result<void> power_fractional(const Dec& x, const Dec& y, const DecimalContext& c, Dec& out);

// The digit-wise and, or and xor (op '&', '|', '^') of two logical operands (finite, positive,
// exponent 0, digits 0 and 1), and the inversion of one over the precision's digits.
Result<void> logical(const Dec& a, const Dec& b, char op, const DecimalContext& c, Dec& out);
Result<void> logical_invert(const Dec& a, const DecimalContext& c, Dec& out);
// The coefficient, padded to the precision's digits, rotated or shifted by n digits (left for
// n > 0); n an integer within ±prec.
Result<void> rotate_or_shift(const Dec& a, const Dec& n, bool rotate, const DecimalContext& c,
                             Dec& out);
// max, min, max_mag, min_mag: a quiet NaN gives way to a number; the result is rounded.
Result<void> max_min(const Dec& a, const Dec& b, bool max, bool magnitude, const DecimalContext& c,
                     Dec& out);
// The adjusted exponent as a Decimal; -Infinity with DivisionByZero for a zero.
Result<void> logb(const Dec& a, const DecimalContext& c, Dec& out);
// "+Normal", "-Zero", "sNaN", ...
std::string_view number_class(const Dec& a, const DecimalContext& c);
// The closest value of the context above (`up`) or below d, nothing recorded in the context;
// next_toward steps toward b and meets Overflow or Underflow as it lands.
Result<void> next_step(const Dec& d, bool up, DecimalContext c, Dec& out);
Result<void> next_toward(const Dec& a, const Dec& b, const DecimalContext& c, Dec& out);
bool same_quantum(const Dec& a, const Dec& b);
// The text of a finite value with an exponent that is a multiple of three.
std::string engineering_text(const Dec& a, bool capitals);
// pow(a, b, m) of integers: a ** b modulo m, exact, with the sign of a ** b.
Result<void> power_modulo(const Dec& a, const Dec& b, const Dec& m, const DecimalContext& c,
                          Dec& out);

} // namespace quorvane::decimal::core

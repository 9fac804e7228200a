// The numbers held on the heap: complex, Decimal and Fraction.
#pragma once

#include <cstdint>

#include "objects/error.hpp"
#include "objects/value.hpp"

namespace quorvane::value {

struct ComplexObject : Object {
    double real;
    double imag;
    ComplexObject(double r, double i) : Object(ObjType::Complex), real(r), imag(i) {}
};

// A Decimal: coefficient × 10^-scale, or one of the special kinds (an infinity has coefficient
// 0, a NaN its payload).
struct DecimalObject : Object {
    Value coefficient; // an Int or BigInt; its sign is the number's (NegZero marks -0)
    std::int64_t scale = 0;
    DecimalKind decimal_kind = DecimalKind::Normal;
    DecimalObject() : Object(ObjType::Decimal) {}
};

// A Fraction in lowest terms with a positive denominator.
struct FractionObject : Object {
    Value numerator;   // Int or BigInt
    Value denominator; // Int or BigInt, > 0
    FractionObject() : Object(ObjType::Fraction) {}
};

// The fixed charges of these records.
inline constexpr std::uint64_t COMPLEX_COST = 16;
inline constexpr std::uint64_t DECIMAL_COST = 48;
inline constexpr std::uint64_t FRACTION_COST = 48;

// Each maker charges the memory account first.
Result<Value> make_complex(double real, double imag);
Result<Value> make_decimal(Value coefficient, std::int64_t scale, DecimalKind kind);
// `numerator` / `denominator` already in lowest terms, denominator > 0.
Result<Value> make_fraction(Value numerator, Value denominator);

} // namespace quorvane::value

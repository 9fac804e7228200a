/*
 * Puts numbers on the heap at fixed costs, storing the parts as given, without normalising or
 * checking them.
 */
#include "objects/number_objects.hpp"

#include "runtime/memory.hpp"

namespace quorvane::value {

Result<Value> make_complex(double real, double imag) {
    ComplexObject* c = QV_TRY(new_object<ComplexObject>(COMPLEX_COST, real, imag));
    return Value::adopt(Kind::Complex, c);
}

Result<Value> make_decimal(Value coefficient, std::int64_t scale, DecimalKind kind) {
    DecimalObject* d = QV_TRY(new_object<DecimalObject>(DECIMAL_COST));
    d->coefficient = std::move(coefficient);
    // Coefficient 150 with scale 2 stands for 1.50; a negative scale multiplies by a power of ten.
    d->scale = scale;
    d->decimal_kind = kind;
    return Value::adopt(Kind::Decimal, d);
}

Result<Value> make_fraction(Value numerator, Value denominator) {
    FractionObject* f = QV_TRY(new_object<FractionObject>(FRACTION_COST));
    // Nothing is reduced here: 2 and 4 would stay 2/4.
    f->numerator = std::move(numerator);
    f->denominator = std::move(denominator);
    return Value::adopt(Kind::Fraction, f);
}

} // namespace quorvane::value

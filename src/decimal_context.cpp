// The context of decimal operations: the interpreter's current decimal.Context (its precision
// and rounding), CPython's default exponent limits. Settings assigned to the context that are
// not valid leave the previous ones in force.
#include "decimal_arith.hpp"
#include "records.hpp"
#include "state.hpp"
#include "str_object.hpp"

namespace quorvane::decimal {

DecimalContext current_context() {
    DecimalContext c;
    state::InterpreterState* s = state::current_or_null();
    if (!s) return c;
    c.prec = static_cast<std::int64_t>(s->decimal_precision);
    if (!s->decimal_context.is(Kind::Instance)) return c;
    const auto& attrs = s->decimal_context.as<value::InstanceObject>()->attrs;
    const Value* prec = attrs.find(s->symbols.intern("prec"));
    if (prec && prec->is(Kind::Int) && prec->int_value() > 0) c.prec = prec->int_value();
    const Value* rounding = attrs.find(s->symbols.intern("rounding"));
    if (rounding && rounding->is(Kind::String)) {
        if (auto r = rounding_from_name(value::str_view(*rounding))) c.rounding = *r;
    }
    return c;
}

} // namespace quorvane::decimal

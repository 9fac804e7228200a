// The context of decimal operations: the interpreter's precision, CPython's default rounding
// and exponent limits.
#include "decimal_arith.hpp"
#include "state.hpp"

namespace quorvane::decimal {

DecimalContext current_context() {
    DecimalContext c;
    if (const state::InterpreterState* s = state::current_or_null())
        c.prec = static_cast<std::int64_t>(s->decimal_precision);
    return c;
}

} // namespace quorvane::decimal

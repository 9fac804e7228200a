// The context of decimal operations: the interpreter's current decimal.Context (its precision,
// rounding and traps), CPython's default exponent limits, and the signals: the conditions an
// operation meets go into the context's flags, and the trapped ones are raised. Settings
// assigned to the context that are not valid leave the previous ones in force.
#include <array>

#include "numeric/decimal_arith.hpp"
#include "objects/class_object.hpp"
#include "objects/exception_value.hpp"
#include "objects/str_object.hpp"
#include "runtime/state.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"

namespace quorvane::decimal {

namespace {

// A row of the two tables below. INVALID_CONDITIONS leaves `type` at NoBase because only the mask
// and name of its rows are read.
struct Signal {
    std::uint32_t mask;
    std::string_view name;
    Exc type = Exc::NoBase; // the class a trap raises
};

// CPython's order of the signals, which picks the exception class of a trapped set.
constexpr std::array<Signal, 9> SIGNALS = {{
    {signals::INVALID, "InvalidOperation", Exc::DecimalInvalidOperation},
    {signals::FLOAT_OPERATION, "FloatOperation", Exc::DecimalFloatOperation},
    {signals::DIVISION_BY_ZERO, "DivisionByZero", Exc::DecimalDivisionByZero},
    {signals::OVERFLOW, "Overflow", Exc::DecimalOverflow},
    {signals::UNDERFLOW, "Underflow", Exc::DecimalUnderflow},
    {signals::SUBNORMAL, "Subnormal", Exc::DecimalSubnormal},
    {signals::INEXACT, "Inexact", Exc::DecimalInexact},
    {signals::ROUNDED, "Rounded", Exc::DecimalRounded},
    {signals::CLAMPED, "Clamped", Exc::DecimalClamped},
}};

// The conditions of InvalidOperation as the exception's text names them.
constexpr std::array<Signal, 5> INVALID_CONDITIONS = {{
    {signals::INVALID_OPERATION, "InvalidOperation"},
    {signals::CONVERSION_SYNTAX, "ConversionSyntax"},
    {signals::DIVISION_IMPOSSIBLE, "DivisionImpossible"},
    {signals::DIVISION_UNDEFINED, "DivisionUndefined"},
    {signals::INVALID_CONTEXT, "InvalidContext"},
}};

const Value* find(const value::InstanceObject& inst, Symbol name) {
    return inst.attrs.find(name);
}

// An absent or non-int attribute reads as an empty set of bits.
std::uint32_t bits_of(const Value* v) {
    return v && v->is(Kind::Int) ? static_cast<std::uint32_t>(v->int_value()) : 0;
}

} // namespace

// Starts from the defaults and takes over only attributes of the expected kind, so an unusable
// setting is skipped without an error. `owner` keeps the instance, which is where raise_signals
// stores the flags.
DecimalContext context_of(const Value& instance) {
    DecimalContext c;
    c.owner = instance;
    const auto& inst = *instance.as<value::InstanceObject>();
    const Value* prec = find(inst, SYM_prec);
    // Zero, a negative number or a non-int leaves the default precision in force.
    if (prec && prec->is(Kind::Int) && prec->int_value() > 0) c.prec = prec->int_value();
    const Value* rounding = find(inst, SYM_rounding);
    if (rounding && rounding->is(Kind::String)) {
        if (auto r = rounding_from_name(value::str_view(*rounding))) c.rounding = *r;
    }
    if (const Value* emin = find(inst, SYM_Emin); emin && emin->is(Kind::Int))
        c.emin = emin->int_value();
    if (const Value* emax = find(inst, SYM_Emax); emax && emax->is(Kind::Int))
        c.emax = emax->int_value();
    if (const Value* clamp = find(inst, SYM_clamp); clamp && clamp->is(Kind::Int))
        c.clamp = clamp->int_value() != 0;
    if (const Value* capitals = find(inst, SYM_capitals); capitals && capitals->is(Kind::Int))
        c.capitals = capitals->int_value() != 0;
    // The kind is tested here although bits_of tests it too: with bits_of alone, a missing
    // attribute would replace the default traps with 0.
    if (const Value* traps = find(inst, SYM__traps); traps && traps->is(Kind::Int))
        c.traps = bits_of(traps);
    return c;
}

// With no context instance set, the defaults apply with the interpreter's own precision; with no
// interpreter state, the plain defaults do. Neither fallback sets an owner.
DecimalContext current_context() {
    state::InterpreterState* s = state::current_or_null();
    if (s && s->decimal_context.is(Kind::Instance)) return context_of(s->decimal_context);
    DecimalContext c;
    if (s) c.prec = static_cast<std::int64_t>(s->decimal_precision);
    return c;
}

// Flags are stored before the traps are looked at, so a condition that raises is recorded as well.
// A tentative context does neither.
Result<void> raise_signals(const DecimalContext& c, std::uint32_t conditions) {
    if (c.tentative || conditions == 0) return {};
    if (c.owner.is(Kind::Instance)) {
        auto& inst = *c.owner.as<value::InstanceObject>();
        const std::uint32_t flags = bits_of(find(inst, SYM__flags));
        // The attribute is written only when a new bit appears: flags 0b101 with conditions 0b100
        // need no write.
        if ((flags | conditions) != flags)
            QV_TRY(value::instance_set_attr(inst, SYM__flags, Value::from_int(flags | conditions)));
    } else if (state::InterpreterState* s = state::current_or_null()) {
        s->decimal_flags |= conditions;
    }
    const std::uint32_t trapped = conditions & c.traps;
    if (trapped == 0) return {};
    Exc type = Exc::DecimalInvalidOperation;
    // The first matching row wins. With Overflow, Inexact and Rounded all trapped and met, the
    // class is Overflow, while the text below lists all three.
    for (const Signal& s : SIGNALS) {
        if (trapped & s.mask) {
            type = s.type;
            break;
        }
    }
    std::string text = "[";
    auto add = [&](std::string_view name) {
        // A size above 1 means that a name already follows the opening bracket.
        if (text.size() > 1) text += ", ";
        text += fill("<class 'decimal.{}'>", name);
    };
    // InvalidOperation is spelled out by its detailed conditions, so a failed conversion shows
    // ConversionSyntax in the text although the class raised is InvalidOperation.
    for (const Signal& s : INVALID_CONDITIONS)
        if (trapped & s.mask) add(s.name);
    // Starts at 1 because row 0, InvalidOperation, was covered by the loop above.
    for (std::size_t i = 1; i < SIGNALS.size(); ++i)
        if (trapped & SIGNALS[i].mask) add(SIGNALS[i].name);
    text += ']';
    return value::raise_error(type, text);
}

} // namespace quorvane::decimal

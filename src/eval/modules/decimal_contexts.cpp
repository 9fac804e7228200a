// The current decimal context is a decimal.Context instance held by the interpreter state, made
// on first use from the state's precision. Arithmetic reads its `prec` and `rounding` at each
// operation, so assigning to getcontext().prec changes later results, as in CPython.
#include "eval/modules/decimal_contexts.hpp"

#include "eval/functions/builtins_support.hpp"
#include "eval/functions/call.hpp"
#include "eval/internal.hpp"
#include "eval/modules/library_source.hpp"
#include "exception_value.hpp"
#include "records.hpp"
#include "state.hpp"
#include "str_object.hpp"

namespace quorvane::eval::modules {

namespace {

// decimal.Context: its settings are checked as they are assigned. Names the methods use
// resolve among the builtins, as in the library sources.
constexpr std::string_view CONTEXT_CLASS = R"(
class Context:
    def __init__(self, prec=None, rounding=None, Emin=None, Emax=None, capitals=None,
                 clamp=None, flags=None, traps=None):
        self.prec = 28 if prec is None else prec
        self.rounding = "ROUND_HALF_EVEN" if rounding is None else rounding

    def __setattr__(self, name, value):
        if name == "prec":
            if not isinstance(value, int):
                raise TypeError("an integer is required")
            if value > 999999999999999999:
                raise OverflowError("Python int too large to convert to C ssize_t")
            if value < 1:
                raise ValueError("valid range for prec is [1, MAX_PREC]")
        elif name == "rounding":
            if value not in ("ROUND_UP", "ROUND_DOWN", "ROUND_CEILING", "ROUND_FLOOR",
                             "ROUND_HALF_UP", "ROUND_HALF_DOWN", "ROUND_HALF_EVEN",
                             "ROUND_05UP"):
                raise TypeError("valid values for rounding are:\n"
                                "  [ROUND_CEILING, ROUND_FLOOR, ROUND_UP, ROUND_DOWN,\n"
                                "   ROUND_HALF_UP, ROUND_HALF_DOWN, ROUND_HALF_EVEN,\n"
                                "   ROUND_05UP]")
        else:
            raise AttributeError(f"'decimal.Context' object has no attribute '{name}'")
        object.__setattr__(self, name, value)

    def copy(self):
        return type(self)(self.prec, self.rounding)
)";

// Attribute names are looked up as symbols, so attribute() and set() both pass their names through
// the current state's symbol table here. The same text has to give the same symbol for a value
// written under a name to be found again.
Symbol sym(std::string_view name) {
    return state::current().symbols.intern(name);
}

// Searches the instance's own attributes and gives null when the name is not among them, which
// callers use as the sign of a setting that was never stored. The value must already be known to
// be an Instance, as the cast comes without a check.
const Value* attribute(const Value& inst, std::string_view name) {
    return inst.as<value::InstanceObject>()->attrs.find(sym(name));
}

// A failure of the write comes back to the caller, so calls are wrapped in QV_TRY. The value must
// be an Instance here too.
Result<void> set(const Value& inst, std::string_view name, Value v) {
    return value::instance_set_attr(*inst.as<value::InstanceObject>(), sym(name), std::move(v));
}

// The kind is tested first because the class is read through an InstanceObject cast, which fits no
// other kind of value.
bool is_instance_of(const Value& v, std::string_view dotted) {
    return v.is(Kind::Instance) && is_module_class(v.as<value::InstanceObject>()->cls, dotted);
}

// A new context; the class checks the settings.
Result<Value> make_context(Value prec, Value rounding) {
    // The order is that of Context.__init__ after self: prec, then rounding. A None in either
    // place makes __init__ take its default, 28 or ROUND_HALF_EVEN.
    const Value args[] = {std::move(prec), std::move(rounding)};
    return functions::call_value(QV_TRY(decimal_context_class()), Args{args, {}});
}

// A new context with the settings of `ctx`.
Result<Value> copy_context(const Value& ctx) {
    // A setting absent from the instance is passed on as an empty value, so the copy gets the
    // default for it. The copy is built by make_context, unlike Context.copy in the class source,
    // which calls type(self).
    const Value* prec = attribute(ctx, "prec");
    const Value* rounding = attribute(ctx, "rounding");
    return make_context(prec ? *prec : Value(), rounding ? *rounding : Value());
}

// Hands out the instance the state holds and not a copy, which is why a script's assignment to
// getcontext().prec reaches later arithmetic.
Result<Value> current() {
    state::InterpreterState& s = state::current();
    // A value that is not an instance means no context has been made yet. The state's precision is
    // read at that moment; once the instance exists, this function no longer consults it. If
    // making the context fails, the state is left as it was and the next call tries again.
    if (!s.decimal_context.is(Kind::Instance))
        s.decimal_context = QV_TRY(make_context(Value::from_int(s.decimal_precision),
                                                QV_TRY(value::make_str("ROUND_HALF_EVEN"))));
    return s.decimal_context;
}

// An argument left out and an explicit None count alike, so localcontext(prec=None) overrides
// nothing.
bool given(const std::optional<Value>& v) {
    return v && !v->is(Kind::None);
}

} // namespace

Result<Value> decimal_context_class() {
    state::InterpreterState& s = state::current();
    // A class the state already holds under this name is preferred, so that later calls do not
    // define Context a second time.
    for (const auto& [name, cls] : s.module_classes) {
        if (name == "decimal.Context") return cls;
    }
    return library_definition("decimal.Context", "Context", CONTEXT_CLASS);
}

// The empty name list means that getcontext takes no arguments.
Result<Value> decimal_getcontext(Args args) {
    QV_TRY(functions::bind_args("getcontext", args, {}, 0, {}));
    return current();
}

// setcontext(ctx): ctx itself becomes the current context.
Result<Value> decimal_setcontext(Args args) {
    QV_TRY(functions::exactly_one("setcontext", args));
    if (!is_instance_of(args.positional[0], "decimal.Context"))
        return value::raise_error("TypeError", "argument must be a context");
    state::current().decimal_context = args.positional[0];
    return Value();
}

// localcontext(ctx=None, *, prec=None, rounding=None): nothing changes until the with
// statement enters the manager.
Result<Value> decimal_localcontext(Args args) {
    // The results in out follow this order: out[0] is ctx, out[1] is prec and out[2] is rounding.
    static constexpr std::string_view NAMES[] = {"ctx", "prec", "rounding"};
    std::optional<Value> out[3];
    QV_TRY(functions::bind_args("localcontext", args, NAMES, 0, out));
    if (given(out[0]) && !is_instance_of(*out[0], "decimal.Context"))
        return value::raise_error("TypeError", "optional argument must be a context");
    // The overrides are checked now, on a context of their own.
    if (given(out[1]) || given(out[2]))
        QV_TRY(make_context(given(out[1]) ? *out[1] : Value(), given(out[2]) ? *out[2] : Value()));
    // The manager is a plain instance whose attributes carry the arguments from this call to
    // enter_local_context.
    Value cls = QV_TRY(value::make_class("LocalContext", sym("LocalContext")));
    cls.as<value::ClassObject>()->module = "decimal";
    Value manager = QV_TRY(value::make_instance(cls));
    // Arguments that are None are not stored. enter_local_context takes a missing ctx as a request
    // to copy the current context, and a missing prec or rounding as no override.
    if (given(out[0])) QV_TRY(set(manager, "ctx", *out[0]));
    if (given(out[1])) QV_TRY(set(manager, "prec", *out[1]));
    if (given(out[2])) QV_TRY(set(manager, "rounding", *out[2]));
    return manager;
}

// Puts a changed copy in force and keeps the former context on the manager for exit_local_context.
// With a current prec of 28, localcontext(prec=5) copies the context, sets 5 on the copy and saves
// the original, so leaving the block brings 28 back.
Result<Value> enter_local_context(const Value& manager) {
    Value saved = QV_TRY(current());
    const Value* source = attribute(manager, "ctx");
    // Without a ctx, the context copied is the one current on entry, which may differ from the one
    // current when localcontext was called. Copying keeps assignments inside the block away from
    // both the caller's ctx and the saved context.
    Value ctx = QV_TRY(copy_context(source ? *source : saved));
    for (std::string_view name : {"prec", "rounding"}) {
        if (const Value* v = attribute(manager, name)) QV_TRY(set(ctx, name, *v));
    }
    // The state is switched last, after the steps that can fail, so an error on entry leaves the
    // current context in place.
    QV_TRY(set(manager, "saved", std::move(saved)));
    state::current().decimal_context = ctx;
    return ctx;
}

// Puts back the context object that was saved on entry, with no copying. A manager without a saved
// context changes nothing. The false result tells the with statement not to swallow an exception
// raised in its block.
Result<Value> exit_local_context(const Value& manager) {
    if (const Value* saved = attribute(manager, "saved")) state::current().decimal_context = *saved;
    return Value::from_bool(false);
}

} // namespace quorvane::eval::modules

// The current decimal context is a decimal.Context instance held by the interpreter state, made
// on first use from the state's precision. Arithmetic reads its `prec` and `rounding` at each
// operation, so assigning to getcontext().prec changes later results, as in CPython.
#include "eval/modules/decimal_contexts.hpp"

#include "decimal_arith.hpp"
#include "eval/functions/builtins_support.hpp"
#include "eval/internal.hpp"
#include "exception_value.hpp"
#include "records.hpp"
#include "state.hpp"
#include "str_object.hpp"
#include "value_text.hpp"

namespace quorvane::eval::modules {

namespace {

constexpr std::string_view PREC_RANGE = "valid range for prec is [1, MAX_PREC]";
constexpr std::string_view ROUNDING_VALUES =
    "valid values for rounding are:\n  [ROUND_CEILING, ROUND_FLOOR, ROUND_UP, ROUND_DOWN,\n"
    "   ROUND_HALF_UP, ROUND_HALF_DOWN, ROUND_HALF_EVEN,\n   ROUND_05UP]";
constexpr std::int64_t MAX_PREC = 999999999999999999;

Symbol sym(std::string_view name) {
    return state::current().symbols.intern(name);
}

const Value* attribute(const Value& inst, std::string_view name) {
    return inst.as<value::InstanceObject>()->attrs.find(sym(name));
}

Result<void> set(const Value& inst, std::string_view name, Value v) {
    return value::instance_set_attr(*inst.as<value::InstanceObject>(), sym(name), std::move(v));
}

bool is_instance_of(const Value& v, std::string_view dotted) {
    return v.is(Kind::Instance) && is_module_class(v.as<value::InstanceObject>()->cls, dotted);
}

Result<Value> check_prec(const Value& v) {
    if (!v.is(Kind::Int) && !v.is(Kind::BigInt))
        return value::raise_error("TypeError", "an integer is required");
    if (!v.is(Kind::Int) || v.int_value() < 1 || v.int_value() > MAX_PREC)
        return value::raise_error("ValueError", std::string(PREC_RANGE));
    return v;
}

Result<Value> check_rounding(const Value& v) {
    if (!v.is(Kind::String) || !decimal::rounding_from_name(value::str_view(v)))
        return value::raise_error("TypeError", std::string(ROUNDING_VALUES));
    return v;
}

Result<Value> make_context(Value prec, Value rounding) {
    Value inst = QV_TRY(value::make_instance(QV_TRY(module_class("decimal.Context"))));
    QV_TRY(set(inst, "prec", std::move(prec)));
    QV_TRY(set(inst, "rounding", std::move(rounding)));
    return inst;
}

// A new context with the settings of `ctx`.
Result<Value> copy_context(const Value& ctx) {
    const Value* prec = attribute(ctx, "prec");
    const Value* rounding = attribute(ctx, "rounding");
    return make_context(prec ? *prec : Value::from_int(28),
                        rounding ? *rounding : QV_TRY(value::make_str("ROUND_HALF_EVEN")));
}

Result<Value> current() {
    state::InterpreterState& s = state::current();
    if (!s.decimal_context.is(Kind::Instance))
        s.decimal_context = QV_TRY(make_context(Value::from_int(s.decimal_precision),
                                                QV_TRY(value::make_str("ROUND_HALF_EVEN"))));
    return s.decimal_context;
}

// The `prec` and `rounding` keywords of Context and localcontext, checked.
Result<void> bind_settings(std::string_view fn, Args args, std::optional<Value> (&out)[3]) {
    static constexpr std::string_view NAMES[] = {"ctx", "prec", "rounding"};
    QV_TRY(functions::bind_args(fn, args, NAMES, 0, out));
    if (out[1] && !out[1]->is(Kind::None)) out[1] = QV_TRY(check_prec(*out[1]));
    if (out[2] && !out[2]->is(Kind::None)) out[2] = QV_TRY(check_rounding(*out[2]));
    return {};
}

bool given(const std::optional<Value>& v) {
    return v && !v->is(Kind::None);
}

} // namespace

// Context(prec=None, rounding=None): the defaults are CPython's, 28 and ROUND_HALF_EVEN.
Result<Value> decimal_context_new(Args args) {
    static constexpr std::string_view NAMES[] = {"prec", "rounding"};
    std::optional<Value> out[2];
    QV_TRY(functions::bind_args("Context", args, NAMES, 0, out));
    Value prec = given(out[0]) ? QV_TRY(check_prec(*out[0])) : Value::from_int(28);
    Value rounding = given(out[1]) ? QV_TRY(check_rounding(*out[1]))
                                   : QV_TRY(value::make_str("ROUND_HALF_EVEN"));
    return make_context(std::move(prec), std::move(rounding));
}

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
    std::optional<Value> out[3];
    QV_TRY(bind_settings("localcontext", args, out));
    if (given(out[0]) && !is_instance_of(*out[0], "decimal.Context"))
        return value::raise_error("TypeError", "optional argument must be a context");
    Value manager = QV_TRY(value::make_instance(QV_TRY(module_class("decimal.LocalContext"))));
    if (given(out[0])) QV_TRY(set(manager, "ctx", *out[0]));
    if (given(out[1])) QV_TRY(set(manager, "prec", *out[1]));
    if (given(out[2])) QV_TRY(set(manager, "rounding", *out[2]));
    return manager;
}

Result<Value> enter_local_context(const Value& manager) {
    Value saved = QV_TRY(current());
    const Value* source = attribute(manager, "ctx");
    Value ctx = QV_TRY(copy_context(source ? *source : saved));
    for (std::string_view name : {"prec", "rounding"}) {
        if (const Value* v = attribute(manager, name)) QV_TRY(set(ctx, name, *v));
    }
    QV_TRY(set(manager, "saved", std::move(saved)));
    state::current().decimal_context = ctx;
    return ctx;
}

Result<Value> exit_local_context(const Value& manager) {
    if (const Value* saved = attribute(manager, "saved")) state::current().decimal_context = *saved;
    return Value::from_bool(false);
}

} // namespace quorvane::eval::modules

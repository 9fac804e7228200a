// The managers decimal.localcontext() makes: instances of the class LocalContext of the
// module decimal holding `saved_prec` (the precision when it was made), `enter_prec` (the
// precision of the context it was given, if any) and `ctx` (the context the block sees).
#include "eval/local_context.hpp"

#include "exception_value.hpp"
#include "fill.hpp"
#include "records.hpp"
#include "state.hpp"

namespace quorvane::eval {

namespace {

const Value* attribute(const value::InstanceObject& inst, std::string_view name) {
    return inst.attrs.find(state::current().symbols.intern(name));
}

void set_precision(const Value* prec) {
    if (prec && prec->is(Kind::Int) && prec->int_value() > 0)
        state::current().decimal_precision =
            static_cast<std::uint32_t>(std::min<std::int64_t>(prec->int_value(), UINT32_MAX));
}

} // namespace

bool is_local_context(const Value& v) {
    if (!v.is(Kind::Instance)) return false;
    const auto& c = *v.as<value::InstanceObject>()->cls.as<value::ClassObject>();
    return c.name == "LocalContext" && c.module == "decimal";
}

Result<Value> local_context_method(const Value& manager, Symbol name) {
    const auto& inst = *manager.as<value::InstanceObject>();
    if (name == SYM___enter__) {
        set_precision(attribute(inst, "enter_prec"));
        const Value* ctx = attribute(inst, "ctx");
        if (!ctx) return Value();
        if (ctx->is(Kind::Instance)) {
            const auto prec = static_cast<std::int64_t>(state::current().decimal_precision);
            QV_TRY(value::instance_set_attr(*ctx->as<value::InstanceObject>(),
                                            state::current().symbols.intern("prec"),
                                            Value::from_int(prec)));
        }
        return *ctx;
    }
    if (name == SYM___exit__) {
        set_precision(attribute(inst, "saved_prec"));
        return Value::from_bool(false);
    }
    return value::raise_error("AttributeError", fill("'LocalContext' object has no attribute '{}'",
                                                     state::current().symbols.text(name)));
}

} // namespace quorvane::eval

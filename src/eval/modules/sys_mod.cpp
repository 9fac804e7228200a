// sys: exit, exc_info and five constants. It gives no access to the interpreter or the host; its
// stream constants are markers that print recognises, or the targets of the running redirections.
#include "eval/api/core.hpp"
#include "eval/exceptions/exception_types.hpp"
#include "eval/functions/builtins.hpp"
#include "eval/modules/modules.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "runtime/state.hpp"

namespace quorvane::eval::modules {

namespace {

// exit([code]): SystemExit whose args are (code,), or () when the code is missing or None, as
// CPython raises it.
Result<Value> sys_exit(const Args& args) {
    QV_TRY(check({"sys.exit", 0, 1, Wording::Expected}, args));
    const bool has_code = !args.positional.empty() && !args.positional[0].is_none();
    Value exception_args = has_code ? QV_TRY(value::make_tuple({args.positional[0]}))
                                    : QV_TRY(value::make_tuple(std::span<const Value>()));
    Value exception = QV_TRY(
        value::new_exception_args(exc_type_value(Exc::SystemExit), std::move(exception_args)));
    return fail(EvalError::raise(std::move(exception)));
}

// exc_info(): the type and value of the exception being handled, (None, None, None) outside
// any handler; the sandbox keeps no traceback objects, so the third item is None.
Result<Value> sys_exc_info(const Args& args) {
    QV_TRY(check({"sys.exc_info", 0, 0, Wording::Exact}, args));
    const state::InterpreterState& s = state::current();
    if (s.active_exceptions.empty()) return value::make_tuple({Value(), Value(), Value()});
    const Value& exception = s.active_exceptions.back();
    const Value type = QV_TRY(
        functions::call_builtin(functions::builtin_value("type"), Args{{&exception, 1}, {}}));
    return value::make_tuple({type, exception, Value()});
}

Result<std::optional<Value>> sys_constant(std::string_view name) {
    if (name == "stdin") return Value::static_name(Kind::Type, "sys.stdin");
    // Within redirect_stdout or redirect_stderr the stream is the redirection's target.
    state::InterpreterState& s = state::current();
    if (name == "stdout")
        return s.output_redirects.empty() ? Value::static_name(Kind::Type, "sys.stdout")
                                          : s.output_redirects.back();
    if (name == "stderr")
        return s.error_redirects.empty() ? Value::static_name(Kind::Type, "sys.stderr")
                                         : s.error_redirects.back();
    if (name == "maxsize") return Value::from_int(INT64_MAX);
    if (name == "byteorder") return value::make_str("little");
    return std::nullopt;
}

constexpr Function SYS_FUNCTIONS[] = {
    {{"sys", "exit"}, sys_exit},
    {{"sys", "exc_info"}, sys_exc_info},
};

} // namespace

const Module SYS_MODULE{"sys", SYS_FUNCTIONS, sys_constant};

} // namespace quorvane::eval::modules

// contextlib: suppress, nullcontext, contextmanager, redirect_stdout and ExitStack. Their managers
// are instances of the module's marker classes holding their state in attributes; the with
// statement answers their protocol (builtin_managers).
#include "eval/functions/builtins_support.hpp"
#include "eval/functions/call.hpp"
#include "eval/modules/exit_stack.hpp"
#include "eval/modules/modules.hpp"
#include "objects/exception_value.hpp"
#include "objects/records.hpp"
#include "objects/tuple.hpp"
#include "runtime/state.hpp"

namespace quorvane::eval::modules {

namespace {

// A new instance of the marker class `name` of contextlib with the attribute `attr` = `v`.
Result<Value> marker(std::string_view name, std::string_view attr, Value v) {
    state::InterpreterState& s = state::current();
    Value cls = QV_TRY(value::make_class(std::string(name), s.symbols.intern(name)));
    cls.as<value::ClassObject>()->module = "contextlib";
    Value inst = QV_TRY(value::make_instance(cls));
    QV_TRY(value::instance_set_attr(*inst.as<value::InstanceObject>(), s.symbols.intern(attr),
                                    std::move(v)));
    return inst;
}

// suppress(*exceptions): the block's exception of one of these classes ends the block.
Result<Value> suppress_new(Args args) {
    QV_TRY(functions::no_keywords("suppress", args));
    return marker("suppress", "exceptions", QV_TRY(value::make_tuple(args.positional)));
}

// nullcontext(enter_result=None): a manager that does nothing; the block sees enter_result.
Result<Value> nullcontext_new(Args args) {
    static constexpr std::string_view NAMES[] = {"enter_result"};
    std::optional<Value> out[1];
    QV_TRY(functions::bind_args("nullcontext", args, NAMES, 0, out));
    return marker("nullcontext", "enter_result", out[0] ? std::move(*out[0]) : Value());
}

// The call of a function decorated with contextmanager: the function is called with the
// arguments and its generator wrapped, not started.
Result<Value> generator_manager_new(Args args) {
    if (args.positional.empty())
        return value::raise_error(Exc::TypeError, "_GeneratorContextManager() missing function");
    Value gen = QV_TRY(
        functions::call_value(args.positional[0], Args{args.positional.subspan(1), args.keywords}));
    return marker("_GeneratorContextManager", "gen", std::move(gen));
}

// redirect_stdout(new_target): print writes into the StringIO new_target within the block;
// nothing else can receive the sandbox's output.
Result<Value> redirect_stdout_new(Args args) {
    static constexpr std::string_view NAMES[] = {"new_target"};
    std::optional<Value> out[1];
    QV_TRY(functions::bind_args("redirect_stdout", args, NAMES, 1, out));
    if (!out[0]->is(Kind::StringIO))
        return value::raise_error(Exc::TypeError,
                                  "redirect_stdout() requires an io.StringIO target");
    return marker("redirect_stdout", "target", std::move(*out[0]));
}

Result<Value> contextmanager(Args args);

constexpr Function CONTEXTLIB_FUNCTIONS[] = {
    {{"contextlib", "suppress"}, suppress_new},
    {{"contextlib", "nullcontext"}, nullcontext_new},
    {{"contextlib", "_GeneratorContextManager"}, generator_manager_new},
    {{"contextlib", "contextmanager"}, contextmanager},
    {{"contextlib", "redirect_stdout"}, redirect_stdout_new},
};

// contextmanager(func): a callable that makes a generator-based manager of each call of func.
Result<Value> contextmanager(Args args) {
    QV_TRY(functions::exactly_one("contextmanager", args));
    return value::make_bound_method(args.positional[0], function_value(CONTEXTLIB_FUNCTIONS[2]),
                                    "contextmanager");
}

Result<std::optional<Value>> contextlib_constant(std::string_view name) {
    if (name == "ExitStack") return QV_TRY(exit_stack_class());
    return std::nullopt;
}

} // namespace

const Module CONTEXTLIB_MODULE{"contextlib", CONTEXTLIB_FUNCTIONS, contextlib_constant};

} // namespace quorvane::eval::modules

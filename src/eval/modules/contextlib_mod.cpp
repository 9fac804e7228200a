// contextlib: suppress, nullcontext, contextmanager, redirect_stdout and ExitStack. Their managers
// are instances of the module's marker classes holding their state in attributes; the with
// statement answers their protocol (builtin_managers). AbstractContextManager, ContextDecorator
// and closing are classes written in the sandboxed language.
#include "eval/functions/builtins_support.hpp"
#include "eval/functions/call.hpp"
#include "eval/internal.hpp"
#include "eval/modules/exit_stack.hpp"
#include "eval/modules/library_source.hpp"
#include "eval/modules/modules.hpp"
#include "objects/class_object.hpp"
#include "objects/descriptor_objects.hpp"
#include "objects/dict_body.hpp"
#include "objects/exception_value.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "runtime/state.hpp"
#include "runtime/symbol_names.hpp"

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

// Calling a generator-based manager on a function decorates it: each call of the function runs
// inside a fresh manager made from the same generator function and arguments.
constexpr std::string_view DECORATE = R"(
def decorate(self, func):
    from contextlib import _GeneratorContextManager
    from functools import wraps
    @wraps(func)
    def inner(*args, **kwds):
        with _GeneratorContextManager(self.func, *self.args, **self.kwds):
            return func(*args, **kwds)
    return inner
)";

// The call of a function decorated with contextmanager: the function is called with the
// arguments and its generator wrapped, not started. The function and arguments are kept so that
// the manager can decorate a function.
Result<Value> generator_manager_new(Args args) {
    if (args.positional.empty())
        return value::raise_error(Exc::TypeError, "_GeneratorContextManager() missing function");
    const Value func = args.positional[0];
    const Args call{args.positional.subspan(1), args.keywords};
    Value kwds = QV_TRY(value::make_dict());
    for (const Kwarg& k : call.keywords) {
        Value key = QV_TRY(value::make_str(symbol_text(k.name)));
        QV_TRY(value::dict_set(*value::dict_body(kwds), std::move(key), k.value));
    }
    Value positional = QV_TRY(value::make_tuple(call.positional));
    Value gen = QV_TRY(functions::call_value(func, call));
    Value inst = QV_TRY(marker("_GeneratorContextManager", "gen", std::move(gen)));
    state::InterpreterState& s = state::current();
    auto& obj = *inst.as<value::InstanceObject>();
    QV_TRY(value::instance_set_attr(obj, s.symbols.intern("func"), func));
    QV_TRY(value::instance_set_attr(obj, s.symbols.intern("args"), std::move(positional)));
    QV_TRY(value::instance_set_attr(obj, s.symbols.intern("kwds"), std::move(kwds)));
    const Value decorate = QV_TRY(
        library_definition("contextlib._GeneratorContextManager.__call__", "decorate", DECORATE));
    auto& cls = *obj.cls.as<value::ClassObject>();
    cls.dict.set(SYM___call__, decorate);
    value::class_namespace_changed(cls);
    return inst;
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

constexpr std::string_view ABSTRACT_CONTEXT_MANAGER = R"(
import abc

class AbstractContextManager(abc.ABC):
    def __enter__(self):
        return self

    @abc.abstractmethod
    def __exit__(self, exc_type, exc_value, traceback):
        return None
)";

constexpr std::string_view CONTEXT_DECORATOR = R"(
class ContextDecorator:
    def _recreate_cm(self):
        return self

    def __call__(self, func):
        from functools import wraps
        @wraps(func)
        def inner(*args, **kwds):
            with self._recreate_cm():
                return func(*args, **kwds)
        return inner
)";

constexpr std::string_view CLOSING = R"(
from contextlib import AbstractContextManager

class closing(AbstractContextManager):
    def __init__(self, thing):
        self.thing = thing

    def __enter__(self):
        return self.thing

    def __exit__(self, *exc_info):
        self.thing.close()
)";

Result<std::optional<Value>> contextlib_constant(std::string_view name) {
    if (name == "ExitStack") return QV_TRY(exit_stack_class());
    if (name == "AbstractContextManager")
        return QV_TRY(library_definition("contextlib.AbstractContextManager", name,
                                         ABSTRACT_CONTEXT_MANAGER));
    if (name == "ContextDecorator")
        return QV_TRY(library_definition("contextlib.ContextDecorator", name, CONTEXT_DECORATOR));
    if (name == "closing") return QV_TRY(library_definition("contextlib.closing", name, CLOSING));
    return std::nullopt;
}

} // namespace

const Module CONTEXTLIB_MODULE{"contextlib", CONTEXTLIB_FUNCTIONS, contextlib_constant};

} // namespace quorvane::eval::modules

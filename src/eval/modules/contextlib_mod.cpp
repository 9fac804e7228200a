// contextlib: suppress, nullcontext, contextmanager, redirect_stdout and ExitStack. Their managers
// are instances of the module's marker classes holding their state in attributes; the with
// statement answers their protocol (builtin_managers). AbstractContextManager, ContextDecorator,
// closing and the asynchronous managers are classes written in the sandboxed language.
#include "eval/api/core.hpp"
#include "eval/functions/call.hpp"
#include "eval/functions/methods/python_method.hpp"
#include "eval/internal.hpp"
#include "eval/modules/exit_stack.hpp"
#include "eval/modules/library_source.hpp"
#include "eval/modules/modules.hpp"
#include "eval/with.hpp"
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

// Makes contextlib's managers and answers for the names the module offers. The factories in the
// function table check their arguments and hand their state to marker, which stores it on an
// instance whose class gets __enter__ and __exit__ from the asynchronous script. Called by name,
// those methods go back into C++ through manager_enter and manager_exit and reach the with
// statement's protocol. Names that are not in the table are looked up by contextlib_constant,
// which takes them from the exit stacks, the asynchronous script or a small script of their own.
// The scripts import from contextlib themselves, so they depend on these same names.
Result<std::optional<Value>> async_member(std::string_view name);

// A new instance of the marker class `name` of contextlib with the attribute `attr` = `v`. The
// with statement answers its protocol; __enter__ and __exit__ called by name answer the same.
Result<Value> marker(std::string_view name, std::string_view attr, Value v) {
    state::InterpreterState& s = state::current();
    // The methods and the module name are set before the instance is made, so no instance is seen
    // with a half-filled class. They belong on the class because Python looks special methods up
    // on the type, not on the instance.
    Value cls = QV_TRY(value::make_class(std::string(name), s.symbols.intern(name)));
    cls.as<value::ClassObject>()->module = "contextlib";
    auto& methods = cls.as<value::ClassObject>()->dict;
    // The optional is read without a test, here and for the names nullcontext asks for, so each
    // name must match a key of the dictionary the asynchronous script returns. Rename them in both
    // places together.
    methods.set(SYM___enter__, *QV_TRY(async_member("marker.__enter__")));
    methods.set(SYM___exit__, *QV_TRY(async_member("marker.__exit__")));
    Value inst = QV_TRY(value::make_instance(cls));
    // The attribute name is part of the contract with the scripts: nullcontext's __aenter__ reads
    // enter_result, and decorate reads func, args and kwds.
    QV_TRY(value::instance_set_attr(*inst.as<value::InstanceObject>(), s.symbols.intern(attr),
                                    std::move(v)));
    return inst;
}

// suppress(*exceptions): the block's exception of one of these classes ends the block.
Result<Value> suppress_new(const Args& args) {
    static constexpr Signature INIT{"suppress.__init__", "self, *exceptions", Wording::Python};
    // The bound result is dropped; the call is there for its errors, so that suppress(x=1) fails
    // with a Python-style message. None stands in for self, which a caller of the class does not
    // pass. The positional arguments are then the exception classes themselves, and suppress()
    // stores an empty tuple.
    QV_TRY(functions::methods::bind_method<1>(INIT, Value::none(), args));
    return marker("suppress", "exceptions", QV_TRY(value::make_tuple(args.positional)));
}

// nullcontext(enter_result=None): a manager that does nothing; the block sees enter_result.
Result<Value> nullcontext_new(const Args& args) {
    static constexpr Signature INIT{"nullcontext.__init__", "self, enter_result=None",
                                    Wording::Python};
    // Slot 0 is the None standing in for self and is ignored. Slot 1 is a null pointer when the
    // caller left enter_result out.
    const auto [_, enter_result] =
        QV_TRY(functions::methods::bind_method<2>(INIT, Value::none(), args));
    // nullcontext(5) stores 5. With no argument the null pointer becomes a default Value, which is
    // None, so the attribute exists either way.
    Value manager =
        QV_TRY(marker("nullcontext", "enter_result", enter_result ? *enter_result : Value()));
    // The with statement answers its synchronous protocol; `async with` reads these.
    auto& methods = manager.as<value::InstanceObject>()->cls.as<value::ClassObject>()->dict;
    methods.set(SYM___aenter__, *QV_TRY(async_member("nullcontext.__aenter__")));
    methods.set(SYM___aexit__, *QV_TRY(async_member("nullcontext.__aexit__")));
    // This has to follow the call of marker, which put the general __exit__ on the class. The
    // replacement returns None for any arguments, while __enter__ stays the general one.
    methods.set(SYM___exit__, *QV_TRY(async_member("nullcontext.__exit__")));
    return manager;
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
Result<Value> generator_manager_new(const Args& args) {
    // The function to call travels as the first positional argument, ahead of the user's own. The
    // test protects the read of positional[0] and the subspan(1) below.
    if (args.positional.empty())
        return value::raise_error(Exc::TypeError, "_GeneratorContextManager() missing function");
    const Value func = args.positional[0];
    // For f made by contextmanager and called as f(1, k=2), the arguments arrive as (f, 1) with
    // k=2. Dropping the first leaves (1) and k=2, exactly what the generator function has to
    // receive.
    const Args call{args.positional.subspan(1), args.keywords};
    // Keywords arrive as a list of symbols and values, but decorate unpacks them with ** from an
    // attribute, so they are copied into a real dict with string keys.
    Value kwds = QV_TRY(value::make_dict());
    for (const Kwarg& k : call.keywords) {
        Value key = QV_TRY(value::make_str(symbol_text(k.name)));
        QV_TRY(value::dict_set(*value::dict_body(kwds), std::move(key), k.value));
    }
    Value positional = QV_TRY(value::make_tuple(call.positional));
    // Calling a generator function binds its arguments and returns the generator without running
    // its body. Wrong arguments therefore raise here, where the manager is made, and not when the
    // with block is entered.
    Value gen = QV_TRY(functions::call_value(func, call));
    Value inst = QV_TRY(marker("_GeneratorContextManager", "gen", std::move(gen)));
    state::InterpreterState& s = state::current();
    auto& obj = *inst.as<value::InstanceObject>();
    // For f(1, k=2) the instance now holds func = f, args = (1,) and kwds = {'k': 2}. decorate
    // calls _GeneratorContextManager(f, 1, k=2) from them, which comes back to this function for a
    // fresh generator; one is needed per call because a finished generator can't be started again.
    QV_TRY(value::instance_set_attr(obj, s.symbols.intern("func"), func));
    QV_TRY(value::instance_set_attr(obj, s.symbols.intern("args"), std::move(positional)));
    QV_TRY(value::instance_set_attr(obj, s.symbols.intern("kwds"), std::move(kwds)));
    const Value decorate = QV_TRY(
        library_definition("contextlib._GeneratorContextManager.__call__", "decorate", DECORATE));
    auto& cls = *obj.cls.as<value::ClassObject>();
    // Calling an instance looks __call__ up on its class, so an instance attribute would not make
    // the manager callable.
    cls.dict.set(SYM___call__, decorate);
    // The entry was written straight into the class's dict, so the class has to be told of the
    // change, and only after the write.
    value::class_namespace_changed(cls);
    return inst;
}

// redirect_stdout(new_target): print writes into the StringIO new_target within the block;
// nothing else can receive the sandbox's output.
Result<Value> redirect_stdout_new(const Args& args) {
    static constexpr Signature INIT{"_RedirectStream.__init__", "self, new_target",
                                    Wording::Python};
    // new_target has no default, so a call without it fails in the binding and target is not null
    // below.
    const auto [_, target] = QV_TRY(functions::methods::bind_method<2>(INIT, Value::none(), args));
    // The kind is tested when the manager is made, so redirect_stdout(None) raises a TypeError
    // before a block is entered.
    if (!target->is(Kind::StringIO))
        return value::raise_error(Exc::TypeError,
                                  "redirect_stdout() requires an io.StringIO target");
    return marker("redirect_stdout", "target", *target);
}

// Declared ahead because the table below lists it while its body takes an entry from that table.
Result<Value> contextmanager(const Args& args);

// contextmanager picks _GeneratorContextManager out by its position, index 2. An entry added
// before it or a change of order would make decorated functions build another manager, so add new
// ones after it or change the index too.
constexpr Function CONTEXTLIB_FUNCTIONS[] = {
    {{"contextlib", "suppress"}, suppress_new},
    {{"contextlib", "nullcontext"}, nullcontext_new},
    {{"contextlib", "_GeneratorContextManager"}, generator_manager_new},
    {{"contextlib", "contextmanager"}, contextmanager},
    {{"contextlib", "redirect_stdout"}, redirect_stdout_new},
};

// contextmanager(func): a callable that makes a generator-based manager of each call of func.
Result<Value> contextmanager(const Args& args) {
    static constexpr Signature CONTEXTMANAGER{"contextmanager", "func", Wording::Python};
    const Value& func = *QV_TRY(bind<1>(CONTEXTMANAGER, args))[0];
    // Binding func as the receiver puts it in front of the arguments at each call, which is where
    // generator_manager_new expects it. func itself is not called until the decorated name is.
    return value::make_bound_method(func, function_value(CONTEXTLIB_FUNCTIONS[2]),
                                    "contextmanager");
}

// The abstract __exit__ stops a subclass that does not define it from being instantiated, while
// __enter__ is ready to inherit. The None it returns is false, so a subclass that defers to it
// lets the block's exception go on.
constexpr std::string_view ABSTRACT_CONTEXT_MANAGER = R"(
import abc

class AbstractContextManager(abc.ABC):
    def __enter__(self):
        return self

    @abc.abstractmethod
    def __exit__(self, exc_type, exc_value, traceback):
        return None
)";

// _recreate_cm returns self, so every call of the decorated function enters the same manager
// again. A manager that can be used only once has to override it, as _AsyncGeneratorContextManager
// does by building a new instance from its saved function and arguments.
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

// close() runs whether the block ended normally or raised, and since __exit__ returns None the
// block's exception carries on. The block is given thing itself, not the manager.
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

// The asynchronous managers, as contextlib writes them; the async methods of nullcontext, whose
// instances the async with statement reads through their class.
constexpr std::string_view MAKE_ASYNC = R"py(
def make_async_contextlib(manager_enter, manager_exit):
    import abc
    from functools import wraps

    class AbstractAsyncContextManager(abc.ABC):
        async def __aenter__(self):
            return self

        @abc.abstractmethod
        async def __aexit__(self, exc_type, exc_value, traceback):
            return None

    class AsyncContextDecorator:
        def _recreate_cm(self):
            return self

        def __call__(self, func):
            @wraps(func)
            async def inner(*args, **kwds):
                async with self._recreate_cm():
                    return await func(*args, **kwds)
            return inner

    class _AsyncGeneratorContextManager(AbstractAsyncContextManager, AsyncContextDecorator):
        def __init__(self, func, args, kwds):
            self.gen = func(*args, **kwds)
            self.func, self.args, self.kwds = func, args, kwds

        def _recreate_cm(self):
            return type(self)(self.func, self.args, self.kwds)

        async def __aenter__(self):
            del self.args, self.kwds, self.func
            try:
                return await anext(self.gen)
            except StopAsyncIteration:
                raise RuntimeError("generator didn't yield") from None

        async def __aexit__(self, typ, value, traceback):
            if typ is None:
                try:
                    await anext(self.gen)
                except StopAsyncIteration:
                    return False
                else:
                    raise RuntimeError("generator didn't stop")
            if value is None:
                value = typ()
            try:
                await self.gen.athrow(typ, value, traceback)
            except StopAsyncIteration as exc:
                return exc is not value
            except RuntimeError as exc:
                if exc is value:
                    return False
                if isinstance(value, (StopIteration, StopAsyncIteration)) and exc.__cause__ is value:
                    return False
                raise
            except BaseException as exc:
                if exc is not value:
                    raise
                return False
            raise RuntimeError("generator didn't stop after athrow()")

    def asynccontextmanager(func):
        @wraps(func)
        def helper(*args, **kwds):
            return _AsyncGeneratorContextManager(func, args, kwds)
        return helper

    class aclosing(AbstractAsyncContextManager):
        def __init__(self, thing):
            self.thing = thing

        async def __aenter__(self):
            return self.thing

        async def __aexit__(self, *exc_info):
            await self.thing.aclose()

    async def __aenter__(self):
        return self.enter_result

    async def __aexit__(self, *excinfo):
        return None

    def __enter__(self):
        return manager_enter(self)

    def nullcontext_exit(self, *excinfo):
        return None


    def __exit__(self, exc_type, exc_value, traceback):
        return manager_exit(self, exc_type, exc_value, traceback)

    nullcontext_exit.__name__ = '__exit__'
    for f, owner in ((__aenter__, 'nullcontext'), (__aexit__, 'nullcontext'),
                     (nullcontext_exit, 'nullcontext'), (__enter__, '_GeneratorContextManager'),
                     (__exit__, '_GeneratorContextManager')):
        f.__qualname__ = f'{owner}.{f.__name__}'
    for cls in (AbstractAsyncContextManager, AsyncContextDecorator,
                _AsyncGeneratorContextManager, aclosing):
        cls.__module__ = 'contextlib'
    return {'AbstractAsyncContextManager': AbstractAsyncContextManager,
            'AsyncContextDecorator': AsyncContextDecorator,
            '_AsyncGeneratorContextManager': _AsyncGeneratorContextManager,
            'asynccontextmanager': asynccontextmanager, 'aclosing': aclosing,
            'nullcontext.__aenter__': __aenter__, 'nullcontext.__aexit__': __aexit__,
            'marker.__enter__': __enter__, 'marker.__exit__': __exit__,
            'nullcontext.__exit__': nullcontext_exit}
)py";

// manager_enter(manager) and manager_exit(manager, *exc_info): the with statement's protocol of a
// marker manager, for its __enter__ and __exit__ called by name.
Result<Value> manager_method(Symbol name, const Args& args) {
    // The first positional argument is the manager, so an empty list can't be served. Keywords are
    // refused because call_context_method is passed positional values alone, and they would
    // otherwise be lost without notice.
    if (args.positional.empty() || !args.keywords.empty())
        return value::raise_error(Exc::TypeError, "a manager method was called out of place");
    // With the manager taken off, __enter__ passes an empty span and __exit__ passes the
    // exception's type, value and traceback.
    return call_context_method(args.positional[0], name, args.positional.subspan(1));
}
Result<Value> manager_enter(const Args& args) {
    return manager_method(SYM___enter__, args);
}
Result<Value> manager_exit(const Args& args) {
    return manager_method(SYM___exit__, args);
}

// The script receives these by position as manager_enter and manager_exit, so their order must
// match its parameters.
constexpr Function MANAGER_HELPERS[] = {
    {{"contextlib", "manager_enter"}, manager_enter},
    {{"contextlib", "manager_exit"}, manager_exit},
};

// Fetches one entry of the dictionary that make_async_contextlib returns. Besides the public
// classes it holds dotted names such as marker.__enter__, which marker and nullcontext_new ask for
// directly. Both kinds share one library key, so they are looked up as members of the same script.
Result<std::optional<Value>> async_member(std::string_view name) {
    const Value helpers[] = {function_value(MANAGER_HELPERS[0]),
                             function_value(MANAGER_HELPERS[1])};
    return library_member("contextlib.__async__", "make_async_contextlib", MAKE_ASYNC,
                          Args{helpers, {}}, name);
}

// Just the names a user may import are listed. The dotted entries are left out, so
// contextlib_constant does not hand the internal methods out as members of the module.
constexpr std::string_view ASYNC_NAMES[] = {"AbstractAsyncContextManager", "AsyncContextDecorator",
                                            "_AsyncGeneratorContextManager", "asynccontextmanager",
                                            "aclosing"};

// Finds the module's members that are not plain functions. The sources are tried in turn: exit
// stacks, then the asynchronous names, then the three classes with scripts of their own. An error
// from any of them ends the search at once, which is different from not finding the name.
Result<std::optional<Value>> contextlib_constant(std::string_view name) {
    if (auto stack = QV_TRY(exit_stack_class(name))) return stack;
    for (std::string_view n : ASYNC_NAMES) {
        if (n == name) return async_member(name);
    }
    // The name is passed on as the definition to take from the script, so the class in the script
    // must be called exactly what the user asks for.
    if (name == "AbstractContextManager")
        return QV_TRY(library_definition("contextlib.AbstractContextManager", name,
                                         ABSTRACT_CONTEXT_MANAGER));
    if (name == "ContextDecorator")
        return QV_TRY(library_definition("contextlib.ContextDecorator", name, CONTEXT_DECORATOR));
    if (name == "closing") return QV_TRY(library_definition("contextlib.closing", name, CLOSING));
    // An unknown name is an empty optional and not an error, so the caller can tell a missing
    // member from a script that failed.
    return std::nullopt;
}

} // namespace

// Joins the two sources of members: the table for functions and factories, and the lookup for
// classes built from scripts.
const Module CONTEXTLIB_MODULE{"contextlib", CONTEXTLIB_FUNCTIONS, contextlib_constant};

} // namespace quorvane::eval::modules

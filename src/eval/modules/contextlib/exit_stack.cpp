// contextlib.ExitStack and AsyncExitStack, written in the sandboxed language as contextlib
// writes them: the exits run last in first out, each seeing the exception the previous ones
// left (a true result suppresses it, a raised exception replaces it, chained to the one it
// replaced). Managers are entered and left through the with statement's protocol, so the
// builtin managers (decimal's localcontext) work in a stack too; the async stack
// awaits the exits of the managers and callbacks it was given as asynchronous.
#include "eval/modules/contextlib/exit_stack.hpp"

#include "eval/builtins/builtin_managers.hpp"
#include "eval/classes/class_lookup.hpp"
#include "eval/functions/call.hpp"
#include "eval/modules/library/library_source.hpp"
#include "eval/modules/module.hpp"
#include "eval/protocol/async_protocol.hpp"
#include "eval/with.hpp"
#include "objects/class_object.hpp"
#include "objects/exception_value.hpp"
#include "objects/tuple.hpp"
#include "runtime/state.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"

namespace quorvane::eval::modules::contextlib {

namespace {

// Builds the exit stack classes from two scripts and lends the first a pair of C++ helpers, enter
// and leave, that speak the with statement's protocol. Entering or pushing appends a pair
// (is_sync, callback) to _exit_callbacks, and the unwinding loop pops a pair before calling it, so
// a callback that raises is not run again. After a true result the later callbacks see three
// Nones. An exception raised by a callback becomes the pending one and is raised when the list is
// empty. The asynchronous script takes its base class and its chaining helpers from the first, so
// both stacks keep one list format.
const library::LibrarySource MAKE_EXIT_STACK = R"(
def make_exit_stack(enter, leave):
    from contextlib import AbstractContextManager

    def fix_context(new_exc, old_exc, frame_exc):
        while True:
            ctx = new_exc.__context__
            if ctx is None or ctx is old_exc:
                return
            if ctx is frame_exc:
                break
            new_exc = ctx
        new_exc.__context__ = old_exc

    def reraise(pending):
        fixed = pending.__context__
        try:
            raise pending
        except BaseException:
            pending.__context__ = fixed
            raise

    class _BaseExitStack:
        'A base class for ExitStack and AsyncExitStack.'

        def __init__(self):
            self._exit_callbacks = []

        def pop_all(self):
            'Preserve the context stack by transferring it to a new instance.'
            new_stack = type(self)()
            new_stack._exit_callbacks = self._exit_callbacks
            self._exit_callbacks = []
            return new_stack

        def push(self, exit):
            ('Registers a callback with the standard __exit__ method signature.\n'
             '\n'
             '        Can suppress exceptions the same way __exit__ method can.\n'
             '        Also accepts any object with an __exit__ method (registering a call\n'
             '        to the method instead of the object itself).\n'
             '        ')
            try:
                exit_method = type(exit).__exit__
            except AttributeError:
                self._exit_callbacks.append((True, exit))
            else:
                self._exit_callbacks.append((True, lambda *d: exit_method(exit, *d)))
            return exit

        def enter_context(self, cm):
            ('Enters the supplied context manager.\n'
             '\n'
             '        If successful, also pushes its __exit__ method as a callback and\n'
             '        returns the result of the __enter__ method.\n'
             '        ')
            result, exit_method = enter(cm)
            if exit_method is None:
                self._exit_callbacks.append((True, lambda *d: leave(cm, *d)))
            else:
                self._exit_callbacks.append((True, exit_method))
            return result

        def callback(self, callback, /, *args, **kwds):
            ('Registers an arbitrary callback and arguments.\n'
             '\n'
             '        Cannot suppress exceptions.\n'
             '        ')
            self._exit_callbacks.append((True, lambda *d: callback(*args, **kwds)))
            return callback

    class ExitStack(_BaseExitStack, AbstractContextManager):
        ('Context manager for dynamic management of a stack of exit callbacks.\n'
         '\n'
         '    For example:\n'
         '        with ExitStack() as stack:\n'
         '            files = [stack.enter_context(open(fname)) for fname in filenames]\n'
         '            # All opened files will automatically be closed at the end of\n'
         '            # the with statement, even if attempts to open files later\n'
         '            # in the list raise an exception.\n'
         '    ')

        def __enter__(self):
            return self

        def __exit__(self, *exc_details):
            received = exc_details[0] is not None
            frame_exc = exc_details[1]
            suppressed = False
            pending = None
            while self._exit_callbacks:
                is_sync, cb = self._exit_callbacks.pop()
                try:
                    if cb(*exc_details):
                        suppressed = True
                        pending = None
                        exc_details = (None, None, None)
                except BaseException as e:
                    fix_context(e, exc_details[1], frame_exc)
                    pending = e
                    exc_details = (type(e), e, e.__traceback__)
            if pending is not None:
                reraise(pending)
            return received and suppressed

        def close(self):
            'Immediately unwind the context stack.'
            self.__exit__(None, None, None)

    for cls in (_BaseExitStack, ExitStack):
        cls.__module__ = 'contextlib'
    return {'_BaseExitStack': _BaseExitStack, 'ExitStack': ExitStack,
            'shared': (fix_context, reraise)}
)";

// AsyncExitStack, made at its first use on the base and the helpers of the other stacks.
const library::LibrarySource MAKE_ASYNC_EXIT_STACK = R"(
def make_async_exit_stack(shared):
    from contextlib import AbstractAsyncContextManager, _BaseExitStack
    fix_context, reraise = shared

    class AsyncExitStack(_BaseExitStack, AbstractAsyncContextManager):
        ('Async context manager for dynamic management of a stack of exit\n'
         '    callbacks.\n'
         '\n'
         '    For example:\n'
         '        async with AsyncExitStack() as stack:\n'
         '            connections = [await stack.enter_async_context(get_connection())\n'
         '                for i in range(5)]\n'
         '            # All opened connections will automatically be released at the\n'
         '            # end of the async with statement, even if attempts to open a\n'
         '            # connection later in the list raise an exception.\n'
         '    ')

        async def __aenter__(self):
            return self

        async def __aexit__(self, *exc_details):
            received = exc_details[0] is not None
            frame_exc = exc_details[1]
            suppressed = False
            pending = None
            while self._exit_callbacks:
                is_sync, cb = self._exit_callbacks.pop()
                try:
                    if is_sync:
                        cb_suppress = cb(*exc_details)
                    else:
                        cb_suppress = await cb(*exc_details)
                    if cb_suppress:
                        suppressed = True
                        pending = None
                        exc_details = (None, None, None)
                except BaseException as e:
                    fix_context(e, exc_details[1], frame_exc)
                    pending = e
                    exc_details = (type(e), e, e.__traceback__)
            if pending is not None:
                reraise(pending)
            return received and suppressed

        async def enter_async_context(self, cm):
            cls = type(cm)
            try:
                aenter = cls.__aenter__
                aexit = cls.__aexit__
            except AttributeError:
                raise TypeError(f"'{cls.__module__}.{cls.__qualname__}' object does not support "
                                "the asynchronous context manager protocol") from None
            result = await aenter(cm)
            self._exit_callbacks.append((False, lambda *d: aexit(cm, *d)))
            return result

        def push_async_exit(self, exit):
            try:
                exit_method = type(exit).__aexit__
            except AttributeError:
                self._exit_callbacks.append((False, exit))
            else:
                self._exit_callbacks.append((False, lambda *d: exit_method(exit, *d)))
            return exit

        def push_async_callback(self, callback, /, *args, **kwds):
            self._exit_callbacks.append((False, lambda *d: callback(*args, **kwds)))
            return callback

        async def aclose(self):
            await self.__aexit__(None, None, None)

    AsyncExitStack.__module__ = 'contextlib'
    return {'AsyncExitStack': AsyncExitStack}
)";

// Gives the type of a value as module and qualified name for the error text, so a class Inner
// nested in Outer of module m reads m.Outer.Inner. A class with an empty qualname falls back to
// its plain name, and a value with no user class is shown under builtins.
std::string class_path(const Value& v) {
    if (const value::ClassObject* cls = value::user_class_of(v)) {
        const auto& c = *cls;
        return fill("{}.{}", c.module, c.qualname.empty() ? c.name : c.qualname);
    }
    return fill("builtins.{}", value::type_name(v));
}

// The helpers below are called by the stacks only, with the manager first.
Result<void> manager_given(const Args& args) {
    // This check has to come before enter and leave touch their arguments: both read
    // positional[0], and leave also takes subspan(1), neither of which is valid on an empty span.
    if (!args.positional.empty()) return {};
    return value::raise_error(Exc::TypeError, "an exit stack helper was called out of place");
}

// Enters the manager and returns the pair (result, exit method) that enter_context unpacks. The
// steps run in a fixed order: check both protocol methods, bind the exit, then run the enter
// method. The script appends to its list after this returns, so an error from any step leaves the
// stack as it was.
Result<Value> enter(const Args& args) {
    QV_TRY(manager_given(args));
    const Value& cm = args.positional[0];
    // Both methods are looked for before either is called, so a manager that has __enter__ but no
    // __exit__ is refused without being entered. Otherwise it would be left open with no way to
    // close it.
    if (!protocol::has_special_method(cm, SYM___enter__) ||
        !protocol::has_special_method(cm, SYM___exit__))
        return value::raise_error(
            Exc::TypeError,
            fill("'{}' object does not support the context manager protocol", class_path(cm)));
    // The exit method a user class defines is bound before the enter method runs, as CPython's
    // enter_context takes it from the class: a class changed later still exits by it. Other
    // managers (and other class entries) are exited through `leave`, None standing for it.
    Value exit;
    // Being a builtin manager is tested first and wins even when the value also has a user class.
    // Such a manager keeps None in exit and is left through the with statement's own protocol.
    if (!builtins::is_builtin_manager(cm) && value::user_class_of(cm)) {
        // The entry is looked up as a special method and bound by hand to cm, so the script can
        // call it with just the three exception details. An entry that is neither a function nor a
        // lambda is not bound here, and exit stays None.
        const Value* entry = classes::find_special(cm, SYM___exit__);
        if (entry && (entry->is(Kind::Function) || entry->is(Kind::Lambda)))
            exit = QV_TRY(classes::bind_entry(*entry, cm, classes::user_type_of(cm), SYM___exit__));
    }
    // The manager's own code runs here and may raise. The error goes straight back to the script,
    // and the exit bound above is dropped uncalled, just as a with statement does not call
    // __exit__ when __enter__ fails.
    Value result = QV_TRY(call_context_method(cm, SYM___enter__, {}));
    // The script tests the second item against None, so None must keep meaning "go through leave"
    // and can't be used to report a failure.
    return value::make_tuple({std::move(result), std::move(exit)});
}

// Leaves a manager whose exit was not bound by enter. The script calls it as leave(cm, *d): after
// a clean block that is leave(cm, None, None, None), and subspan(1) passes on the three Nones. The
// result goes back unchanged, because the unwinding loop reads its truth to decide whether the
// exception is suppressed.
Result<Value> leave(const Args& args) {
    QV_TRY(manager_given(args));
    return call_context_method(args.positional[0], SYM___exit__, args.positional.subspan(1));
}

// The order matters: entry 0 is passed as the script's parameter enter and entry 1 as leave, by
// position. The names are those of the methods a user calls, not of the C++ functions.
constexpr Function HELPERS[] = {
    {{"contextlib", "ExitStack.enter_context"}, enter},
    {{"contextlib", "ExitStack.__exit__"}, leave},
};

} // namespace

// Looks a name up among the members the scripts return. AsyncExitStack has a script of its own,
// and any other name is looked up in the first script's dictionary, which also holds
// _BaseExitStack, the base that the asynchronous script imports from contextlib.
Result<std::optional<Value>> exit_stack_class(std::string_view name) {
    static const library::LibraryKey KEY{"contextlib.__exit_stacks__"};
    auto stacks = [](std::string_view member) {
        // fix_context in this script keeps the chain in the order the exits ran. Say the block
        // raised A, one exit raised B and the next raises C while A is still the context it was
        // given: the walk from C meets A, the block's exception, and puts B there, giving C, then
        // B, then A. reraise saves that context and restores it, since raising again could
        // overwrite it.
        return library::library_member(
            KEY, "make_exit_stack", MAKE_EXIT_STACK,
            [] {
                // These become the two arguments of make_exit_stack, so a parameter added to the
                // script needs a value added here in the same position.
                return std::array{function_value(HELPERS[0]), function_value(HELPERS[1])};
            },
            member);
    };
    // Other names return here, so asking for ExitStack does not bring in the asynchronous script.
    if (name != "AsyncExitStack") return stacks(name);
    static const library::LibraryKey ASYNC_KEY{"contextlib.__async_exit_stack__"};
    // The script's one argument is the pair (fix_context, reraise), stored under "shared" in the
    // first dictionary. The optional is read without a test, so that key must stay in the script's
    // return value. The lambda holds the local stacks by reference and must not be called after
    // this function returns.
    return library::library_member(
        ASYNC_KEY, "make_async_exit_stack", MAKE_ASYNC_EXIT_STACK,
        [&]() -> Result<std::array<Value, 1>> { return std::array{*QV_TRY(stacks("shared"))}; },
        name);
}

} // namespace quorvane::eval::modules::contextlib

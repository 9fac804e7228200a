// contextlib: its managers and decorators written in the sandboxed language as contextlib
// writes them (ExitStack and AsyncExitStack in exit_stack). What they need of the system is
// native: redirect_stdout and redirect_stderr move print's destination, and the subclass hooks
// of the abstract managers look for methods along a class's MRO.
#include <algorithm>
#include <vector>

#include "eval/api/core.hpp"
#include "eval/classes/class_lookup.hpp"
#include "eval/internal.hpp"
#include "eval/modules/contextlib/contextlib_native.hpp"
#include "eval/modules/contextlib/exit_stack.hpp"
#include "eval/modules/library/library_source.hpp"
#include "eval/modules/modules.hpp"
#include "eval/str_symbol.hpp"
#include "eval/typing/generic_alias.hpp"
#include "objects/exception_value.hpp"
#include "objects/str_object.hpp"
#include "runtime/state.hpp"

namespace quorvane::eval::modules::contextlib {

namespace {

// Builds the public names of contextlib on demand, one group at a time. A read enters at
// contextlib_constant, which sends the exit stack classes elsewhere and looks for other names in
// groups(); group_member then runs the maker in that group's source and picks the name from the
// dict it returns. Makers import the names they build on from contextlib, so one read can build
// several groups, and those imports must not form a cycle. The native helpers reach a maker as its
// arguments, in the order its parameters have. Redirections live in lists of the interpreter
// state, which redirect_enter pushes to and redirect_exit pops.
const library::LibrarySource ABSTRACT = R"py(
def make_abstract_manager(check_methods, generic_alias):
    import abc

    class AbstractContextManager(abc.ABC):
        'An abstract base class for context managers.'
        __class_getitem__ = classmethod(generic_alias)

        def __enter__(self):
            return self

        @abc.abstractmethod
        def __exit__(self, exc_type, exc_value, traceback):
            return None

        @classmethod
        def __subclasshook__(cls, C):
            if cls is AbstractContextManager:
                return check_methods(C, "__enter__", "__exit__")
            return NotImplemented

    AbstractContextManager.__module__ = 'contextlib'
    return {'AbstractContextManager': AbstractContextManager}
)py";

// The hook answers only when cls is the abstract class itself; a subclass inherits the hook but
// gets NotImplemented, so having both methods does not make an unrelated class its subclass. A
// class with __aenter__ and __aexit__ therefore passes issubclass() against
// AbstractAsyncContextManager without inheriting from it. __aexit__ is abstract and has to be
// defined before a subclass can be instantiated, while __aenter__ has a usable default.
const library::LibrarySource ABSTRACT_ASYNC = R"py(
def make_abstract_async_manager(check_methods, generic_alias):
    import abc

    class AbstractAsyncContextManager(abc.ABC):
        'An abstract base class for asynchronous context managers.'
        __class_getitem__ = classmethod(generic_alias)

        async def __aenter__(self):
            return self

        @abc.abstractmethod
        async def __aexit__(self, exc_type, exc_value, traceback):
            return None

        @classmethod
        def __subclasshook__(cls, C):
            if cls is AbstractAsyncContextManager:
                return check_methods(C, "__aenter__", "__aexit__")
            return NotImplemented

    AbstractAsyncContextManager.__module__ = 'contextlib'
    return {'AbstractAsyncContextManager': AbstractAsyncContextManager}
)py";

// A generator runs once, so a decorated function gets a new manager from _recreate_cm on each
// call, built from the saved func, args and kwds; __enter__ deletes these, so recreate only a
// manager that was not entered. __exit__ returns False when the block's own exception comes back,
// which lets the with statement raise it again with its traceback. If the generator catches a
// thrown ValueError and ends, the StopIteration is a new object and the result True suppresses the
// error. A second yield is a RuntimeError on either path.
const library::LibrarySource GENERATOR = R"py(
def make_generator_managers():
    from functools import wraps
    from contextlib import AbstractContextManager

    class ContextDecorator(object):
        'A base class or mixin that enables context managers to work as decorators.'
        def _recreate_cm(self):
            return self

        def __call__(self, func):
            @wraps(func)
            def inner(*args, **kwds):
                with self._recreate_cm():
                    return func(*args, **kwds)
            return inner

    class _GeneratorContextManagerBase:
        'Shared functionality for @contextmanager and @asynccontextmanager.'
        def __init__(self, func, args, kwds):
            self.gen = func(*args, **kwds)
            self.func, self.args, self.kwds = func, args, kwds
            doc = getattr(func, "__doc__", None)
            if doc is None:
                doc = type(self).__doc__
            self.__doc__ = doc

        def _recreate_cm(self):
            return self.__class__(self.func, self.args, self.kwds)

    class _GeneratorContextManager(_GeneratorContextManagerBase, AbstractContextManager,
                                   ContextDecorator):
        'Helper for @contextmanager decorator.'
        def __enter__(self):
            del self.args, self.kwds, self.func
            try:
                return next(self.gen)
            except StopIteration:
                raise RuntimeError("generator didn't yield") from None

        def __exit__(self, typ, value, traceback):
            if typ is None:
                try:
                    next(self.gen)
                except StopIteration:
                    return False
                else:
                    raise RuntimeError("generator didn't stop")
            if value is None:
                value = typ()
            try:
                self.gen.throw(value)
            except StopIteration as exc:
                # A StopIteration of the block comes back as itself: it is not suppressed.
                return exc is not value
            except RuntimeError as exc:
                if exc is value:
                    return False
                # The generator turned the block's StopIteration into RuntimeError.
                if isinstance(value, StopIteration) and exc.__cause__ is value:
                    return False
                raise
            except BaseException as exc:
                if exc is not value:
                    raise
                return False
            raise RuntimeError("generator didn't stop after throw()")

    def contextmanager(func):
        ('@contextmanager decorator.\n'
         '\n'
         '    Typical usage:\n'
         '\n'
         '        @contextmanager\n'
         '        def some_generator(<arguments>):\n'
         '            <setup>\n'
         '            try:\n'
         '                yield <value>\n'
         '            finally:\n'
         '                <cleanup>\n'
         '\n'
         '    This makes this:\n'
         '\n'
         '        with some_generator(<arguments>) as <variable>:\n'
         '            <body>\n'
         '\n'
         '    equivalent to this:\n'
         '\n'
         '        <setup>\n'
         '        try:\n'
         '            <variable> = <value>\n'
         '            <body>\n'
         '        finally:\n'
         '            <cleanup>\n'
         '    ')
        def helper(*args, **kwds):
            return _GeneratorContextManager(func, args, kwds)
        helper.__qualname__ = 'contextmanager.<locals>.helper'
        return wraps(func)(helper)

    names = {}
    for value in (ContextDecorator, _GeneratorContextManagerBase, _GeneratorContextManager,
                  contextmanager):
        value.__module__ = 'contextlib'
        names[value.__name__] = value
    return names
)py";

// Follows the synchronous manager with anext and athrow, and shares its base class, so the first
// read of asynccontextmanager also builds the generator group. An async generator turns both
// StopIteration and StopAsyncIteration escaping its body into RuntimeError, which is why both
// types are checked against __cause__: without that, a StopIteration raised in the block would
// surface as a RuntimeError. The result is True only when the generator ends after absorbing the
// exception.
const library::LibrarySource ASYNC_GENERATOR = R"py(
def make_async_generator_managers():
    from functools import wraps
    from contextlib import AbstractAsyncContextManager, _GeneratorContextManagerBase

    class AsyncContextDecorator(object):
        'A base class or mixin that enables async context managers to work as decorators.'
        def _recreate_cm(self):
            return self

        def __call__(self, func):
            @wraps(func)
            async def inner(*args, **kwds):
                async with self._recreate_cm():
                    return await func(*args, **kwds)
            return inner

    class _AsyncGeneratorContextManager(_GeneratorContextManagerBase,
                                        AbstractAsyncContextManager, AsyncContextDecorator):
        'Helper for @asynccontextmanager decorator.'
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
                await self.gen.athrow(value)
            except StopAsyncIteration as exc:
                return exc is not value
            except RuntimeError as exc:
                if exc is value:
                    return False
                if isinstance(value, (StopIteration, StopAsyncIteration)) and \
                        exc.__cause__ is value:
                    return False
                raise
            except BaseException as exc:
                if exc is not value:
                    raise
                return False
            raise RuntimeError("generator didn't stop after athrow()")

    def asynccontextmanager(func):
        ('@asynccontextmanager decorator.\n'
         '\n'
         '    Typical usage:\n'
         '\n'
         '        @asynccontextmanager\n'
         '        async def some_async_generator(<arguments>):\n'
         '            <setup>\n'
         '            try:\n'
         '                yield <value>\n'
         '            finally:\n'
         '                <cleanup>\n'
         '\n'
         '    This makes this:\n'
         '\n'
         '        async with some_async_generator(<arguments>) as <variable>:\n'
         '            <body>\n'
         '\n'
         '    equivalent to this:\n'
         '\n'
         '        <setup>\n'
         '        try:\n'
         '            <variable> = <value>\n'
         '            <body>\n'
         '        finally:\n'
         '            <cleanup>\n'
         '    ')
        def helper(*args, **kwds):
            return _AsyncGeneratorContextManager(func, args, kwds)
        helper.__qualname__ = 'asynccontextmanager.<locals>.helper'
        return wraps(func)(helper)

    names = {}
    for value in (AsyncContextDecorator, _AsyncGeneratorContextManager, asynccontextmanager):
        value.__module__ = 'contextlib'
        names[value.__name__] = value
    return names
)py";

// __enter__ hands out the thing, not the manager, and the thing needs nothing but a close()
// method. __exit__ ignores the exception details and returns None, so close() runs on both paths
// and an exception of the block still propagates.
const library::LibrarySource CLOSING = R"py(
def make_closing():
    from contextlib import AbstractContextManager

    class closing(AbstractContextManager):
        ('Context to automatically close something at the end of a block.\n'
         '\n'
         '    Code like this:\n'
         '\n'
         '        with closing(<module>.open(<arguments>)) as f:\n'
         '            <block>\n'
         '\n'
         '    is equivalent to this:\n'
         '\n'
         '        f = <module>.open(<arguments>)\n'
         '        try:\n'
         '            <block>\n'
         '        finally:\n'
         '            f.close()\n'
         '\n'
         '    ')
        def __init__(self, thing):
            self.thing = thing

        def __enter__(self):
            return self.thing

        def __exit__(self, *exc_info):
            self.thing.close()

    closing.__module__ = 'contextlib'
    return {'closing': closing}
)py";

// The aclose() call has to be awaited, so this cannot share the synchronous class. It matters most
// when a loop over an async generator is left early: the generator's cleanup then runs at the end
// of the block, in the same task, instead of at some later finalization. __aexit__ returns None,
// so exceptions of the block propagate.
const library::LibrarySource ACLOSING = R"py(
def make_aclosing():
    from contextlib import AbstractAsyncContextManager

    class aclosing(AbstractAsyncContextManager):
        ('Async context manager for safely finalizing an asynchronously cleaned-up\n'
         '    resource such as an async generator, calling its ``aclose()`` method.\n'
         '\n'
         '    Code like this:\n'
         '\n'
         '        async with aclosing(<module>.fetch(<arguments>)) as agen:\n'
         '            <block>\n'
         '\n'
         '    is equivalent to this:\n'
         '\n'
         '        agen = <module>.fetch(<arguments>)\n'
         '        try:\n'
         '            <block>\n'
         '        finally:\n'
         '            await agen.aclose()\n'
         '\n'
         '    ')
        def __init__(self, thing):
            self.thing = thing

        async def __aenter__(self):
            return self.thing

        async def __aexit__(self, *exc_info):
            await self.thing.aclose()

    aclosing.__module__ = 'contextlib'
    return {'aclosing': aclosing}
)py";

// _stream selects the native list to use; it is None on the base class, which redirect_enter
// refuses because it is not a string. _old_targets is a list so that one manager can be entered
// again while active. The value popped from it is not used to restore anything: redirect_exit
// drops the newest target of the stream, so managers have to exit in the reverse order of entry.
// redirect_enter runs before the append, so when it fails nothing is recorded.
const library::LibrarySource REDIRECT = R"py(
def make_redirect_streams(redirect_enter, redirect_exit):
    from contextlib import AbstractContextManager

    class _RedirectStream(AbstractContextManager):
        _stream = None

        def __init__(self, new_target):
            self._new_target = new_target
            self._old_targets = []

        def __enter__(self):
            self._old_targets.append(redirect_enter(self._stream, self._new_target))
            return self._new_target

        def __exit__(self, exctype, excinst, exctb):
            self._old_targets.pop()
            redirect_exit(self._stream)

    class redirect_stdout(_RedirectStream):
        ('Context manager for temporarily redirecting stdout to another file.\n'
         '\n'
         '        # How to send help() to stderr\n'
         '        with redirect_stdout(sys.stderr):\n'
         '            help(dir)\n'
         '\n'
         '        # How to write help() to a file\n'
         "        with open('help.txt', 'w') as f:\n"
         '            with redirect_stdout(f):\n'
         '                help(pow)\n'
         '    ')
        _stream = "stdout"

    class redirect_stderr(_RedirectStream):
        'Context manager for temporarily redirecting stderr to another file.'
        _stream = "stderr"

    names = {}
    for value in (_RedirectStream, redirect_stdout, redirect_stderr):
        value.__module__ = 'contextlib'
        names[value.__name__] = value
    return names
)py";

// A true result from __exit__ swallows the exception, so suppress(OSError) also hides
// FileNotFoundError, its subclass. The None test comes first because issubclass() raises TypeError
// for None, which is what a block without an exception passes. With no exceptions listed the tuple
// is empty, issubclass() is False and everything propagates. Nothing changes on entry, so an
// instance can be reused and nested.
const library::LibrarySource SUPPRESS = R"py(
def make_suppress():
    from contextlib import AbstractContextManager

    class suppress(AbstractContextManager):
        ('Context manager to suppress specified exceptions\n'
         '\n'
         '    After the exception is suppressed, execution proceeds with the next\n'
         '    statement following the with statement.\n'
         '\n'
         '         with suppress(FileNotFoundError):\n'
         '             os.remove(somefile)\n'
         '         # Execution still resumes here if the file was already removed\n'
         '    ')
        def __init__(self, *exceptions):
            self._exceptions = exceptions

        def __enter__(self):
            pass

        def __exit__(self, exctype, excinst, exctb):
            return exctype is not None and issubclass(exctype, self._exceptions)

    suppress.__module__ = 'contextlib'
    return {'suppress': suppress}
)py";

// Inherits from both abstract managers, so building it needs both of their groups. Without an
// argument the name after "as" is bound to None. Both exits return None and so suppress nothing,
// and entering changes no state, so one instance can serve many blocks.
const library::LibrarySource NULLCONTEXT = R"py(
def make_nullcontext():
    from contextlib import AbstractContextManager, AbstractAsyncContextManager

    class nullcontext(AbstractContextManager, AbstractAsyncContextManager):
        ('Context manager that does no additional processing.\n'
         '\n'
         '    Used as a stand-in for a normal context manager, when a particular\n'
         '    block of code is only sometimes used with a normal context manager:\n'
         '\n'
         '    cm = optional_cm if condition else nullcontext()\n'
         '    with cm:\n'
         '        # Perform operation, using optional_cm if condition is True\n'
         '    ')
        def __init__(self, enter_result=None):
            self.enter_result = enter_result

        def __enter__(self):
            return self.enter_result

        def __exit__(self, *excinfo):
            pass

        async def __aenter__(self):
            return self.enter_result

        async def __aexit__(self, *excinfo):
            pass

    nullcontext.__module__ = 'contextlib'
    return {'nullcontext': nullcontext}
)py";

// check_methods(C, *names): True when the MRO of C defines every method named, none of them
// set to None; NotImplemented otherwise, so that the abstract class's own rules decide.
Result<Value> check_methods(const Args& args) {
    // The class is read from index 0, so an empty argument list has to be refused first. A class
    // without names after it is accepted and gives True, as the loop has nothing to reject.
    if (args.positional.empty())
        return value::raise_error(Exc::TypeError, "check_methods() missing the class");
    const Value& cls = args.positional[0];
    // The first name that fails decides. For a class with only __enter__, "__enter__" is found,
    // "__exit__" is not, and the answer is NotImplemented.
    for (const Value& name : args.positional.subspan(1)) {
        const Symbol method = str_symbol(name);
        // Stays empty when there is no definition, which differs from a definition that is None;
        // the test at the end of the loop treats both as a refusal.
        std::optional<Value> found;
        // For a class of the sandboxed language the entry is taken from the MRO as it is stored,
        // with no attribute read that could run the program's code.
        if (cls.is(Kind::Class)) {
            if (const Value* entry = classes::lookup_in_mro(cls, method)) found = *entry;
        } else {
            // Values of other kinds have no such lookup here and go through an ordinary attribute
            // read, which can fail for reasons other than a missing name.
            Result<Value> read = get_attribute(cls, method);
            if (read) {
                // An attribute error only means that the method is missing, so `found` stays
                // empty. Another error is passed on, since answering NotImplemented would hide it.
                found = std::move(*read);
            } else if (!classes::is_attribute_error(read.error())) {
                return fail(std::move(read).error());
            }
        }
        // NotImplemented rather than False: a False from __subclasshook__ would end the check
        // there, and classes that inherit from the abstract class or are registered with it would
        // no longer be considered.
        if (!found || found->is_none()) return Value::not_implemented();
    }
    return Value::from_bool(true);
}

// Returns a reference into the current interpreter's state, so callers change the live list. Any
// text other than "stderr" selects the output list, and the argument must already be known to be a
// string.
std::vector<Value>& redirects_of(const Value& stream) {
    state::InterpreterState& s = state::current();
    return value::str_view(stream) == "stderr" ? s.error_redirects : s.output_redirects;
}

// redirect_enter(stream, target): print's destination for the stream "stdout" or "stderr" is
// `target` until the matching redirect_exit; the destination it replaced is returned.
Result<Value> redirect_enter(const Args& args) {
    // The kind is checked before redirects_of reads the text. The target is taken as it is,
    // without a check that it can be written to.
    if (args.positional.size() != 2 || !args.positional[0].is(Kind::String))
        return value::raise_error(Exc::TypeError, "redirect_enter() takes a stream and a target");
    std::vector<Value>& redirects = redirects_of(args.positional[0]);
    // An empty list means the stream is not redirected, and a name value for the system stream
    // stands for the old destination. Redirecting stdout to A and then to B returns sys.stdout
    // first and A second, leaving [A, B]. The old target is copied before the push, which changes
    // back() and may move the vector's storage.
    Value previous =
        redirects.empty()
            ? Value::static_name(Kind::Type, value::str_view(args.positional[0]) == "stderr"
                                                 ? "sys.stderr"
                                                 : "sys.stdout")
            : redirects.back();
    redirects.push_back(args.positional[1]);
    return previous;
}

// Ends the newest redirection of the stream: [A, B] becomes [A], and an empty list means the
// system stream again. It does not know which manager pushed the entry, so calls must pair with
// redirect_enter in reverse order.
Result<Value> redirect_exit(const Args& args) {
    if (args.positional.size() != 1 || !args.positional[0].is(Kind::String))
        return value::raise_error(Exc::TypeError, "redirect_exit() takes a stream");
    std::vector<Value>& redirects = redirects_of(args.positional[0]);
    // pop_back() on an empty vector is undefined behaviour, so an exit without a matching enter
    // does nothing.
    if (!redirects.empty()) redirects.pop_back();
    return Value();
}

// generic_alias(cls, item): cls[item] as types.GenericAlias writes it
// ("contextlib.AbstractContextManager[int]").
Result<Value> generic_alias(const Args& args) {
    // The makers wrap this in classmethod, which supplies the class as the first argument. Several
    // items in the brackets, as in cls[int, str], arrive as one tuple, so the count is still two.
    if (args.positional.size() != 2 || !args.positional[0].is(Kind::Class))
        return value::raise_error(Exc::TypeError, "generic_alias() takes a class and an item");
    return typing::subscript_generic_user_class(args.positional[0], args.positional[1]);
}

// The positions are part of the contract: Group::helpers refers to entries by index, so inserting
// or reordering entries means updating the lists in groups().
constexpr Function HELPERS[] = {
    {{"contextlib", "generic_alias"}, generic_alias},
    {{"contextlib", "check_methods"}, check_methods},
    {{"contextlib", "redirect_enter"}, redirect_enter},
    {{"contextlib", "redirect_exit"}, redirect_exit},
};

// A group of contextlib's names that one maker makes together, at the first read of any of
// them: `from contextlib import contextmanager` builds neither the asynchronous managers nor
// redirect_stdout. A maker reads the names of other groups it builds on with an import of
// contextlib, and takes the helpers `helpers` lists (indices into HELPERS).
struct Group {
    // Identifies the names kept for this group, and through them whether it was already made, so
    // each group needs a key of its own.
    library::LibraryKey key;
    // Must match the name of the function that `source` defines.
    std::string_view maker;
    // A view that owns nothing; the text has to outlive the list of groups, as the constants above
    // do.
    std::string_view source;
    // Listed in the order of the maker's parameters, not in that of HELPERS.
    std::vector<std::size_t> helpers;
    // Must agree with the keys of the dict the maker returns. This list decides which reads lead
    // to the group and which members get their C++ methods, so a key missing here cannot be read
    // through contextlib_constant.
    std::vector<std::string_view> names;
};

// Built once, on the first call, and shared from then on. It holds only text and indices, no
// values of an interpreter, so the same list can serve every interpreter.
const std::vector<Group>& groups() {
    static const std::vector<Group> made = [] {
        std::vector<Group> out;
        // Index 1 is check_methods and index 0 is generic_alias; they are reversed because the
        // maker takes check_methods first.
        out.push_back({library::LibraryKey{"contextlib.__abstract__"},
                       "make_abstract_manager",
                       ABSTRACT,
                       {1, 0},
                       {"AbstractContextManager"}});
        out.push_back({library::LibraryKey{"contextlib.__abstract_async__"},
                       "make_abstract_async_manager",
                       ABSTRACT_ASYNC,
                       {1, 0},
                       {"AbstractAsyncContextManager"}});
        out.push_back({library::LibraryKey{"contextlib.__generator__"},
                       "make_generator_managers",
                       GENERATOR,
                       {},
                       {"ContextDecorator", "_GeneratorContextManagerBase",
                        "_GeneratorContextManager", "contextmanager"}});
        out.push_back(
            {library::LibraryKey{"contextlib.__async_generator__"},
             "make_async_generator_managers",
             ASYNC_GENERATOR,
             {},
             {"AsyncContextDecorator", "_AsyncGeneratorContextManager", "asynccontextmanager"}});
        out.push_back({library::LibraryKey{"contextlib.__closing__"},
                       "make_closing",
                       CLOSING,
                       {},
                       {"closing"}});
        out.push_back({library::LibraryKey{"contextlib.__aclosing__"},
                       "make_aclosing",
                       ACLOSING,
                       {},
                       {"aclosing"}});
        // Indices 2 and 3 are redirect_enter and redirect_exit, matching the two parameters of the
        // maker.
        out.push_back({library::LibraryKey{"contextlib.__redirect__"},
                       "make_redirect_streams",
                       REDIRECT,
                       {2, 3},
                       {"_RedirectStream", "redirect_stdout", "redirect_stderr"}});
        out.push_back({library::LibraryKey{"contextlib.__suppress__"},
                       "make_suppress",
                       SUPPRESS,
                       {},
                       {"suppress"}});
        out.push_back({library::LibraryKey{"contextlib.__nullcontext__"},
                       "make_nullcontext",
                       NULLCONTEXT,
                       {},
                       {"nullcontext"}});
        return out;
    }();
    return made;
}

// The name `name` of `group`, its group made now when it is the first read; a group just made
// gets the methods its classes have in C++ before anything can call them.
Result<Value> group_member(const Group& group, std::string_view name) {
    // Has to be read before library_member, which makes the group; afterwards the names would be
    // kept and a new group could not be told from an old one.
    const bool fresh = kept_library_names(group.key).is_none();
    // Turns the indices into function values in the listed order: {2, 3} gives redirect_enter,
    // then redirect_exit. It is passed as a callable, so library_member decides when the values
    // are built.
    auto helpers = [&] {
        std::vector<Value> values;
        for (const std::size_t i : group.helpers) values.push_back(function_value(HELPERS[i]));
        return values;
    };
    std::optional<Value> made =
        QV_TRY(library::library_member(group.key, group.maker, group.source, helpers, name));
    // Covers the whole group and not just the name asked for, because later reads find the group
    // kept and skip this step. A first read of redirect_stdout therefore also equips
    // redirect_stderr and _RedirectStream.
    if (fresh) {
        const Value names = kept_library_names(group.key);
        // The members include plain functions such as contextmanager, so
        // install_contextlib_methods is called for those too and has to cope with them.
        for (const std::string_view member : group.names) {
            if (const std::optional<Value> cls = QV_TRY(library::library_name(names, member)))
                install_contextlib_methods(member, *cls);
        }
    }
    // Relies on `name` being one of group.names and on the maker defining it; contextlib_constant
    // checks the first before calling.
    return *made;
}

Result<std::optional<Value>> contextlib_constant(std::string_view name) {
    // These names belong to no group, so they have to be handled before the search, which would
    // report them as unknown.
    if (name == "ExitStack" || name == "AsyncExitStack" || name == "_BaseExitStack")
        return exit_stack_class(name);
    // No name occurs in two groups, so the order of the search does not affect the result.
    // "closing" is found in the fifth group, and only that group and the ones its maker imports
    // from get built.
    for (const Group& group : groups()) {
        if (std::find(group.names.begin(), group.names.end(), name) != group.names.end())
            return group_member(group, name);
    }
    // An empty optional says that there is no such name, which is distinct from the error returned
    // when making a group fails.
    return std::nullopt;
}

} // namespace

// The braces in the middle are empty: the names come from contextlib_constant as they are read,
// and the functions in HELPERS are handed to the makers instead of being listed here.
const Module CONTEXTLIB_MODULE{"contextlib", {}, contextlib_constant};

} // namespace quorvane::eval::modules::contextlib

// functools' wrappers (update_wrapper, wraps, lru_cache) and its descriptors (partialmethod,
// singledispatchmethod) as functools writes them, each group made at the first read of one of
// its names. Binding the function they
// hold to the instance or class they are read through goes through `bind_descriptor`, the
// evaluator's own binding of a class entry (functions, staticmethod, classmethod, __get__).
#include "eval/modules/functools/functools_methods.hpp"

#include <algorithm>

#include "eval/api/core.hpp"
#include "eval/classes/class_lookup.hpp"
#include "eval/internal.hpp"
#include "eval/modules/library/library_source.hpp"
#include "eval/modules/modules.hpp"
#include "objects/str_object.hpp"
#include "runtime/state.hpp"
#include "runtime/symbol_names.hpp"

namespace quorvane::eval::modules::functools {

namespace {

// What most programs read of functools: made apart from the descriptors and their imports.
const library::LibrarySource MAKE_WRAPPERS = R"py(
def make_functools_wrappers(apply_wrapper, make_cache):
    from functools import partial

    WRAPPER_ASSIGNMENTS = ('__module__', '__name__', '__qualname__', '__doc__', '__annotations__')
    WRAPPER_UPDATES = ('__dict__',)

    def update_wrapper(wrapper, wrapped, assigned=WRAPPER_ASSIGNMENTS, updated=WRAPPER_UPDATES):
        if assigned == WRAPPER_ASSIGNMENTS and updated == WRAPPER_UPDATES:
            return apply_wrapper(wrapper, wrapped)
        return apply_wrapper(wrapper, wrapped, assigned, updated)

    def wraps(wrapped, assigned=WRAPPER_ASSIGNMENTS, updated=WRAPPER_UPDATES):
        return partial(update_wrapper, wrapped=wrapped, assigned=assigned, updated=updated)

    # lru_cache(maxsize=128, typed=False), or lru_cache(user_function) at once.
    def lru_cache(maxsize=128, typed=False):
        if isinstance(maxsize, int):
            if maxsize < 0:
                maxsize = 0
        elif callable(maxsize) and isinstance(typed, bool):
            return make_cache(maxsize, 128, typed)
        elif maxsize is not None:
            raise TypeError('Expected first argument to be an integer, a callable, or None')

        def decorating_function(user_function):
            return make_cache(user_function, maxsize, typed, True)
        return decorating_function

    return {'update_wrapper': update_wrapper, 'wraps': wraps, 'lru_cache': lru_cache}
)py";

// The descriptors and recursive_repr, which a program using wraps or lru_cache seldom needs.
const library::LibrarySource MAKE_METHODS = R"py(
def make_functools_methods(bind_descriptor):
    from abc import get_cache_token
    from functools import partial, singledispatch, update_wrapper

    def is_descriptor(func):
        return (callable(func) or isinstance(func, (staticmethod, classmethod, property))
                or hasattr(type(func), '__get__'))

    class partialmethod:
        def __init__(self, func, /, *args, **keywords):
            if not is_descriptor(func):
                raise TypeError(f'{func!r} is not callable or a descriptor')
            if isinstance(func, partialmethod):
                self.func = func.func
                self.args = func.args + args
                self.keywords = {**func.keywords, **keywords}
            else:
                self.func = func
                self.args = args
                self.keywords = keywords

        def __repr__(self):
            args = ', '.join(map(repr, self.args))
            keywords = ', '.join(f'{k}={v!r}' for k, v in self.keywords.items())
            return f'functools.partialmethod({self.func!r}, {args}, {keywords})'

        def _make_unbound_method(self):
            def _method(cls_or_self, /, *args, **keywords):
                keywords = {**self.keywords, **keywords}
                return self.func(cls_or_self, *self.args, *args, **keywords)
            _method.__isabstractmethod__ = self.__isabstractmethod__
            _method._partialmethod = self
            return _method

        def __get__(self, obj, cls=None):
            if cls is None:
                cls = type(obj)
            new_func = bind_descriptor(self.func, obj, cls)
            if new_func is not self.func:
                return partial(new_func, *self.args, **self.keywords)
            return bind_descriptor(self._make_unbound_method(), obj, cls)

        @property
        def __isabstractmethod__(self):
            return getattr(self.func, '__isabstractmethod__', False)

    class singledispatchmethod:
        def __init__(self, func):
            if not is_descriptor(func):
                raise TypeError(f'{func!r} is not callable or a descriptor')
            self.dispatcher = singledispatch(func)
            self.func = func

        def register(self, cls, method=None):
            return self.dispatcher.register(cls, func=method)

        def __get__(self, obj, cls=None):
            if cls is None:
                cls = type(obj)

            def _method(*args, **kwargs):
                method = self.dispatcher.dispatch(type(args[0]))
                return bind_descriptor(method, obj, cls)(*args, **kwargs)
            _method.__isabstractmethod__ = self.__isabstractmethod__
            _method.register = self.register
            update_wrapper(_method, self.func)
            return _method

        @property
        def __isabstractmethod__(self):
            return getattr(self.func, '__isabstractmethod__', False)

    # A repr that meets its own object again while running gives fillvalue in its place.
    def recursive_repr(fillvalue='...'):
        def decorating_function(user_function):
            repr_running = set()

            def wrapper(self):
                key = id(self)
                if key in repr_running:
                    return fillvalue
                repr_running.add(key)
                try:
                    result = user_function(self)
                finally:
                    repr_running.discard(key)
                return result

            wrapper.__module__ = getattr(user_function, '__module__')
            wrapper.__doc__ = getattr(user_function, '__doc__')
            wrapper.__name__ = getattr(user_function, '__name__')
            wrapper.__qualname__ = getattr(user_function, '__qualname__')
            wrapper.__annotations__ = getattr(user_function, '__annotations__', {})
            return wrapper
        return decorating_function

    partialmethod.__module__ = 'functools'
    singledispatchmethod.__module__ = 'functools'
    return {'partialmethod': partialmethod, 'singledispatchmethod': singledispatchmethod,
            'recursive_repr': recursive_repr, 'get_cache_token': get_cache_token}
)py";

// bind_descriptor(entry, obj, cls): the entry as reading it through obj (None: through the
// class cls) gives it, a bound method named as the entry.
Result<Value> bind_descriptor(const Args& args) {
    // No parameter has a default, so the Python callers pass all three each time, with None as obj
    // when the read goes through the class.
    static constexpr Signature BIND{"bind_descriptor", "entry, obj, cls", Wording::Python};
    // A call that does not fit the signature returns its error here, before the entry is looked
    // at. The results are pointers to the arguments, hence the dereferences below.
    const auto [entry, obj, cls] = QV_TRY(bind<3>(BIND, args));
    const Value& owner = *cls;
    // Both `__get__` methods replace a cls of None by type(obj) before they call this. So
    // `partialmethod(property(f)).__get__(None)` arrives with type(None) as owner, a builtin type
    // and not a Kind::Class value, and ends here. Entries other than properties go on to the
    // binding with whatever owner they were given.
    if (!owner.is(Kind::Class) && entry->is(Kind::Property))
        return raise_error(Exc::TypeError, "__get__(None, None) is invalid");
    state::InterpreterState& s = state::current();
    // The name's value lives until it is interned.
    const Result<Value> named = get_attribute(*entry, SYM___name__);
    // A failed lookup is not passed on: an entry without `__name__`, or with one that is not a
    // string, still binds, under the name "<method>". The view points into the string held by
    // `named`, which is why that result is a local and not a temporary.
    const std::string_view name =
        named && named->is(Kind::String) ? value::str_view(*named) : "<method>";
    // partialmethod compares this result with its own func by identity. A different value counts
    // as bound and is wrapped in partial with the stored arguments. The same value means nothing
    // was bound, so `_make_unbound_method` builds a plain function that takes the instance first,
    // and that function comes through here in a second call. Returning a fresh but equivalent
    // value for an unbound entry would therefore lose the instance argument.
    return classes::bind_entry(*entry, *obj, owner, s.symbols.intern(name));
}

// The Python source gets this function solely as the argument of its maker; it is absent from the
// dict the maker returns, so it is not one of the names served below.
constexpr Function BIND_DESCRIPTOR{{"functools", "bind_descriptor"}, bind_descriptor};

} // namespace

// The name is matched against two fixed lists before any Python source is involved, so an unknown
// name costs two short searches. Each list has its own maker, key and arguments, and the maker's
// result is a dict from which the one name asked for is taken.
Result<std::optional<Value>>
functools_method_class(std::string_view name, const Value& apply_wrapper, const Value& make_cache) {
    // Each name here must also be a key of the dict `make_functools_wrappers` returns; a new
    // function needs an entry in both places.
    static constexpr std::string_view WRAPPERS[] = {"update_wrapper", "wraps", "lru_cache"};
    // These match the keys `make_functools_methods` returns. Its source imports update_wrapper
    // from functools, a name of the other list, while the wrappers' source imports just partial,
    // which is in neither. Keep the dependency one way, or each maker would need the other to
    // finish first.
    static constexpr std::string_view METHODS[] = {"partialmethod", "singledispatchmethod",
                                                   "recursive_repr", "get_cache_token"};
    if (std::find(std::begin(WRAPPERS), std::end(WRAPPERS), name) != std::end(WRAPPERS)) {
        // The key is a function-local static, constructed once, when a wrapper name is first asked
        // for. Its text must differ from the other group's, since it is what tells the two
        // libraries apart.
        static const library::LibraryKey KEY{"functools.__wrappers__"};
        return library::library_member(
            KEY, "make_functools_wrappers", MAKE_WRAPPERS,
            [&] {
                // The order is that of the maker's parameters, and the Python functions close over
                // both values. For example, `lru_cache(-5)` clamps to 0 and its decorator calls
                // `make_cache(f, 0, False, True)`, while a bare `@lru_cache` calls `make_cache(f,
                // 128, False)`.
                return std::array{apply_wrapper, make_cache};
            },
            name);
    }
    // An empty optional is a plain answer, not an error, so the caller can tell a name that is not
    // served here from a maker that failed.
    if (std::find(std::begin(METHODS), std::end(METHODS), name) == std::end(METHODS))
        return std::nullopt;
    static const library::LibraryKey KEY{"functools.__methods__"};
    // This maker takes one argument and it is a constant, so the lambda captures nothing and the
    // two values passed to this function play no part in the group.
    return library::library_member(
        KEY, "make_functools_methods", MAKE_METHODS,
        [] { return std::array{function_value(BIND_DESCRIPTOR)}; }, name);
}

} // namespace quorvane::eval::modules::functools

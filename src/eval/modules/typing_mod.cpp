// typing: the names annotations use (List, Optional, Any, ...) as type markers, their
// subscripts (read through the generic alias writer),
// NamedTuple, TypeVar, cast, the identity decorators, and TypedDict, NewType, overload and the
// introspection functions written in the sandboxed language.
#include <algorithm>

#include "eval/api/core.hpp"
#include "eval/api/python_method.hpp"
#include "eval/functions/builtins.hpp"
#include "eval/functions/call.hpp"
#include "eval/internal.hpp"
#include "eval/modules/library/library_source.hpp"
#include "eval/modules/modules.hpp"
#include "eval/typing/generic_alias.hpp"
#include "eval/typing/generic_alias_text.hpp"
#include "objects/class_object.hpp"
#include "objects/dict_body.hpp"
#include "objects/exception_value.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "objects/value_equal.hpp"
#include "runtime/state.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"

namespace quorvane::eval::modules {

namespace {

// Answers for the typing module in two ways. Functions in TYPING_FUNCTIONS run natively; other
// names go to typing_constant, which gives a host value, a member of the dict that make_typing
// returns, or a marker whose text is the name after `typing.`. Calls run in both directions:
// get_type_hints, in the sandboxed source, hands its strings to _eval_type_text, and ForwardRef
// checks its text with _check_type_text. That source also takes aliases apart with get_origin and
// get_args, so a change to a native result can alter TypedDict keys and type hints.
constexpr std::string_view MARKERS[] = {
    "Any",
    "List",
    "Dict",
    "Set",
    "FrozenSet",
    "Tuple",
    "Optional",
    "Union",
    "Callable",
    "Iterable",
    "Iterator",
    "Sequence",
    "Mapping",
    "Type",
    "Generic",
    "ClassVar",
    "Protocol",
    "Literal",
    "Final",
    "Deque",
    "DefaultDict",
    "Counter",
    "OrderedDict",
    "ChainMap",
    "MutableMapping",
    "MutableSequence",
    "MutableSet",
    "Generator",
    "Awaitable",
    "Coroutine",
    "AsyncIterator",
    "AsyncIterable",
    "Hashable",
    "Sized",
    "Collection",
    "Container",
    "Reversible",
    "NoReturn",
    "Annotated",
    "TypeAlias",
    "Self",
    "Never",
    "TypeGuard",
    "Concatenate",
    "LiteralString",
    "Required",
    "NotRequired",
    "Unpack",
    "SupportsInt",
    "SupportsIndex",
    "SupportsFloat",
    "SupportsComplex",
    "SupportsBytes",
    "SupportsAbs",
    "SupportsRound",
    "AbstractSet",
    "ByteString",
    "AsyncGenerator",
    "ContextManager",
    "AsyncContextManager",
    "MappingView",
    "KeysView",
    "ItemsView",
    "ValuesView",
};

// The names with behaviour of their own, in the sandboxed language: TypedDict classes make
// dicts, a NewType is callable and gives its argument back, get_type_hints reads annotations.
const library::LibrarySource MAKE_TYPING = R"py(
def make_typing():
    class TypedDict:
        def __new__(cls, *args, total=True, **kwargs):
            if cls is TypedDict:
                if not args:
                    raise TypeError("TypedDict() missing 1 required positional argument: 'typename'")
                if len(args) > 2:
                    raise TypeError('TypedDict() takes from 1 to 2 positional arguments but '
                                    f'{len(args)} were given')
                fields = dict(args[1]) if len(args) > 1 else {}
                fields.update(kwargs)
                made = type(args[0], (TypedDict,), {'__annotations__': fields})
                set_keys(made, fields, total)
                return made
            return dict(*args, **kwargs)

        def __init_subclass__(cls, total=True, **kwargs):
            own = cls.__annotations__
            if any(own is getattr(base, '__annotations__', None) for base in cls.mro()[1:]):
                own = {}
            set_keys(cls, own, total)

    # The keys of a TypedDict class: its bases' and its own annotations, required by the
    # class's totality unless marked Required or NotRequired.
    def set_keys(cls, own, total):
        import typing
        annotations, required, optional = {}, set(), set()
        for base in reversed(cls.mro()[1:]):
            if base is TypedDict or base is dict or base is object:
                continue
            annotations.update(getattr(base, '__annotations__', {}))
            required.update(getattr(base, '__required_keys__', ()))
            optional.update(getattr(base, '__optional_keys__', ()))
        annotations.update(own)
        for key, tp in own.items():
            origin = typing.get_origin(tp)
            if origin == typing.Annotated:
                origin = typing.get_origin(typing.get_args(tp)[0])
            if origin == typing.Required:
                is_required = True
            elif origin == typing.NotRequired:
                is_required = False
            else:
                is_required = total
            if is_required:
                required.add(key)
                optional.discard(key)
            else:
                optional.add(key)
                required.discard(key)
        cls.__annotations__ = annotations
        cls.__required_keys__ = frozenset(required)
        cls.__optional_keys__ = frozenset(optional)
        cls.__total__ = total

    TypedDict.__module__ = 'typing'

    def is_typeddict(tp):
        return isinstance(tp, type) and tp is not TypedDict and issubclass(tp, TypedDict)

    class NewType:
        def __init__(self, name, tp):
            self.__qualname__ = name
            if '.' in name:
                name = name.rpartition('.')[-1]
            self.__name__ = name
            self.__supertype__ = tp
            self.__module__ = '__main__'

        def __call__(self, x):
            return x

        def __repr__(self):
            return f'{self.__module__}.{self.__qualname__}'

        def __mro_entries__(self, bases):
            superclass_name = self.__name__

            class Dummy:
                def __init_subclass__(cls):
                    subclass_name = cls.__name__
                    raise TypeError(
                        f"Cannot subclass an instance of NewType. Perhaps you were looking for: "
                        f"`{subclass_name} = NewType({subclass_name!r}, {superclass_name})`")

            return (Dummy,)

    NewType.__module__ = 'typing'

    class ForwardRef:
        def __init__(self, arg, is_argument=True, module=None, *, is_class=False):
            if not isinstance(arg, str):
                raise TypeError(f"Forward reference must be a string -- got {arg!r}")
            from typing import _check_type_text
            # An unpacked one, '*Ts', is an expression inside a tuple.
            _check_type_text(f'({arg},)[0]' if arg[0] == '*' else arg)
            self.__forward_arg__ = arg
            self.__forward_evaluated__ = False
            self.__forward_value__ = None
            self.__forward_is_argument__ = is_argument
            self.__forward_is_class__ = is_class
            self.__forward_module__ = module

        def __eq__(self, other):
            if not isinstance(other, ForwardRef):
                return NotImplemented
            return (self.__forward_arg__ == other.__forward_arg__ and
                    self.__forward_module__ == other.__forward_module__)

        def __hash__(self):
            return hash((self.__forward_arg__, self.__forward_module__))

        def __or__(self, other):
            import typing
            return typing.Union[self, other]

        def __ror__(self, other):
            import typing
            return typing.Union[other, self]

        def __repr__(self):
            if self.__forward_module__ is None:
                module_repr = ''
            else:
                module_repr = f', module={self.__forward_module__!r}'
            return f'ForwardRef({self.__forward_arg__!r}{module_repr})'

    ForwardRef.__module__ = 'typing'

    def type_check(arg, msg):
        if isinstance(arg, str):
            return ForwardRef(arg)
        if type(arg) is tuple:
            raise TypeError(f"{msg} Got {arg!r:.100}.")
        return arg

    class _BoundVarianceMixin:
        def __init__(self, bound, covariant, contravariant):
            if covariant and contravariant:
                raise ValueError("Bivariant types are not supported.")
            self.__covariant__ = bool(covariant)
            self.__contravariant__ = bool(contravariant)
            if bound:
                self.__bound__ = type_check(bound, "Bound must be a type.")
            else:
                self.__bound__ = None

        def __or__(self, right):
            import typing
            return typing.Union[self, right]

        def __ror__(self, left):
            import typing
            return typing.Union[left, self]

        def __repr__(self):
            if self.__covariant__:
                prefix = '+'
            elif self.__contravariant__:
                prefix = '-'
            else:
                prefix = '~'
            return prefix + self.__name__

    class TypeVar(_BoundVarianceMixin):
        def __init__(self, name, *constraints, bound=None, covariant=False,
                     contravariant=False):
            self.__name__ = name
            super().__init__(bound, covariant, contravariant)
            if constraints and bound is not None:
                raise TypeError("Constraints cannot be combined with bound=...")
            if constraints and len(constraints) == 1:
                raise TypeError("A single constraint is not allowed")
            msg = "TypeVar(name, constraint, ...): constraints must be types."
            self.__constraints__ = tuple(type_check(t, msg) for t in constraints)
            self.__module__ = '__main__'

    class ParamSpecArgs:
        def __init__(self, origin):
            self.__origin__ = origin

        def __repr__(self):
            return f"{self.__origin__.__name__}.args"

        def __eq__(self, other):
            if not isinstance(other, ParamSpecArgs):
                return NotImplemented
            return self.__origin__ == other.__origin__

    class ParamSpecKwargs:
        def __init__(self, origin):
            self.__origin__ = origin

        def __repr__(self):
            return f"{self.__origin__.__name__}.kwargs"

        def __eq__(self, other):
            if not isinstance(other, ParamSpecKwargs):
                return NotImplemented
            return self.__origin__ == other.__origin__

    class ParamSpec(_BoundVarianceMixin):
        @property
        def args(self):
            return ParamSpecArgs(self)

        @property
        def kwargs(self):
            return ParamSpecKwargs(self)

        def __init__(self, name, *, bound=None, covariant=False, contravariant=False):
            self.__name__ = name
            super().__init__(bound, covariant, contravariant)
            self.__module__ = '__main__'

    class TypeVarTuple:
        def __init__(self, name):
            self.__name__ = name
            self.__module__ = '__main__'

        def __iter__(self):
            import typing
            yield typing.Unpack[self]

        def __repr__(self):
            return self.__name__

    for cls in (_BoundVarianceMixin, TypeVar, ParamSpecArgs, ParamSpecKwargs, ParamSpec,
                TypeVarTuple):
        cls.__module__ = 'typing'
    AnyStr = TypeVar('AnyStr', bytes, str)
    AnyStr.__module__ = 'typing'

    def final(f):
        try:
            f.__final__ = True
        except (AttributeError, TypeError):
            pass
        return f

    def no_type_check(arg):
        try:
            arg.__no_type_check__ = True
        except TypeError:
            pass
        return arg

    def evaluate(value, namespaces, typing):
        if value is None:
            return type(None)
        if isinstance(value, ForwardRef):
            value = value.__forward_arg__
        if isinstance(value, str):
            from typing import _eval_type_text
            return evaluate(_eval_type_text(value, namespaces), namespaces, typing)
        # Strings among an alias's arguments are forward references too, except the values of
        # a Literal and the metadata of an Annotated.
        origin = typing.get_origin(value)
        args = typing.get_args(value)
        if origin is None or origin is typing.Literal or not args:
            return value
        if origin is typing.Annotated:
            inner = evaluate(args[0], namespaces, typing)
            return value if inner is args[0] else typing.Annotated[(inner,) + args[1:]]
        if not any(isinstance(a, (str, ForwardRef)) for a in args):
            return value
        # typing.List[...] is made again as itself, not as list[...].
        head = repr(value).partition('[')[0]
        if head.startswith('typing.') and head != 'typing.Optional':
            origin = getattr(typing, head[7:], origin)
        return origin[tuple(evaluate(a, namespaces, typing) for a in args)]

    def get_type_hints(obj, globalns=None, localns=None, include_extras=False):
        import typing

        def read(value, namespaces):
            value = evaluate(value, namespaces, typing)
            # Annotated[T, ...] reads as T unless the extras are asked for.
            if not include_extras and typing.get_origin(value) is typing.Annotated:
                return typing.get_args(value)[0]
            return value

        hints = {}
        if isinstance(obj, type):
            for base in reversed(obj.mro()):
                own = getattr(base, '__annotations__', None) or {}
                # As CPython: the module's names first, then the class's own.
                if globalns is None and localns is None:
                    namespaces = (None, base)
                else:
                    namespaces = (base if localns is None else localns, globalns)
                for name in own:
                    hints[name] = read(own[name], namespaces)
            return hints
        own = getattr(obj, '__annotations__', None)
        if own is None:
            if type(obj).__name__ in ('function', 'builtin_function_or_method', 'method',
                                      'module'):
                return {}
            raise TypeError(f'{obj!r} is not a module, class, method, or function.')
        if globalns is None:
            namespaces = (localns, None) if localns is not None else (None,)
        else:
            namespaces = (globalns if localns is None else localns, globalns)
        for name in own:
            hints[name] = read(own[name], namespaces)
        return hints

    def assert_never(arg):
        raise AssertionError(f'Expected code to be unreachable, but got: {arg!r}')

    def assert_type(val, typ):
        return val

    def reveal_type(obj):
        import sys
        print(f"Runtime type is {type(obj).__name__!r}", file=sys.stderr)
        return obj

    def dataclass_transform(*, eq_default=True, order_default=False, kw_only_default=False,
                            field_specifiers=(), **kwargs):
        def decorator(cls_or_fn):
            cls_or_fn.__dataclass_transform__ = {
                'eq_default': eq_default, 'order_default': order_default,
                'kw_only_default': kw_only_default, 'field_specifiers': field_specifiers,
                'kwargs': kwargs}
            return cls_or_fn
        return decorator

    overloads = {}

    def _overload_dummy(*args, **kwds):
        raise NotImplementedError(
            "You should not call an overloaded function. "
            "A series of @overload-decorated functions "
            "outside a stub module should always be followed "
            "by an implementation that is not @overload-ed.")

    _overload_dummy.__qualname__ = '_overload_dummy'

    def overload_key(func):
        f = getattr(func, '__func__', func)
        return (f.__module__, f.__qualname__)

    def overload(func):
        try:
            key = overload_key(func)
        except AttributeError:
            return _overload_dummy
        overloads.setdefault(key, []).append(func)
        return _overload_dummy

    def get_overloads(func):
        f = getattr(func, '__func__', func)
        module = f.__module__
        if all(key[0] != module for key in overloads):
            return []
        return list(overloads.get((module, f.__qualname__), ()))

    def clear_overloads():
        overloads.clear()

    # typing.Any as a base: a class of its own metaclass, as CPython 3.11 makes it.
    class _AnyMeta(type):
        def __repr__(self):
            if self is _AnyBase:
                return "typing.Any"
            return f"<class '{self.__module__}.{self.__qualname__}'>"

    class _AnyBase(metaclass=_AnyMeta):
        def __new__(cls, *args, **kwargs):
            if cls is _AnyBase:
                raise TypeError("Any cannot be instantiated")
            return super().__new__(cls, *args, **kwargs)

    _AnyMeta.__module__ = 'typing'
    _AnyBase.__module__ = 'typing'
    _AnyBase.__qualname__ = 'Any'

    return {'TypedDict': TypedDict, 'is_typeddict': is_typeddict, 'NewType': NewType,
            'TypeVar': TypeVar, 'ParamSpec': ParamSpec, 'ParamSpecArgs': ParamSpecArgs,
            'ParamSpecKwargs': ParamSpecKwargs, 'TypeVarTuple': TypeVarTuple,
            'ForwardRef': ForwardRef, 'AnyStr': AnyStr, 'final': final, 'no_type_check': no_type_check,
            'get_type_hints': get_type_hints,
            'assert_never': assert_never, 'assert_type': assert_type,
            'reveal_type': reveal_type, 'dataclass_transform': dataclass_transform,
            'overload': overload, 'get_overloads': get_overloads,
            'clear_overloads': clear_overloads, '_AnyBase': _AnyBase, '_AnyMeta': _AnyMeta}
)py";

// Every lookup passes this one key, and the members have to come from the same run of make_typing.
// They share its local scope: overload fills the `overloads` dict that get_overloads and
// clear_overloads read, and is_typeddict tests against the TypedDict class beside it. Members of
// two separate runs would not work together: a class made from one TypedDict is no subclass of the
// other, and functions registered with one overload are unknown to the other get_overloads.
const library::LibraryKey TYPING_KEY{"typing.__library__"};

// The names make_typing returns that a script reads: another name (List, cast) makes none of
// its classes.
constexpr std::string_view LIBRARY_NAMES[] = {
    "TypedDict",     "is_typeddict",        "NewType",        "TypeVar",       "ParamSpec",
    "ParamSpecArgs", "ParamSpecKwargs",     "TypeVarTuple",   "ForwardRef",    "AnyStr",
    "final",         "no_type_check",       "get_type_hints", "assert_never",  "assert_type",
    "reveal_type",   "dataclass_transform", "overload",       "get_overloads", "clear_overloads"};

// Fetches one entry of the dict make_typing returns. TypedDict has an order to keep in mind when
// changing that source: the call form builds its class with type(), which runs __init_subclass__
// with total=True, and only then calls set_keys with the requested total. The second call starts
// from empty sets and overwrites the first result, so TypedDict('P', {'x': int}, total=False) has
// x required for a moment and ends with it optional. A subclass without annotations of its own
// passes {} to set_keys, so inherited keys keep the status their base gave them.
Result<std::optional<Value>> library_name(std::string_view name) {
    return library::library_member(TYPING_KEY, "make_typing", MAKE_TYPING, name);
}

} // namespace

// The class behind Any when it is used as a base, which differs from the marker a script gets by
// reading typing.Any. Its metaclass prints it as `typing.Any` but gives subclasses the usual class
// text, and __new__ refuses only the class itself, so subclasses can still have instances. It is
// defined outside the unnamed namespace so that other source files can call it.
Result<Value> typing_any_class() {
    // `_AnyBase` is not in LIBRARY_NAMES, so this goes to library_name directly and not through
    // typing_constant. The `*` takes for granted that the dict has this key, so the string and the
    // entry in make_typing must be changed together.
    return *QV_TRY(library_name("_AnyBase"));
}

namespace {

// The one argument `tp` of get_origin and get_args.
Result<Value> type_argument(const Signature& sig, const Args& args) {
    // bind yields a pointer for each parameter, and the `*` copies the value out for the caller.
    // The signature is a parameter so that both users share this step and still bind under their
    // own function name.
    return *QV_TRY(bind<1>(sig, args))[0];
}

// The sandboxed source builds on this result. evaluate returns a value as it is when the origin is
// None, and set_keys looks through one layer of Annotated: for Annotated[NotRequired[int], 'doc']
// the first origin is Annotated, the origin of its first argument is NotRequired, and the key
// becomes optional even when total is True.
Result<Value> typing_get_origin(const Args& args) {
    static constexpr Signature GET_ORIGIN{"get_origin", "tp", Wording::Python};
    return typing::get_origin(QV_TRY(type_argument(GET_ORIGIN, args)));
}

// evaluate needs a tuple here, with the type of an Annotated first and the metadata after it,
// because it rebuilds the alias from `(inner,) + args[1:]`. An empty result makes it return the
// value unchanged.
Result<Value> typing_get_args(const Args& args) {
    static constexpr Signature GET_ARGS{"get_args", "tp", Wording::Python};
    return typing::get_args(QV_TRY(type_argument(GET_ARGS, args)));
}

// _check_type_text(text): the SyntaxError of a forward reference that is no expression.
Result<Value> typing_check_type_text(const Args& args) {
    static constexpr Signature CHECK{"_check_type_text", "text", Wording::Python};
    const Value& text = *QV_TRY(bind<1>(CHECK, args))[0];
    // Only Kind::String passes. A marker such as typing.List is also built with make_str, but as
    // Kind::Type, and is refused here before its text is read.
    if (!text.is(Kind::String))
        return value::raise_error(Exc::TypeError, "_check_type_text() takes a str");
    // Only the error matters, and nothing is evaluated. No namespaces are passed, so a forward
    // reference may name a class that does not exist yet. ForwardRef wraps a starred text before
    // it calls this: '*Ts' arrives as '(*Ts,)[0]', since a starred name alone is no expression.
    QV_TRY(typing::check_type_text(value::str_view(text)));
    return Value::none();
}

// _eval_type_text(text, namespaces): the value of a string annotation, its names looked up in
// the tuple `namespaces` (see evaluate_type_text); what get_type_hints reads strings with.
Result<Value> typing_eval_type_text(const Args& args) {
    // The order of `namespaces` is the order of lookup, and None in it stands for the names of the
    // module. For a class with no namespaces given, get_type_hints passes (None, base), so a
    // module name wins over a class attribute of the same name. For a function with only localns
    // it passes (localns, None), so the local names win. With neither, a function gets (None,).
    static constexpr Signature EVAL{"_eval_type_text", "text, namespaces", Wording::Python};
    const auto [text, namespaces] = QV_TRY(bind<2>(EVAL, args));
    // Both kinds are checked before str_view and tuple_items read the values. A list of namespaces
    // is refused too, so callers have to build a tuple even for a single entry.
    if (!text->is(Kind::String) || !namespaces->is(Kind::Tuple))
        return value::raise_error(Exc::TypeError,
                                  "_eval_type_text() takes a str and a tuple of namespaces");
    // The value returned may still contain strings, so evaluate runs on it again. The annotation
    // "List['Node']" first becomes an alias with the argument 'Node', which is then evaluated by
    // itself. The alias is rebuilt from its printed head: 'typing.List' without its first 7
    // characters is 'List', which is read from typing and subscripted with the class, giving
    // typing.List[Node] and not list[Node]. Optional is left out of this step and rebuilt through
    // its origin, because it takes one argument where the origin's form has two.
    return typing::evaluate_type_text(value::str_view(*text), value::tuple_items(*namespaces));
}

// cast(typ, val): val itself.
Result<Value> typing_cast(const Args& args) {
    static constexpr Signature CAST{"cast", "typ, val", Wording::Python};
    // Index 1 is `val`. `typ` is bound so that leaving it out is an error, but it is not compared
    // with the value: cast(int, 'a') returns 'a'.
    return *QV_TRY(bind<2>(CAST, args))[1];
}

// runtime_checkable(cls): marks a protocol class for isinstance and issubclass.
Result<Value> typing_runtime_checkable(const Args& args) {
    static constexpr Signature RUNTIME_CHECKABLE{"runtime_checkable", "cls", Wording::Python};
    const Value cls = *QV_TRY(bind<1>(RUNTIME_CHECKABLE, args))[0];
    // As issubclass(cls, Generic) finds it.
    if (!functions::is_class_value(cls))
        return value::raise_error(Exc::TypeError, "issubclass() arg 1 must be a class");
    state::InterpreterState& s = state::current();
    // Searches the class's own dict and not its bases, so a class that merely inherits from a
    // protocol is not accepted on the strength of its base's entry. A class value of another kind
    // has no ClassObject to read; it gives nullptr and ends in the same TypeError as a class
    // without the entry.
    const Value* protocol =
        cls.is(Kind::Class)
            ? cls.as<value::ClassObject>()->dict.find(s.symbols.intern("_is_protocol"))
            : nullptr;
    // Comes after the class check so that the two mistakes get different messages:
    // runtime_checkable(5) is told that a class is needed, while runtime_checkable(int) gets this
    // text with the class's repr. Making the repr can fail as well, for instance in a metaclass's
    // __repr__, and that error is then returned instead.
    if (!protocol)
        return value::raise_error(
            Exc::TypeError,
            fill("@runtime_checkable can be only applied to protocol classes, got {}",
                 QV_TRY(value::repr(cls))));
    // The mark goes on the class object itself, not on a copy or a wrapper, so references to the
    // class that already exist see it too. The attribute name appears twice, as a symbol and as
    // text, and the two must stay the same.
    QV_TRY(set_attribute(cls, s.symbols.intern("_is_runtime_protocol"), "_is_runtime_protocol",
                         Value::from_bool(true)));
    // A decorator's result replaces the decorated name, so the class itself has to be returned for
    // the name to stay bound to it.
    return cls;
}

// Resolves the names that are not native functions. The first match ends the search, and no name
// is in more than one group at present. If one were added to both lists, the library member would
// hide the marker, because LIBRARY_NAMES is tested first.
Result<std::optional<Value>> typing_constant(std::string_view name) {
    if (name == "NamedTuple") return QV_TRY(classes::module_class("typing.NamedTuple"));
    // False at run time, so a block under `if TYPE_CHECKING:` is skipped and the imports in it do
    // not happen. Annotations that use those names have to be strings, or they fail when
    // evaluated.
    if (name == "TYPE_CHECKING") return Value::from_bool(false);
    // Text is str itself.
    if (name == "Text") return functions::builtin_value("str");
    // The list is also a filter: `_AnyBase` and `_AnyMeta` are in the dict make_typing returns,
    // but are not listed, so this function does not give them out. A new library name therefore
    // needs two changes, a key in that dict and an entry in the list; with only the first, the
    // lookup falls through to the markers and ends in nullopt.
    if (std::find(std::begin(LIBRARY_NAMES), std::end(LIBRARY_NAMES), name) !=
        std::end(LIBRARY_NAMES))
        return library_name(name);
    for (std::string_view m : MARKERS) {
        // The marker for 'List' is the text 'typing.List' with Kind::Type, which sets it apart
        // from an ordinary string. The prefix matters beyond printing: evaluate recognises a
        // typing alias by the `typing.` at the start of its repr and cuts off exactly those 7
        // characters to find the marker again.
        if (m == name) return QV_TRY(value::make_str(fill("typing.{}", name), Kind::Type));
    }
    // Nullopt says that the name is no constant, not that typing lacks it: `cast` also ends here,
    // since it is found in TYPING_FUNCTIONS.
    return std::nullopt;
}

// The two names with an underscore serve the sandboxed source, which imports them from typing:
// ForwardRef's constructor uses _check_type_text, and evaluate uses _eval_type_text. Those imports
// are inside function bodies, so renaming an entry here would not show when the library is built,
// only when a ForwardRef is made or a string annotation is read.
constexpr Function TYPING_FUNCTIONS[] = {
    {{"typing", "cast"}, typing_cast},
    {{"typing", "get_origin"}, typing_get_origin},
    {{"typing", "get_args"}, typing_get_args},
    {{"typing", "runtime_checkable"}, typing_runtime_checkable},
    {{"typing", "_eval_type_text"}, typing_eval_type_text, {}, true},
    {{"typing", "_check_type_text"}, typing_check_type_text, {}, true},
};

} // namespace

// Joins the function table and the resolver under one module name. The library source imports this
// same module, for example to build typing.Union[self, right] when a TypeVar is combined with `|`.
// It does so only inside methods and inner functions, so make_typing can run to its end without
// importing typing. An import at the top level of make_typing would remove that independence.
const Module TYPING_MODULE{"typing", TYPING_FUNCTIONS, typing_constant};

} // namespace quorvane::eval::modules

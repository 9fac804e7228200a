// typing: the names annotations use (List, Optional, Any, ...) as type markers, their
// subscripts (read through the generic alias writer),
// NamedTuple, TypeVar, cast, the identity decorators, and TypedDict, NewType and the
// introspection functions written in the sandboxed language.
#include "eval/functions/call.hpp"
#include "eval/generic_alias.hpp"
#include "eval/internal.hpp"
#include "eval/modules/library_source.hpp"
#include "eval/modules/modules.hpp"
#include "objects/class_object.hpp"
#include "objects/dict_body.hpp"
#include "objects/exception_value.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "runtime/state.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"

namespace quorvane::eval::modules {

namespace {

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
    "AnyStr",
    "Text",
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
constexpr std::string_view MAKE_TYPING = R"py(
def make_typing():
    class TypedDict:
        def __new__(cls, *args, total=True, **kwargs):
            if cls is TypedDict:
                if not args:
                    raise TypeError("TypedDict() missing 1 required positional argument: 'typename'")
                fields = dict(args[1]) if len(args) > 1 else {}
                fields.update(kwargs)
                return type(args[0], (TypedDict,), {'__annotations__': fields, '__total__': total})
            return dict(*args, **kwargs)

        def __init_subclass__(cls, total=True, **kwargs):
            cls.__total__ = total

    TypedDict.__module__ = 'typing'

    def is_typeddict(tp):
        return isinstance(tp, type) and tp is not TypedDict and issubclass(tp, TypedDict)

    class NewType:
        def __init__(self, name, tp):
            self.__qualname__ = name
            self.__name__ = name
            self.__supertype__ = tp
            self.__module__ = '__main__'

        def __call__(self, x):
            return x

        def __repr__(self):
            return f'{self.__module__}.{self.__qualname__}'

    NewType.__module__ = 'typing'

    builtin_names = {'int': int, 'str': str, 'float': float, 'bool': bool, 'bytes': bytes,
                     'list': list, 'dict': dict, 'tuple': tuple, 'set': set,
                     'frozenset': frozenset, 'complex': complex, 'object': object}

    def hint(value):
        if value is None:
            return type(None)
        if isinstance(value, str) and value in builtin_names:
            return builtin_names[value]
        return value

    def get_type_hints(obj, globalns=None, localns=None, include_extras=False):
        hints = {}
        if isinstance(obj, type):
            for base in reversed(obj.mro()):
                own = getattr(base, '__annotations__', None) or {}
                for name in own:
                    hints[name] = hint(own[name])
            return hints
        own = getattr(obj, '__annotations__', None) or {}
        for name in own:
            hints[name] = hint(own[name])
        return hints

    def assert_never(arg):
        raise AssertionError(f'Expected code to be unreachable, but got: {arg!r}')

    def assert_type(val, typ):
        return val

    def reveal_type(obj):
        return obj

    def dataclass_transform(**kwargs):
        return lambda cls: cls

    return {'TypedDict': TypedDict, 'is_typeddict': is_typeddict, 'NewType': NewType,
            'get_type_hints': get_type_hints,
            'assert_never': assert_never, 'assert_type': assert_type,
            'reveal_type': reveal_type, 'dataclass_transform': dataclass_transform}
)py";

constexpr std::string_view TYPING_KEY = "typing.__library__";

Result<std::optional<Value>> library_name(std::string_view name) {
    return library_member(TYPING_KEY, "make_typing", MAKE_TYPING, Args{}, name);
}

// TypeVar("T", ...): a marker shown as ~T.
Result<Value> typing_typevar(Args args) {
    const std::string_view name = QV_TRY(arg_str("TypeVar", args, 0));
    return value::make_str(fill("~{}", name), Kind::Type);
}

// The one argument `tp` of get_origin and get_args, with the errors of a Python function.
Result<Value> type_argument(std::string_view fn, Args args) {
    std::optional<Value> tp;
    if (args.positional.size() > 1)
        return value::raise_error(
            Exc::TypeError,
            fill("{}() takes 1 positional argument but {} were given", fn, args.positional.size()));
    if (!args.positional.empty()) tp = args.positional[0];
    for (const Kwarg& k : args.keywords) {
        const std::string_view name = state::current().symbols.text(k.name);
        if (name != "tp")
            return value::raise_error(
                Exc::TypeError, fill("{}() got an unexpected keyword argument '{}'", fn, name));
        if (tp)
            return value::raise_error(Exc::TypeError,
                                      fill("{}() got multiple values for argument 'tp'", fn));
        tp = k.value;
    }
    if (!tp)
        return value::raise_error(Exc::TypeError,
                                  fill("{}() missing 1 required positional argument: 'tp'", fn));
    return *tp;
}

Result<Value> typing_get_origin(Args args) {
    return get_origin(QV_TRY(type_argument("get_origin", args)));
}

Result<Value> typing_get_args(Args args) {
    return get_args(QV_TRY(type_argument("get_args", args)));
}

// cast(typ, val): val itself, with the errors of a Python function of two parameters.
Result<Value> typing_cast(Args args) {
    static constexpr std::string_view NAMES[] = {"typ", "val"};
    std::optional<Value> out[2];
    if (args.positional.size() > 2)
        return value::raise_error(
            Exc::TypeError,
            fill("cast() takes 2 positional arguments but {} were given", args.positional.size()));
    for (std::size_t i = 0; i < args.positional.size(); ++i) out[i] = args.positional[i];
    for (const Kwarg& k : args.keywords) {
        const std::string_view name = state::current().symbols.text(k.name);
        const std::size_t i = name == "typ" ? 0 : name == "val" ? 1 : 2;
        if (i == 2)
            return value::raise_error(Exc::TypeError,
                                      fill("cast() got an unexpected keyword argument '{}'", name));
        if (out[i])
            return value::raise_error(Exc::TypeError,
                                      fill("cast() got multiple values for argument '{}'", name));
        out[i] = k.value;
    }
    if (!out[0] && !out[1])
        return value::raise_error(
            Exc::TypeError, "cast() missing 2 required positional arguments: 'typ' and 'val'");
    for (std::size_t i = 0; i < 2; ++i) {
        if (!out[i])
            return value::raise_error(
                Exc::TypeError,
                fill("cast() missing 1 required positional argument: '{}'", NAMES[i]));
    }
    return *out[1];
}

// runtime_checkable(cls): marks a protocol class for isinstance and issubclass.
Result<Value> typing_runtime_checkable(Args args) {
    const Value cls = *QV_TRY(need_arg("runtime_checkable", args, 0));
    state::InterpreterState& s = state::current();
    const Value* protocol =
        cls.is(Kind::Class)
            ? cls.as<value::ClassObject>()->dict.find(s.symbols.intern("_is_protocol"))
            : nullptr;
    if (!protocol)
        return value::raise_error(
            Exc::TypeError,
            fill("@runtime_checkable can be only applied to protocol classes, got {}",
                 QV_TRY(value::repr(cls))));
    QV_TRY(set_attribute(cls, s.symbols.intern("_is_runtime_protocol"), "_is_runtime_protocol",
                         Value::from_bool(true)));
    return cls;
}

// overload, final, no_type_check: the decorated value itself.
Result<Value> typing_identity(Args args) {
    return *QV_TRY(need_arg("decorator", args, 0));
}

Result<std::optional<Value>> typing_constant(std::string_view name) {
    if (name == "NamedTuple") return QV_TRY(module_class("typing.NamedTuple"));
    if (name == "TYPE_CHECKING") return Value::from_bool(false);
    if (!name.starts_with("_")) {
        if (auto v = QV_TRY(library_name(name))) return v;
    }
    for (std::string_view m : MARKERS) {
        if (m == name) return QV_TRY(value::make_str(fill("typing.{}", name), Kind::Type));
    }
    return std::nullopt;
}

constexpr Function TYPING_FUNCTIONS[] = {
    {{"typing", "TypeVar"}, typing_typevar},
    {{"typing", "ParamSpec"}, typing_typevar},
    {{"typing", "TypeVarTuple"}, typing_typevar},
    {{"typing", "cast"}, typing_cast},
    {{"typing", "get_origin"}, typing_get_origin},
    {{"typing", "get_args"}, typing_get_args},
    {{"typing", "overload"}, typing_identity},
    {{"typing", "final"}, typing_identity},
    {{"typing", "runtime_checkable"}, typing_runtime_checkable},
    {{"typing", "no_type_check"}, typing_identity},
};

} // namespace

const Module TYPING_MODULE{"typing", TYPING_FUNCTIONS, typing_constant};

} // namespace quorvane::eval::modules

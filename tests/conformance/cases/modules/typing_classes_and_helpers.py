import typing
from typing import TypeVar, Any, Unpack, Tuple, TypeVarTuple, ParamSpec, List, Dict, Optional, Union, get_args, get_origin, Callable, Annotated, Literal, Type, ClassVar, Final, Generic, Protocol, Never, NoReturn, Self, LiteralString, TypeAlias, TypeGuard, Concatenate, Required, NotRequired, cast, assert_never, reveal_type, assert_type, final, runtime_checkable, TypedDict, is_typeddict, NamedTuple, overload, get_overloads, NewType, get_type_hints
@runtime_checkable
class P(Protocol):
    def meth(self): ...
class Q(Protocol):
    x: int
class Impl:
    def meth(self): return 1
try:
    print('isinstance(Impl(), P)', '->', repr((isinstance(Impl(), P))))
except BaseException as _e:
    print('isinstance(Impl(), P)', '!>', type(_e).__name__, _e)
try:
    print('isinstance(1, P)', '->', repr((isinstance(1, P))))
except BaseException as _e:
    print('isinstance(1, P)', '!>', type(_e).__name__, _e)
try:
    print('issubclass(Impl, P)', '->', repr((issubclass(Impl, P))))
except BaseException as _e:
    print('issubclass(Impl, P)', '!>', type(_e).__name__, _e)
try:
    print('isinstance(Impl(), Q)', '->', repr((isinstance(Impl(), Q))))
except BaseException as _e:
    print('isinstance(Impl(), Q)', '!>', type(_e).__name__, _e)
try:
    print('runtime_checkable(int)', '->', repr((runtime_checkable(int))))
except BaseException as _e:
    print('runtime_checkable(int)', '!>', type(_e).__name__, _e)
class TD(TypedDict):
    a: int
    b: str
class TD2(TypedDict, total=False):
    c: int
class TD3(TD2):
    d: int
try:
    print("TD(a=1, b='x')", '->', repr((TD(a=1, b='x'))))
except BaseException as _e:
    print("TD(a=1, b='x')", '!>', type(_e).__name__, _e)
try:
    print('type(TD(a=1))', '->', repr((type(TD(a=1)))))
except BaseException as _e:
    print('type(TD(a=1))', '!>', type(_e).__name__, _e)
try:
    print('TD.__total__, TD2.__total__', '->', repr((TD.__total__, TD2.__total__)))
except BaseException as _e:
    print('TD.__total__, TD2.__total__', '!>', type(_e).__name__, _e)
try:
    print('TD.__required_keys__, TD.__optional_keys__', '->', repr((TD.__required_keys__, TD.__optional_keys__)))
except BaseException as _e:
    print('TD.__required_keys__, TD.__optional_keys__', '!>', type(_e).__name__, _e)
try:
    print('TD2.__required_keys__, TD2.__optional_keys__', '->', repr((TD2.__required_keys__, TD2.__optional_keys__)))
except BaseException as _e:
    print('TD2.__required_keys__, TD2.__optional_keys__', '!>', type(_e).__name__, _e)
try:
    print('TD3.__required_keys__, TD3.__optional_keys__', '->', repr((TD3.__required_keys__, TD3.__optional_keys__)))
except BaseException as _e:
    print('TD3.__required_keys__, TD3.__optional_keys__', '!>', type(_e).__name__, _e)
try:
    print('TD.__annotations__', '->', repr((TD.__annotations__)))
except BaseException as _e:
    print('TD.__annotations__', '!>', type(_e).__name__, _e)
try:
    print('is_typeddict(TD), is_typeddict(dict)', '->', repr((is_typeddict(TD), is_typeddict(dict))))
except BaseException as _e:
    print('is_typeddict(TD), is_typeddict(dict)', '!>', type(_e).__name__, _e)
TD4 = TypedDict('TD4', {'x': int}, total=False)
try:
    print('TD4.__total__, TD4.__optional_keys__', '->', repr((TD4.__total__, TD4.__optional_keys__)))
except BaseException as _e:
    print('TD4.__total__, TD4.__optional_keys__', '!>', type(_e).__name__, _e)
try:
    print('TD4(x=1)', '->', repr((TD4(x=1))))
except BaseException as _e:
    print('TD4(x=1)', '!>', type(_e).__name__, _e)
class TD5(TypedDict):
    a: Required[int]
    b: NotRequired[str]
try:
    print('TD5.__required_keys__, TD5.__optional_keys__', '->', repr((TD5.__required_keys__, TD5.__optional_keys__)))
except BaseException as _e:
    print('TD5.__required_keys__, TD5.__optional_keys__', '!>', type(_e).__name__, _e)
class NT(NamedTuple):
    x: int
    y: str = 'd'
try:
    print('NT(1)', '->', repr((NT(1))))
except BaseException as _e:
    print('NT(1)', '!>', type(_e).__name__, _e)
try:
    print('NT._fields, NT._field_defaults', '->', repr((NT._fields, NT._field_defaults)))
except BaseException as _e:
    print('NT._fields, NT._field_defaults', '!>', type(_e).__name__, _e)
try:
    print('NT.__annotations__', '->', repr((NT.__annotations__)))
except BaseException as _e:
    print('NT.__annotations__', '!>', type(_e).__name__, _e)
try:
    print("NT(1, 'a')._asdict()", '->', repr((NT(1, 'a')._asdict())))
except BaseException as _e:
    print("NT(1, 'a')._asdict()", '!>', type(_e).__name__, _e)
try:
    print("NT(x=3)._replace(y='z')", '->', repr((NT(x=3)._replace(y='z'))))
except BaseException as _e:
    print("NT(x=3)._replace(y='z')", '!>', type(_e).__name__, _e)
try:
    print('issubclass(NT, tuple)', '->', repr((issubclass(NT, tuple))))
except BaseException as _e:
    print('issubclass(NT, tuple)', '!>', type(_e).__name__, _e)
NT2 = NamedTuple('NT2', [('a', int), ('b', float)])
try:
    print('NT2(1, 2.0)', '->', repr((NT2(1, 2.0))))
except BaseException as _e:
    print('NT2(1, 2.0)', '!>', type(_e).__name__, _e)
try:
    class NT3(NamedTuple):
        x: int = 1
        y: str
except TypeError as e: print(e)
@overload
def f(x: int) -> int: ...
@overload
def f(x: str) -> str: ...
def f(x): return x
try:
    print('f(3)', '->', repr((f(3))))
except BaseException as _e:
    print('f(3)', '!>', type(_e).__name__, _e)
try:
    print('len(get_overloads(f))', '->', repr((len(get_overloads(f)))))
except BaseException as _e:
    print('len(get_overloads(f))', '!>', type(_e).__name__, _e)
@final
class Fin: pass
try:
    print('Fin.__final__', '->', repr((Fin.__final__)))
except BaseException as _e:
    print('Fin.__final__', '!>', type(_e).__name__, _e)
@final
def ff(): pass
try:
    print('ff.__final__', '->', repr((ff.__final__)))
except BaseException as _e:
    print('ff.__final__', '!>', type(_e).__name__, _e)
UserId = NewType('UserId', int)
try:
    print('UserId(5)', '->', repr((UserId(5))))
except BaseException as _e:
    print('UserId(5)', '!>', type(_e).__name__, _e)
try:
    print('UserId', '->', repr((UserId)))
except BaseException as _e:
    print('UserId', '!>', type(_e).__name__, _e)
try:
    print('UserId.__supertype__', '->', repr((UserId.__supertype__)))
except BaseException as _e:
    print('UserId.__supertype__', '!>', type(_e).__name__, _e)
try:
    print('UserId.__name__', '->', repr((UserId.__name__)))
except BaseException as _e:
    print('UserId.__name__', '!>', type(_e).__name__, _e)
try:
    print('type(UserId)', '->', repr((type(UserId))))
except BaseException as _e:
    print('type(UserId)', '!>', type(_e).__name__, _e)
def g(a: int, b: 'str' = 'x') -> List[int]: pass
try:
    print('get_type_hints(g)', '->', repr((get_type_hints(g))))
except BaseException as _e:
    print('get_type_hints(g)', '!>', type(_e).__name__, _e)
try:
    print('g.__annotations__', '->', repr((g.__annotations__)))
except BaseException as _e:
    print('g.__annotations__', '!>', type(_e).__name__, _e)
try:
    print('get_type_hints(g, include_extras=True)', '->', repr((get_type_hints(g, include_extras=True))))
except BaseException as _e:
    print('get_type_hints(g, include_extras=True)', '!>', type(_e).__name__, _e)
class K:
    a: Annotated[int, 'm']
    b: ClassVar[int] = 3
try:
    print('get_type_hints(K)', '->', repr((get_type_hints(K))))
except BaseException as _e:
    print('get_type_hints(K)', '!>', type(_e).__name__, _e)
try:
    print('get_type_hints(K, include_extras=True)', '->', repr((get_type_hints(K, include_extras=True))))
except BaseException as _e:
    print('get_type_hints(K, include_extras=True)', '!>', type(_e).__name__, _e)
try:
    print('Generic[T] if False else 0', '->', repr((Generic[T] if False else 0)))
except BaseException as _e:
    print('Generic[T] if False else 0', '!>', type(_e).__name__, _e)
T = TypeVar('T')
class Box(Generic[T]):
    def __init__(self, v: T): self.v = v
try:
    print('Box[int]', '->', repr((Box[int])))
except BaseException as _e:
    print('Box[int]', '!>', type(_e).__name__, _e)
try:
    print('Box[int](3).v', '->', repr((Box[int](3).v)))
except BaseException as _e:
    print('Box[int](3).v', '!>', type(_e).__name__, _e)
try:
    print('Box.__parameters__', '->', repr((Box.__parameters__)))
except BaseException as _e:
    print('Box.__parameters__', '!>', type(_e).__name__, _e)
try:
    print('Box[int].__args__', '->', repr((Box[int].__args__)))
except BaseException as _e:
    print('Box[int].__args__', '!>', type(_e).__name__, _e)
try:
    print('Box[int].__origin__', '->', repr((Box[int].__origin__)))
except BaseException as _e:
    print('Box[int].__origin__', '!>', type(_e).__name__, _e)
try:
    print('get_origin(Box[int])', '->', repr((get_origin(Box[int]))))
except BaseException as _e:
    print('get_origin(Box[int])', '!>', type(_e).__name__, _e)
try:
    print('Box.__orig_bases__', '->', repr((Box.__orig_bases__)))
except BaseException as _e:
    print('Box.__orig_bases__', '!>', type(_e).__name__, _e)
try:
    print('Box[int, str]', '->', repr((Box[int, str])))
except BaseException as _e:
    print('Box[int, str]', '!>', type(_e).__name__, _e)
try:
    print('typing.List[int].__origin__', '->', repr((typing.List[int].__origin__)))
except BaseException as _e:
    print('typing.List[int].__origin__', '!>', type(_e).__name__, _e)
try:
    print('typing.List.__origin__', '->', repr((typing.List.__origin__)))
except BaseException as _e:
    print('typing.List.__origin__', '!>', type(_e).__name__, _e)
try:
    print('typing.Dict[str, int].__args__', '->', repr((typing.Dict[str, int].__args__)))
except BaseException as _e:
    print('typing.Dict[str, int].__args__', '!>', type(_e).__name__, _e)
try:
    print('typing.List[T].__parameters__', '->', repr((typing.List[T].__parameters__)))
except BaseException as _e:
    print('typing.List[T].__parameters__', '!>', type(_e).__name__, _e)
try:
    print('typing.Dict[T, int][str]', '->', repr((typing.Dict[T, int][str])))
except BaseException as _e:
    print('typing.Dict[T, int][str]', '!>', type(_e).__name__, _e)
try:
    print('typing.Iterable[int]', '->', repr((typing.Iterable[int])))
except BaseException as _e:
    print('typing.Iterable[int]', '!>', type(_e).__name__, _e)
try:
    print('typing.Iterator', '->', repr((typing.Iterator)))
except BaseException as _e:
    print('typing.Iterator', '!>', type(_e).__name__, _e)
try:
    print('typing.Generator[int, None, None]', '->', repr((typing.Generator[int, None, None])))
except BaseException as _e:
    print('typing.Generator[int, None, None]', '!>', type(_e).__name__, _e)
try:
    print('typing.Sized', '->', repr((typing.Sized)))
except BaseException as _e:
    print('typing.Sized', '!>', type(_e).__name__, _e)
try:
    print('typing.Hashable', '->', repr((typing.Hashable)))
except BaseException as _e:
    print('typing.Hashable', '!>', type(_e).__name__, _e)
try:
    print('typing.SupportsInt', '->', repr((typing.SupportsInt)))
except BaseException as _e:
    print('typing.SupportsInt', '!>', type(_e).__name__, _e)
try:
    print('typing.AnyStr', '->', repr((typing.AnyStr)))
except BaseException as _e:
    print('typing.AnyStr', '!>', type(_e).__name__, _e)
try:
    print('typing.Text', '->', repr((typing.Text)))
except BaseException as _e:
    print('typing.Text', '!>', type(_e).__name__, _e)
try:
    print('typing.TYPE_CHECKING', '->', repr((typing.TYPE_CHECKING)))
except BaseException as _e:
    print('typing.TYPE_CHECKING', '!>', type(_e).__name__, _e)
try:
    print('typing.get_args(int)', '->', repr((typing.get_args(int))))
except BaseException as _e:
    print('typing.get_args(int)', '!>', type(_e).__name__, _e)
try:
    print('typing.get_origin(int)', '->', repr((typing.get_origin(int))))
except BaseException as _e:
    print('typing.get_origin(int)', '!>', type(_e).__name__, _e)
try:
    print('typing.get_args(list[int])', '->', repr((typing.get_args(list[int]))))
except BaseException as _e:
    print('typing.get_args(list[int])', '!>', type(_e).__name__, _e)
try:
    print('typing.get_origin(Generic)', '->', repr((typing.get_origin(Generic))))
except BaseException as _e:
    print('typing.get_origin(Generic)', '!>', type(_e).__name__, _e)
try:
    print('typing.get_origin(Generic[T])', '->', repr((typing.get_origin(Generic[T]))))
except BaseException as _e:
    print('typing.get_origin(Generic[T])', '!>', type(_e).__name__, _e)
try:
    print('typing.get_args(int | str)', '->', repr((typing.get_args(int | str))))
except BaseException as _e:
    print('typing.get_args(int | str)', '!>', type(_e).__name__, _e)
try:
    print('typing.get_origin(int | str)', '->', repr((typing.get_origin(int | str))))
except BaseException as _e:
    print('typing.get_origin(int | str)', '!>', type(_e).__name__, _e)
try:
    print('typing.Optional[int] | str', '->', repr((typing.Optional[int] | str)))
except BaseException as _e:
    print('typing.Optional[int] | str', '!>', type(_e).__name__, _e)
try:
    print("typing.ForwardRef('x')", '->', repr((typing.ForwardRef('x'))))
except BaseException as _e:
    print("typing.ForwardRef('x')", '!>', type(_e).__name__, _e)
try:
    print('typing.no_type_check(5)', '->', repr((typing.no_type_check(5))))
except BaseException as _e:
    print('typing.no_type_check(5)', '!>', type(_e).__name__, _e)
try:
    print('typing.ParamSpecArgs', '->', repr((typing.ParamSpecArgs)))
except BaseException as _e:
    print('typing.ParamSpecArgs', '!>', type(_e).__name__, _e)
try:
    print("typing.Union[int, 'str']", '->', repr((typing.Union[int, 'str'])))
except BaseException as _e:
    print("typing.Union[int, 'str']", '!>', type(_e).__name__, _e)
try:
    print("typing.List['int']", '->', repr((typing.List['int'])))
except BaseException as _e:
    print("typing.List['int']", '!>', type(_e).__name__, _e)
try:
    print('typing.Type[Any]', '->', repr((typing.Type[Any])))
except BaseException as _e:
    print('typing.Type[Any]', '!>', type(_e).__name__, _e)
try:
    print('typing.Callable[[], None]', '->', repr((typing.Callable[[], None])))
except BaseException as _e:
    print('typing.Callable[[], None]', '!>', type(_e).__name__, _e)
try:
    print('typing.Tuple[int, str][0] if False else 1', '->', repr((typing.Tuple[int, str][0] if False else 1)))
except BaseException as _e:
    print('typing.Tuple[int, str][0] if False else 1', '!>', type(_e).__name__, _e)
try:
    print('typing.Literal[None]', '->', repr((typing.Literal[None])))
except BaseException as _e:
    print('typing.Literal[None]', '!>', type(_e).__name__, _e)
try:
    print('typing.Optional[None]', '->', repr((typing.Optional[None])))
except BaseException as _e:
    print('typing.Optional[None]', '!>', type(_e).__name__, _e)
try:
    print('typing.Union[None]', '->', repr((typing.Union[None])))
except BaseException as _e:
    print('typing.Union[None]', '!>', type(_e).__name__, _e)
try:
    print('typing.Union[int, str][0] if False else 1', '->', repr((typing.Union[int, str][0] if False else 1)))
except BaseException as _e:
    print('typing.Union[int, str][0] if False else 1', '!>', type(_e).__name__, _e)
try:
    print('Literal[1, 2][0] if False else 1', '->', repr((Literal[1, 2][0] if False else 1)))
except BaseException as _e:
    print('Literal[1, 2][0] if False else 1', '!>', type(_e).__name__, _e)
try:
    print('typing.List[int]()', '->', repr((typing.List[int]())))
except BaseException as _e:
    print('typing.List[int]()', '!>', type(_e).__name__, _e)
try:
    print('typing.Dict()', '->', repr((typing.Dict())))
except BaseException as _e:
    print('typing.Dict()', '!>', type(_e).__name__, _e)
try:
    print('typing.List()', '->', repr((typing.List())))
except BaseException as _e:
    print('typing.List()', '!>', type(_e).__name__, _e)
try:
    print('typing.Any()', '->', repr((typing.Any())))
except BaseException as _e:
    print('typing.Any()', '!>', type(_e).__name__, _e)
try:
    print('typing.Union()', '->', repr((typing.Union())))
except BaseException as _e:
    print('typing.Union()', '!>', type(_e).__name__, _e)
try:
    print('typing.Optional[int]()', '->', repr((typing.Optional[int]())))
except BaseException as _e:
    print('typing.Optional[int]()', '!>', type(_e).__name__, _e)
try:
    print('typing.Callable[[int], str].__args__', '->', repr((typing.Callable[[int], str].__args__)))
except BaseException as _e:
    print('typing.Callable[[int], str].__args__', '!>', type(_e).__name__, _e)

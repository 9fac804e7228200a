import typing
from typing import TypeVar, Any, Unpack, Tuple, TypeVarTuple, ParamSpec, List, Dict, Optional, Union, get_args, get_origin, Callable, Annotated, Literal, Type, ClassVar, Final, Generic, Protocol, Never, NoReturn, Self, LiteralString, TypeAlias, TypeGuard, Concatenate, Required, NotRequired, cast, assert_never, reveal_type, assert_type, final, runtime_checkable, TypedDict, is_typeddict, NamedTuple, overload, get_overloads, NewType, get_type_hints
T = TypeVar('T')
try:
    print('T', '->', repr((T)))
except BaseException as _e:
    print('T', '!>', type(_e).__name__, _e)
try:
    print('(T.__name__, T.__bound__, T.__constraints__, T.__covariant__, T.__contravariant__)', '->', repr(((T.__name__, T.__bound__, T.__constraints__, T.__covariant__, T.__contravariant__))))
except BaseException as _e:
    print('(T.__name__, T.__bound__, T.__constraints__, T.__covariant__, T.__contravariant__)', '!>', type(_e).__name__, _e)
try:
    print("TypeVar('U', bound=int)", '->', repr((TypeVar('U', bound=int))))
except BaseException as _e:
    print("TypeVar('U', bound=int)", '!>', type(_e).__name__, _e)
try:
    print("TypeVar('U', bound=int).__bound__", '->', repr((TypeVar('U', bound=int).__bound__)))
except BaseException as _e:
    print("TypeVar('U', bound=int).__bound__", '!>', type(_e).__name__, _e)
try:
    print("TypeVar('U', int, str).__constraints__", '->', repr((TypeVar('U', int, str).__constraints__)))
except BaseException as _e:
    print("TypeVar('U', int, str).__constraints__", '!>', type(_e).__name__, _e)
try:
    print("TypeVar('U', covariant=True)", '->', repr((TypeVar('U', covariant=True))))
except BaseException as _e:
    print("TypeVar('U', covariant=True)", '!>', type(_e).__name__, _e)
try:
    print("TypeVar('U', contravariant=True)", '->', repr((TypeVar('U', contravariant=True))))
except BaseException as _e:
    print("TypeVar('U', contravariant=True)", '!>', type(_e).__name__, _e)
try:
    print("TypeVar('U', covariant=True, contravariant=True)", '->', repr((TypeVar('U', covariant=True, contravariant=True))))
except BaseException as _e:
    print("TypeVar('U', covariant=True, contravariant=True)", '!>', type(_e).__name__, _e)
try:
    print("TypeVar('U', int)", '->', repr((TypeVar('U', int))))
except BaseException as _e:
    print("TypeVar('U', int)", '!>', type(_e).__name__, _e)
try:
    print('TypeVar(1)', '->', repr((TypeVar(1))))
except BaseException as _e:
    print('TypeVar(1)', '!>', type(_e).__name__, _e)
try:
    print('TypeVar()', '->', repr((TypeVar())))
except BaseException as _e:
    print('TypeVar()', '!>', type(_e).__name__, _e)
try:
    print("TypeVar('U', bound='Foo').__bound__", '->', repr((TypeVar('U', bound='Foo').__bound__)))
except BaseException as _e:
    print("TypeVar('U', bound='Foo').__bound__", '!>', type(_e).__name__, _e)
try:
    print("TypeVar('U', bound=None).__bound__", '->', repr((TypeVar('U', bound=None).__bound__)))
except BaseException as _e:
    print("TypeVar('U', bound=None).__bound__", '!>', type(_e).__name__, _e)
try:
    print("TypeVar('U', bound=3)", '->', repr((TypeVar('U', bound=3))))
except BaseException as _e:
    print("TypeVar('U', bound=3)", '!>', type(_e).__name__, _e)
try:
    print("TypeVar('U', int, bound=str)", '->', repr((TypeVar('U', int, bound=str))))
except BaseException as _e:
    print("TypeVar('U', int, bound=str)", '!>', type(_e).__name__, _e)
try:
    print("TypeVar('U', 3, 4)", '->', repr((TypeVar('U', 3, 4))))
except BaseException as _e:
    print("TypeVar('U', 3, 4)", '!>', type(_e).__name__, _e)
try:
    print('type(T)', '->', repr((type(T))))
except BaseException as _e:
    print('type(T)', '!>', type(_e).__name__, _e)
try:
    print('T.__module__', '->', repr((T.__module__)))
except BaseException as _e:
    print('T.__module__', '!>', type(_e).__name__, _e)
try:
    print('isinstance(1, Any)', '->', repr((isinstance(1, Any))))
except BaseException as _e:
    print('isinstance(1, Any)', '!>', type(_e).__name__, _e)
try:
    print('issubclass(int, Any)', '->', repr((issubclass(int, Any))))
except BaseException as _e:
    print('issubclass(int, Any)', '!>', type(_e).__name__, _e)
try:
    print('Any', '->', repr((Any)))
except BaseException as _e:
    print('Any', '!>', type(_e).__name__, _e)
try:
    print('Unpack', '->', repr((Unpack)))
except BaseException as _e:
    print('Unpack', '!>', type(_e).__name__, _e)
try:
    print('Unpack[Tuple[int, ...]]', '->', repr((Unpack[Tuple[int, ...]])))
except BaseException as _e:
    print('Unpack[Tuple[int, ...]]', '!>', type(_e).__name__, _e)
try:
    print("TypeVarTuple('Ts')", '->', repr((TypeVarTuple('Ts'))))
except BaseException as _e:
    print("TypeVarTuple('Ts')", '!>', type(_e).__name__, _e)
try:
    print("Unpack[TypeVarTuple('Ts')]", '->', repr((Unpack[TypeVarTuple('Ts')])))
except BaseException as _e:
    print("Unpack[TypeVarTuple('Ts')]", '!>', type(_e).__name__, _e)
try:
    print("ParamSpec('P')", '->', repr((ParamSpec('P'))))
except BaseException as _e:
    print("ParamSpec('P')", '!>', type(_e).__name__, _e)
try:
    print("ParamSpec('P').args", '->', repr((ParamSpec('P').args)))
except BaseException as _e:
    print("ParamSpec('P').args", '!>', type(_e).__name__, _e)
try:
    print("ParamSpec('P').kwargs", '->', repr((ParamSpec('P').kwargs)))
except BaseException as _e:
    print("ParamSpec('P').kwargs", '!>', type(_e).__name__, _e)
try:
    print("ParamSpec('P', bound=int).__bound__", '->', repr((ParamSpec('P', bound=int).__bound__)))
except BaseException as _e:
    print("ParamSpec('P', bound=int).__bound__", '!>', type(_e).__name__, _e)
try:
    print('List[T]', '->', repr((List[T])))
except BaseException as _e:
    print('List[T]', '!>', type(_e).__name__, _e)
try:
    print('List[T][int]', '->', repr((List[T][int])))
except BaseException as _e:
    print('List[T][int]', '!>', type(_e).__name__, _e)
try:
    print('Dict[str, T][int]', '->', repr((Dict[str, T][int])))
except BaseException as _e:
    print('Dict[str, T][int]', '!>', type(_e).__name__, _e)
try:
    print('Optional[int]', '->', repr((Optional[int])))
except BaseException as _e:
    print('Optional[int]', '!>', type(_e).__name__, _e)
try:
    print('Optional[Union[int, str]]', '->', repr((Optional[Union[int, str]])))
except BaseException as _e:
    print('Optional[Union[int, str]]', '!>', type(_e).__name__, _e)
try:
    print('Union[int, Union[str, int]]', '->', repr((Union[int, Union[str, int]])))
except BaseException as _e:
    print('Union[int, Union[str, int]]', '!>', type(_e).__name__, _e)
try:
    print('Union[int]', '->', repr((Union[int])))
except BaseException as _e:
    print('Union[int]', '!>', type(_e).__name__, _e)
try:
    print('Union[int, None]', '->', repr((Union[int, None])))
except BaseException as _e:
    print('Union[int, None]', '!>', type(_e).__name__, _e)
try:
    print('Union[None, int]', '->', repr((Union[None, int])))
except BaseException as _e:
    print('Union[None, int]', '!>', type(_e).__name__, _e)
try:
    print('Union[int, str] == Union[str, int]', '->', repr((Union[int, str] == Union[str, int])))
except BaseException as _e:
    print('Union[int, str] == Union[str, int]', '!>', type(_e).__name__, _e)
try:
    print('get_args(Union[int, str])', '->', repr((get_args(Union[int, str]))))
except BaseException as _e:
    print('get_args(Union[int, str])', '!>', type(_e).__name__, _e)
try:
    print('get_origin(Union[int, str])', '->', repr((get_origin(Union[int, str]))))
except BaseException as _e:
    print('get_origin(Union[int, str])', '!>', type(_e).__name__, _e)
try:
    print('get_args(Optional[int])', '->', repr((get_args(Optional[int]))))
except BaseException as _e:
    print('get_args(Optional[int])', '!>', type(_e).__name__, _e)
try:
    print('get_origin(List[int])', '->', repr((get_origin(List[int]))))
except BaseException as _e:
    print('get_origin(List[int])', '!>', type(_e).__name__, _e)
try:
    print('get_origin(list[int])', '->', repr((get_origin(list[int]))))
except BaseException as _e:
    print('get_origin(list[int])', '!>', type(_e).__name__, _e)
try:
    print('get_args(Dict[str, int])', '->', repr((get_args(Dict[str, int]))))
except BaseException as _e:
    print('get_args(Dict[str, int])', '!>', type(_e).__name__, _e)
try:
    print('get_args(Callable[[int, str], bool])', '->', repr((get_args(Callable[[int, str], bool]))))
except BaseException as _e:
    print('get_args(Callable[[int, str], bool])', '!>', type(_e).__name__, _e)
try:
    print('get_args(Callable[..., bool])', '->', repr((get_args(Callable[..., bool]))))
except BaseException as _e:
    print('get_args(Callable[..., bool])', '!>', type(_e).__name__, _e)
try:
    print('Callable[[int], str]', '->', repr((Callable[[int], str])))
except BaseException as _e:
    print('Callable[[int], str]', '!>', type(_e).__name__, _e)
try:
    print('Callable[..., str]', '->', repr((Callable[..., str])))
except BaseException as _e:
    print('Callable[..., str]', '!>', type(_e).__name__, _e)
try:
    print('get_origin(Callable[[int], str])', '->', repr((get_origin(Callable[[int], str]))))
except BaseException as _e:
    print('get_origin(Callable[[int], str])', '!>', type(_e).__name__, _e)
try:
    print("get_origin(Annotated[int, 'x'])", '->', repr((get_origin(Annotated[int, 'x']))))
except BaseException as _e:
    print("get_origin(Annotated[int, 'x'])", '!>', type(_e).__name__, _e)
try:
    print("get_args(Annotated[int, 'x', 5])", '->', repr((get_args(Annotated[int, 'x', 5]))))
except BaseException as _e:
    print("get_args(Annotated[int, 'x', 5])", '!>', type(_e).__name__, _e)
try:
    print("Annotated[int, 'x']", '->', repr((Annotated[int, 'x'])))
except BaseException as _e:
    print("Annotated[int, 'x']", '!>', type(_e).__name__, _e)
try:
    print("Annotated[Annotated[int, 'x'], 'y']", '->', repr((Annotated[Annotated[int, 'x'], 'y'])))
except BaseException as _e:
    print("Annotated[Annotated[int, 'x'], 'y']", '!>', type(_e).__name__, _e)
try:
    print('Annotated[int]', '->', repr((Annotated[int])))
except BaseException as _e:
    print('Annotated[int]', '!>', type(_e).__name__, _e)
try:
    print("Annotated[int, 'x'].__metadata__", '->', repr((Annotated[int, 'x'].__metadata__)))
except BaseException as _e:
    print("Annotated[int, 'x'].__metadata__", '!>', type(_e).__name__, _e)
try:
    print("Annotated[int, 'x'].__origin__", '->', repr((Annotated[int, 'x'].__origin__)))
except BaseException as _e:
    print("Annotated[int, 'x'].__origin__", '!>', type(_e).__name__, _e)
try:
    print('Literal[1, 2, 1]', '->', repr((Literal[1, 2, 1])))
except BaseException as _e:
    print('Literal[1, 2, 1]', '!>', type(_e).__name__, _e)
try:
    print('Literal[1, True]', '->', repr((Literal[1, True])))
except BaseException as _e:
    print('Literal[1, True]', '!>', type(_e).__name__, _e)
try:
    print('Literal[Literal[1, 2], 3]', '->', repr((Literal[Literal[1, 2], 3])))
except BaseException as _e:
    print('Literal[Literal[1, 2], 3]', '!>', type(_e).__name__, _e)
try:
    print('get_args(Literal[1, 2, 1])', '->', repr((get_args(Literal[1, 2, 1]))))
except BaseException as _e:
    print('get_args(Literal[1, 2, 1])', '!>', type(_e).__name__, _e)
try:
    print('Literal[1, 2] == Literal[2, 1]', '->', repr((Literal[1, 2] == Literal[2, 1])))
except BaseException as _e:
    print('Literal[1, 2] == Literal[2, 1]', '!>', type(_e).__name__, _e)
try:
    print("Literal['a']", '->', repr((Literal['a'])))
except BaseException as _e:
    print("Literal['a']", '!>', type(_e).__name__, _e)
try:
    print('get_origin(Literal[1])', '->', repr((get_origin(Literal[1]))))
except BaseException as _e:
    print('get_origin(Literal[1])', '!>', type(_e).__name__, _e)
try:
    print('Tuple[int, ...]', '->', repr((Tuple[int, ...])))
except BaseException as _e:
    print('Tuple[int, ...]', '!>', type(_e).__name__, _e)
try:
    print('Tuple[()]', '->', repr((Tuple[()])))
except BaseException as _e:
    print('Tuple[()]', '!>', type(_e).__name__, _e)
try:
    print('get_args(Tuple[()])', '->', repr((get_args(Tuple[()]))))
except BaseException as _e:
    print('get_args(Tuple[()])', '!>', type(_e).__name__, _e)
try:
    print('Type[int]', '->', repr((Type[int])))
except BaseException as _e:
    print('Type[int]', '!>', type(_e).__name__, _e)
try:
    print('ClassVar[int]', '->', repr((ClassVar[int])))
except BaseException as _e:
    print('ClassVar[int]', '!>', type(_e).__name__, _e)
try:
    print('Final[int]', '->', repr((Final[int])))
except BaseException as _e:
    print('Final[int]', '!>', type(_e).__name__, _e)
try:
    print('Final', '->', repr((Final)))
except BaseException as _e:
    print('Final', '!>', type(_e).__name__, _e)
try:
    print('ClassVar', '->', repr((ClassVar)))
except BaseException as _e:
    print('ClassVar', '!>', type(_e).__name__, _e)
try:
    print('Optional', '->', repr((Optional)))
except BaseException as _e:
    print('Optional', '!>', type(_e).__name__, _e)
try:
    print('Union', '->', repr((Union)))
except BaseException as _e:
    print('Union', '!>', type(_e).__name__, _e)
try:
    print('Literal', '->', repr((Literal)))
except BaseException as _e:
    print('Literal', '!>', type(_e).__name__, _e)
try:
    print('Callable', '->', repr((Callable)))
except BaseException as _e:
    print('Callable', '!>', type(_e).__name__, _e)
try:
    print('Generic', '->', repr((Generic)))
except BaseException as _e:
    print('Generic', '!>', type(_e).__name__, _e)
try:
    print('Protocol', '->', repr((Protocol)))
except BaseException as _e:
    print('Protocol', '!>', type(_e).__name__, _e)
try:
    print('Generic[T]', '->', repr((Generic[T])))
except BaseException as _e:
    print('Generic[T]', '!>', type(_e).__name__, _e)
try:
    print('List', '->', repr((List)))
except BaseException as _e:
    print('List', '!>', type(_e).__name__, _e)
try:
    print('typing.Deque', '->', repr((typing.Deque)))
except BaseException as _e:
    print('typing.Deque', '!>', type(_e).__name__, _e)
try:
    print('typing.DefaultDict[str, int]', '->', repr((typing.DefaultDict[str, int])))
except BaseException as _e:
    print('typing.DefaultDict[str, int]', '!>', type(_e).__name__, _e)
try:
    print('typing.Counter[str]', '->', repr((typing.Counter[str])))
except BaseException as _e:
    print('typing.Counter[str]', '!>', type(_e).__name__, _e)
try:
    print('typing.OrderedDict', '->', repr((typing.OrderedDict)))
except BaseException as _e:
    print('typing.OrderedDict', '!>', type(_e).__name__, _e)
try:
    print('typing.ChainMap', '->', repr((typing.ChainMap)))
except BaseException as _e:
    print('typing.ChainMap', '!>', type(_e).__name__, _e)
try:
    print('Never', '->', repr((Never)))
except BaseException as _e:
    print('Never', '!>', type(_e).__name__, _e)
try:
    print('NoReturn', '->', repr((NoReturn)))
except BaseException as _e:
    print('NoReturn', '!>', type(_e).__name__, _e)
try:
    print('Self', '->', repr((Self)))
except BaseException as _e:
    print('Self', '!>', type(_e).__name__, _e)
try:
    print('LiteralString', '->', repr((LiteralString)))
except BaseException as _e:
    print('LiteralString', '!>', type(_e).__name__, _e)
try:
    print('TypeAlias', '->', repr((TypeAlias)))
except BaseException as _e:
    print('TypeAlias', '!>', type(_e).__name__, _e)
try:
    print('TypeGuard[int]', '->', repr((TypeGuard[int])))
except BaseException as _e:
    print('TypeGuard[int]', '!>', type(_e).__name__, _e)
try:
    print("Concatenate[int, ParamSpec('P')]", '->', repr((Concatenate[int, ParamSpec('P')])))
except BaseException as _e:
    print("Concatenate[int, ParamSpec('P')]", '!>', type(_e).__name__, _e)
try:
    print('Required[int]', '->', repr((Required[int])))
except BaseException as _e:
    print('Required[int]', '!>', type(_e).__name__, _e)
try:
    print('NotRequired[int]', '->', repr((NotRequired[int])))
except BaseException as _e:
    print('NotRequired[int]', '!>', type(_e).__name__, _e)
try:
    print('get_origin(Required[int])', '->', repr((get_origin(Required[int]))))
except BaseException as _e:
    print('get_origin(Required[int])', '!>', type(_e).__name__, _e)
try:
    print('Optional[T][int]', '->', repr((Optional[T][int])))
except BaseException as _e:
    print('Optional[T][int]', '!>', type(_e).__name__, _e)
try:
    print('Union[int, str] | None', '->', repr((Union[int, str] | None)))
except BaseException as _e:
    print('Union[int, str] | None', '!>', type(_e).__name__, _e)
try:
    print('int | str', '->', repr((int | str)))
except BaseException as _e:
    print('int | str', '!>', type(_e).__name__, _e)
try:
    print('Optional[int] == Union[int, None]', '->', repr((Optional[int] == Union[int, None])))
except BaseException as _e:
    print('Optional[int] == Union[int, None]', '!>', type(_e).__name__, _e)
try:
    print('hash(Optional[int]) == hash(Union[int, None])', '->', repr((hash(Optional[int]) == hash(Union[int, None]))))
except BaseException as _e:
    print('hash(Optional[int]) == hash(Union[int, None])', '!>', type(_e).__name__, _e)
try:
    print('List[int] == List[int]', '->', repr((List[int] == List[int])))
except BaseException as _e:
    print('List[int] == List[int]', '!>', type(_e).__name__, _e)
try:
    print('List[int] == list[int]', '->', repr((List[int] == list[int])))
except BaseException as _e:
    print('List[int] == list[int]', '!>', type(_e).__name__, _e)
try:
    print('isinstance([], List)', '->', repr((isinstance([], List))))
except BaseException as _e:
    print('isinstance([], List)', '!>', type(_e).__name__, _e)
try:
    print('isinstance([], List[int])', '->', repr((isinstance([], List[int]))))
except BaseException as _e:
    print('isinstance([], List[int])', '!>', type(_e).__name__, _e)
try:
    print('issubclass(list, List)', '->', repr((issubclass(list, List))))
except BaseException as _e:
    print('issubclass(list, List)', '!>', type(_e).__name__, _e)
try:
    print('isinstance(1, Union[int, str])', '->', repr((isinstance(1, Union[int, str]))))
except BaseException as _e:
    print('isinstance(1, Union[int, str])', '!>', type(_e).__name__, _e)
try:
    print('isinstance(1, Optional[int])', '->', repr((isinstance(1, Optional[int]))))
except BaseException as _e:
    print('isinstance(1, Optional[int])', '!>', type(_e).__name__, _e)
try:
    print('isinstance(1, Literal[1])', '->', repr((isinstance(1, Literal[1]))))
except BaseException as _e:
    print('isinstance(1, Literal[1])', '!>', type(_e).__name__, _e)
try:
    print('isinstance(1, T)', '->', repr((isinstance(1, T))))
except BaseException as _e:
    print('isinstance(1, T)', '!>', type(_e).__name__, _e)
try:
    print("cast(int, 'x')", '->', repr((cast(int, 'x'))))
except BaseException as _e:
    print("cast(int, 'x')", '!>', type(_e).__name__, _e)
try:
    print("cast('int', 3)", '->', repr((cast('int', 3))))
except BaseException as _e:
    print("cast('int', 3)", '!>', type(_e).__name__, _e)
try:
    print('cast(int)', '->', repr((cast(int))))
except BaseException as _e:
    print('cast(int)', '!>', type(_e).__name__, _e)
try:
    print('assert_never(1)', '->', repr((assert_never(1))))
except BaseException as _e:
    print('assert_never(1)', '!>', type(_e).__name__, _e)
try:
    print('reveal_type(5)', '->', repr((reveal_type(5))))
except BaseException as _e:
    print('reveal_type(5)', '!>', type(_e).__name__, _e)
try:
    print('assert_type(5, int)', '->', repr((assert_type(5, int))))
except BaseException as _e:
    print('assert_type(5, int)', '!>', type(_e).__name__, _e)
try:
    print('final(int)', '->', repr((final(int))))
except BaseException as _e:
    print('final(int)', '!>', type(_e).__name__, _e)

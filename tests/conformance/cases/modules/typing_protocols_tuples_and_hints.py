import typing
from typing import Protocol, runtime_checkable, NamedTuple, TypedDict, Union, Optional, Literal, Annotated, List, Dict, Tuple, get_args, get_origin, get_type_hints, TypeVar
@runtime_checkable
class Closable(Protocol):
    def close(self) -> None: ...
class F:
    def close(self): pass
class G:
    close = None
try:
    print('(isinstance(F(), Closable), isinstance(G(), Closable), issubclass(F, Closable), issubclass(G, Closable), isinstance(3, Closable))', '->', repr(((isinstance(F(), Closable), isinstance(G(), Closable), issubclass(F, Closable), issubclass(G, Closable), isinstance(3, Closable)))))
except BaseException as _e:
    print('(isinstance(F(), Closable), isinstance(G(), Closable), issubclass(F, Closable), issubclass(G, Closable), isinstance(3, Closable))', '!>', type(_e).__name__, _e)
@runtime_checkable
class HasX(Protocol):
    x: int
class WithX:
    def __init__(self): self.x = 1
try:
    print('(isinstance(WithX(), HasX), isinstance(F(), HasX))', '->', repr(((isinstance(WithX(), HasX), isinstance(F(), HasX)))))
except BaseException as _e:
    print('(isinstance(WithX(), HasX), isinstance(F(), HasX))', '!>', type(_e).__name__, _e)
try:
    print('issubclass(WithX, HasX)', '->', repr((issubclass(WithX, HasX))))
except BaseException as _e:
    print('issubclass(WithX, HasX)', '!>', type(_e).__name__, _e)
class Impl(Closable):
    pass
try:
    print('(isinstance(Impl(), Closable), Impl().close())', '->', repr(((isinstance(Impl(), Closable), Impl().close()))))
except BaseException as _e:
    print('(isinstance(Impl(), Closable), Impl().close())', '!>', type(_e).__name__, _e)
try:
    Closable()
except TypeError as e: print(e)
class Pt(NamedTuple):
    x: int
    y: int = 0
    def norm(self): return abs(self.x) + abs(self.y)
try:
    print('(Pt(3, -4).norm(), Pt._make([1, 2]), Pt(1) == (1, 0), Pt.__doc__, Pt._field_defaults)', '->', repr(((Pt(3, -4).norm(), Pt._make([1, 2]), Pt(1) == (1, 0), Pt.__doc__, Pt._field_defaults))))
except BaseException as _e:
    print('(Pt(3, -4).norm(), Pt._make([1, 2]), Pt(1) == (1, 0), Pt.__doc__, Pt._field_defaults)', '!>', type(_e).__name__, _e)
try:
    print('Pt(1, 2, 3)', '->', repr((Pt(1, 2, 3))))
except BaseException as _e:
    print('Pt(1, 2, 3)', '!>', type(_e).__name__, _e)
try:
    print('Pt(z=1)', '->', repr((Pt(z=1))))
except BaseException as _e:
    print('Pt(z=1)', '!>', type(_e).__name__, _e)
TD = TypedDict('TD', {'a': int, 'b': str})
try:
    print("(TD(a=1, b='x'), TD.__required_keys__ == frozenset({'a', 'b'}), TD.__total__)", '->', repr(((TD(a=1, b='x'), TD.__required_keys__ == frozenset({'a', 'b'}), TD.__total__))))
except BaseException as _e:
    print("(TD(a=1, b='x'), TD.__required_keys__ == frozenset({'a', 'b'}), TD.__total__)", '!>', type(_e).__name__, _e)
class Movie(TypedDict, total=False):
    title: str
    year: int
class Film(Movie):
    director: str
try:
    print('(Film.__required_keys__, sorted(Film.__optional_keys__), sorted(Film.__annotations__))', '->', repr(((Film.__required_keys__, sorted(Film.__optional_keys__), sorted(Film.__annotations__)))))
except BaseException as _e:
    print('(Film.__required_keys__, sorted(Film.__optional_keys__), sorted(Film.__annotations__))', '!>', type(_e).__name__, _e)
try:
    print('Union[int, bool]', '->', repr((Union[int, bool])))
except BaseException as _e:
    print('Union[int, bool]', '!>', type(_e).__name__, _e)
try:
    print('Union[bool, int]', '->', repr((Union[bool, int])))
except BaseException as _e:
    print('Union[bool, int]', '!>', type(_e).__name__, _e)
try:
    print('Union[int, str, int]', '->', repr((Union[int, str, int])))
except BaseException as _e:
    print('Union[int, str, int]', '!>', type(_e).__name__, _e)
try:
    print('Union[Union[int, str], Union[str, float]]', '->', repr((Union[Union[int, str], Union[str, float]])))
except BaseException as _e:
    print('Union[Union[int, str], Union[str, float]]', '!>', type(_e).__name__, _e)
try:
    print('get_args(Union[int, Optional[str]])', '->', repr((get_args(Union[int, Optional[str]]))))
except BaseException as _e:
    print('get_args(Union[int, Optional[str]])', '!>', type(_e).__name__, _e)
try:
    print('Optional[Optional[int]]', '->', repr((Optional[Optional[int]])))
except BaseException as _e:
    print('Optional[Optional[int]]', '!>', type(_e).__name__, _e)
try:
    print('Literal[1] == Literal[1]', '->', repr((Literal[1] == Literal[1])))
except BaseException as _e:
    print('Literal[1] == Literal[1]', '!>', type(_e).__name__, _e)
try:
    print('Literal[1] == Literal[True]', '->', repr((Literal[1] == Literal[True])))
except BaseException as _e:
    print('Literal[1] == Literal[True]', '!>', type(_e).__name__, _e)
try:
    print('hash(Literal[1, 2]) == hash(Literal[2, 1])', '->', repr((hash(Literal[1, 2]) == hash(Literal[2, 1]))))
except BaseException as _e:
    print('hash(Literal[1, 2]) == hash(Literal[2, 1])', '!>', type(_e).__name__, _e)
try:
    print('Literal[1, 2] | Literal[3]', '->', repr((Literal[1, 2] | Literal[3])))
except BaseException as _e:
    print('Literal[1, 2] | Literal[3]', '!>', type(_e).__name__, _e)
try:
    print("get_args(Annotated[List[int], 'meta', 3])", '->', repr((get_args(Annotated[List[int], 'meta', 3]))))
except BaseException as _e:
    print("get_args(Annotated[List[int], 'meta', 3])", '!>', type(_e).__name__, _e)
try:
    print("get_origin(Annotated[int, 'x']) is Annotated", '->', repr((get_origin(Annotated[int, 'x']) is Annotated)))
except BaseException as _e:
    print("get_origin(Annotated[int, 'x']) is Annotated", '!>', type(_e).__name__, _e)
try:
    print("Annotated[int, 'a'] == Annotated[int, 'a']", '->', repr((Annotated[int, 'a'] == Annotated[int, 'a'])))
except BaseException as _e:
    print("Annotated[int, 'a'] == Annotated[int, 'a']", '!>', type(_e).__name__, _e)
try:
    print("Annotated[int, 'a'] == Annotated[int, 'b']", '->', repr((Annotated[int, 'a'] == Annotated[int, 'b'])))
except BaseException as _e:
    print("Annotated[int, 'a'] == Annotated[int, 'b']", '!>', type(_e).__name__, _e)
try:
    print('Tuple[int, ...] == Tuple[int, ...]', '->', repr((Tuple[int, ...] == Tuple[int, ...])))
except BaseException as _e:
    print('Tuple[int, ...] == Tuple[int, ...]', '!>', type(_e).__name__, _e)
try:
    print('get_args(Tuple[int, ...])', '->', repr((get_args(Tuple[int, ...]))))
except BaseException as _e:
    print('get_args(Tuple[int, ...])', '!>', type(_e).__name__, _e)
try:
    print('get_args(Dict[str, List[int]])', '->', repr((get_args(Dict[str, List[int]]))))
except BaseException as _e:
    print('get_args(Dict[str, List[int]])', '!>', type(_e).__name__, _e)
try:
    print('get_origin(Dict[str, List[int]])', '->', repr((get_origin(Dict[str, List[int]]))))
except BaseException as _e:
    print('get_origin(Dict[str, List[int]])', '!>', type(_e).__name__, _e)
try:
    print('List[int] | None', '->', repr((List[int] | None)))
except BaseException as _e:
    print('List[int] | None', '!>', type(_e).__name__, _e)
try:
    print('typing.Sequence[int]', '->', repr((typing.Sequence[int])))
except BaseException as _e:
    print('typing.Sequence[int]', '!>', type(_e).__name__, _e)
try:
    print('get_origin(typing.Sequence[int])', '->', repr((get_origin(typing.Sequence[int]))))
except BaseException as _e:
    print('get_origin(typing.Sequence[int])', '!>', type(_e).__name__, _e)
class Tree:
    left: 'Tree'
    value: int
    kids: List['Tree']
try:
    print('get_type_hints(Tree)', '->', repr((get_type_hints(Tree))))
except BaseException as _e:
    print('get_type_hints(Tree)', '!>', type(_e).__name__, _e)
class Child(Tree):
    extra: Optional['Child'] = None
try:
    print('sorted(get_type_hints(Child))', '->', repr((sorted(get_type_hints(Child)))))
except BaseException as _e:
    print('sorted(get_type_hints(Child))', '!>', type(_e).__name__, _e)
def h(a: 'int' = 1, *args: str, **kw: 'float') -> None: ...
try:
    print('get_type_hints(h)', '->', repr((get_type_hints(h))))
except BaseException as _e:
    print('get_type_hints(h)', '!>', type(_e).__name__, _e)
T = TypeVar('T', int, str)
def ident(x: T) -> T: return x
try:
    print('get_type_hints(ident)', '->', repr((get_type_hints(ident))))
except BaseException as _e:
    print('get_type_hints(ident)', '!>', type(_e).__name__, _e)
try:
    print("typing.get_type_hints(ident)['x'].__constraints__", '->', repr((typing.get_type_hints(ident)['x'].__constraints__)))
except BaseException as _e:
    print("typing.get_type_hints(ident)['x'].__constraints__", '!>', type(_e).__name__, _e)

# typing against the host: NewType, TypeVar, cast, TypedDict, get_type_hints, the reprs of subscripted names and unions, Generic and Protocol classes.

import typing
from typing import NewType, TypedDict, TypeVar, cast, Optional, Union, List, Any, Protocol, Generic, get_type_hints
UserId = NewType('UserId', int)
def show(label, f):
    try:
        print(label, "->", repr(f()))
    except Exception as e:
        print(label, "!!", type(e).__name__, e)

show('UserId(5)', lambda: (UserId(5)))
show('UserId', lambda: (UserId))
show('UserId.__name__', lambda: (UserId.__name__))
show("NewType('X')", lambda: (NewType('X')))
T = TypeVar('T')
show('T', lambda: (T))
show("TypeVar('T', int, str)", lambda: (TypeVar('T', int, str)))
show("TypeVar('T', bound=int)", lambda: (TypeVar('T', bound=int)))
show("cast(int, 'x')", lambda: (cast(int, 'x')))
show('cast()', lambda: (cast()))
class Movie(TypedDict):
    name: str
    year: int
show("Movie(name='a', year=1)", lambda: (Movie(name='a', year=1)))
show('Movie.__annotations__', lambda: (Movie.__annotations__))
show('typing.is_typeddict(Movie)', lambda: (typing.is_typeddict(Movie)))
class Part(TypedDict, total=False):
    x: int
show('Part()', lambda: (Part()))
show('Part.__total__', lambda: (Part.__total__))
class Pt:
    x: int
    y: 'str'
show('get_type_hints(Pt)', lambda: (get_type_hints(Pt)))
def f(a: int, b: Optional[str] = None) -> List[int]: pass
show('get_type_hints(f)', lambda: (get_type_hints(f)))
show('repr(Optional[int])', lambda: (repr(Optional[int])))
show('repr(Union[int, str, None])', lambda: (repr(Union[int, str, None])))
show('repr(Union[int])', lambda: (repr(Union[int])))
show('repr(Union[int, int])', lambda: (repr(Union[int, int])))
show('repr(List)', lambda: (repr(List)))
show('repr(typing.Callable[[int, str], bool])', lambda: (repr(typing.Callable[[int, str], bool])))
show('repr(typing.Dict[str, typing.List[int]])', lambda: (repr(typing.Dict[str, typing.List[int]])))
show('repr(Any)', lambda: (repr(Any)))
show("repr(typing.Literal['a', 1])", lambda: (repr(typing.Literal['a', 1])))
show('typing.Never', lambda: (typing.Never))
show('typing.TypeGuard[int]', lambda: (typing.TypeGuard[int]))
show('typing.NoReturn', lambda: (typing.NoReturn))
show('typing.TYPE_CHECKING', lambda: (typing.TYPE_CHECKING))
class G(Generic[T]):
    pass
class Pr(Protocol):
    def m(self) -> int: ...
show('Pr', lambda: (Pr))
@typing.runtime_checkable
class RC(Protocol):
    def close(self): ...
class HasClose:
    def close(self): pass
show('isinstance(1, RC)', lambda: (isinstance(1, RC)))
show('typing.final(f) is f', lambda: (typing.final(f) is f))
show('typing.Optional[int] == typing.Union[int, None]', lambda: (typing.Optional[int] == typing.Union[int, None]))
show('typing.List[int] == list[int]', lambda: (typing.List[int] == list[int]))
show('typing.get_args(typing.Callable[[], int])', lambda: (typing.get_args(typing.Callable[[], int])))
show('isinstance([], typing.List)', lambda: (isinstance([], typing.List)))
show('isinstance({}, typing.Mapping)', lambda: (isinstance({}, typing.Mapping)))
show('issubclass(list, typing.Sequence)', lambda: (issubclass(list, typing.Sequence)))

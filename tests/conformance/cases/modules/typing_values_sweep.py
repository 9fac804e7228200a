# typing's NewType, TypeVar, TypedDict, runtime protocols, Generic classes, hints and alias reprs against the host.

import typing, dataclasses, collections.abc

UserId = typing.NewType('UserId', int)
T = typing.TypeVar('T')


class Movie(typing.TypedDict):
    name: str
    year: int


class Partial(typing.TypedDict, total=False):
    x: int


@typing.runtime_checkable
class Closable(typing.Protocol):
    def close(self): ...


class Box(typing.Generic[T]):
    def __init__(self, item: T):
        self.item = item


class Res:
    def close(self):
        pass


def f(a: int, b: 'str' = 'x') -> typing.List[int]:
    return [a]


def show(label, f):
    try:
        print(label, "->", repr(f()))
    except Exception as e:
        print(label, "!!", type(e).__name__, e)


show('UserId(5)', lambda: (UserId(5)))
show('UserId', lambda: (UserId))
show('UserId.__name__', lambda: (UserId.__name__))
show('UserId.__supertype__', lambda: (UserId.__supertype__))
show('T', lambda: (T))
show('T.__name__', lambda: (T.__name__))
show("Movie(name='x', year=1)", lambda: (Movie(name='x', year=1)))
show("type(Movie(name='x', year=1))", lambda: (type(Movie(name='x', year=1))))
show('Movie.__annotations__', lambda: (Movie.__annotations__))
show('Movie.__total__', lambda: (Movie.__total__))
show('Partial.__total__', lambda: (Partial.__total__))
show('typing.is_typeddict(Movie)', lambda: (typing.is_typeddict(Movie)))
show('typing.is_typeddict(dict)', lambda: (typing.is_typeddict(dict)))
show('isinstance(Res(), Closable)', lambda: (isinstance(Res(), Closable)))
show('isinstance(1, Closable)', lambda: (isinstance(1, Closable)))
show('Box[int]', lambda: (Box[int]))
show('Box[int](3).item', lambda: (Box[int](3).item))
show('Box(3).item', lambda: (Box(3).item))
show('typing.get_type_hints(f)', lambda: (typing.get_type_hints(f)))
show('f.__annotations__', lambda: (f.__annotations__))
show('typing.get_origin(Box[int])', lambda: (typing.get_origin(Box[int])))
show('typing.get_args(Box[int])', lambda: (typing.get_args(Box[int])))
show('typing.Callable[[int], str]', lambda: (typing.Callable[[int], str]))
show('typing.Callable[..., typing.Any]', lambda: (typing.Callable[..., typing.Any]))
show('typing.get_args(typing.Callable[[int], str])', lambda: (typing.get_args(typing.Callable[[int], str])))
show('typing.Dict[str, typing.Any]', lambda: (typing.Dict[str, typing.Any]))
show('typing.Tuple[()]', lambda: (typing.Tuple[()]))
show('typing.Tuple[int, ...]', lambda: (typing.Tuple[int, ...]))
show('typing.Type[Res]', lambda: (typing.Type[Res]))
show('typing.Optional[typing.List[int]]', lambda: (typing.Optional[typing.List[int]]))
show('typing.Union[int, None, str]', lambda: (typing.Union[int, None, str]))
show('typing.ClassVar[int]', lambda: (typing.ClassVar[int]))
show("typing.Literal['a']", lambda: (typing.Literal['a']))
show('typing.Final', lambda: (typing.Final))
show('typing.Any', lambda: (typing.Any))
show('list[typing.Any]', lambda: (list[typing.Any]))
show('collections.abc.Callable[[int], str]', lambda: (collections.abc.Callable[[int], str]))
show('collections.abc.Iterable[int]', lambda: (collections.abc.Iterable[int]))
show('typing.assert_type(1, int)', lambda: (typing.assert_type(1, int)))
show('typing.reveal_type(1)', lambda: (typing.reveal_type(1)))
show("typing.cast('int', 5)", lambda: (typing.cast('int', 5)))
show('typing.TYPE_CHECKING', lambda: (typing.TYPE_CHECKING))
show('typing.Never', lambda: (typing.Never))
show('typing.NoReturn', lambda: (typing.NoReturn))
show('typing.Self', lambda: (typing.Self))
show('typing.LiteralString', lambda: (typing.LiteralString))
show('typing.TypeAlias', lambda: (typing.TypeAlias))

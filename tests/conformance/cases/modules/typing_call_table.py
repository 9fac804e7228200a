# typing: type variables, subscripted forms and their checks, NamedTuple, TypedDict, protocols, and | of typing forms.
import typing
import typing as t
import collections.abc
def show(label, f):
    try:
        r = f()
        print(label, "->", repr(r))
    except Exception as e:
        print(label, "!!", type(e).__name__, e)
T = t.TypeVar('T')
K = t.TypeVar('K', int, str)
B = t.TypeVar('B', bound=int, covariant=True)
show('Optional', lambda: t.Optional[int])
show('Optional bad', lambda: t.Optional[int, str])
show('Union', lambda: (t.Union[int, str], t.Union[int], t.Union[int, int], t.Union[int, None]))
show('Union eq', lambda: t.Union[int, str] == t.Union[str, int])
show('List', lambda: (t.List[int], t.List[T]))
show('List bad arity', lambda: t.List[int, str])
show('Dict bad arity', lambda: t.Dict[int])
show('Callable', lambda: (t.Callable[[int], str], t.Callable[..., int], t.get_args(t.Callable[[int], str])))
show('Literal', lambda: (t.Literal[1, 'a'], t.get_args(t.Literal[1, 2])))
show('Annotated', lambda: (t.Annotated[int, 'x'], t.get_args(t.Annotated[int, 'x'])))
show('Annotated bad', lambda: t.Annotated[int])
show('get_origin', lambda: [t.get_origin(x) for x in (t.List[int], list[int], t.Optional[int], int, t.Literal[1], t.Callable[[], int], t.Annotated[int, 1])])
show('get_args', lambda: [t.get_args(x) for x in (t.List[int], dict[str, int], int, t.Tuple[()], tuple[int, ...])])
show('cast', lambda: t.cast(int, 'x'))
show('NewType', lambda: (t.NewType('UserId', int)(5), repr(t.NewType('UserId', int)), t.NewType('U', int).__supertype__))
show('NamedTuple', lambda: t.NamedTuple('P', [('x', int), ('y', str)])(1, 'a'))
class NT(t.NamedTuple):
    x: int
    y: int = 0
show('NamedTuple class', lambda: (NT(1), NT._fields, NT._field_defaults, NT.__annotations__))
show('NamedTuple bad', lambda: NT())
class TD(t.TypedDict):
    a: int
    b: str
show('TypedDict', lambda: (TD(a=1, b='x'), type(TD(a=1)), TD.__annotations__, t.is_typeddict(TD)))
class TD2(TD, total=False):
    c: int
show('TypedDict total', lambda: (TD2.__total__, TD.__total__))
@t.runtime_checkable
class Closable(t.Protocol):
    def close(self): ...
class Door:
    def close(self): pass
show('Protocol', lambda: (isinstance(Door(), Closable), isinstance(1, Closable)))
class NotRC(t.Protocol):
    def f(self): ...
show('Protocol not runtime', lambda: isinstance(1, NotRC))
class G(t.Generic[T]):
    pass
show('Generic', lambda: (G[int], G[int]().__class__.__name__ if False else type(G[int]()).__name__))
show('Generic bad', lambda: t.Generic[int])
show('Any', lambda: (t.Any, isinstance(1, t.Any) if False else 'skip'))
show('List isinstance', lambda: isinstance([], t.List))
show('List[int] isinstance', lambda: isinstance([], t.List[int]))
show('Iterable isinstance', lambda: isinstance([], t.Iterable))
show('overload', lambda: t.overload(lambda: 0)())
show('final', lambda: t.final(int))
show('TYPE_CHECKING', lambda: t.TYPE_CHECKING)
show('assert_never', lambda: t.assert_never(1))
show('Self', lambda: t.Self)
show('ClassVar', lambda: t.ClassVar[int])
show('Final', lambda: t.Final[int])
show('Type', lambda: t.Type[int])
show('Tuple', lambda: (t.Tuple[int, ...], t.Tuple[()]))
show('get_type_hints extras', lambda: t.get_type_hints(NT))
show('LiteralString', lambda: t.LiteralString)
show('Never', lambda: t.Never)
show('TypeGuard', lambda: t.TypeGuard[int])
show('Concatenate', lambda: t.Concatenate[int, t.ParamSpec('P')])
show('Unpack', lambda: t.Unpack)
show('AnyStr', lambda: t.AnyStr)
show('Text', lambda: t.Text)
show('typing.Deque', lambda: t.Deque[int])
show('typing.DefaultDict', lambda: t.DefaultDict[str, int])
show('typing.Counter', lambda: t.Counter[str])
show('subscript int', lambda: t.List[1])
show('union op', lambda: (int | str, t.Optional[int] | str, int | None))
show('union op bad', lambda: int | 1)
show('get_overloads', lambda: t.get_overloads(abs))
T=t.TypeVar('T')
for f in [lambda: t.Generic[int], lambda: t.Protocol[int], lambda: t.Generic[()], lambda: t.Generic[T, T], lambda: t.Annotated[int], lambda: t.Annotated[()], lambda: t.Generic[T, int], lambda: t.Literal[()], lambda: t.Union[()], lambda: t.ClassVar[int, str], lambda: t.Generic[t.ParamSpec('P')]]:
  try: print(repr(f()))
  except Exception as e: print(type(e).__name__, e)
print(int | t.List[int], t.List[int] | None, t.Any | None, t.Literal[1] | None, list[int] | None, t.Optional[int] | None, None | t.List[int], t.Union[int, str] | bytes, t.Optional[int] | str)
print(t.get_args(t.Optional[int] | str), isinstance(1, t.Optional[int] | str))

for label, f in [('no args', lambda: typing.NamedTuple()), ('P', lambda: typing.NamedTuple('P')), ('both', lambda: typing.NamedTuple('P', [('x', int)], y=int)), ('kw', lambda: typing.NamedTuple('P', x=int, y=str)(1, 'a')), ('ann', lambda: typing.NamedTuple('P', [('x', int)]).__annotations__), ('mod', lambda: typing.NamedTuple('P', [('x', int)]).__module__), ('fields', lambda: typing.NamedTuple('P', [('x', int)])._fields), ('bad name', lambda: typing.NamedTuple('P', [(1, int)])), ('instance', lambda: typing.NamedTuple('P', [('x', int), ('y', int)])(1, y=2)), ('missing', lambda: typing.NamedTuple('P', [('x', int)])())]:
    show(label, f)
class NT(typing.NamedTuple):
    a: int
    b: str = 'z'
show('class', lambda: (NT(1), NT(1, 'q'), NT._fields))
show('class missing', lambda: NT())
class Sub(NT):
    def total(self): return self.a * 2
show('sub', lambda: (Sub(3), Sub(3).total()))

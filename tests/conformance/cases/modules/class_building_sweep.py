# enum, dataclasses, abc, typing and contextlib against the host: members, generated methods, aliases and their errors.

import typing, dataclasses, enum, abc, contextlib, functools


class Color(enum.Enum):
    RED = 1
    GREEN = 2


class Perm(enum.Flag):
    R = 4
    W = 2
    X = 1


class Num(enum.IntEnum):
    ONE = 1
    TWO = 2


@dataclasses.dataclass(order=True, frozen=True)
class Pt:
    x: int
    y: int = 0


class Base(abc.ABC):
    @abc.abstractmethod
    def run(self): ...


def show(label, f):
    try:
        print(label, "->", repr(f()))
    except Exception as e:
        print(label, "!!", type(e).__name__, e)


show('Color(3)', lambda: (Color(3)))
show("Color['BLUE']", lambda: (Color['BLUE']))
show('Color.RED.name', lambda: (Color.RED.name))
show('Color.RED.value', lambda: (Color.RED.value))
show('list(Color)', lambda: (list(Color)))
show('len(Color)', lambda: (len(Color)))
show('Color.RED in Color', lambda: (Color.RED in Color))
show('1 in Color', lambda: (1 in Color))
show('Color(1) is Color.RED', lambda: (Color(1) is Color.RED))
show('repr(Color.RED)', lambda: (repr(Color.RED)))
show('str(Color.RED)', lambda: (str(Color.RED)))
show('format(Color.RED)', lambda: (format(Color.RED)))
show('Color.RED == 1', lambda: (Color.RED == 1))
show('hash(Color.RED) == hash(Color.RED)', lambda: (hash(Color.RED) == hash(Color.RED)))
show('Perm.R | Perm.W', lambda: (Perm.R | Perm.W))
show('Perm(6)', lambda: (Perm(6)))
show('Perm(0)', lambda: (Perm(0)))
show('Perm.R & Perm.W', lambda: (Perm.R & Perm.W))
show('~Perm.R', lambda: (~Perm.R))
show('Perm(8)', lambda: (Perm(8)))
show('list(Perm(7))', lambda: (list(Perm(7))))
show('Perm.R in Perm(6)', lambda: (Perm.R in Perm(6)))
show('repr(Perm(7))', lambda: (repr(Perm(7))))
show('str(Perm.R | Perm.X)', lambda: (str(Perm.R | Perm.X)))
show('Num.ONE + 1', lambda: (Num.ONE + 1))
show('Num(2)', lambda: (Num(2)))
show('Num.ONE < Num.TWO', lambda: (Num.ONE < Num.TWO))
show('str(Num.ONE)', lambda: (str(Num.ONE)))
show("format(Num.TWO, '03d')", lambda: (format(Num.TWO, '03d')))
show("enum.Enum('Animal', 'CAT DOG')", lambda: (enum.Enum('Animal', 'CAT DOG')))
show("list(enum.Enum('Animal', 'CAT DOG'))", lambda: (list(enum.Enum('Animal', 'CAT DOG'))))
show("enum.Enum('Animal', ['CAT', 'DOG']).CAT.value", lambda: (enum.Enum('Animal', ['CAT', 'DOG']).CAT.value))
show("enum.Enum('Animal', {'A': 5}).A.value", lambda: (enum.Enum('Animal', {'A': 5}).A.value))
show('enum.auto', lambda: (enum.auto))
show('Color._member_names_', lambda: (Color._member_names_))
show('Color.RED._name_', lambda: (Color.RED._name_))
show('Pt(1, 2) < Pt(1, 3)', lambda: (Pt(1, 2) < Pt(1, 3)))
show('Pt(1)', lambda: (Pt(1)))
show('Pt(1, 2, 3)', lambda: (Pt(1, 2, 3)))
show('Pt()', lambda: (Pt()))
show('Pt(1, z=3)', lambda: (Pt(1, z=3)))
show('Pt(1).x', lambda: (Pt(1).x))
show('dataclasses.replace(Pt(1), y=5)', lambda: (dataclasses.replace(Pt(1), y=5)))
show('dataclasses.replace(Pt(1), z=5)', lambda: (dataclasses.replace(Pt(1), z=5)))
show('dataclasses.asdict(Pt(1, 2))', lambda: (dataclasses.asdict(Pt(1, 2))))
show('dataclasses.astuple(Pt(1, 2))', lambda: (dataclasses.astuple(Pt(1, 2))))
show('dataclasses.is_dataclass(Pt)', lambda: (dataclasses.is_dataclass(Pt)))
show('dataclasses.is_dataclass(Pt(1))', lambda: (dataclasses.is_dataclass(Pt(1))))
show('dataclasses.is_dataclass(1)', lambda: (dataclasses.is_dataclass(1)))
show('[f.name for f in dataclasses.fields(Pt)]', lambda: ([f.name for f in dataclasses.fields(Pt)]))
show('dataclasses.fields(1)', lambda: (dataclasses.fields(1)))
show('dataclasses.asdict(1)', lambda: (dataclasses.asdict(1)))
show('hash(Pt(1)) == hash(Pt(1))', lambda: (hash(Pt(1)) == hash(Pt(1))))
show('Pt(1) == Pt(1)', lambda: (Pt(1) == Pt(1)))
show('repr(Pt(1))', lambda: (repr(Pt(1))))
show("dataclasses.make_dataclass('Z', ['a', ('b', int, dataclasses.field(default=3))])(1)", lambda: (dataclasses.make_dataclass('Z', ['a', ('b', int, dataclasses.field(default=3))])(1)))
show('dataclasses.field(default=1, default_factory=list)', lambda: (dataclasses.field(default=1, default_factory=list)))
show('Base()', lambda: (Base()))
show('isinstance(Base, abc.ABCMeta)', lambda: (isinstance(Base, abc.ABCMeta)))
show('typing.get_origin(typing.List[int])', lambda: (typing.get_origin(typing.List[int])))
show('typing.get_args(typing.Dict[str, typing.List[int]])', lambda: (typing.get_args(typing.Dict[str, typing.List[int]])))
show('typing.get_args(int)', lambda: (typing.get_args(int)))
show('typing.get_origin(int)', lambda: (typing.get_origin(int)))
show('typing.Optional[int]', lambda: (typing.Optional[int]))
show('typing.Union[int]', lambda: (typing.Union[int]))
show('typing.Union[int, typing.Union[str, bytes]]', lambda: (typing.Union[int, typing.Union[str, bytes]]))
show('typing.List[int, str]', lambda: (typing.List[int, str]))
show('typing.Tuple[int, ...]', lambda: (typing.Tuple[int, ...]))
show('typing.Callable[..., int]', lambda: (typing.Callable[..., int]))
show('typing.Callable[[int], str]', lambda: (typing.Callable[[int], str]))
show("typing.Literal[1, 'a']", lambda: (typing.Literal[1, 'a']))
show('typing.Final[int]', lambda: (typing.Final[int]))
show('typing.ClassVar[int]', lambda: (typing.ClassVar[int]))
show('typing.Type[int]', lambda: (typing.Type[int]))
show('list[int]', lambda: (list[int]))
show('dict[str, list[int]]', lambda: (dict[str, list[int]]))
show('tuple[()]', lambda: (tuple[()]))
show('type[int]', lambda: (type[int]))
show('list[int] == list[int]', lambda: (list[int] == list[int]))
show('list[int] == list[str]', lambda: (list[int] == list[str]))
show('typing.List[int] == list[int]', lambda: (typing.List[int] == list[int]))
show('isinstance([], typing.List)', lambda: (isinstance([], typing.List)))
show('isinstance(1, typing.Union[int, str])', lambda: (isinstance(1, typing.Union[int, str])))
show('isinstance(1, typing.Optional[str])', lambda: (isinstance(1, typing.Optional[str])))
show('isinstance([], list[int])', lambda: (isinstance([], list[int])))
show("typing.cast(int, 'a')", lambda: (typing.cast(int, 'a')))
show("typing.NewType('UserId', int)(5)", lambda: (typing.NewType('UserId', int)(5)))
show("typing.NewType('UserId', int)", lambda: (typing.NewType('UserId', int)))
show("typing.TypeVar('T')", lambda: (typing.TypeVar('T')))
show("typing.TypeVar('T', bound=int)", lambda: (typing.TypeVar('T', bound=int)))
show("typing.TypedDict('TD', {'a': int})(a=1)", lambda: (typing.TypedDict('TD', {'a': int})(a=1)))
show('typing.get_type_hints(Pt)', lambda: (typing.get_type_hints(Pt)))
show("typing.is_typeddict(typing.TypedDict('TD', {'a': int}))", lambda: (typing.is_typeddict(typing.TypedDict('TD', {'a': int}))))
show('contextlib.nullcontext(5).enter_result', lambda: (contextlib.nullcontext(5).enter_result))
show('functools.reduce(lambda a, b: a * b, range(1, 6))', lambda: (functools.reduce(lambda a, b: a * b, range(1, 6))))

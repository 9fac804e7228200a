# Unions and Literals compare and hash whatever their order; typing's classes show as classes; overload keeps its overloads; Enum.__members__ and Field.metadata are read-only views.
import dataclasses
import enum
import typing

U = typing.Union
print(U[int, str] == U[str, int], U[int, str] == U[int, str, int], U[int, str] != U[str, int])
print(hash(U[int, str]) == hash(U[str, int]), len({U[int, str], U[str, int]}))
print(U[int, str, None] == U[None, str, int], U[int, None] == typing.Optional[int])
print(U[int, str], U[str, int], U[int, str] == U[int, bytes])
print(U[list[int], str] == U[str, list[int]], typing.Literal['a, b', 1] == typing.Literal[1, 'a, b'])
print({U[int, str]: 1}[U[str, int]])
print(typing.Literal[1, 2] == typing.Literal[2, 1, 1], typing.Literal[1] == typing.Literal[True])

for name in ["Generic", "Protocol", "Annotated", "SupportsInt", "SupportsIndex", "SupportsAbs",
             "Text", "AnyStr", "NoReturn", "Never", "Self", "TypeGuard", "ClassVar", "Any", "Hashable"]:
    print(name, repr(getattr(typing, name)))
print(typing.get_origin(typing.Annotated[int, 1]), typing.get_args(typing.Annotated[int, "m"]))
print(typing.Annotated[int, "meta"].__metadata__, repr(typing.Annotated[list[int], 1, 2]))

print(type(dataclasses.KW_ONLY).__name__, type(dataclasses.KW_ONLY).__module__)


@dataclasses.dataclass
class A:
    x: int
    _: dataclasses.KW_ONLY
    y: int = 2


print(A(1, y=3))
try:
    A(1, 2)
except TypeError as e:
    print("TypeError", e)


@typing.overload
def g(x: int) -> int: ...
@typing.overload
def g(x: str) -> str: ...
def g(x):
    return x


print(len(typing.get_overloads(g)), g(3), typing.get_overloads(len))
typing.clear_overloads()
print(typing.get_overloads(g))


@typing.overload
def h(x: int) -> int: ...


try:
    h(1)
except NotImplementedError as e:
    print("NotImplementedError", e)
print(h.__name__)


class Color(enum.Enum):
    RED = 1
    GREEN = 2


members = Color.__members__
print(type(members).__name__, list(members), members["RED"], len(members), "RED" in members)
print(repr(members), str(members), dict(members) == members, members.get("BLUE", 0))
print(list(members.items())[0], list(reversed(members)), members | {"x": 1})


@dataclasses.dataclass
class P:
    x: int = dataclasses.field(default=1, metadata={"a": 1})
    y: int = 0


metadata = dataclasses.fields(P)[0].metadata
print(type(metadata).__name__, metadata["a"], dict(metadata), repr(metadata))
print(repr(dataclasses.fields(P)[1].metadata), len(dataclasses.fields(P)[1].metadata))
print(repr(dataclasses.fields(P)[0]).split("metadata=")[1].split(",kw_only")[0])
for f in (lambda: members.__setitem__("BLUE", 3), lambda: metadata.__setitem__("b", 2),
          lambda: hash(metadata)):
    try:
        f()
    except (TypeError, AttributeError) as e:
        print(type(e).__name__, e)

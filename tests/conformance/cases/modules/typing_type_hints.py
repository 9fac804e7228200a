# get_type_hints reads Annotated as its type unless the extras are asked for, through classes, bases and functions.
import typing, dataclasses
class A:
    x: typing.Annotated[int, 'm']
    y: 'int'
    z: typing.Optional[str] = None
def f(a: typing.Annotated[str, 1], b: None = None) -> None: ...
print(typing.get_type_hints(A))
print(typing.get_type_hints(A, include_extras=True))
print(typing.get_type_hints(f))
print(typing.get_type_hints(f, include_extras=True))
@dataclasses.dataclass
class D:
    a: int
    b: 'list' = dataclasses.field(default_factory=list)
print(typing.get_type_hints(D))
class B(A):
    w: float
print(typing.get_type_hints(B))
print(typing.get_type_hints(len) if False else 'skip')

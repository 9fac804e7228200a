import io, typing, contextlib
from typing import overload, get_overloads, clear_overloads, NewType, TypeVar, Generic, get_type_hints, Annotated, Optional, List
buf = io.StringIO()
with contextlib.redirect_stderr(buf):
    print(typing.reveal_type([1]))
print(repr(buf.getvalue()))
class K:
    @overload
    def m(self, x: int) -> int: ...
    @overload
    def m(self, x: str) -> str: ...
    def m(self, x): return x
print(len(get_overloads(K.m)), K().m(3))
clear_overloads()
print(get_overloads(K.m))
UserId = NewType('UserId', int)
print(UserId.__module__, UserId.__qualname__, repr(UserId), UserId(3) + 1)
Sub = NewType('Sub', UserId)
print(Sub.__supertype__, Sub(2))
def f(a: Annotated[int, 'meta'], b: Optional['List[int]'] = None): pass
print(get_type_hints(f))
print(get_type_hints(f, include_extras=True))
ns = {'Alias': int}
def g(x: 'Alias'): pass
print(get_type_hints(g, globalns=ns))
print(get_type_hints(g, localns=ns))
try:
    get_type_hints(g)
except NameError as e:
    print('NameError', e)
T = TypeVar('T')
class Box(Generic[T]):
    item: T
    def get(self) -> T: return self.item
print(get_type_hints(Box), get_type_hints(Box.get))
print(typing.get_origin(Box[int]) is Box, typing.get_args(Box[int]))
print(Box[int].__origin__, Box[int].__parameters__)
print(typing.List[Box[T]][int])

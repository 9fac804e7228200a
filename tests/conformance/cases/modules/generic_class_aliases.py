# Aliases of user classes (G[int], L[int]) as CPython makes them: their text, origin and
# arguments, calls and class statements through them, and what isinstance makes of aliases.
import typing
from typing import Generic, TypeVar, get_origin, get_args
T = TypeVar('T')
class G(Generic[T]):
    def __init__(self, v=None):
        self.v = v
class L(list):
    pass
print(G[int], get_origin(G[int]) is G, get_args(G[int]))
print(type(G[int](3)).__name__, G[int](3).v)
class H(G[int]):
    pass
print(H(1).v, isinstance(H(), G), issubclass(H, G))
print(L[int], L[int]([1, 2]), type(L[int]()).__name__)
class M(L[int]):
    pass
print(M([1]), issubclass(M, L), issubclass(M, list))
class K(G[T]):
    pass
print(K[str], get_origin(K[str]) is K)
for call in (lambda: isinstance(G(), G[int]), lambda: issubclass(H, G[int])):
    try:
        print(call())
    except TypeError as e:
        print('TypeError', e)
print(G[None], G[list[int]], get_args(G[None]))

for call in (lambda: isinstance([], list[int]), lambda: isinstance([], L[int]), lambda: issubclass(list, list[int]), lambda: isinstance([], typing.List[int])):
    try:
        print(call())
    except TypeError as e:
        print('TypeError', e)
print(isinstance(1, typing.Optional[int]), isinstance('a', typing.Union[int, str]), isinstance(None, int | None))
print(isinstance(None, typing.Optional[int]), isinstance(1.5, typing.Optional[int]), issubclass(bool, typing.Union[int, str]))

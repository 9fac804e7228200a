from typing import Generic, TypeVar, List, Dict, Protocol
T = TypeVar('T'); U = TypeVar('U')
class A(Generic[T]): pass
class B(A[int]): pass
class C(A[T], Generic[T, U]): pass
class D(Dict[T, U], A[T]): pass
print(A.__parameters__, B.__parameters__, C.__parameters__, D.__parameters__)
print(B.__orig_bases__, C.__orig_bases__)
try:
    class E(A[U], Generic[T]): pass
except TypeError as e: print(e)
try: B[int]
except TypeError as e: print(e)
try: C[int]
except TypeError as e: print(e)
print(C[int, str])
class P(Protocol[T]):
    def m(self) -> T: ...
print(P.__parameters__)
class Plain: pass
print(hasattr(Plain, '__parameters__'), hasattr(Plain, '__orig_bases__'))
print(get_ok := 1)
import typing
print(typing.get_args(C[int, str]), typing.get_origin(C[int, str]))
print(List[T][int], Dict[T, U][str, int], Dict[str, List[T]][int])
try: List[int][int]
except TypeError as e: print(e)
try: List[T][int, str]
except TypeError as e: print(e)
print(typing.Union[T, None][int], typing.Callable[[T], U][int, str])
print(List['X'], typing.Optional['Y'], typing.get_args(typing.Union['a', int]))
print(typing.ForwardRef('a') == typing.ForwardRef('a'), typing.List.__origin__, typing.get_origin(typing.Generic))
def f(x: List['int']) -> 'Dict[str, T]': pass
print(typing.get_type_hints(f))

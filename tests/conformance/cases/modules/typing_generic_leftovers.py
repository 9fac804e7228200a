from typing import Generic, TypeVar, Protocol
T = TypeVar("T")
K = TypeVar("K")
print(Generic.__class_getitem__)
print(Generic.__class_getitem__((T,)), Generic.__class_getitem__(T), Protocol.__class_getitem__((T, K)))
print(Generic.__class_getitem__((T,)) == Generic[T])
class Box(Generic.__class_getitem__(T)):
    pass
print(Box[int], Box.__parameters__)
try:
    Generic.__class_getitem__(int)
except TypeError as e:
    print("TypeError", e)


# Aliases holding type variables take values for them.
L = list[T]
D = dict[str, T]
GA = Box[T]
print(L[int], D[int], D.__parameters__, GA[int], GA.__parameters__)
for bad in (lambda: list[int][str], lambda: Box[int][str], lambda: L[int, str]):
    try:
        bad()
    except TypeError as e:
        print("TypeError", e)

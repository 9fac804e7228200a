# `X | Y` of types: annotations, isinstance and issubclass take the union.
import typing

class A: pass
u = int | str
print(u, type(u), u.__args__)
print(int | None, None | int, A | None, list[int] | dict[str, int] | None, int | int, int | str | int)
print(isinstance(1, u), isinstance(1.0, u), isinstance(None, int | None), isinstance(A(), A | int))
print(issubclass(bool, int | str), issubclass(float, int | str))
print((int | str) == (str | int), hash(int | str) == hash(str | int), len({int | str, str | int}))
def f(x: int | None = None, *, y: "A | None" = None) -> list[int] | None:
    return x
print(f.__annotations__)
for bad in (lambda: int | 1, lambda: None | None, lambda: 1 | str):
    try:
        bad()
    except TypeError as e:
        print("TypeError", e)

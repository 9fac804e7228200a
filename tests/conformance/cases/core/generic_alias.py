# Subscripted builtin types: generic aliases and their texts.
print(list[int], dict[str, int], tuple[int, ...], set[list[int]], type[int])
print(list[int].__name__ if hasattr(list[int], '__name__') else '')
x = list[int]
print(x([1, 2]))
def f(a: list[int]) -> dict[str, int]:
    pass
print(f.__annotations__)
try:
    print(int[str])
except TypeError as e:
    print(e)
class C:
    pass
print(list[C], tuple[()], list[None], dict[str, list[int]], list[[int, str]], list['x'], frozenset[ValueError])
print(list[int] == list[int], type[int])

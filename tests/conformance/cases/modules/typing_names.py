# typing: annotated code runs unchanged; the names print as CPython prints them.
from typing import Any, Callable, Dict, List, Optional, Tuple, Union, TYPE_CHECKING, cast
import typing


class C:
    pass


Vector = List[float]
print(List[int], Dict[str, List[int]], Optional[int], Union[int, str], Tuple[int, ...])
print(Callable[[int], str], List, Any, List[C], Vector, typing.TypeVar("T"))
print(TYPE_CHECKING, cast(int, "x"))


def scale(v: Vector, k: float = 2.0) -> Vector:
    return [x * k for x in v]


count: Dict[str, int] = {"a": 1}
print(scale([1.0, 2.5]), count)

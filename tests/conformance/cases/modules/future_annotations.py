"""Under the annotations feature, annotations are kept as their text and never evaluated."""
from __future__ import annotations, division
from __future__ import (generator_stop)

import __future__
import dataclasses
import typing
from typing import ClassVar


def f(x: Undefined, y: int = 3, *args: int, **kw: dict[str, int]) -> list[Missing]:
    return x


class C:
    a: SomeType
    b: int = 5

    def m(self, z: "C", w: Callable[[int], str] | None = None) -> C: ...


def g(a: 1 + 2 * 3, b: (1 + 2) * 3, c: -x ** 2, d: not y, e: a if b else c, h: (int, str),
      i: lambda: 1, j: lambda q, *r: q, k: x < y <= z, m: a and (b or c), n: ~(a | b)): pass


print(f.__annotations__, f(7))
print(C.__annotations__, C.m.__annotations__)
print(g.__annotations__)


@dataclasses.dataclass
class D:
    p: int
    q: list[str] = dataclasses.field(default_factory=list)
    r: ClassVar[int] = 3
    s: typing.ClassVar[str] = "x"
    k: dataclasses.InitVar[int] = 0


print(D(1), D.__annotations__, [field.name for field in dataclasses.fields(D)])
print(annotations, division, __future__.generator_stop.getMandatoryRelease())
print(__future__.all_feature_names, __future__.CO_FUTURE_ANNOTATIONS)

# A dataclass without a docstring of its own shows its generated __init__'s signature, with the
# annotations written as inspect writes them.
from dataclasses import dataclass, field, InitVar, KW_ONLY
from typing import Optional, List, Any, Dict
import collections, datetime
@dataclass(init=False)
class A:
    x: int = 1
class Foo: pass
@dataclass
class C:
    a: int
    b: 'Foo'
    c: Optional[str] = None
    d: List[int] = field(default_factory=list)
    e: list[int] = field(default_factory=list)
    f: Foo = None
    g: collections.deque = None
    h: int | None = None
    i: InitVar[int] = 3
    j: Any = 'x'
    _: KW_ONLY
    k: float = 1.5
    l: datetime.date = field(default=None, init=False)
@dataclass
class D(C):
    m: Dict[str, List[int]] = None
@dataclass
class E:
    '''doc'''
    x: int
@dataclass(frozen=True, order=True)
class F:
    name: str
    tags: tuple = ()
@dataclass(kw_only=True)
class G:
    a: int
    b: str = "b"
for k in (A, C, D, E, F, G):
    print(k.__doc__)
print(F("x").__doc__)

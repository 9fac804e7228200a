"""Functions the library's Python sources define, and the decorators their calls return, are
variables a snapshot keeps: written as the module's member (or the call of it that made them),
they are the library's own again after an import."""

import quorvane

SOURCE = """
import dataclasses, functools, typing
from functools import wraps, lru_cache, update_wrapper
deco = functools.lru_cache(maxsize=3)
opts = dataclasses.dataclass(frozen=True, order=True)
again = functools.recursive_repr('<again>')
marker = typing.dataclass_transform(kw_only_default=True)
"""

CHECK = """
@deco
def square(x):
    return x * x

@opts
class P:
    x: int

class Node:
    @again
    def __repr__(self):
        return f'Node({self!r})'

@marker
class Base:
    pass

print(square(3), square.cache_parameters(), P(1) < P(2), deco.__qualname__, opts.__qualname__)
print(wraps is functools.wraps, lru_cache is functools.lru_cache, Node(),
      Base.__dataclass_transform__['kw_only_default'])
try:
    P(1).x = 2
except dataclasses.FrozenInstanceError:
    print('frozen')
"""


def test_library_functions_survive_a_snapshot():
    first = quorvane.Interpreter()
    assert first.execute(SOURCE).error is None
    second = quorvane.Interpreter()
    second.import_state(first.export_state())
    result = second.execute(CHECK)
    assert result.error is None
    assert result.stdout == (
        "9 {'maxsize': 3, 'typed': False} True lru_cache.<locals>.decorating_function "
        "dataclass.<locals>.wrap\nTrue True Node(<again>) True\nfrozen\n"
    )

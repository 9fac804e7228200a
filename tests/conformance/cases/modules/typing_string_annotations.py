# get_type_hints reads string annotations as the expressions they hold, in the module's names: subscripts, unions, forward references and strings among an alias's arguments.
import typing
from typing import Optional, List
def show(label, f):
    try:
        print(label, "->", f())
    except Exception as e:
        print(label, "!!", type(e).__name__, e)
class C:
    a: 'list[int]'
    b: 'Optional[C]'
    c: 'C'
    d: 'dict[str, list[C]]'
    e: list['C']
    f: 'int | None'
    g: 'typing.Literal["x", "y"]'
    h: Optional['C']
    i: 'List["C"]'
    j: 'typing.Annotated["C", "meta"]'
    k: 'tuple[int, ...]'
show('C', lambda: typing.get_type_hints(C))
show('C extras', lambda: typing.get_type_hints(C, include_extras=True))
def f(x: 'C', y: 'list[C]' = None) -> 'Optional[int]': pass
show('f', lambda: typing.get_type_hints(f))
class D:
    x: 'Missing'
show('D', lambda: typing.get_type_hints(D))
class E:
    x: 'int int'
show('E', lambda: typing.get_type_hints(E))
class Outer:
    class Inner: pass
    x: 'Inner'
show('Outer', lambda: typing.get_type_hints(Outer))
show('5', lambda: typing.get_type_hints(5))
show('len', lambda: typing.get_type_hints(len))
show('globalns', lambda: typing.get_type_hints(D, globalns={'Missing': int}))
show('localns', lambda: typing.get_type_hints(D, localns={'Missing': str}))
show('f globalns', lambda: typing.get_type_hints(f, globalns={'C': int}))
show('lambda', lambda: typing.get_type_hints(lambda: 0))
class B(C):
    z: 'B'
show('B', lambda: typing.get_type_hints(B)['z'])
def g(a: 'undefined_name'): pass
show('g', lambda: typing.get_type_hints(g))
class Nested:
    x: 'Outer.Inner'
    y: "list['Outer.Inner']"
show('Nested', lambda: typing.get_type_hints(Nested))
print(list[Outer.Inner], typing.Optional[Outer.Inner])

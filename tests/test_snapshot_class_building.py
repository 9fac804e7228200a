"""Aliases holding type variables, classes deriving from typing.Any or property, and partial
states survive export and import."""

from quorvane import Interpreter


def run(interp, code):
    result = interp.execute(code)
    assert result.error is None, result.error
    return result.stdout


def moved(code):
    source = Interpreter()
    run(source, code)
    target = Interpreter()
    target.import_state(source.export_state())
    return target


def test_aliases_with_type_variables_can_be_subscripted_after_import():
    target = moved("""
from typing import Dict, Generic, List, TypeVar
T = TypeVar('T')
K = TypeVar('K', covariant=True)
Pairs = Dict[K, List[T]]
L = list[T]
class G(Generic[T]):
    pass
GA = G[T]
""")
    assert run(target, "print(Pairs.__parameters__, Pairs[str, int])\n"
                       "print(L[int], GA[int], GA.__parameters__[0] is T)") == (
        "(+K, ~T) typing.Dict[str, typing.List[int]]\nlist[int] __main__.G[int] True\n"
    )


def test_a_class_deriving_from_property_keeps_its_accessors_and_doc():
    target = moved("""
class Logged(property):
    pass
class C:
    @Logged
    def x(self):
        "the x"
        return 7
    @x.setter
    def x(self, v):
        print('set', v)
""")
    assert run(target, "c = C(); c.x = 1\nprint(c.x, type(C.x).__name__, C.x.__doc__)") == (
        "set 1\n7 Logged the x\n"
    )


def test_a_partial_keeps_its_state_after_setstate():
    target = moved("""
import functools
p = functools.partial(print, 1)
p.__setstate__((print, (2,), {'sep': '-'}, {'note': 3}))
""")
    assert run(target, "p(4); print(p.note, p.__reduce__()[2][1:])") == (
        "2-4\n3 ((2,), {'sep': '-'}, {'note': 3})\n"
    )


def test_a_class_deriving_from_any_keeps_its_metaclass():
    target = moved("""
from typing import Any
class X(Any):
    v = 1
x = X()
""")
    assert run(target, "print(X.mro(), X.v, type(x).__name__, type(X))") == (
        "[<class '__main__.X'>, typing.Any, <class 'object'>] 1 X <class 'typing._AnyMeta'>\n"
    )

"""Classes deriving from builtin types: the body an instance extends is charged as any
container, bounded by the memory limit, and followed by the cycle collector."""


import quorvane
from conftest import cpython_stdout

SMALL = quorvane.Config(max_memory_bytes=200_000)


def test_body_is_charged_and_freed_with_the_instance():
    interp = quorvane.Interpreter()
    assert interp.execute("class L(list): pass").error is None
    base = interp.accounted_bytes()
    assert interp.execute("x = L(range(1000))").error is None
    assert interp.accounted_bytes() - base > 1000 * 8
    assert interp.execute("del x").error is None
    assert interp.accounted_bytes() == base


def test_body_growth_meets_the_memory_limit():
    error = quorvane.Interpreter(config=SMALL).execute(
        "class L(list): pass\nx = L()\nfor k in range(100000):\n    x.append('y' * 100 + str(k))"
    ).error
    assert isinstance(error, quorvane.LimitExceededError)


def test_cycles_through_bodies_are_collected():
    # Each instance holds itself through its body; only the collector frees them.
    result = quorvane.Interpreter(config=SMALL).execute(
        "class L(list): pass\nfor k in range(20000):\n    x = L([k])\n    x.append(x)"
    )
    assert result.error is None, result.error


def test_init_without_arguments_empties_or_keeps_the_body_as_cpython_does():
    # __init__ with no arguments empties a list, set or bytearray, leaves a dict's items, and
    # resets a deque's maxlen and a defaultdict's factory.
    code = """
import collections
class L(list): pass
class S(set): pass
class B(bytearray): pass
class D(dict): pass
class O(collections.OrderedDict): pass
class C(collections.Counter): pass
class Q(collections.deque): pass
class DD(collections.defaultdict): pass
for x in [L([1, 2]), S({1}), B(b'ab'), D(a=1), O(k=1), C('aab'), Q([1], maxlen=2), DD(int, a=1)]:
    x.__init__()
    print(type(x).__name__, list(x), getattr(x, 'maxlen', None), getattr(x, 'default_factory', 0))
class Named(list):
    def __init__(self, name, *items):
        super().__init__(items)
        self.name = name
n = Named('n', 1, 2)
print(n, n.name, Named('e'), len(Named('f', 3)))
n.__init__('m')
print(n, n.name)
"""
    ours = quorvane.Interpreter().execute(code)
    assert ours.error is None, ours.error
    assert ours.stdout == cpython_stdout(code)

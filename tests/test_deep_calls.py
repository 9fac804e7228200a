"""Deep recursion through calls of named functions: each level takes a slot of the frame stack
rather than native stack, keeps its values, errors and lines, and every limit binds in it."""

import pytest

import quorvane
from quorvane import Config

DEEP = 200_000


def deep_interpreter(**limits):
    limits.setdefault("max_recursion_depth", 2 * DEEP + 100)
    limits.setdefault("max_operations", 10**9)
    return quorvane.Interpreter(config=Config(**limits))


SHAPES = [
    ("conditional expression", "def f(k):\n    return 0 if k == 0 else 1 + f(k - 1)\n", DEEP),
    ("if statement and store",
     "def f(k):\n    if k == 0:\n        return 0\n    r = f(k - 1)\n    return r + 1\n", DEEP),
    ("mutual recursion with defaults",
     "def f(k, step=1):\n    return g(k - step) + 1 if k > 0 else 0\n"
     "def g(k):\n    return f(k) if k >= 0 else 0\n", DEEP),
    ("call in an argument",
     "def f(k):\n    return ident(f(k - 1) + 1) if k else 0\ndef ident(x):\n    return x\n",
     DEEP),
    ("builtin of calls",
     "def f(k):\n    return 0 if k == 0 else 1 + max(f(k - 1), abs(-1))\n", DEEP + 1),
    ("method of an instance",
     "class Node:\n    def down(self, k, step=1):\n"
     "        return 0 if k == 0 else self.down(k - step) + 1\n"
     "def f(k):\n    node = Node()\n    return node.down(k)\n", DEEP),
    ("expression statement",
     "def f(k):\n    if k:\n        f(k - 1)\n    seen.append(k)\nseen = []\n"
     "def run(k):\n    f(k)\n    return len(seen)\n", DEEP + 1),
]


@pytest.mark.parametrize("source, expected", [(s, e) for _, s, e in SHAPES],
                         ids=[n for n, _, _ in SHAPES])
def test_deep_recursion_through_calls_of_names_gives_its_value(source, expected):
    call = "run" if "def run" in source else "f"
    result = deep_interpreter().execute(source + f"print({call}({DEEP}))")
    assert result.error is None, result.error
    assert result.stdout == f"{expected}\n"


def test_a_failure_deep_in_recursion_keeps_its_line_and_is_caught_where_handled():
    source = ("def f(k):\n"
              "    return 1 + f(k - 1) if k else 1 + None\n"
              "def guarded(k):\n"
              "    try:\n"
              "        return f(k)\n"
              "    except TypeError as e:\n"
              "        return str(e)\n"
              f"print(guarded({DEEP}))\n"
              "print(f(1000))\n")
    result = deep_interpreter().execute(source)
    assert result.stdout == "unsupported operand type(s) for +: 'int' and 'NoneType'\n"
    assert str(result.error) == ("TypeError: unsupported operand type(s) for +: 'int' and "
                                 "'NoneType' (at line 2)")


def test_the_recursion_limit_is_the_configured_depth_and_lets_the_run_go_on():
    source = ("def f(k):\n    return f(k + 1) if k < 10**9 else k\n"
              "def depth(k):\n    try:\n        return f(k)\n    except RecursionError as e:\n"
              "        return str(e)\n"
              "print(depth(0))\nprint(f(10**9 - 5))\n")
    result = deep_interpreter(max_recursion_depth=5000).execute(source)
    assert result.error is None, result.error
    assert result.stdout == "maximum recursion depth exceeded\n1000000000\n"


def test_the_memory_limit_binds_in_deep_recursion_and_is_given_back_as_it_unwinds():
    interp = deep_interpreter(max_recursion_depth=10**7, max_memory_bytes=16 * 2**20)
    before = interp.accounted_bytes()
    source = ("def f(k, pad):\n    return f(k + 1, pad) + 1\n"
              "try:\n    f(0, None)\nexcept MemoryError as e:\n    print('caught')\n")
    result = interp.execute(source)
    assert isinstance(result.error, quorvane.LimitExceededError) or result.stdout == "caught\n"
    assert str(result.error).startswith("LimitExceeded: memory usage") or result.error is None
    again = interp.execute("def g(k):\n    return g(k - 1) + 1 if k else 0\nprint(g(1000))")
    assert again.error is None and again.stdout == "1000\n"
    assert interp.accounted_bytes() < before + 2**20


def test_the_time_limit_binds_in_deep_recursion():
    interp = deep_interpreter(max_recursion_depth=10**7, max_execution_time=0.3,
                              max_memory_bytes=2**31, max_operations=10**12)
    result = interp.execute("def f(k):\n    return f(k + 1) + f(k + 2)\nf(0)")
    assert isinstance(result.error, quorvane.LimitExceededError), result.error


def test_a_tool_is_called_at_the_bottom_of_deep_recursion_and_names_rebound_are_followed():
    calls = []

    def probe(**kwargs):
        calls.append(kwargs["arg0"])
        return 7

    source = ("def f(k):\n    return probe(k) if k == 0 else 1 + f(k - 1)\n"
              "def h(k):\n    return 100\n"
              "def g(k):\n"
              "    global g\n"
              "    if k == 5:\n"
              "        g = h\n"
              "    return g(k - 1) + 1 if k else 0\n"
              f"print(f({DEEP}), g(10))\n")
    interp = quorvane.Interpreter(tools={"probe": probe},
                                  config=Config(max_recursion_depth=DEEP + 100,
                                                max_operations=10**9))
    result = interp.execute(source)
    assert result.error is None, result.error
    assert result.stdout == f"{DEEP + 7} 106\n"
    assert calls == [0]

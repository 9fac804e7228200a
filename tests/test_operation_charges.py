"""One operation per statement and per expression node: the exact charge of small programs,
found as the smallest `max_operations` under which they finish (the charge that reaches the
limit fails, so a program of n operations needs a limit of n + 1)."""

import pytest

import quorvane
from quorvane import Config


def charged_operations(code):
    low, high = 1, 10_000
    while low < high:
        middle = (low + high) // 2
        result = quorvane.Interpreter(config=Config(max_operations=middle)).execute(code)
        if result.error is None:
            high = middle
        else:
            assert str(result.error).startswith(
                f"LimitExceeded: exceeded maximum of {middle} operations")
            low = middle + 1
    return low - 1


@pytest.mark.parametrize(
    "code, operations",
    [
        ("x = 1", 2),  # statement, constant
        ("x = 1 + 2 * 3", 6),  # statement, two operators, three constants
        ("x = [1, 2, 3]", 5),  # statement, display, three items
        ("print(1)", 4),  # statement, call, callee name, argument
        ("for i in range(3):\n    pass", 7),  # loop header 4, three passes
        ("def f(a):\n    return a\nf(1)", 7),  # def 1, call statement 4, return 2
        ("x = 0\nwhile x < 3:\n    x += 1", 21),  # assignment 2, while 1, four tests of 3, bodies of 2
        # Appends to a str only the name holds are charged as the operator making a new str.
        ("t = 'a'\nfor i in range(5):\n    t += 'b'\n    t = t + 'c'", 36),
        ("def f():\n    t = 'a'\n    u = 'b'\n    for i in range(5):\n        t = t + u\n"
         "        t += u\n    return t\nf()", 44),
        ("def f():\n    t = 'a'\n    def g():\n        nonlocal t\n        for i in range(3):\n"
         "            t += 'x'\n    g()\n    return t\nf()", 23),
        ("t = 'a'\nu = 'b'\nclass C:\n    global t, u\n    for i in range(4):\n"
         "        t = t + 'x'\n        t = t + u\n        u += 'y'\n", 50),
        ("def f():\n    n = 0\n    k = 2\n    for i in range(5):\n        n = n + k\n"
         "        n = n + i * 2\n    return n\nf()", 64),
        # A method call charges its node, its attribute, the receiver and each argument; a call
        # by name its node, the name and each argument, one at a time wherever the limit falls.
        ("class C:\n    def m(self, x):\n        return x\nc = C()\nc.m(1)", 12),
        ("class C:\n    def m(self):\n        return self.n(2)\n    def n(self, y):\n"
         "        return y\nC().m()", 15),
        ("def g(a):\n    return a\ndef f(a):\n    return g(a) + g(a + 1)\nf(1)", 20),
        ("def f(n):\n    return n if n < 2 else f(n - 1) + f(n - 2)\nf(6)", 275),
        # A starred target or display element charges one operation per item it gathers.
        ("L = [1, 2, 3, 4]\na, *b = L", 12),
        ("a, *b, c = (1, 2, 3, 4, 5)", 12),
        ("T = (1, 2, 3)\nx = [0, *T, *T]", 18),
        ("x = (*[1, 2], *range(3))", 15),
    ],
)
def test_small_programs_charge_one_operation_per_node(code, operations):
    assert charged_operations(code) == operations


def test_the_limit_error_names_the_line_where_it_was_reached():
    result = quorvane.Interpreter(config=Config(max_operations=4)).execute("x = 1\ny = 2\nz = 3")
    assert str(result.error) == "LimitExceeded: exceeded maximum of 4 operations (at line 2)"


LOOP = "while True: x += 1"


@pytest.mark.parametrize(
    "code",
    [
        f"x = 0\ntry:\n    {LOOP}\nexcept ValueError:\n    pass",
        f"x = 0\ntry:\n    {LOOP}\nexcept Exception:\n    pass",
        f"x = 0\ntry:\n    {LOOP}\nfinally:\n    y = 1",
        f"x = 0\ntry:\n    {LOOP}\nexcept Exception:\n    pass\nfinally:\n    y = 1",
        f"x = 0\nclass C:\n    def __enter__(self): return self\n    def __exit__(self, *a): pass\n"
        f"with C():\n    {LOOP}",
        f"def f():\n    x = 0\n    try:\n        {LOOP}\n    finally:\n        pass\nf()",
        f"x = 0\ntry:\n    {LOOP}\nexcept* ValueError:\n    pass\nfinally:\n    y = 1",
        f"def g():\n    x = 0\n    try:\n        yield 1\n        {LOOP}\n    except Exception:\n"
        f"        pass\nfor _ in g():\n    pass",
    ],
)
def test_a_limit_reached_inside_try_or_with_names_the_line_that_ran_out(code):
    # The handlers, finally blocks and exit methods that run afterwards fail again at their
    # first charge; the error still names the statement where the limit was reached.
    line = next(i for i, text in enumerate(code.splitlines(), 1) if LOOP in text)
    for limit in (500, 501, 502):
        result = quorvane.Interpreter(config=Config(max_operations=limit)).execute(code)
        assert str(result.error) == (
            f"LimitExceeded: exceeded maximum of {limit} operations (at line {line})")


# Each yield statement charges its statement, its yield and its operand, whichever way the step
# reaches it: a loop's passes run on from the yield, a filtered or while loop's, a block's.
@pytest.mark.parametrize(
    "code, operations",
    [
        ("def g(n):\n    for i in range(n):\n        yield i\nlist(g(4))", 23),
        ("def g(n):\n    for i in range(n):\n        if i % 2 == 0:\n            yield i\n"
         "list(g(5))", 50),
        ("def g(n):\n    i = 0\n    while i < n:\n        yield i\n        i += 1\n"
         "for x in g(3):\n    pass", 38),
        ("def g(n):\n    t = 0\n    for i in range(n):\n        yield i\n        t += i\n"
         "sum(g(4))", 33),
        ("def g(n):\n    yield 1\n    yield n\n    yield 'c'\nfor x in g(2):\n    pass", 17),
        ("def g(n):\n    for i in range(n):\n        x = yield i\nt = g(3)\nnext(t)\n"
         "t.send(5)\nt.send(6)", 32),
        ("def g(n):\n    s = 0\n    for i in range(n):\n        s += yield i\nt = g(3)\n"
         "next(t)\nt.send(5)", 26),
        ("def g(n):\n    for i in range(n):\n        yield i\ndef h(n):\n    yield from g(n)\n"
         "    yield n\nlist(h(3))", 29),
        ("def g(a):\n    for i in range(2):\n        yield a\n        yield i\nlist(g([1]))", 24),
        ("def g(n):\n    for i in range(n):\n        yield i * 2 + 1\nlist(g(4))", 39),
        ("def g(t):\n    for i in range(3):\n        yield t[i]\n    yield -i\nsum(g((1, 2, 3)))", 33),
    ],
)
def test_generator_steps_charge_each_yield_statement_its_operations(code, operations):
    assert charged_operations(code) == operations


@pytest.mark.parametrize(
    "setup, key",
    [
        ("d = {'a': 1, 'b': 2}", "'a'"),  # found at once
        ("d = {''.join(['a']): 1}", "'a'"),  # an equal str of its own
        ("d = {1.0: 1}", "1"),  # equal across kinds: compared by the general search
        ("import collections\nd = collections.defaultdict(int)", "'a'"),  # a miss: __missing__
        ("import collections\nd = collections.Counter('ab')", "'b'"),
        ("d = {2: 'x'}", "2"),
    ],
)
def test_dict_subscripts_charge_the_same_however_the_search_decides(setup, key):
    setup += f"\nk = {key}"
    # Two subscripts of locals, two of module variables and two of a literal key, in calls of
    # the same shape.
    body = (
        "\ndef f(m, key):\n    return m[key], m[key]\nf(d, k)\ndef g():\n    return d[k] + d[k]\ng()"
        f"\ndef h():\n    return d[{key}], d[{key}]\nh()"
    )
    assert charged_operations(setup + body) - charged_operations(setup) == 38


@pytest.mark.parametrize(
    "setup, key, operations",
    [
        ("m = {'a': 1}", "'a'", 32),  # found at once
        ("m = {'a': 1}", "'b'", 31),  # absent: the loop's break runs too
        ("m = {1.0: 1}", "1", 32),  # equal across kinds
        ("m = {51: 1}", "51.0", 32),
        ("m = {7: 0}", "7.5", 31),
        ("m = {-1: 0, -2: 0}", "-2", 97),  # hash(-1) == hash(-2): the collision is charged
        ("m = {1, 'a'}", "'a'", 32),
        ("m = {0.5, 2}", "2.0", 32),
        ("m = frozenset([3])", "4", 31),
        ("m = set()", "''", 31),
        ("import collections\nm = collections.Counter('ab')", "'b'", 32),
        ("import collections\nm = collections.OrderedDict(a=1)", "'a'", 32),
    ],
)
def test_membership_in_dicts_and_sets_charges_the_same_however_the_search_decides(
    setup, key, operations
):
    setup += f"\nk = {key}"
    # Tests of an if, a while and a return, on locals and on module variables.
    body = (
        "\ndef f(m, key):\n    if key in m:\n        pass\n    while key not in m:\n        break\n"
        "    return key in m\nf(m, k)\ndef g():\n    if k in m:\n        pass\n    return k not in m\ng()"
    )
    assert charged_operations(setup + body) - charged_operations(setup) == operations


@pytest.mark.parametrize(
    "keys",
    [
        "[i % 7 for i in range(n)]",  # ints, most of them repeated
        "[str(i) for i in range(n)]",  # strs hashed as they are stored
        "list(dict.fromkeys(map(str, range(n))))",  # strs hashed before
        "[1.5, 'a'] + [(i,) for i in range(n - 2)]",  # tuples: the general search
    ],
)
def test_a_dict_of_a_zip_charges_one_operation_per_pair_however_it_is_stored(keys):
    def charge_of_building(n):
        setup = f"n = {n}\nK = {keys}\nV = list(range(n))\nT = tuple(V)\nK2 = K[2:]"
        build = "\nd = dict(zip(K, V))\nd.update(zip(K2, T))"
        return charged_operations(setup + build) - charged_operations(setup)

    # Past a block of the pairs stored at once.
    assert charge_of_building(1030) - charge_of_building(2) == 2 * 1028

"""Literals and constant expressions are built once per node and reused: every later
evaluation charges the operations, reaches the limits and fails exactly as the full evaluation
does. Names stand in for the constants in a twin program: a name costs one operation, as a
literal does, so both programs must behave alike under every limit."""

import pytest

import quorvane
from quorvane import Config

NAMES = "A = 'a'\nB = 'b'\nC = 'c'\nBX = b'x'\nONE = 1\nTWO = 2\nTHREE = 3\nTEN = 10\nBIG = 10 ** 30\n"

TWINS = [
    ("x = ('a' + 'b', -1, (1, (2, 'c')), 2 ** 10, b'x' * 3)",
     "x = (A + B, -ONE, (ONE, (TWO, C)), TWO ** TEN, BX * THREE)"),
    ("x = 'a' * 10 + 'b'", "x = A * TEN + B"),
    ("x = (1, 2) * 3", "x = (ONE, TWO) * THREE"),
    ("x = 1000000000000000000000000000000 + 1", "x = BIG + ONE"),
    ("x = not 1", "x = not ONE"),
]


def outcome(code, **limits):
    result = quorvane.Interpreter(config=Config(**limits)).execute(NAMES + code)
    return result.stdout, str(result.error)


@pytest.mark.parametrize("constants, names", TWINS)
def test_folded_expressions_charge_as_their_full_evaluation(constants, names):
    body = "for i in range(4):\n    {}\n    print(i, x)\n"
    full = outcome(body.format(constants))
    assert full[1] == "None" and full == outcome(body.format(names))
    for limit in range(20, 140):
        assert outcome(body.format(constants), max_operations=limit) == outcome(
            body.format(names), max_operations=limit), limit


@pytest.mark.parametrize("code, printed", [
    # Operations that fail are never kept: each evaluation raises again.
    ("for i in range(3):\n    try:\n        1 / 0\n    except ZeroDivisionError as e:\n"
     "        print(i, e)", "0 division by zero\n1 division by zero\n2 division by zero\n"),
    # Text formatting with % and large results are left to run time, and still compute.
    ("for i in range(2):\n    print('%s' % 'a', len('ab' * 5000), len((1,) * 300))",
     "a 10000 300\na 10000 300\n"),
    # A kept tuple is the value the display makes; containers are never kept.
    ("r = []\nfor i in range(2):\n    r.append([1, 2])\nr[0].append(3)\nprint(r, (1, 2) == (1, 2))",
     "[[1, 2, 3], [1, 2]] True\n"),
    # Literals of a function body outlive the run that defined it.
    ("def f():\n    return 'x' + 'y', 12345678901234567890123, 2j, (1, 'z')", None),
])
def test_kept_values_behave_as_fresh_ones(code, printed):
    interp = quorvane.Interpreter()
    result = interp.execute(code)
    assert result.error is None
    if printed is None:
        for _ in range(3):
            again = interp.execute("print(f())")
            assert again.stdout == "('xy', 12345678901234567890123, 2j, (1, 'z'))\n"
    else:
        assert result.stdout == printed


def test_identifier_like_constants_are_one_object_across_runs():
    # As CPython interns them: texts of name characters are shared by separate sources while
    # one of them holds the text; other texts are one object within a source only. A freed
    # text leaves the table, and the next source's constant takes its place.
    interp = quorvane.Interpreter()
    assert interp.execute("a = 'hello'\nb = 'hello world'\ndef f():\n    return 'x_1'\n").ok
    result = interp.execute(
        "print(a is 'hello', b is 'hello world', f() is 'x_1', a is ''.join(['hel', 'lo']))")
    assert result.stdout == "True False True False\n"
    assert interp.execute("t = 'short_lived'").ok
    assert interp.execute("del t").ok
    result = interp.execute("u = 'short_lived'\nprint(u is 'short_lived', u)")
    assert result.stdout == "True short_lived\n"


def test_interned_texts_stay_one_object_as_many_come_and_go():
    # Hundreds of texts across runs, so the intern table grows, and every third one freed from
    # the middle of its chains: each text still held stays the one object of its text, and a
    # freed one is taken again by the next source that has it.
    interp = quorvane.Interpreter()
    n = 400
    assert interp.execute("".join(f"k{i} = 'name_{i}'\n" for i in range(n))).ok
    assert interp.execute("".join(f"del k{i}\n" for i in range(0, n, 3))).ok
    held = " and ".join(f"k{i} is 'name_{i}'" for i in range(n) if i % 3)
    again = "".join(f"j{i} = 'name_{i}'\n" for i in range(0, n, 3))
    result = interp.execute(again + f"print({held})\nprint(j0 is 'name_0', j399 is 'name_399')")
    assert result.stdout == "True\nTrue True\n"


def test_equal_constants_of_one_source_are_one_object_however_many_it_has():
    # Enough texts, bytes and tuples that the table keeping them grows several times, with
    # texts alike but for one character, each met again in a function of the same source.
    n = 300
    defs = "".join(f"t{i} = 'text {i}!'\nb{i} = b'b{i}'\nu{i} = ('u', {i}.5)\n" for i in range(n))
    checks = ", ".join(f"t{i} is 'text {i}!', b{i} is b'b{i}', u{i} is ('u', {i}.5)"
                       for i in range(n))
    source = f"{defs}def f():\n    return [{checks}]\nr = f()\nprint(len(r), all(r))"
    result = quorvane.Interpreter().execute(source)
    assert result.error is None, result.error
    assert result.stdout == f"{3 * n} True\n"


def test_equal_number_constants_of_one_source_are_one_object():
    # CPython merges big ints and complex numbers as it does texts, folded ones included, while
    # a power too large to fold stays two objects (its result is computed at each evaluation).
    source = (
        "def f():\n"
        "    return (10**20 is 10**20, 10**20 is 100000000000000000000, -(10**20) is -(10**20),\n"
        "            10**20 is 10**20 + 0, (10**20,) is (10**20,), 1j is 1j, 2**100 is 2**100,\n"
        "            (1j, 2**70) is (1j, 2**70))\n"
        "def g():\n"
        "    return 10**20\n"
        "print(f(), g() is 100000000000000000000)")
    result = quorvane.Interpreter().execute(source)
    assert result.stdout == "(True, True, True, True, True, True, False, False) True\n"

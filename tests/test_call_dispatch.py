"""Calls of builtin type methods and stored methods: CPython's texts and the memory charges."""

import pytest

import quorvane
from conftest import run


@pytest.mark.parametrize(
    "code, message",
    [
        ("str.upper()", "unbound method str.upper() needs an argument"),
        ("list.append()", "unbound method list.append() needs an argument"),
        ("list.__getitem__()", "unbound method list.__getitem__() needs an argument"),
        ("dict.__contains__()", "unbound method dict.__contains__() needs an argument"),
        ("int.__add__()", "descriptor '__add__' of 'int' object needs an argument"),
        ("str.__getitem__()", "descriptor '__getitem__' of 'str' object needs an argument"),
        ("int.__new__()", "int.__new__(): not enough arguments"),
    ],
)
def test_unbound_method_without_receiver(code, message):
    error = run(code).error
    assert error.message == f"TypeError: {message} (at line 1)"


@pytest.mark.parametrize(
    "code",
    [
        "xs = []\nadd = list.append\nfor k in range(5000):\n    add(xs, k)",
        "xs = []\nadd = xs.append\nfor k in range(5000):\n    add(k)",
        "xs = []\nfor k in range(5000):\n    list.append(xs, k)",
    ],
)
def test_stored_and_unbound_appends_are_charged(code):
    error = run(code, max_memory_bytes=100_000).error
    assert isinstance(error, quorvane.LimitExceededError)
    assert "memory usage" in error.message


def test_sort_emptied_while_sorting_keeps_the_charge_exact():
    interp = quorvane.Interpreter()
    interp.execute("xs = [3, 2, 1]")
    before = interp.accounted_bytes()
    result = interp.execute(
        "def grow(v):\n    xs.append(v)\n    return v\n"
        "try:\n    xs.sort(key=grow)\nexcept ValueError:\n    pass\ndel grow")
    assert result.error is None
    assert interp.get_variable("xs") == [1, 2, 3]
    assert interp.accounted_bytes() == before


@pytest.mark.parametrize(
    "code, message",
    [
        ("def f(x): pass\nf(1, x=2)", "f() got multiple values for argument 'x'"),
        ("def f(x): pass\nf(1, z=2)", "f() got an unexpected keyword argument 'z'"),
        ("def f(*, p, q): pass\nf()", "f() missing 2 required keyword-only arguments: 'p' and 'q'"),
        ("def f(a, b=1): pass\nf(1, 2, 3)",
         "f() takes from 1 to 2 positional arguments but 3 were given"),
        # The keywords are checked before the positional arguments, as CPython checks them.
        ("def f(a): pass\nf(z=3)", "f() got an unexpected keyword argument 'z'"),
    ],
)
def test_binding_errors_reach_the_host_with_cpythons_wording(code, message):
    error = run(code).error
    assert isinstance(error, quorvane.SandboxTypeError)
    assert error.message == f"TypeError: {message} (at line 2)"


def test_a_kept_type_method_resolves_the_same_across_runs_and_interpreters():
    source = quorvane.Interpreter()
    first = (
        "up, add, cls = str.upper, int.__add__, dict.fromkeys\n"
        "print(list(map(up, 'ab')), list(map(add, [1, 2], [3, 4])), cls('ab', 0))"
    )
    again = (
        "print(up('c'), add(5, 6), cls('c'), bool.__and__(True, False))\n"
        "for bad in [lambda: up(1), lambda: add('a', 1)]:\n"
        "    try:\n"
        "        bad()\n"
        "    except TypeError as e:\n"
        "        print(e)"
    )
    expected = (
        "C 11 {'c': None} False\n"
        "descriptor 'upper' for 'str' objects doesn't apply to a 'int' object\n"
        "descriptor '__add__' requires a 'int' object but received a 'str'\n"
    )
    result = source.execute(first)
    assert result.error is None, result.error
    assert result.stdout == "['A', 'B'] [4, 6] {'a': 0, 'b': 0}\n"
    assert source.execute(again).stdout == expected
    target = quorvane.Interpreter()
    target.execute("names = [str(k) for k in range(50)]")
    target.import_state(source.export_state())
    assert target.execute(again).stdout == expected

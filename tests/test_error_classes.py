"""Which host class an uncaught failure reaches the host as. A Python exception nobody caught
is a PythonException with its type name, whoever raised it (the interpreter binding a call,
a builtin, a module function or a raise statement); a NameError, TypeError, ValueError,
AttributeError or AssertionError, or a builtin subclass of one, is the subclass named after
that type, so the host catches every TypeError with `except quorvane.SandboxTypeError`. Either
way the sandbox's own `except` clauses catch it first."""

import pytest

import quorvane
from conftest import run

RAISED = [
    ("len(5)", quorvane.SandboxTypeError, "TypeError"),
    ("def f(): pass\nf(1)", quorvane.SandboxTypeError, "TypeError"),
    ("hash([])", quorvane.SandboxTypeError, "TypeError"),
    ("raise 'text'", quorvane.SandboxTypeError, "TypeError"),
    ("import math\nmath.sqrt('a')", quorvane.SandboxTypeError, "TypeError"),
    ("import collections\ncollections.Counter([[1]])", quorvane.SandboxTypeError, "TypeError"),
    ("try:\n    1 / 0\nexcept 'x':\n    pass", quorvane.SandboxTypeError, "TypeError"),
    ("int('x')", quorvane.SandboxValueError, "ValueError"),
    ("import math\nmath.sqrt(-1)", quorvane.SandboxValueError, "ValueError"),
    ("raise ValueError('mine')", quorvane.SandboxValueError, "ValueError"),
    ("import json\njson.loads('{')", quorvane.SandboxValueError, "json.decoder.JSONDecodeError"),
    ("b'\\xff'.decode()", quorvane.SandboxValueError, "UnicodeDecodeError"),
    ("x", quorvane.SandboxNameError, "NameError"),
    ("def f():\n    y\n    y = 1\nf()", quorvane.SandboxNameError, "UnboundLocalError"),
    ("[].foo", quorvane.SandboxAttributeError, "AttributeError"),
    ("import math\nmath.sqrt.foo", quorvane.SandboxAttributeError, "AttributeError"),
    ("assert 1 == 2", quorvane.SandboxAssertionError, "AssertionError"),
    ("raise AssertionError('mine')", quorvane.SandboxAssertionError, "AssertionError"),
    ("1 / 0", quorvane.PythonException, "ZeroDivisionError"),
    ("class E(Exception): pass\nraise E('e')", quorvane.PythonException, "E"),
    ("class E(KeyError): pass\nraise E('e')", quorvane.PythonException, "E"),
    ("class E(ValueError): pass\nclass F(E): pass\nraise F('f')", quorvane.SandboxValueError, "F"),
    ("class TypeError(Exception): pass\nraise TypeError('mine')", quorvane.PythonException,
     "TypeError"),
]


@pytest.mark.parametrize("code, cls, type_name", RAISED)
def test_uncaught_exceptions_reach_the_host_as_one_class_per_type(code, cls, type_name):
    error = run(code).error
    assert type(error) is cls
    assert isinstance(error, quorvane.PythonException)
    assert error.type_name == type_name
    assert str(error).startswith(f"{type_name}: ")
    assert str(error).endswith(f" (at line {error.lineno})")
    with pytest.raises(cls):
        run(code).check()


@pytest.mark.parametrize("code", [c for c, cls, _ in RAISED if cls is not quorvane.PythonException])
def test_each_is_caught_as_a_python_exception_inside(code):
    body = "\n".join("    " + line for line in code.splitlines())
    result = run(f"try:\n{body}\nexcept Exception as e:\n    print(isinstance(e, (TypeError, "
                 "ValueError, NameError, AttributeError, AssertionError)))")
    assert (result.stdout, result.error) == ("True\n", None)


def test_the_depth_limit_is_caught_as_a_limit():
    with pytest.raises(quorvane.LimitExceededError) as caught:
        run("def f(): f()\nf()", max_recursion_depth=50).check()
    assert type(caught.value) is quorvane.RecursionLimitError
    assert (caught.value.limit, caught.value.lineno) == (50, None)


@pytest.mark.parametrize("code, cls, lineno", [
    ("x = 1\nwhile True:\n    x += 1", quorvane.LimitExceededError, 2),
    ("import os", quorvane.PythonException, 1),
    ("x = y", quorvane.SandboxNameError, 1),
    ("def f(): f()\nf()", quorvane.RecursionLimitError, None),
])
def test_lineno_is_the_line_the_message_names(code, cls, lineno):
    error = run(code, max_operations=10_000, max_recursion_depth=50).error
    assert isinstance(error, cls)
    assert error.lineno == lineno
    assert str(error).endswith(f" (at line {lineno})") == (lineno is not None)


def test_a_syntax_error_has_the_line_the_parser_placed_it_on():
    error = run("x = 1\ny = (", max_operations=10_000).error
    assert isinstance(error, quorvane.SandboxSyntaxError)
    assert error.lineno == 2

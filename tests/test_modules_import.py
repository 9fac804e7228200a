"""Import statements, __import__ and module attributes: the allow-list and its refusals."""

import pytest

import quorvane
from conftest import run

RELATIVE = "relative imports are not supported (see CONFORMANCE.md#import-allowlist)"
DOTTED = "dotted/submodule imports are not supported (see CONFORMANCE.md#import-allowlist)"
STAR = "`from module import *` is not supported (see CONFORMANCE.md#import-allowlist)"


@pytest.mark.parametrize(
    "code, error_class, text",
    [
        ("import os", "PythonException", "ModuleNotFoundError: No module named 'os'"),
        ("import math, os", "PythonException", "ModuleNotFoundError: No module named 'os'"),
        ("import os.path", "PythonException", "ModuleNotFoundError: No module named 'os.path'"),
        ("import Math", "PythonException", "ModuleNotFoundError: No module named 'Math'"),
        ("import math.pi", "SecurityError", f"SecurityError: {DOTTED}"),
        ("from os import path", "PythonException", "ModuleNotFoundError: No module named 'os'"),
        ("from __future__ import braces", "SandboxSyntaxError", "SyntaxError: not a chance"),
        ("from __future__ import spam", "SandboxSyntaxError",
         "SyntaxError: future feature spam is not defined"),
        ("from . import math", "SecurityError", f"SecurityError: {RELATIVE}"),
        ("from .math import pi", "SecurityError", f"SecurityError: {RELATIVE}"),
        ("from math import *", "SecurityError", f"SecurityError: {STAR}"),
        ("from collections.abc import Deque", "PythonException",
         "ImportError: cannot import name 'Deque' from 'collections.abc' (unknown location)"),
        ("from math import nothing", "PythonException",
         "ImportError: cannot import name 'nothing' from 'math' (unknown location)"),
        # Helpers of the library's own sources are no members a script reaches.
        ("from typing import _eval_type_text", "PythonException",
         "ImportError: cannot import name '_eval_type_text' from 'typing' (unknown location)"),
        ("import typing; typing._eval_type_text", "SandboxAttributeError",
         "AttributeError: module 'typing' has no attribute '_eval_type_text'"),
        ("import sys\nprint(sys)", "SecurityError", "SecurityError: access to 'sys' is not allowed"),
        ("sys.maxsize", "SecurityError", "SecurityError: access to 'sys' is not allowed"),
        ("import math\nmath.nothing", "SandboxAttributeError",
         "AttributeError: module 'math' has no attribute 'nothing'"),
        ("import sys\nsys.argv", "SandboxAttributeError",
         "AttributeError: module 'sys' has no attribute 'argv'"),
        ("import collections.abc as c\nc.deque", "SandboxAttributeError",
         "AttributeError: module 'collections.abc' has no attribute 'deque'"),
        ("__import__('os')", "PythonException", "ModuleNotFoundError: No module named 'os'"),
        ("__import__('os.path')", "SecurityError", f"SecurityError: {DOTTED}"),
        ("__import__('collections.abc')", "SecurityError", f"SecurityError: {DOTTED}"),
        ("__import__('math', None, None, None, 1)", "SecurityError", f"SecurityError: {RELATIVE}"),
        ("__import__('math', None, None, None, True)", "SecurityError",
         f"SecurityError: {RELATIVE}"),
        ("__import__(5)", "SandboxTypeError",
         "TypeError: __import__() argument 1 must be str, not int"),
        ("__import__()", "SandboxTypeError", "TypeError: __import__() takes 1 to 5 arguments (0 given)"),
        ("f = __import__", "SecurityError", "SecurityError: access to '__import__' is not allowed"),
    ],
)
def test_refusals_and_their_texts(code, error_class, text):
    result = run(code)
    assert type(result.error).__name__ == error_class
    line = code.count("\n") + 1
    assert str(result.error) in (text, f"{text} (at line {line})")


def test_bindings_made_before_a_failing_alias_stay():
    interp = quorvane.Interpreter()
    assert interp.execute("import math, os").error is not None
    assert interp.execute("print(math)").stdout == "<module 'math'>\n"
    assert interp.execute("from sys import maxsize, nothing").error is not None
    assert interp.execute("print(maxsize)").stdout == "9223372036854775807\n"


def test_import_inside_a_function_binds_a_local():
    result = run("def f():\n    import sys\n    return sys.maxsize\nprint(f())\nprint(math)")
    assert result.stdout == "9223372036854775807\n"
    assert str(result.error) == "NameError: name 'math' is not defined (at line 5)"


def test_import_builtin_and_preimported_modules():
    result = run("print(__import__('math', level=1), __import__('math', None, None, None, 0))\n"
                 "print(json, re, datetime)")
    assert result.stdout == "<module 'math'> <module 'math'>\n<module 'json'> <module 're'> <module 'datetime'>\n"


def test_sys_exit_raises_system_exit():
    result = run("import sys\nfor code in [None, 3, -1, 'bye', True]:\n"
                 "    try:\n        sys.exit(code)\n    except SystemExit as e:\n"
                 "        print(repr(str(e)), e.args)\ntry:\n    sys.exit()\n"
                 "except SystemExit as e:\n    print(e.args)\nsys.exit(2)")
    assert result.stdout == ("'' ()\n'3' (3,)\n'-1' (-1,)\n'bye' ('bye',)\n'True' (True,)\n"
                             "()\n")
    assert type(result.error).__name__ == "PythonException"
    assert result.error.type_name == "SystemExit"


def test_sys_streams_and_constants():
    result = run("import sys\nprint(sys.maxsize + 1, sys.byteorder)\n"
                 "print(sys.stdout is sys.stdout, sys.stderr)")
    assert result.stdout == ("9223372036854775808 little\n"
                             "True <_io.TextIOWrapper name='<stderr>' mode='w' encoding='utf-8'>\n")

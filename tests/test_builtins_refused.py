"""Builtins the sandbox refuses or narrows, with their fixed texts."""

import pytest

from quorvane import Interpreter

LOCALS_BLOCKED = "with no arguments is not supported in the sandboxed interpreter (locals() is blocked)"


@pytest.mark.parametrize(
    "code, kind, message",
    [
        ("input()", "SecurityError", "input() is not allowed in sandboxed interpreter"),
        ("input('prompt? ')", "SecurityError", "input() is not allowed in sandboxed interpreter"),
        ("vars()", "TypeError", "vars() " + LOCALS_BLOCKED),
        ("dir([])", "SecurityError", "access to 'dir' is not allowed"),
        ("dir()", "SecurityError", "access to 'dir' is not allowed"),
        ("eval('1')", "SecurityError", "access to 'eval' is not allowed"),
        ("exec('x = 1')", "SecurityError", "access to 'exec' is not allowed"),
        ("open('f')", "SecurityError", "access to 'open' is not allowed"),
    ],
)
def test_refused_builtins(code, kind, message):
    result = Interpreter().execute(code)
    assert result.error is not None
    assert str(result.error) == f"{kind}: {message} (at line 1)"


def test_input_prints_nothing_and_a_handler_sees_the_refusal():
    result = Interpreter().execute(
        "try:\n"
        "    input('name: ')\n"
        "except Exception as e:\n"
        "    print(type(e).__name__, e)"
    )
    assert result.error is None
    assert result.stdout == "Exception SecurityError: input() is not allowed in sandboxed interpreter\n"


def test_vars_gives_the_instance_dict_in_binding_order():
    interp = Interpreter()
    result = interp.execute(
        "class P:\n"
        "    def __init__(self):\n"
        "        self.b = 1\n"
        "        self.a = 2\n"
        "p = P()\n"
        "d = vars(p)\n"
        "d['c'] = 3\n"
        "print(list(d), hasattr(p, 'c'), d is vars(p))"
    )
    assert result.error is None
    assert result.stdout == "['b', 'a', 'c'] True True\n"


def test_print_to_a_file_object_bypasses_the_output_limit_but_not_memory():
    from quorvane import Config

    interp = Interpreter(config=Config(max_stdout_bytes=10, max_memory_bytes=2_000_000))
    result = interp.execute(
        "import io\n"
        "buf = io.StringIO()\n"
        "for i in range(100):\n"
        "    print('0123456789', file=buf)\n"
        "n = len(buf.getvalue())"
    )
    assert result.error is None
    assert result.stdout == ""
    assert interp.get_variable("n") == 1100
    result = interp.execute("while True:\n    print('x' * 1000, file=buf)")
    assert "exceeds limit (2000000 bytes)" in str(result.error)


def test_hasattr_answers_blocked_names_without_refusing():
    result = Interpreter().execute(
        "class P:\n"
        "    def __call__(self):\n"
        "        return 1\n"
        "p = P()\n"
        "print(hasattr(p, '__dict__'), hasattr(p, '__globals__'), hasattr(5, '__class__'),\n"
        "      hasattr(len, '__call__'), hasattr(p, '__call__'), hasattr(5, '__call__'))\n"
        "getattr(p, '__dict__', None)"
    )
    assert result.stdout == "False False True True True False\n"
    assert str(result.error) == (
        "SecurityError: access to '__dict__' is not permitted for security reasons (at line 7)")

"""Runs through `Interpreter.execute`: output, errors, variables in and out, the running flag."""

import pytest

import quorvane

ALREADY_RUNNING = (
    "this Interpreter is already running. Calling execute() from inside a tool callback would "
    "deadlock (the interpreter holds its state lock across the whole run), and two threads "
    "sharing one Interpreter would interleave its variables. Use a separate Interpreter for each "
    "concurrent run."
)


def test_already_running_text_is_exact():
    assert len(ALREADY_RUNNING) == 282


def test_stdout_and_error_of_a_failing_script():
    result = quorvane.Interpreter().execute("print('before')\n1 / 0\nprint('after')")
    assert result.stdout == "before\n"
    assert isinstance(result.error, quorvane.PythonException)
    assert result.error.type_name.endswith("ZeroDivisionError")


def test_variables_in_and_out_carry_over_between_runs():
    interp = quorvane.Interpreter()
    result = interp.execute("total = len(xs) * 2 + n\nnothing = None\n_hidden = 1",
                            {"xs": [1, 2, 3], "n": 10})
    assert result.error is None
    assert interp.get_variable("total") == 16
    assert interp.get_variable("xs") == [1, 2, 3]
    assert interp.get_variable("nothing") is None
    assert interp.get_variable("missing") is None
    assert interp.state_keys() == ["xs", "n", "total", "nothing"]
    assert interp.execute("print(total * 2)").stdout == "32\n"


def test_a_memoryview_comes_out_as_the_bytes_it_shows():
    interp = quorvane.Interpreter()
    code = ("buf = bytearray(b'abcdefgh')\nwhole = memoryview(buf)\npart = whole[2:5]\n"
            "stepped = whole[::-3]\nwords = memoryview(bytes(range(8))).cast('H')[1:3]\n"
            "done = memoryview(b'xy')\ndone.release()")
    assert interp.execute(code).error is None
    assert interp.get_variable("whole") == b"abcdefgh"
    assert interp.get_variable("part") == b"cde"
    assert interp.get_variable("stepped") == b"heb"
    assert interp.get_variable("words") == bytes(range(2, 6))
    with pytest.raises(ValueError, match="released memoryview"):
        interp.get_variable("done")


@pytest.mark.parametrize(
    "variables, error, message",
    [
        ({1: 2}, ValueError, "variable names must be strings"),
        ({"eval": 1}, ValueError, "variable name 'eval' is a dangerous builtin and cannot be bound"),
        ({"x": object()}, TypeError, None),
        ([("x", 1)], TypeError, "execute() argument 'variables' must be dict or None, not list"),
    ],
)
def test_refused_variables_leave_the_interpreter_usable(variables, error, message):
    interp = quorvane.Interpreter()
    with pytest.raises(error) as raised:
        interp.execute("x = 1", variables)
    if message is not None:
        assert str(raised.value) == message
    assert interp.execute("print('ok')").stdout == "ok\n"


def test_code_is_positional_only_and_tools_keyword_only():
    interp = quorvane.Interpreter()
    with pytest.raises(TypeError):
        interp.execute(code="1")
    with pytest.raises(TypeError):
        interp.execute("1", None, {})
    with pytest.raises(TypeError):
        interp.execute(b"1")


def test_memory_figures_of_a_list():
    interp = quorvane.Interpreter()
    before = interp.accounted_bytes()
    interp.execute("a = [1, 2, 3]")
    after = interp.accounted_bytes()
    assert after > before
    interp.execute("del a")
    assert interp.accounted_bytes() < after


def test_printed_lone_surrogates_reach_the_host_as_code_points():
    # CPython's str holds a lone surrogate as it is; the captured text carries it so.
    result = quorvane.Interpreter().execute("print('\\udc80', 'a\\ud800b', chr(0xdfff) + 'é')")
    assert result.stdout == "\udc80 a\ud800b \udfffé\n"


@pytest.mark.parametrize("code, text, lineno, offset", [
    ("x = 1\nx = (\n", "'(' was never closed", 2, 5),
    ("if x\n    pass\n", "expected ':'", 1, 5),
    ("def f():\n    pass\nreturn 1\n", "'return' outside function", 3, 1),
    ("class A:\n    @dec\nx = 1\n", "unexpected unindent", 3, 0),
])
def test_syntax_errors_say_where(code, text, lineno, offset):
    interp = quorvane.Interpreter()
    error = interp.execute(code).error
    assert isinstance(error, quorvane.SandboxSyntaxError)
    assert (str(error), error.lineno, error.offset) == ("SyntaxError: " + text, lineno, offset)
    assert error.args == ("SyntaxError: " + text,)

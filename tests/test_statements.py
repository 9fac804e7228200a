"""Statements whose outcome is the sandbox's own: refused statements and their texts, the line
an error reports, the nesting and while limits."""

import textwrap

import pytest

import quorvane


def run(code, **limits):
    config = quorvane.Config(**limits) if limits else None
    return quorvane.Interpreter(config=config).execute(textwrap.dedent(code))


@pytest.mark.parametrize(
    "code, error, text",
    [
        # Python 3.12's statement is refused before anything runs, as 3.11 refuses it.
        ("x = 1\ntype X = int", quorvane.SandboxSyntaxError, "SyntaxError: invalid syntax"),
        ("raise 'text'", quorvane.SandboxTypeError,
         "TypeError: exceptions must derive from BaseException (at line 1)"),
        ("class C:\n    pass\nraise C", quorvane.SandboxTypeError,
         "TypeError: exceptions must derive from BaseException (at line 3)"),
        ("raise ValueError from 5", quorvane.SandboxTypeError,
         "TypeError: exception causes must derive from BaseException (at line 1)"),
        ("raise", quorvane.SandboxRuntimeError,
         "RuntimeError: No active exception to reraise (at line 1)"),
        ("try:\n    1 / 0\nexcept 'ZeroDivisionError':\n    pass", quorvane.PythonException,
         "TypeError: catching classes that do not inherit from BaseException is not allowed "
         "(at line 1)"),
        ("try:\n    1 / 0\nexcept (ZeroDivisionError, 5):\n    pass", quorvane.PythonException,
         "TypeError: catching classes that do not inherit from BaseException is not allowed "
         "(at line 1)"),
        ("try:\n    raise ValueError\nexcept* ExceptionGroup:\n    pass", quorvane.PythonException,
         "TypeError: catching ExceptionGroup with except* is not allowed. Use except instead. "
         "(at line 1)"),
    ],
)
def test_refused_statements_and_their_texts(code, error, text):
    result = run(code)
    assert isinstance(result.error, error)
    assert str(result.error) == text


@pytest.mark.parametrize(
    "code, line",
    [
        # The statement inside the function body, not the call.
        ("def f():\n    x = 1\n    return x / 0\n\nf()", 3),
        # The innermost statement that raised, inside nested managers.
        ("""\
         class M:
             def __enter__(self):
                 return self
             def __exit__(self, *args):
                 return False
         with M():
             with M():
                 [][1]
         """, 8),
        # A failing exit method reports its own statement.
        ("""\
         class M:
             def __enter__(self):
                 return self
             def __exit__(self, *args):
                 {}['k']
         with M():
             pass
         """, 5),
        # A re-raised exception keeps the line where it was first raised.
        ("try:\n    int('x')\nexcept ValueError:\n    raise", 2),
        # A failing match guard reports the guard's line, also below its case.
        ("match 1:\n    case x if x.missing:\n        pass", 2),
        ("match 1:\n    case 2:\n        pass\n    case x if (\n            x > 'a'):\n        pass", 5),
        ("try:\n    raise ExceptionGroup('m', [KeyError(1)])\nexcept* ValueError:\n    pass", 2),
    ],
)
def test_errors_report_the_line_of_the_statement_that_raised(code, line):
    error = run(code).error
    assert error is not None
    assert str(error).endswith(f"(at line {line})")


MANAGER = "class M:\n    def __enter__(self): pass\n    def __exit__(self, *a): pass\n"
FOUR_DEEP = """\
if True:
    with M():
        for i in [1]:
            match i:
                case _:
                    x = 1
"""


def test_nesting_limit_counts_compound_statements_per_call_level():
    assert run(MANAGER + FOUR_DEEP, max_recursion_depth=4).error is None
    error = run(MANAGER + FOUR_DEEP, max_recursion_depth=3).error
    assert isinstance(error, quorvane.RecursionLimitError)
    assert str(error) == "RecursionError: maximum recursion depth exceeded (3)"
    # Several items of one with statement count once; a call starts its own count.
    assert run(MANAGER + "if True:\n    with M(), M(), M():\n        pass",
               max_recursion_depth=3).error is None
    called = "def f():\n" + textwrap.indent(FOUR_DEEP, "    ") + "if True:\n    if True:\n        f()"
    assert run(MANAGER + called, max_recursion_depth=4).error is None


def test_while_limit_counts_the_tests_of_one_loop():
    error = run("n = 0\nwhile n < 3:\n    n += 1", max_while_iterations=3).error
    assert isinstance(error, quorvane.LimitExceededError)
    assert str(error) == "LimitExceeded: while loop exceeded maximum iterations (3) (at line 2)"
    # A broken loop and a loop restarted by an outer loop stay within the limit.
    ok = "for _ in range(5):\n    n = 0\n    while n < 2:\n        n += 1\n    while True:\n        break"
    assert run(ok, max_while_iterations=3).error is None



def test_async_for_refuses_plain_iterators():
    code = """\
        def gen():
            yield 1
        async def main(x):
            async for v in x:
                pass
        for x in (gen(), (c for c in "ab"), map(str, [1]), iter([1]), [1]):
            c = main(x)
            try:
                c.send(None)
            except TypeError as e:
                print(e)
        """
    result = run(code)
    assert result.error is None
    assert result.stdout == "".join(
        f"'async for' requires an object with __aiter__ method, got {name}\n"
        for name in ("generator", "generator", "map", "list_iterator", "list")
    )


def test_deeply_nested_groups_are_split_without_exhausting_the_stack():
    code = """\
        g = ValueError(1)
        for i in range(30000):
            g = ExceptionGroup("", [g])
        try:
            raise g
        except* ValueError as e:
            print("caught", e.exceptions[0].exceptions[0].message == "")
        """
    # The stack segments the split recurses on count against the memory limit; a sanitizer
    # build's frames are several times larger, so the budget leaves room for them.
    result = run(code, max_memory_bytes=512 * 2**20)
    assert result.error is None
    assert result.stdout == "caught True\n"


@pytest.mark.parametrize(
    "body, block, text",
    [
        ("    return\n    yield", "pass", "generator didn't yield"),
        ("    yield 1\n    yield 2", "pass", "generator didn't stop"),
        ("    try:\n        yield 1\n    except KeyError:\n        yield 2", "raise KeyError",
         "generator didn't stop after throw()"),
    ],
)
def test_generator_managers_that_do_not_yield_once(body, block, text):
    code = f"from contextlib import contextmanager\n@contextmanager\ndef cm():\n{body}\n" \
           f"with cm():\n    {block}\n"
    error = run(code).error
    assert isinstance(error, quorvane.PythonException)
    with_line = 5 + body.count("\n")
    assert str(error) == f"RuntimeError: {text} (at line {with_line})"


def test_redirected_output_ends_with_the_run():
    interp = quorvane.Interpreter()
    code = "import io\nfrom contextlib import redirect_stdout\nbuf = io.StringIO()\n" \
           "with redirect_stdout(buf):\n    print('inside')\n    1 / 0\n"
    assert isinstance(interp.execute(code).error, quorvane.PythonException)
    # A run that failed inside the block does not redirect the next run's output.
    result = interp.execute("print('next run')\nprint(buf.getvalue(), end='')")
    assert result.stdout == "next run\ninside\n"
    # Any target is taken, as CPython takes it; print fails on one without a write method.
    refused = interp.execute("with redirect_stdout([]):\n    print('x')").error
    assert str(refused) == "AttributeError: 'list' object has no attribute 'write' (at line 2)"

"""Module values in the sandbox: caches, partials, dispatchers, the random generator."""

import pytest

import quorvane
from conftest import run


def test_each_cache_wrapper_level_counts_against_the_recursion_limit():
    code = ("import functools\n@functools.lru_cache(maxsize=None)\ndef f(n):\n"
            "    return 0 if n == 0 else f(n - 1) + 1\nprint(f(30))\nf(80)")
    result = run(code, max_recursion_depth=100)
    assert result.stdout == "30\n"
    assert type(result.error).__name__ == "RecursionLimitError"


def test_unhashable_cache_arguments_are_refused_and_nothing_is_stored():
    result = run("from functools import cache\n@cache\ndef f(x):\n    return 1\n"
                 "try:\n    f([1])\nexcept TypeError as e:\n    print(e)\n"
                 "print(f.cache_info().currsize, f.cache_info().misses)")
    assert result.stdout == "unhashable type: 'list'\n0 0\n"


@pytest.mark.parametrize("call, shown", [
    ("functools.partial(f)(1)", "((1,), {})"),
    ("functools.partial(f, 1, 2, z=3)()", "((1, 2), {'z': 3})"),
    ("functools.partial(f, 1, z=3)(2, z=4, y=5)", "((1, 2), {'z': 4, 'y': 5})"),
    # Gathered past what a call keeps on its stack.
    ("functools.partial(f, *range(6))(6, 7, 8)", "((0, 1, 2, 3, 4, 5, 6, 7, 8), {})"),
    ("functools.partial(functools.partial(f, 1, k=1), 2)(3, k=2)", "((1, 2, 3), {'k': 2})"),
])
def test_partial_calls_put_their_arguments_before_the_calls(call, shown):
    result = run(f"import functools\ndef f(*a, **k):\n    return a, k\nprint({call})")
    assert (result.error, result.stdout) == (None, shown + "\n")


def test_a_partial_changed_by_its_own_call_passes_the_arguments_it_had():
    result = run("import functools\ndef f(*a):\n    p.__setstate__((f, (9,), {}, None))\n"
                 "    return a\np = functools.partial(f, 1, 2)\nprint(p(3), p(4))")
    assert (result.error, result.stdout) == (None, "(1, 2, 3) (9, 4)\n")


def test_cache_wrappers_partials_and_dispatchers_keep_their_state_across_runs():
    interp = quorvane.Interpreter()
    assert interp.execute(
        "import functools\ncalls = []\n@functools.lru_cache\ndef sq(x):\n    calls.append(x)\n"
        "    return x * x\nsq(3)\nadd5 = functools.partial(lambda a, b: a + b, 5)\n"
        "@functools.singledispatch\ndef kind(x):\n    return 'other'\n"
        "kind.register(int, lambda x: 'int')").error is None
    result = interp.execute("print(sq(3), calls, sq.cache_info().hits, add5(1), kind(1), kind('a'))")
    assert result.stdout == "9 [3] 1 6 int other\n"


def test_growing_a_cache_is_charged_to_the_memory_account():
    code = ("from functools import cache\n@cache\ndef f(x):\n    return 'x' * 1000 + str(x)\n"
            "for i in range(100000):\n    f(i)")
    result = run(code, max_memory_bytes=2_000_000)
    assert type(result.error).__name__ == "LimitExceededError"


def test_methodcaller_changes_the_object_it_is_applied_to():
    result = run("from operator import methodcaller\nxs = []\nadd = methodcaller('append', 1)\n"
                 "ys = xs\nadd(ys)\nadd(xs)\nprint(xs)")
    assert result.stdout == "[1, 1]\n"


def test_the_random_generator_starts_as_seed_5489_and_carries_over_between_runs():
    interp = quorvane.Interpreter()
    first = interp.execute("import random\nprint(random.random())").stdout
    second = interp.execute("import random\nprint(random.random())").stdout
    assert first == "0.7876110167997803\n"
    assert second != first
    assert quorvane.Interpreter().execute("import random\nprint(random.random())").stdout == first


def test_each_new_zone_name_is_charged_to_the_memory_account():
    code = ("from datetime import timedelta, timezone\nzs = []\n"
            "for i in range(100000):\n    zs.append(timezone(timedelta(0), 'z' * 200 + str(i)))")
    result = run(code, max_memory_bytes=4_000_000)
    assert type(result.error).__name__ == "LimitExceededError"


@pytest.mark.parametrize("annotation, error", [
    ("'(' * 5000 + 'int' + ')' * 5000", "expression nesting is too deep"),
    ("'int' + '.real' * 100000", "maximum recursion depth exceeded"),
    ("'int | ' * 80000 + 'int'", "maximum recursion depth exceeded"),
    ("'print(1)'", "is not supported"),
    ("'[x for x in y]'", "is not supported"),
    ("'eval'", "access to 'eval' is not allowed"),
    ("'C.__dict__'", "access to '__dict__' is not permitted"),
])
def test_string_annotations_are_read_as_type_expressions_only(annotation, error):
    code = f"import typing\nclass C:\n    x: {annotation}\ntyping.get_type_hints(C)"
    result = run(code, max_execution_time=5.0)
    assert result.stdout == ""
    assert error in str(result.error)


def test_product_of_no_iterables_ends_whatever_its_repeat():
    result = run("import itertools\nprint(list(itertools.product(repeat=10**18)))",
                 max_execution_time=5.0)
    assert result.stdout == "[()]\n"


def test_library_managers_type_variables_and_enums_survive_a_snapshot():
    interp = quorvane.Interpreter()
    setup = ("import contextlib, io, typing, enum\n"
             "s = contextlib.suppress(ValueError)\n"
             "n = contextlib.nullcontext(5)\n"
             "buf = io.StringIO()\n"
             "r = contextlib.redirect_stdout(buf)\n"
             "T = typing.TypeVar('T', bound=int)\n"
             "class C(enum.Enum):\n    A = enum.auto(7)\n")
    assert interp.execute(setup).error is None
    restored = quorvane.Interpreter()
    restored.import_state(interp.export_state())
    result = restored.execute("with s:\n    raise ValueError\n"
                              "with n as v, r:\n    print(v)\n"
                              "print(repr(r._new_target.getvalue()), T, T.__bound__, C.A)\n")
    assert result.error is None
    assert result.stdout == "'5\\n' ~T <class 'int'> C.A\n"


def test_a_redirection_left_open_by_a_failed_run_ends_with_it():
    interp = quorvane.Interpreter()
    code = ("import io, sys, contextlib\nbuf = io.StringIO()\n"
            "with contextlib.redirect_stderr(buf):\n    print('in', file=sys.stderr)\n    1 / 0\n")
    assert isinstance(interp.execute(code).error, quorvane.PythonException)
    result = interp.execute("print(sys.stderr is buf, repr(buf.getvalue()))")
    assert result.stdout == "False 'in\\n'\n"


def test_the_integer_text_limit_belongs_to_its_interpreter_and_lasts_between_runs():
    raised = quorvane.Interpreter()
    other = quorvane.Interpreter(config=quorvane.Config(max_recursion_depth=200))
    raised.execute("import sys\nsys.set_int_max_str_digits(0)")
    result = raised.execute("print(len(str(10 ** 5000)), sys.get_int_max_str_digits())")
    assert result.stdout == "5001 0\n"
    result = other.execute("import sys\nprint(sys.get_int_max_str_digits(), sys.getrecursionlimit())\n"
                           "str(10 ** 5000)")
    assert result.stdout == "4300 200\n"
    assert "Exceeds the limit (4300 digits)" in str(result.error)


@pytest.mark.parametrize("name", ["argv", "path", "modules", "executable", "getsizeof",
                                  "_getframe"])
def test_sys_keeps_host_facts_out(name):
    result = quorvane.Interpreter().execute(f"import sys\nsys.{name}")
    assert f"module 'sys' has no attribute '{name}'" in str(result.error)


def test_a_cycle_of_abc_registrations_ends_in_recursion_error():
    # register refuses a cycle; the registry list it keeps can still be given one by hand.
    result = run(
        "import abc\n"
        "class A(abc.ABC): pass\n"
        "class B(abc.ABC): pass\n"
        "class X: pass\n"
        "A.register(B)\n"
        "try:\n    B.register(A)\nexcept RuntimeError as e:\n    print(e)\n"
        "B.register(X)\n"
        "B._abc_registry.append(A)\n"
        "class C: pass\n"
        "for check in (lambda: issubclass(C, A), lambda: isinstance(C(), B)):\n"
        "    try:\n        check()\n    except RecursionError as e:\n        print(e)\n"
        "print(issubclass(X, A), isinstance(X(), B))\n")
    assert result.error is None, result.error
    assert result.stdout == (
        "Refusing to create an inheritance cycle\n"
        + "maximum recursion depth exceeded in __subclasscheck__\n" * 2
        + "True True\n")

"""Generators across runs and under the limits: the closing of suspended generators at the end of
a successful run, generators kept between runs (also on another thread), limits inside bodies."""

import asyncio

import pytest

import quorvane
from quorvane import Config

FINALLY_GEN = """
def gen(tag):
    try:
        yield tag
        yield tag
    finally:
        print("closed", tag)
"""


def run(interp, code):
    result = interp.execute(code)
    assert result.error is None, result.error
    return result.stdout


def test_suspended_generators_are_closed_after_the_script_in_creation_order():
    out = run(quorvane.Interpreter(), FINALLY_GEN + """
b = gen("b0")
a = gen("a1")
fresh = gen("never started")
a.__next__()
b.__next__()
print("end of script")
""")
    assert out == "end of script\nclosed b0\nclosed a1\n"


def test_generators_kept_among_many_dropped_are_closed_in_creation_order():
    # Dropped generators leave the table out of order; the survivors keep their order.
    out = run(quorvane.Interpreter(), FINALLY_GEN + """
kept = {}
for i in range(80):
    g = gen(i)
    next(g)
    squares = (k * k for k in range(i))
    if i % 9 == 4:
        kept[-i] = g
        kept[i] = squares
del g, squares
for k in [-13, 13, -49, 49]:
    del kept[k]
print(sum(next(s) for k, s in kept.items() if k > 0))
""")
    assert out.splitlines() == [f"closed {i}" for i in range(80) if i % 9 != 4] + [
        "closed 13", "closed 49", "0"] + [f"closed {i}" for i in (4, 22, 31, 40, 58, 67, 76)]


def test_ignored_generator_exit_at_the_end_of_a_run_is_not_reported():
    interp = quorvane.Interpreter()
    result = interp.execute("""
def stubborn():
    while True:
        try:
            yield 1
        except GeneratorExit:
            print("ignored")
s = stubborn()
s.__next__()
""")
    assert result.error is None
    assert result.stdout == "ignored\n"


def test_a_fresh_generator_is_first_stepped_in_the_next_run():
    interp = quorvane.Interpreter()
    assert run(interp, "def count(n):\n    print('body starts')\n    yield n\n    yield n + 1\n"
                       "c = count(10)\nprint('made')") == "made\n"
    assert run(interp, "print(c.__next__())\nprint(c.__next__())") == "body starts\n10\n11\n"


def test_a_generator_suspended_in_a_failed_run_resumes_in_the_next():
    interp = quorvane.Interpreter()
    result = interp.execute(FINALLY_GEN + "g = gen('x')\nprint(g.__next__())\n1 / 0")
    assert result.stdout == "x\n"
    assert isinstance(result.error, quorvane.PythonException)
    # The failed run closed nothing; the next one continues the body where it stopped.
    assert run(interp, "print(g.__next__())\nprint(list(g))") == "x\nclosed x\n[]\n"


def test_a_generator_expression_over_module_names_outlives_the_run_that_made_it():
    interp = quorvane.Interpreter()
    result = interp.execute("k = 3\nsquares = (i * k for i in range(4))\nsquares.__next__()\n"
                            "raise ValueError('stop')")
    assert result.error is not None
    assert run(interp, "k = 10\nprint(list(squares))") == "[10, 20, 30]\n"


def test_a_generator_resumes_in_a_run_on_another_thread():
    interp = quorvane.Interpreter()
    result = interp.execute("def walk():\n    total = 0\n    while True:\n"
                            "        total += yield total\n"
                            "w = walk()\nw.__next__()\nw.send(5)\nboom")
    assert result.error is not None

    async def main():
        for expected in (6, 7, 8):
            result = await interp.execute_async("print(w.send(1))\nundefined_name")
            assert result.error is not None
            assert result.stdout == f"{expected}\n"

    asyncio.run(main())
    assert run(interp, "print(w.send(0))") == "8\n"


def test_unreachable_generators_are_closed_and_free_their_stacks():
    # Each live generator is charged its stack: a loop that leaves generators behind would pass
    # the memory limit long before its end, unless they are closed and freed as they go.
    interp = quorvane.Interpreter(config=Config(max_memory_bytes=20_000_000))
    out = run(interp, FINALLY_GEN + """
for i in range(300):
    for x in gen(i):
        break
print("loop done")
""")
    lines = out.splitlines()
    assert lines[-1] == "loop done"
    assert lines[:-1] == [f"closed {i}" for i in range(300)]


def test_a_generator_dropped_in_a_function_is_closed_before_its_return_value_is_evaluated():
    # The return statement is the next statement after the drop, as CPython closes it at once;
    # whether its check point falls there or not, on every level of a recursion.
    program = FINALLY_GEN + """
def show(tag):
    print("value", tag)
    return tag
def drop(tag):
    g = gen(tag)
    next(g)
    del g
    return show(tag)
def keep_dropping(n):
    return drop(n) if n < 1 else keep_dropping(n - 1) + drop(n)
print(keep_dropping(40))
"""
    expected = "".join(f"closed {i}\nvalue {i}\n" for i in range(41)) + "820\n"
    for room in range(60, 160, 7):
        interp = quorvane.Interpreter()
        assert run(interp, "x = 0\n" * room + program) == expected


def test_live_generators_count_against_the_memory_limit():
    interp = quorvane.Interpreter(config=Config(max_memory_bytes=20_000_000))
    result = interp.execute("def g():\n    yield 1\nkept = [g() for _ in range(1000)]\n"
                            "for k in kept:\n    k.__next__()")
    assert isinstance(result.error, quorvane.LimitExceededError)
    assert "memory usage" in str(result.error)


@pytest.mark.parametrize(
    "config, body, message",
    [
        (Config(max_while_iterations=50), "    n = 0\n    while True:\n        n += 1\n        yield n",
         "while loop exceeded maximum iterations (50)"),
        (Config(max_operations=10_000), "    n = 0\n    for i in range(10**9):\n        yield i",
         "operations"),
        (Config(max_execution_time=0.2, max_operations=10**15), "    n = 0\n    for i in range(10**12):\n        n += i\n"
                                         "        if n < 0:\n            yield n", "time"),
    ],
)
def test_limits_hold_inside_generator_bodies(config, body, message):
    interp = quorvane.Interpreter(config=config)
    result = interp.execute(f"def endless():\n{body}\nfor x in endless():\n    pass")
    assert isinstance(result.error, quorvane.LimitExceededError), result.error
    assert message in str(result.error)


def test_an_interpreter_dropped_with_suspended_generators_runs_none_of_their_code():
    interp = quorvane.Interpreter()
    result = interp.execute(FINALLY_GEN + "g = gen('left')\nprint(g.__next__())\nraise KeyError('x')")
    assert result.stdout == "left\n"
    del interp
    interp = quorvane.Interpreter()
    assert run(interp, "print('fine')") == "fine\n"


def test_a_body_resumed_in_a_later_run_calls_that_runs_tools():
    interp = quorvane.Interpreter()
    run(interp, "def asks():\n    yield lookup('a')\n    yield lookup('b')\npending = asks()")
    # A failed run leaves the generator suspended (a successful one would close it).
    first = interp.execute("print(pending.__next__())\nraise KeyError(0)",
                           tools={"lookup": lambda arg0: arg0 * 2})
    assert first.stdout == "aa\n"
    second = interp.execute("print(pending.__next__())", tools={"lookup": lambda arg0: arg0 * 3})
    assert second.stdout == "bbb\n", second.error


def test_a_body_suspended_deep_in_an_expression_resumes_on_another_thread():
    # Deep nesting moves the body onto further stack segments; it suspends there.
    nested = "(yield 'deep')"
    for _ in range(600):
        nested = f"(1 + {nested})"
    interp = quorvane.Interpreter()
    result = interp.execute(f"def g():\n    yield {nested}\nit = g()\nprint(it.__next__())\n0 / 0")
    assert result.stdout == "deep\n"

    async def main():
        return await interp.execute_async("print(it.send(1))")

    assert asyncio.run(main()).stdout == "601\n"


@pytest.mark.parametrize(
    "call, printed",
    [
        ("g.__next__(1)", "TypeError expected 0 arguments, got 1"),
        ("g.__next__(k=1)", "TypeError wrapper __next__() takes no keyword arguments"),
        ("g.throw()", "TypeError throw expected at least 1 argument, got 0"),
        ("g.throw(ValueError, None, None, 1)", "TypeError throw expected at most 3 arguments, got 4"),
        ("g.throw(5)",
         "TypeError exceptions must be classes or instances deriving from BaseException, not int"),
        ("g.throw(ValueError(), 1)", "TypeError instance exception may not have a separate value"),
        ("g.throw(ValueError, 1, 5)", "TypeError throw() third argument must be a traceback object"),
        ("g.throw(ValueError, k=1)", "TypeError generator.throw() takes no keyword arguments"),
        ("g.send(value=1)", "TypeError generator.send() takes no keyword arguments"),
        ("g.close(force=True)", "TypeError generator.close() takes no keyword arguments"),
        ("g.close(1)", "TypeError generator.close() takes no arguments (1 given)"),
        ("g.send()", "TypeError generator.send() takes exactly one argument (0 given)"),
        ("g.send(None, 2)", "TypeError generator.send() takes exactly one argument (2 given)"),
        ("g.send(None)", "ok 1"),
        ("g.rewind()", "AttributeError 'generator' object has no attribute 'rewind'"),
    ],
)
def test_protocol_method_messages(call, printed):
    out = run(quorvane.Interpreter(), f"""
def gen():
    yield 1
g = gen()
try:
    print("ok", {call})
except (TypeError, AttributeError) as e:
    print(type(e).__name__, e)
""")
    assert out == printed + "\n"


def test_a_generator_dropped_by_a_failing_loop_is_closed_unless_a_limit_stopped_the_run():
    code = FINALLY_GEN + "for x in gen('dropped'):\n    {}\n"
    result = quorvane.Interpreter().execute(code.format("raise ValueError(x)"))
    assert isinstance(result.error, quorvane.PythonException)
    assert result.stdout == "closed dropped\n"
    limited = quorvane.Interpreter(config=Config(max_while_iterations=10))
    result = limited.execute(code.format("while True: pass"))
    assert isinstance(result.error, quorvane.LimitExceededError)
    assert result.stdout == ""


def test_a_tool_called_from_a_generator_body_has_a_full_stack():
    # Hashing nested tuples recurses in C with no recursion count on any CPython: about
    # 600 KiB of native stack here, more than a generator's own stack holds.
    def nested_hash(**kwargs):
        value = ()
        for _ in range(10_000):
            value = (value,)
        return hash(value) == hash(value)

    interp = quorvane.Interpreter(tools={"nested_hash": nested_hash})
    assert run(interp, "def g():\n    yield nested_hash()\nprint(list(g()))") == "[True]\n"


@pytest.mark.parametrize(
    "program",
    [
        "g = iter([1])\nfor i in range(60000):\n    g = (x for x in g)\nprint(sum(g))",
        "def g(n):\n    yield from (g(n - 1) if n else iter([1]))\nprint(sum(g(20000)))",
        "def g(n):\n    for x in (g(n - 1) if n else [1]):\n        yield x\nprint(sum(g(20000)))",
    ],
)
def test_deep_chains_of_generators_stepping_one_another_stay_within_the_native_stack(program):
    interp = quorvane.Interpreter(
        config=Config(max_recursion_depth=100_000, max_memory_bytes=1 << 40))
    assert run(interp, program) == "1\n"


AWAIT_CHAIN = """
depth = 0
async def f(n):
    global depth
    depth = n
{body}
c = f(0)
try:
    c.send(None)
except StopIteration:
    pass
"""


@pytest.mark.parametrize("room", [5_000, 20_000, 40_000])
def test_an_awaited_call_is_charged_its_coroutine_while_it_runs(room):
    # `await f(...)` runs the call without making the coroutine, charging what the coroutine
    # would hold; a starred call makes it. Both meet the memory limit at the same depth.
    depths = []
    for body in ("    return await f(n + 1)", "    return await f(*[n + 1])"):
        # The room is counted past the definitions, whose syntax trees differ.
        defined = quorvane.Interpreter()
        defined.execute(AWAIT_CHAIN.format(body=body).split("c = f(0)")[0])
        base = defined.accounted_bytes()
        interp = quorvane.Interpreter(
            config=Config(max_memory_bytes=base + room, max_recursion_depth=10_000))
        result = interp.execute(AWAIT_CHAIN.format(body=body))
        assert isinstance(result.error, quorvane.LimitExceededError), result.error
        assert "memory usage" in str(result.error)
        depths.append(interp.get_variable("depth"))
    assert depths[0] == depths[1]


# tuple(), list() and set() of a generator expression drive its clauses without making the
# generator; each step still runs as a call, so recursion through the element meets the depth
# limit where stepping a generator (the star call makes one) does.
RECURSION_THROUGH_AN_ELEMENT = """
depth = 0
def f(n):
    global depth
    depth = n
    return CALL
try:
    f(0)
except RecursionError as e:
    print(depth, e)
"""


@pytest.mark.parametrize("gather", ["tuple", "list", "set", "sum", "any", "max", "sorted"])
def test_a_gathered_generator_expression_steps_as_a_call(gather):
    forms = [f"{gather}(f(n + 1) for _ in (0,))", f"{gather}(*[(f(n + 1) for _ in (0,))])"]
    for limit in range(4, 40, 5):
        outputs = []
        for form in forms:
            code = RECURSION_THROUGH_AN_ELEMENT.replace("CALL", form)
            result = quorvane.Interpreter(config=Config(max_recursion_depth=limit)).execute(code)
            assert result.error is None, result.error
            outputs.append(result.stdout)
        assert outputs[0] == outputs[1], limit

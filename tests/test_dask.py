"""quorvane.dask on a LocalCluster of two worker processes: programs and sessions give what one
process gives, also when the engine moves a session between workers or a worker dies."""

import asyncio
import os
import pathlib
import signal
import sys
import threading
import time

import cloudpickle
import dask
import distributed
import pytest
from hypothesis import settings, strategies as st
from hypothesis.stateful import RuleBasedStateMachine, initialize, rule, run_state_machine_as_test

import quorvane
import quorvane.dask as qd

# The workers cannot import this file: its functions travel by value, as a host's lambdas do.
cloudpickle.register_pickle_by_value(sys.modules[__name__])

# A bound for waits on the cluster, so that a fault fails the test instead of hanging it.
PATIENCE = 120


@pytest.fixture(scope="module")
def cluster():
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                  dashboard_address=None) as cluster:
        yield cluster


@pytest.fixture(scope="module")
def client(cluster):
    with distributed.Client(cluster) as client:
        client.wait_for_workers(2, timeout=PATIENCE)
        yield client


def workers(client):
    return sorted(client.scheduler_info()["workers"])


def outcome(result):
    error = result.error
    return result.ok, result.stdout, type(error).__name__, None if error is None else error.args


def lookup(key):
    return len(key) * 7


def in_process(programs, config=None, tools=None):
    return [quorvane.Interpreter(config=config, tools=tools).execute(p) for p in programs]


# Programs of every outcome: output, Python exceptions, refusals, limits, tools and their
# failures, and the random generator, which starts from the same seed in every Interpreter.
SHAPES = [
    "print({i} * {i}, str({i})[::-1])",
    "words = 'a bb ccc {i}'.split()\nprint({{w: len(w) for w in words}})",
    "import json\nprint(json.dumps({{'n': {i}, 'xs': list(range({i} % 5))}}))",
    "print([1, 2][{i}])",
    "int('x{i}')",
    "x = {i}\nx + 'a'",
    "open('f{i}')",
    "def f(:\n    pass",
    "while True:\n    pass",
    "print(lookup(key='k' * ({i} % 4)), scale(arg0={i}))",
    "print(lookup(nope={i}))",
    "import random\nrandom.seed({i} % 3)\nprint(random.random(), random.randint(0, {i} + 1))",
    "total = 0\nfor k in range({i} * 20):\n    total += k\nprint(total)",
]


def test_programs_give_the_results_of_in_process_runs(client):
    factor = 3
    tools = {"lookup": lookup,
             "scale": quorvane.Tool(lambda arg0: arg0 * factor, parallelizable=True)}
    config = quorvane.Config(max_operations=50_000, max_while_iterations=1_000)
    programs = [SHAPES[i % len(SHAPES)].format(i=i) for i in range(500)]
    expected = [outcome(r) for r in in_process(programs, config, tools)]
    assert [outcome(r) for r in qd.run_many(client, programs, config=config,
                                            tools=tools)] == expected
    assert {kind for _, _, kind, _ in expected} >= {
        "NoneType", "PythonException", "SandboxTypeError", "SecurityError",
        "SandboxSyntaxError", "LimitExceededError", "SandboxValueError", "ToolError"}
    assert qd.run_many(client, []) == []


async def coroutine_step():
    await asyncio.sleep(0)
    return qd.current_step()


def test_tools_read_the_id_of_their_step(client):
    tools = {"plain": lambda: qd.current_step(),
             "parallel": quorvane.Tool(lambda: qd.current_step(), parallelizable=True),
             "coroutine": coroutine_step}
    code = "print(plain(), parallel(), coroutine())"
    results = qd.run_many(client, [code] * 9, tools=tools)
    ids = [r.check().stdout.split() for r in results]
    assert all(len(set(three)) == 1 for three in ids)
    run = ids[0][0].rsplit(":", 1)[0]
    assert [three[0] for three in ids] == [f"{run}:{i}" for i in range(9)]
    session = qd.Session(client, tools=tools)
    for step in (1, 2):
        expected = " ".join([f"{session.id}:{step}"] * 3) + "\n"
        assert session.execute(code).stdout == expected
    assert qd.current_step() is None


# Steps whose state the blob carries whole: variables, instances, classes, functions, the
# random generator, decimal's context, and the bindings a failing step made before it failed.
STEPS = [
    "n += 1\nitems.append(n * n)\nprint(n, items[-3:])",
    "book[f'k{n}'] = len(items)\nprint(sorted(book.items())[-2:])",
    "import random\nprint(random.randint(1, 10**6))",
    "import random\nrandom.seed(n)\nprint(random.random())",
    "class Point:\n    def __init__(self, x, y):\n        self.x, self.y = x, y\n"
    "    def norm(self):\n        return abs(self.x) + abs(self.y)\n"
    "    def __repr__(self):\n        return f'Point({self.x}, {self.y})'\n"
    "points = [Point(i, -i) for i in range(3)]",
    "try:\n    points.append(Point(n, n))\n    print(points[-1], sum(p.norm() for p in points))\n"
    "except NameError as e:\n    print('no points', e)",
    "def fib(k):\n    return k if k < 2 else fib(k - 1) + fib(k - 2)\nprint(fib(15))",
    "print(fib(n % 12))",
    "z = n * 3\nprint(undefined_name)",
    "print(z)",
    "import decimal\ndecimal.getcontext().prec = 5 + n % 7\nprint(decimal.Decimal(1) / 7)",
    "from collections import Counter, deque\nseen = Counter(str(i % 4) for i in range(n + 5))\n"
    "q = deque(items[-4:], maxlen=6)\nprint(seen.most_common(2), list(q))",
    "tags = {n % 4, 4 + n % 4}\nprint(tags, len(tags))",
    "from dataclasses import dataclass\n@dataclass\nclass Row:\n    name: str\n    qty: int = 0\n"
    "rows = [Row('x', n), Row('y')]\nprint(rows)",
    "print([r.qty for r in rows])",
    "print(lookup(key=str(n)) + n)",
    "while True:\n    n += 1",
    "print(n, len(items), len(book), seen, q, tags)",
]
FIRST_STEP = "n = 0\nitems = []\nbook = {}"


class SessionAgainstOneInterpreter(RuleBasedStateMachine):
    """A session whose steps go to workers drawn at random, against one Interpreter running
    the same programs."""

    client = None

    @initialize()
    def start(self):
        self.session = qd.Session(self.client, tools={"lookup": lookup})
        self.model = quorvane.Interpreter(tools={"lookup": lookup})
        self.placed = set()
        self.step(FIRST_STEP, 0)

    @rule(code=st.sampled_from(STEPS), worker=st.integers(0, 1))
    def step(self, code, worker):
        where = workers(self.client)[worker]
        self.placed.add(where)
        with dask.annotate(workers=[where], allow_other_workers=False):
            result = self.session.execute(code)
        assert outcome(result) == outcome(self.model.execute(code))

    def teardown(self):
        if hasattr(self, "model"):
            assert self.session.state == self.model.export_state()


def test_a_session_on_random_workers_is_one_interpreter(client):
    SessionAgainstOneInterpreter.client = client
    run_state_machine_as_test(SessionAgainstOneInterpreter, settings=settings(
        max_examples=8, stateful_step_count=40, deadline=None))


def test_a_refused_blob_fails_its_step_and_the_session_keeps_its_last_good_one(client):
    session = qd.Session(client)
    session.execute("x = 1").check()
    good = session.state
    session.state = (15).to_bytes(4, "little") + good[4:]
    with pytest.raises(quorvane.StateFormatError) as refused:
        session.execute("print(x)")
    assert (refused.value.found, refused.value.expected) == (15, 16)
    assert session.state == good
    session.state = good[:4] + b"{]"
    with pytest.raises(quorvane.SandboxRuntimeError, match="failed to deserialize state"):
        session.execute("print(x)")
    assert session.execute("print(x)").stdout == "1\n"
    with pytest.raises(TypeError):
        session.state = bytearray(good)


def test_a_state_that_cannot_be_exported_fails_its_step(client):
    session = qd.Session(client)
    session.execute("x = 2").check()
    good = session.state
    with pytest.raises(quorvane.SandboxRuntimeError, match="failed to serialize state"):
        session.execute("x = 3\nr = ()\nfor _ in range(100000):\n    r = (r,)")
    assert session.state == good
    assert session.execute("print(x)").stdout == "2\n"


def test_limits_bind_on_the_workers_and_leave_them_usable(client):
    pids = client.run(os.getpid)
    config = quorvane.Config(max_execution_time=0.5, max_operations=10**15,
                             max_while_iterations=10**15, max_memory_bytes=10**6)
    programs = ["while True:\n    pass", "x = 'a' * 10**7", "print('free')"] * 2
    results = qd.run_many(client, programs, config=config)
    expected = in_process(programs, config)
    assert [outcome(r) for r in results] == [outcome(r) for r in expected]
    timed_out = results[0].error
    assert isinstance(timed_out, quorvane.LimitExceededError) and "time" in str(timed_out)
    assert isinstance(results[1].error, quorvane.LimitExceededError)
    session = qd.Session(client, config=config)
    assert isinstance(session.execute("n = 0\nwhile True:\n    n += 1").error,
                      quorvane.LimitExceededError)
    assert session.execute("print(n > 0)").stdout == "True\n"
    assert client.run(os.getpid) == pids


def test_a_worker_without_quorvane_says_so(client):
    def hide(dask_worker):
        dask_worker.quorvane_modules = {name: module for name, module in sys.modules.items()
                                        if name.split(".")[0] == "quorvane"}
        sys.modules.update(dict.fromkeys(dask_worker.quorvane_modules))

    def show(dask_worker):
        sys.modules.update(dask_worker.quorvane_modules)

    client.run(hide)
    try:
        with pytest.raises(RuntimeError, match="quorvane is not installed on the worker at "
                           "tcp://.*: install quorvane\\[dask\\] there"):
            qd.run_many(client, ["print(1)"])
        with pytest.raises(RuntimeError, match="quorvane is not installed"):
            qd.Session(client).execute("print(1)")
    finally:
        client.run(show)
    assert qd.run_many(client, ["print(1)"])[0].stdout == "1\n"


@pytest.mark.asyncio
async def test_the_async_forms(cluster):
    async with distributed.Client(cluster.scheduler_address, asynchronous=True) as client:
        programs = [f"print({i} + 1)" for i in range(20)]
        results = await qd.run_many_async(client, programs, tools={"f": lambda: 1})
        assert [r.stdout for r in results] == [f"{i + 1}\n" for i in range(20)]
        session = qd.Session(client)
        await session.execute_async("x = [1]")
        step = session.execute_async("x.append(len(x))")
        with pytest.raises(RuntimeError, match="one after another"):
            session.execute_async("x = 0")
        await step
        assert (await session.execute_async("print(x)")).stdout == "[1, 1]\n"


def test_a_step_whose_worker_dies_runs_again_from_its_blob(client, tmp_path):
    """The worker running a long step is killed in the middle of it: the engine runs the step
    on the other worker, from the blob it was given, and the session goes on as one
    Interpreter. The tool of that step is called once by each attempt."""
    marks = str(tmp_path)

    def hold():
        # The first attempt marks its worker and waits there to be killed; the next goes on.
        mark = pathlib.Path(marks, f"attempt-{os.getpid()}")
        first = not any(pathlib.Path(marks).iterdir())
        mark.write_text(qd.current_step())
        deadline = time.monotonic() + PATIENCE
        while first and time.monotonic() < deadline:
            time.sleep(0.05)
        return 1

    tools = {"hold": hold}
    session = qd.Session(client, tools=tools)
    model = quorvane.Interpreter(tools={"hold": lambda: 1})
    steps = ["total = 0\nlog = []", "for i in range(3000):\n    total += i\nlog.append(total)",
             "print('before', total)\nfor i in range(20000):\n    total += i % 7\n"
             "total += hold()\nfor i in range(20000):\n    total -= i % 3\n"
             "log.append(total)\nprint('after', total)",
             "print(total, log)"]
    for code in steps[:2]:
        assert outcome(session.execute(code)) == outcome(model.execute(code))
    pids = set(client.run(os.getpid).values())
    answer = {}
    running = threading.Thread(target=lambda: answer.update(result=session.execute(steps[2])))
    running.start()
    deadline = time.monotonic() + PATIENCE
    while not any(pathlib.Path(marks).iterdir()) and time.monotonic() < deadline:
        time.sleep(0.05)
    (killed,) = pathlib.Path(marks).iterdir()
    os.kill(int(killed.name.split("-")[1]), signal.SIGKILL)
    running.join(PATIENCE)
    assert outcome(answer["result"]) == outcome(model.execute(steps[2]))
    attempts = sorted(pathlib.Path(marks).iterdir(), key=lambda p: p.stat().st_mtime_ns)
    assert len(attempts) == 2 and attempts[0] == killed
    assert attempts[1].name != killed.name and int(attempts[1].name.split("-")[1]) in pids
    assert attempts[0].read_text() == attempts[1].read_text() == f"{session.id}:3"
    assert outcome(session.execute(steps[3])) == outcome(model.execute(steps[3]))
    assert session.state == model.export_state()
    # The nanny starts a new worker in place of the one killed, for the tests that follow.
    client.wait_for_workers(2, timeout=PATIENCE)

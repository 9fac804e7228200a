"""Names given as values to getattr, hasattr, setattr and delattr: a name that nothing ends up
holding is not kept by the interpreter, so probing for many distinct names leaves its account
and its later runs as they were, while lookups answer as CPython's do."""

import subprocess
import sys

import pytest

import quorvane

SETUP = """\
class A:
    pass

class Hooked:
    def __getattr__(self, name):
        seen.append(name)
        raise AttributeError(name)

seen = []
a = A()
h = Hooked()
"""

PROBES = {
    "getattr": "getattr(a, 'x' * 1000 + str(i), None)",
    "hasattr": "hasattr(a, 'x' * 1000 + str(i))",
    "getattr raising": "try:\n        getattr(a, 'x' * 1000 + str(i))\n    except AttributeError:\n        pass",
    "delattr": "try:\n        delattr(a, 'x' * 1000 + str(i))\n    except AttributeError:\n        pass",
    "refused setattr": "try:\n        setattr(1, 'x' * 1000 + str(i), 0)\n    except AttributeError:\n        pass",
    "builtin value": "getattr([], 'x' * 1000 + str(i), None)",
    "class": "getattr(A, 'x' * 1000 + str(i), None)",
    "module": "getattr(math, 'x' * 1000 + str(i), None)",
}


@pytest.mark.parametrize("probe", PROBES.values(), ids=PROBES.keys())
def test_missed_probes_keep_no_name(probe):
    interp = quorvane.Interpreter()
    assert interp.execute(SETUP + "import math").error is None
    start = interp.accounted_bytes()
    r = interp.execute(f"for i in range(3000):\n    {probe}")
    assert r.error is None
    assert interp.accounted_bytes() - start < 20_000
    assert interp.execute("print(getattr(a, 'x' * 1000 + '7', 'absent'))").stdout == "absent\n"


def test_probing_distinct_names_cannot_fill_an_interpreter_for_good():
    interp = quorvane.Interpreter(config=quorvane.Config(max_memory_bytes=8_000_000))
    assert interp.execute(SETUP).error is None
    start = interp.accounted_bytes()
    for k in range(4):
        r = interp.execute(
            f"for i in range(5000):\n"
            f"    n = 'y' * 1000 + str({k} * 5000 + i)\n"
            f"    getattr(a, n, None)\n"
            f"    hasattr(a, n)\n"
        )
        assert r.error is None
    assert interp.accounted_bytes() - start < 20_000
    assert interp.execute("print(len([0] * 1000))").stdout == "1000\n"


def test_names_a_store_kept_stay_and_a_hook_may_see_the_name():
    interp = quorvane.Interpreter()
    code = SETUP + (
        "for i in range(3):\n"
        "    setattr(a, 'k' + 'x' * 100 + str(i), i)\n"
        "    getattr(h, 'h' + 'x' * 100 + str(i), None)\n"
        "print(sorted(len(n) for n in vars(a)), [len(n) for n in seen])\n"
        "print(getattr(a, 'k' + 'x' * 100 + '2'), hasattr(a, 'k' + 'x' * 100 + '3'))\n"
        "print(getattr(h, seen[0], 'gone'), vars(a).get('k' + 'x' * 100 + '1'))\n"
    )
    r = interp.execute(code)
    assert r.error is None
    expected = subprocess.run(
        [sys.executable, "-c", code], capture_output=True, text=True, env={"PYTHONHASHSEED": "0"}
    ).stdout
    assert r.stdout == expected


ERRORS = [
    "getattr(a, 'missing_' + 'x')",
    "delattr(a, 'missing_' + 'x')",
    "setattr(1, 'missing_' + 'x', 2)",
    "getattr(h, 'missing_' + 'x')",
    "getattr(a, 3)",
    "getattr([], 'missing_' + 'x')",
    "getattr(A, 'missing_' + 'x')",
]


@pytest.mark.parametrize("expr", ERRORS)
def test_errors_of_missed_probes_are_cpythons(expr):
    interp = quorvane.Interpreter()
    code = SETUP + f"try:\n    {expr}\nexcept Exception as e:\n    print(type(e).__name__, e)\n"
    for _ in range(2):
        r = interp.execute(code)
        assert r.error is None
    expected = subprocess.run(
        [sys.executable, "-c", code], capture_output=True, text=True, env={"PYTHONHASHSEED": "0"}
    ).stdout
    assert r.stdout == expected


def test_snapshots_round_trip_after_forgotten_names():
    interp = quorvane.Interpreter()
    code = SETUP + (
        "for i in range(50):\n"
        "    getattr(a, 'z' * 200 + str(i), None)\n"
        "setattr(a, 'kept' + 'x' * 5, 1)\n"
        "for i in range(50):\n"
        "    hasattr(a, 'w' * 200 + str(i))\n"
    )
    assert interp.execute(code).error is None
    other = quorvane.Interpreter()
    other.import_state(interp.export_state())
    r = other.execute("print(a.keptxxxxx, getattr(a, 'z' * 200 + '1', 0), vars(a))")
    assert r.stdout == "1 0 {'keptxxxxx': 1}\n"

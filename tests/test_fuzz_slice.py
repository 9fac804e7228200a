"""A short fixed-seed slice of the differential fuzzer (scripts/fuzz.py): generated programs
run in the sandbox, each in a worker process, and the programs on which it once differed from
CPython 3.11 are compared with that interpreter's stored outputs (`make oracle` writes them)."""

import json
import pathlib
import sys

import pytest

from isolated import PRELUDE

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "scripts"))
import fuzz  # noqa: E402
import hostile_loops  # noqa: E402


def test_generated_programs_never_crash_hang_or_leave_the_interpreter_unusable():
    tried, findings = fuzz.fuzz(fuzz.generated(seed=25, count=2000), PRELUDE, None,
                                log=lambda s: None)
    assert tried == 2000
    faults = [(kind, program) for kind, program, _ in findings if kind != "differs"]
    assert faults == []


STORED = pathlib.Path(__file__).parent / "oracle" / "fuzz_found.json"


# Minimised programs on which the fuzzer once found the sandbox differing from the host.
FOUND_DIFFERENCES = [
    "print(int('1', 2**70))",
    "print(int('1', -2**70))",
    "print(int(10**20, None))",
    "b = bytearray(b'x')\nm = memoryview(b)\nb += b'y'",
    "b = bytearray(b'x')\nb += b",
    "b = bytearray(b'')\nb += b\nprint(b)",
    "b = bytearray(b'xy')\nm = memoryview(b)\nb.extend(b'')\nprint(b)",
    "print(repr(str(b'', 'bad-enc')), repr(b''.decode('bad-enc')))",
    "print(str(b'a', 'bad-enc'))",
    "x = ()\nprint(x is tuple(), tuple([]) is x, '' is str())",
    "print(1.5 in {1j: 0}, 1j in {1.5: 0}, 1.5 in {1.5 + 0j})",
    "print([lambda: 0 for _ in 'a'][0].__qualname__)",
    "print({k: lambda: 0 for k in 'a'}['a'].__qualname__)",
    "from decimal import Decimal\nprint(abs(Decimal('-nan7')))",
    "from decimal import Decimal\ntry:\n    print(Decimal(1) < float('nan'))\n"
    "except Exception as e:\n    print(type(e).__name__)",
    "from decimal import Decimal\ntry:\n    print(round(Decimal('nan'), 10**20))\n"
    "except Exception as e:\n    print(type(e).__name__)",
    "from decimal import Decimal\ntry:\n    print(divmod(Decimal(7), -0.0))\n"
    "except Exception as e:\n    print(type(e).__name__, e)",
    "from decimal import Decimal\nprint(Decimal(7) in range(-3, 9, 2))",
    "print(type(True).__round__(1), bool.__pow__(2, 5))",
]


def test_the_differences_found_before_stay_mended():
    replies = json.loads(STORED.read_text(encoding="utf-8")) if STORED.exists() else {}
    missing = [p for p in FOUND_DIFFERENCES if p not in replies]
    if missing:
        pytest.fail(f"{len(missing)} programs have no stored CPython 3.11 output, the first:\n"
                    f"{missing[0]}\nrun `make oracle`", pytrace=False)
    tried, findings = fuzz.fuzz(iter(FOUND_DIFFERENCES), PRELUDE, fuzz.Recorded(replies),
                                log=lambda s: None)
    assert tried == len(FOUND_DIFFERENCES)
    assert findings == []



def test_hostile_loops_end_inside_their_limits():
    # Drawn native loops and hidden memory, a third of them cancelled by the host mid-run.
    jobs = list(hostile_loops.programs(seed=3, count=10, every=False))
    tried, findings = hostile_loops.fuzz(iter(jobs), PRELUDE, log=lambda s: None)
    assert tried == 10
    assert [(kind, program) for kind, program, _ in findings] == []


@pytest.mark.parametrize("first, second, same", [
    ("{None, 1}", "{1, None}", True),
    ("frozenset({nan, 2})", "frozenset({2, nan})", True),
    # A set's repr inside a str's repr, as an f-string shows it.
    ("\"a{Decimal('NaN'), 10}\"", "\"a{10, Decimal('NaN')}\"", True),
    ("{1, 2}", "{2, 1}", False),
    ("{None: 1, 2: 3}", "{2: 3, None: 1}", False),
])
def test_sets_ordered_by_address_compare_sorted(first, second, same):
    assert (fuzz.sorted_none_sets(first) == fuzz.sorted_none_sets(second)) == same

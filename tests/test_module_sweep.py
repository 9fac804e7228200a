"""Every function and class of every module, and the methods of the values they make, called
with unusual arguments: the sandbox must print what CPython 3.11 prints.

`tests/module_sweep/<module>.py` and `<module>.expected` are written by
`scripts/module_sweep.py` (the expected lines come from CPython 3.11). A call whose line may
differ is listed in `known.txt` as `LABEL | reason`; any other differing line fails the test,
and so does a listed call that agrees now (its entry is stale). Run with `-s` to see each
module's agreement figure.
"""

import pathlib

import pytest

import quorvane

SWEEP_DIR = pathlib.Path(__file__).parent / "module_sweep"
KNOWN_FILE = SWEEP_DIR / "known.txt"
LIMITS = dict(
    max_operations=200_000_000,
    max_memory_bytes=512 << 20,
    max_stdout_bytes=64 << 20,
    max_execution_time=300.0,
)
MARKERS = (" OK ", " ERR ")


def read_known() -> dict[str, str]:
    known = {}
    for line in KNOWN_FILE.read_text(encoding="utf-8").splitlines():
        if line.strip() and not line.startswith("#"):
            label, _, reason = line.partition(" | ")
            assert reason.strip(), f"known difference without a reason: {line}"
            known[label] = reason
    return known


def label_of(line: str) -> str:
    cuts = [line.find(m) for m in MARKERS if m in line]
    return line[: min(cuts)] if cuts else line


def call_lines(output: str) -> dict[str, str]:
    return {label_of(line): line for line in output.splitlines() if any(m in line for m in MARKERS)}


def sweep_output(module: str) -> str:
    program = (SWEEP_DIR / f"{module}.py").read_text(encoding="utf-8")
    result = quorvane.Interpreter(config=quorvane.Config(**LIMITS)).execute(program)
    if result.error is not None:
        return result.stdout + f"\nrun stopped: {result.error}\n"
    return result.stdout


def differences(module: str) -> tuple[int, dict[str, str]]:
    """The number of calls, and the differing ones by label (both sides shown)."""
    want = call_lines((SWEEP_DIR / f"{module}.expected").read_text(encoding="utf-8"))
    got = call_lines(sweep_output(module))
    diffs = {
        label: f"- {line}\n+ {got.get(label, '(missing)')}"
        for label, line in want.items()
        if got.get(label) != line
    }
    return len(want), diffs


MODULES = sorted(p.stem for p in SWEEP_DIR.glob("*.expected"))
KNOWN = read_known()


@pytest.mark.parametrize("module", MODULES)
def test_module_sweep(module):
    total, diffs = differences(module)
    print(f"\n{module}: {total - len(diffs)}/{total} calls agree")
    unexpected = [d for label, d in diffs.items() if label not in KNOWN]
    assert not unexpected, f"{len(unexpected)} calls differ:\n" + "\n".join(unexpected[:200])
    prefix = f"{module}."
    stale = [
        label
        for label in KNOWN
        if label not in diffs and label.lstrip("(").startswith(prefix)
    ]
    assert not stale, "listed in known.txt but agreeing now:\n" + "\n".join(stale)

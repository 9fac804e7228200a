#!/usr/bin/env python3
"""Writes the module sweep: one program per importable module, and what CPython 3.11 prints for it.

Every function and class a module offers, and every method of the values its classes (and a few
of its functions) make, is called with a fixed table of unusual arguments; each call prints one
line, `LABEL OK repr` or `LABEL ERR Type: message`, with addresses masked. The names come from
CPython's own module and are kept where the sandbox offers them too (it is asked through the
build given), so the programs run unchanged on both sides. tests/test_module_sweep.py runs each
program in the sandbox and compares its lines with `<module>.expected`.

Usage (with CPython 3.11):
  module_sweep.py                                   the expected outputs of the programs kept
                                                    (`make oracle` runs it)
  module_sweep.py --programs BUILD_DIR [MODULE...]  the programs written again first
  module_sweep.py --known BUILD_DIR                 known.txt listing the calls differing now
"""

import json
import os
import pathlib
import re
import resource
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUT = ROOT / "tests" / "module_sweep"

# The argument patterns every callable is called with: label, then the call's argument text.
PATTERNS = [
    ("()", ""),
    ("(None)", "None"),
    ("(-1)", "-1"),
    ("(2**70)", "2**70"),
    ("(nan)", "float('nan')"),
    ("('')", "''"),
    ("('x\\0é')", "'x\\x00\\xe9'"),
    ("(b'ab')", "b'ab'"),
    ("([1, 2])", "[1, 2]"),
    ("({'a': 1})", "{'a': 1}"),
    ("(1, 2)", "1, 2"),
    ("('a', 'b')", "'a', 'b'"),
    ("(1, 2, 3, 4, 5, 6, 7)", "1, 2, 3, 4, 5, 6, 7"),
    ("(bogus=1)", "bogus=1"),
]

# Values whose methods are swept beside those of the module's classes: the module's values
# that its classes' plain calls do not make.
SAMPLES = {
    "array": ["array.array('i', [3, 1, 2])", "array.array('u', 'ab')"],
    "collections": [
        "collections.deque([3, 1, 2])",
        "collections.Counter('abca')",
        "collections.OrderedDict(a=1, b=2)",
        "collections.defaultdict(list, a=[1])",
        "collections.ChainMap({'a': 1}, {'b': 2})",
        "collections.namedtuple('P', 'x y')(1, 2)",
    ],
    "datetime": [
        "datetime.date(2024, 1, 2)",
        "datetime.datetime(2024, 1, 2, 3, 4, 5)",
        "datetime.time(3, 4, 5)",
        "datetime.timedelta(1, 2, 3)",
        "datetime.timezone(datetime.timedelta(hours=1))",
    ],
    "decimal": ["decimal.Decimal('1.5')", "decimal.Context()"],
    "fractions": ["fractions.Fraction(1, 3)"],
    "hashlib": ["hashlib.sha256(b'ab')", "hashlib.md5()", "hashlib.blake2b()"],
    "io": ["io.StringIO('a\\nb\\n')", "io.BytesIO(b'a\\nb\\n')"],
    "itertools": ["itertools.count()", "itertools.chain([1], [2])"],
    "random": ["random.Random(0)"],
    "re": ["re.compile('a(b)?')", "re.match('a(b)?', 'ab')"],
    "string": ["string.Template('$a')", "string.Formatter()"],
    "struct": ["struct.Struct('<hi')"],
    "textwrap": ["textwrap.TextWrapper()"],
    "statistics": ["statistics.NormalDist(1, 2)"],
    "calendar": ["calendar.Calendar()", "calendar.TextCalendar()"],
    "enum": ["enum.Enum('E', 'a b')", "enum.Flag('F', 'a b')"],
    "functools": ["functools.partial(max, 1)", "functools.lru_cache()(abs)"],
    "contextlib": ["contextlib.ExitStack()"],
    "operator": ["operator.itemgetter(1)", "operator.attrgetter('real')"],
}

# Functions (`name`) and methods (`Type.name`) whose calls would stop the program in CPython,
# fill its memory (NormalDist(...).samples(2**70) makes the list) or answer the host's state.
SKIPPED = {
    "statistics": {"NormalDist.samples", "NormalDist.quantiles"},
    # Its numbers come from the system's entropy, on either side.
    "random": {"SystemRandom"},
    "sys": {"exit", "getrefcount", "getsizeof", "intern", "setrecursionlimit"},
    "asyncio": {"run", "get_event_loop", "new_event_loop", "set_event_loop", "get_running_loop"},
}

# Each call is written out (`obj.method(None)`, not `obj.method(*args)`), as programs write
# them: CPython names the defining class in the errors of that form and the receiver's class in
# those of a bound method called later.
PRELUDE = r"""import re as _re


def _mask(text):
    text = _re.sub(r'0x[0-9a-fA-F]+', '0x?', text).replace('\n', '\\n')
    return text if len(text) <= 300 else text[:300] + '...'


def _call(label, thunk):
    {reseed}
    try:
        line = 'OK ' + _mask(repr(thunk()))
    except BaseException as e:
        line = 'ERR ' + type(e).__name__ + ': ' + _mask(str(e))
    print(label, line)

"""


def module_names():
    """The importable modules, from the sandbox's module table."""
    names = set()
    for path in (ROOT / "src" / "eval" / "modules").glob("*.cpp"):
        names.update(re.findall(r'^const Module \w+\{"(\w+)"', path.read_text(), re.M))
    names.discard("__future__")
    return sorted(names)


def public_callables(obj):
    out = []
    for name in dir(obj):
        if name.startswith("_"):
            continue
        try:
            value = getattr(obj, name)
        except Exception:
            continue
        if callable(value) and not isinstance(value, type(sys)):
            out.append(name)
    return out


def method_names(sample):
    """The public methods of a value, inherited ones included, but not those every object or
    every exception has."""
    common = set(dir(object)) | set(dir(BaseException))
    return [n for n in public_callables(sample) if n not in common]


def run_sandbox(build, source):
    code = (
        "import sys\n"
        "sys.meta_path[:] = [f for f in sys.meta_path if 'ScikitBuild' not in type(f).__name__]\n"
        f"sys.path.insert(0, {str(build / 'pkg')!r})\n"
        "import quorvane\n"
        "r = quorvane.Interpreter(config=quorvane.Config(**%r)).execute(sys.stdin.read())\n"
        "sys.stdout.write(r.stdout)\n"
        "if r.error is not None: sys.stdout.write('ERROR ' + str(r.error) + '\\n')\n" % LIMITS
    )
    proc = subprocess.run(
        [sys.executable, "-c", code], input=source, capture_output=True, text=True, timeout=600
    )
    return proc.stdout


LIMITS = dict(
    max_operations=200_000_000, max_memory_bytes=512 << 20, max_stdout_bytes=64 << 20,
    max_execution_time=300.0,
)


def offered(build, module, exprs):
    """The expressions of `exprs` (`(expression, name)` pairs) the sandbox answers."""
    lines = [f"import {module}"]
    for i, (expr, name) in enumerate(exprs):
        lines.append(f"try:\n    if hasattr({expr}, {name!r}): print({i})\nexcept BaseException:\n    pass")
    out = run_sandbox(build, "\n".join(lines) + "\n")
    return {int(x) for x in out.split() if x.isdigit()}


def sweep_program(build, module):
    mod = __import__(module)
    targets = []  # (label, expression making the callable)
    names = [n for n in public_callables(mod) if n not in SKIPPED.get(module, ())]
    keep = offered(build, module, [(module, n) for n in names])
    names = [n for i, n in enumerate(names) if i in keep]
    samples = list(SAMPLES.get(module, []))
    for name in names:
        targets.append((f"{module}.{name}", f"{module}.{name}"))
        value = getattr(mod, name)
        # A class whose values are listed among the samples is taken as listed there (an
        # unseeded random.Random() would print other numbers each run).
        sampled = any(x.startswith(f"{module}.{name}(") for x in samples)
        if isinstance(value, type) and not issubclass(value, BaseException) and not sampled:
            for args in ("", "[3, 1, 2]", "'ab'", "1"):
                try:
                    eval(f"{module}.{name}({args})", {module: mod})
                except Exception:
                    continue
                samples.append(f"{module}.{name}({args})")
                break
    seen = set()
    for sample in samples:
        try:
            value = eval(sample, {module: mod})
        except Exception:
            continue
        skipped = SKIPPED.get(module, set())
        methods = [m for m in method_names(value) if f"{type(value).__name__}.{m}" not in skipped]
        keep = offered(build, module, [(f"({sample})", n) for n in methods])
        for i, m in enumerate(methods):
            if i in keep and (sample, m) not in seen:
                seen.add((sample, m))
                targets.append((f"({sample}).{m}", f"({sample}).{m}"))
    if not targets:
        return None
    reseed = "random.seed(0)" if module == "random" else "pass"
    body = [f"import {module}"]
    body.append(PRELUDE.format(reseed=reseed))
    for label, expr in targets:
        for plabel, text in PATTERNS:
            body.append(f"_call({label + plabel!r}, lambda: {expr}({text}))")
    body.append("print('sweep complete')")
    return "\n".join(body) + "\n"


def limit_memory():
    resource.setrlimit(resource.RLIMIT_AS, (2 << 30, 2 << 30))


def run_host(path):
    env = {k: v for k, v in os.environ.items() if not k.startswith("PYTHON")}
    env.update(PYTHONHASHSEED="0", TZ="UTC")
    proc = subprocess.run(
        [sys.executable, "-s", "-P", "-W", "ignore", str(path)],
        capture_output=True, text=True, env=env, timeout=600, preexec_fn=limit_memory,
    )
    if not proc.stdout.endswith("sweep complete\n"):
        sys.exit(f"{path.name} stopped in CPython: {proc.stderr[-500:]}")
    return proc.stdout


# Why a call that differs may stay listed in known.txt: the first rule matching the module and
# the pair of lines (CPython's, the sandbox's) gives the reason.
REASONS = [
    (lambda m, want, got: m == "asyncio", "asyncio's argument errors and reprs: left to the asyncio change"),
    (lambda m, want, got: "get_cache_token() OK" in want,
     "the token counts ABC registrations, and CPython's start-up makes its own"),
    (lambda m, want, got: "<locals>" in want + got,
     "library helpers keep the <locals> of the function that defines them in their names"),
    (lambda m, want, got: ".buffer_info() OK" in want,
     "buffer_info() gives the buffer's address, which is each process's own"),
    (lambda m, want, got: "attribute '__doc__' is read-only" in want,
     "builtin values carry no docstrings here, so update_wrapper finds no __doc__ to copy"),
    (lambda m, want, got: "re.Scanner('')" in want,
     "CPython's engine fails on a lexicon of no phrases, which the sandbox's scans"),
    (lambda m, want, got: ").from_bytes(" in want,
     "int.from_bytes read through a member of an int enum gives an int, not a member"),
    (lambda m, want, got: "typing.Generic()" in want or "typing.Protocol()" in want,
     "Generic and Protocol are special forms here, not classes that make instances"),
    (lambda m, want, got: "RegexFlag(2**70)" in want,
     "flag classes hold values of 64 bits: one past them is refused"),
    (lambda m, want, got: "InitVar(None)" in want,
     "InitVar's text shows None as NoneType, as the typing aliases it is made like show it"),
    (lambda m, want, got: True, "not mended yet"),
]


def write_known(build):
    """known.txt listing every call that differs now, keeping the reasons already given."""
    sys.path.insert(0, str(ROOT / "tests"))
    known_file = OUT / "known.txt"
    old = {}
    for line in known_file.read_text(encoding="utf-8").splitlines():
        if line.strip() and not line.startswith("#"):
            label, _, reason = line.partition(" | ")
            old[label] = reason
    code = (
        "import sys, json\n"
        "sys.meta_path[:] = [f for f in sys.meta_path if 'ScikitBuild' not in type(f).__name__]\n"
        f"sys.path[:0] = [{str(build / 'pkg')!r}, {str(ROOT / 'tests')!r}]\n"
        "import test_module_sweep as t\n"
        "print(json.dumps({m: t.differences(m)[1] for m in t.MODULES}))\n"
    )
    proc = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, check=True)
    lines = ["# Calls of the module sweep whose line differs from CPython 3.11: LABEL | reason"]
    for module, diffs in json.loads(proc.stdout).items():
        for label, diff in diffs.items():
            want, got = diff.split("\n", 1)
            reason = old.get(label) or next(r for rule, r in REASONS if rule(module, want, got))
            lines.append(f"{label} | {reason}")
    known_file.write_text("\n".join(lines) + "\n", encoding="utf-8")


def main():
    if sys.version_info[:2] != (3, 11):
        sys.exit("run with CPython 3.11: it is the oracle")
    args = sys.argv[1:]
    if args[:1] == ["--known"]:
        return write_known(pathlib.Path(args[1]).resolve())
    if args[:1] == ["--programs"]:
        build = pathlib.Path(args[1]).resolve()
        OUT.mkdir(exist_ok=True)
        for module in module_names():
            if args[2:] and module not in args[2:]:
                continue
            program = sweep_program(build, module)
            if program:
                (OUT / f"{module}.py").write_text(program, encoding="utf-8")
    for program in sorted(OUT.glob("*.py")):
        if args[2:] and program.stem not in args[2:]:
            continue
        (OUT / f"{program.stem}.expected").write_text(run_host(program), encoding="utf-8")


if __name__ == "__main__":
    main()

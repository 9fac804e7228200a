"""Writes the outputs of CPython 3.11 that the suite compares the sandbox with, so the suite
passes on any host while the language stays 3.11's.

- each conformance case `tests/conformance/cases/**/NAME.py` gets `NAME.out` beside it (a
  case with a hand-written `NAME.expected` needs none);
- `tests/oracle/parser_snippets.json`: the `ast` dumps of the parser snippets;
- `tests/oracle/fuzz_found.json`: the outputs of the programs the fuzzer once found differing.

Run it with a CPython 3.11, 3.11.7 or later (`make oracle`, or
`make oracle ORACLE_PYTHON=/path/python3.11`).
Given paths (case files or folders of cases), it writes only those cases' outputs; with none,
it rewrites everything and drops the outputs of cases that no longer exist.

Usage: oracle.py [PATH...]
"""

import argparse
import ast
import concurrent.futures
import hashlib
import json
import os
import pathlib
import subprocess
import sys
import warnings

ROOT = pathlib.Path(__file__).resolve().parent.parent
TESTS = ROOT / "tests"
CASES_DIR = TESTS / "conformance" / "cases"
STORED = TESTS / "oracle"


def source_digest(data: bytes) -> str:
    return hashlib.sha256(data).hexdigest()[:16]


def case_output(path: pathlib.Path) -> str:
    """The `.out` text of a case: a first line naming the source it was made from and how the
    run ended (`ok`, or `raised NAME` with the uncaught exception's type), then its stdout."""
    data = path.read_bytes()
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", SyntaxWarning)
        try:
            compile(data, str(path), "exec", dont_inherit=True)
        except SyntaxError as e:
            raise SystemExit(f"{path}: CPython 3.11 does not compile it ({e}); a case must be a "
                             "valid program, or carry a NAME.expected") from None
    # Isolated as -I would be (no user site, no script folder on the path, no PYTHON* settings
    # of the caller), but -I would also ignore PYTHONHASHSEED, and str and bytes hashes (the
    # order of their sets) must be the seed-0 ones the sandbox uses. The sandbox has no local
    # time zone, so naive datetimes read as UTC.
    env = {k: v for k, v in os.environ.items() if not k.startswith("PYTHON")}
    env.update(PYTHONHASHSEED="0", TZ="UTC", PYTHONUTF8="1")
    proc = subprocess.run([sys.executable, "-s", "-P", str(path)], capture_output=True,
                          env=env, timeout=120, cwd=ROOT)
    stdout = proc.stdout.decode("utf-8", errors="surrogateescape")
    status = "ok"
    if proc.returncode != 0:
        stderr = proc.stderr.decode("utf-8", errors="replace").strip()
        last = stderr.splitlines()[-1] if stderr else "?"
        status = "raised " + last.split(":", 1)[0].rsplit(".", 1)[-1]
    return f"source {source_digest(data)}: {status}\n{stdout}"


def case_paths(args: list[str]) -> list[pathlib.Path]:
    paths = []
    for arg in args:
        p = pathlib.Path(arg).resolve()
        if p != CASES_DIR and CASES_DIR not in p.parents:
            raise SystemExit(f"{arg}: not under {CASES_DIR.relative_to(ROOT)}")
        if p.is_dir():
            paths += sorted(p.rglob("*.py"))
        elif p.with_suffix(".py").exists():
            paths.append(p.with_suffix(".py"))
        else:
            raise SystemExit(f"{arg}: no such case")
    return paths


def write_cases(paths: list[pathlib.Path]) -> int:
    todo = [p for p in paths if not p.with_suffix(".expected").exists()]
    for p in paths:
        if p not in todo:
            p.with_suffix(".out").unlink(missing_ok=True)
    # Each case runs twice: a case whose output changes from run to run (on timing, on
    # addresses) is reported and its stored output left as it was.
    with concurrent.futures.ThreadPoolExecutor(os.cpu_count() or 4) as pool:
        outputs = zip(todo, pool.map(case_output, todo), pool.map(case_output, todo))
        for path, text, again in outputs:
            out = path.with_suffix(".out")
            if text != again:
                print(f"{path.relative_to(ROOT)}: CPython 3.11 printed two different outputs; "
                      f"it depends on timing or addresses: {out.name} left as it was",
                      file=sys.stderr)
                continue
            data = text.encode("utf-8", errors="surrogateescape")
            if not out.exists() or out.read_bytes() != data:
                out.write_bytes(data)
    return len(todo)


def drop_orphans() -> None:
    for out in CASES_DIR.rglob("*.out"):
        if not out.with_suffix(".py").exists() or out.with_suffix(".expected").exists():
            out.unlink()


def literal_list(path: pathlib.Path, name: str) -> list:
    """The value of the top-level list `name = [...]` of a test module, read without importing
    the module (it needs the built extension)."""
    for node in ast.parse(path.read_text(encoding="utf-8")).body:
        if isinstance(node, ast.Assign) and [getattr(t, "id", None) for t in node.targets] == [name]:
            return ast.literal_eval(node.value)
    raise SystemExit(f"{path}: no list {name}")


def write_json(path: pathlib.Path, data: dict) -> None:
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(json.dumps(data, indent=1, ensure_ascii=True) + "\n", encoding="utf-8")


def write_parser_snippets() -> None:
    dumps = {}
    for source in literal_list(TESTS / "test_parser_snippets.py", "SNIPPETS"):
        # Parsed from bytes, as a file is read: a leading byte-order mark is skipped.
        data = source.encode("utf-8", errors="surrogatepass")
        with warnings.catch_warnings():
            warnings.simplefilter("ignore")
            dumps[source] = ast.dump(ast.parse(data), include_attributes=True)
    write_json(STORED / "parser_snippets.json", dumps)


def write_fuzz_found() -> None:
    import fuzz
    host = fuzz.Worker(fuzz.HOST_WORKER)
    outputs = {}
    try:
        for program in literal_list(TESTS / "test_fuzz_slice.py", "FOUND_DIFFERENCES"):
            status, reply = host.run(program, fuzz.HOST_TIMEOUT)
            if status != "ok":
                raise SystemExit(f"CPython 3.11 gave no answer ({status}) for:\n{program}")
            outputs[program] = reply
    finally:
        host.stop()
    write_json(STORED / "fuzz_found.json", outputs)


def main() -> int:
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("paths", nargs="*", help="conformance cases or folders of them")
    args = ap.parse_args()
    if sys.implementation.name != "cpython" or not (3, 11, 7) <= sys.version_info < (3, 12):
        version = ".".join(map(str, sys.version_info[:3]))
        print(f"oracle.py: the sandbox speaks Python 3.11, so its reference outputs must come "
              f"from CPython 3.11 (3.11.7 or later: earlier releases differ, in enum for one); "
              f"{sys.executable} is {sys.implementation.name} {version}.\n"
              f"Name one: make oracle ORACLE_PYTHON=/path/to/python3.11", file=sys.stderr)
        return 2
    if args.paths:
        count = write_cases(case_paths(args.paths))
        print(f"wrote the CPython 3.11 outputs of {count} cases")
        return 0
    count = write_cases(sorted(CASES_DIR.rglob("*.py")))
    drop_orphans()
    write_parser_snippets()
    write_fuzz_found()
    print(f"wrote the CPython 3.11 outputs of {count} cases, the parser snippets and the "
          "fuzzer's found programs")
    return 0


if __name__ == "__main__":
    sys.exit(main())

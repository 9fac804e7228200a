"""Our parser against CPython 3.11 on its whole standard library: every file 3.11's
`ast.parse` accepts must give the same `ast.dump(tree, include_attributes=True)` text, and
`parse` (with the rules CPython's compiler adds) must accept exactly the files 3.11
compiles, rejecting the others with its message. The corpus and the reference are the
running host's, so this runs on a 3.11 host only."""

import ast
import io
import pathlib
import subprocess
import sys
import sysconfig
import tokenize
import warnings
from concurrent.futures import ThreadPoolExecutor

import pytest
from conftest import build_tool

pytestmark = pytest.mark.skipif(
    sys.version_info[:2] != (3, 11),
    reason="compares with the standard library and `ast` of CPython 3.11: needs a 3.11 host")

TOOL = build_tool("ast_dump")
BATCHES = 4


def stdlib_files():
    root = pathlib.Path(sysconfig.get_paths()["stdlib"])
    return sorted(
        str(p) for p in root.rglob("*.py") if "site-packages" not in p.relative_to(root).parts
    )


def host_result(path):
    """(dump, compile error text or None), or None when the host does not parse the file."""
    data = pathlib.Path(path).read_bytes()
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        try:
            encoding, _ = tokenize.detect_encoding(io.BytesIO(data).readline)
            tree = ast.parse(data.decode(encoding))
        except (SyntaxError, UnicodeDecodeError, ValueError):
            return None
        dump = ast.dump(tree, include_attributes=True)
        try:
            compile(tree, path, "exec", dont_inherit=True)
            error = None
        except SyntaxError as e:
            error = e.msg
    return dump, error


def run_tool(paths, tmp_path, index, *flags):
    listing = tmp_path / f"batch{index}{''.join(flags)}.txt"
    listing.write_text("\n".join(paths), encoding="utf-8", errors="surrogateescape")
    out = subprocess.run(
        [str(TOOL), *flags, "--list", str(listing)], capture_output=True, check=True
    ).stdout.decode("utf-8", errors="surrogateescape")
    results, current = {}, None
    for line in out.split("\n"):
        if line.startswith("== ") and current is None:
            current = line[3:]
        elif current is not None:
            results[current] = line
            current = None
    return results


@pytest.fixture(scope="module")
def results(tmp_path_factory):
    tmp_path = tmp_path_factory.mktemp("stdlib")
    files = stdlib_files()
    batches = [files[i::BATCHES] for i in range(BATCHES)]
    with ThreadPoolExecutor(BATCHES) as pool:
        dumps = [pool.submit(run_tool, b, tmp_path, i) for i, b in enumerate(batches)]
        errors = [pool.submit(run_tool, b, tmp_path, i, "--errors") for i, b in enumerate(batches)]
        host = {path: host_result(path) for path in files}
        ours_dump, ours_error = {}, {}
        for future in dumps:
            ours_dump.update(future.result())
        for future in errors:
            ours_error.update(future.result())
    return files, host, ours_dump, ours_error


def short_diff(host, ours):
    at = next((i for i, (a, b) in enumerate(zip(host, ours)) if a != b), min(len(host), len(ours)))
    return f"  host: ...{host[max(0, at - 120):at + 120]}\n  ours: ...{ours[max(0, at - 120):at + 120]}"


def test_stdlib_dumps_agree(results):
    files, host, ours, _ = results
    # Debian ships the standard library without its test suite: about 670 files.
    assert len(files) > 500
    compared, failures = 0, []
    for path in files:
        if host[path] is None:
            continue
        expected = host[path][0]
        compared += 1
        got = ours.get(path)
        if got != expected:
            detail = f"  ours: {got}" if got is None or got.startswith("!!") else short_diff(expected, got)
            failures.append(f"{path}\n{detail}")
    assert compared > 500
    assert not failures, f"{len(failures)} files differ:\n" + "\n".join(failures[:20])


def test_stdlib_compile_rules_agree(results):
    files, host, _, ours = results
    failures = []
    for path in files:
        if host[path] is None:
            continue
        expected = "OK" if host[path][1] is None else "!! " + host[path][1]
        if ours.get(path) != expected:
            failures.append(f"{path}: host {expected!r}, ours {ours.get(path)!r}")
    assert not failures, "\n".join(failures[:20])


def test_copies_of_analysed_modules_keep_their_trees_and_codes(tmp_path):
    # Each interpreter runs its own copy of a library module parsed once, made for its own
    # symbol table: on the whole corpus a copy dumps as the tree it was made from.
    files = stdlib_files()
    batches = [files[i::BATCHES] for i in range(BATCHES)]
    with ThreadPoolExecutor(BATCHES) as pool:
        runs = {flag: [pool.submit(run_tool, b, tmp_path, i, flag) for i, b in enumerate(batches)]
                for flag in ("--mangle", "--copied")}
        mangled, copied = ({}, {})
        for future in runs["--mangle"]:
            mangled.update(future.result())
        for future in runs["--copied"]:
            copied.update(future.result())
    parsed = [path for path in files if not mangled[path].startswith("!!")]
    assert len(parsed) > 500
    failures = [f"{path}\n{short_diff(mangled[path], copied[path])}" for path in parsed
                if copied[path] != mangled[path]]
    assert not failures, f"{len(failures)} files differ:\n" + "\n".join(failures[:20])

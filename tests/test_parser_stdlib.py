"""Our parser against the host's `ast` module on the host's whole standard library: every file
the host parses must give the same `ast.dump(tree, include_attributes=True)` text."""

import ast
import io
import os
import pathlib
import subprocess
import sysconfig
import tokenize
import warnings
from concurrent.futures import ThreadPoolExecutor

import pytest

BUILD = pathlib.Path(os.environ.get("QUORVANE_BUILD_DIR", "build/py"))
TOOL = BUILD / "ast_dump"
BATCHES = 4


def stdlib_files():
    root = pathlib.Path(sysconfig.get_paths()["stdlib"])
    return sorted(
        str(p) for p in root.rglob("*.py") if "site-packages" not in p.relative_to(root).parts
    )


def host_dump(path):
    """The host's dump, or None when the host does not parse the file."""
    data = pathlib.Path(path).read_bytes()
    try:
        encoding, _ = tokenize.detect_encoding(io.BytesIO(data).readline)
        with warnings.catch_warnings():
            warnings.simplefilter("ignore")
            tree = ast.parse(data.decode(encoding))
    except (SyntaxError, UnicodeDecodeError, ValueError):
        return None
    return ast.dump(tree, include_attributes=True)


def our_dumps(paths, tmp_path, index):
    listing = tmp_path / f"batch{index}.txt"
    listing.write_text("\n".join(paths), encoding="utf-8", errors="surrogateescape")
    out = subprocess.run(
        [str(TOOL), "--list", str(listing)], capture_output=True, check=True
    ).stdout.decode("utf-8", errors="surrogateescape")
    dumps, current = {}, None
    for line in out.split("\n"):
        if line.startswith("== ") and current is None:
            current = line[3:]
        elif current is not None:
            dumps[current] = line
            current = None
    return dumps


def short_diff(host, ours):
    at = next((i for i, (a, b) in enumerate(zip(host, ours)) if a != b), min(len(host), len(ours)))
    return f"  host: ...{host[max(0, at - 120):at + 120]}\n  ours: ...{ours[max(0, at - 120):at + 120]}"


@pytest.mark.skipif(not TOOL.exists(), reason="ast_dump is not built")
def test_stdlib_dumps_agree(tmp_path):
    files = stdlib_files()
    assert len(files) > 1000
    batches = [files[i::BATCHES] for i in range(BATCHES)]
    with ThreadPoolExecutor(BATCHES) as pool:
        futures = [pool.submit(our_dumps, batch, tmp_path, i) for i, batch in enumerate(batches)]
        host = {path: host_dump(path) for path in files}
        ours = {}
        for future in futures:
            ours.update(future.result())
    compared, failures = 0, []
    for path in files:
        expected = host[path]
        if expected is None:
            continue
        compared += 1
        got = ours.get(path)
        if got != expected:
            failures.append(f"{path}\n" + (f"  ours: {got}" if got is None or got.startswith("!!")
                                           else short_diff(expected, got)))
    assert compared > 1000
    assert not failures, f"{len(failures)} files differ:\n" + "\n".join(failures[:20])

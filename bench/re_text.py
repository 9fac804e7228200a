"""re on 1 MB of text: findall, sub and split in the sandbox against the host's `re`.

Both sides run in this process, interleaved, best of several runs; the text is built once
inside the sandbox beforehand, so only the call is timed. Prints one ratio per operation
(sandbox time / host time).

Usage: re_text.py [--build BUILD_DIR]   (default: the installed package)
"""

import argparse
import pathlib
import re
import sys
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent

TEXT = "The quick brown fox, 42 jumps; over the lazy dog. Ünïcödé wörds too!\n"

CASES = [
    ("findall \\w+", "re.findall(r'\\w+', text)"),
    ("findall groups", "re.findall(r'(\\w+) (\\w+)', text)"),
    ("sub template", "re.sub(r'(\\w+)@?(\\d+)', r'<\\1>', text)"),
    ("sub literal", "re.sub(r'o', '0', text)"),
    ("split [,;.]", "re.split(r'[,;.]\\s*', text)"),
    ("split \\s+", "re.split(r'\\s+', text)"),
]


def load(build):
    """The quorvane package, from a build directory when one is given."""
    if build:
        build = pathlib.Path(build).resolve()
        package = build / "pkg" / "quorvane"
        package.mkdir(parents=True, exist_ok=True)
        for source in list((ROOT / "python" / "quorvane").iterdir()) + list(build.glob("_native*.so")):
            if source.is_file():
                target = package / source.name
                target.unlink(missing_ok=True)
                target.symlink_to(source)
        sys.meta_path[:] = [f for f in sys.meta_path if not type(f).__name__.startswith("ScikitBuild")]
        sys.path.insert(0, str(build / "pkg"))
    import quorvane

    return quorvane


def main() -> None:
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=None)
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    quorvane = load(args.build)
    repeat = 1_000_000 // len(TEXT.encode()) + 1
    interp = quorvane.Interpreter(
        config=quorvane.Config(max_operations=10**12, max_memory_bytes=2**33, max_execution_time=600.0)
    )
    setup = interp.execute(f"import re\ntext = {TEXT!r} * {repeat}")
    assert setup.error is None, setup.error
    host_text = TEXT * repeat
    for name, expr in CASES:
        host_code = compile(f"n = len({expr})", "<bench>", "exec")
        sandbox_code = f"n = len({expr})"
        host_best = ours_best = float("inf")
        for _ in range(args.runs):
            scope = {"re": re, "text": host_text}
            start = time.perf_counter()
            exec(host_code, scope)
            host_best = min(host_best, time.perf_counter() - start)
            start = time.perf_counter()
            result = interp.execute(sandbox_code)
            ours_best = min(ours_best, time.perf_counter() - start)
            assert result.error is None, result.error
        assert interp.get_variable("n") == scope["n"], (name, interp.get_variable("n"), scope["n"])
        print(f"re {name}: ours {ours_best * 1e3:.1f} ms, host {host_best * 1e3:.1f} ms, "
              f"ratio {ours_best / host_best:.2f}x (1 MB)", flush=True)


if __name__ == "__main__":
    main()

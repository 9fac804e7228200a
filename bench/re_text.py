"""re on 1 MB of text: findall, sub and split in the sandbox against the host's `re`.

Both sides run in this process, interleaved, best of several runs; the text is built once
inside the sandbox beforehand, so only the call is timed. Prints one ratio per operation
(sandbox time / host time).

Usage: re_text.py [--build BUILD_DIR]   (default: the installed package)
"""

import argparse
import re

import inprocess

TEXT = "The quick brown fox, 42 jumps; over the lazy dog. Ünïcödé wörds too!\n"

CASES = [
    ("findall \\w+", "re.findall(r'\\w+', text)"),
    ("findall groups", "re.findall(r'(\\w+) (\\w+)', text)"),
    ("sub template", "re.sub(r'(\\w+)@?(\\d+)', r'<\\1>', text)"),
    ("sub literal", "re.sub(r'o', '0', text)"),
    ("split [,;.]", "re.split(r'[,;.]\\s*', text)"),
    ("split \\s+", "re.split(r'\\s+', text)"),
]


def main() -> None:
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=None)
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    quorvane = inprocess.load(args.build)
    repeat = 1_000_000 // len(TEXT.encode()) + 1
    interp = inprocess.interpreter(
        quorvane,
        quorvane.Config(max_operations=10**12, max_memory_bytes=2**33, max_execution_time=600.0),
    )
    setup = interp.execute(f"import re\ntext = {TEXT!r} * {repeat}")
    assert setup.error is None, setup.error
    host_text = TEXT * repeat
    print(f"-- re ({inprocess.TOOLS_NOTE})", flush=True)
    for name, expr in CASES:
        host_code = compile(f"n = len({expr})", "<bench>", "exec")
        sandbox_code = f"n = len({expr})"
        scope = {"re": re, "text": host_text}

        def host():
            exec(host_code, scope)

        def sandbox():
            result = interp.execute(sandbox_code)
            assert result.error is None, result.error

        best = inprocess.best_of({"host": host, "ours": sandbox}, args.runs)
        host_best, ours_best = best["host"], best["ours"]
        assert interp.get_variable("n") == scope["n"], (name, interp.get_variable("n"), scope["n"])
        print(f"re {name}: ours {ours_best * 1e3:.1f} ms, host {host_best * 1e3:.1f} ms, "
              f"ratio {ours_best / host_best:.2f}x (1 MB)", flush=True)


if __name__ == "__main__":
    main()

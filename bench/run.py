"""Runs the benchmarks and prints each figure against the host CPython, measured in one run."""

import argparse
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))


def main() -> None:
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build/py", help="the CMake build directory")
    args = parser.parse_args()
    build = pathlib.Path(args.build).resolve()
    import benchmarks

    for name, bench in benchmarks.ALL:
        print(f"{name}: {bench(build)}", flush=True)


if __name__ == "__main__":
    main()

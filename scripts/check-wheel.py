"""Installs a wheel into a fresh virtual environment of each CPython 3.11, 3.12 and 3.13 it
finds and runs scripts/wheel-smoke.py there, from outside the source tree.

Interpreters: those named, else `python3.X` on the path or under ~/.pyenv/versions. A version
with no interpreter is reported and skipped; the check fails when none runs or one fails.

Usage: check-wheel.py WHEEL [PYTHON...]
"""

import glob
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
VERSIONS = ["3.11", "3.12", "3.13"]


def version_of(python):
    try:
        out = subprocess.run([python, "-c", "import sys; print('%d.%d' % sys.version_info[:2])"],
                             capture_output=True, text=True, timeout=60)
    except OSError:
        return None
    return out.stdout.strip() if out.returncode == 0 else None


def find(version):
    candidates = [shutil.which(f"python{version}")]
    candidates += sorted(glob.glob(os.path.expanduser(f"~/.pyenv/versions/{version}.*/bin/python3")))
    for python in filter(None, candidates):
        if version_of(python) == version:
            return python
    return None


def check(wheel, python, scratch):
    venv = scratch / f"venv-{version_of(python)}"
    subprocess.run([python, "-m", "venv", str(venv)], check=True)
    pip = [str(venv / "bin" / "python"), "-m", "pip", "install", "-q",
           "--disable-pip-version-check", "--no-index", str(wheel)]
    subprocess.run(pip, check=True)
    smoke = subprocess.run([str(venv / "bin" / "python"), str(ROOT / "scripts" / "wheel-smoke.py")],
                           cwd=scratch, capture_output=True, text=True, timeout=300)
    return smoke.returncode == 0, (smoke.stdout + smoke.stderr).strip()


def main():
    wheel = pathlib.Path(sys.argv[1]).resolve()
    pythons = sys.argv[2:] or [p for p in map(find, VERSIONS) if p]
    for version in VERSIONS:
        if not any(version_of(p) == version for p in pythons):
            print(f"no CPython {version} found: not checked")
    failed = 0
    with tempfile.TemporaryDirectory() as scratch:
        for python in pythons:
            ok, text = check(wheel, python, pathlib.Path(scratch))
            failed += not ok
            print(f"{'ok  ' if ok else 'FAIL'} {python}: {text}")
    size = wheel.stat().st_size / 2**20
    print(f"{wheel.name}: {size:.1f} MiB")
    return 1 if failed or not pythons else 0


if __name__ == "__main__":
    sys.exit(main())

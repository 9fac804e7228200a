"""Runs a host program in a fresh Python process against the same quorvane build as the suite,
so a crash or a hang fails one test instead of the whole run."""

import os
import pathlib
import subprocess
import sys

import quorvane

# Unresolved paths: a separate build's package tree is made of symbolic links.
_PACKAGE_ROOT = pathlib.Path(os.path.abspath(quorvane.__file__)).parent.parent
_SEPARATE_BUILD = pathlib.Path(os.path.abspath(quorvane._native.__file__)).parent.parent == _PACKAGE_ROOT

# A separate build directory (scripts/pytest-build.py) is reached by dropping the editable
# install's redirect and putting the build's package tree first.
PRELUDE = (
    "import sys\n"
    "sys.meta_path[:] = [f for f in sys.meta_path "
    "if not type(f).__name__.startswith('ScikitBuild')]\n"
    f"sys.path.insert(0, {str(_PACKAGE_ROOT)!r})\n"
    if _SEPARATE_BUILD
    else ""
)


def run_host_program(program, timeout=60):
    """The finished process of `program` (stdin-fed); TimeoutExpired when it hangs."""
    env = dict(os.environ, PYTHONHASHSEED="0")
    return subprocess.run([sys.executable, "-"], input=PRELUDE + program, capture_output=True,
                          text=True, timeout=timeout, env=env)

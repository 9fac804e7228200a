"""Runs the Python suite against the extension of a given CMake build directory.

The editable install redirects `quorvane` to the main build; this drops that
redirect and puts a package tree holding the given build's extension first, so
a sanitizer build or a second work tree can be tested on its own.

Usage: pytest-build.py BUILD_DIR [pytest arguments]
"""

import os
import pathlib
import sys

build = pathlib.Path(sys.argv[1]).resolve()
root = pathlib.Path(__file__).resolve().parent.parent
package = build / "pkg" / "quorvane"
package.mkdir(parents=True, exist_ok=True)
for source in (root / "python" / "quorvane").iterdir():
    if source.is_file():
        target = package / source.name
        target.unlink(missing_ok=True)
        target.symlink_to(source)
for native in build.glob("_native*.so"):
    target = package / native.name
    target.unlink(missing_ok=True)
    target.symlink_to(native)

sys.meta_path[:] = [f for f in sys.meta_path if not type(f).__name__.startswith("ScikitBuild")]
sys.path.insert(0, str(build / "pkg"))
os.environ["PYTHONPATH"] = os.pathsep.join([str(build / "pkg"), os.environ.get("PYTHONPATH", "")])

os.environ["QUORVANE_BUILD_DIR"] = str(build)
import pytest  # noqa: E402

sys.exit(pytest.main(sys.argv[2:]))

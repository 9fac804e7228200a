"""Runs the Python suite against the extension of a given CMake build directory.

It puts a package tree holding the given build's extension first (see link-build.py) and
drops the redirect of any editable install, so a sanitizer build or a second work tree is
tested on its own.

Usage: pytest-build.py BUILD_DIR [pytest arguments]
"""

import importlib.util
import os
import pathlib
import sys

_spec = importlib.util.spec_from_file_location(
    "link_build", pathlib.Path(__file__).resolve().parent / "link-build.py")
link_build = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(link_build)

# A worker process started by spawning (a Dask LocalCluster's, for one) runs this file again as
# its main module; only the run itself starts the suite.
if __name__ == "__main__":
    build = pathlib.Path(sys.argv[1]).resolve()
    root = link_build.link(build)

    sys.meta_path[:] = [f for f in sys.meta_path if not type(f).__name__.startswith("ScikitBuild")]
    sys.path.insert(0, str(root))
    os.environ["PYTHONPATH"] = os.pathsep.join([str(root), os.environ.get("PYTHONPATH", "")])

    os.environ["QUORVANE_BUILD_DIR"] = str(build)
    import pytest

    sys.exit(pytest.main(sys.argv[2:]))

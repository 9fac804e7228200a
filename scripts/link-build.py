"""Makes a build directory's extension importable as the `quorvane` package without
installing it: BUILD/pkg/quorvane holds links to python/quorvane/ and the built `_native`.

With --pth, the running interpreter's environment gets a `.pth` file that puts BUILD/pkg on
its path (what an editable install does), so `import quorvane` finds this build there.

Usage: link-build.py BUILD_DIR [--pth]
"""

import pathlib
import sys
import sysconfig

ROOT = pathlib.Path(__file__).resolve().parent.parent


def link(build: pathlib.Path) -> pathlib.Path:
    """The package root BUILD/pkg, its links made anew."""
    package = build / "pkg" / "quorvane"
    package.mkdir(parents=True, exist_ok=True)
    for stale in package.iterdir():
        if stale.is_symlink() and not stale.exists():
            stale.unlink()
    sources = [p for p in (ROOT / "python" / "quorvane").iterdir() if p.is_file()]
    for source in sources + sorted(build.glob("_*.so")):
        target = package / source.name
        target.unlink(missing_ok=True)
        target.symlink_to(source)
    return package.parent


if __name__ == "__main__":
    root = link(pathlib.Path(sys.argv[1]).resolve())
    if "--pth" in sys.argv[2:]:
        pth = pathlib.Path(sysconfig.get_paths()["purelib"]) / "quorvane-build.pth"
        pth.write_text(f"{root}\n", encoding="utf-8")

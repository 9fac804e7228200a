"""The worker processes the fuzzers run programs in, the code that makes them load a build,
and the record of what they find: shared by fuzz.py and the sources it drives (hostile_*.py,
fuzz_containers.py)."""

import json
import os
import pathlib
import select
import subprocess
import sys

# Seconds a host CPython gets for one program.
HOST_TIMEOUT = 5
ROOT = pathlib.Path(__file__).resolve().parent.parent


class Worker:
    """A persistent process answering one JSON line per program; restarted after a crash or
    a hang."""

    def __init__(self, script, python=sys.executable):
        self.script = script
        self.python = python
        self.proc = None

    def start(self):
        env = dict(os.environ, PYTHONHASHSEED="0")
        self.proc = subprocess.Popen([self.python, "-c", self.script], stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                                     env=env)

    def stop(self):
        if self.proc:
            self.proc.kill()
            self.proc.wait()
            self.proc = None

    def run(self, src, timeout):
        """("ok", reply) | ("crash", stderr tail) | ("hang", None)."""
        if not self.proc:
            self.start()
        try:
            self.proc.stdin.write(json.dumps(src) + "\n")
            self.proc.stdin.flush()
        except BrokenPipeError:
            pass
        ready, _, _ = select.select([self.proc.stdout], [], [], timeout)
        if not ready:
            self.stop()
            return "hang", None
        line = self.proc.stdout.readline()
        if not line:
            self.proc.wait()
            err = self.proc.stderr.read()[-1500:]
            code = self.proc.returncode
            self.proc = None
            return "crash", f"exit {code}\n{err}"
        return "ok", json.loads(line)

    def is_stable(self, src, first, runs=3):
        """Whether fresh processes, each with its own address layout, print what `first`
        holds."""
        for _ in range(runs):
            fresh = Worker(self.script, self.python)
            try:
                status, again = fresh.run(src, HOST_TIMEOUT)
            finally:
                fresh.stop()
            if status != "ok" or again != first:
                return False
        return True


def keep_finding(findings, finding, heading, out_dir, prefix="", log=print):
    """Adds `finding` (kind, program, detail) to `findings`, logs it under `heading` and, with
    `out_dir`, writes its program there as PREFIXKIND-NNNN.py, headed by the detail."""
    kind, program, detail = finding
    findings.append(finding)
    shown = json.dumps(detail)[:1500]
    log(f"[{kind}] {heading}:\n{program}\n{shown}\n")
    if out_dir:
        out_dir.mkdir(parents=True, exist_ok=True)
        (out_dir / f"{prefix}{kind}-{len(findings):04d}.py").write_text(
            f"# {kind}: {shown}\n{program}")


def sandbox_prelude(build):
    """Code that makes `import quorvane` load the extension of `build` (None: the installed
    one), through a package tree of links as scripts/pytest-build.py makes it."""
    if not build:
        return ""
    build = pathlib.Path(build).resolve()
    package = build / "pkg" / "quorvane"
    package.mkdir(parents=True, exist_ok=True)
    for source in [*(ROOT / "python" / "quorvane").iterdir(), *build.glob("_native*.so")]:
        if source.is_file():
            target = package / source.name
            target.unlink(missing_ok=True)
            target.symlink_to(source)
    return ("sys.meta_path[:] = [f for f in sys.meta_path "
            "if not type(f).__name__.startswith('ScikitBuild')]\n"
            f"sys.path.insert(0, {str(build / 'pkg')!r})")

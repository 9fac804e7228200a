"""The container state machines (tests/container_machines.py), or those of classes, deque
iterators and sets (tests/class_machines.py), run until a deadline: each machine in a worker
process of its own, with Hypothesis drawing fresh histories, every step compared with the host
CPython's own objects. A difference is kept with its history; a worker that dies (a crash) or
stops making steps (a hang: a watchdog ends it and prints where it was) is a finding too.

`make fuzz FUZZ_SOURCE=containers` (or `classes`) runs it through fuzz.py; alone:
    fuzz_containers.py [--build DIR] [--minutes M] [--seed S] [--machines A,B] [--out DIR]
                       [--classes]
"""

import argparse
import json
import os
import pathlib
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent
# A step that has not ended after this long hangs: every step is a few container operations.
HANG_SECONDS = 120


def child(name, deadline, seed, out_dir, module="container_machines"):
    """Runs machine `name` of `module` until `deadline`; prints its counts as one line of
    JSON."""
    import faulthandler
    import importlib
    import random

    sys.path.insert(0, str(ROOT / "tests"))
    from hypothesis import HealthCheck, settings

    machines = importlib.import_module(module)

    machine = next(m for m in machines.MACHINES if m.__name__ == name)
    counts = {"examples": 0, "steps": 0, "differences": 0}
    step = machine.step

    def counted_step(self, code):
        counts["steps"] += 1
        faulthandler.dump_traceback_later(HANG_SECONDS, exit=True)
        return step(self, code)

    machine.step = counted_step
    make = machine.__init__

    def counted_init(self):
        counts["examples"] += 1
        make(self)

    machine.__init__ = counted_init
    # The resumptions the snapshot refused that another change of it fixes (class_machines'
    # SNAPSHOT_FAULTS): counted, not findings.
    counts["resumptions refused"] = 0
    teardown = machine.teardown

    def counted_teardown(self):
        counts["resumptions refused"] += getattr(self, "snapshot_faults", 0)
        teardown(self)

    machine.teardown = counted_teardown
    rng = random.Random(seed)
    runs = settings(max_examples=20, stateful_step_count=100, database=None, deadline=None,
                    suppress_health_check=list(HealthCheck), print_blob=True)
    print(json.dumps(counts), flush=True)
    while time.time() < deadline:
        # The machine's own seed for each batch: a batch that differs is run again by it.
        batch_seed = rng.randrange(2**32)
        try:
            run_with_seed(machine, runs, batch_seed)
        except Exception as e:  # a difference, shrunk by Hypothesis
            counts["differences"] += 1
            out_dir.mkdir(parents=True, exist_ok=True)
            (out_dir / f"containers-{name}-{batch_seed}.txt").write_text(str(e), encoding="utf-8")
        # The counts so far after each batch: the last line is the run's.
        print(json.dumps(counts), flush=True)
    faulthandler.cancel_dump_traceback_later()


def run_with_seed(machine, runs, batch_seed):
    from hypothesis import seed
    from hypothesis.stateful import run_state_machine_as_test

    @seed(batch_seed)
    def run():
        run_state_machine_as_test(machine, settings=runs)

    run()


def fuzz(prelude, seed, deadline, out_dir, machines=None, log=print, module="container_machines"):
    """Runs the machines of `module` side by side until `deadline`: the examples run and the
    findings as (kind, machine, detail)."""
    import importlib

    sys.path.insert(0, str(ROOT / "tests"))
    names = machines or [m.__name__ for m in importlib.import_module(module).MACHINES]
    code = (f"import sys, pathlib\n{prelude}\nsys.path.insert(0, {str(ROOT / 'scripts')!r})\n"
            "import fuzz_containers\n"
            "fuzz_containers.child(sys.argv[1], float(sys.argv[2]), int(sys.argv[3]), "
            f"pathlib.Path(sys.argv[4]), {module!r})\n")
    # The host hashes strs as the sandbox does, CPython's under PYTHONHASHSEED=0: where they sit
    # in a table decides which key a search compares first.
    env = dict(os.environ, PYTHONHASHSEED="0")
    # Each worker writes to files of its own: read one by one through pipes, the others would
    # block once their pipe filled with the counts they print after each batch.
    outputs = {name: (tempfile.TemporaryFile("w+"), tempfile.TemporaryFile("w+")) for name in names}
    workers = {name: subprocess.Popen(
        [sys.executable, "-c", code, name, str(deadline), str(seed + i), str(out_dir)],
        stdout=outputs[name][0], stderr=outputs[name][1], text=True, env=env)
        for i, name in enumerate(names)}
    findings = []
    tried = 0
    for name, worker in workers.items():
        worker.wait()
        for f in outputs[name]:
            f.seek(0)
        out, err = (f.read() for f in outputs[name])
        lines = out.strip().splitlines()
        if worker.returncode != 0 or not lines:
            kind = "hang" if "Timeout" in err else "crash"
            findings.append((kind, name, err[-4000:]))
            log(f"{name}: {kind} (exit {worker.returncode})\n{err[-4000:]}")
            continue
        counts = json.loads(lines[-1])
        tried += counts["examples"]
        log(f"{name}: {counts['examples']} histories, {counts['steps']} steps, "
            f"{counts['differences']} differing, {counts['resumptions refused']} resumptions "
            "refused")
        if counts["differences"]:
            findings.append(("differs", name, f"see {out_dir}/containers-{name}-*.txt"))
    return tried, findings


def main():
    sys.path.insert(0, str(ROOT / "scripts"))
    from fuzz_runs import sandbox_prelude

    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default=None)
    ap.add_argument("--minutes", type=float, default=60)
    ap.add_argument("--seed", type=int, default=0)
    ap.add_argument("--machines", default=None, help="comma-separated machine names")
    ap.add_argument("--out", default="build/fuzz")
    ap.add_argument("--classes", action="store_true",
                    help="the machines of classes, deque iterators and sets")
    args = ap.parse_args()
    start = time.time()
    tried, findings = fuzz(sandbox_prelude(args.build), args.seed,
                           start + args.minutes * 60, pathlib.Path(args.out),
                           args.machines.split(",") if args.machines else None,
                           log=lambda s: print(s, flush=True),
                           module="class_machines" if args.classes else "container_machines")
    print(f"{tried} histories in {time.time() - start:.0f}s; findings: {len(findings) or 'none'}")
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())

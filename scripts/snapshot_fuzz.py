"""Round-trip fuzzer of the state snapshot.

Generates random states (functions with closures and decorators, functools.wraps, partial and
lru_cache, classes with private names, instances sharing containers or holding themselves,
cells shared between functions and classes, special floats, containers nested to the depth
limit, exceptions with cause, context and notes, coroutines that never ran), exports each, imports it into a fresh Interpreter and compares every
variable by behaviour: its repr, calls on fixed arguments and which names are one object. A
state that cannot be exported must fail at export naming a variable.

Usage: snapshot_fuzz.py [--minutes M] [--seed S] [--build BUILD_DIR]
"""

import argparse
import difflib
import os
import pathlib
import random
import sys
import time


def load_quorvane(build):
    if build:
        sys.meta_path[:] = [f for f in sys.meta_path
                            if not type(f).__name__.startswith("ScikitBuild")]
        sys.path.insert(0, str(pathlib.Path(build).resolve() / "pkg"))
    import quorvane
    return quorvane


FLOATS = ["float('nan')", "float('inf')", "-float('inf')", "-0.0", "0.1", "1e308", "5e-324"]
SCALARS = ["1", "-7", "2**70", "'s'", "'é\\n'", "b'\\x00'", "None", "True", "(1, 'a')",
           "frozenset({1, 2})", "decimal.Decimal('-0')", "decimal.Decimal('NaN')",
           "complex(float('nan'), -0.0)", "fractions.Fraction(1, 3)", "range(3)"] + FLOATS
STRING_BODIES = [
    'return """a\nb""" + str({v})',
    "return f'''{{{v}}}\n{{{v}!r}}'''",
    "return ({v} +\\\n        1)",
    "return b'''x\n\ty''' * 2, {v}",
    "s = '''\n\tkeep {{}}\n'''\n        return s.format({v})",
]


class Gen:
    """Writes one program; `names` collects the variables to compare, `calls` the expressions
    that call them on fixed arguments."""

    def __init__(self, rng):
        self.rng = rng
        self.lines = ["import functools, decimal, fractions"]
        self.names = []
        self.calls = []
        self.n = 0

    def fresh(self, stem):
        self.n += 1
        return f"{stem}{self.n}"

    def scalar(self):
        return self.rng.choice(SCALARS)

    def container(self, depth=0):
        r = self.rng.random()
        if depth > 2 or r < 0.3:
            return self.scalar()
        if r < 0.5:
            return "[" + ", ".join(self.container(depth + 1) for _ in range(3)) + "]"
        if r < 0.7:
            keys = [self.rng.choice(["1", "'k'", "(2, 3)"] + FLOATS) for _ in range(2)]
            return "{" + ", ".join(f"{k}: {self.container(depth + 1)}" for k in keys) + "}"
        if r < 0.85:
            return "{" + ", ".join(self.rng.choice(FLOATS + ["1", "'x'"]) for _ in range(3)) + "}"
        return "(" + self.container(depth + 1) + ",)"

    def add(self, *lines):
        self.lines.extend(lines)

    def closure(self):
        v = self.fresh("mk")
        body = self.rng.choice(STRING_BODIES).format(v="n")
        self.add(f"def {v}(n):", "    def h():", f"        {body}", "    return h",
                 f"{v}_h = {v}({self.scalar()})")
        self.names.append(f"{v}_h")
        self.calls.append(f"{v}_h()")

    def decorated(self):
        v = self.fresh("dec")
        wraps = self.rng.random() < 0.5
        self.add(f"def {v}(f):")
        if wraps:
            self.add("    @functools.wraps(f)")
        self.add("    def wrapper(*a, **k):", "        return ('w', f(*a, **k))", "    return wrapper",
                 f"@{v}", f"def {v}_g(x, y=2):", f"    '''doc {v}'''", "    return [x, y]")
        self.names.append(f"{v}_g")
        self.calls += [f"{v}_g(1)", f"{v}_g.__name__", f"{v}_g.__doc__"]
        if self.rng.random() < 0.5:
            self.add(f"{v}_alias = {v}_g")
            self.names.append(f"{v}_alias")
            self.calls.append(f"{v}_alias is {v}_g")
        if self.rng.random() < 0.4:
            self.add(f"{v}_p = functools.partial({v}_g, y={self.scalar()})")
            self.names.append(f"{v}_p")
            self.calls.append(f"{v}_p(3)")
        if self.rng.random() < 0.4:
            self.add("@functools.lru_cache(maxsize=4)", f"def {v}_c(n):", "    return n * 2",
                     f"{v}_c(2)")
            self.names.append(f"{v}_c")
            self.calls += [f"{v}_c(2)", f"{v}_c(5)"]

    def hashed(self):
        v = self.fresh("Hk")
        self.add(f"class {v}:", "    def __init__(self, k):", "        self.k = k",
                 "    def __hash__(self):", "        return hash(self.k) ^ 5",
                 "    def __eq__(self, o):", f"        return isinstance(o, {v}) and o.k == self.k",
                 f"{v}_one = {v}({self.rng.choice(['1', repr('a'), '(1, 2)', '-0.0'])})",
                 f"{v}_set = {{{v}_one, ({v}(2), 3), frozenset({{{v}(4)}})}}",
                 f"{v}_map = {{{v}_one: 1, ({v}(5),): 2}}")
        self.names += [f"{v}_one", f"{v}_set", f"{v}_map"]
        self.calls += [f"{v}({v}_one.k) in {v}_set", f"({v}(2), 3) in {v}_set",
                       f"{v}_map[{v}({v}_one.k)]", f"{v}_map[({v}(5),)]",
                       f"[x is {v}_one for x in {v}_map]"]

    def class_shared(self):
        v = self.fresh("R")
        self.add(f"class {v}:", f"    items = [{self.container()}]", "    default = None",
                 "    def add(self, x, into=items):", "        into.append(x)",
                 "        return len(into)",
                 f"{v}.default = {v}()", f"{v}_alias = {v}.items", f"{v}_cfg = {v}.default")
        self.names += [f"{v}_alias", f"{v}_cfg"]
        self.calls += [f"({v}_cfg.add(1), {v}.items, {v}_alias is {v}.items, "
                       f"{v}_cfg is {v}.default)"]

    def coroutines(self):
        v = self.fresh("co")
        self.add(f"async def {v}(x, *rest, k={self.scalar()}):", "    return [x, rest, k]",
                 f"{v}_c = {v}({self.scalar()}, 1, k=[2])")
        self.calls.append(f"{v}_c.send(None)")

    def cycles(self):
        v = self.fresh("Node")
        self.add(f"class {v}:", "    def __init__(self, parent):", "        self.parent = parent",
                 "        self.kids = []", "        self.index = {}",
                 f"{v}_root = {v}(None)",
                 f"for _ in range({self.rng.randrange(4)}):",
                 f"    kid = {v}({v}_root)", f"    {v}_root.kids.append(kid)",
                 f"    {v}_root.index[len({v}_root.kids)] = kid",
                 f"{v}_loop = [{self.scalar()}]", f"{v}_loop.append({v}_loop)",
                 f"{v}_root.index['loop'] = {v}_loop")
        self.names += [f"{v}_root", f"{v}_loop"]
        self.calls += [f"[k.parent is {v}_root for k in {v}_root.kids]", f"{v}_loop",
                       f"{v}_root.index['loop'] is {v}_loop",
                       f"[{v}_root.index[i + 1] is k for i, k in enumerate({v}_root.kids)]"]

    def lambdas(self):
        v = self.fresh("lam")
        self.add(f"def {v}(k):", f"    return lambda x, y={self.scalar()}: (x, y, k)",
                 f"{v}_f = {v}({self.scalar()})", f"{v}_top = lambda z: [z, {v}_f(z)]")
        self.names += [f"{v}_f", f"{v}_top"]
        self.calls += [f"{v}_f(1)", f"{v}_top(2)"]

    def methods(self):
        v = self.fresh("M")
        self.add("def trace(f):", "    @functools.wraps(f)", "    def w(self, *a):",
                 "        return ('t', f(self, *a))", "    return w",
                 f"class {v}Base:", "    def who(self):", "        return 'base'",
                 f"class {v}({v}Base):", "    @trace", "    def who(self):",
                 "        return super().who() + '!'", "    @staticmethod",
                 "    def s(a=[1]):", "        return a", "    @classmethod",
                 "    def c(cls):", "        return cls.__name__",
                 f"{v}_o = {v}()", f"{v}_bound = {v}_o.who")
        self.names += [f"{v}_o", f"{v}_bound"]
        self.calls += [f"{v}_o.who()", f"{v}_bound()", f"{v}.s()", f"{v}.c()",
                       f"{v}.who.__name__"]

    def cells(self):
        v = self.fresh("cell")
        start = self.scalar() if self.rng.random() < 0.3 else "0"
        self.add(f"def {v}():", f"    n = {start}", "    def inc():", "        nonlocal n",
                 "        n = (n, 1) if not isinstance(n, int) else n + 1",
                 "    def get():", "        return n", "    class Box:",
                 "        def peek(self):", "            return n",
                 "    return inc, get, Box",
                 f"{v}_inc, {v}_get, {v}_Box = {v}()")
        if self.rng.random() < 0.5:
            self.add(f"{v}_inc()")
        self.names += [f"{v}_inc", f"{v}_get"]
        self.calls.append(f"({v}_inc(), {v}_get(), {v}_Box().peek())")

    def classes(self):
        v = self.fresh("K")
        self.add(f"class {v}:", "    __rate = 3", "    def __init__(self, items):",
                 "        self.__x = 1", "        self.items = items",
                 "    def get(self):", f"        return self.__x + {v}.__rate, self.items",
                 "    def maker(self):", "        __local = 2", "        def inner():",
                 "            return __local + self.__x", "        return inner",
                 "    @property", "    def twice(self):", "        return self.__x * 2")
        shared = self.fresh("shared")
        self.add(f"{shared} = [{self.container()}]",
                 f"{v}_a = {v}([{shared}])", f"{v}_b = {v}([{shared}])",
                 f"{v}_inner = {v}_a.maker()")
        self.names += [f"{v}_a", f"{v}_b", shared, f"{v}_inner"]
        self.calls += [f"{v}_a.get()", f"{v}_inner()", f"{v}_a.twice",
                       f"{v}_a.items[0] is {v}_b.items[0]", f"sorted(vars({v}_a))"]

    def exceptions(self):
        v = self.fresh("err")
        kind = self.rng.randrange(3)
        inner = self.rng.choice(["1 / 0", "{}['k']", "int('x')"])
        raise_line = ["raise ValueError('v') from e", "raise TypeError('t')",
                      "raise RuntimeError('r') from None"][kind]
        self.add("try:", "    try:", f"        {inner}", "    except Exception as e:",
                 f"        {raise_line}", "except Exception as x:")
        if self.rng.random() < 0.6:
            self.add("    x.add_note('note')")
        self.add(f"    {v} = x")
        self.names.append(v)
        self.calls.append(f"(repr({v}.__cause__), repr({v}.__context__), "
                          f"{v}.__suppress_context__, getattr({v}, '__notes__', None))")

    def nested(self):
        v = self.fresh("deep")
        depth = self.rng.choice([1, 30, 61, 62])
        self.add(f"{v} = []", f"for _ in range({depth}): {v} = [{v}]")
        self.names.append(v)

    def doubling(self):
        v = self.fresh("dbl")
        self.add(f"{v} = [1]", f"for _ in range({self.rng.randrange(5, 31)}): {v} = [{v}, {v}]")
        self.calls.append(f"({v}[0] is {v}[1], len({v}))")

    def plain(self):
        v = self.fresh("v")
        self.add(f"{v} = {self.container()}")
        self.names.append(v)

    def program(self):
        makers = [self.closure, self.decorated, self.cells, self.classes, self.exceptions,
                  self.nested, self.doubling, self.plain, self.lambdas, self.methods,
                  self.hashed, self.class_shared, self.coroutines, self.cycles]
        for _ in range(self.rng.randint(1, 6)):
            self.rng.choice(makers)()
        return "\n".join(self.lines) + "\n"

    def probe(self):
        """Prints each variable's repr and each call's result, then which names are one
        object."""
        lines = []
        for e in [f"repr({n})" for n in self.names] + self.calls:
            lines += ["try:", f"    print(repr({e}))", "except Exception as exc:",
                      "    print(type(exc).__name__, exc)"]
        names = ", ".join(self.names)
        # Identity of immutable values is the compiler's business (constants are shared).
        lines += [f"_names = [a for a in [{names}] if not isinstance(a, (tuple, str, bytes, int,"
                  " float, complex, frozenset, range, type(None), decimal.Decimal,"
                  " fractions.Fraction))]",
                  "print([[i for i, b in enumerate(_names) if b is a] for a in _names])"]
        return "\n".join(lines) + "\n"


def check_one(quorvane, rng):
    """Returns a description of a difference, or None."""
    gen = Gen(rng)
    code = gen.program()
    source = quorvane.Interpreter()
    result = source.execute(code)
    if result.error is not None:
        return f"program failed: {result.error}\n{code}"
    try:
        blob = source.export_state()
    except quorvane.SandboxRuntimeError as e:
        if "variable '" not in str(e):
            return f"export refusal names no variable: {e}\n{code}"
        return None
    target = quorvane.Interpreter()
    try:
        target.import_state(blob)
    except Exception as e:  # every exported state must import
        return f"import failed: {type(e).__name__}: {e}\n{code}"
    probe = gen.probe()
    want = source.execute(probe)
    got = target.execute(probe)
    if (want.stdout, str(want.error)) != (got.stdout, str(got.error)):
        lines = difflib.unified_diff(f"{want.stdout}{want.error}".splitlines(),
                                     f"{got.stdout}{got.error}".splitlines(), "before", "after",
                                     lineterm="")
        return f"difference\n{code}--- probe\n{probe}" + "\n".join(lines)
    return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--minutes", type=float, default=1.0)
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--build", default=os.environ.get("QUORVANE_BUILD_DIR"))
    args = parser.parse_args()
    quorvane = load_quorvane(args.build)
    seed = args.seed if args.seed is not None else random.randrange(2**32)
    rng = random.Random(seed)
    deadline = time.monotonic() + args.minutes * 60
    states = failures = 0
    while time.monotonic() < deadline:
        states += 1
        problem = check_one(quorvane, rng)
        if problem:
            failures += 1
            print(f"--- state {states} (seed {seed})\n{problem}", flush=True)
    print(f"seed {seed}: {states} states, {failures} differences")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

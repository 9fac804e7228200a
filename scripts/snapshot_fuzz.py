"""Round-trip fuzzer of the state snapshot.

Generates random states (functions with closures and decorators, functools.wraps, partial and
lru_cache, classes with private names, instances sharing containers or holding themselves,
cells shared between functions and classes, special floats, containers nested to the depth
limit, exceptions with cause, context and notes, coroutines that never ran), exports each, imports it into a fresh Interpreter and compares every
variable by behaviour: its repr, calls on fixed arguments and which names are one object. A
state that cannot be exported must fail at export naming a variable.

With --chains it runs chained resumes instead: random runs of 10 to 50 steps, each step in a
fresh Interpreter imported from the blob of the step before, against one uninterrupted
Interpreter, comparing every step's output (see `check_chain`). Chain steps also make values at
their types' extremes, sets after discards and pops, dicts after deletes, mappings with hostile
keys (hashes that changed, NaNs), shared and cyclic structures, and print which tracked names
and items are one object and the order of every tracked mapping and set.

Usage: snapshot_fuzz.py [--minutes M] [--seed S] [--build BUILD_DIR] [--chains]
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


# ---- chained resumes ----
#
# A chain is a run of steps; each step runs in a fresh Interpreter imported from the blob the
# previous step exported, and in one Interpreter that runs every step. Steps define things
# (closures, decorated functions, classes, dataclasses, enums, generator functions, zones)
# and later steps use them: call them, make new functions with them, change their state.

CHAIN_HEADER = ("import functools, contextlib, dataclasses, enum, random, decimal, calendar, "
                "datetime, fractions, math, struct")

# Values at their types' extremes, huge and tiny: each an expression that makes a new object.
EXTREMES = [
    "2**63 - 1", "-2**63", "2**63", "-2**64 - 1", "2**200", "-(10**300)", "0", "-1",
    "1.7976931348623157e308", "-5e-324", "2.2250738585072014e-308", "-0.0", "float('inf')",
    "-float('inf')", "float('nan')", "-float('nan')", "math.nan",
    "struct.unpack('<d', b'\\x01\\x00\\x00\\x00\\x00\\x00\\xf8\\x7f')[0]",
    "datetime.timedelta.max", "datetime.timedelta.min", "datetime.timedelta.resolution",
    "-datetime.timedelta.resolution", "datetime.timedelta(microseconds=2**63)",
    "datetime.timedelta(days=-1, microseconds=1)",
    "datetime.date.min", "datetime.date.max", "datetime.time.min", "datetime.time.max",
    "datetime.time(23, 59, 59, 999999, fold=1)", "datetime.time(0, tzinfo=datetime.timezone.max)",
    "datetime.datetime.min", "datetime.datetime.max",
    "datetime.datetime.max.replace(tzinfo=datetime.timezone.min)",
    "datetime.datetime(2000, 1, 1, fold=1)",
    "datetime.datetime(1, 1, 1, tzinfo=datetime.timezone(datetime.timedelta(microseconds=-1)))",
    "datetime.timezone(datetime.timedelta(hours=23, minutes=59), 'far')",
    "decimal.Decimal('9e999999999999999999')", "decimal.Decimal('-1e-999999999999999999')",
    "decimal.Decimal('NaN123')", "decimal.Decimal('-sNaN')", "decimal.Decimal('-0E+7')",
    "decimal.Decimal('Infinity')", "decimal.Decimal('1' * 80)", "decimal.Decimal('1e-1000')",
    "fractions.Fraction(10**200, 3**300)", "fractions.Fraction(-1, 2**100)", "fractions.Fraction(0)",
    "complex(-0.0, float('inf'))", "complex(float('nan'), -0.0)",
    "complex(1.7976931348623157e308, -5e-324)", "-0j",
    "'x' * 50", "'\\U0010ffff\\ud800'", "b'\\xff' * 40", "bytearray(b'\\x00\\x80')",
    "range(-2**62, 2**62, 2**61)", "range(0)", "slice(2**70, None, -1)", "(2**70, 'k')",
    "frozenset({2**65, 'f'})", "[2**64]", "{'k': -0.0}",
]
# Dict keys and set items that are tuples or frozensets are written out in full, so an import
# never compares two large graphs built of shared parts: they come back equal, not identical.
# The probes compare the identity of every other key.
KEY_IDENTITY = ("def _key(k):\n    return object() if isinstance(k, (tuple, frozenset)) else k")
# Hashable extremes for keys and set items, NaNs among them.
KEY_EXTREMES = [e for e in EXTREMES
                if not e.startswith(("bytearray", "slice", "[", "{", "decimal.Decimal('-sNaN"))]


class ChainGen:
    """Writes the steps of one chain. `uses` holds, for what earlier steps defined, the lines
    a later step may run on it; each use prints what it computes."""

    def __init__(self, rng):
        self.rng = rng
        self.n = 0
        self.uses = []
        self.tracked = []

    def fresh(self, stem):
        self.n += 1
        return f"{stem}{self.n}"

    def scalar(self):
        return self.rng.choice(["1", "-7", "2**70", "'s'", "None", "(1, 'a')", "[2, 3]",
                                "decimal.Decimal('1.50')", "0.5", "frozenset({4})"])

    def later(self, *lines, then=()):
        """Lines a later step may run; `then` the lines of further steps, each after the one
        before, that use what these lines made."""
        self.uses.append((lines, tuple(then)))

    def factory(self):
        v = self.fresh("mk")
        self.later(f"{v}_g = {v}({self.scalar()})", f"print({v}_g(1), {v}_g.__qualname__)",
                   then=[(f"print({v}_g(2, y=3), {v}_g.__name__)", f"{v}_alias = {v}_g"),
                         (f"print({v}_alias(4), {v}_alias is {v}_g)",)])
        self.later(f"{v}_h = {v}({v}({self.scalar()}))",
                   f"print({v}_h(5)[1](6), {v}_h.__defaults__[0](7), {v}_h.__kwdefaults__['z'][0](8))")
        self.later(f"{v}_first(2)", f"print({v}_first(3, y=4, z=5), {v}_first.__name__)")
        return [f"def {v}(k):", "    def f(x, y=k, *, z=[k]):", "        return (x, y, k, z)",
                "    return f", f"{v}_first = {v}({self.scalar()})", f"print({v}_first(0))"]

    def decorators(self):
        v = self.fresh("deco")
        self.later("@" + v, f"def {v}_f(a, b=2):", "    '''doc'''", "    return a * b",
                   then=[(f"print({v}_f(3), {v}_f.__name__, {v}_f.__doc__, {v}_f.__wrapped__(1))",
                          f"{v}_ff = {v}({v}_f)"),
                         (f"print({v}_ff(2, b=5), {v}_ff.__name__, {v}_ff.__wrapped__(1))",)])
        self.later(f"{v}_p = functools.partial({v}, lambda *a: sum(a))",
                   then=[(f"print({v}_p()(1, 2), {v}_p.args == ())", f"{v}_q = {v}_p()"),
                         (f"print({v}_q(3, 4))",)])
        self.later("@functools.lru_cache(maxsize=4)", f"@{v}", f"def {v}_c(n):",
                   "    return [n] * 2", f"print({v}_c(2))",
                   then=[(f"print({v}_c(2) is {v}_c(2), {v}_c(3), {v}_c.cache_info())",)])
        self.later("@contextlib.contextmanager", f"def {v}_m(tag):", "    yield [tag]",
                   "    print('left', tag)",
                   then=[(f"with {v}_m('{v}') as got:", "    print(got)")])
        self.later("@functools.singledispatch", f"@{v}", f"def {v}_s(x):", "    return 'obj'",
                   then=[(f"@{v}_s.register(int)", "def _(x):", "    return 'int'"),
                         (f"@{v}_s.register(str)", f"@{v}", "def _(x):", "    return 'str'"),
                         (f"print({v}_s(1), {v}_s('a'), {v}_s(1.5))",)])
        self.later(f"class {v}_P:", "    def __init__(self):", "        self._x = 0",
                   "    @property", f"    @{v}", "    def x(self):", "        return self._x",
                   "    @x.setter", "    def x(self, v):", "        self._x = v",
                   f"{v}_po = {v}_P()",
                   then=[(f"{v}_po.x = 5", f"print({v}_po.x, vars({v}_po))"),
                         (f"print({v}_po.x, {v}_P.x.fget.__name__)",)])
        return [f"def {v}(f):", "    @functools.wraps(f)", "    def w(*a, **k):",
                "        return ('w', f(*a, **k))", "    return w"]

    def classes(self):
        v = self.fresh("K")
        names = ["b", "a", "zz", "c", "m"]
        self.rng.shuffle(names)
        self.later(f"{v}_n = {v}({self.scalar()})", f"print(vars({v}_n), {v}_n.twice)")
        self.later(*[f"{v}_o.{n} = {self.scalar()}" for n in names[:2]],
                   f"print(list(vars({v}_o)), {v}.count, {v}_o.bump())")
        self.later(*[f"{v}_o.{n} = {i}" for i, n in enumerate(names[2:])],
                   f"{v}.count += 1", f"print(vars({v}_o), {v}_o.bump(), {v}.count)")
        self.later(f"del {v}_o.v", f"{v}_o.v = 'back'", f"print(list(vars({v}_o)))")
        return [f"class {v}:", "    count = 0", "    def __init__(self, v):", "        self.v = v",
                "        self.log = []", "    @property", "    def twice(self):",
                "        return (self.v, self.v)", "    def bump(self):",
                "        self.log.append(len(self.log))", "        return list(self.log)",
                f"{v}_o = {v}({self.scalar()})", f"{v}_o.{names[-1]}x = 1",
                f"print(vars({v}_o))"]

    def dataclasses(self):
        v = self.fresh("D")
        self.later(f"{v}_x = {v}(1)", f"{v}_x.items.append({v}(0))",
                   then=[(f"print({v}_x, {v}_x == {v}(1), {v}_x < {v}(2, 'b'))",
                          f"{v}_x.tag = 'changed'"),
                         (f"print({v}_x, dataclasses.fields({v}_x)[1].name)",)])
        self.later(f"print(dataclasses.replace({v}(3), tag='z'), dataclasses.asdict({v}(4)))")
        self.later(f"print(sorted([{v}(2), {v}(1, 'q')]), {v}(5).items)")
        return ["@dataclasses.dataclass(order=True)", f"class {v}:", "    n: int",
                "    tag: str = 'a'", "    items: list = dataclasses.field(default_factory=list)"]

    def enums(self):
        v = self.fresh("E")
        self.later(f"print(list({v}), {v}.B, {v}(2), {v}['C'].value, {v}.B is {v}(2))")
        self.later(f"{v}_m = {v}.C", f"{v}_map = {{{v}.A: 1, {v}_m: [{v}.B]}}",
                   then=[(f"print({v}_m, {v}_m.name, {v}_m in {v}, {v}_map[{v}.C], {v}_m is {v}.C)",)])
        return [f"class {v}(enum.Enum):", "    A = 1", "    B = 2", "    C = 'c'"]

    def generators(self):
        # A generator object itself does not outlive its run suspended (the run closes it) nor
        # an export (its frame is not in the blob): what crosses the steps is its results.
        v = self.fresh("gen")
        self.later(f"{v}_r = list({v}(4))", f"print({v}_r, sum({v}(3)))",
                   then=[(f"print({v}_r, {v}_r is {v}_r)",)])
        self.later(f"{v}_it = {v}(5)", f"print(next({v}_it), list({v}_it), list({v}_it))")
        return [f"def {v}(n):", "    for i in range(n):", "        yield i * i"]

    def pending(self):
        v = self.fresh("res")
        self.later(f"print({v})")
        self.later(f"{v}['more'] = [p(a=9, b=k) for k in range(2)]",
                   f"{v}_box.append(p(a=1, b=2))")
        self.later(f"print({v}, {v}_box)")
        return [f"{v} = {{'list': [p(a=k, b=1) for k in range(3)], 'one': p(a=0, b=0)}}",
                f"{v}_box = [p(a=5, b=5)]"]

    def library_state(self):
        return self.rng.choice([
            [f"random.seed({self.rng.randrange(100)})", "print(random.random())"],
            ["print(random.random(), random.randrange(10), random.gauss(0, 1))"],
            ["xs = list(range(8))", "random.shuffle(xs)", "print(xs, random.choice('abc'))"],
            [f"decimal.getcontext().prec = {self.rng.randint(2, 30)}",
             "print(decimal.Decimal(1) / 7)"],
            ["print(decimal.Decimal(2).sqrt(), decimal.getcontext().prec)"],
            ["decimal.getcontext().rounding = decimal.ROUND_DOWN", "print(decimal.Decimal(2) / 3)"],
            [f"calendar.setfirstweekday({self.rng.randrange(7)})",
             "print(calendar.firstweekday(), calendar.weekheader(2))"],
            ["print(calendar.firstweekday(), calendar.monthcalendar(2024, 2)[0])"],
        ])

    def zones(self):
        v = self.fresh("Z")
        self.later(f"{v}_d = datetime.datetime(2024, {self.rng.randint(1, 12)}, 3, 4, "
                   f"tzinfo={v}({self.rng.randint(-12, 12)}))",
                   then=[(f"print({v}_d, {v}_d.utcoffset(), {v}_d.tzname(), "
                          f"{v}_d.astimezone(datetime.timezone.utc))",
                          f"{v}_later = {v}_d + datetime.timedelta(days=40)"),
                         (f"print({v}_later, {v}_later - {v}_d, {v}_later.tzinfo.h)",)])
        self.later(f"{v}_t = datetime.time(5, 6, tzinfo={v}(1))",
                   then=[(f"print({v}_t, {v}_t.utcoffset(), {v}_t.isoformat())",)])
        return [f"class {v}(datetime.tzinfo):", "    def __init__(self, h):", "        self.h = h",
                "    def utcoffset(self, d):", "        return datetime.timedelta(hours=self.h)",
                "    def tzname(self, d):", f"        return '{v}' + str(self.h)",
                "    def dst(self, d):", "        return datetime.timedelta(0)"]

    def track(self, *exprs):
        """Names and items whose identity relations and orders the probes compare."""
        self.tracked.extend(exprs)

    def probe(self):
        """Prints, for every tracked name or item, the indexes of those that are the same
        object, then the order of each tracked mapping and set."""
        lines = ["_t = []"]
        for e in self.tracked:
            lines += ["try:", f"    _t.append({e})", "except Exception:", "    _t.append(object())"]
        lines += ["print([[j for j, b in enumerate(_t) if b is a] for a in _t])",
                  "print([list(x) if isinstance(x, (set, frozenset, dict)) else type(x).__name__"
                  " for x in _t])"]
        return lines

    def extremes(self):
        v = self.fresh("x")
        picks = [self.rng.choice(EXTREMES) for _ in range(self.rng.randint(2, 6))]
        keys = [self.rng.choice(KEY_EXTREMES) for _ in range(self.rng.randint(1, 4))]
        names = [f"{v}_{i}" for i in range(len(picks))]
        knames = [f"{v}_k{i}" for i in range(len(keys))]
        lines = [f"{n} = {e}" for n, e in zip(names + knames, picks + keys)]
        held = [self.rng.choice(names + knames) for _ in range(self.rng.randint(2, 6))]
        lines += [f"{v}_held = [{', '.join(held)}]",
                  f"{v}_map = {{{', '.join(f'{k}: {self.rng.choice(names)}' for k in knames)}}}",
                  f"{v}_set = {{{', '.join(knames)}}}",
                  f"print(repr({v}_held), repr({v}_map), len({v}_set))"]
        self.track(*names, *knames, *(f"{v}_held[{i}]" for i in range(len(held))),
                   f"{v}_map", f"{v}_set", f"_key(list({v}_map)[0])", f"list({v}_map.values())[0]")
        self.later(f"print([{v}_map.get(k, 'missing') is {v}_map[k] for k in {v}_held if k in {v}_map])",
                   f"print(repr({v}_held), [x in {v}_set for x in {v}_held], sorted(map(repr, {v}_set)))",
                   then=[(f"{v}_set.discard({knames[0]})", f"{v}_set.add({self.rng.choice(KEY_EXTREMES)})",
                          f"{v}_map[{v}_held[0]] = {v}_held[-1]", f"print({v}_map, len({v}_set))"),
                         (f"print([_key(k) is {knames[0]} for k in {v}_map], {v}_set == {v}_set)",)])
        self.later(f"print([str(x) for x in {v}_held], [type(x).__name__ for x in {v}_held])")
        return lines

    def sets_after_discards(self):
        v = self.fresh("s")
        kind = self.rng.randrange(4)
        n = self.rng.choice([9, 20, 100, 1000, 5000])
        make = ["set(range({n}))", "set(str(i) for i in range({n}))",
                "set(i * 2**60 for i in range({n}))", "{{i * 8 for i in range({n})}}"][kind]
        lines = [f"{v} = {make.format(n=n)}",
                 f"for _i in list({v})[::{self.rng.randint(2, 5)}]: {v}.discard(_i)"]
        if self.rng.random() < 0.5:
            lines.append(f"for _ in range({self.rng.randint(1, 5)}): {v}.pop()")
        if self.rng.random() < 0.3:
            lines.append(f"{v}_f = frozenset({v})")
            self.later(f"print(list({v}_f)[:20], list({v}_f | {{-1, -9}})[:20])")
        lines.append(f"print(len({v}), list({v})[:20])")
        added = ", ".join(str(self.rng.randrange(-50, 10**6)) for _ in range(5))
        self.later(f"for _x in [{added}]: {v}.add(_x)", f"print(list({v})[:30], {v}.pop())",
                   then=[(f"{v}.discard({v}.pop())", f"{v} |= {{{added}, 'n'}}",
                          f"print(list({v})[-30:])")])
        self.track(v)
        return lines

    def dicts_after_deletes(self):
        v = self.fresh("d")
        n = self.rng.choice([5, 30, 300])
        lines = [f"{v} = {{k: str(k) for k in range({n})}}",
                 f"for _k in range(0, {n}, {self.rng.randint(2, 4)}): del {v}[_k]",
                 f"{v}[{n // 2}] = 'back'", f"{v}.pop({n - 1}, None)",
                 f"print(list({v})[:20], len({v}))"]
        self.later(f"{v}['new'] = 1", f"{v}[0] = 'zero'", f"print(list({v})[-5:], {v}.popitem())",
                   then=[(f"del {v}['new']", f"print(list({v}.items())[-5:])")])
        self.track(v, f"{v}.get('new')")
        return lines

    def hostile_keys(self):
        v = self.fresh("H")
        lines = [f"class {v}:", "    def __init__(self, h):", "        self.h = h",
                 "    def __hash__(self):", "        return self.h",
                 "    def __eq__(self, o):", "        return self is o",
                 "    def __repr__(self):", f"        return '{v}(%r)' % (self.h,)",
                 f"{v}_a, {v}_b, {v}_c = {v}(1), {v}(1), {v}(-2)",
                 f"{v}_map = {{{v}_a: 'a', {v}_b: 'b', {v}_c: 'c', float('nan'): 'n'}}",
                 f"{v}_set = {{{v}_a, {v}_b, {v}_c}}",
                 # A key whose hash changed after it went in: found only by identity then.
                 f"{v}_c.h = 2**61", f"{v}_set.discard({v}_b)",
                 f"print({v}_map, {v}_set)"]
        self.later(f"print({v}_map.get({v}_a), {v}_map.get({v}_c), {v}_c in {v}_set, {v}_a in {v}_set)",
                   then=[(f"{v}_set.add({v}(9))", f"{v}_map[{v}_c] = 'c2'", f"print({v}_map, {v}_set)")])
        self.track(f"{v}_a", f"{v}_b", f"{v}_c", f"{v}_map", f"{v}_set", f"list({v}_map)[2]",
                   f"list({v}_map)[3]")
        return lines

    def shared_cycles(self):
        v = self.fresh("c")
        leaf = self.rng.choice(EXTREMES)
        lines = [f"{v}_leaf = {leaf}", f"{v}_l = [{v}_leaf]", f"{v}_l.append({v}_l)",
                 f"{v}_t = ({v}_l, {v}_leaf)", f"{v}_d = {{'t': {v}_t, 'l': {v}_l}}",
                 f"{v}_d['self'] = {v}_d", f"{v}_pair = [{v}_t, {v}_t, {v}_d]"]
        self.later(f"{v}_l.append(len({v}_l))", f"print(len({v}_t[0]), {v}_d['l'] is {v}_l)",
                   then=[(f"print({v}_pair[0][0] is {v}_pair[2]['self']['l'])",)])
        self.track(f"{v}_leaf", f"{v}_l", f"{v}_l[0]", f"{v}_l[1]", f"{v}_t", f"{v}_t[1]",
                   f"{v}_d", f"{v}_d['self']", f"{v}_pair[0]", f"{v}_pair[1]", f"{v}_d['t']")
        return lines

    def step(self):
        makers = [self.factory, self.decorators, self.classes, self.dataclasses, self.enums,
                  self.generators, self.pending, self.zones, self.library_state, self.extremes,
                  self.sets_after_discards, self.dicts_after_deletes, self.hostile_keys,
                  self.shared_cycles, self.extremes, self.sets_after_discards]
        # Names that begin with "_" are not exported: each step defines its own.
        lines = [CHAIN_HEADER, KEY_IDENTITY]
        if self.uses and self.rng.random() < 0.6:
            for _ in range(min(len(self.uses), self.rng.randint(1, 3))):
                now, then = self.uses.pop(self.rng.randrange(len(self.uses)))
                lines += now
                if then:
                    self.later(*then[0], then=then[1:])
        else:
            lines += self.rng.choice(makers)()
        if self.tracked and self.rng.random() < 0.5:
            lines += self.probe()
        return "\n".join(lines) + "\n"


def chain_tools(quorvane):
    return {"p": quorvane.Tool(lambda a, b: [a, b, a * 10 + b], parallelizable=True)}


def check_chain(quorvane, rng, steps=None):
    """Runs one chain: (a description of its first difference or None, the steps run, whether
    an export refused the state, naming the variable)."""
    gen = ChainGen(rng)
    count = steps if steps is not None else rng.randint(10, 50)
    whole = quorvane.Interpreter(tools=chain_tools(quorvane))
    blob = None
    codes = []
    for i in range(count):
        code = gen.step()
        codes.append(code)
        listing = "\n# ---- step\n".join(codes)
        resumed = quorvane.Interpreter(tools=chain_tools(quorvane))
        if blob is not None:
            try:
                resumed.import_state(blob)
            except Exception as e:  # every exported state must import
                return f"step {i}: import failed: {type(e).__name__}: {e}\n{listing}", i, False
        want = whole.execute(code)
        got = resumed.execute(code)
        if (want.stdout, str(want.error)) != (got.stdout, str(got.error)):
            lines = difflib.unified_diff(f"{want.stdout}{want.error}".splitlines(),
                                         f"{got.stdout}{got.error}".splitlines(), "whole",
                                         "resumed", lineterm="")
            return f"step {i}: difference\n{listing}\n" + "\n".join(lines), i, False
        try:
            blob = resumed.export_state()
        except quorvane.SandboxRuntimeError as e:
            if "variable '" not in str(e):
                return f"step {i}: export refusal names no variable: {e}\n{listing}", i, False
            return None, i + 1, True
    return None, count, False


def chains_main(quorvane, rng, seed, deadline):
    chains = steps = refusals = failures = 0
    while time.monotonic() < deadline:
        chains += 1
        problem, ran, refused = check_chain(quorvane, rng)
        steps += ran
        refusals += refused
        if problem:
            failures += 1
            print(f"--- chain {chains} (seed {seed})\n{problem}", flush=True)
    print(f"seed {seed}: {chains} chains, {steps} steps, {refusals} export refusals, "
          f"{failures} differences")
    return 1 if failures else 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--minutes", type=float, default=1.0)
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--build", default=os.environ.get("QUORVANE_BUILD_DIR"))
    parser.add_argument("--chains", action="store_true",
                        help="chained resumes against one uninterrupted interpreter")
    args = parser.parse_args()
    quorvane = load_quorvane(args.build)
    seed = args.seed if args.seed is not None else random.randrange(2**32)
    rng = random.Random(seed)
    deadline = time.monotonic() + args.minutes * 60
    if args.chains:
        return chains_main(quorvane, rng, seed, deadline)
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

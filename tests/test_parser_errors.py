"""Malformed sources and the SyntaxError `parse` gives for each: its text, line and column
must be CPython 3.11's, stored in `tests/oracle/syntax_errors.json` (`make oracle` writes them
with 3.11's `compile`), so they are checked on any host."""

import json
import os
import pathlib
import subprocess

import pytest

BUILD = pathlib.Path(os.environ.get("QUORVANE_BUILD_DIR", "build/py"))
TOOL = BUILD / "ast_dump"
STORED = pathlib.Path(__file__).parent / "oracle" / "syntax_errors.json"

SYNTAX_ERRORS = [
    # the grammar
    '@dec\n',
    'x = 1_\n',
    'x = 0x\n',
    'x = 012\n',
    '  x = 1\n',
    'if x:\n    a\n        b\n',
    'if x:\npass\n',
    'x = = 1\n',
    'f(a b)\n',
    'x = 1 1.5\n',
    'x = 1 2j\n',
    "x = 1 'a'\n",
    "x = 1 '''a'''\n",
    "x = 1 Rb'a'\n",
    "x = 1 f'a'\n",
    "x = 1 u'a'\n",
    'x = \n',
    'class A:\n    @dec\nx = 1\n',
    'x = def\n',
    'x = 1 None\n',
    'x = a **= 2\n',
    'f(x))\n',
    # the tokenizer's error later in the text wins over the parser's, as CPython reads the rest
    # of the text after a failed parse
    "x = = 1\ny = 'abc\n",
    "x = 1\ny = 'abc\n",
    # tokenizing stage
    "x = 'abc\n",
    "x = '''abc\n",
    "x = '\\N{NO SUCH CHARACTER}'\n",
    "x = '\\x4'\n",
    "x = '\\U00110000'\n",
    'x = (1]\n',
    'x = 1)\n',
    'if x:\n        a\n    b\n',
    'if x:\n\ta\n        b\n',
    'def f(a=1, b): pass\n',
    'lambda a=1, b: 0\n',
    'def f(a, b, a): pass\n',
    'lambda a, *a: 0\n',
    'f(a=1, b)\n',
    'f(**k, b)\n',
    'f(**k, *a)\n',
    'f(a=1, a=2)\n',
    'x = $\n',
    'x = 1 ? 2\n',
    'x = 1 \\ 2\n',
    'x = (1,\n',
    'x = 1 \\',
    "x = b'Ã©'\n",
    "x = 'a' b'b'\n",
    # f-strings
    "f'{x'\n",
    "f'{x!r x}'\n",
    "f'{x +}'\n",
    "f'{a b}'\n",
    "f'{x!z}'\n",
    "f'{x!}'\n",
    "f'{}'\n",
    "f'{ }'\n",
    "f'{(x]}'\n",
    "f'{a[}'\n",
    "f'{x:{y:{z}}}'\n",
    'f\'{"\\n"}\'\n',
    "f'{a#}'\n",
    "f'}'\n",
    "f'{x}}'\n",
    "f'{x)}'\n",
    "f'{(x'\n",
    'f\'{"a}\'\n',
    'f\'{f"{}"}\'\n',
    # assignment targets, as CPython words them
    '1 = x\n',
    'f() = 1\n',
    'x + 1 = 2\n',
    'a < b = 1\n',
    'a, f() = 1\n',
    'True = 1\n',
    '__debug__ = 1\n',
    'lambda: 1 = 2\n',
    '(x for x in y) = 1\n',
    'x = yield = 1\n',
    'for f() in x: pass\n',
    'with a as 1: pass\n',
    '[x for 1 in y]\n',
    'del f()\n',
    'del *a\n',
    'a, b += 1\n',
    '(a, b): int\n',
    '(a.b := 1)\n',
    'f(a.b=1)\n',
    'f(x for x in y, 1)\n',
    '[*a for a in b]\n',
    '{**a for a in b}\n',
    '(*a)\n',
    'def f(*): pass\n',
    'def f(**k, a): pass\n',
    'try:\n    pass\nx = 1\n',
    'from m import a,\n',
    # rules CPython's compiler enforces on trees that parse
    'return 1\n',
    'class A:\n    return 1\n',
    'yield 1\n',
    'x = [(yield) for y in z]\n',
    'await x\n',
    'def f():\n    await x\n',
    'break\n',
    'for x in y:\n    def f():\n        break\n',
    'while x:\n    pass\nelse:\n    break\n',
    'continue\n',
    'for x in y:\n    try:\n        pass\n    except* E:\n        break\n',
    'def f():\n    try:\n        pass\n    except* E:\n        for x in y:\n            return\n',
    'nonlocal x\n',
    'async with a: pass\n',
    'def f():\n    async for a in b: pass\n',
    'def f():\n    return [x async for x in y]\n',
    # a generator expression is an async generator of its own instead.
    'def f():\n    return [await x for x in y]\n',
    '[await x for x in y]\n',
    'def f():\n    return [[await x for x in y] for z in w]\n',
    'def f():\n    return [x for x in [await y for y in z]]\n',
    'async def f():\n    return [lambda: [x async for x in y] for z in w]\n',
    'async def f():\n    class C:\n        a = {x: 1 async for x in y}\n',
    'try:\n    pass\nexcept:\n    pass\nexcept E:\n    pass\n',
    'async def f():\n    return 2\n    yield 1\n',
    'async def f():\n    yield from x\n',
    '*a = 1\n',
    '*a, *b = c\n',
    'x = *a\n',
    '*a\n',
    'x = 1\nglobal x\n',
    'def f():\n    print(x)\n    global x\n',
    # An import alone may precede `global`; an assignment after it may not.
    'def f():\n    import x\n    x = 2\n    global x\n',
    'import x\nx.y\nglobal x\n',
    'def f(x):\n    global x\n',
    'def f(x):\n    nonlocal x\n',
    'def f():\n    global x\n    nonlocal x\n',
    'def f():\n    global x\n    x: int\n',
    'def f():\n    nonlocal x\n',
    'class A:\n    x = 1\n    def f(self):\n        nonlocal x\n',
    'def g():\n    global x\n    def f():\n        nonlocal x\n',
    # checks name them as written.
    'class A:\n    def f(self):\n        nonlocal __y\n',
    'class __A:\n    def f(self):\n        def g():\n            nonlocal __y\n',
    'def f():\n    class A:\n        nonlocal __q\n',
    'class A:\n    def f(self):\n        nonlocal __a__\n',
    'class _:\n    def f(self):\n        nonlocal __y\n',
    'class A:\n    def f(self):\n        global __z\n        nonlocal __z\n',
    'class A:\n    def f(self):\n        __x = 1\n        def g():\n            nonlocal __x\n            global __x\n',
    'class A:\n    def f(self, __p):\n        global __p\n',
    'class A:\n    def f(self):\n        print(__u)\n        nonlocal __u\n',
    'class A:\n    def f(self):\n        __v = 1\n        global __v\n',
    'class A:\n    def f(self):\n        global __w\n        __w: int\n',
    'def f():\n    x += 1\n    global x\n',
    'def f():\n    super\n    global __class__\n',
    # Resolution meets the names of a scope in the order they were first seen.
    'def g():\n    def f():\n        global b\n        nonlocal a\n        nonlocal b\n',
    # The symbol table's errors come before the compiler's, in source order.
    'break\n[(y := 1) for y in range(3)]\n',
    '[x for x in (y := [1])]\nreturn\n',
    'x = 1\nfrom __future__ import annotations\n',
    'from __future__ import braces\n',
    'from __future__ import spam\n',
    "match x:\n    case {'a': 1, 'a': 2}: pass\n",
    'match x:\n    case [{1: _, True: _}]: pass\n',
    'match x:\n    case P(k={-1.5: _, -1.5: _}): pass\n',
    'match x:\n    case {b\'k\': _, **r} | {"it\'s": _, "it\'s": _}: pass\n',
    # brackets left open
    'x = (\n', 'x = [1, 2\n', 'x = {1: 2\n', 'f(1,\n  2\n', 'x = (1 +\n\ny = 2\n', 'x = [(\n',
    "print('a'\n", 'def f(:\n    pass\n', 'x = ((1)\n',
    # unmatched / mismatched closers
    'x = )\n', 'x = 1]\n', 'x = (1}\n', 'x = [1)\n', 'd = {1: 2]\n',
    # indentation
    'def f():\nreturn 1\n', 'for x in y:\nx\n', 'while x:\n\n', 'class A:\n',
    'if x:\n    a\n  b\n', 'try:\n    pass\nexcept:\npass\n', 'with a:\npass\n',
    'if x:\n    pass\nelse:\npass\n', 'x = 1\n    y = 2\n', 'def f():\n    x = 1\n   y = 2\n',
    'if x:\n    pass\n  elif y:\n    pass\n',
    # bad targets
    'None = 1\n', '(a, 1) = 2\n', '[a, b + 1] = c\n',
    'x.y() += 1\n', 'f() += 1\n', 'for 1 in x: pass\n', 'with a as f(): pass\n', 'del 1\n',
    'del a + b\n',
    '(yield) = 1\n', 'a if b else c = 1\n', '{a: b} = c\n', '[x for x in y] = 1\n', "'s' = 1\n",
    'x = 1 = 2\n',
    'f(x for x in y) = 1\n', '...= 1\n', 'a.b.c() = 1\n', '(a := 1) = 2\n', '-x = 1\n',
    'import a.b as c.d\n',
    # misplaced keywords / statements
    'else:\n    pass\n', 'elif x:\n    pass\n', 'except:\n    pass\n', 'finally:\n    pass\n',
    'x = import\n', 'if x = 1:\n    pass\n', 'while x = 1:\n    pass\n', 'def f()\n    pass\n',
    'class A\n    pass\n',
    'for x in y\n    pass\n', 'if x\n    pass\n', 'while x\n    pass\n', 'try\n    pass\n',
    'with a\n    pass\n',
    'def f(x) -> :\n    pass\n', 'def 1f(): pass\n', 'class 1A: pass\n', 'import 1\n',
    'from . import\n', 'from x import *, y\n',
    'x = 1 if y\n', 'lambda x: yield\n', "print 'hello'\n", 'print x\n', "exec 'x'\n", 'a b\n',
    'a = b c\n',
    '[1 2]\n', '{1 2}\n', '(1 2)\n', 'x = 1 2\n', 'if x: pass\nelse if y: pass\n',
    'def f(x, *, **k): pass\n',
    'def f(*, *a): pass\n', 'def f(**k, *a): pass\n', 'def f(a, /, /): pass\n',
    'def f(/, a): pass\n', 'def f(*a, /): pass\n',
    'def f(a=1, /, b): pass\n', 'lambda: (yield) from x\n', 'x = yield from\n', 'return from x\n',
    'assert\n', 'raise from x\n',
    'global\n', 'nonlocal\n', 'del\n', 'import\n', 'from x import\n', 'pass pass\n', 'break 1\n',
    'x +\n', 'x = -\n',
    'x = not\n', 'x = a and\n', 'x = a if b else\n', 'x = [i for i in]\n', 'x = [i for in y]\n',
    'x = {a:}\n', 'x = {:1}\n',
    'x = a[]\n', 'x = a[1:2:3:4]\n', 'f(**)\n', 'f(*)\n', 'x = 1 +* 2\n', 'x = .5.\n', 'x = a..b\n',
    'x = a.1\n',
    '@\ndef f(): pass\n', '@dec\nx = 1\n', 'async x = 1\n', 'async def f():\n    await\n',
    'x = lambda: \n',
    'x = lambda *: 0\n', 'x = lambda a, a: 0\n', 'def f(a, a): pass\n',
    'class A(x for x in y): pass\n', 'x = *a, *b = c\n',
    'match x:\n    case 1 2:\n        pass\n', 'match x:\ncase 1: pass\n',
    'match x:\n    case a, *b, *c:\n        pass\n',
    'match x:\n    case C(a=1, 2):\n        pass\n',
    'match x:\n    case {**a, **b}:\n        pass\n', 'match x:\n    case a | b:\n        pass\n',
    'match x:\n    case _ | 1:\n        pass\n', 'match x:\n    case a if:\n        pass\n',
    'match x:\n    case 1+1:\n        pass\n',
    # except forms
    'try:\n    pass\nexcept A, B:\n    pass\n',
    'try:\n    pass\nexcept (A, B) as e, f:\n    pass\n',
    'try:\n    pass\nexcept A as e.x:\n    pass\n',
    'try:\n    pass\nexcept A as (e):\n    pass\n', 'try:\n    pass\nexcept* :\n    pass\n',
    'try:\n    pass\nexcept A:\n    pass\nexcept* B:\n    pass\n',
    'try:\n    pass\nfinally:\n    pass\nexcept:\n    pass\n', 'try:\n    pass\nelse:\n    pass\n',
    'try:\n    pass\n',
    'try: pass\nexcept A, B: pass\n',
    # annotations with yield and friends
    'x: (yield) = 1\n', 'def f(x: (yield)): pass\n', 'def f() -> (yield): pass\n',
    'def g():\n    x: (yield) = 1\n',
    'x: int, y: int = 1, 2\n', 'x: yield = 1\n', '(x): int = 1\n', 'x: = 1\n', 'x.y: int, = 1\n',
    '[x]: int\n',
    'def f():\n    x: (await y) = 1\n', 'x: (y := 1) = 2\n', 'x: lambda: 1 = 2\n',
    # f-strings
    "f'{'\n",
    "f'{x=!z}'\n", "f'{lambda x: 1}'\n", "f'{yield}'\n", "f'{*x}'\n", "f'{x!r:{'\n", "f'{x:'\n",
    "f'''{\n}'''\n", "f'{x:{}}'\n",
    "f'{a = }' f'{'\n", "f'{!r}'\n", "f'{:x}'\n", "f'{x:=1}'\n", "x = f'''\n{a b}\n'''\n",
    "f'{1 = 2}'\n",
    # strings, numbers, characters
    'x = "abc\n', "x = '''abc\ndef\n",
    'x = 1__0\n', 'x = 0b2\n', 'x = 0o9\n',
    'x = 1e\n', 'x = 1.e+\n', 'x = 1a\n', 'x = 0xg\n', 'x = 1.5j2\n', 'x = 09.5j\n', 'x = 00\n',
    'x = 0_\n', 'x = 1if 2 else 3\n',
    'x = a ` b\n', 'x = 1 \\\n', 'x = €\n', 'x = \xa0 1\n',
    'x² = 1\n', '١ = 1\n', "x = b'\\N{DASH}'\n",
    "x = '\\u12'\n", 'if x:\n    y = (\n', 'def f():\n    return [\n        1,\n',
    # 3.12 syntax
    'class Box[T]: pass\n', 'def first[T](xs): pass\n', 'type Pair = tuple[int, int]\n',
    'x = 1\ntype Pair = int\n',
    'class A[T: int]: pass\n', 'def f[*Ts](): pass\n', 'def f[**P](): pass\n',
    'type X[T] = list[T]\n',
    'f\'{"a"}\' f\'{x!r}\' f\'{f\'{1}\'}\'\n',
    # others
    'x = (a, b for b in c)\n', 'f(a for a in b, c)\n', 'f(c, a for a in b)\n',
    'x = [a, b for b in c]\n', '{a, b for b in c}\n',
    '{a: b, c for c in d}\n', 'f(**a, *b)\n', 'f(1=2)\n', 'f(True=1)\n',
    'def f(None): pass\n', 'def None(): pass\n', 'class None: pass\n', 'import None\n',
    'def f(__debug__): pass\n', 'x = 1 if 2 else 3 = 4\n', 'x = a := 1\n', '(a, b := 1)\n',
    '(a[0] := 1)\n',
    '[x := 1 for x in y]\n', 'def f(a=yield): pass\n', 'a = 1; ; b = 2\n', ';\n',
    'if True:\n    pass\n;\n', 'x = [1, 2,, 3]\n',
    'x = (,)\n', 'x = {,}\n', 'f(,)\n', 'x = not 1 is\n', 'a < b < \n', 'a not b\n',
    'a is not not b\n', 'x = 1 +\n',
    'if x:\n    pass\n  else:\n    pass\n', 'for x in range(10):\n    pass\nelse\n',
    'with open(x) as f, :\n    pass\n',
    'with (a as b, c as d,):\n    pass\n', 'with (a as b:\n    pass\n', 'def f(x,, y): pass\n',
    'def f(x=, y): pass\n',
    'class A(:\n    pass\n', 'x = {**a: 1}\n', 'x = {a: *b}\n', 'x = [**a]\n', 'print(**)\n',
    'x = a[b:c, **d]\n',
    'global x, \n', 'import a.\n', 'from .. import *\n', 'from x import (a, b\n',
    'from x import (a, *)\n', 'from x import a as\n',
    'import a as b as c\n', 'def f():\n    x = 1\n    global x\n', 'x = 1 not in\n',
    'x = lambda: (yield)\n',
    'a = 1\n\n\n  b = 2\n', '\tx = 1\n', 'if x:\n\tpass\n        pass\n',
    'if x:\n        pass\n\tpass\n',
    'async with x: pass\n', 'async for x in y: pass\n', 'def f():\n    async with x: pass\n',
    'x = [await y for y in z]\n',
    'yield x\n', 'return\n', 'class A:\n    return\n',
    'def f():\n    yield\n    return 1\nasync def g():\n    yield\n    return 1\n',
]

VALID = [
    "match = 1\nmatch.x = 2\nmatch(3)\nprint(match)\n",
    "type = 1\ntype(x)\n",
    "case = _ = 1\n",
    "match x:\n    case 1:\n        pass\n",
    "def f():\n    try:\n        pass\n    except* E:\n        for x in y:\n            break\n"
    "        def g():\n            return 1\n",
    "while x:\n    pass\nelse:\n    pass\n",
    "for x in y:\n    try:\n        continue\n    finally:\n        break\n",
    "async def f():\n    async with a: [x async for x in y]\n    await z\n",
    "def f():\n    x = lambda: (yield)\n",
    "print(*a, *b, **c)\n[*a, b] = c\na, *b = c\n",
    "def f(): return *a, *b\n",
    "class A:\n    def f(self, __x): return __x\n",
    "def f():\n    x = 1\n    def g():\n        def h():\n            nonlocal x\n            x = 2\n",
    "class A:\n    def f(self):\n        nonlocal __class__\n",
    '"""Doc."""\nfrom __future__ import annotations\nfrom __future__ import division\n',
    "class A(*bases, **kw): pass\n",
    "async def f():\n    def g(): yield 1\n    return 2\n",
    "async def f():\n    yield 1\n    return\n",
    "g = (x async for x in y)\ng = (await x for x in y)\n",
    "def f():\n    return ([x async for x in y] for z in w), ([await x for x in y] for z in w)\n",
    "def f():\n    return [(x async for x in y) for z in w]\n",
    "async def f():\n    return [[x async for x in y] for z in w], [await z for x in (await y for y in z)]\n",
    "def f():\n    try:\n        global x\n    except E as x:\n        pass\n",
    "global x\nx: int\n",
    "class A:\n    def f(self):\n        return [(__y := 1) for __y in range(3)]\n",
]


def run_tool(tmp_path, sources, *flags):
    paths = []
    for i, source in enumerate(sources):
        path = tmp_path / f"case{i}.py"
        path.write_bytes(source.encode("utf-8", errors="surrogateescape")
                         if isinstance(source, str) else source)
        paths.append(str(path))
    out = subprocess.run([str(TOOL), "--errors", *flags, *paths], capture_output=True,
                         check=True)
    lines = out.stdout.decode("utf-8", errors="replace").split("\n")
    results = {}
    for header, result in zip(lines[0::2], lines[1::2]):
        results[header[3:]] = result[3:] if result.startswith("!! ") else result
    return [results[p] for p in paths]


pytestmark = pytest.mark.skipif(not TOOL.exists(), reason="ast_dump is not built")


def stored_errors():
    stored = json.loads(STORED.read_text(encoding="utf-8")) if STORED.exists() else {}
    missing = [source for source in SYNTAX_ERRORS if source not in stored]
    if missing:
        pytest.fail(f"{len(missing)} sources have no stored CPython 3.11 error, {missing[0]!r} "
                    "the first: run `make oracle`", pytrace=False)
    return stored


def test_errors_agree_with_cpython(tmp_path):
    """Text, line and column of each error, or "OK" where 3.11 compiles the source."""
    stored = stored_errors()
    got = run_tool(tmp_path, SYNTAX_ERRORS, "--places")
    wrong = []
    for source, have in zip(SYNTAX_ERRORS, got):
        want = stored[source]
        want = want if want == "OK" else "\t".join(map(str, want))
        if have != want:
            wrong.append(f"{source!r}: CPython 3.11 {want!r}, here {have!r}")
    assert not wrong, f"{len(wrong)} differ:\n" + "\n".join(wrong)


def test_source_with_a_null_byte(tmp_path):
    # CPython 3.11's compile() raises ValueError with this text; the sandbox's SyntaxError
    # carries it, with no place.
    got = run_tool(tmp_path, ["x = 1\0\n", b"x = '\xff'\n"], "--places")
    assert got[0] == "source code string cannot contain null bytes\t0\t0"
    assert got[1].startswith("Got unexpected unicode\t")


def test_valid_sources_parse(tmp_path):
    got = run_tool(tmp_path, VALID)
    assert got == ["OK"] * len(VALID), list(zip(VALID, got))


def test_no_error_carries_a_position(tmp_path):
    for text in run_tool(tmp_path, SYNTAX_ERRORS):
        assert " at byte offset " not in text and "(at line" not in text


MUTATIONS = [b"(", b")", b"[", b"]", b"{", b"}", b"'", b'"', b'"""', b"f'", b"\\", b"\n", b"\t",
             b" ", b":", b"=", b"*", b"**", b"lambda", b"match", b"case", b"async", b"\xff",
             b"\xc3", b"#", b"\r", b"yield", b"@", b"!", b":=", b"0x", b"1e", b"_", b"def"]


def test_mutated_sources_never_crash(tmp_path):
    """Damaged real sources: every one gives a tree or an error, never a crash."""
    import random
    import sysconfig

    rng = random.Random(7)
    root = pathlib.Path(sysconfig.get_paths()["stdlib"])
    files = sorted(root.glob("*.py"))
    rng.shuffle(files)
    paths = []
    for i, source in enumerate(files[:150]):
        data = bytearray(source.read_bytes()[:20000])
        for _ in range(rng.randint(1, 6)):
            at = rng.randrange(len(data) + 1)
            choice = rng.random()
            if choice < 0.3:
                del data[at:at + rng.randint(1, 20)]
            elif choice < 0.8:
                data[at:at] = rng.choice(MUTATIONS)
            else:
                del data[at:]
        path = tmp_path / f"mutated{i}.py"
        path.write_bytes(bytes(data))
        paths.append(str(path))
    for mode in (["--errors"], [], ["--mangle"]):
        result = subprocess.run([str(TOOL), *mode, *paths], capture_output=True)
        assert result.returncode == 0, result.stderr[-2000:]
        assert result.stdout.count(b"\n== ") + 1 == len(paths)

"""Malformed sources and the exact SyntaxError text `parse` gives for each."""

import os
import pathlib
import subprocess

import pytest

BUILD = pathlib.Path(os.environ.get("QUORVANE_BUILD_DIR", "build/py"))
TOOL = BUILD / "ast_dump"

CASES = [
    # grammar stage
    ("@dec\n", "Got unexpected EOF"),
    ("x = 1_\n", "Got invalid token"),
    ("x = 0x\n", "Got invalid token"),
    ("x = 012\n", "Got invalid token"),
    ("  x = 1\n", "unexpected indent"),
    ("if x:\n    a\n        b\n", "unexpected indent"),
    ("if x:\npass\n", "expected an indented block"),
    ("x = = 1\n", "invalid syntax. Got unexpected token '='"),
    ("f(a b)\n", "invalid syntax. Got unexpected token 'b'"),
    ("x = 1 1.5\n", "invalid syntax. Got unexpected token '1.5'"),
    ("x = 1 2j\n", "invalid syntax. Got unexpected token 0j2"),
    ("x = 1 'a'\n", 'invalid syntax. Got unexpected token "a"'),
    ("x = 1 '''a'''\n", 'invalid syntax. Got unexpected token """a"""'),
    ("x = 1 Rb'a'\n", 'invalid syntax. Got unexpected token rb"a"'),
    ("x = 1 f'a'\n", 'invalid syntax. Got unexpected token f"a"'),
    ("x = 1 u'a'\n", 'invalid syntax. Got unexpected token u"a"'),
    ("x = \n", "invalid syntax. Got unexpected token Newline"),
    ("class A:\n    @dec\nx = 1\n", "invalid syntax. Got unexpected token Dedent"),
    ("x = def\n", "invalid syntax. Got unexpected token 'def'"),
    ("x = 1 None\n", "invalid syntax. Got unexpected token 'None'"),
    ("x = a **= 2\n", "invalid syntax. Got unexpected token '**='"),
    ("f(x))\n", "Got unexpected nesting"),
    # the first error in the text is the one reported, whichever stage finds it
    ("x = = 1\ny = 'abc\n", "invalid syntax. Got unexpected token '='"),
    ("x = 1\ny = 'abc\n", "Got unexpected string"),
    # tokenizing stage
    ("x = 'abc\n", "Got unexpected string"),
    ("x = '''abc\n", "Got unexpected string"),
    ("x = '\\N{NO SUCH CHARACTER}'\n", "Got unexpected unicode"),
    ("x = '\\x4'\n", "Got unexpected unicode"),
    ("x = '\\U00110000'\n", "Got unexpected unicode"),
    ("x = (1]\n", "Got unexpected nesting"),
    ("x = 1)\n", "Got unexpected nesting"),
    ("if x:\n        a\n    b\n", "unindent does not match any outer indentation level"),
    ("if x:\n\ta\n        b\n", "inconsistent use of tabs and spaces in indentation"),
    ("def f(a=1, b): pass\n", "non-default argument follows default argument"),
    ("lambda a=1, b: 0\n", "non-default argument follows default argument"),
    ("def f(a, b, a): pass\n", "duplicate argument 'a' in function definition"),
    ("lambda a, *a: 0\n", "duplicate argument 'a' in function definition"),
    ("f(a=1, b)\n", "positional argument follows keyword argument"),
    ("f(**k, b)\n", "positional argument follows keyword argument"),
    ("f(**k, *a)\n", "iterable argument unpacking follows keyword argument unpacking"),
    ("f(a=1, a=2)\n", "keyword argument repeated: a"),
    ("x = $\n", "Got unexpected token $"),
    ("x = 1 ? 2\n", "Got unexpected token ?"),
    ("x = 1 \\ 2\n", "unexpected character after line continuation character"),
    ("x = (1,\n", "unexpected EOF while parsing"),
    ("x = 1 \\", "unexpected EOF while parsing"),
    ("x = 1\0\n", "source code cannot contain null bytes"),
    ("x = b'\xc3\xa9'\n", "bytes can only contain ASCII literal characters"),
    ("x = 'a' b'b'\n", "cannot mix bytes and nonbytes literals"),
    # f-strings
    ("f'{x'\n", "f-string: expecting '}'"),
    ("f'{x!r x}'\n", "f-string: Expected '}' after conversion flag."),
    ("f'{x +}'\n", "f-string: Got unexpected EOF"),
    ("f'{a b}'\n", "f-string: invalid syntax. Got unexpected token 'b'"),
    ("f'{x!z}'\n", "f-string: invalid conversion character"),
    ("f'{x!}'\n", "f-string: invalid conversion character"),
    ("f'{}'\n", "f-string: empty expression not allowed"),
    ("f'{ }'\n", "f-string: empty expression not allowed"),
    ("f'{(x]}'\n", "f-string: closing parenthesis ']' does not match opening parenthesis '('"),
    ("f'{a[}'\n", "f-string: closing parenthesis '}' does not match opening parenthesis '['"),
    ("f'{x:{y:{z}}}'\n", "f-string: expressions nested too deeply"),
    ("f'{\"\\n\"}'\n", "f-string: f-string expression part cannot include a backslash"),
    ("f'{a#}'\n", "f-string: f-string expression part cannot include '#'s"),
    ("f'}'\n", "f-string: single '}' is not allowed"),
    ("f'{x}}'\n", "f-string: single '}' is not allowed"),
    ("f'{x)}'\n", "f-string: unmatched ')'"),
    ("f'{(x'\n", "f-string: unmatched '('"),
    ("f'{\"a}'\n", "f-string: unterminated string"),
    ("f'{f\"{}\"}'\n", "f-string: empty expression not allowed"),
    # assignment targets, as CPython words them
    ("1 = x\n", "cannot assign to literal here. Maybe you meant '==' instead of '='?"),
    ("f() = 1\n", "cannot assign to function call here. Maybe you meant '==' instead of '='?"),
    ("x + 1 = 2\n", "cannot assign to expression here. Maybe you meant '==' instead of '='?"),
    ("a < b = 1\n", "cannot assign to comparison"),
    ("a, f() = 1\n", "cannot assign to function call"),
    ("True = 1\n", "cannot assign to True"),
    ("__debug__ = 1\n", "cannot assign to __debug__"),
    ("lambda: 1 = 2\n", "cannot assign to lambda"),
    ("(x for x in y) = 1\n", "cannot assign to generator expression"),
    ("x = yield = 1\n", "assignment to yield expression not possible"),
    ("for f() in x: pass\n", "cannot assign to function call"),
    ("with a as 1: pass\n", "cannot assign to literal"),
    ("[x for 1 in y]\n", "cannot assign to literal"),
    ("del f()\n", "cannot delete function call"),
    ("del *a\n", "cannot delete starred"),
    ("a, b += 1\n", "'tuple' is an illegal expression for augmented assignment"),
    ("(a, b): int\n", "only single target (not tuple) can be annotated"),
    ("(a.b := 1)\n", "cannot use assignment expressions with attribute"),
    ("f(a.b=1)\n", 'expression cannot contain assignment, perhaps you meant "=="?'),
    ("f(x for x in y, 1)\n", "Generator expression must be parenthesized"),
    ("[*a for a in b]\n", "iterable unpacking cannot be used in comprehension"),
    ("{**a for a in b}\n", "dict unpacking cannot be used in dict comprehension"),
    ("(*a)\n", "cannot use starred expression here"),
    ("def f(*): pass\n", "named arguments must follow bare *"),
    ("def f(**k, a): pass\n", "arguments cannot follow var-keyword argument"),
    ("try:\n    pass\nx = 1\n", "expected 'except' or 'finally' block"),
    ("from m import a,\n", "trailing comma not allowed without surrounding parentheses"),
    # rules CPython's compiler enforces on trees that parse
    ("return 1\n", "'return' outside function"),
    ("class A:\n    return 1\n", "'return' outside function"),
    ("yield 1\n", "'yield' outside function"),
    ("x = [(yield) for y in z]\n", "'yield' inside list comprehension"),
    ("await x\n", "'await' outside function"),
    ("def f():\n    await x\n", "'await' outside async function"),
    ("break\n", "'break' outside loop"),
    ("for x in y:\n    def f():\n        break\n", "'break' outside loop"),
    ("while x:\n    pass\nelse:\n    break\n", "'break' outside loop"),
    ("continue\n", "'continue' not properly in loop"),
    ("for x in y:\n    try:\n        pass\n    except* E:\n        break\n",
     "'break', 'continue' and 'return' cannot appear in an except* block"),
    ("def f():\n    try:\n        pass\n    except* E:\n        for x in y:\n            return\n",
     "'break', 'continue' and 'return' cannot appear in an except* block"),
    ("nonlocal x\n", "nonlocal declaration not allowed at module level"),
    ("async with a: pass\n", "'async with' outside async function"),
    ("def f():\n    async for a in b: pass\n", "'async for' outside async function"),
    ("def f():\n    return [x async for x in y]\n",
     "asynchronous comprehension outside of an asynchronous function"),
    # A comprehension awaits through an await, or another comprehension inside it that awaits;
    # a generator expression is an async generator of its own instead.
    ("def f():\n    return [await x for x in y]\n",
     "asynchronous comprehension outside of an asynchronous function"),
    ("[await x for x in y]\n", "asynchronous comprehension outside of an asynchronous function"),
    ("def f():\n    return [[await x for x in y] for z in w]\n",
     "asynchronous comprehension outside of an asynchronous function"),
    ("def f():\n    return [x for x in [await y for y in z]]\n",
     "asynchronous comprehension outside of an asynchronous function"),
    ("async def f():\n    return [lambda: [x async for x in y] for z in w]\n",
     "asynchronous comprehension outside of an asynchronous function"),
    ("async def f():\n    class C:\n        a = {x: 1 async for x in y}\n",
     "asynchronous comprehension outside of an asynchronous function"),
    ("try:\n    pass\nexcept:\n    pass\nexcept E:\n    pass\n", "default 'except:' must be last"),
    ("async def f():\n    return 2\n    yield 1\n", "'return' with value in async generator"),
    ("async def f():\n    yield from x\n", "'yield from' inside async function"),
    ("*a = 1\n", "starred assignment target must be in a list or tuple"),
    ("*a, *b = c\n", "multiple starred expressions in assignment"),
    ("x = *a\n", "can't use starred expression here"),
    ("*a\n", "can't use starred expression here"),
    ("x = 1\nglobal x\n", "name 'x' is assigned to before global declaration"),
    ("def f():\n    print(x)\n    global x\n", "name 'x' is used prior to global declaration"),
    # An import alone may precede `global`; an assignment after it may not.
    ("def f():\n    import x\n    x = 2\n    global x\n",
     "name 'x' is assigned to before global declaration"),
    ("import x\nx.y\nglobal x\n", "name 'x' is used prior to global declaration"),
    ("def f(x):\n    global x\n", "name 'x' is parameter and global"),
    ("def f(x):\n    nonlocal x\n", "name 'x' is parameter and nonlocal"),
    ("def f():\n    global x\n    nonlocal x\n", "name 'x' is nonlocal and global"),
    ("def f():\n    global x\n    x: int\n", "annotated name 'x' can't be global"),
    ("def f():\n    nonlocal x\n", "no binding for nonlocal 'x' found"),
    ("class A:\n    x = 1\n    def f(self):\n        nonlocal x\n",
     "no binding for nonlocal 'x' found"),
    ("def g():\n    global x\n    def f():\n        nonlocal x\n",
     "no binding for nonlocal 'x' found"),
    # Inside a class, the nonlocal resolution names private names rewritten, the declaration
    # checks name them as written.
    ("class A:\n    def f(self):\n        nonlocal __y\n", "no binding for nonlocal '_A__y' found"),
    ("class __A:\n    def f(self):\n        def g():\n            nonlocal __y\n",
     "no binding for nonlocal '_A__y' found"),
    ("def f():\n    class A:\n        nonlocal __q\n", "no binding for nonlocal '_A__q' found"),
    ("class A:\n    def f(self):\n        nonlocal __a__\n", "no binding for nonlocal '__a__' found"),
    ("class _:\n    def f(self):\n        nonlocal __y\n", "no binding for nonlocal '__y' found"),
    ("class A:\n    def f(self):\n        global __z\n        nonlocal __z\n",
     "name '_A__z' is nonlocal and global"),
    ("class A:\n    def f(self):\n        __x = 1\n        def g():\n            nonlocal __x\n"
     "            global __x\n", "name '_A__x' is nonlocal and global"),
    ("class A:\n    def f(self, __p):\n        global __p\n", "name '__p' is parameter and global"),
    ("class A:\n    def f(self):\n        print(__u)\n        nonlocal __u\n",
     "name '__u' is used prior to nonlocal declaration"),
    ("class A:\n    def f(self):\n        __v = 1\n        global __v\n",
     "name '__v' is assigned to before global declaration"),
    ("class A:\n    def f(self):\n        global __w\n        __w: int\n",
     "annotated name '__w' can't be global"),
    ("def f():\n    x += 1\n    global x\n", "name 'x' is assigned to before global declaration"),
    ("def f():\n    super\n    global __class__\n",
     "name '__class__' is used prior to global declaration"),
    # Resolution meets the names of a scope in the order they were first seen.
    ("def g():\n    def f():\n        global b\n        nonlocal a\n        nonlocal b\n",
     "name 'b' is nonlocal and global"),
    # The symbol table's errors come before the compiler's, in source order.
    ("break\n[(y := 1) for y in range(3)]\n",
     "assignment expression cannot rebind comprehension iteration variable 'y'"),
    ("[x for x in (y := [1])]\nreturn\n",
     "assignment expression cannot be used in a comprehension iterable expression"),
    ("x = 1\nfrom __future__ import annotations\n",
     "from __future__ imports must occur at the beginning of the file"),
    ("from __future__ import braces\n", "not a chance"),
    ("from __future__ import spam\n", "future feature spam is not defined"),
    ("match x:\n    case {'a': 1, 'a': 2}: pass\n", "mapping pattern checks duplicate key ('a')"),
    ("match x:\n    case [{1: _, True: _}]: pass\n", "mapping pattern checks duplicate key (True)"),
    ("match x:\n    case P(k={-1.5: _, -1.5: _}): pass\n",
     "mapping pattern checks duplicate key (-1.5)"),
    ("match x:\n    case {b'k': _, **r} | {\"it's\": _, \"it's\": _}: pass\n",
     "mapping pattern checks duplicate key (\"it's\")"),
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


def run_tool(tmp_path, sources):
    paths = []
    for i, source in enumerate(sources):
        path = tmp_path / f"case{i}.py"
        path.write_bytes(source.encode("utf-8", errors="surrogateescape")
                         if isinstance(source, str) else source)
        paths.append(str(path))
    out = subprocess.run([str(TOOL), "--errors", *paths], capture_output=True, check=True)
    lines = out.stdout.decode("utf-8", errors="replace").split("\n")
    results = {}
    for header, result in zip(lines[0::2], lines[1::2]):
        results[header[3:]] = result[3:] if result.startswith("!! ") else result
    return [results[p] for p in paths]


pytestmark = pytest.mark.skipif(not TOOL.exists(), reason="ast_dump is not built")


def test_error_texts(tmp_path):
    sources = [source for source, _ in CASES]
    sources.append(b"x = '\xff'\n")
    expected = [text for _, text in CASES] + ["Got unexpected unicode"]
    got = run_tool(tmp_path, sources)
    wrong = [
        f"{source!r}: expected {want!r}, got {have!r}"
        for source, want, have in zip(sources, expected, got)
        if want != have
    ]
    assert not wrong, "\n".join(wrong)


def test_valid_sources_parse(tmp_path):
    got = run_tool(tmp_path, VALID)
    assert got == ["OK"] * len(VALID), list(zip(VALID, got))


def test_no_error_carries_a_position(tmp_path):
    for text in run_tool(tmp_path, [source for source, _ in CASES]):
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

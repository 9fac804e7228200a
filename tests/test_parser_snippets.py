"""Tricky sources the standard library does not cover well, dumped by our parser and by
CPython 3.11's `ast` module: the dumps must agree (positions included). The 3.11 dumps are
stored in `tests/oracle/parser_snippets.json` (`make oracle` writes them), so the snippets
are checked on any host."""

import json
import pathlib
import subprocess

import pytest
from conftest import build_tool

TOOL = build_tool("ast_dump")
STORED = pathlib.Path(__file__).parent / "oracle" / "parser_snippets.json"

SNIPPETS = [
    'if x:\n    a\n\\\n    b\n',
    'if x:\n  \\\n    b\n',
    'if x:\n    a\n    \\\nb\n',
    'if x:\n\ty\n\tz\n',
    'if x:\n  \ty\n',
    '\x0cx = 1\n',
    'if x:\n    y\n\x0c    z\n',
    'x = 1\r\ny = 2\r\n',
    'x = 1\ry = 2\r',
    's = """a\r\nb"""\n',
    "s = '\\\r\nx'\n",
    'x = (1,\n     2)\n',
    'x = [1,\n# c\n 2]\n',
    'x = 1; y = 2;\n',
    'if x: a; b;\n',
    'f"{x!r:>{w}.{p}}"\n',
    'f"{ x = }"\n',
    'f"{x:=5}"\n',
    'f"{x!s:{{}}}"\n',
    "f'{a}' 'b' f'{c!a}'\n",
    'f"""\n{x\n+\ny}\n"""\n',
    'x = f"""\n{1}""" + f"""{2}\n\n{3:{\n4}}\r\n{5}"""\n',
    'f\'{"a" if x else "b"}\'\n',
    'f\'{x:{"a"}}\'\n',
    "rf'\\{x}'\n",
    'f"{x,}"\n',
    'f"{x, y}"\n',
    'f"{(x, y)}"\n',
    'f"{yield}"\n',
    'f"{*a,}"\n',
    'f"\\N{DIGIT ONE}{x}"\n',
    "u'a' 'b'\n",
    "b'a' rb'\\x'\n",
    "'\\ud800'\n",
    "'\\777'\n",
    "'\\q'\n",
    'x = 0xFFFFFFFFFFFFFFFFFFFF\n',
    'x = 1_000.5e-3j + 0o17 + 0b1_0 + 09.5\n',
    'x = 1e500 + 1e-500 + 2.5e16 + 1e16\n',
    'x = 1if y else 2\n',
    'x = [0x1for x in y]\n',
    "match x:\n    case {**rest}: pass\n    case [1, *_, 2] | (3 as y): pass\n    case -1+2j | 'a' 'b' | None | C(x, y=[]): pass\n",
    'match = {}\nmatch[x] = 1\ncase = 2\n',
    'with (a, b): pass\n',
    'with (a as b, c,): pass\n',
    'with (a, b) as c: pass\n',
    'with (yield): pass\n',
    'def f(a, /, b=1, *, c, **d): pass\n',
    'lambda a, /, *b, c=1, **d: 0\n',
    'def f(*args: *Ts): pass\n',
    'x[a:b:c, ::, 1:]\n',
    'x[*a, b]\n',
    'a = b = yield c\n',
    'x: int\n(y): int = 1\nz.a: int\n',
    'del a, (b, c), [d]\n',
    'global a, b\n',
    'from . import (a, b as c,)\nfrom ...x.y import *\nimport a.b.c as d, e\n',
    'try:\n    pass\nexcept* (A, B) as e:\n    pass\n',
    'async def f():\n    async for x in y: await z\n    async with a as b, c: pass\n    return [i async for i in j]\n',
    '@a.b(c)\n@d\nclass C(B, metaclass=M, **kw):\n    pass\n',
    'x = (yield)\n',
    'x = not not a\n',
    'x = -+~a ** -b\n',
    'x = a if b else c if d else e\n',
    'x = a < b <= c != d is not e not in f in g is h\n',
    'print(*a, *b, c=1, **d)\n',
    "x = {**a, 'b': 1, **c}\n",
    'x = {a for b in c if d if e for f in g}\n',
    'x = (a := 1)\n',
    'f(a := 1)\n',
    'x[a := 1]\n',
    'while (n := n - 1): pass\nelse: pass\n',
    'for x, *y in z: pass\nelse: pass\n',
    'if a:\n    pass\nelif b:\n    pass\nelif c:\n    pass\nelse:\n    pass\n',
    'x = ...\n',
    '\ufeffx = 1\n',
    'ｅｖａｌ = 1\n',
    "é = 'é'\n",
    'class A:\n    def __f(self): return self.__x\n',
    "x = '''a\nb''' \\\n  'c'\n",
    'x = 1 +\\\n  2\n',
    "assert x, 'm'\nraise E from F\nraise\n",
    'if x:\n    pass\n    # c\n  # d\n',
]


def test_snippet_dumps_agree(tmp_path):
    stored = json.loads(STORED.read_text(encoding="utf-8")) if STORED.exists() else {}
    missing = [source for source in SNIPPETS if source not in stored]
    if missing:
        pytest.fail(f"no stored CPython 3.11 dump for {missing[0]!r} and {len(missing) - 1} "
                    "more: run `make oracle`", pytrace=False)
    paths = []
    for i, source in enumerate(SNIPPETS):
        path = tmp_path / f"snippet{i}.py"
        path.write_bytes(source.encode("utf-8", errors="surrogatepass"))
        paths.append(path)
    out = subprocess.run([str(TOOL), *map(str, paths)], capture_output=True, check=True)
    lines = out.stdout.decode("utf-8", errors="surrogateescape").split("\n")
    ours = dict(zip([h[3:] for h in lines[0::2]], lines[1::2]))
    wrong = []
    for source, path in zip(SNIPPETS, paths):
        expected = stored[source]
        if ours[str(path)] != expected:
            wrong.append(f"{source!r}\n  3.11: {expected}\n  ours: {ours[str(path)]}")
    assert not wrong, "\n".join(wrong)

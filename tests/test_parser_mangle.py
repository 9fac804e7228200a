"""Private-name rewriting, checked on the dump of the tree `parse` returns."""

import os
import pathlib
import subprocess

import pytest

BUILD = pathlib.Path(os.environ.get("QUORVANE_BUILD_DIR", "build/py"))
TOOL = BUILD / "ast_dump"

WIDGET = """\
class Widget:
    __count = 0
    __x_ = 1
    def __build(self):
        self.__count += 1
        global __g
    def __init__(self): pass
    def __len__(self): return 0
"""

NESTED = """\
@__deco
class Outer:
    @__d
    class __Inner(__Base, metaclass=__Meta):
        __y = 1
    __z = 2
"""

# What CPython's compiler rewrites beyond names and attributes (checked with `dis` and
# `co_varnames`): parameters, `except ... as` names, pattern captures and import names.
BINDINGS = """\
class A:
    import __m
    import __a.b
    from __n import __x as __y, __z
    from . import __r
    def f(self, __p, /, __q, *__args, __k=1, **__kw):
        try:
            pass
        except E as __e:
            pass
        match v:
            case {"k": __c, **__rest}: pass
            case [*__s]: pass
            case C(__w, attr=__v) | __o: pass
        g(__kwarg=__p)
        def inner():
            nonlocal __q
            return lambda __l, *__la: __l
"""

CASES = [
    ("__x = 1\nx.__y\ndef __f(__p): pass\n",
     ["Name(id='__x'", "attr='__y'", "FunctionDef(name='__f'", "arg='__p'"], []),
    (WIDGET,
     ["Name(id='_Widget__count'", "attr='_Widget__count'", "Name(id='_Widget__x_'",
      "FunctionDef(name='_Widget__build'", "Global(names=['_Widget__g']",
      "FunctionDef(name='__init__'", "FunctionDef(name='__len__'", "ClassDef(name='Widget'"],
     ["'__count'", "'__build'"]),
    ("class _Widget:\n    __a = 1\n", ["Name(id='_Widget__a'"], []),
    ("class __Widget:\n    __a = 1\n", ["Name(id='_Widget__a'", "ClassDef(name='__Widget'"], []),
    ("class __:\n    __a = 1\n", ["Name(id='__a'"], []),
    (NESTED,
     ["Name(id='__deco'", "ClassDef(name='_Outer__Inner'", "Name(id='_Outer__d'",
      "Name(id='_Outer__Base'", "Name(id='_Outer__Meta'", "keyword(arg='metaclass'",
      "Name(id='_Inner__y'", "Name(id='_Outer__z'"],
     []),
    (BINDINGS,
     ["alias(name='_A__m'", "alias(name='__a.b'", "ImportFrom(module='_A__n'",
      "alias(name='_A__x', asname='_A__y'", "alias(name='_A__z'", "alias(name='_A__r'",
      "arg(arg='_A__p'", "arg(arg='_A__q'", "arg(arg='_A__args'", "arg(arg='_A__k'",
      "arg(arg='_A__kw'", "name='_A__e'", "MatchAs(name='_A__c'", "rest='_A__rest'",
      "MatchStar(name='_A__s'", "MatchAs(name='_A__w'", "kwd_attrs=['attr']",
      "MatchAs(name='_A__v'", "MatchAs(name='_A__o'", "keyword(arg='__kwarg'",
      "Name(id='_A__p'", "Nonlocal(names=['_A__q']", "arg(arg='_A__l'", "arg(arg='_A__la'"],
     []),
    ("class A:\n    def f(self):\n        return [__i for __i in __it]\n",
     ["Name(id='_A__i', ctx=Store()", "Name(id='_A__i', ctx=Load()", "Name(id='_A__it'"], []),
]


@pytest.mark.skipif(not TOOL.exists(), reason="ast_dump is not built")
def test_mangled_names(tmp_path):
    paths = []
    for i, (source, _, _) in enumerate(CASES):
        path = tmp_path / f"case{i}.py"
        path.write_text(source, encoding="utf-8")
        paths.append(str(path))
    out = subprocess.run([str(TOOL), "--mangle", *paths], capture_output=True, check=True,
                         text=True).stdout.split("\n")
    dumps = dict(zip([h[3:] for h in out[0::2]], out[1::2]))
    problems = []
    for path, (source, present, absent) in zip(paths, CASES):
        dump = dumps[path]
        problems += [f"{source!r}: missing {p}" for p in present if p not in dump]
        problems += [f"{source!r}: unexpected {a}" for a in absent if a in dump]
    assert not problems, "\n".join(problems)

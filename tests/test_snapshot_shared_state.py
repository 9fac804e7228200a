"""Library objects whose state several live objects share keep that sharing across an export
and import: each continues as the same script does without the round trip."""

import textwrap

import pytest

from quorvane import Interpreter
from conftest import cpython_stdout
from test_snapshot_iterators import CASES as ITERATORS, SETUP as ITERATOR_SETUP

# (setup building and advancing the shape, continuation reading every holder)
CASES = [
    ("import itertools\nt1, t2 = itertools.tee(iter(range(6))); next(t1); next(t1)",
     "print(list(t1), list(t2))"),
    ("import itertools\nt1, t2 = itertools.tee('abcde'); next(t2); t3 = t2.__copy__()",
     "print(list(t2), list(t1), list(t3))"),
    ("import itertools\nt1, t2 = itertools.tee([1, 2, 3]); t3, t4 = itertools.tee(t1); next(t3)",
     "print(list(t4), list(t1), list(t2), list(t3))"),
    ("import itertools\nit = iter('abcdefg')\nt = itertools.tee(it, 3); next(t[0]); next(it)",
     "print([list(x) for x in t])"),
    ("import itertools\ng = itertools.groupby('aabbbc'); k, grp = next(g); next(grp)",
     "print(list(grp), [(k, list(v)) for k, v in g])"),
    ("it = iter(range(5))\npair = [it, it]\nnext(pair[0])",
     "print(next(pair[1]), list(it))"),
    ("import itertools\nsrc = iter('abcdef')\nz = zip(src, src)\ncy = itertools.islice(src, 1)\nnext(z)",
     "print(list(cy), list(z))"),
    ("import collections\na, b = {'x': 1}, {'y': 2}\ncm = collections.ChainMap(a, b)\n"
     "kid = cm.new_child()",
     "a['z'] = 3; b['w'] = 4; kid['q'] = 5\nprint(dict(cm), dict(kid), cm.maps[0] is a)"),
    ("d = {'a': 1, 'b': 2}\nks, vs, its = d.keys(), d.values(), d.items()",
     "d['c'] = 3\nprint(list(ks), list(vs), list(its))"),
    ("import collections\nod = collections.OrderedDict(a=1, b=2)\nks = od.keys()\nr = od.values()",
     "od['c'] = 3; od.move_to_end('a')\nprint(list(ks), list(r))"),
    ("import collections\ndq = collections.deque([1, 2, 3])\nit = iter(dq)\nsame = [it, dq]",
     "print(next(same[0]), same[1] is dq, next(it))"),
    ("d = {'a': 1, 'b': 2, 'c': 3}\nit = iter(d)\nk = [it]\nnext(it)",
     "print(next(k[0]), list(it))"),
    ("import io\ns = io.StringIO()\nw = [s, s]\ns.write('ab')",
     "w[1].write('cd')\nprint(s.getvalue(), w[0] is w[1])"),
    ("import io\nb = io.BytesIO(b'xyz')\nw = [b, b]\nb.seek(1)",
     "w[1].write(b'Q')\nprint(b.getvalue(), b.tell(), w[0] is w[1], type(b))"),
    ("import array\na = array.array('i', [1, 2])\nb = [a, a]",
     "b[0].append(3)\nprint(a, b[1] is a)"),
    ("import hashlib\nh = hashlib.sha256(); hs = [h, h]; h.update(b'a')",
     "hs[0].update(b'b')\nprint(hs[1].hexdigest()[:12], h is hs[0])"),
    ("import functools\n@functools.lru_cache\ndef f(x): return x\nfs = [f, f]; f(1)",
     "fs[0](2)\nprint(fs[1].cache_info(), f.cache_info())"),
    ("import functools\n@functools.singledispatch\ndef f(x): return 'any'\nfs = [f, f]",
     "fs[0].register(int, lambda x: 'int')\nprint(fs[1](1), f(1))"),
    ("import functools\np = functools.partial(max, 1); ps = [p, p]",
     "ps[0].note = 5\nprint(ps[1].note, p is ps[1])"),
    ("b = bytearray(b'abc'); m = memoryview(b); ms = [m, m]",
     "b[0] = 120\nprint(bytes(ms[1]), ms[0] is m)"),
]


def _continue(setup, continuation, round_trip):
    first = Interpreter()
    result = first.execute(setup)
    assert result.error is None, result.error
    interp = first
    if round_trip:
        interp = Interpreter()
        interp.import_state(first.export_state())
    result = interp.execute(continuation)
    assert result.error is None, result.error
    return result.stdout


@pytest.mark.parametrize("setup, continuation", CASES)
def test_shared_state_survives_the_round_trip(setup, continuation):
    expected = _continue(setup, continuation, round_trip=False)
    assert _continue(setup, continuation, round_trip=True) == expected
    assert expected == cpython_stdout(setup + "\n" + textwrap.dedent(continuation))


@pytest.mark.parametrize("make, taken", ITERATORS)
def test_an_iterator_held_twice_comes_back_as_one(make, taken):
    setup = ITERATOR_SETUP + f"it = {make}\npair = [it, it]\nfor _ in range({taken}): next(it, None)"
    continuation = "print(next(pair[0], None), list(pair[1]), pair[0] is it)"
    expected = _continue(setup, continuation, round_trip=False)
    assert _continue(setup, continuation, round_trip=True) == expected

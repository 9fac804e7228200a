"""Building a str by `+=` appends where the str is when only the target refers to it: every
other reference still sees the old text, and what the program observes (values, identities,
hashes, lengths, the memory account, snapshots) is as if a new str were made each time."""

import contextlib
import io

import pytest

import quorvane
from quorvane import Config


def host_stdout(code):
    out = io.StringIO()
    with contextlib.redirect_stdout(out):
        exec(compile(code, "<host>", "exec"), {})
    return out.getvalue()


def sandbox_stdout(code, **config):
    result = quorvane.Interpreter(config=Config(**config)).execute(code)
    assert result.error is None, result.error
    return result.stdout


# The same building loop where `t` is a function's local, a module variable, a cell shared
# with an inner function, a generator's local and a class body's name.
def places(step):
    body = f"for i in range(n):\n        {step}\n        keep.append(t)"
    return {
        "local": f"def build(n, keep):\n    t = start\n    {body}\n    return t\n",
        "module": f"def build(n, keep):\n    global t\n    t = start\n    {body}\n    return t\n",
        "cell": ("def build(n, keep):\n    t = start\n    def peek():\n        return t\n"
                 f"    {body}\n        assert peek() is t\n    return t\n"),
        "generator": (f"def gen(n, keep):\n    t = start\n    {body}\n        yield i\n"
                      "    yield t\n"
                      "def build(n, keep):\n    return list(gen(n, keep))[-1]\n"),
        "class body's global": ("def build(n, keep):\n    global t\n    t = start\n"
                                "    class C:\n        global t\n        for i in range(n):\n"
                                f"            {step}\n            keep.append(t)\n    return t\n"),
        "class body": ("def build(n, keep):\n    class C:\n        t = start\n"
                       f"        for i in range(n):\n            {step}\n"
                       "            keep.append(t)\n    return C.t\n"),
    }


CHECK = """
keep = []
start = 'ab'[:1] + 'c'
t_final = build(300, keep)
# Each kept value is the text the target held at that step, unchanged by later appends.
print(len(t_final), t_final[-7:], [len(k) for k in keep[::60]], keep[10][-4:])
print(all(keep[i] is not keep[i + 1] for i in range(len(keep) - 1)))
print(hash(t_final) == hash(''.join([t_final])), t_final == start + ''.join(PIECES))
print(len(set(keep)), t_final.isascii(), t_final[150:160], t_final.find('\\xe9'))
d = {t_final: 1}
print(d[''.join([t_final])], keep[5] in {keep[5][:] + '': 0})
"""


@pytest.mark.parametrize("step", ["t += p(i)", "t = t + p(i)"])
@pytest.mark.parametrize("place", list(places("t += p(i)")))
def test_building_by_appends_keeps_every_earlier_value(step, place):
    # Pieces of one, two and three UTF-8 bytes, so the text turns from ASCII to not.
    code = ("PIECES = [('x', 'y\\xe9', '\\u20ac-', 'zz')[i % 4] * (i % 5) for i in range(300)]\n"
            "def p(i):\n    return PIECES[i]\n" + places(step)[place] + CHECK)
    assert sandbox_stdout(code) == host_stdout(code)


ATTRIBUTES = """
class Plain:
    def __init__(self):
        self.text = 'p' + str(0)
class Logged:
    def __init__(self):
        self.calls = 0
        self.text = 'l' + str(0)
    def __setattr__(self, name, value):
        if name == 'text':
            object.__setattr__(self, 'calls', self.calls + 1)
        object.__setattr__(self, name, value)
class Slotted:
    __slots__ = ('text',)
    def __init__(self):
        self.text = 's' + str(0)
class Viewed:
    def __init__(self):
        self.text = 'v' + str(0)
def build(o, n):
    keep = []
    for i in range(n):
        o.text += '\xe9x'[i % 2] * (i % 3)
        keep.append(o.text)
    return keep
for cls in (Plain, Logged, Slotted, Viewed):
    o = cls()
    if cls is Viewed:
        d = vars(o)
    keep = build(o, 200)
    print(cls.__name__, len(o.text), [len(k) for k in keep[::40]], keep[7], getattr(o, 'calls', None))
    if cls is Viewed:
        print(d['text'] is o.text)
"""


def test_attribute_appends_keep_earlier_values_and_setattr():
    assert sandbox_stdout(ATTRIBUTES) == host_stdout(ATTRIBUTES)


IDENTITIES = """
t = 'a' + str(1)
u = t
t += 'x'
print(u, t, u is t)
a = t
t += ''
print(t is a)
e = ''
s = 'part' * 3
e += s
print(e is s)
def f():
    t = 'q' * 3
    t += 'r'
    v = t
    t += 's'
    t += t
    w = t
    t = t + t[:2]
    return v, w, t
print(f())
# A str whose hash or id was read, or that names an attribute, is left as it is.
h = 'h' + str(2)
k = hash(h)
h += 'x'
print(k == hash('h2'), hash(h) == hash('h2x'))
i = 'i' + str(3)
n = id(i)
w = i
i += 'x'
print(w, i)
class O: pass
o = O()
name = 'at' + 'tr'[:1] + 'r'
setattr(o, name, 5)
name += '2'
print(getattr(o, 'attr'), name, vars(o))
"""


def test_identities_and_shared_strs_are_those_cpython_shows():
    assert sandbox_stdout(IDENTITIES) == host_stdout(IDENTITIES)


def test_a_long_build_is_charged_and_given_back():
    interp = quorvane.Interpreter()
    interp.execute("x = 'c' * 1000")
    before = interp.accounted_bytes()
    assert interp.execute("t = ''\nfor i in range(1000):\n    t += x").error is None
    grown = interp.accounted_bytes()
    assert grown >= before + 1_000_000
    # The spare room of the growing block is part of the charge, at most the text itself.
    assert grown <= before + 2_000_000 + 1000
    assert interp.execute("u = t\nt += 'end'\nprint(len(u), len(t))").stdout == "1000000 1000003\n"
    interp.execute("del t, u, i")
    assert interp.accounted_bytes() == before


@pytest.mark.parametrize("step", ["t += x", "t = t + x"])
def test_the_memory_limit_stops_a_build_where_a_new_str_would_not_fit(step):
    limit = 400_000
    code = f"x = 'm' * 1000\nt = ''\nfor i in range(1000):\n    {step}\n    n = len(t)"
    interp = quorvane.Interpreter(config=Config(max_memory_bytes=limit))
    error = interp.execute(code).error
    assert isinstance(error, quorvane.LimitExceededError)
    assert interp.accounted_bytes() <= limit
    # Spare room the limit cannot hold is not taken: the text reached is the one a new str of
    # each step reaches, within one step.
    reached = interp.get_variable("n")
    assert limit // 2 - 2000 <= reached < limit
    assert interp.execute("t = 'ok'\nprint(t)").stdout == "ok\n"


def test_a_grown_str_survives_a_snapshot():
    interp = quorvane.Interpreter()
    code = "t = 'caf\\xe9'\nfor i in range(500):\n    t += str(i)\nt += '\\u20ac'\n"
    assert interp.execute(code).error is None
    again = quorvane.Interpreter()
    again.import_state(interp.export_state())
    check = "print(len(t), t[:6], t[-4:], hash(t) == hash(''.join([t])))\nt += '!'\nprint(t[-2:])"
    assert again.execute(check).stdout == interp.execute(check).stdout
    assert again.get_variable("t") == interp.get_variable("t")

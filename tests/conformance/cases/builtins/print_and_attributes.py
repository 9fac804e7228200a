# print with sep, end, file and flush; vars, setattr, delattr through the class's hooks;
# memoryview.


class Writer:
    def __init__(self):
        self.parts = []
        self.flushed = 0

    def write(self, text):
        self.parts.append(text)
        return len(text)

    def flush(self):
        self.flushed += 1


w = Writer()
print('x', 'y', 3, sep='-', end='!\n', file=w)
print(file=w)
print('z', file=w, flush=True)
print(w.parts, w.flushed)
print('a', 'b', sep=None, end=None)
print('a', 'b', sep='', end='|\n')
print()
print('to stdout', file=None)
print([1, 'x'], (2,), {'k': None}, 1.5, None, True)


def attempt(text, thunk):
    try:
        print(text, '->', repr(thunk()))
    except Exception as e:
        print(text, '->', type(e).__name__, e)


class Quiet:
    pass


for text, thunk in [
    ("print sep=1", lambda: print('a', 'b', sep=1)),
    ("print end=[]", lambda: print('a', end=[])),
    ("print foo=1", lambda: print('a', foo=1)),
    ("print file=5", lambda: print('a', file=5)),
    ("print file=Quiet()", lambda: print('a', file=Quiet())),
    ("print flush without flush()", lambda: print('a', file=type('W', (), {'write': lambda self, s: None})(), flush=True)),
]:
    attempt(text, thunk)


class P:
    def __init__(self):
        self.b = 2
        self.a = 1


class Logged:
    def __init__(self):
        self.log = []

    def __setattr__(self, name, value):
        if name != 'log':
            self.log.append(('set', name, value))
        object.__setattr__(self, name, value)

    def __delattr__(self, name):
        self.log.append(('del', name))
        object.__delattr__(self, name)


class Slotted:
    __slots__ = ('x',)


class Prop:
    def __init__(self):
        self._v = 0

    @property
    def v(self):
        return self._v

    @v.setter
    def v(self, value):
        self._v = value * 10

    @v.deleter
    def v(self):
        self._v = None


p = P()
print(vars(p), list(vars(p)))
setattr(p, 'c', 3)
delattr(p, 'b')
print(vars(p), hasattr(p, 'b'), getattr(p, 'c'))
lg = Logged()
setattr(lg, 'k', 1)
delattr(lg, 'k')
print(lg.log)
pr = Prop()
setattr(pr, 'v', 4)
print(pr.v)
delattr(pr, 'v')
print(pr.v)
s = Slotted()
setattr(s, 'x', 5)
print(s.x)


def f():
    pass


setattr(f, 'tag', 'yes')
print(f.tag)
setattr(P, 'shared', 9)
print(p.shared, P.shared)
delattr(P, 'shared')
print(hasattr(p, 'shared'))

for text, thunk in [
    ("vars(5)", lambda: vars(5)),
    ("vars(p, 1)", lambda: vars(p, 1)),
    ("vars(x=1)", lambda: vars(object=p)),
    ("delattr(p, 'zz')", lambda: delattr(p, 'zz')),
    ("delattr(p, 5)", lambda: delattr(p, 5)),
    ("delattr(p)", lambda: delattr(p)),
    ("setattr(s, 'y', 1)", lambda: setattr(s, 'y', 1)),
    ("setattr(5, 'x', 1)", lambda: setattr(5, 'x', 1)),
    ("setattr(p, 1, 1)", lambda: setattr(p, 1, 1)),
    ("getattr(p, 'zz', 'dflt')", lambda: getattr(p, 'zz', 'dflt')),
    ("getattr(p, 'zz')", lambda: getattr(p, 'zz')),
    ("memoryview(b'ab').tolist()", lambda: memoryview(b'ab').tolist()),
    ("memoryview(bytearray(b'xy'))[1]", lambda: memoryview(bytearray(b'xy'))[1]),
    ("bytes(memoryview(b'ab'))", lambda: bytes(memoryview(b'ab'))),
    ("memoryview(object=b'q')[0]", lambda: memoryview(object=b'q')[0]),
    ("memoryview('a')", lambda: memoryview('a')),
    ("memoryview()", lambda: memoryview()),
    ("memoryview(b'', x=1)", lambda: memoryview(b'', x=1)),
    ("object(1)", lambda: object(1)),
]:
    attempt(text, thunk)

# object(): a bare instance of the builtin object, with no attribute dictionary.
o = object()
print(type(o), type(o) is object, isinstance(o, object), o == o, o == object(), hasattr(o, 'x'))
attempt("setattr(o, 'x', 1)", lambda: setattr(o, 'x', 1))
sentinel = object()
print([sentinel].count(sentinel), {sentinel: 1}[sentinel], str(o) == repr(o))

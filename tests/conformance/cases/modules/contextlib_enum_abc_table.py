# contextlib (its synchronous managers), enum and abc: normal, edge and error uses.
import contextlib, enum, abc, typing, io
def show(label, f):
    try:
        r = f()
        print(label, "->", repr(r))
    except Exception as e:
        print(label, "!!", type(e).__name__, e)
@contextlib.contextmanager
def cm(x):
    print('enter', x)
    try:
        yield x * 2
    except ValueError as e:
        print('caught', e)
    finally:
        print('exit', x)
def use(x, exc=None):
    with cm(x) as v:
        if exc: raise exc
        return v
show('cm', lambda: use(1))
show('cm suppress', lambda: use(2, ValueError('v')))
show('cm propagate', lambda: use(3, KeyError('k')))
@contextlib.contextmanager
def noyield():
    if False: yield
show('no yield', lambda: noyield().__enter__())
@contextlib.contextmanager
def twice():
    yield 1
    yield 2
def use2():
    with twice(): pass
show('twice', use2)
show('suppress', lambda: (lambda: [None for _ in [0] if contextlib.suppress(KeyError).__enter__() is None])())
def sup():
    with contextlib.suppress(KeyError, IndexError):
        [][1]
    return 'ok'
show('suppress use', sup)
def sup2():
    with contextlib.suppress():
        raise KeyError
show('suppress none', sup2)
show('nullcontext', lambda: contextlib.nullcontext(5).__enter__())
def redir():
    buf = io.StringIO()
    with contextlib.redirect_stdout(buf):
        print('hidden')
    return buf.getvalue()
show('redirect_stdout', redir)
class Res:
    def __init__(self, n): self.n = n
    def close(self): print('closed', self.n)
def closing():
    with contextlib.closing(Res(1)) as r:
        return r.n
show('closing', closing)
def stack():
    with contextlib.ExitStack() as st:
        st.callback(print, 'cb1')
        st.enter_context(cm(5))
        st.push(lambda *a: print('push', a[0].__name__ if a[0] else None))
        print('body')
    return 'done'
show('ExitStack', stack)
def stack_pop():
    with contextlib.ExitStack() as st:
        st.callback(print, 'never')
        st2 = st.pop_all()
    st2.close()
show('pop_all', stack_pop)
show('enter_context bad', lambda: contextlib.ExitStack().enter_context(1))
show('ContextDecorator', lambda: issubclass(contextlib.ContextDecorator, object))
@cm(7)
def decorated():
    print('inside')
    return 1
show('cm decorator', decorated)
class Color(enum.Enum):
    RED = 1
    GREEN = 2
    BLUE = 1
show('alias', lambda: (Color.BLUE is Color.RED, list(Color), Color.__members__.keys()))
show('lookup', lambda: (Color(2), Color['GREEN']))
show('lookup bad', lambda: Color(5))
show('lookup name bad', lambda: Color['x'])
show('repr str', lambda: (repr(Color.RED), str(Color.RED), format(Color.RED)))
show('name value', lambda: (Color.RED.name, Color.RED.value))
show('unique', lambda: enum.unique(Color))
class P(enum.IntEnum):
    A = 1
    B = 2
show('IntEnum', lambda: (P.A + 1, P.A < P.B, repr(P.A), str(P.A), format(P.A, '03d'), P(2)))
class S(enum.StrEnum):
    X = enum.auto()
    Y = 'why'
show('StrEnum', lambda: (S.X, S.Y.upper(), repr(S.X), str(S.Y)))
class F(enum.Flag):
    R = enum.auto()
    W = enum.auto()
    X = enum.auto()
show('Flag', lambda: (F.R | F.W, repr(F.R | F.W), F(3), F(0), ~F.R, list(F.R | F.X)))
show('Flag bad', lambda: F(8))
class IF(enum.IntFlag):
    A = 1
    B = 2
show('IntFlag', lambda: (IF.A | 4, repr(IF(7)), IF.A & 3))
show('auto', lambda: [m.value for m in enum.Enum('E', 'a b c')])
class A(enum.Enum):
    x = enum.auto()
    y = enum.auto()
show('auto values', lambda: [m.value for m in A])
class G(enum.Enum):
    def _generate_next_value_(name, start, count, last_values):
        return name.lower()
    FOO = enum.auto()
show('generate_next', lambda: G.FOO.value)
show('Enum contains', lambda: (Color.RED in Color, 1 in Color))
show('Enum len', lambda: len(Color))
show('Enum bool', lambda: bool(Color.RED))
show('Enum hash eq', lambda: hash(Color.RED) == hash(Color.RED), )
def extend():
    class E2(Color):
        pass
show('extend', extend)
def reassign():
    Color.RED = 3
show('reassign', reassign)
class Planet(enum.Enum):
    EARTH = (1, 2)
    def __init__(self, a, b):
        self.a, self.b = a, b
show('tuple init', lambda: (Planet.EARTH.a, Planet.EARTH.value))
show('Enum.__members__', lambda: list(P.__members__.items()))
class AB(abc.ABC):
    @abc.abstractmethod
    def f(self): ...
    @property
    @abc.abstractmethod
    def p(self): ...
show('abstract', lambda: AB())
class Half(AB):
    def f(self): return 1
show('half', lambda: Half())
class Full(Half):
    p = 1
show('full', lambda: Full().f())
show('abstractmethods', lambda: sorted(AB.__abstractmethods__))
show('ABCMeta', lambda: type(AB) is abc.ABCMeta)
show('register', lambda: (AB.register(int), issubclass(int, AB), isinstance(1, AB)))
show('get_cache_token', lambda: type(abc.get_cache_token()).__name__)
class Meta(metaclass=abc.ABCMeta):
    @abc.abstractmethod
    def g(self): ...
show('metaclass abc', lambda: Meta())

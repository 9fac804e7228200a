# Data attributes of builtin values: numbers, slices, ranges, functions, methods, exceptions.
def t(s, f):
    try:
        print(s, '->', repr(f()))
    except Exception as e:
        print(s, '!!', type(e).__name__, e)
def f(a, b=2, *, c=3):
    "doc"
def g(x: int) -> str:
    pass
def outer():
    def inner():
        pass
    return inner
lam = lambda: 0
t('int real', lambda: ((1).real, (1).imag, (1).numerator, (1).denominator))
t('bool real', lambda: (True.real, True.imag, True.numerator))
t('big real', lambda: ((2**70).real, (2**70).denominator))
t('float real', lambda: ((1.5).real, (1.5).imag))
t('complex', lambda: ((1+2j).real, (1+2j).imag))
t('slice', lambda: (slice(5).start, slice(1, 9, 2).step, slice(1, 2).stop))
t('range', lambda: (range(1, 9, 2).start, range(5).stop, range(5).step))
t('exc args', lambda: (ValueError(1, 2).args, KeyError('k').args))
t('fn', lambda: (f.__name__, f.__doc__, f.__defaults__, f.__kwdefaults__, f.__qualname__, f.__module__))
t('fn2', lambda: (g.__defaults__, g.__kwdefaults__, g.__annotations__, f.__annotations__))
t('inner', lambda: (outer().__name__, outer().__qualname__))
t('lambda', lambda: (lam.__name__, lam.__doc__, lam.__qualname__))
t('fn missing', lambda: f.missing)
t('bound', lambda: ([1].append.__name__, [1].append.__qualname__, [1].append.__self__))
t('bound str', lambda: ('ab'.upper.__self__, 'ab'.upper.__qualname__))
t('type method', lambda: (str.join.__name__, str.join.__qualname__))
t('type name', lambda: (int.__name__, int.__qualname__, ValueError.__name__))
t('sysexit', lambda: (SystemExit().code, SystemExit(3).code, SystemExit(1, 2).code))
t('stopiter', lambda: (StopIteration(7).value, StopIteration().value))
t('oserror', lambda: (OSError(2, "No such", "a.txt").errno, OSError(2, "No such", "a.txt").strerror, OSError(2, "No such", "a.txt").filename, OSError(2,"x").filename2, OSError("x").errno))
t('keyerror errno', lambda: KeyError("k").errno)
t('exc fresh', lambda: (ValueError().__cause__, ValueError().__context__, ValueError().__suppress_context__, ValueError().__traceback__))
t('int missing', lambda: (1).foo)
t('list missing', lambda: [].foo)
t('none missing', lambda: None.foo)
t('call attr', lambda: f.__call__(1))
t('int conj', lambda: (5).conjugate())
t('dict key attr', lambda: {'k': 1}.k)
t('complex conj', lambda: (1+2j).conjugate())
t('float as ratio', lambda: (0.5).as_integer_ratio())
def f(a: int, *r: "s", k: list = [], **kw: dict) -> None: pass
print(f.__annotations__)
try:
    def g(x: undefined_name): pass
except NameError as e:
    print(e)
class K:
    def m(self, x: int) -> "K": pass
print(K.m.__annotations__, K().m.__annotations__ if hasattr(K().m, '__annotations__') else None)
def outer():
    T = str
    def inner(a: T): pass
    return inner
print(outer().__annotations__)

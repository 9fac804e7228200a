# `f.__call__` of a function, a builtin, a type, a method or a library callable is a
# method-wrapper bound to it: a new object each time, equal to the others, calling f. The slot
# methods of builtin values are method-wrappers too, and a class's object slots slot wrappers.
import functools
import operator


def f(x=1):
    return x


class C:
    def m(self):
        return 'm'

    def __call__(self):
        return 'called'


CALLABLES = [
    ('lambda', lambda: 0), ('def', f), ('len', len), ('int', int), ('ValueError', ValueError),
    ('bound', C().m), ('partial', functools.partial(f, 2)), ('lru', functools.lru_cache(f)),
    ('itemgetter', operator.itemgetter(0)), ('[].append', [].append), ('str.upper', str.upper),
    ('instance', C()),
]
for label, v in CALLABLES:
    c = v.__call__
    print(label, type(c).__name__, repr(c).split(' at ')[0], c.__self__ is v, c == v.__call__,
          c is v.__call__, c.__name__, c.__qualname__, hash(c) == hash(v.__call__))
print(f.__call__(5), (lambda: 0).__call__(), len.__call__('ab'), int.__call__('5'))
print(f.__call__.__call__(3), functools.partial(f, 4).__call__(), C().m.__call__())
try:
    f.__call__(1, 2)
except TypeError as e:
    print(e)
print(repr(C.__init__), type(C.__init__).__name__, repr(object.__init__))
print(type(int.__add__).__name__, type((1).__add__).__name__, repr((1).__add__).split(' at ')[0])
print(type([].__len__).__name__, type([].__getitem__).__name__, type([].append).__name__,
      type({}.__contains__).__name__, type([].__contains__).__name__)

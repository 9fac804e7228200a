# Reading, assigning and deleting attributes of builtin values: CPython's refusals.
class C:
    pass
def f():
    pass
def t(label, code):
    try:
        code()
        print(label, 'ok')
    except Exception as e:
        print(label, type(e).__name__, e)
def setter(obj, name):
    return lambda: setattr(obj, name, 1)
def deleter(obj, name):
    return lambda: delattr(obj, name)
for obj in [1, 1.5, 'a', [], (), {}, None, True, C, C(), f, int, len, [].append, range(3), slice(1), ValueError('x'), str.upper, 2 ** 70, 1j, b'x', {1}]:
    t('get', lambda: getattr(obj, 'nope'))
    t('set', setter(obj, 'nope'))
for obj, name in [(1, 'real'), ([], 'append'), ('a', 'upper'), (slice(1), 'start'), (range(2), 'stop'), (1j, 'imag'), (ValueError(), 'args'), (C(), '__doc__')]:
    t('set ' + name, setter(obj, name))
x, xs, s, c = 1, [], slice(1), 1j
try:
    del x.real
except AttributeError as e:
    print(e)
try:
    del xs.append
except AttributeError as e:
    print(e)
try:
    del s.start
except AttributeError as e:
    print(e)
try:
    del int.nope
except TypeError as e:
    print(e)
try:
    str.upper = 1
except TypeError as e:
    print(e)

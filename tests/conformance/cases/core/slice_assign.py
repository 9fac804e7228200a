# Slice assignment from every kind of iterable, and its refusals.
xs = list(range(6))
xs[1:3] = (i * 10 for i in range(4))
print(xs)
xs[::2] = {7: 0, 8: 0, 9: 0, 10: 0}
print(xs)
xs[:] = xs
print(xs)
xs[2:2] = xs
print(xs)
ba = bytearray(b'abc')
try:
    ba[0:1] = 'x'
except TypeError as e:
    print(e)
ba[0:1] = [65, 66]
ba[5:] = range(67, 69)
print(ba)
try:
    ba[0] = 256
except ValueError as e:
    print(e)
try:
    xs[::2] = 5
except TypeError as e:
    print(e)
del xs[::-2]
print(xs)
t = [1, 2, 3]
t[5:1] = ['a']
print(t)
t[-100:-50] = ['z']
print(t)
s = slice(1, 3)
t[s] = ()
print(t, t[s])
class I:
    def __index__(self):
        return 1
print(t[I():], t[:I()], [0, 1, 2][I()])
t[I()] = 'idx'
print(t)
def boom():
    yield 1
    raise KeyError('mid')
try:
    t[0:1] = boom()
except KeyError as e:
    print('raised', e, t)
try:
    ba[0:1] = 5
except TypeError as e:
    print(e)
try:
    ba[0:1] = ['a']
except TypeError as e:
    print(e)
try:
    ba[0:1] = [300]
except ValueError as e:
    print(e)

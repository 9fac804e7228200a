# Items stored into an array by index, by slice and by augmented assignment are checked
# against its type code, as the array methods check them.
from array import array


def attempt(label, store):
    try:
        store()
    except (TypeError, ValueError, OverflowError, IndexError) as error:
        print(label, type(error).__name__, error)


ints = array('i', [1, 2, 3, 4])
floats = array('d', [0.0, 0.5])
bytes_ = array('B', [0, 1])
chars = array('u', 'ab')


def set_int(v):
    ints[0] = v


def set_float(v):
    floats[1] = v


for v in [5, True, 1.5, '7', 2**31, -(2**31) - 1, 2**70, None]:
    attempt(f'i[0] = {v!r}', lambda: set_int(v))
for v in [2, False, 2.25, 'x', 2**70]:
    attempt(f'd[1] = {v!r}', lambda: set_float(v))
print(ints, floats, [type(x).__name__ for x in floats])


def set_byte(v):
    bytes_[1] = v


for v in [255, 256, -1]:
    attempt(f'B[1] = {v!r}', lambda: set_byte(v))


def set_char(v):
    chars[0] = v


for v in ['z', 'zz', 5]:
    attempt(f'u[0] = {v!r}', lambda: set_char(v))
print(bytes_, chars)

attempt('index', lambda: ints.__setitem__(10, 1))


def set_slice(target, key, v):
    target[key] = v


for key, v in [(slice(0, 1), [7, 8]), (slice(0, 1), (1,)), (slice(0, 1), array('d', [1.0])),
               (slice(0, 1), array('i', [9, 10])), (slice(None, None, 2), array('i', [5])),
               (slice(None, None, 2), array('i', [5, 6, 7])), (slice(1, 3), ints),
               (slice('a', None), array('i')), (slice(None, None, -1), array('i', range(7)))]:
    attempt(f'slice {key} = {v!r}', lambda: set_slice(ints, key, v))
    print(ints)

floats[0] += 2
floats[1] += True
ints[0] += 1
print(floats, ints, [type(x).__name__ for x in floats])
attempt('i[0] += 0.5', lambda: ints.__setitem__(0, ints[0] + 0.5))
del ints[::2]
print(ints, ints[1:], ints[::-1])

singles = array('f', [0.1, 2**70])
singles.append(1e-3)
singles[0] = 0.2
print(singles, singles[0] == 0.2, [x * 1 for x in singles])
for store in (lambda: singles.append('x'), lambda: chars.append(5), lambda: floats.append(2**1030)):
    attempt('append', store)
for code in 'bBhHiIlLqQ':
    for v in (2**70, -(2**70), 2**64 - 1, 2**63, -(2**63) - 1):
        attempt(f'{code} {v}', lambda: array(code).append(v))

for other in ([5], array('d', [1.5]), array('i', [2])):
    def extend():
        global ints
        ints += other
    attempt(f'+= {other!r}', extend)
print(ints)

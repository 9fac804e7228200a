# array items kept in the machine form of their type code: reads, stores and the
# operations that move items whole (slices, concatenation, repetition, in-place forms,
# self-aliasing), the limits of each code, 'f' rounding and the buffer interplay.
import copy
import struct
from array import array


def show(label, f):
    try:
        print(label, repr(f()))
    except Exception as e:
        print(label, type(e).__name__, e)


EDGES = {
    'b': [-128, 127], 'B': [0, 255], 'h': [-32768, 32767], 'H': [0, 65535],
    'i': [-2**31, 2**31 - 1], 'I': [0, 2**32 - 1], 'l': [-2**63, 2**63 - 1],
    'L': [0, 2**64 - 1], 'q': [-2**63, 2**63 - 1], 'Q': [0, 2**64 - 1],
    'f': [0.1, -1e38, 3.4028235e38, 1e-46], 'd': [0.1, -1e308, 5e-324],
}
for tc, edge in EDGES.items():
    a = array(tc, edge)
    print(tc, a.itemsize, a, list(a), a[0], a[-1], a.tolist() == list(a))
    show(tc + ' below', lambda: a.append(edge[0] - 1 if tc not in 'fd' else 'x'))
    show(tc + ' above', lambda: a.insert(0, edge[-1] + 1 if tc not in 'fd' else None))
    a[1] = edge[0]
    a[-2] = edge[-1]
    show(tc + ' setitem over', lambda: a.__setitem__(0, 2**64))
    print(tc, a, len(a), a.tobytes().hex())
    b = array(tc, a.tobytes())
    print(tc, b == a, bytes(a) == a.tobytes(), bytearray(a) == a.tobytes())
    a.byteswap()
    a.byteswap()
    print(tc, a == b, a.pop(), a.pop(0), a)

f = array('f', [0.1, 1e40, -1e40, 3.4028235677973366e38, float('nan')])
print(f, f[0], f[0] == 0.1, f[1], f[2], f[3])
f[0] = 1 / 3
f.append(2**100)
print(f[0], f[-1], f.count(1 / 3), f.index(f[0]))
d = array('d', [float('nan'), 0.0])
print(d == array('d', [float('nan'), 0.0]), -0.0 in d, d.count(0), float('nan') in d)

a = array('i', range(10))
a.extend(a)
a += a[:3]
a[2:4] = a
print(a, len(a))
a *= 2
print(len(a), a[::7], a[-3:], a[100:])
a[::3] = array('i', range(len(a[::3])))
del a[::2]
del a[1:4]
print(a)
a[len(a):] = array('i', [7, 8])
a[:0] = array('i', [-1])
print(a, a.index(7), a.count(0), 7 in a, 7.0 in a, '7' in a, -1 in a)
print(a * 0, 0 * a, a[:2] * 3, array('i') + array('i'), array('b', [1]) + array('b', [2]))
show('mixed +', lambda: array('i') + array('h'))
show('mixed +=', lambda: array('i').__iadd__(array('h')))
show('list +=', lambda: array('i').__iadd__([1]))
show('slice assign list', lambda: a.__setitem__(slice(0, 1), [1]))
show('ext slice size', lambda: a.__setitem__(slice(None, None, 2), array('i', [1])))
show('index range', lambda: a[len(a)])
show('assign range', lambda: a.__setitem__(-len(a) - 1, 0))
show('del range', lambda: a.__delitem__(len(a)))
show('index type', lambda: a['x'])

r = array('h', [3, -1, 2])
r.reverse()
print(r, sorted(r), min(r), max(r), sum(r), list(reversed(r)), r[::-1], 2 in r, 5 in r)
print(array('i', [1, 2]) < array('i', [1, 3]), array('i', [1, 2]) < array('d', [1, 2.5]),
      array('b', [1]) == array('h', [1]), array('I', [2**32 - 1]) > array('i', [-1]),
      array('d', [1.0]) == array('f', [1.0]), array('f', [0.1]) == array('d', [0.1]))

q = array('Q', [2**64 - 1, 2**63, 1])
print(q, q[0] + 1, q.index(2**63), 2**64 - 1 in q, q.tolist(), sorted(q))
q[2] = 2**63 + 5
print(q, q.tobytes().hex(), struct.unpack('3Q', q))

u = array('u', 'añ€\U0001F600')
print(u, u.itemsize, list(u), u.tounicode(), u[1:3], u * 2, 'ñ' in u, u.index('€'))
u[0] = 'z'
show('u setitem', lambda: u.__setitem__(0, 'ab'))
print(u, u < array('u', 'zz'), u == array('u', 'zñ€\U0001F600'))

c = array('l', [5, 6, 7])
print(copy.copy(c), copy.deepcopy(c), copy.copy(c) is c, copy.deepcopy([c, c])[1])
e = array('i', [1, 2, 3])
e.frombytes(array('b', [1, 0, 0, 0]))
e.fromlist([4, 5])
show('fromlist bad', lambda: e.fromlist([6, 'x']))
print(e, struct.pack('3i', *e[:3]) == e[:3].tobytes(), memoryview(e.tobytes()).cast('i').tolist())
for m, args in [('__copy__', ()), ('__deepcopy__', ({},)), ('__copy__', (1,)), ('__deepcopy__', ())]:
    show(m, lambda: getattr(c, m)(*args) == c)

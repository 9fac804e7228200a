# array methods against CPython: conversions of bytes and lists, buffer_info, comparisons,
# slice assignment and deletion, index bounds, the unicode methods.
from array import array


def show(f, *a):
    try:
        print(repr(f(*a)))
    except Exception as e:
        print(type(e).__name__, e)


for tc in 'bBhHiIlLqQfdu':
    a = array(tc, 'ab' if tc == 'u' else [1, 2, 3])
    print(tc, a, a.itemsize, a.typecode, a.tobytes())
    show(a.frombytes, b'\x01')
    show(a.frombytes, 'x')
    show(a.fromlist, (1, 2))
    show(lambda: a.buffer_info()[1])
    b = array(tc, a)
    print(a == b, a < b, a != b, a <= array(tc), a > array(tc))
    show(lambda: a + array('b' if tc != 'b' else 'h'))
print(array('i', [1, 2]) == array('d', [1.0, 2.0]), array('i', [1, 2]) < array('d', [1.0, 3.0]))
a = array('i', range(10))
a[2:5] = array('i', [7])
print(a)
show(a.__setitem__, slice(0, 2), [1, 2])
show(a.__setitem__, slice(0, 2), array('d', [1]))
a[::2] = array('i', [0] * 4)
print(a)
show(a.__setitem__, slice(None, None, 2), array('i', [1]))
del a[1:3]
del a[::3]
print(a)
a[1:1] = a
print(a, a[::-1], a[1:3], a[5:100], a * 2, a.count(0), a.index(0))
for args in [(0, 3), (0, -2), (0, 0, 1), (99,), (0, None), (0, 1.0), ()]:
    show(a.index, *args)
for tc, items in [('i', [2**31]), ('I', [-1]), ('b', [128]), ('B', [256]), ('Q', [2**64]),
                  ('q', [2**63]), ('h', [1.0]), ('d', ['1']), ('u', ['ab']), ('u', [1]),
                  ('i', 'abc'), ('i', b'\x01\x00\x00\x00'), ('i', b'\x01')]:
    show(array, tc, items)
for bad in [('x',), ('ii',), ('',), (1,), (), ('i', [1], 3)]:
    show(array, *bad)
a = array('u', 'hello')
print(a.tounicode(), a.tolist())
a.fromunicode('!')
print(a)
show(array('i').fromunicode, 'x')
show(array('i').tounicode)
show(a.fromunicode, 5)
show(a.fromunicode, b'x')
show(a.tounicode, 1)
a = array('h', [1, 256])
a.byteswap()
print(a)
a = array('f', [1.1])
print(a, a[0])
a = array('i', [1, 2])
a += array('i', [5])
a *= 2
print(a)
show(lambda: a + [1])
show(a.extend, array('h', [1]))
show(a.extend, 5)
show(hash, a)
import array as array_module
from array import ArrayType, array as A
print(array_module.ArrayType is array_module.array, ArrayType is A, ArrayType('i', [1]))
print(array_module.ArrayType, isinstance(A('i'), ArrayType), type(A('i')) is ArrayType)
# bytes() and bytearray() of an array take its machine form.
print(bytes(A('i', [1, 2])), bytearray(A('h', [1])), bytes(A('B', [1, 2])), bytes(A('d', [0.5])))
